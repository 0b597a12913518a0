/*
 * Keeps the module's class records and creates instances from them on the host's request. Each
 * registration overload fills both a narrow and a wide record, then passes through one check that
 * refuses duplicates. The host walks the records by index and hands a class id back to
 * createInstance, which finds the entry and calls its creation function. Registration and lookup
 * share one vector without locking, so classes belong in it before the host starts asking.
 */
#include "Vst3Sdk/CPluginFactory.h"

#include <base/source/fstring.h>

#include <cstring>
#include <exception>

namespace Steinberg
{

// The constructor does not set this; the code that builds the factory does.
CPluginFactory* gPluginFactory = nullptr;

namespace
{

// Narrow text for the PClassInfo2 form of a class that was registered in wide form.
template <size_t size>
void copyWideToUtf8 (char8 (&destination)[size], const char16* source)
{
    // The conversion happens inside the String, and the copy is then bounded by the destination's
    // size in bytes, not characters. The last byte is set to zero because a bounded copy that
    // fills the array may leave no terminator: in a 64-byte field, 63 bytes of text remain at
    // most.
    String text (source);
    text.toMultiByte (kCP_Utf8);
    strncpy8 (destination, text.text8(), static_cast<int32> (size));
    destination[size - 1] = 0;
}

// Category and subcategories are narrow text in the wide record as well, so they are copied
// without conversion.
PClassInfo2 narrowInfo (const PClassInfoW& wide)
{
    PClassInfo2 info;
    std::memcpy (info.cid, wide.cid, sizeof (TUID));
    info.cardinality = wide.cardinality;
    strncpy8 (info.category, wide.category, PClassInfo::kCategorySize);
    copyWideToUtf8 (info.name, wide.name);
    info.classFlags = wide.classFlags;
    strncpy8 (info.subCategories, wide.subCategories, PClassInfo2::kSubCategoriesSize);
    copyWideToUtf8 (info.vendor, wide.vendor);
    copyWideToUtf8 (info.version, wide.version);
    copyWideToUtf8 (info.sdkVersion, wide.sdkVersion);
    return info;
}

} // namespace

CPluginFactory::CPluginFactory (const PFactoryInfo& info)
    : factoryInfo (info){
        FUNKNOWN_CTOR}

