#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Samples/ISamplesManager.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A status button for one audio-sample parameter ("sampleloader").

    A file chooser elsewhere on the panel sends the chosen file's full path to
    its slot "FileSelected": the loader registers the file's folder with the
    samples manager, points its sample parameter at the file and shows the
    outcome, "Loaded" on green or "Error" on red; it reads "Load" while the
    mouse is over it. It also follows the samples manager's reports, so the
    status is right again after a preset load. Message thread only. */
class SampleLoader : public DeclarativeUI::SmartComponent
    , public ISamplesManager::IListener
{
public:
    static const std::string sTagNode;
    static const std::string sSlot_FileSelected;

    /** Throws CException when the build context has no samples manager. */
    static SampleLoader* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Listens to the manager until destroyed; throws CException when it is null. */
    SampleLoader (const std::string& name, unsigned int sampleParamId, ISamplesManager* samplesManager);
    ~SampleLoader() override;

    /** Indexes the file's folder and publishes the file as the sample; shows the result. */
    virtual void FileSelected (const std::string& path);
    /** Shows whether the sample stored in that parameter can be found. */
    void SampleAndPathChanged (unsigned int paramId) override;

    /** "Loaded" on green for success, "Error" on red (logged with the manager's text) otherwise. */
    void DisplayStatus (ISamplesManager::SamplesSystemResult result);

    void UpdateAfterChildrenLoading() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    const std::string& GetStatusText() const { return mStatusText; }
    int GetPathNodeId() const { return mPathNodeId; }

private:
    ISamplesManager* mSamplesManager;
    int mPathNodeId = -1;
    unsigned int mSampleParamId;
    std::string mStatusText;

    JUCE_DECLARE_NON_COPYABLE (SampleLoader)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
