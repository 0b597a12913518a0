#pragma once

#include "MultiThreadLoader.h"
#include "Params/InstrumentParamDesc.h"
#include "Params/ParameterDescriptor.h"
#include "xml/xml_tools.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** Reads one instrument description file into the process-wide parameter model.

    The loader fills the InstrumentParamDescArray entry of its instrument index
    and, for the player's own description (index 0), registers the engine
    libraries in ProcessorDescriptors. Both outlive the loader, which a caller
    creates for one CheckAndGetContent(path): a path is read once per process,
    and every later loader for it relies on what the first read left.

    ReadContent answers 0 when the file was read and its mandatory internal
    parameters are right, 3 otherwise; any error ends the whole read, is logged
    as "[XML] Error on parse file " with the path and the reason, and leaves
    what was added before it in place.

    The static members read the parts of a document (parameters, blocks, items)
    and keep no state: they can be used on their own on a parsed element. */
class ContentLoader : public MultiThreadLoader
{
public:
    /** The item lists declared under the root of the document being read. */
    struct SPredefinedInfo
    {
        /** Each named list, shared by every parameter that names it; null for a list without items. */
        std::map<std::string, std::shared_ptr<const DiscreteItems>, std::less<>> mItemLists;
    };

    /** What the later repetitions of a block need of a "param" element that
        the first read whole: its names, its engine name and its id, found once
        among its attributes. */
    struct RepeatedParamTag
    {
        const XmlNode* mElement = nullptr; ///< null: every repetition reads the element whole
        std::string_view mOwnName;
        std::string_view mDisplayText; ///< "displayname", or the own name
        std::string_view mEngineName; ///< "processor_paramname"; empty when absent
        const XmlAttribute* mId = nullptr; ///< "paramid", when given
    };

    /** Number of parameters that one repetition of a section or block holds. */
    using BlockCountMap = std::map<const XmlNode*, std::uint64_t>;

    /** The state of one parameter-section pass; the single gate through which
        every descriptor of a read enters the instrument. */
    struct ParametersParsingHelper
    {
        ParametersParsingHelper (InstrumentParamDesc& paramDesc, bool isVst, bool addVstReserved);

        /** Appends the descriptor to the list of the section being read.
            firstMidiHelper marks the first MIDI CC helper. Throws CException for
            a name used before in either section, for an automatable VST
            parameter after a non-automatable one, and when the description
            grows beyond what one instrument may hold. */
        void AddDescriptor (ParameterDescriptor&& descriptor, bool firstMidiHelper);
        void AddDescriptor (const ParameterDescriptor& descriptor, bool firstMidiHelper);

        /** The same in steps, so that a descriptor is built where it stays:
            BeginDescriptor appends a copy of prototype to be filled in place,
            CommitDescriptor checks and keeps it (throwing as AddDescriptor does,
            with the descriptor removed again), DiscardDescriptor removes it. */
        ParameterDescriptor& BeginDescriptor (const ParameterDescriptor& prototype);
        ParameterDescriptor& BeginDescriptor(); ///< from a default descriptor
        /** From a copy of the descriptor distance places before the one it begins (at least 1). */
        ParameterDescriptor& BeginRepeatedDescriptor (std::size_t distance);
        void CommitDescriptor (bool firstMidiHelper);
        void DiscardDescriptor();

        /** Appends the MIDI CC helpers as the tables every description shares
            (helpers, and unlearnable's for DisableMidiAssign), with the checks
            each of them would pass through AddDescriptor. */
        void AddSharedMidiCCHelpers (const std::vector<ParameterDescriptor>& helpers,
                                     InstrumentParamDesc::SharedTable unlearnable);

        /** The number of descriptors in the list of the section being read. */
        std::size_t ListSize() const noexcept
        {
            return mIsVst ? mParamDesc.GetVstParametersSize() : mParamDesc.GetInternalParametersSize();
        }

        /** Prepares the next section: forgets the block counts and the
            automatable order; names stay unique across sections. */
        void ClearButKeepParamNames();

        InstrumentParamDesc& mParamDesc;

        /** The list sizes when this read began: a name that the description
            finds at or after them was added by this read, in either section. */
        const std::size_t mFirstVstIndex;
        const std::size_t mFirstInternalIndex;
        BlockCountMap mBlockCounts;
        bool mIsVst;
        bool mAddVstReserved;
        bool mAllAutomatableSoFar = true;

