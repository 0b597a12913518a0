// The sample loader over a samples manager that answers what the test says and
// writes down what it was asked: the status it shows, the record it hands
// over, the names it refuses, and its place in the manager's listeners.

#include "../PanelWidgetTestSupport.h"

#include "widgets/panels/SampleLoader.h"

#include "CException.h"
#include "DeclarativeUI/Slots.h"
#include "TestSupport/LogCapture.h"
#include "../ReferencePicture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace PanelWidgetTests
{
namespace
{
using Result = ISamplesManager::SamplesSystemResult;

// Drives a SampleLoader against a manager whose answers are plain fields and whose incoming calls
// become lines of text in one ordered list. A test picks a file through the loader's slot, then
// compares that list, the text and colour shown, and the captured log. Status also travels the
// other way, when the manager tells its registered listeners about a parameter. Each test body
// builds its loaders after the fixture's manager exists, and they are destroyed before it.
class ScriptedSamplesManager : public ISamplesManager
{
public:
    // Succeeds whatever the folder, so a failure a test asks for has to come from one of the two
    // result fields.
    bool AddPathToIndexer (int indexerId, const std::string& folder, int& nodeIndex, int parentNodeIndex) override
    {
        // The parent index is recorded as well, because the loader is expected to pass -1 with the
        // folder.
        calls.push_back ("index " + std::to_string (indexerId) + " " + folder + " " + std::to_string (parentNodeIndex));
        // The out parameter is how the loader learns its node. The same number must turn up later
        // in the publish line and in GetPathNodeId().
        nodeIndex = node;
        return true;
    }
    Result ReconstructFullPath (const AudioSample& sample, char* fullPath) override
    {
        // The parentheses matter: + binds tighter than ?:, so without them the whole sum would
        // become the condition. A null buffer is spelled out in the text, and a buffer that is
        // given is left unwritten.
        calls.push_back ("check " + sample.GetName() + (fullPath == nullptr ? " (no buffer)" : ""));
        return checkResult;
    }
    Result ReconstructPathAndNotify (const AudioSample& sample, unsigned int sampleParamId) override
    {
        // Writes out each field of the record separately, so a wrong length or node shows up as a
        // readable difference in the failing comparison.
        calls.push_back ("publish " + sample.GetName() + " length " + std::to_string (sample.nameLength) + " indexer "
                         + std::to_string (sample.indexerId) + " node " + std::to_string (sample.nodeIndex) + " to "
                         + std::to_string (sampleParamId));
        return publishResult;
    }
    AudioSample GetAudioSample (unsigned int sampleParamId) override
    {
        // The record returned is the same for every parameter id; only the recorded line tells
        // which parameter was asked for.
        calls.push_back ("read " + std::to_string (sampleParamId));
        return AudioSample ("stored.wav", 0, 3);
    }

    /** Tells every listener, as the manager does after a preset became current. */
    void NotifyAll (unsigned int paramId)
    {
        // Walks a copy of the set, so a listener that adds or removes itself while being told does
        // not invalidate the loop.
        for (auto* listener : std::set<IListener*> (mListeners))
            listener->SampleAndPathChanged (paramId);
    }
    std::size_t ListenerCount() const { return mListeners.size(); }

    // Both the calls and their order count, since tests compare the whole list. It grows until a
    // test clears it.
    std::vector<std::string> calls;
    int node = 5;
    // Answers the check of a stored sample, while publishResult answers the publishing of a chosen
    // one, so the two paths can fail separately.
    Result checkResult = kSuccess;
    Result publishResult = kSuccess;
};

class SampleLoaderTest : public PanelWidgetTest
{
protected:
    // Reaches the loader by slot name, as a connected signal would, instead of calling a method on
    // it. A failed ASSERT here leaves this helper only, and the test body carries on.
    void Select (SampleLoader& loader, const std::string& path)
    {
        DeclarativeUI::SignalInfo slot;
        ASSERT_TRUE (loader.GetSlot ("FileSelected", slot));
        // The cast below has to name the exact function type stored in the slot, and this tag is
        // what announces that type.
        EXPECT_EQ (slot.type, DeclarativeUI::e_void_string);
        (*boost::any_cast<std::function<void (const std::string&)>> (&slot.value)) (path);
    }

    static juce::Colour Green() { return juce::Colour::fromRGB (17, 196, 104); }
    static juce::Colour Red() { return juce::Colour::fromRGB (196, 17, 17); }

    // Has to outlive the loaders, which sit in its listener set until they are destroyed. As a
    // fixture member it does, because loaders are locals of the test bodies.
    ScriptedSamplesManager manager;
    TestSupport::LogCapture log;
};

// Follows one path through the loader: it is split at the last slash into "/samples/drums" and
// "kick.wav", the folder yields node 5, and the 8-character name is published to parameter 42 with
// that node.
TEST_F (SampleLoaderTest, AChosenFileIsIndexedPublishedAndShown)
{
    SampleLoader loader ("Loader", 42, &manager);
    Select (loader, "/samples/drums/kick.wav");
    EXPECT_EQ (manager.calls, (std::vector<std::string>{"index 0 /samples/drums -1", "publish kick.wav length 8 indexer 0 node 5 to 42"}));
    EXPECT_EQ (loader.GetPathNodeId(), 5);
    EXPECT_EQ (loader.GetText(), "Loaded");
    EXPECT_EQ (loader.GetBackgroundColor(), Green());

    // Hovering reads "Load" until the mouse leaves.
    loader.mouseEnter (MouseAt (loader, 1, 1));
    EXPECT_EQ (loader.GetText(), "Load");
    loader.mouseExit (MouseAt (loader, 1, 1));
    EXPECT_EQ (loader.GetText(), "Loaded");

    // A failure shows red and logs the manager's text for the code.
    manager.publishResult = ISamplesManager::kPathDoesNotExist;
    // Drops earlier messages so that the search below can only match what this failure logs.
    log.Clear();
    Select (loader, "/nowhere/snare.wav");
    EXPECT_EQ (loader.GetText(), "Error");
    EXPECT_EQ (loader.GetStatusText(), "Error");
    EXPECT_EQ (loader.GetBackgroundColor(), Red());
    EXPECT_NE (log.GetText().find ("[SAMPLE LOADER] Error loading sample: Path doesn't exist on filesystem"), std::string::npos)
        << log.GetText();
}

// The accepted length comes first, so the loader reads "Loaded" before the first refusal has to
// turn it to "Error".
TEST_F (SampleLoaderTest, ANameLongerThanTheRecordHoldsIsRefusedWithoutWritingAnything)
{
    SampleLoader loader ("Loader", 42, &manager);
    struct Case
    {
        std::size_t length;
        bool accepted;
    };
    // The 256-byte field keeps a terminator: 255 bytes fit, 256 do not.
    for (const Case c : {Case{255, true}, Case{256, false}, Case{300, false}})
    {
        manager.calls.clear();
        log.Clear();
        // The extension takes 4 of the characters: length 255 gives 251 times 'n' plus ".wav". A
        // length below 4 would wrap the unsigned subtraction.
        const std::string name = std::string (c.length - 4, 'n') + ".wav";
        Select (loader, "/samples/" + name);
        if (c.accepted)
        {
            // One call to index the folder and one to publish.
            ASSERT_EQ (manager.calls.size(), 2u) << c.length;
            EXPECT_EQ (loader.GetText(), "Loaded") << c.length;
        }
        else
        {
            // An empty list shows that the name is refused before even its folder is indexed.
            EXPECT_TRUE (manager.calls.empty()) << c.length;
            EXPECT_EQ (loader.GetText(), "Error") << c.length;
            // At length 300 the text is already "Error" from the round before, so the freshly
            // cleared log is what proves a new refusal.
            EXPECT_NE (log.GetText().find ("[SAMPLE LOADER] Error loading sample: Invalid filename format"), std::string::npos)
                << log.GetText();
        }
    }
}

TEST_F (SampleLoaderTest, TheStatusFollowsTheManagersReports)
{
    SampleLoader first ("First", 42, &manager);
    SampleLoader second ("Second", 43, &manager);
    EXPECT_EQ (manager.ListenerCount(), 2u);

    // Once built, a loader shows its own sample's state.
    manager.checkResult = ISamplesManager::kFileNotFound;
    first.UpdateAfterChildrenLoading();
    // The exact list also shows that building the two loaders asked the manager nothing.
    EXPECT_EQ (manager.calls, (std::vector<std::string>{"read 42", "check stored.wav (no buffer)"}));
    EXPECT_EQ (first.GetText(), "Error");

    // A report about any sample parameter sets the status of every loader.
    manager.checkResult = ISamplesManager::kSuccess;
    // Parameter 43 belongs to the second loader only, yet the first one must leave its "Error"
    // too.
    manager.NotifyAll (43);
    EXPECT_EQ (first.GetText(), "Loaded");
    EXPECT_EQ (second.GetText(), "Loaded");

    {
        SampleLoader gone ("Gone", 44, &manager);
        EXPECT_EQ (manager.ListenerCount(), 3u);
    }
    // A loader that is gone is no longer told.
    EXPECT_EQ (manager.ListenerCount(), 2u);
    // Has no expectation after it: the call itself would reach the destroyed loader if that were
    // still in the set.
    manager.NotifyAll (42);
}

// Stacks the states in one picture, 24 pixels each: loaded, hovered, failed.
TEST_F (SampleLoaderTest, TheThreeStatesAsTheyAreShown)
{
    SampleLoader loader ("Loader", 42, &manager);
    loader.setSize (80, 24);
    loader.SetTextColour (juce::Colours::white);
    juce::Image picture (juce::Image::ARGB, 80, 3 * 24, true);
    {
        juce::Graphics g (picture);
        const auto paintAt = [&] (int row)
        {
            // setOrigin() moves relative to the current origin. Without restoring it, row 2 would
            // start at 24 + 48 = 72, below the picture's last line.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (0, row * 24);
            loader.paintEntireComponent (g, true);
        };
        Select (loader, "/samples/kick.wav");
        paintAt (0);
        loader.mouseEnter (MouseAt (loader, 1, 1));
        paintAt (1);
        loader.mouseExit (MouseAt (loader, 1, 1));
        // Makes the second choice fail at publishing, which gives the third row its error look.
        manager.publishResult = ISamplesManager::kFileNotFound;
        Select (loader, "/samples/gone.wav");
        paintAt (2);
    }
    WidgetTesting::ExpectMatchesReference (picture, "widgets/panel_slots/references/sample_loader_states", "rendered/panel_slots/sample_loader_states");
}

TEST_F (SampleLoaderTest, WithoutASamplesManagerThereIsNoLoader)
{
    try
    {
        SampleLoader loader ("Loader", 42, nullptr);
        FAIL() << "built without a samples manager";
    }
    catch (const CException& e)
    {
        EXPECT_EQ (std::string (e.what()), "[SAMPLE LOADER] Unable to find samples manager(SampleLoader::Line 22)");
    }
}

} // namespace
} // namespace PanelWidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
