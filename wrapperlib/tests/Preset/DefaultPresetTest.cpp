/*
 * Checks how a product's default preset path is picked from a featured list or, failing that, from
 * its factory folder, and how such a path is loaded into preset data. The tests write small files
 * below the fixture's temporary presets root, call a free function on them and compare the answer.
 * Captured log lines are the evidence where a call only answers false or an empty result. The
 * later tests cover the XML reader, the debug state dump and the host name query, the last through
 * a fake VST host context defined here.
 */
#include "CException.h"
#include "PresetFixture.h"
#include "Preset/DefaultPreset.h"
#include "Preset/XMLReader.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivsthostapplication.h>

#include <cstring>
#include <filesystem>
#include <string>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using namespace Quorvel::TestSupport;
using JuceQuorvelLib::PresetData;
using JuceQuorvelLib::PresetDataId;

namespace
{
const std::string kProduct = "Tone Field 2";

class DefaultPresetTest : public PresetManagerFixture
{
protected:
    std::string featured() const { return mRoot.file ("presets.featured.xml"); }

    void writeFeatured (const std::string& items) const
    {
        mRoot.write ("presets.featured.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" + items + "</rootnode>\n");
    }
};

TEST_F (DefaultPresetTest, FeaturedFileChoosesFirstMatchingItem)
{
    // The first element carries a path but is no item, so it is passed over. The doubled slashes
    // of the third one produce empty parts when the path is split.
    writeFeatured ("<other path=\"x\"/>"
                   "<item path=\"Pellane V3\"/>"
                   "<item path=\"//Pellane V3//Factory/Pads/Warm\"/>"
                   "<item path=\"Pellane V3/Factory/Pads/Cold\"/>");

    struct Case
    {
        std::string product;
        std::string expected;
    };

    // For "Pellane V3" the bare item is skipped and the "Warm" item wins over "Cold" because it
    // comes first. The expected text keeps its doubled slashes: the path is answered as written in
    // the file, not in a tidied form.
    const Case cases[] = {
        {kProduct, "Pellane V3"}, // the product takes the first item
        {"Pellane V3", "//Pellane V3//Factory/Pads/Warm"}, // one part never matches; empty parts skipped
        {"", ""},
    };

    for (const auto& c : cases)
        EXPECT_EQ (GetDefaultPreset (c.product, featured(), mRoot.path()), c.expected) << c.product;
}

TEST_F (DefaultPresetTest, ItemWithoutPathThrows)
{
    writeFeatured ("<item name=\"no path\"/>");
    // A missing path attribute is an error, not an item to skip, so the lookup never gets as far
    // as the factory folder.
    EXPECT_THROW (GetDefaultPreset (kProduct, featured(), mRoot.path()), CException);
}

TEST_F (DefaultPresetTest, FactoryFolderFallbackTakesItsFirstEntryOnlyWhenThatIsAPresetFile)
{
    // kProduct accepts the first item whatever its path, so a single item in this list would hide
    // the folder fallback under test.
    writeFeatured ("");
    // Relative to the presets root, as the answers are, and with a closing slash so that an entry
    // name can be appended directly.
    const std::string factory = kProduct + "/Factory/Factory/";
    // remove_all deletes the folder along with its content, so it has to be created again before
    // an entry can be written.
    const auto clearFactory = [&]
    {
        std::filesystem::remove_all (mRoot.file (factory));
        std::filesystem::create_directories (mRoot.file (factory));
    };
    // Each folder holds one entry, so that the listing's order, which is the
    // file system's, decides nothing.
    const struct
    {
        const char* name;
        bool folder;
        const char* expected;
    } cases[] = {
        {"Bells", false, "Bells"},
        {"Warm Pad.preset", false, "Warm Pad.preset"},
        {".hidden", false, ""},
        {"A folder", true, ""},
        {".git", true, ""},
    };
    for (const auto& c : cases)
    {
        clearFactory();
        if (c.folder)
            std::filesystem::create_directories (mRoot.file (factory + c.name));
        else
            mRoot.write (factory + c.name, "x");
        // An entry that is no preset must give an empty answer, not the bare folder path. "Bells"
        // gives "Tone Field 2/Factory/Factory/Bells", while ".hidden" gives an empty string.
        const std::string expected = *c.expected == '\0' ? std::string() : factory + c.expected;
        EXPECT_EQ (GetDefaultPreset (kProduct, featured(), mRoot.path()), expected) << c.name;
    }

    clearFactory();
    EXPECT_EQ (GetDefaultPreset (kProduct, featured(), mRoot.path()), "") << "an empty folder";
    // Takes away the whole product tree. A directory iterator on a missing folder would throw, so
    // the lookup has to turn this case into an empty answer.
    std::filesystem::remove_all (mRoot.file (kProduct));
    EXPECT_EQ (GetDefaultPreset (kProduct, featured(), mRoot.path()), "") << "no folder";

    // Beside a preset file, a folder or a hidden file that the listing yields
    // first decides: what follows the first entry is never looked at. Folders
    // are added until the file system lists one of them before the file.
    clearFactory();
    mRoot.write (factory + "Bells", "x");
    // Dereferencing a fresh iterator is valid only while the folder has an entry; "Bells" is
    // written before the first call.
    const auto listedFirst = [&]
    { return std::filesystem::directory_iterator (mRoot.file (factory))->path().filename().string(); };
    // The standard leaves the listing order open, so the loop stops as soon as some folder comes
    // first and gives up after 64 folders.
    for (int added = 0; added < 64 && listedFirst() == "Bells"; ++added)
        std::filesystem::create_directories (mRoot.file (factory + "Folder " + std::to_string (added)));
    // Without this stop the next check would meet the wrong situation: with "Bells" listed first
    // the lookup answers its path, not an empty string.
    ASSERT_NE (listedFirst(), "Bells") << "this file system lists the file before every folder";
    EXPECT_EQ (GetDefaultPreset (kProduct, featured(), mRoot.path()), "") << "listed first: " << listedFirst();

    // A missing featured file falls back the same way, after its log.
    clearFactory();
    mRoot.write (factory + "Bells", "x");
    EXPECT_EQ (GetDefaultPreset (kProduct, mRoot.file ("missing.xml"), mRoot.path()), factory + "Bells");
    EXPECT_TRUE (mLog->Contains (" File not found : "));
}

TEST_F (DefaultPresetTest, LoadDefaultPresetWrapsSingleIntoProductSlot)
{
    const PresetData single = makeSingle ("Leads", "Bright", JuceQuorvelLib::kInstrumentCorvasse, "Cutoff", 0.3f);
    const std::string path = store (single);
    // The load function takes the path relative to the root, while store answers the full path.
    const std::string relative = std::filesystem::relative (path, mRoot.path()).string();

    PresetData loaded;
    ASSERT_TRUE (LoadDefaultPresetIntoPresetData (relative, mRoot.path(), loaded));
    // The Corvasse single comes back as a preset of the product: its name moves to the first child
    // and "Cutoff" becomes "_Slot1_Cutoff", but the mode stays Single.
    EXPECT_EQ (loaded.id.instrument, JuceQuorvelLib::kInstrumentToneField);
    EXPECT_EQ (loaded.id.mode, PresetDataId::Single);
    EXPECT_EQ (loaded.children.at (0).name, "Bright");
    EXPECT_FLOAT_EQ (loaded.floatValues.at ("_Slot1_Cutoff"), 0.3f);

    PresetData product = makeProduct (single, makeSingle ("Pads", "Warm", JuceQuorvelLib::kInstrumentPellane, "Drive", 0.7f));
    const std::string productPath = store (product);
    ASSERT_TRUE (LoadDefaultPresetIntoPresetData (std::filesystem::relative (productPath, mRoot.path()).string(),
                                                  mRoot.path(), loaded));
    // A preset already in product form gets no second wrapping; loaded still held the first result
    // and must now equal the product.
    EXPECT_EQ (loaded, product);
}

TEST_F (DefaultPresetTest, LoadDefaultPresetFailures)
{
    // The three failing calls share this target, so the one comparison at the end covers each
    // failure path.
    PresetData untouched = makeSingle ("Keep", "Me", JuceQuorvelLib::kInstrumentLumarch, "Tone", 0.4f);
    const PresetData before = untouched;

    EXPECT_FALSE (LoadDefaultPresetIntoPresetData ("", mRoot.path(), untouched));
    EXPECT_TRUE (mLog->Contains ("Load preset failed [File not found] \n[LOG] ## initPresetPath = \n[LOG] ## path = "));
    EXPECT_FALSE (LoadDefaultPresetIntoPresetData ("missing", mRoot.path(), untouched));

    // The text begins like an archive but breaks off, so the file is found and the failure comes
    // while reading it. That surfaces as an exception, unlike the missing file, which answers
    // false.
    mRoot.write ("broken", "22 serialization::archive 10 0 0 5 broken");
    EXPECT_ANY_THROW (LoadDefaultPresetIntoPresetData ("broken", mRoot.path(), untouched));
    EXPECT_EQ (untouched, before);
}

TEST_F (DefaultPresetTest, XmlReaderNeedsRootnode)
{
    mRoot.write ("other.xml", "<?xml version=\"1.0\"?>\n<other/>\n");
    mRoot.write ("bad.xml", "<rootnode><unclosed></rootnode");
    mRoot.write ("good.xml", "<?xml version=\"1.0\"?>\n<rootnode a=\"1\"/>\n");

    // Well-formed XML under another root name is refused as well, and root stays null, so callers
    // must look at ok before using it.
    const XMLReader other (mRoot.file ("other.xml"));
    EXPECT_FALSE (other.ok);
    EXPECT_EQ (other.root, nullptr);

    const XMLReader bad (mRoot.file ("bad.xml"));
    EXPECT_FALSE (bad.ok);
    EXPECT_TRUE (mLog->Contains (" Error on opening XML file : "));

    const XMLReader good (mRoot.file ("good.xml"));
    ASSERT_TRUE (good.ok);
    // Built from pointer and length, so the comparison does not depend on a terminating zero.
    EXPECT_EQ (std::string (good.root->name(), good.root->name_size()), "rootnode");
}

TEST_F (DefaultPresetTest, StateDumpOnlyAtDebugLevel)
{
    TemporaryFolder resources;
    // The dump takes a bare file name and puts it below the folder held by this singleton, hence
    // the temporary folder.
    CSingleton<Resources>::getInstance()->SetResourcesFolder (resources.path());
    const PresetData state = makeSingle ("Keep", "Me", JuceQuorvelLib::kInstrumentLumarch, "Tone", 0.4f);

    DumpStateOnFileInDebug (state, "debug_state.bin");
    EXPECT_FALSE (std::filesystem::exists (resources.file ("debug_state.bin")));
    // Starts at a value other than the expected one, so a call that left it alone would not pass.
    ELogLevel level = eLogDebug;
    ASSERT_TRUE (logger().getCategoryLevel ("state", level));
    EXPECT_EQ (level, eLogWarning);

    mConf.write ("state.conf", "state debug\n");
    // The logger is dropped first, as in SetUp, so that the new file configures a fresh instance.
    CSingleton<CLog>::destroyInstance();
    logger().parseConfFile (mConf.file ("state.conf"));
    DumpStateOnFileInDebug (state, "debug_state.bin");
    // Resources outlives the test, so it is dropped before a later test can meet the path of a
    // deleted folder.
    CSingleton<Resources>::destroyInstance();

    std::ifstream in (resources.file ("debug_state.bin"), std::ios::binary);
    PresetData read;
    // On PresetData this operator reads from the stream, despite its direction.
    read << in;
    EXPECT_EQ (read, state);
}

/** A host whose name is given, or whose getName fails. */
class FakeHostApplication : public Steinberg::Vst::IHostApplication
{
public:
    explicit FakeHostApplication (std::u16string name, bool fails = false)
        : mName (std::move (name))
        , mFails (fails)
    {
    }

