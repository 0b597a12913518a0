// The file navigator over a folder of its own: stepping through siblings
// (with the wrap at both ends), what qualifies as a sibling, clearing, the
// folder mode, and the chooser through a fake that answers at once.

#include "widgets/FeedbackTestSupport.h"

#include "CException.h"
#include "DeclarativeUI/SmartComponentTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "widgets/controls/Button.h"
#include "dialogs/FileChooserRunner.h"
#include "widgets/containers/FileNavigator.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace FeedbackTests
{
namespace
{
namespace fs = std::filesystem;

/** Answers every chooser with a set path and keeps what it was asked. */
class ChooserAnswer : public IFileChooserRunner
{
public:
    // Records the request before returning, so a test can check both what was asked and what the
    // navigator did with the answer. An empty answer plays a cancelled dialog.
    std::string Choose (const std::string& title, const juce::File& start, const std::string& pattern,
                        bool directory) override
    {
        ++shown;
        askedTitle = title;
        askedStart = start.getFullPathName().toStdString();
        askedPattern = pattern;
        askedDirectory = directory;
        return answer;
    }
    std::string answer;
    int shown = 0;
    std::string askedTitle, askedStart, askedPattern;
    bool askedDirectory = false;
};

/** A folder with three sounds, a text, a file without extension and two
    sub-folders; a navigator over "*.wav" with a selector and both buttons. */
class FileNavigatorTest : public FeedbackTest
{
protected:
    void SetUp() override
    {
        FeedbackTest::SetUp();
        // The two keep files are there to bring the folders one and two into being. They lie a
        // level deeper, so they are not siblings of the sounds.
        for (const char* name : {"songs/a.wav", "songs/b.wav", "songs/c.wav", "songs/notes.txt", "songs/README",
                                 "songs/one/keep", "songs/two/keep"})
            folder.write (name, "x");
        navigator = make ("wildcard=\"*.wav\"");
    }

    // Builds a navigator in the order loading needs: element, size, children, then
    // UpdateAfterChildrenLoading. Throws what Create or the loading throws, which the attribute
    // test relies on.
    std::unique_ptr<FileNavigator> make (const std::string& attributes)
    {
        Element e ("<file_navigator title=\"Files\" " + attributes + "/>");
        std::unique_ptr<FileNavigator> made (static_cast<FileNavigator*> (FileNavigator::Create (e.node(), "Files", shared)));
        made->setSize (300, 30);
        DeclarativeUI::AddChild (*made, new DeclarativeUI::SmartComponent (selectorName), {0, 0, 200, 30});
        for (const char* name : {"next_file", "previous_file"})
        {
            Element b (std::string ("<button title=\"") + name + "\"/>");
            auto* button = Button::Create (b.node(), name, shared);
            button->SetBackgroundColor (juce::Colours::grey);
            // The names start with different letters, so the first one tells the buttons apart:
            // next_file sits at x = 270 and previous_file at 240.
            DeclarativeUI::AddChild (*made, button, {name[0] == 'n' ? 270 : 240, 0, 30, 30});
        }
        // The selector and buttons are found by name among the children, so they must have been
        // added before this call.
        made->UpdateAfterChildrenLoading();
        DeclarativeUI::SignalInfo info;
        // Every navigator made by a test reports into the same changes list. A test that makes a
        // second one must allow for the entries of both.
        if (made->GetSignal (FileNavigator::sSignal_FileChanged, info))
            boost::any_cast<DeclarativeUI::SignalOf<void (const std::string&)>*> (info.value)
                ->connect ([this] (const std::string& path)
                           { changes.push_back (path); });
        return made;
    }

    /** The qualifying entries in the order the file system lists them. */
    std::vector<std::string> listed (bool directories, const std::string& wildcard = "*.wav") const
    {
        std::vector<std::string> out;
        // The order of a directory_iterator is unspecified, so tests compare with this list and do
        // not assume a.wav comes first.
        for (const auto& entry : fs::directory_iterator (folder.file ("songs")))
            if (directories ? entry.is_directory()
                            : ! entry.is_directory() && wildcard.find (entry.path().extension().string()) != std::string::npos)
                out.push_back (entry.path().string());
        return out;
    }

    // Reads the fixture's own navigator, not one a test gets from make(), and needs its selector
    // to have been found.
    std::string selectorText() const { return navigator->GetSelector()->GetText(); }

    // A press and a release at the same place, so the gesture counts as a click and not as a drag.
    static void click (DeclarativeUI::SmartComponent& target)
    {
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        target.mouseDown (mouseEvent (target, centre, centre));
        target.mouseUp (mouseEvent (target, centre, centre));
    }

    std::string selectorName = "file_selector";
    TestSupport::LogCapture log;
    std::vector<std::string> changes;
    std::unique_ptr<FileNavigator> navigator;
};

TEST_F (FileNavigatorTest, StepsThroughTheSiblingsAndWrapsAtBothEnds)
{
    // The three sounds and README: a name without extension matches any wildcard.
    const auto sounds = listed (false);
    ASSERT_EQ (sounds.size(), 4u);
    ASSERT_TRUE (navigator->SelectFile (sounds[0], true));
    EXPECT_EQ (changes, std::vector<std::string>{sounds[0]});
    EXPECT_EQ (selectorText(), fs::path (sounds[0]).stem().string());

    // Five steps over four entries pass the end once: k = 4 is back at sounds[0] and k = 5 reaches
    // sounds[1].
    for (std::size_t k = 1; k <= 5; ++k)
    {
        ASSERT_TRUE (navigator->NextClicked());
        EXPECT_EQ (navigator->GetCurrentPath(), sounds[k % 4]) << k;
        EXPECT_EQ (changes.back(), sounds[k % 4]);
    }
    ASSERT_TRUE (navigator->SelectFile (sounds[0], false));
    ASSERT_TRUE (navigator->PreviousClicked());
    EXPECT_EQ (navigator->GetCurrentPath(), sounds[3]) << "back from the first is the last";
    EXPECT_EQ (selectorText(), fs::path (sounds[3]).stem().string());
}

TEST_F (FileNavigatorTest, ButtonsAndSelectorAreFoundByNameAndHeard)
{
    const auto sounds = listed (false);
    ChooserAnswer chooser;
    chooser.answer = sounds[1];
    // Declared after chooser, so the override ends before the object it refers to is destroyed.
    FileChooserSeam::ScopedOverride usingFake (chooser);

    click (*navigator->GetSelector());
    EXPECT_EQ (chooser.shown, 1);
    EXPECT_EQ (chooser.askedTitle, "Please select the moose you want to load...");
    // No file has been selected yet, and the chooser then starts in the user's home folder.
    EXPECT_EQ (chooser.askedStart,
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName().toStdString());
    EXPECT_EQ (chooser.askedPattern, "*.wav");
    EXPECT_FALSE (chooser.askedDirectory);
    EXPECT_EQ (navigator->GetCurrentPath(), sounds[1]);

    click (*navigator->GetChild ("next_file", false, 0));
    EXPECT_EQ (navigator->GetCurrentPath(), sounds[2]);
    click (*navigator->GetChild ("previous_file", false, 0));
    // From sounds[2], two steps back pass sounds[1] and land on sounds[0]. With the chosen file
    // and the step forward that makes four changes.
    click (*navigator->GetChild ("previous_file", false, 0));
    EXPECT_EQ (navigator->GetCurrentPath(), sounds[0]);
    EXPECT_EQ (changes.size(), 4u);

    // Cancelled: nothing changes and nothing is said.
    chooser.answer.clear();
    EXPECT_FALSE (navigator->FileSelectorClicked());
    EXPECT_EQ (navigator->GetCurrentPath(), sounds[0]);
    EXPECT_EQ (changes.size(), 4u);
}

TEST_F (FileNavigatorTest, FileThatNoLongerQualifiesStepsFromBeforeTheFirst)
{
    const auto sounds = listed (false);
    const std::string text = folder.file ("songs/notes.txt");
    // The wildcard limits stepping, not selecting: notes.txt does not match "*.wav" and is still
    // accepted as the current file.
    ASSERT_TRUE (navigator->SelectFile (text, true));
    ASSERT_TRUE (navigator->NextClicked());
    EXPECT_EQ (navigator->GetCurrentPath(), sounds[0]);
    ASSERT_TRUE (navigator->SelectFile (text, true));
    ASSERT_TRUE (navigator->PreviousClicked());
    // A current file outside the list acts as index -1. Next gives 0, while previous gives -2,
    // which wraps over four entries to index 2.
    EXPECT_EQ (navigator->GetCurrentPath(), sounds[sounds.size() - 2]) << "the second-to-last";
}

TEST_F (FileNavigatorTest, RefusedPathsChangeNothing)
{
    const auto sounds = listed (false);
    ASSERT_TRUE (navigator->SelectFile (sounds[0], true));
    changes.clear();
    // One path does not exist and the other is a folder, which file mode refuses. The earlier
    // selection must survive both.
    for (const std::string& path : {folder.file ("songs/absent.wav"), folder.file ("songs/one")})
    {
        EXPECT_FALSE (navigator->SelectFile (path, true)) << path;
        EXPECT_EQ (navigator->GetCurrentPath(), sounds[0]);
    }
    EXPECT_TRUE (changes.empty());

    // Clearing shows the invitation, says nothing, and leaves nothing to step from.
    EXPECT_FALSE (navigator->SelectFile ("", true));
    EXPECT_EQ (selectorText(), "Click to choose a file");
    EXPECT_EQ (navigator->GetCurrentPath(), "");
    EXPECT_FALSE (navigator->NextClicked());
    EXPECT_FALSE (navigator->PreviousClicked());
    EXPECT_TRUE (changes.empty());

    // The only qualifying file is gone: stepping finds nothing.
    ASSERT_TRUE (navigator->SelectFile (folder.file ("songs/notes.txt"), false));
    // The list includes README, so that goes too. notes.txt stays as the current file but does not
    // match "*.wav", which leaves no entry to step to.
    for (const auto& sound : sounds)
        fs::remove (sound);
    EXPECT_FALSE (navigator->NextClicked());
}

TEST_F (FileNavigatorTest, WildcardDecidesWhichSiblingsQualify)
{
    const struct
    {
        const char* attributes;
        const char* wildcard;
    } cases[] = {
        {"", "*"}, // only files without an extension
        {"wildcard=\"*.txt;*.wav\"", "*.txt;*.wav"},
        {"wildcard=\"*.wave\"", "*.wave"}, // a part of a longer extension qualifies too
    };
    for (const auto& c : cases)
    {
        auto n = make (c.attributes);
        // Worked out by the same substring rule as the navigator's: one entry for "*", five for
        // "*.txt;*.wav" and four for "*.wave".
        const auto expected = listed (false, c.wildcard);
        ASSERT_FALSE (expected.empty()) << c.wildcard;
        // Starting from the last entry makes the first step wrap to the first one, so the visited
        // paths line up with expected from index 0. With a single entry the step returns to the
        // same file.
        ASSERT_TRUE (n->SelectFile (expected.back(), false));
        std::vector<std::string> visited;
        for (std::size_t k = 0; k < expected.size(); ++k)
        {
            ASSERT_TRUE (n->NextClicked());
            visited.push_back (n->GetCurrentPath());
        }
        EXPECT_EQ (visited, expected) << c.wildcard;
    }
}

TEST_F (FileNavigatorTest, FolderModeChoosesAndStepsThroughFolders)
{
    auto folders = make ("mode=\"1\"");
    EXPECT_FALSE (folders->SelectFile (folder.file ("songs/a.wav"), true)) << "a plain file is refused";
    const auto listedFolders = listed (true);
    // Just the folders one and two qualify; the wildcard plays no part in this list. Two steps
    // therefore make a full round.
    ASSERT_EQ (listedFolders.size(), 2u);
    ASSERT_TRUE (folders->SelectFile (listedFolders[0], true));
    ASSERT_TRUE (folders->NextClicked());
    EXPECT_EQ (folders->GetCurrentPath(), listedFolders[1]);
    ASSERT_TRUE (folders->NextClicked());
    EXPECT_EQ (folders->GetCurrentPath(), listedFolders[0]);

    ChooserAnswer chooser;
    chooser.answer = listedFolders[1];
    FileChooserSeam::ScopedOverride usingFake (chooser);
    // This is the one time the chooser is shown in this test, which the count at the end depends
    // on.
    EXPECT_TRUE (folders->FileSelectorClicked());
    EXPECT_TRUE (chooser.askedDirectory);

    // Another mode chooses nothing and opens nothing.
    auto none = make ("mode=\"7\"");
    EXPECT_FALSE (none->FileSelectorClicked());
    EXPECT_TRUE (none->SelectFile (folder.file ("songs/a.wav"), true)) << "only choosing and stepping need a mode";
    // A file is selected at this point, so it is the mode and not an empty path that stops the
    // step.
    EXPECT_FALSE (none->NextClicked());
    EXPECT_EQ (chooser.shown, 1);
}

TEST_F (FileNavigatorTest, AttributesOfTheElement)
{
    shared.mStringConstants["PICKER"] = "sound_picker";
    // The child must carry the name that the constant PICKER stands for, so this is set before
    // make() adds it. The navigator from SetUp keeps its file_selector.
    selectorName = "sound_picker";
    auto renamed = make ("selector-name=\"PICKER\"");
    ASSERT_NE (renamed->GetSelector(), nullptr);
    EXPECT_EQ (renamed->GetSelector()->getName(), "sound_picker");

    // The whole attribute must be a number: a digit followed by a letter is refused just like an
    // empty text, while an unknown number such as 7 still builds.
    for (const char* mode : {"mode=\"x\"", "mode=\"1x\"", "mode=\"\""})
        EXPECT_THROW (make (mode), CException) << mode;
}

} // namespace
} // namespace FeedbackTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
