/*
 * Fills one instrument's entry in the process-wide parameter model from a description document,
 * given as a file or as text in memory. A read parses the text, stores the versions, registers the
 * processor libraries when the index is 0, collects the root's item lists, then reads the vst
 * section and after it the internal one, adding the reserved parameters to each list. Descriptors
 * pass through one helper object used for both sections, which checks names, the order of
 * automatable parameters and total size. Problems are raised as exceptions below readContent,
 * which logs them and turns them into a result code. The node pointers used on the way are valid
 * only while readContent holds the parsed document.
 */
#include "Description/ContentLoader.h"

#include "CLog.h"
#include "CTiming.h"
#include "ModulePath.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/InternalParamIds.h"
#include "Params/ParamIdSpace.h"
#include "Description/DescriptionVocabulary.h"
#include "Description/DescriptionXml.h"
#include "Description/ProcessorDescriptors.h"
#include "Description/XmlVersion.h"

#include <exception>
#include <memory>

namespace Quorvel
{
namespace WrapperLib
{
using namespace DescriptionXml;

namespace
{
constexpr const char* kCategory = "description";
constexpr std::int32_t kReadOk = 0;
constexpr std::int32_t kReadFailed = 3;

/** What a descriptor costs in memory, near enough to bound a description. */
std::uint64_t footprintOf (const ParameterDescriptor& descriptor)
{
    std::uint64_t bytes = sizeof (ParameterDescriptor) + descriptor.Name().size() + descriptor.DisplayName().size()
        + descriptor.mBinding.mProcessorParamName.size();
    // Each item is charged for its string object, a 32-bit number and its characters, so "Sine"
    // costs sizeof (std::string) + 4 + 4. The charge is made again for each descriptor that has
    // the items, even when several name the same list.
    for (const auto& item : descriptor.Items())
        bytes += sizeof (std::string) + sizeof (std::uint32_t) + item.size();
    if (descriptor.mData.GetType() == kType_Data)
        bytes += descriptor.mData.GetDataSize();
    return bytes;
}

/** The only child of root called name; throws when it is missing or repeated. */
const XmlNode& requireSingleSection (const XmlNode& root, const char* name, const char* repeatedMessage)
{
    // The lookup for a second section goes by name, so other elements between two sections of the
    // same name do not hide the repetition.
    const XmlNode* section = root.first_node (name);
    check_required_node (section, __FILE__, __LINE__, name, std::string());
    if (section->next_sibling (name) != nullptr)
        QUORVEL_THROW (repeatedMessage);
    return *section;
}
} // namespace

//==============================================================================
ContentLoader::ParametersParsingHelper::ParametersParsingHelper (InstrumentParamDesc& paramDesc, bool isVst,
                                                                 bool addVstReserved)
    : mParamDesc (paramDesc)
    , mFirstVstIndex (paramDesc.GetVstParametersSize())
    , mFirstInternalIndex (paramDesc.GetInternalParametersSize())
    , mIsVst (isVst)
    , mAddVstReserved (addVstReserved)
{
}

// Tells a name met twice in this read from one that was in the entry before the read began. Ids
// are compared with the list sizes taken when the helper was built: with 12 VST parameters present
// then, id 11 is old and id 12 is new. Internal ids carry a flag that has to be masked off before
// they can be compared as an index.
bool ContentLoader::ParametersParsingHelper::isAddedByThisRead (std::uint32_t id) const
{
    // Tested first because this value means that no parameter has the name; it must not be judged
    // as an index.
    if (id == InstrumentParamDesc::kUnsetIndex)
        return false;
    if (ParamIdSpace::IsInternal (id))
        return (id & ~ParamIdSpace::kInternalFlag) >= mFirstInternalIndex;
    return id >= mFirstVstIndex;
}

// Throws to refuse a descriptor and changes no list itself, so undoing an append is up to the
// caller. The duplicate and size checks hold for both sections; the automatable order is checked
// for VST parameters only.
void ContentLoader::ParametersParsingHelper::checkBeforeAdding (const ParameterDescriptor& descriptor,
                                                                std::uint32_t namedId)
{
    if (isAddedByThisRead (namedId))
        QUORVEL_THROW (descriptor.Name() + ": duplicate parameter name.");

    // Blocks multiply what one element declares: bound what a file can make us hold.
    mFootprint += footprintOf (descriptor);
    if (mFootprint > kMaxDescriptionFootprint)
        QUORVEL_THROW ("Parameter " + descriptor.Name() + " makes the description larger than "
                       + std::to_string (kMaxDescriptionFootprint >> 20) + " MB");

    if (! mIsVst)
        return;

    // Automatable parameters must form an unbroken run at the start of the list. Flags with lowest
    // bits 1, 1, 0, 0 pass, while 1, 0, 1 throws at the third parameter, because the second has
    // already cleared mAllAutomatableSoFar.
    const bool automatable = (descriptor.mVstFlags & 1) != 0;
    if (! mAllAutomatableSoFar && automatable)
        QUORVEL_THROW ("Parameter " + descriptor.Name()
                       + " can't be automatable because the previous parameter  is non automatable.");
    if (! automatable)
        mAllAutomatableSoFar = false;
}

void ContentLoader::ParametersParsingHelper::AddDescriptor (ParameterDescriptor&& descriptor, bool firstMidiHelper)
{
    // Here the name is looked up and checked before anything is appended, so a refused descriptor
    // leaves the list and the name index as they were. CommitDescriptor works the other way round
    // and has to undo its steps.
    std::uint32_t namedId = InstrumentParamDesc::kUnsetIndex;
    mParamDesc.GetParamIdFromName (descriptor.Name(), namedId);
    checkBeforeAdding (descriptor, namedId);
    if (mIsVst)
        mParamDesc.AddVstDescriptor (std::move (descriptor), firstMidiHelper);
    else
        mParamDesc.AddInternalDescriptor (std::move (descriptor));
}

void ContentLoader::ParametersParsingHelper::AddDescriptor (const ParameterDescriptor& descriptor,
                                                            bool firstMidiHelper)
{
    // This overload copies straight into the list and shares the commit path, including the
    // removal when a check throws.
    BeginDescriptor (descriptor);
    CommitDescriptor (firstMidiHelper);
}

ParameterDescriptor& ContentLoader::ParametersParsingHelper::BeginDescriptor (const ParameterDescriptor& prototype)
{
    // The reference points into the list of the section being read. The name is not indexed until
    // CommitDescriptor, so the caller can still change it; each begun descriptor needs a commit or
    // a discard before the next one begins, since both act on the last descriptor.
    return mParamDesc.AppendUnindexedDescriptor (mIsVst, prototype);
}

ParameterDescriptor& ContentLoader::ParametersParsingHelper::BeginDescriptor()
{
    return mParamDesc.AppendUnindexedDescriptor (mIsVst);
}

// The distance is counted back from the end as it is before the append: with 10 descriptors and a
// distance of 4, the one at index 6 is copied to index 10. The distance must not exceed the list
// size, as the unsigned subtraction would wrap.
ParameterDescriptor& ContentLoader::ParametersParsingHelper::BeginRepeatedDescriptor (std::size_t distance)
{
    // The list has room for the whole section, so the copy's source stays where it is.
    return mParamDesc.AppendUnindexedDescriptor (mIsVst, mParamDesc.ListDescriptor (mIsVst, ListSize() - distance));
}

void ContentLoader::ParametersParsingHelper::CommitDescriptor (bool firstMidiHelper)
{
    // Indexed first, so that one lookup of the name both indexes it and tells
    // whether this read named it before; a refused descriptor takes it back.
    const std::uint32_t namedId = mParamDesc.IndexLastDescriptor (mIsVst, firstMidiHelper);
    try
    {
        checkBeforeAdding (mParamDesc.ListDescriptor (mIsVst, ListSize() - 1), namedId);
    }
    catch (...)
    {
        // The index entry goes first, while the descriptor is still the last in the list; namedId
        // says which id the name answered before. Only then can the descriptor itself be removed.
        mParamDesc.UnindexLastDescriptor (mIsVst, namedId);
        DiscardDescriptor();
        throw;
    }
}

// Removes the descriptor from the list but does not touch the name index, so it suits one that was
// begun and not yet indexed, or one already unindexed.
void ContentLoader::ParametersParsingHelper::DiscardDescriptor()
{
    mParamDesc.RemoveLastDescriptor (mIsVst);
}

void ContentLoader::ParametersParsingHelper::AddSharedMidiCCHelpers (const std::vector<ParameterDescriptor>& helpers,
                                                                     InstrumentParamDesc::SharedTable unlearnable)
{
    // The empty case has to leave here, because the checks below take the first helper as the
    // model for the rest.
    if (! mIsVst || helpers.empty())
        return;

    // Only a description that named a parameter like a helper needs each name looked up.
    if (mParamDesc.HasMidiCCHelperNamesake())
        for (const auto& helper : helpers)
        {
            std::uint32_t namedId = InstrumentParamDesc::kUnsetIndex;
            mParamDesc.GetParamIdFromName (helper.Name(), namedId);
            if (isAddedByThisRead (namedId))
                QUORVEL_THROW (helper.Name() + ": duplicate parameter name.");
        }

    // The helpers are alike: what one adds to the footprint, each does, and none is automatable.
    const std::uint64_t each = footprintOf (helpers.front());
    if (mFootprint + each * helpers.size() > kMaxDescriptionFootprint)
    {
        // Finds the first helper that no longer fits, to name it in the message. With 1000 bytes
        // left and 300 for each, three fit, so helpers[3] is named. The std::min keeps the
        // unsigned subtraction from wrapping.
        const auto fitting = (kMaxDescriptionFootprint - std::min (mFootprint, kMaxDescriptionFootprint)) / each;
        QUORVEL_THROW ("Parameter " + helpers[static_cast<std::size_t> (fitting)].Name()
                       + " makes the description larger than " + std::to_string (kMaxDescriptionFootprint >> 20) + " MB");
    }
    mFootprint += each * helpers.size();
    // One look at the first helper's flag stands for the whole table, with the same rule that
    // checkBeforeAdding applies to single descriptors.
    if ((helpers.front().mVstFlags & 1) == 0)
        mAllAutomatableSoFar = false;
    else if (! mAllAutomatableSoFar)
        QUORVEL_THROW ("Parameter " + helpers.front().Name()
                       + " can't be automatable because the previous parameter  is non automatable.");

    // Reached only when all checks have passed, so a refused table adds no helper.
    mParamDesc.AppendSharedMidiCCHelpers (helpers, unlearnable);
}

void ContentLoader::ParametersParsingHelper::ClearButKeepParamNames()
{
    // Block counts are keyed by the nodes of the finished section, and the automatable order
    // starts afresh. The starting list sizes and mFootprint stay, which keeps names unique and the
    // memory limit shared across both sections.
    mBlockCounts.clear();
    mAllAutomatableSoFar = true;
}

//==============================================================================
ContentLoader::ContentLoader (std::uint32_t instrumentIndex, const std::vector<std::string>& controllerNames)
    : mInstrumentIndex (instrumentIndex)
    , mControllerNames (controllerNames)
{
}

InstrumentParamDesc& ContentLoader::GetInstrumentParamDesc()
{
    return InstrumentParamDescArray::getInstance()->At (mInstrumentIndex);
}

std::int32_t ContentLoader::ReadContent()
{
    if (mPath.empty())
    {
        auto* descriptions = InstrumentParamDescArray::getInstance();
        // The entry is made even though nothing can be read, so that later access by this index
        // finds one. The index is widened before adding 1, so the sum is not formed in 32 bits;
        // index 3 needs 4 entries.
        if (descriptions->Size() <= mInstrumentIndex)
            descriptions->Resize (static_cast<std::size_t> (mInstrumentIndex) + 1);
        logger().buildLog (kCategory, eLogNotice, "[XML] File not initialized, unlock and exit.");
        return kReadFailed;
    }

    // Parsed where it is read: a file that does not open reads as an empty text, no root node.
    return readContent (nullptr, mPath);
}

std::int32_t ContentLoader::ReadContentFromText (const std::string& source, const std::string& name)
{
    return readContent (&source, name);
}

std::int32_t ContentLoader::readContent (const std::string* source, const std::string& name)
{
    // The entry must exist before GetInstrumentParamDesc is called further down, since At throws
    // for an index beyond the array.
    auto* descriptions = InstrumentParamDescArray::getInstance();
    if (descriptions->Size() <= mInstrumentIndex)
        descriptions->Resize (static_cast<std::size_t> (mInstrumentIndex) + 1);

    auto& log = logger();
    log.buildLog (kCategory, eLogNotice, "Parsing processor contents file ", name);

    try
    {
        // The document and its text live in this scope only: the root pointer
        // does not outlive them.
        std::unique_ptr<XmlDocument> document;
        std::string text;
        mRootNode = nullptr;
        // Text that cannot be parsed leaves mRootNode null and so fails the required-node check
        // below, just like a document without the root element.
        if (source != nullptr ? ReadXmlText (*source, document, text, false) : ReadXml (mPath, document, text, false))
            mRootNode = document->first_node (kXmlNodeRoot);
        check_required_node (mRootNode, __FILE__, __LINE__, kXmlNodeRoot, std::string());
        const XmlNode& root = *mRootNode;

        int major = 0, minor = 0, patch = 0;
        ReadVersion (root, major, minor, patch);
        auto& paramDesc = GetInstrumentParamDesc();
        paramDesc.SetDescriptorVersion (static_cast<std::uint8_t> (major), static_cast<std::uint8_t> (minor),
                                        static_cast<std::uint8_t> (patch));

        const XmlAttribute* instrumentVersion = Find (root, kAttrInstrumentVersion);
        // A missing attribute stores an empty string, so no instrument version from earlier
        // content of the entry remains.
        paramDesc.SetInstrumentVersionString (instrumentVersion != nullptr ? ValueOf (*instrumentVersion)
                                                                           : std::string());

        if (mInstrumentIndex == 0)
        {
            const XmlNode* first = root.first_node (kXmlNodeProcessor);
            // First and last being the same node means there is exactly one processor element.
            // That one counts as the main processor unless its own attribute says otherwise.
            const bool single = first != nullptr && first == root.last_node (kXmlNodeProcessor);
            for (const XmlNode* processor = first; processor != nullptr;
                 processor = processor->next_sibling (kXmlNodeProcessor))
                ReadOneProcessorTag (*processor, single);
        }

        // Item lists come before the parameters, which refer to them by name through
        // mPredefinedInfo.
        ParseGlobalItemLists (root);
        InsertAllParameters();
        mRootNode = nullptr;
    }
    catch (const std::exception& error)
    {
        // The document was destroyed when the try block was left, so the pointer into it must be
        // cleared on the failing paths too.
        mRootNode = nullptr;
        log.buildLog (kCategory, eLogError, "[XML] Error on parse file ", name, " : ", error.what());
        return kReadFailed;
    }
    catch (...)
    {
        mRootNode = nullptr;
        log.buildLog (kCategory, eLogError, "[XML] Error on parse file ", name);
        return kReadFailed;
    }

    // Runs after the document is gone and looks only at the filled model. A file that parsed
    // without error can therefore still answer kReadFailed.
    log.buildLog (kCategory, eLogInfo, "[XML] Check Internal Params Mandatory.");
    if (CheckInternalQuorvelMandatoryParameterDescriptors())
        return kReadOk;

    log.buildLog (kCategory, eLogNotice, "[XML] CheckInternalQuorvelMandatoryParameterDescriptors failed, exit.",
                  name);
    return kReadFailed;
}

void ContentLoader::ReadOneProcessorTag (const XmlNode& processor, bool single)
{
    const std::string instance = Require (processor, kAttrProcessorInstance, __FILE__, __LINE__);
    const std::string libName = Require (processor, kAttrProcessorLibName, __FILE__, __LINE__);
    const std::string libFolder = Require (processor, kAttrProcessorLibPath, __FILE__, __LINE__);

    // Folder "engines" and library name "synth" give "engines/libsynth" followed by the platform's
    // suffix.
    const std::string libPath = libFolder + "/" + "lib" + libName + kSharedLibrarySuffix;

    // An explicit attribute wins over the default: a lone processor marked false is not main, and
    // among several, one without the attribute is not main either.
    bool isMain = single;
    if (const XmlAttribute* mainAttribute = Find (processor, kAttrProcessorIsMain))
        isMain = BoolOf (*mainAttribute, instance, kAttrProcessorIsMain);

    auto* registry = ProcessorDescriptors::getInstance();
    // The registry outlives the loader, so the name must also differ from processors registered
    // before this document. A duplicate ends the read, while a failed registration is only logged.
    if (registry->HasDescriptor (instance))
        QUORVEL_THROW ("Duplicate processor name " + instance);

    auto& log = logger();
    if (! registry->AddDescriptor (libPath, instance, isMain))
        log.buildLog (kCategory, eLogError, "processor descriptor could not be added", "\n", "[LOG] ## ",
                      "instance_name", " = ", instance);

    log.buildLog (kCategory, eLogInfo, "Processor : id=", instance, ", name=", libPath);
}

// Needs mRootNode set and the item lists already parsed, as readContent arranges.
void ContentLoader::InsertAllParameters()
{
    auto& log = logger();
    auto& paramDesc = GetInstrumentParamDesc();
    const XmlNode& root = *mRootNode;

    const XmlNode& vst = requireSingleSection (root, kXmlNodeVst, "Only one vst node is allowed");
    // Built once, before anything is appended, because its constructor records the list sizes that
    // mark where this read begins. Using it again for the internal section is what lets a name
    // clash between the two sections be found.
    ParametersParsingHelper helper (paramDesc, true, ShouldAddVstReserved());

    // Both timers report when the whole read ends.
    CTiming vstTiming ("Params Vst : Read");
    ReadAndInsertParams (vst, mPredefinedInfo, helper);
    LinkVST3ParamsToSteinbergIds();

    if (ShouldAddVstReserved())
    {
        log.buildLog (kCategory, eLogInfo, "[XML] Init Vst Reserved parameters.");
        InitVSTQuorvelReservedParameterDescriptors (helper);
        log.buildLog (kCategory, eLogInfo, "[XML] Init Vst Reserved parameters done.");
    }

    const XmlNode& internal = requireSingleSection (root, kXmlNodeInternal, "Only one internal node is allowed");
    helper.ClearButKeepParamNames();
    // This flag selects the list that the helper appends to and measures, so it must change before
    // the internal section is read.
    helper.mIsVst = false;

    CTiming internalTiming ("Params Internal : Read");
    ReadAndInsertParams (internal, mPredefinedInfo, helper);
    InitInternalReservedParameterDescriptors (helper);

    log.buildLog (kCategory, eLogNotice, "[XML] Parse file OK");
    log.buildLog (kCategory, eLogNotice, "[XML] Nb Vst      Params = ", paramDesc.GetVstParametersSize());
    log.buildLog (kCategory, eLogNotice, "[XML] Nb Internal Params = ", paramDesc.GetInternalParametersSize());
}

void ContentLoader::ReadAndInsertParams (const XmlNode& section, const SPredefinedInfo& info,
                                         ParametersParsingHelper& helper)
{
    // Counting expands the blocks and also fills mBlockCounts for this section. For the player's
    // VST section with 100 parameters of its own, the total is 100 + 2092 = 2192; the 2080 shared
    // helpers count towards the id limit but not towards the room requested, which is 112.
    const std::uint64_t count = ComputeNumberOfParametersForEachBlock (section, helper.mBlockCounts);
    const std::uint64_t reserved = helper.mIsVst ? (helper.mAddVstReserved ? kNbVstReservedAndHelpers : 0u)
                                                 : InternalParamIds::kInternalReserved_ParamIdsNb;

    // A parameter's id is its slot times the stride plus its index: a longer
    // list would give ids that belong to the next slot.
    const std::uint64_t total = count + reserved;
    // Checked before any room is requested, so an excessive count from nested blocks fails here
    // instead of in an allocation.
    if (total > ParamIdSpace::kSlotIdStride)
        QUORVEL_THROW ("Too many parameters in " + NameOf (section) + ": " + std::to_string (total) + " (at most "
                       + std::to_string (ParamIdSpace::kSlotIdStride) + ")");

    // Room for the reserved parameters too, which are added after the section's
    // own: a list that grew while they are added would move every descriptor
    // already read. The MIDI CC helpers are shared, not held in the list.
    if (helper.mIsVst)
        helper.mParamDesc.AllocateVSTDescriptors (
            static_cast<std::size_t> (total - (helper.mAddVstReserved ? VSTParamIds::kNbMidiCCHelpers : 0u)));
    else
        helper.mParamDesc.AllocateInternalDescriptors (static_cast<std::size_t> (total));

    helper.mRepeatedTags.clear();
    helper.mRepeatedTags.reserve (static_cast<std::size_t> (count));
    // The list may already hold descriptors, so tags are numbered from its present size: with a
    // base of 12, the descriptor at index 15 has tag 3.
    helper.mRepeatedTagsBase = helper.ListSize();
    // The start value stands for "before the first": adding 1 wraps the unsigned counter to 0, the
    // index of the first parameter.
    ReadAndInsertParamsTags (section, info, helper, 0xFFFFFFFFu, std::string(), std::string(), true);
    // The tags point to elements of the document and describe this section's list only, so none
    // may be carried into the next section.
    helper.mRepeatedTags = {};
}

} // namespace WrapperLib
} // namespace Quorvel
