/*
 * Turns a path into a row of thumbnails, and a pick among them into a signal. FileChanged drops
 * the old row and passes each candidate to AddWaveform, which reads the duration on the calling
 * thread and queues a PeakReader on a pool with a single thread. That job posts its finished peaks
 * back to the message thread, so a thumbnail can be on show before its peaks arrive. BoundsChanged
 * shares the width out by duration, and Select stores an index that cpaint compares with positions
 * in mWaveforms.
 */
#include "widgets/panels/WaveformViewer.h"

#include "CLog.h"
#include "DeclarativeUI/FunctionType.h"

#include <filesystem>
#include <system_error>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string WaveformViewer::sTagNode = "waveform_viewer";
const std::string WaveformViewer::sSlot_FileChanged = "FileChanged";
const std::string WaveformViewer::sSignal_SelectWaveform = "SelectWaveform";

namespace
{
/** How long the viewer waits for its readers to notice that they must stop. */
constexpr int kReaderStopTimeoutMs = 2000;

bool isRegularFile (const std::string& path)
{
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    // Symbolic links are followed, so a link to a regular file passes.
    std::error_code error;
    return std::filesystem::is_regular_file (std::filesystem::path (path), error) && ! error;
}
} // namespace

/** Reads one file's first channel into peaks and hands them to its thumbnail
    on the message thread, if the thumbnail still exists then. */
class WaveformViewer::PeakReader : public juce::ThreadPoolJob
{
public:
    PeakReader (const std::string& path, Waveform& target)
        : juce::ThreadPoolJob ("waveform peaks")
        , mPath (path)
        , mTarget (&target)
    {
        // Its own readers: a job that outlives its viewer touches nothing of it.
        mFormats.registerBasicFormats();
    }

    JobStatus runJob() override
    {
        auto peaks = std::make_shared<Waveform::SPeaks>();
        std::unique_ptr<juce::AudioFormatReader> reader (
            mFormats.createReaderFor (juce::File (juce::String::fromUTF8 (mPath.c_str()))));
        if (reader == nullptr || reader->numChannels == 0)
            return jobHasFinished;

        constexpr int kPeaksPerRead = 64;
        // A whole number of peaks per block, so no peak's window straddles two reads.
        const int block = Waveform::kSamplesPerPeak * kPeaksPerRead;
        juce::AudioBuffer<float> buffer (1, block);
        for (juce::int64 start = 0; start < reader->lengthInSamples; start += block)
        {
            // Checked once per block, so a running job can stop within the time that removeAllJobs
            // waits.
            if (shouldExit())
                return jobHasFinished;
            const auto count = static_cast<int> (std::min<juce::int64> (block, reader->lengthInSamples - start));
            buffer.clear();
            // Only the left channel is read. A failed read ends the loop, but the peaks gathered
            // so far are still delivered.
            if (! reader->read (&buffer, 0, count, start, true, false))
                break;
            for (int offset = 0; offset < count; offset += Waveform::kSamplesPerPeak)
            {
                // The last window of the file may be shorter: two full windows plus one sample
                // give three peaks, the third over that one sample.
                const int n = std::min (Waveform::kSamplesPerPeak, count - offset);
                const auto range = juce::FloatVectorOperations::findMinAndMax (buffer.getReadPointer (0, offset), n);
                peaks->low.push_back (range.getStart());
                peaks->high.push_back (range.getEnd());
            }
        }

        std::shared_ptr<const Waveform::SPeaks> result = std::move (peaks);
        auto target = mTarget;
        // The lambda holds its own copies, because the pool may have deleted this job before the
        // message thread runs it. The safe pointer gives null once the thumbnail is gone, and the
        // peaks are then dropped.
        juce::MessageManager::callAsync ([target, result]
                                         {
                                             if (auto* waveform = target.getComponent())
                                                 waveform->SetPeaks (result); });
        return jobHasFinished;
    }

private:
    juce::AudioFormatManager mFormats;
    std::string mPath;
    juce::Component::SafePointer<Waveform> mTarget;
};

WaveformViewer* WaveformViewer::Create (const void*, const std::string& title)
{
    return new WaveformViewer (title);
}

WaveformViewer::WaveformViewer (const std::string& title)
    : SmartComponent (title)
    , mReaders (std::make_unique<juce::ThreadPool> (1))
{
    // On this platform the audio library's own readers stand in for the
    // system's audio-file services: WAV and AIFF.
    mFormats.registerBasicFormats();
    RegisterSignal (sSignal_SelectWaveform, e_void_int, &mSignalSelectWaveform);
    RegisterSlot (sSlot_FileChanged, std::function<void (const std::string&)> ([this] (const std::string& path)
                                                                               { FileChanged (path); }));
}

WaveformViewer::~WaveformViewer()
{
    // The jobs are told to stop first, while the thumbnails they were made for still exist.
    mReaders->removeAllJobs (true, kReaderStopTimeoutMs);
    mReaders.reset();
    mSignalSelectWaveform.disconnect_all_slots();
    // The component tree holds plain pointers and mWaveforms owns the objects, so each is detached
    // before the vector destroys it.
    for (auto& waveform : mWaveforms)
        removeChildComponent (waveform.get());
    mWaveforms.clear();
}

