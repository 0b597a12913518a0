// The waveform viewer over a folder written by the test: which files become
// thumbnails and how wide, that pipes cannot block it, and what a double click
// reports.

#include "PanelWidgetTestSupport.h"

#include "widgets/panels/WaveformViewer.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cmath>
#include <map>
#include <memory>
#include <string>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;

namespace
{
constexpr double kRate = 8000.0;

/** A mono 16-bit sine of that many seconds. */
bool writeWav (const std::string& path, double seconds)
{
    const juce::File file (path);
    // A JUCE output stream on an existing file starts at its end, so an old file has to go first
    // or the new header would land behind the old bytes.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    // The writer takes over the stream only when it is created. On failure the unique_ptr still
    // owns the stream and closes it.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), kRate, 1, 16, {}, 0));
    if (writer == nullptr)
        return false;
    // From here the writer deletes the stream, so letting go of it prevents a double delete.
    stream.release();
    // Three seconds at 8000 samples per second give 24000 samples.
    const auto count = static_cast<int> (seconds * kRate);
    juce::AudioBuffer<float> buffer (1, count);
    for (int i = 0; i < count; ++i)
        buffer.setSample (0, i, 0.8f * std::sin (static_cast<float> (i) * 0.01f));
    // The writer is destroyed on return, which completes the WAV header and closes the file, so a
    // caller can read the sound straight away.
    return writer->writeFromAudioSampleBuffer (buffer, 0, count);
}

class WaveformViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        ASSERT_TRUE (writeWav (folder.file ("one.wav"), 1.0));
        ASSERT_TRUE (writeWav (folder.file ("three.wav"), 3.0));
        folder.write ("readme.txt", "not a sound");
        // An empty file comes first and is then replaced by a real two second sound. A listing
        // that went down into sub folders would therefore show a third thumbnail and change the
        // expected widths.
        folder.write ("sub/inner.wav", "");
        ASSERT_TRUE (writeWav (folder.file ("sub/inner.wav"), 2.0));
        // With 400 pixels for one plus three seconds, each second is worth 100 pixels, which keeps
        // the expected widths whole numbers.
        viewer.setSize (400, 80);
    }

    /** Thumbnail widths by file name. */
    std::map<std::string, int> widths() const
    {
        // Keyed by bare file name, so the result does not depend on the listing order; two files
        // of the same name in different folders would share one entry.
        std::map<std::string, int> result;
        for (std::size_t i = 0; i < viewer.GetWaveformCount(); ++i)
        {
            const auto* waveform = viewer.GetWaveform (i);
            // The component name of a thumbnail carries the path of its file, from which the last
            // part is cut.
            result[juce::File (waveform->getName()).getFileName().toStdString()] = waveform->getWidth();
        }
        return result;
    }

    TestSupport::TemporaryFolder folder;
    TestSupport::LogCapture log;
    // Declared last so that it is destroyed first, while the folder and the log it was used with
    // still exist.
    WaveformViewer viewer{"Waves"};
};
} // namespace

TEST_F (WaveformViewerTest, AFolderGivesOneThumbnailPerSoundAsWideAsItsShare)
{
    viewer.FileChanged (folder.path());
    EXPECT_EQ (widths(), (std::map<std::string, int>{{"one.wav", 100}, {"three.wav", 300}}));
    for (std::size_t i = 0; i < viewer.GetWaveformCount(); ++i)
        EXPECT_EQ (viewer.GetWaveform (i)->GetIndex(), static_cast<int> (i));
    // Reading the peaks finishes later than FileChanged, through the message loop, while the
    // widths above are already final when FileChanged returns.
    EXPECT_TRUE (TestSupport::pumpUntil ([this]
                                         { return viewer.AllPeaksRead(); }));

    // One file alone takes the whole width; the same path again rebuilds nothing.
    viewer.FileChanged (folder.file ("three.wav"));
    EXPECT_EQ (widths(), (std::map<std::string, int>{{"three.wav", 400}}));
    // The address serves as identity: a rebuilt list would hold a new thumbnail object.
    const auto* before = viewer.GetWaveform (0);
    viewer.FileChanged (folder.file ("three.wav"));
    EXPECT_EQ (viewer.GetWaveform (0), before);

    // An empty path clears the viewer, and a file that is not a sound leaves it empty.
    viewer.FileChanged ("");
    EXPECT_EQ (viewer.GetWaveformCount(), 0u);
    viewer.FileChanged (folder.file ("readme.txt"));
    EXPECT_EQ (viewer.GetWaveformCount(), 0u);
}