    // Clears the buffer, then copies at most 128 characters. A shorter name is therefore
    // zero-terminated, while one of 128 or more fills the buffer and leaves no terminator.
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override
    {
        if (mFails)
            return Steinberg::kResultFalse;
        // The array parameter has decayed to a pointer, so the size must come from the type.
        std::memset (name, 0, sizeof (Steinberg::Vst::String128));
        std::memcpy (name, mName.data(), std::min<std::size_t> (mName.size(), 128) * sizeof (char16_t));
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID, Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNotImplemented;
    }

    // A successful query adds a reference that the caller has to release; the count lets the test
    // see whether it did.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IHostApplication::iid))
        {
            addRef();
            *object = static_cast<Steinberg::Vst::IHostApplication*> (this);
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    // Reaching 0 deletes nothing, because the tests keep these objects on the stack.
    Steinberg::uint32 PLUGIN_API addRef() override { return static_cast<Steinberg::uint32> (++mReferences); }
    Steinberg::uint32 PLUGIN_API release() override { return static_cast<Steinberg::uint32> (--mReferences); }

    int mReferences = 1;

private:
    std::u16string mName;
    bool mFails;
};

TEST_F (DefaultPresetTest, HostNameFromHostContext)
{
    FakeHostApplication host (u"Studio \u00e9dition");
    // The accented letter is one UTF-16 unit and two UTF-8 bytes. The literal is split because the
    // "d" after the escape would be read as a further hex digit.
    EXPECT_EQ (GetHostName (&host), "Studio \xc3\xa9"
                                    "dition");
    // Back at the initial count, so each reference taken during the call was given back.
    EXPECT_EQ (host.mReferences, 1);

    FakeHostApplication failing (u"Ignored", true);
    EXPECT_EQ (GetHostName (&failing), "");

    FakeHostApplication longName (std::u16string (200, u'x'));
    // Of the 200 characters, 128 reach the buffer without a terminator and 127 come back: the last
    // place is not counted as text.
    EXPECT_EQ (GetHostName (&longName), std::string (127, 'x'));

    EXPECT_EQ (GetHostName (nullptr), "");
}

} // namespace
