#pragma once

#include "PresetManager/IPresetManager.h"
#include "Samples/ISamplesManager.h"
#include "actions/FilePathIndexer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
class IControllerServices;

/** Keeps, for one slot, the link between the instrument's sample parameters and
    the files on disk: indexer parameters hold folder-path fragments, sample
    parameters name a file by indexer node and bare name, and processor
    parameters carry the full path that the engine reads.

    When a file is chosen the folder goes into an indexer; once the file is
    found, the indexer chain, the sample record and the full path are published
    through the controller, in that order. When a preset becomes current every
    indexer is rebuilt from its parameter and every sample is published again.

    The values come from presets and host state, so every walk over indexer
    chains is bounded by the number of indexers and every position is checked.
    Everything runs on the message thread. */
class SamplesManager : public JuceQuorvelLib::ISamplesManager
    , public JuceQuorvelLib::IPresetManager::IListener
{
public:
    /** "samplesmanager": the description element the manager is built from. */
    static const std::string sTagNode;
    static const std::string sTagNode_Indexer; ///< "indexer"
    static const std::string sTagNode_Sample; ///< "sample"
    static const std::string sTagAttribute_Param; ///< "param"
    static const std::string sTagAttribute_ProcessorParam; ///< "processor_param"
    static const std::string sTagAttribute_Extension; ///< "extension"

    /** Sample files must carry this extension unless an "indexer" element says otherwise. */
    static const std::string sDefaultExtension; ///< ".wav"

    /** Builds a manager from a "samplesmanager" element (an XmlNode). paramIdFromName
        answers 0xFFFFFFFF for an unknown name. The caller owns the result.
        Throws CException for a malformed element, a missing controller or
        preset manager, or no "indexer" element. */
    static SamplesManager* Create (const void* node, const std::string& name,
                                   std::function<unsigned int (const std::string&)> paramIdFromName,
                                   IControllerServices* controller,
                                   JuceQuorvelLib::IPresetManager* presetManager);

    /** Registers with the preset manager, creates one indexer per indexer
        parameter and publishes the samples the parameters already hold.
        Both controller and preset manager must outlive the manager. */
    SamplesManager (const std::vector<std::uint32_t>& indexerParamIds,
                    const std::vector<std::uint32_t>& sampleParamIds,
                    const std::vector<std::uint32_t>& processorParamIds,
                    IControllerServices* controller,
                    JuceQuorvelLib::IPresetManager* presetManager,
                    const std::string& extension);

    /** Leaves the preset manager's listeners; nobody is told. */
    virtual ~SamplesManager();

    // ISamplesManager
    bool AddPathToIndexer (int indexerId, const std::string& folder, int& nodeIndex, int parentNodeIndex) override;
    SamplesSystemResult ReconstructFullPath (const AudioSample& sample, char* fullPath) override;
    SamplesSystemResult ReconstructPathAndNotify (const AudioSample& sample, unsigned int sampleParamId) override;
    AudioSample GetAudioSample (unsigned int sampleParamId) override;

    // IPresetManager::IListener
    void PresetManagerChanged() override {}
    void PresetCurrentChanged() override;

    /** Adds an empty indexer; false for a negative or already used id. */
    bool AddIndexer (int indexerId, int capacity);

    /** The first indexer with that id, or null. */
    FilePathIndexer* GetIndexerFromId (int indexerId) const;

    /** Overwrites one node of an indexer; false (and logged) when there is no such indexer. */
    bool UpdateIndexerPath (int indexerId, int nodeIndex, const std::string& folder, int parentNodeIndex);

    /** Links an indexer to its parent indexer; false unless both exist. */
    bool SetIndexerParentId (int indexerId, int parentIndexerId);

    /** The folder a node names, following parent nodes across parent indexers.
        folder is written only on success. */
    SamplesSystemResult ReconstructNodePath (FilePathIndexer* indexer, int nodeIndex, std::string& folder);

    /** Publishes an indexer and its ancestors to their parameters. False, with
        nothing written, when the chain misses an indexer or a parameter, or loops. */
    bool NotifyIndexerAndParents (int indexerId);

    /** A parameter's data and size as the controller holds them (null and 0 when none). */
    std::pair<const void*, unsigned int> GetParamValue (unsigned int paramId) const;

    /** Writes a data value through the controller as the plug-in's own change. */
    bool SetParamValue (unsigned int paramId, const std::pair<const void*, unsigned int>& value);

    void SetSampleExtension (std::string extension) { mSampleExtension = std::move (extension); }
    const std::string& GetSampleExtension() const noexcept { return mSampleExtension; }

    const std::vector<std::uint32_t>& GetIndexerParamIds() const noexcept { return mIndexerParamIds; }
    const std::vector<std::uint32_t>& GetSampleParamIds() const noexcept { return mSampleParamIds; }
    const std::vector<std::uint32_t>& GetProcessorParamIds() const noexcept { return mProcessorParamIds; }
    std::size_t GetNumIndexers() const noexcept { return mIndexers.size(); }

    /** Joins two path texts: "a" and "x" give "a/x", "a/" and "x" give "a/x",
        "a" and "" give "a", "" and "x" give "x". */
    static std::string JoinPath (const std::string& left, const std::string& right);

    /** The longest full path the 260-byte processor value holds with its terminator. */
    static constexpr std::size_t kMaxFullPathLength = FilePathIndexer::kPathSize - 1;

private:
    /** 0 when the chain from indexerId ends at an indexer without parent, with
        every member present and owning a parameter; else 2 or 8. */
    SamplesSystemResult checkIndexerChain (int indexerId) const;

    /** Position of an id in a list, or -1. */
    static int positionOf (const std::vector<std::uint32_t>& ids, std::uint32_t id);

    IControllerServices* mController;
    JuceQuorvelLib::IPresetManager* mPresetManager;
    std::vector<std::unique_ptr<FilePathIndexer>> mIndexers;
    std::vector<std::uint32_t> mIndexerParamIds;
    std::vector<std::uint32_t> mSampleParamIds;
    std::vector<std::uint32_t> mProcessorParamIds;
    std::string mSampleExtension;

    SamplesManager (const SamplesManager&) = delete;
    SamplesManager& operator= (const SamplesManager&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
