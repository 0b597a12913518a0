#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/smartpointer.h>

#include <vector>

namespace Steinberg
{

/** The module's class factory: the list of classes a host may create, with the
    function that creates each.

    A module builds one in its GetPluginFactory(), registers its classes and keeps
    it in gPluginFactory; the host holds the reference it was given and releases it
    before it unloads the module. Class records may be registered in any of the
    three SDK forms; each is answered in all three.
*/
class CPluginFactory : public IPluginFactory3
{
public:
    /** Creates an instance of a class; context is the value given at registration. */
    using CreateFunction = FUnknown* (*) (void* context);

    /** Starts with one reference, the one handed to the host. */
    explicit CPluginFactory (const PFactoryInfo& info);
    virtual ~CPluginFactory();

    /** Adds a class. Refused (false) when info or create is null or the class id
        is registered already. */
    bool registerClass (const PClassInfo* info, CreateFunction create, void* context = nullptr);
    bool registerClass (const PClassInfo2* info, CreateFunction create, void* context = nullptr);
    bool registerClass (const PClassInfoW* info, CreateFunction create, void* context = nullptr);

    /** True when a class with this id is registered. */
    bool isRegistered (const FUID& cid) const;

    /** Forgets every class. */
    void removeAllClasses();

    /** What the host gave to setHostContext, or null. */
    FUnknown* getHostContext() const { return hostContext; }

    //---from IPluginFactory---
    tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) SMTG_OVERRIDE;
    int32 PLUGIN_API countClasses() SMTG_OVERRIDE;
    tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) SMTG_OVERRIDE;
    /** Creates the class cid and answers its interface iid. No exception from a
        creation function reaches the host: it becomes kInternalError. */
    tresult PLUGIN_API createInstance (FIDString cid, FIDString interfaceId, void** obj) SMTG_OVERRIDE;

    //---from IPluginFactory2---
    tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) SMTG_OVERRIDE;

    //---from IPluginFactory3---
    tresult PLUGIN_API getClassInfoUnicode (int32 index, PClassInfoW* info) SMTG_OVERRIDE;
    /** Keeps the host's context for the life of the factory (one reference). */
    tresult PLUGIN_API setHostContext (FUnknown* context) SMTG_OVERRIDE;

    DECLARE_FUNKNOWN_METHODS

private:
    struct ClassEntry
    {
        PClassInfo2 info2;
        PClassInfoW infoW;
        CreateFunction create = nullptr;
        void* context = nullptr;
    };

    bool addEntry (const ClassEntry& entry);
    const ClassEntry* entryAt (int32 index) const;

    PFactoryInfo factoryInfo;
    std::vector<ClassEntry> classes;
    IPtr<FUnknown> hostContext;

    CPluginFactory (const CPluginFactory&) = delete;
    CPluginFactory& operator= (const CPluginFactory&) = delete;
};

/** The module's one factory while a host holds it; cleared when it is destroyed. */
extern CPluginFactory* gPluginFactory;

} // namespace Steinberg
