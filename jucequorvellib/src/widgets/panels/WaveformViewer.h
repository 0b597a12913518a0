#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/panels/Waveform.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Shows the audio files of one folder (or one file) side by side, each as wide
    as its share of the total duration, and reports the one the user
    double-clicks. The path arrives through the slot "FileChanged"; the pick
    leaves through the signal "SelectWaveform". Only regular files are read:
    pipes and devices, which could block a read for ever, are skipped. */
class WaveformViewer : public DeclarativeUI::SmartComponent
{
public:
    static const std::string sTagNode;
    static const std::string sSlot_FileChanged;
    static const std::string sSignal_SelectWaveform;

    static WaveformViewer* Create (const void* node, const std::string& title);

    explicit WaveformViewer (const std::string& title);
    ~WaveformViewer() override;

    /** Rebuilds the thumbnails for a folder, a file or nothing (""). */
    void FileChanged (const std::string& path);
    /** Adds a thumbnail when the path is a regular file of a known audio format. */
    bool AddWaveform (const std::string& path);

    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;

    /** Highlights thumbnail index and reports it. */
    void Select (int index);

    std::size_t GetWaveformCount() const { return mWaveforms.size(); }
    Waveform* GetWaveform (std::size_t index) const { return mWaveforms.at (index).get(); }
    int GetSelectedIndex() const { return mSelectedIndex; }
    const std::string& GetPath() const { return mPath; }
    /** Whether every thumbnail's peaks have arrived. */
    bool AllPeaksRead() const;

private:
    class PeakReader;

    std::string mPath;
    juce::AudioFormatManager mFormats;
    std::vector<std::unique_ptr<Waveform>> mWaveforms;
    int mSelectedIndex = -1;
    DeclarativeUI::SignalOf<void (int)> mSignalSelectWaveform;
    /** Reads the peaks off the message thread; declared last, so it stops first. */
    std::unique_ptr<juce::ThreadPool> mReaders;

    JUCE_DECLARE_NON_COPYABLE (WaveformViewer)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
