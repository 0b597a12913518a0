// The panel's sample loader over the plug-in's own samples manager: a chosen
// file that exists shows "Loaded", one that cannot be found "Error", a name
// the sample record cannot hold is refused before anything is written, and a
// preset change brings every loader's status up to date.

#include "actions/SamplesManager.h"
#include "support/FakeController.h"
#include "support/SamplesDescription.h"
#include "widgets/panels/SampleLoader.h"

#include "Params/ParamIdSpace.h"
#include "TestSupport/LogCapture.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::JuceQuorvelLib::SampleLoader;
using Quorvel::TestSupport::FakeController;
using Quorvel::TestSupport::SamplesDescription;

namespace fs = std::filesystem;

namespace
{
// Gives each test a real folder with one sample file and a manager created from XML. The manager
// is built last, since it needs the controller, the parsed document and the preset manager.
class SampleLoaderOverSamplesManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SamplesDescription::BuildInto (store);
        controller = std::make_unique<FakeController> (store);
        // Names can be resolved only once the controller exists.
        smp = idOf ("Smp");
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id keep tests that run at the same time out of each other's
        // folders.
        root = fs::path (TF_TEST_BINARY_DIR) / "sample-loader" / (std::string (test->name()) + "-" + std::to_string (::getpid()));
        fs::remove_all (root);
        fs::create_directories (root / "Samples");
        // The temporary stream closes the file at the end of the statement. Four bytes are no
        // playable sound, so "Loaded" tells that the file was found, not that it could be decoded.
        std::ofstream (root / "Samples" / "kick.wav") << "RIFF";

        // A copy of the constant, because parsing in place needs characters it may change.
        text = SamplesDescription::kManagerXml;
        document.parse<0> (text.data());
        manager.reset (SamplesManager::Create (
            document.first_node(), "SamplesManager",
            [this] (const std::string& name)
            { return idOf (name); },
            controller.get(), &presetManager));
    }

    void TearDown() override
    {
        // Releases the manager while the controller and preset manager it was given still exist,
        // and before its folder disappears.
        manager.reset();
        // With an error code remove_all reports a failed clean-up here instead of throwing.
        std::error_code ignored;
        fs::remove_all (root, ignored);
    }

    std::uint32_t idOf (const std::string& name) const
    {
        std::uint32_t id = ParamIdSpace::kInvalidParamId;
        return controller->GetInstrumentParamDescProxy().GetSlotParamIdFromName (0, name, id) ? id
                                                                                              : ParamIdSpace::kInvalidParamId;
    }

    // Returns the stored bytes with their full length, zeros included, so that two states can be
    // compared byte for byte. A parameter without data gives an empty string.
    std::string valueOf (std::uint32_t id) const
    {
        std::uint32_t size = 0;
        const void* data = nullptr;
        controller->GetInternalParamDataAndSize (id, size, data);
        return data == nullptr ? std::string() : std::string (static_cast<const char*> (data), size);
    }

    // Declared first and so destroyed last: JUCE has to be running for as long as the other
    // members exist.
    juce::ScopedJuceInitialiser_GUI juce;
    TestSupport::LogCapture log;
    InstrumentParamDescArray store;
    std::unique_ptr<FakeController> controller;
    JuceQuorvelLib::IPresetManager presetManager;
    std::string text;
    XmlDocument document;
    std::unique_ptr<SamplesManager> manager;
    fs::path root;
    std::uint32_t smp = 0;
};
} // namespace

