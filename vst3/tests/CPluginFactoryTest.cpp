/*
 * Checks CPluginFactory from registration to destruction, using a plug-in class that counts its
 * live instances. The fixture registers a processor at index 0 and a controller at index 1, and
 * the tests build on those positions. They read the class information back in its three forms,
 * refuse bad registrations, create instances that succeed or fail, and set a host context.
 * TearDown() releases the factory and then expects no instance to be left, so a leaked reference
 * fails whichever test caused it.
 */
#include "Vst3Sdk/CPluginFactory.h"

#include <base/source/fobject.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/ustring.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

using namespace Steinberg;

namespace
{

// Raised by the CountedPlugin constructor and lowered by its destructor, so zero means that every
// object made in the test has been destroyed.
int liveInstances = 0;

// A class the factory can create: answers IPluginBase only, counts its instances.
class CountedPlugin : public FObject
    , public IPluginBase
{
public:
    CountedPlugin() { ++liveInstances; }
    ~CountedPlugin() override { --liveInstances; }

    tresult PLUGIN_API initialize (FUnknown*) override { return kResultOk; }
    tresult PLUGIN_API terminate() override { return kResultOk; }

    // The context is the pointer given to registerClass(). The fixture passes &createCount for the
    // processor and none for the controller, so only processor creations are counted.
    static FUnknown* create (void* context)
    {
        if (context != nullptr)
            ++*static_cast<int*> (context);

        // FObject and IPluginBase each bring an FUnknown base, so the cast has to name one before
        // the pointer can convert to FUnknown*.
        return static_cast<IPluginBase*> (new CountedPlugin());
    }

    // These macros add IPluginBase to what FObject's queryInterface() answers, and send addRef()
    // and release() of both bases to FObject's single counter.
    OBJ_METHODS (CountedPlugin, FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE (IPluginBase)
    END_DEFINE_INTERFACES (FObject)
    REFCOUNT_METHODS (FObject)
};

// Two creators that fail, one by answering null and one by an exception that must not leave
// createInstance().
FUnknown* createNothing (void*) { return nullptr; }
FUnknown* createThrowing (void*) { throw std::runtime_error ("constructor failed"); }

// processorId and controllerId differ only in their last word, so an id comparison has to cover
// all 16 bytes to keep the two classes apart.
const TUID processorId = INLINE_UID (0x51756F72, 0x594D4558, 0x54666932, 0x50726F63);
const TUID controllerId = INLINE_UID (0x51756F72, 0x594D4558, 0x54666932, 0x4374726C);
const TUID unicodeId = INLINE_UID (0x11111111, 0x22222222, 0x33333333, 0x44444444);
const TUID unknownId = INLINE_UID (0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10);

class CPluginFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        liveInstances = 0;
        factory = new CPluginFactory (PFactoryInfo ("Quorvel", "https://example.org", "mailto:a@example.org",
                                                    PFactoryInfo::kUnicode));
        // Set here so that the last test can see the factory's destruction clear it.
        gPluginFactory = factory;

        // One class is registered in the extended form and one in the basic form, which lets the
        // tests read each back in the other forms too.
        const PClassInfo2 processor (processorId, PClassInfo::kManyInstances, "Audio Module Class",
                                     "Tone Field 2", 1, "Instrument|Synth", "", "2.1.2.80", "VST 3.5.2");
        const PClassInfo controller (controllerId, PClassInfo::kManyInstances,
                                     "Component Controller Class", "Tone Field 2");
        ASSERT_TRUE (factory->registerClass (&processor, &CountedPlugin::create, &createCount));
        ASSERT_TRUE (factory->registerClass (&controller, &CountedPlugin::create));
    }

    void TearDown() override
    {
        // Null when a test has already released the factory itself.
        if (factory != nullptr)
            factory->release();

        // Checked after the release, since the factory may hold the last reference to a host
        // context.
        EXPECT_EQ (liveInstances, 0);
    }

    CPluginFactory* factory = nullptr;
    int createCount = 0;
};