    CPluginFactory::~CPluginFactory()
{
    // The comparison keeps a factory that was never published, or has been replaced, from clearing
    // a pointer to another one.
    if (gPluginFactory == this)
        gPluginFactory = nullptr;

    FUNKNOWN_DTOR
}

IMPLEMENT_REFCOUNT (CPluginFactory)

tresult PLUGIN_API CPluginFactory::queryInterface (const TUID queriedIid, void** obj)
{
    // FUnknown is answered through the IPluginFactory base, so that identity queries always yield
    // the same pointer. A matching macro adds a reference and returns at once; only an unknown id
    // reaches the lines that null the result.
    QUERY_INTERFACE (queriedIid, obj, FUnknown::iid, IPluginFactory)
    QUERY_INTERFACE (queriedIid, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE (queriedIid, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE (queriedIid, obj, IPluginFactory3::iid, IPluginFactory3)
    *obj = nullptr;
    return kNoInterface;
}

bool CPluginFactory::registerClass (const PClassInfo* info, CreateFunction create, void* context)
{
    if (info == nullptr)
        return false;

    ClassEntry entry;
    std::memcpy (entry.info2.cid, info->cid, sizeof (TUID));
    entry.info2.cardinality = info->cardinality;
    strncpy8 (entry.info2.category, info->category, PClassInfo::kCategorySize);
    strncpy8 (entry.info2.name, info->name, PClassInfo::kNameSize);
    // The wide record is derived from info2, so this must come after its fields are filled.
    entry.infoW.fromAscii (entry.info2);
    entry.create = create;
    entry.context = context;
    return addEntry (entry);
}

bool CPluginFactory::registerClass (const PClassInfo2* info, CreateFunction create, void* context)
{
    if (info == nullptr)
        return false;

    ClassEntry entry;
    entry.info2 = *info;
    entry.infoW.fromAscii (*info);
    entry.create = create;
    entry.context = context;
    return addEntry (entry);
}

bool CPluginFactory::registerClass (const PClassInfoW* info, CreateFunction create, void* context)
{
    if (info == nullptr)
        return false;

    ClassEntry entry;
    entry.infoW = *info;
    // The narrow record matters beyond display: its cid is the one that duplicate checks and
    // createInstance compare.
    entry.info2 = narrowInfo (*info);
    entry.create = create;
    entry.context = context;
    return addEntry (entry);
}

// On refusal the list is unchanged, so the first registration of an id wins.
bool CPluginFactory::addEntry (const ClassEntry& entry)
{
    // Two classes under one id would make createInstance depend on registration order.
    if (entry.create == nullptr || isRegistered (FUID::fromTUID (entry.info2.cid)))
        return false;

    classes.push_back (entry);
    return true;
}

bool CPluginFactory::isRegistered (const FUID& cid) const
{
    for (const auto& entry : classes)
        if (FUID::fromTUID (entry.info2.cid) == cid)
            return true;

    return false;
}

// Ids become free to register again; the factory info and the host context stay.
void CPluginFactory::removeAllClasses()
{
    classes.clear();
}

// The pointer reaches into the vector, so it must not be kept across a registration or
// removeAllClasses, either of which can invalidate it.
const CPluginFactory::ClassEntry* CPluginFactory::entryAt (int32 index) const
{
    if (index < 0 || static_cast<size_t> (index) >= classes.size())
        return nullptr;

    return &classes[static_cast<size_t> (index)];
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo (PFactoryInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;

    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32> (classes.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo (int32 index, PClassInfo* info)
{
    const auto* entry = entryAt (index);

    // One test covers an index out of range and a null target; with three classes, index 3 ends
    // here.
    if (entry == nullptr || info == nullptr)
        return kInvalidArgument;

    *info = PClassInfo (entry->info2.cid, entry->info2.cardinality,
                        entry->info2.category, entry->info2.name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2 (int32 index, PClassInfo2* info)
{
    const auto* entry = entryAt (index);

    if (entry == nullptr || info == nullptr)
        return kInvalidArgument;

    *info = entry->info2;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode (int32 index, PClassInfoW* info)
{
    const auto* entry = entryAt (index);

    if (entry == nullptr || info == nullptr)
        return kInvalidArgument;

    *info = entry->infoW;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance (FIDString cid, FIDString interfaceId, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;

    *obj = nullptr;

    // The result was nulled before this check, so every failure from here on leaves the caller
    // with null rather than a stale pointer.
    if (cid == nullptr || interfaceId == nullptr)
        return kInvalidArgument;

    // Despite its string type, cid is read as the raw bytes of a TUID, not as text.
    const auto classId = FUID::fromTUID (cid);

    for (const auto& entry : classes)
    {
        if (FUID::fromTUID (entry.info2.cid) != classId)
            continue;

        FUnknown* instance = nullptr;

        // The host is foreign code: nothing may unwind into it.
        try
        {
            instance = entry.create (entry.context);
        }
        catch (...)
        {
            return kInternalError;
        }

        if (instance == nullptr)
            return kNoInterface;

        // The creation reference is dropped either way: a successful query holds its own.
        const auto result = instance->queryInterface (interfaceId, obj);
        // For an object that starts with one reference, a successful query makes it two and this
        // leaves the host's one; after a failed query the count drops to zero and the object goes
        // away.
        instance->release();

        if (result != kResultOk)
        {
            *obj = nullptr;
            return kNoInterface;
        }

        return kResultOk;
    }

    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext (FUnknown* context)
{
    // The smart pointer takes a reference to the new context and drops the old one, so a later
    // call replaces it and null clears it.
    hostContext = context;
    return kResultOk;
}

} // namespace Steinberg
