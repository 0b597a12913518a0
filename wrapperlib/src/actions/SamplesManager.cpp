/*
 * Builds full sample paths from folder fragments spread over a chain of indexers, checks them
 * against the disk and publishes the outcome as controller parameters. Create turns XML into three
 * id lists, and position ties them together: an indexer is created with its place in one list as
 * its id, and a sample shares its place with its processor parameter. The constructor makes one
 * empty indexer for each indexer parameter and then runs PresetCurrentChanged, the same route a
 * later preset change takes. From there each sample goes through ReconstructPathAndNotify, which
 * resolves the path before it writes it. The walks share -1 as the mark for no parent.
 */
#include "actions/SamplesManager.h"

#include "CException.h"
#include "CLog.h"
#include "Params/IControllerServices.h"
#include "Params/IParametersModifier.h"
#include "Params/ParamIdSpace.h"
#include "xml/xml_tools.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Quorvel
{
namespace WrapperLib
{
const std::string SamplesManager::sTagNode = "samplesmanager";
const std::string SamplesManager::sTagNode_Indexer = "indexer";
const std::string SamplesManager::sTagNode_Sample = "sample";
const std::string SamplesManager::sTagAttribute_Param = "param";
const std::string SamplesManager::sTagAttribute_ProcessorParam = "processor_param";
const std::string SamplesManager::sTagAttribute_Extension = "extension";
const std::string SamplesManager::sDefaultExtension = ".wav";

namespace
{
// Located in messages as the unit the errors come from, whatever the build folder.
const char* const kSourceUnit = "wrapperlib/src/actions/SamplesManager";

/** The fixed line each failure is reported with, beside its step or kSourceUnit. */
enum ErrorLine : int
{
    kLineNoController = 29,
    kLineNoPresetManager = 32,
    kLineSampleWithoutProcessorParam = 35,
    kLineTooFewIndexers = 53,
    kLineAddPathIndexerNotFound = 104,
    kLineUpdatePathIndexerNotFound = 116,
    kLineNoElement = 395,
    kLineUnknownIndexerParam = 401,
    kLineIndexerWithoutParam = 404,
    kLineUnknownSampleParam = 425,
    kLineSampleWithoutParams = 428,
    kLineUnknownTag = 432
};

// The length is passed explicitly because rapidxml can be told not to terminate its strings, and
// then value() alone would run on into the rest of the document.
std::string valueOf (const XmlAttribute& attribute)
{
    return std::string (attribute.value(), attribute.value_size());
}

/** The extension of a file name: from its last "." on, dot included; none for
        a name without "." and for "." and "..". */
std::string extensionOf (const std::string& fullPath)
{
    // The folder part is cut off first, so a dot in a folder name is not taken for an extension:
    // "kits.v2/kick" gives none, while "kits.v2/kick.old.wav" gives ".wav".
    const auto slash = fullPath.find_last_of ('/');
    const std::string fileName = slash == std::string::npos ? fullPath : fullPath.substr (slash + 1);

    if (fileName == "." || fileName == "..")
        return {};

    const auto dot = fileName.find_last_of ('.');
    return dot == std::string::npos ? std::string() : fileName.substr (dot);
}

// Narrows the file types of the standard library to the cases ReconstructFullPath tells apart. A
// device or pipe is "other": let through as a folder, refused as a sample file.
enum class FileKind
{
    missing,
    regularFile,
    directory,
    other
};

/** What a path names, following links; unreadable status counts as missing. */
FileKind kindOf (const std::string& path)
{
    // The overload with an error_code reports a failed lookup instead of throwing, so an
    // unreadable folder becomes an ordinary result for the sample and not an exception out of a
    // preset change.
    std::error_code error;
    const auto status = std::filesystem::status (path, error);
    if (error || ! std::filesystem::exists (status))
        return FileKind::missing;
    if (std::filesystem::is_regular_file (status))
        return FileKind::regularFile;
    if (std::filesystem::is_directory (status))
        return FileKind::directory;
    return FileKind::other;
}
} // namespace

//==============================================================================
SamplesManager* SamplesManager::Create (const void* node, const std::string& /*name*/,
                                        std::function<unsigned int (const std::string&)> paramIdFromName,
                                        IControllerServices* controller,
                                        JuceQuorvelLib::IPresetManager* presetManager)
{
    if (node == nullptr)
        throw CException ("[SAMPLES MANAGER] no element", "Create", kLineNoElement);

    // Calling an empty std::function would throw std::bad_function_call. Answering with the
    // invalid id instead makes the first named parameter fail as unknown, with its name in the
    // message.
    const auto resolve = [&paramIdFromName] (const std::string& parameterName) -> std::uint32_t
    {
        return paramIdFromName ? paramIdFromName (parameterName) : ParamIdSpace::kInvalidParamId;
    };

    std::string extension = sDefaultExtension;
    std::vector<std::uint32_t> indexers;
    std::vector<std::uint32_t> samples;
    std::vector<std::uint32_t> processors;

    // The void pointer carries no type, so the caller must pass an XmlNode; the cast cannot check
    // it.
    const auto& element = *static_cast<const XmlNode*> (node);

    for (const XmlNode* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        // Comments and text between the elements are siblings too. Without this skip they would
        // reach the last branch and be refused as unknown tags.
        if (child->type() != rapidxml::node_element)
            continue;

        const std::string childName (child->name(), child->name_size());

        if (childName == sTagNode_Indexer)
        {
            // There is one extension for the whole manager, not one per indexer: when several
            // "indexer" elements carry the attribute, the last one wins for all samples.
            if (const auto* extensionAttribute = child->first_attribute (sTagAttribute_Extension.c_str()))
                extension = valueOf (*extensionAttribute);

            const auto* param = child->first_attribute (sTagAttribute_Param.c_str());
            if (param == nullptr)
                throw CException ("[SAMPLES MANAGER] missing param id for indexer " + childName, "Create", kLineIndexerWithoutParam);

            const std::uint32_t id = resolve (valueOf (*param));
            if (id == ParamIdSpace::kInvalidParamId)
                throw CException ("[SAMPLES MANAGER] unknown parameter " + valueOf (*param), "Create", kLineUnknownIndexerParam);

            // Document order matters: the first "indexer" element becomes indexer 0, the second
            // indexer 1, and sample records refer to them by these numbers. Reordering the
            // elements changes what stored samples point to.
            indexers.push_back (id);
        }
        else if (childName == sTagNode_Sample)
        {
            const auto* param = child->first_attribute (sTagAttribute_Param.c_str());
            const auto* processorParam = child->first_attribute (sTagAttribute_ProcessorParam.c_str());
            if (param == nullptr || processorParam == nullptr)
                throw CException ("[SAMPLES MANAGER] missing param id for sample and/or processor path " + childName,
                                  "Create", kLineSampleWithoutParams);

            // A sample is useless without either of its parameters, and writing to
            // an id that names nothing would only fail later in the controller.
            const std::uint32_t sampleId = resolve (valueOf (*param));
            if (sampleId == ParamIdSpace::kInvalidParamId)
                throw CException ("[SAMPLES MANAGER] unknown parameter " + valueOf (*param), "Create", kLineUnknownSampleParam);

            const std::uint32_t processorId = resolve (valueOf (*processorParam));
            if (processorId == ParamIdSpace::kInvalidParamId)
                throw CException ("[SAMPLES MANAGER] unknown parameter " + valueOf (*processorParam), "Create", kLineUnknownSampleParam);

            // Both ids are appended together, after both have been resolved, so that the two lists
            // stay equally long and the same position means the same sample.
            samples.push_back (sampleId);
            processors.push_back (processorId);
        }
        else
        {
            throw CException ("[SAMPLES MANAGER] unknown tag name" + childName, "Create", kLineUnknownTag);
        }
    }

    return new SamplesManager (indexers, samples, processors, controller, presetManager, extension);
}

SamplesManager::SamplesManager (const std::vector<std::uint32_t>& indexerParamIds,
                                const std::vector<std::uint32_t>& sampleParamIds,
                                const std::vector<std::uint32_t>& processorParamIds,
                                IControllerServices* controller,
                                JuceQuorvelLib::IPresetManager* presetManager,
                                const std::string& extension)
    : mController (controller)
    , mPresetManager (presetManager)
    , mIndexerParamIds (indexerParamIds)
    , mSampleParamIds (sampleParamIds)
    , mProcessorParamIds (processorParamIds)
    , mSampleExtension (extension)
{
    if (mController == nullptr)
        throw CException ("[SamplesManager] Controller not initialized", "SamplesManager", kLineNoController);
    if (mPresetManager == nullptr)
        throw CException ("[SamplesManager] Preset Manager not initialized", "SamplesManager", kLineNoPresetManager);

    // Each sample publishes its full path to the processor parameter at its own position.
    if (mSampleParamIds.size() != mProcessorParamIds.size())
        throw CException ("[SamplesManager] each sample needs one processor parameter", "SamplesManager", kLineSampleWithoutProcessorParam);

    // The checks above throw before this point, when there is nothing to undo. From here on a
    // failure has to take the listener off again.
    mPresetManager->AddListener (this);

    try
    {
        for (std::size_t i = 0; i < mIndexerParamIds.size(); ++i)
        {
            // A stored archive may have been made with another capacity, so it is asked first: a
            // stored capacity of 0 or less, or no data at all, falls back to the default. Only the
            // capacity is taken here; the nodes are read later by PresetCurrentChanged.
            int capacity = FilePathIndexer::kDefaultCapacity;
            const auto value = GetParamValue (mIndexerParamIds[i]);

            if (value.first != nullptr && value.second > 0)
            {
                const auto stored = FilePathIndexer::DeserializeQuorvelData (
                    {const_cast<void*> (value.first), value.second});
                capacity = stored.GetCapacity() > 0 ? stored.GetCapacity() : FilePathIndexer::kDefaultCapacity;
            }

            // The position serves as the id because NotifyIndexerAndParents uses an indexer's id
            // to index mIndexerParamIds.
            AddIndexer (static_cast<int> (i), capacity);
        }

        if (mIndexers.empty())
            throw CException ("[SAMPLE MGR] Indexer count insufficient", "SamplesManager", kLineTooFewIndexers);

        // The indexers must exist by now, since PresetCurrentChanged replaces existing entries and
        // adds none. Called from a constructor, it runs this class's version even if a subclass
        // overrides it.
        PresetCurrentChanged();
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the preset
        // manager would be left with a pointer to a dead listener.
        mPresetManager->RemoveListener (this);
        throw;
    }
}

SamplesManager::~SamplesManager()
{
    mPresetManager->RemoveListener (this);
}

//==============================================================================
bool SamplesManager::AddIndexer (int indexerId, int capacity)
{
    // Negative ids are refused because -1 stands for no parent. A duplicate would be unreachable,
    // as GetIndexerFromId stops at the first match.
    if (indexerId < 0 || GetIndexerFromId (indexerId) != nullptr)
        return false;

    mIndexers.push_back (std::make_unique<FilePathIndexer> (indexerId, -1, capacity));
    return true;
}

// The manager keeps ownership. The pointer is good only until the next PresetCurrentChanged, which
// replaces the indexer objects, so look it up again by id after a preset change.
FilePathIndexer* SamplesManager::GetIndexerFromId (int indexerId) const
{
    for (const auto& indexer : mIndexers)
        if (indexer->GetId() == indexerId)
            return indexer.get();
    return nullptr;
}

// No parameter is written here: the new node reaches the controller once NotifyIndexerAndParents
// publishes the indexer. When the indexer is not found, nodeIndex is left as it was.
bool SamplesManager::AddPathToIndexer (int indexerId, const std::string& folder, int& nodeIndex, int parentNodeIndex)
{
    if (auto* indexer = GetIndexerFromId (indexerId))
        return indexer->AddPath (folder, nodeIndex, parentNodeIndex);

    logger().buildLog ("internal", eLogError, "[SAMPLES MANAGER] indexer not found: ",
                       indexerId, " ", kSourceUnit, ":", static_cast<int> (kLineAddPathIndexerNotFound));
    return false;
}

// Paths are put together from node indexes on each request, so samples and child nodes that refer
// to this node pick up the new folder the next time they are resolved. As with AddPathToIndexer,
// nothing is published yet.
bool SamplesManager::UpdateIndexerPath (int indexerId, int nodeIndex, const std::string& folder, int parentNodeIndex)
{
    if (auto* indexer = GetIndexerFromId (indexerId))
        return indexer->UpdatePathAtIndex (nodeIndex, folder, parentNodeIndex);

    logger().buildLog ("internal", eLogError, "[SAMPLES MANAGER] indexer not found: ",
                       indexerId, " ", kSourceUnit, ":", static_cast<int> (kLineUpdatePathIndexerNotFound));
    return false;
}

// Passing -1 does not unlink an indexer, since no indexer has that id and the call returns false.
// A link that closes a loop is not refused here; checkIndexerChain reports it as
// kInvalidNodeDependency.
bool SamplesManager::SetIndexerParentId (int indexerId, int parentIndexerId)
{
    auto* indexer = GetIndexerFromId (indexerId);
    if (indexer == nullptr || GetIndexerFromId (parentIndexerId) == nullptr)
        return false;

    indexer->SetParentId (parentIndexerId);
    return true;
}

std::string SamplesManager::JoinPath (const std::string& left, const std::string& right)
{
    if (right.empty())
        return left;

    // The early return above guarantees that right has a first character. Slashes are added but
    // never removed, so "a/" and "/x" give "a//x".
    const bool needsSeparator = ! left.empty() && left.back() != '/' && right.front() != '/';
    return left + (needsSeparator ? "/" : "") + right;
}

//==============================================================================
SamplesManager::SamplesSystemResult SamplesManager::ReconstructNodePath (FilePathIndexer* indexer, int nodeIndex,
                                                                         std::string& folder)
{
    if (indexer == nullptr)
        return kIndexerNotFound;

    std::string accumulated;
    const FilePathIndexer* current = indexer;
    const FilePathIndexer::PathNode* node = current->GetPathNodeAtIndex (nodeIndex);

    // Stored chains may loop: a chain that is longer than the number of
    // indexers has visited one of them twice.
    for (std::size_t hops = 0;; ++hops)
    {
        if (node == nullptr)
            return kPathNotFoundInIndexer;

        // The walk runs from the leaf to the root, so each fragment goes in front of what is
        // already there: "drums" in a child indexer, then "/lib" in its parent, gives
        // "/lib/drums". An empty fragment on the way adds nothing.
        accumulated = JoinPath (node->GetPath(), accumulated);

        if (node->parent == -1)
            break;

        // A node with a parent needs a parent indexer to look it up in, because a parent index
        // always refers to the next indexer up, not to the current one.
        if (current->GetParentId() == -1 || hops >= mIndexers.size())
            return kInvalidNodeDependency;

        current = GetIndexerFromId (current->GetParentId());
        if (current == nullptr)
            return kIndexerNotFound;

        // Here node is still the child and current is already the parent indexer, so the two
        // assignments must stay in this order.
        node = current->GetPathNodeAtIndex (node->parent);
    }

    // After the loop node is the root. Fragments below it may be empty, but an empty root would
    // leave a path with no starting point.
    if (node->GetPath().empty())
        return kPathNotFoundInIndexer;

    // Written only now, so a caller's string stays untouched on every failure above.
    folder = accumulated;
    return kSuccess;
}

SamplesManager::SamplesSystemResult SamplesManager::ReconstructFullPath (const AudioSample& sample, char* fullPath)
{
    auto* indexer = GetIndexerFromId (sample.indexerId);
    if (indexer == nullptr)
        return kIndexerNotFound;

    std::string folder;
    if (const auto result = ReconstructNodePath (indexer, sample.nodeIndex, folder); result != kSuccess)
        return result;

    // The folder is looked at before the file, so that a moved library (kPathDoesNotExist) can be
    // told from a single lost sample (kFileNotFound).
    switch (kindOf (folder))
    {
        case FileKind::missing: return kPathDoesNotExist;
        case FileKind::regularFile: return kInvalidFolderPathFormat;
        case FileKind::directory:
        case FileKind::other: break;
    }

    const std::string full = JoinPath (folder, sample.GetName());

    // The engine reads the path from a 260-byte value: a longer one cannot be
    // handed over whole, and a cut one would name another file.
    if (full.size() > kMaxFullPathLength)
        return kInvalidFilenameFormat;

    switch (kindOf (full))
    {
        case FileKind::missing: return kFileNotFound;
        case FileKind::regularFile: break;
        case FileKind::directory:
        case FileKind::other: return kInvalidFilenameFormat;
    }

    // The comparison is exact in case and includes the dot: with ".wav" set, "kick.WAV" is
    // refused, and an extension set as "wav" would match no file.
    if (extensionOf (full) != mSampleExtension)
        return kInvalidFilenameFormat;

    // A null fullPath asks for the checks alone. Otherwise the buffer must hold kPathSize bytes;
    // the length check above keeps the text and its terminator within them.
    if (fullPath != nullptr)
        std::memcpy (fullPath, full.c_str(), full.size() + 1);

    return kSuccess;
}

SamplesManager::SamplesSystemResult SamplesManager::ReconstructPathAndNotify (const AudioSample& sample,
                                                                              unsigned int sampleParamId)
{
    // An id that is not one of the sample parameters ends here, before anything is written.
    const int position = positionOf (mSampleParamIds, sampleParamId);
    if (position < 0)
        return kInternalError;

    const auto processorParamId = mProcessorParamIds[static_cast<std::size_t> (position)];

    // Zero-filled because the whole array is published, including the bytes after the terminator.
    std::array<char, FilePathIndexer::kPathSize> path{};
    if (const auto result = ReconstructFullPath (sample, path.data()); result != kSuccess)
    {
        // The engine must not keep playing a path that no longer resolves.
        SetParamValue (processorParamId, {nullptr, 0u});
        return result;
    }

    // A path can resolve although this fails: ReconstructNodePath stops at the first node without
    // a parent, while the chain check follows the indexers' own parent links to the end. The check
    // is run again below because the bool does not tell a missing indexer from a loop.
    if (! NotifyIndexerAndParents (sample.indexerId))
    {
        const auto chain = checkIndexerChain (sample.indexerId);
        return chain == kSuccess ? kIndexerNotFound : chain;
    }

    // The indexers have been sent by now and the path goes last, so whatever reacts to the path
    // comes after the records it was built from.
    SetParamValue (sampleParamId, {&sample, static_cast<unsigned int> (sizeof (AudioSample))});
    SetParamValue (processorParamId, {path.data(), static_cast<unsigned int> (path.size())});
    return kSuccess;
}

SamplesManager::SamplesSystemResult SamplesManager::checkIndexerChain (int indexerId) const
{
    if (indexerId == -1)
        return kIndexerNotFound;

    int id = indexerId;
    // A chain without a loop visits each indexer at most once, so the count is enough of a bound.
    // With two indexers, 1 under 0 succeeds on the second visit; 1 under 0 under 1 uses up both
    // visits and falls out as kInvalidNodeDependency.
    for (std::size_t visited = 0; visited < mIndexers.size(); ++visited)
    {
        const auto* indexer = GetIndexerFromId (id);
        if (indexer == nullptr)
            return kIndexerNotFound;

        // The archive goes to the parameter at the indexer's position.
        if (id < 0 || static_cast<std::size_t> (id) >= mIndexerParamIds.size())
            return kIndexerNotFound;

        if (indexer->GetParentId() == -1)
            return kSuccess;

        id = indexer->GetParentId();
    }
    return kInvalidNodeDependency;
}

bool SamplesManager::NotifyIndexerAndParents (int indexerId)
{
    // The whole chain is checked before the first write, so that a broken one
    // leaves every parameter as it was.
    if (checkIndexerChain (indexerId) != kSuccess)
        return false;

    // This loop has no bound and no null check of its own; it relies on checkIndexerChain having
    // accepted the same chain just before. The indexer itself is written first, then its
    // ancestors.
    for (int id = indexerId; id != -1;)
    {
        const auto* indexer = GetIndexerFromId (id);
        const std::string archive = indexer->Serialize();
        SetParamValue (mIndexerParamIds[static_cast<std::size_t> (id)],
                       {archive.data(), static_cast<unsigned int> (archive.size())});
        id = indexer->GetParentId();
    }
    return true;
}

SamplesManager::AudioSample SamplesManager::GetAudioSample (unsigned int sampleParamId)
{
    if (positionOf (mSampleParamIds, sampleParamId) < 0)
        return AudioSample();

    // A value shorter than a record is not one: nothing past its end is read.
    const auto value = GetParamValue (sampleParamId);
    if (value.first == nullptr || value.second < sizeof (AudioSample))
        return AudioSample();

    AudioSample stored;
    // The bytes are copied out because the controller's raw data need not be aligned for an
    // AudioSample, and the caller gets a value that does not point into the controller's storage.
    std::memcpy (&stored, value.first, sizeof (AudioSample));
    // Rebuilt from its name, indexer id and node index, so nothing else in the stored bytes is
    // carried over.
    return AudioSample (stored.GetName(), stored.indexerId, stored.nodeIndex);
}

//==============================================================================
void SamplesManager::PresetCurrentChanged()
{
    // All indexers are rebuilt before the first sample is resolved, because one sample's path may
    // cross several of them. Each is replaced whole, so no node of the previous preset remains.
    for (std::size_t i = 0; i < mIndexerParamIds.size() && i < mIndexers.size(); ++i)
    {
        const auto value = GetParamValue (mIndexerParamIds[i]);
        const auto stored = FilePathIndexer::DeserializeQuorvelData (
            {const_cast<void*> (value.first), value.first == nullptr ? 0u : value.second});

        // An id below zero cannot name an indexer, so an empty one takes the slot under its own
        // position and keeps the capacity that was read.
        if (stored.GetId() >= 0)
            mIndexers[i] = std::make_unique<FilePathIndexer> (stored);
        else
            mIndexers[i] = std::make_unique<FilePathIndexer> (static_cast<int> (i), -1, stored.GetCapacity());
    }

    for (const auto sampleParamId : mSampleParamIds)
    {
        // The result is not used: a sample that fails does not stop the others, and listeners are
        // told about it as well, since its processor parameter may just have been cleared.
        ReconstructPathAndNotify (GetAudioSample (sampleParamId), sampleParamId);

        // A listener may leave the set while it is being told.
        const auto listeners = mListeners;
        for (auto* listener : listeners)
            if (mListeners.count (listener) != 0)
                listener->SampleAndPathChanged (sampleParamId);
    }
}

//==============================================================================
std::pair<const void*, unsigned int> SamplesManager::GetParamValue (unsigned int paramId) const
{
    std::uint32_t size = 0;
    const void* data = nullptr;
    mController->GetParametersModifier().GetInternalParamDataAndSize (paramId, size, data);

    // The size is forced to 0 when there is no data, so callers may test either half of the pair.
    if (data == nullptr)
        return {nullptr, 0u};
    return {data, size};
}

bool SamplesManager::SetParamValue (unsigned int paramId, const std::pair<const void*, unsigned int>& value)
{
    // The pair holds data then size, but the controller takes the size first. A pair of null and 0
    // is how ReconstructPathAndNotify clears a path.
    return mController->SetInternalValue (paramId, value.second, value.first, kControllerIdPlugIn);
}

// The first match wins when an id is listed twice.
int SamplesManager::positionOf (const std::vector<std::uint32_t>& ids, std::uint32_t id)
{
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id)
            return static_cast<int> (i);
    return -1;
}

} // namespace WrapperLib
} // namespace Quorvel