TEST_F (CPluginFactoryTest, ReportsItsClassesInRegistrationOrderInAllThreeForms)
{
    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Quorvel");
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);

    ASSERT_EQ (factory->countClasses(), 2);

    PClassInfo basic;
    ASSERT_EQ (factory->getClassInfo (1, &basic), kResultOk);
    EXPECT_EQ (std::memcmp (basic.cid, controllerId, sizeof (TUID)), 0);
    EXPECT_STREQ (basic.category, "Component Controller Class");

    PClassInfo2 info2;
    ASSERT_EQ (factory->getClassInfo2 (0, &info2), kResultOk);
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (info2.cid), 16), "QuorYMEXTfi2Proc");
    EXPECT_STREQ (info2.subCategories, "Instrument|Synth");
    EXPECT_STREQ (info2.sdkVersion, "VST 3.5.2");
    EXPECT_EQ (info2.classFlags, 1u);

    // A class registered in the basic form has empty extended fields.
    ASSERT_EQ (factory->getClassInfo2 (1, &info2), kResultOk);
    EXPECT_STREQ (info2.subCategories, "");
    EXPECT_EQ (info2.classFlags, 0u);

    PClassInfoW wide;
    // This class was registered with narrow strings, so the wide form has to be converted from
    // them.
    ASSERT_EQ (factory->getClassInfoUnicode (0, &wide), kResultOk);
    EXPECT_EQ (std::u16string (reinterpret_cast<const char16_t*> (wide.name)), u"Tone Field 2");
    EXPECT_EQ (std::u16string (reinterpret_cast<const char16_t*> (wide.version)), u"2.1.2.80");
    EXPECT_STREQ (wide.category, "Audio Module Class");

    // With two classes the valid indices are 0 and 1; these are the nearest on either side.
    for (const int32 index : {-1, 2})
    {
        EXPECT_EQ (factory->getClassInfo (index, &basic), kInvalidArgument);
        EXPECT_EQ (factory->getClassInfo2 (index, &info2), kInvalidArgument);
        EXPECT_EQ (factory->getClassInfoUnicode (index, &wide), kInvalidArgument);
    }
    EXPECT_EQ (factory->getClassInfo2 (0, nullptr), kInvalidArgument);
}

TEST_F (CPluginFactoryTest, UnicodeRegistrationIsAnsweredInNarrowFormAsUtf8)
{
    UString128 name ("Ton");
    // 0x00F6 is the letter o with an umlaut, which has no ASCII form and so shows which encoding
    // the narrow answer uses.
    const char16 nameWithUmlaut[] = {'T', 0x00F6, 'n', 0};
    const PClassInfoW info (unicodeId, 1, "Service", nameWithUmlaut, 0, "Fx",
                            nullptr, UString128 ("1.0"), UString128 ("VST 3.5.2"));
    ASSERT_TRUE (factory->registerClass (&info, &CountedPlugin::create));

    PClassInfo2 narrow;
    // Index 2 follows the two classes registered by SetUp().
    ASSERT_EQ (factory->getClassInfo2 (2, &narrow), kResultOk);
    // UTF-8 splits 0xF6 into two bytes: the upper bits 00011 go into 0xC3 and the lower six,
    // 110110, into 0xB6. The name thus grows from three characters to four bytes.
    EXPECT_STREQ (narrow.name, "T\xC3\xB6n");
    EXPECT_STREQ (narrow.version, "1.0");
    EXPECT_STREQ (narrow.subCategories, "Fx");
    EXPECT_EQ (narrow.cardinality, 1);
}

TEST_F (CPluginFactoryTest, RefusesIncompleteAndDuplicateRegistrations)
{
    // Only the id repeats; the different name does not make it a new class.
    const PClassInfo again (processorId, 1, "Audio Module Class", "Again");
    EXPECT_FALSE (factory->registerClass (&again, &CountedPlugin::create));
    // The cast picks the overload, as a bare nullptr would fit more than one class info type.
    EXPECT_FALSE (factory->registerClass (static_cast<const PClassInfo*> (nullptr), &CountedPlugin::create));

    const PClassInfo noCreator (unknownId, 1, "Service", "No creator");
    EXPECT_FALSE (factory->registerClass (&noCreator, nullptr));

    // The three refused calls have left the two classes of SetUp() as they were.
    EXPECT_EQ (factory->countClasses(), 2);
    EXPECT_TRUE (factory->isRegistered (FUID::fromTUID (processorId)));
    EXPECT_FALSE (factory->isRegistered (FUID::fromTUID (unknownId)));

    factory->removeAllClasses();
    EXPECT_EQ (factory->countClasses(), 0);
}

