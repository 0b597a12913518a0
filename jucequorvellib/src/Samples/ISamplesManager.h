#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What the user interface needs of a slot's samples manager: the link between
    the sample-file choices of the instrument panels and the parameters that
    carry them (folder indexers, sample records, full paths for the engine).

    The plug-in core owns the concrete manager and lends this interface to the
    user-interface builder; the destructor is protected and not virtual so that
    nobody deletes the manager through the interface. */
class ISamplesManager
{
public:
    /** The byte layout of a sample parameter's value (268 bytes): the bare file
        name, its length, and the indexer node that holds the file's folder. */
    struct AudioSample
    {
        static constexpr std::size_t kNameSize = 256;

        char name[kNameSize]; ///< zero-padded; a 256-byte name has no terminator
        std::int32_t nameLength; ///< byte length of the name given to the constructor
        std::int32_t indexerId; ///< indexer holding the file's folder
        std::int32_t nodeIndex; ///< the folder's node in that indexer

        /** Keeps at most kNameSize bytes of fileName; the length is that of fileName. */
        explicit AudioSample (const std::string& fileName = {}, int indexer = -1, int node = -1) noexcept
            : nameLength (static_cast<std::int32_t> (std::min<std::size_t> (fileName.size(), INT32_MAX)))
            , indexerId (indexer)
            , nodeIndex (node)
        {
            std::memset (name, 0, kNameSize);
            std::memcpy (name, fileName.data(), std::min (fileName.size(), kNameSize));
        }

        /** The name, read up to its first zero byte and at most kNameSize bytes. */
        std::string GetName() const
        {
            const void* end = std::memchr (name, 0, kNameSize);
            return std::string (name, end == nullptr ? kNameSize : static_cast<std::size_t> (static_cast<const char*> (end) - name));
        }
    };

    /** The result of the path operations; GetErrorMessage gives its text. */
    enum SamplesSystemResult : std::int32_t
    {
        kSuccess = 0,
        kInternalError = 1,
        kIndexerNotFound = 2,
        kPathNotFoundInIndexer = 3,
        kPathDoesNotExist = 4,
        kInvalidFolderPathFormat = 5,
        kFileNotFound = 6,
        kInvalidFilenameFormat = 7,
        kInvalidNodeDependency = 8
    };

    /** Told on the message thread when a sample parameter was published again. */
    class IListener
    {
    public:
        virtual void SampleAndPathChanged (unsigned int sampleParamId) = 0;

    protected:
        ~IListener() = default;
    };

    /** Stores a folder fragment in an indexer under a parent node; nodeIndex receives its node. */
    virtual bool AddPathToIndexer (int indexerId, const std::string& folder, int& nodeIndex, int parentNodeIndex) = 0;

    /** Checks the sample's folder and file and builds its full path; fullPath,
        when not null, receives it zero-terminated and must have room for 260 bytes. */
    virtual SamplesSystemResult ReconstructFullPath (const AudioSample& sample, char* fullPath) = 0;

    /** Checks the sample and publishes it (indexers, record, full path) through the parameters. */
    virtual SamplesSystemResult ReconstructPathAndNotify (const AudioSample& sample, unsigned int sampleParamId) = 0;

    /** The record a sample parameter holds; the empty record for an unknown parameter. */
    virtual AudioSample GetAudioSample (unsigned int sampleParamId) = 0;

    /** The text shown for a result; "" for a value outside the table. */
    static std::string GetErrorMessage (SamplesSystemResult result)
    {
        switch (result)
        {
            case kSuccess: return "Success";
            case kInternalError: return "Internal error";
            case kIndexerNotFound: return "Indexer not found";
            case kPathNotFoundInIndexer: return "Path not found in indexer";
            case kPathDoesNotExist: return "Path doesn't exist on filesystem";
            case kInvalidFolderPathFormat: return "Invalid folder path format";
            case kFileNotFound: return "File not found on filesystem";
            case kInvalidFilenameFormat: return "Invalid filename format";
            case kInvalidNodeDependency: return "Invalid node dependency";
            default: return "";
        }
    }

    /** Adding a listener twice keeps one entry. A listener removes itself before it goes. */
    void AddListener (IListener* listener) { mListeners.insert (listener); }
    void RemoveListener (IListener* listener) { mListeners.erase (listener); }

protected:
    ISamplesManager() = default;

    /** Empties the listener set without telling anyone. */
    ~ISamplesManager() { mListeners.clear(); }

    /** The registered listeners, ordered by address; not owned. */
    std::set<IListener*> mListeners;

private:
    ISamplesManager (const ISamplesManager&) = delete;
    ISamplesManager& operator= (const ISamplesManager&) = delete;
};

static_assert (sizeof (ISamplesManager::AudioSample) == 268, "a sample parameter holds 268 bytes");
static_assert (offsetof (ISamplesManager::AudioSample, nameLength) == 256, "name length at 256");
static_assert (offsetof (ISamplesManager::AudioSample, indexerId) == 260, "indexer id at 260");
static_assert (offsetof (ISamplesManager::AudioSample, nodeIndex) == 264, "node index at 264");

} // namespace JuceQuorvelLib
} // namespace Quorvel