TEST_F (SampleLoaderOverSamplesManagerTest, TheStatusShowsWhatTheManagerFound)
{
    SampleLoader loader ("Loader", smp, manager.get());
    loader.UpdateAfterChildrenLoading();
    EXPECT_EQ (loader.GetText(), "Error"); // nothing stored yet

    loader.FileSelected ((root / "Samples" / "kick.wav").string());
    EXPECT_EQ (loader.GetText(), "Loaded");
    EXPECT_EQ (loader.GetBackgroundColor(), juce::Colour::fromRGB (17, 196, 104));
    // The sample record keeps the file name alone, without the folder.
    EXPECT_EQ (manager->GetAudioSample (smp).GetName(), "kick.wav");

    // Built by hand with the loader as its component, since no real pointer moves in a test.
    const juce::MouseEvent hover (juce::Desktop::getInstance().getMainMouseSource(), {1.0f, 1.0f}, {}, 1.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, &loader, &loader, juce::Time::getCurrentTime(), {1.0f, 1.0f},
                                  juce::Time::getCurrentTime(), 0, false);
    loader.mouseEnter (hover);
    // While the pointer is over the loader the text offers the action; leaving brings the status
    // back.
    EXPECT_EQ (loader.GetText(), "Load");
    loader.mouseExit (hover);
    EXPECT_EQ (loader.GetText(), "Loaded");

    // Empties the log so that the message found below can only come from the next selection.
    log.Clear();
    // The file name is the same as before, but the folder was never created.
    loader.FileSelected ((root / "nowhere" / "kick.wav").string());
    EXPECT_EQ (loader.GetText(), "Error");
    EXPECT_EQ (loader.GetBackgroundColor(), juce::Colour::fromRGB (196, 17, 17));
    EXPECT_NE (log.GetText().find ("[SAMPLE LOADER] Error loading sample: Path doesn't exist on filesystem"),
               std::string::npos)
        << log.GetText();
}

TEST_F (SampleLoaderOverSamplesManagerTest, ANameTheRecordCannotHoldWritesNothing)
{
    SampleLoader loader ("Loader", smp, manager.get());
    loader.FileSelected ((root / "Samples" / "kick.wav").string());
    ASSERT_EQ (loader.GetText(), "Loaded");
    // The state after a good selection, taken as raw bytes of the sample, indexer and path
    // parameters, to compare with after the refusal.
    const std::string sampleBefore = valueOf (smp);
    const std::string indexerBefore = valueOf (idOf ("Idx"));
    const std::string pathBefore = valueOf (idOf ("Path"));
    const int usedBefore = manager->GetIndexerFromId (0)->GetUsedCount();
    // A real folder that has not been used yet: indexing it would raise the used count, which
    // makes a write before the name check visible.
    fs::create_directories (root / "Other");

    log.Clear();
    // 304 characters. The file is not created either, yet the message expected is about the name,
    // so the name is checked before the file is looked for.
    const std::string longName = std::string (300, 'k') + ".wav";
    loader.FileSelected ((root / "Other" / longName).string());
    EXPECT_EQ (loader.GetText(), "Error");
    EXPECT_NE (log.GetText().find ("[SAMPLE LOADER] Error loading sample: Invalid filename format"), std::string::npos)
        << log.GetText();
    EXPECT_EQ (valueOf (smp), sampleBefore);
    EXPECT_EQ (valueOf (idOf ("Idx")), indexerBefore);
    EXPECT_EQ (valueOf (idOf ("Path")), pathBefore);
    EXPECT_EQ (manager->GetIndexerFromId (0)->GetUsedCount(), usedBefore); // the folder was not indexed either
    // The loader shows "Error", but the record still holds the sample chosen before.
    EXPECT_EQ (manager->GetAudioSample (smp).GetName(), "kick.wav");
}

TEST_F (SampleLoaderOverSamplesManagerTest, APresetChangeUpdatesEveryLoaderAndSkipsClosedOnes)
{
    SampleLoader loader ("Loader", smp, manager.get());
    loader.FileSelected ((root / "Samples" / "kick.wav").string());
    {
        // Destroyed at the end of this block. The manager must forget it then, or the preset
        // change below would reach a loader that no longer exists.
        SampleLoader closed ("Closed", smp, manager.get());
    }
    // The file goes away; the next preset change finds out and shows it.
    fs::remove (root / "Samples" / "kick.wav");
    // Removing the file tells nobody; this call makes the manager look again and pass the result
    // to the open loader.
    manager->PresetCurrentChanged();
    EXPECT_EQ (loader.GetText(), "Error");
}