TEST_F (CPluginFactoryTest, CreateInstanceHandsOverExactlyOneReference)
{
    void* obj = nullptr;
    ASSERT_EQ (factory->createInstance (processorId, IPluginBase::iid, &obj), kResultOk);
    ASSERT_NE (obj, nullptr);
    EXPECT_EQ (createCount, 1);
    EXPECT_EQ (liveInstances, 1);

    // A single release() destroys the instance, so no reference of the creator's or the factory's
    // is left on it.
    static_cast<IPluginBase*> (obj)->release();
    EXPECT_EQ (liveInstances, 0);
}

TEST_F (CPluginFactoryTest, FailedCreationsAnswerNullAndLeakNothing)
{
    // unknownId and unicodeId are registered here with the failing creators, so the unknown class
    // case below needs an id of its own.
    const PClassInfo nothing (unknownId, 1, "Service", "Nothing");
    ASSERT_TRUE (factory->registerClass (&nothing, &createNothing));
    const PClassInfo throwing (unicodeId, 1, "Service", "Throwing");
    ASSERT_TRUE (factory->registerClass (&throwing, &createThrowing));

    const TUID neverRegistered = INLINE_UID (0x7, 0x7, 0x7, 0x7);

    struct Case
    {
        const char* name;
        const char* cid;
        const char* iid;
        tresult expected;
    };
    const Case cases[] = {
        {"unknown class", neverRegistered, IPluginBase::iid, kNoInterface},
        {"interface the class lacks", processorId, Vst::IComponent::iid, kNoInterface},
        {"creator answers null", unknownId, IPluginBase::iid, kNoInterface},
        {"creator throws", unicodeId, IPluginBase::iid, kInternalError},
        {"null class id", nullptr, IPluginBase::iid, kInvalidArgument},
        {"null interface id", processorId, nullptr, kInvalidArgument},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int sentinel = 0;
        // Points at something real beforehand, so the null check shows that each failure clears
        // the caller's pointer.
        void* obj = &sentinel;
        EXPECT_EQ (factory->createInstance (c.cid, c.iid, &obj), c.expected);
        EXPECT_EQ (obj, nullptr);
        // Matters most for the interface the class lacks: an instance made before the query failed
        // has to be destroyed again.
        EXPECT_EQ (liveInstances, 0);
    }

    // Without an output pointer there is nothing to clear, so only the result can be checked.
    EXPECT_EQ (factory->createInstance (processorId, IPluginBase::iid, nullptr), kInvalidArgument);
}

TEST_F (CPluginFactoryTest, AnswersEveryFactoryVersionAndKeepsTheHostContext)
{
    for (const auto* iid : {IPluginFactory::iid.toTUID(), IPluginFactory2::iid.toTUID(),
                            IPluginFactory3::iid.toTUID(), FUnknown::iid.toTUID()})
    {
        void* obj = nullptr;
        ASSERT_EQ (factory->queryInterface (iid, &obj), kResultOk);
        static_cast<FUnknown*> (obj)->release();
    }

    // Any FUnknown will do as host context; a CountedPlugin makes its lifetime visible in
    // liveInstances.
    auto* context = new CountedPlugin();
    EXPECT_EQ (factory->setHostContext (static_cast<IPluginBase*> (context)), kResultOk);
    EXPECT_EQ (factory->getHostContext(), static_cast<IPluginBase*> (context));
    context->release();
    EXPECT_EQ (liveInstances, 1) << "the factory holds its own reference to the context";

    // The last release destroys the factory, which lets go of the context and of gPluginFactory.
    factory->release();
    // Keeps TearDown() from releasing the destroyed factory a second time.
    factory = nullptr;
    EXPECT_EQ (liveInstances, 0);
    EXPECT_EQ (gPluginFactory, nullptr);
}

} // namespace
