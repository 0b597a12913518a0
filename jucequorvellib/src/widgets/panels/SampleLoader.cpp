#include "widgets/panels/SampleLoader.h"
#include "widgets/panels/PanelWidgetVocabulary.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/FunctionType.h"
#include "DeclarativeUI/ParametersAttributes.h"

#include <filesystem>
#include <functional>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string SampleLoader::sTagNode = Vocabulary::SampleLoader::sTagNode;
const std::string SampleLoader::sSlot_FileSelected = Vocabulary::SampleLoader::sSlot_FileSelected;

SampleLoader* SampleLoader::Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared)
{
    const auto parameter = GetParameterAttribute (node, title, shared);
    return new SampleLoader (title, static_cast<unsigned int> (parameter.id), shared.mSamplesManager);
}

SampleLoader::SampleLoader (const std::string& name, unsigned int sampleParamId, ISamplesManager* samplesManager)
    : SmartComponent (name)
    , mSamplesManager (samplesManager)
    , mSampleParamId (sampleParamId)
{
    if (mSamplesManager == nullptr)
        throw CException ("[SAMPLE LOADER] Unable to find samples manager", "SampleLoader", 22);
    mSamplesManager->AddListener (this);
    RegisterSlot (sSlot_FileSelected, DeclarativeUI::e_void_string,
                  std::function<void (const std::string&)> ([this] (const std::string& path)
                                                            { FileSelected (path); }));
}

SampleLoader::~SampleLoader()
{
    mSamplesManager->RemoveListener (this);
}

void SampleLoader::FileSelected (const std::string& path)
{
    const std::filesystem::path chosen (path);
    const std::string fileName = chosen.filename().string();
    // The record's name field holds 256 bytes with no room to spare for a
    // terminator: a longer name would be cut to another file's name, so it is
    // refused before anything is indexed or written.
    if (fileName.size() >= ISamplesManager::AudioSample::kNameSize)
    {
        DisplayStatus (ISamplesManager::kInvalidFilenameFormat);
        return;
    }
    mSamplesManager->AddPathToIndexer (0, chosen.parent_path().string(), mPathNodeId, -1);
    const ISamplesManager::AudioSample sample (fileName, 0, mPathNodeId);
    DisplayStatus (mSamplesManager->ReconstructPathAndNotify (sample, mSampleParamId));
}

void SampleLoader::SampleAndPathChanged (unsigned int paramId)
{
    const auto sample = mSamplesManager->GetAudioSample (paramId);
    DisplayStatus (mSamplesManager->ReconstructFullPath (sample, nullptr));
}

void SampleLoader::DisplayStatus (ISamplesManager::SamplesSystemResult result)
{
    if (result == ISamplesManager::kSuccess)
    {
        mStatusText = "Loaded";
        SetBackgroundColor (juce::Colour::fromRGB (17, 196, 104));
    }
    else
    {
        mStatusText = "Error";
        SetBackgroundColor (juce::Colour::fromRGB (196, 17, 17));
        logger().buildLog ("internal", eLogError, "[SAMPLE LOADER] Error loading sample: ",
                           ISamplesManager::GetErrorMessage (result));
    }
    SetText (mStatusText);
    repaint();
}

void SampleLoader::UpdateAfterChildrenLoading()
{
    SampleAndPathChanged (mSampleParamId);
}

void SampleLoader::mouseEnter (const juce::MouseEvent& e)
{
    SetText ("Load");
    SmartComponent::mouseEnter (e);
}

void SampleLoader::mouseExit (const juce::MouseEvent& e)
{
    SetText (mStatusText);
    SmartComponent::mouseExit (e);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