void WaveformViewer::FileChanged (const std::string& path)
{
    // The same path again does nothing, so the folder is not listed a second time.
    if (path == mPath)
        return;
    mPath = path;
    // Jobs for the old files are ended before new ones are queued behind them on the one thread.
    mReaders->removeAllJobs (true, kReaderStopTimeoutMs);
    RemoveChildren();
    for (auto& waveform : mWaveforms)
        removeChildComponent (waveform.get());
    mWaveforms.clear();
    if (path.empty())
    {
        repaint();
        return;
    }

    std::error_code error;
    const std::filesystem::path location (path);
    if (std::filesystem::is_directory (location, error))
    {
        // The error_code forms keep the scan from throwing; after an error the thumbnails already
        // added stay. Entries come in no specified order, so an index does not follow the
        // alphabet.
        std::filesystem::directory_iterator entries (location, error);
        for (; ! error && entries != std::filesystem::directory_iterator(); entries.increment (error))
        {
            // A separate code, so one entry that cannot be queried does not end the whole scan.
            std::error_code kind;
            if (! entries->is_directory (kind))
                AddWaveform (entries->path().string());
        }
        if (error)
            logger().buildLog ("gui", eLogError, QUORVEL_HERE,
                               "an error occured while trying to iter through the path: ", path);
    }
    else
    {
        AddWaveform (path);
    }
    // New thumbnails have no bounds yet, and the viewer's own size need not change, so the layout
    // is run by hand.
    if (! mWaveforms.empty())
        BoundsChanged();
    repaint();
}

bool WaveformViewer::AddWaveform (const std::string& path)
{
    const juce::File file (juce::String::fromUTF8 (path.c_str()));
    if (mFormats.findFormatForFileExtension (file.getFileExtension()) == nullptr)
        return false;
    // Opening a pipe or a device could wait for ever: only regular files are read.
    if (! isRegularFile (path))
        return false;

    // Stays 0 when the file cannot be decoded or is empty; such a file still gets a thumbnail, but
    // no job and no width. 88200 samples at 44100 Hz give 2.0 seconds.
    double length = 0.0;
    {
        std::unique_ptr<juce::AudioFormatReader> reader (mFormats.createReaderFor (file));
        if (reader != nullptr && reader->sampleRate > 0.0 && reader->lengthInSamples > 0)
            length = static_cast<double> (reader->lengthInSamples) / reader->sampleRate;
    }

    // The index is the size before push_back, hence the thumbnail's own position in mWaveforms.
    auto waveform = std::make_unique<Waveform> (path, *this, static_cast<int> (mWaveforms.size()), length);
    addAndMakeVisible (waveform.get());
    // The pool deletes the job when it is done. Moving the unique_ptr afterwards leaves the
    // thumbnail at the same address, so the job's pointer still holds.
    if (length > 0.0)
        mReaders->addJob (new PeakReader (path, *waveform), true);
    mWaveforms.push_back (std::move (waveform));
    return true;
}

bool WaveformViewer::AllPeaksRead() const
{
    // Thumbnails of length 0 never had a job queued and are not waited for; an empty row counts as
    // read.
    for (const auto& waveform : mWaveforms)
        if (waveform->GetLength() > 0.0 && ! waveform->HasPeaks())
            return false;
    return true;
}

void WaveformViewer::BoundsChanged()
{
    double total = 0.0;
    for (const auto& waveform : mWaveforms)
        total += waveform->GetLength();
    if (! (total > 0.0))
        return;
    int x = 0;
    for (const auto& waveform : mWaveforms)
    {
        // Rounded down: lengths of 1 and 3 seconds in 400 pixels give 100 and 300, while three
        // equal lengths in 100 pixels give 33 each and leave one pixel free at the right.
        const auto width = static_cast<int> (getWidth() * waveform->GetLength() / total);
        if (width > 0)
            waveform->setBounds (x, 0, width, getHeight());
        x += width;
    }
}

void WaveformViewer::cpaint (juce::Graphics& g) const
{
    const juce::Colour grey (static_cast<juce::uint8> (128), static_cast<juce::uint8> (128),
                             static_cast<juce::uint8> (128));
    const int height = getHeight();
    int x = 0;
    for (std::size_t i = 0; i < mWaveforms.size(); ++i)
    {
        const int w = mWaveforms[i]->getWidth();
        // The initial index of -1 matches no thumbnail, so nothing is highlighted before the first
        // pick.
        if (static_cast<int> (i) == mSelectedIndex)
        {
            g.setColour (grey.withAlpha (0.3f));
            g.fillRect (x, 0, w, height);
        }
        x += w;
        g.setColour (grey);
        g.drawVerticalLine (x, 0.0f, static_cast<float> (height));
    }
}

void WaveformViewer::Select (int index)
{
    // Stored before the signal goes out, so a receiver that asks for the selected index gets the
    // new one.
    mSelectedIndex = index;
    repaint();
    mSignalSelectWaveform (index);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