TEST_F (WaveformViewerTest, PipesAndUnreadableFilesNeitherBlockNorTakeWidth)
{
    // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody does
    // here, so a viewer that tried to open it would hang.
    ASSERT_EQ (::mkfifo (folder.file ("stream.wav").c_str(), 0600), 0);
    // The name and the first four bytes look like a WAV file, but no format or length can be read
    // from it.
    folder.write ("broken.wav", "RIFF and nothing more");
    const auto start = std::chrono::steady_clock::now();
    viewer.FileChanged (folder.path());
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (5));
    // The broken file is listed but has no length; the pipe is not opened at all.
    EXPECT_EQ (widths(), (std::map<std::string, int>{{"broken.wav", 0}, {"one.wav", 100}, {"three.wav", 300}}));
    // Adding the pipe directly is refused as well, so the check does not depend on the folder
    // listing.
    EXPECT_FALSE (viewer.AddWaveform (folder.file ("stream.wav")));
}

TEST_F (WaveformViewerTest, ADoubleClickSelectsAndReportsTheThumbnail)
{
    // The recorder's callbacks point back at it, so it has to stay alive while the viewer can
    // still emit.
    WidgetTests::SignalRecorder signals;
    signals.Watch (viewer, "SelectWaveform");
    viewer.FileChanged (folder.path());
    ASSERT_EQ (viewer.GetWaveformCount(), 2u);
    // Index 1 is used because 0 could not be told apart from a handler that reports a default.
    auto& second = *viewer.GetWaveform (1);
    second.mouseDoubleClick (MouseAt (second, 5.0f, 5.0f));
    EXPECT_EQ (viewer.GetSelectedIndex(), 1);
    EXPECT_EQ (signals.events, (std::vector<std::string>{"SelectWaveform(1)"}));
    // A new path, here through the slot the UI XML wires, keeps the choice.
    DeclarativeUI::SignalInfo slot;
    ASSERT_TRUE (viewer.GetSlot ("FileChanged", slot));
    // The cast must name the exact function type stored in the slot; any other type throws
    // boost::bad_any_cast.
    boost::any_cast<std::function<void (const std::string&)>> (slot.value) (folder.file ("one.wav"));
    EXPECT_EQ (viewer.GetWaveformCount(), 1u);
    // The kept index is not fitted to the new list: one thumbnail is left, yet 1 is still
    // reported.
    EXPECT_EQ (viewer.GetSelectedIndex(), 1);
}

TEST_F (WaveformViewerTest, AFolderThatCannotBeListedIsLogged)
{
    folder.write ("locked/a.wav", "");
    // Without the read permission the folder exists but cannot be listed, which is the failure
    // wanted here.
    ASSERT_EQ (::chmod (folder.file ("locked").c_str(), 0), 0);
    viewer.FileChanged (folder.file ("locked"));
    ::chmod (folder.file ("locked").c_str(), 0700);
    // Root is not held back by permission bits, so the log line would not appear. The skip comes
    // after the permissions are restored, since it leaves the test at once and the folder still
    // has to be removable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root lists any folder";
    EXPECT_TRUE (log.Contains ("an error occured while trying to iter through the path: " + folder.file ("locked")));
    EXPECT_EQ (viewer.GetWaveformCount(), 0u);
}