        /** The element read into each descriptor of this section's list, from
            mRepeatedTagsBase on, for the block repetitions that follow. */
        std::vector<RepeatedParamTag> mRepeatedTags;
        std::size_t mRepeatedTagsBase = 0;

        /** Approximate memory taken by the descriptors added so far. */
        std::uint64_t mFootprint = 0;

    private:
        /** Throws for what the descriptor may not be; namedId: the id its name
            answered before it came (kUnsetIndex when none). */
        void checkBeforeAdding (const ParameterDescriptor& descriptor, std::uint32_t namedId);
        bool isAddedByThisRead (std::uint32_t namedId) const;

        ParametersParsingHelper (const ParametersParsingHelper&) = delete;
        ParametersParsingHelper& operator= (const ParametersParsingHelper&) = delete;
    };

    /** Number of reserved VST parameters plus MIDI CC helpers of the player's description. */
    static constexpr std::uint32_t kNbVstReservedAndHelpers = 2092;

    /** Largest data parameter a description may declare, in bytes. */
    static constexpr std::uint64_t kMaxDataParameterSize = 1u << 20;

    /** Largest number of items of one discrete parameter or item list. */
    static constexpr std::uint64_t kMaxItemsPerParameter = 1u << 16;

    /** Largest memory the descriptors of one instrument may take, in bytes. */
    static constexpr std::uint64_t kMaxDescriptionFootprint = 256u << 20;

    /** instrumentIndex: 0 for the player's own description, else the
        instrument's InstrumentId. controllerNames: the hardware controllers,
        which become the items of the internal parameter "MIDI Controller". */
    ContentLoader (std::uint32_t instrumentIndex, const std::vector<std::string>& controllerNames);
    ~ContentLoader() = default;

    /** The entry being filled. Throws std::out_of_range before the array holds the index. */
    InstrumentParamDesc& GetInstrumentParamDesc();

    /** The item lists of the document read last. */
    const SPredefinedInfo& GetPredefinedInfo() const noexcept { return mPredefinedInfo; }

    /** True for the player's own description, which gets the reserved VST parameters. */
    bool ShouldAddVstReserved() const noexcept { return mInstrumentIndex == 0; }

    //==============================================================================
    // Parts of the document read by a loader

    /** Registers one "processor" element; single: it is the only one. */
    void ReadOneProcessorTag (const XmlNode& processor, bool single);

    /** Reads the "item_list" children of the root into the loader's item lists. */
    void ParseGlobalItemLists (const XmlNode& root);

    /** Reads both parameter sections and appends the reserved descriptors. */
    void InsertAllParameters();

    /** Reads one parameter section ("vst" or "internal"). */
    void ReadAndInsertParams (const XmlNode& section, const SPredefinedInfo& info, ParametersParsingHelper& helper);

    /** Links the VST3 controller parameters to their controller numbers. */
    void LinkVST3ParamsToSteinbergIds();

    /** Appends the 12 reserved VST parameters and the 2080 MIDI CC helpers. */
    bool InitVSTQuorvelReservedParameterDescriptors (ParametersParsingHelper& helper);

    /** Appends the 42 reserved internal parameters. */
    bool InitInternalReservedParameterDescriptors (ParametersParsingHelper& helper);

    /** Checks the internal parameters that the plug-in addresses by fixed id, and
        the keyboard families; logs what is wrong. */
    bool CheckInternalQuorvelMandatoryParameterDescriptors();

    /** True when the descriptor at the per-instrument id is called name; logs otherwise. */
    bool CheckInternalQuorvelMandatoryParameterDescriptor (const std::string& name, std::uint32_t id);

    /** The first two reserved VST descriptors. */
    static ParameterDescriptor GetParamDescVSTProgramChange();
    static ParameterDescriptor GetParamDescVSTPresetLoading();

    //==============================================================================
    // Parameter elements and blocks

    /** Counts the parameters of one repetition of element (blocks expanded) and
        records the count of element and of every block below it. */
    static std::uint64_t ComputeNumberOfParametersForEachBlock (const XmlNode& element, BlockCountMap& counts);

    /** Reads the "param" and "block" children of element in document order.
        counter: index of the last parameter read in this list (0xFFFFFFFF
        before the first); the prefixes are those of the enclosing block
        repetition; underscore: whether names join to the prefix with "_".
        repeatDistance: 0, or how many descriptors before the end of the list
        the same elements were read under the previous repetition of an
        enclosing block, whose descriptors are then taken again with this
        repetition's names instead of reading every attribute once more. */
    static void ReadAndInsertParamsTags (const XmlNode& element, const SPredefinedInfo& info,
                                         ParametersParsingHelper& helper, std::uint32_t counter,
                                         const std::string& namePrefix, const std::string& displayPrefix,
                                         bool underscore, std::size_t repeatDistance = 0);

    /** The index that element declares with "paramid" (relative to base), or current + 1. */
    static std::uint32_t GetParamId (const XmlNode& element, std::uint32_t current, std::uint32_t base);

    /** current + 1 when element's id is that; throws CException otherwise. */
    static std::uint32_t CheckParamId (const XmlNode& element, const std::string& label, std::uint32_t current,
                                       std::uint32_t base);
    /** The same for the element's "paramid" attribute id, null when absent. */
    static std::uint32_t CheckParamId (const XmlAttribute* id, const std::string& label, std::uint32_t current,
                                       std::uint32_t base);

    /** text with every "IDX_<block>" replaced by the number of that block's
        repetition in paramName, plus offset. Throws CException when it cannot. */
    static std::string ReplaceBlockIdx (const std::string& text, const std::string& paramName, int offset);

    //==============================================================================
    // One parameter and its items

    /** Builds the descriptor of one "param" element; vstList: it is in the "vst" section. */
    static ParameterDescriptor ReadOneParamTag (const XmlNode& param, const SPredefinedInfo& info, bool vstList,
                                                const std::string& namePrefix, const std::string& displayPrefix,
                                                bool underscore);

    /** ReadOneParamTag into descriptor, which must start as a copy of
        ParamTagPrototype(): the reader fills descriptors where they stay. */
    static void ReadOneParamTagInto (const XmlNode& param, const SPredefinedInfo& info, bool vstList,
                                     const std::string& namePrefix, const std::string& displayPrefix, bool underscore,
                                     ParameterDescriptor& descriptor, RepeatedParamTag* repeated = nullptr);

    /** Renames descriptor, a copy of the descriptor of a "param" element read
        under an earlier block repetition, for this repetition: the names and
        the engine name made from them, from what the first read kept of the
        element in repeated. An element whose attributes number themselves
        after the repetition ("IDX_") has no mElement there and is read again
        whole instead. logged: whether the descriptor goes to the info log,
        asked once for a whole repetition. */
    static void ReadRepeatedParamTagInto (const RepeatedParamTag& repeated, const std::string& namePrefix,
                                          const std::string& displayPrefix, bool underscore,
                                          ParameterDescriptor& descriptor, bool logged);

    /** What a "param" element starts from before its attributes are read: a
        default descriptor. */
    static const ParameterDescriptor& ParamTagPrototype();

    /** Reads the items (or the item-list reference) of element into descriptor
        and its default value from "default_item". */
    static void ReadDiscreteParamsAttributes (const XmlNode& element, const SPredefinedInfo& info,
                                              ParameterDescriptor& descriptor);

    /** Reads a description held in memory (a file's bytes) as ReadContent
        reads the file at mPath, with the same answers and the same effect on
        the parameter model; name stands for the path in the log. Unlike
        CheckAndGetContent it reads every time it is called. */
    std::int32_t ReadContentFromText (const std::string& text, const std::string& name);

protected:
    /** Reads the file at mPath as ReadContentFromText reads its bytes. */
    std::int32_t ReadContent() override;

private:
    /** The read of both: the bytes of source, or the file at mPath when source is null. */
    std::int32_t readContent (const std::string* source, const std::string& name);

    std::uint32_t mInstrumentIndex;
    std::vector<std::string> mControllerNames;
    SPredefinedInfo mPredefinedInfo;
    const XmlNode* mRootNode = nullptr;

    ContentLoader (const ContentLoader&) = delete;
    ContentLoader& operator= (const ContentLoader&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
