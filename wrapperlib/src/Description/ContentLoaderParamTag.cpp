// ContentLoader: the attributes of one "param" element.

#include "Description/ContentLoader.h"

#include "CLog.h"
#include "Params/ParameterUnits.h"
#include "Params/SBindingInfo.h"
#include "Description/DescriptionNumbers.h"
#include "Description/DescriptionVocabulary.h"
#include "Description/DescriptionXml.h"
#include "actions/FilePathIndexer.h"
#include "Description/ProcessorDescriptors.h"
#include "math/mapping/MappingTools.h"

#include <cstring>
#include <array>
#include <vector>
#include <stdexcept>
#include <string_view>

namespace Quorvel
{
namespace WrapperLib
{
using namespace DescriptionXml;
using Flags = ParameterDescriptor::Flags;

namespace
{
// Reads one param element into a descriptor. The attributes are first indexed in one pass; small
// readers then change the descriptor where an attribute is present, so it has to start as a copy
// of the default one. Their order matters: names come first, because messages and placeholders use
// the full name, then the binding, the kind of value, mapping roles, defaults and flags, and a
// later step can override an earlier one. What changes between block repetitions is handed back as
// a small tag, from which a short path rewrites the names of a copied descriptor.
constexpr const char* kCategory = "description";
constexpr std::uint64_t kAudioSampleObjectSize = 268;
constexpr std::uint64_t kAudioSamplePathSize = 260;

// The VST3 parameter-info flags a description can ask for.
constexpr std::int32_t kInfoCanAutomate = 0x1;
constexpr std::int32_t kInfoIsReadOnly = 0x2;
constexpr std::int32_t kInfoIsHidden = 0x10;
constexpr std::int32_t kInfoIsProgramChange = 0x8000;
constexpr std::int32_t kInfoIsBypass = 0x10000;

/** The attributes a "param" element may carry. */
enum ParamAttribute : int
{
    // The enumerators index kParamAttributeNames and mFound and are bit positions in mPresent, so
    // they start at 0 and leave no gaps.
    kName,
    kDisplayName,
    kProcessorInstance,
    kTransmittedToProcessor,
    kProcessorParamName,
    kDataSize,
    kSingleId,
    kMidiAssignable,
    kMappable,
    kMappingParam,
    kAmountParam,
    kNbMapping,
    kMappedSlot,
    kMapAssignable,
    kIsMappingParam,
    kIsMappingAmountParam,
    kIsMacroNameParam,
    kDefaultValueNormalized,
    kResetable,
    kResetValueNormalized,
    kVstUnitId,
    kMapping,
    kMappingMin,
    kMappingMax,
    kVstNoFlag,
    kVstIsByPass,
    kVstCanAutomate,
    kVstIsMidiCCHelper,
    kVstIsProgramChange,
    kUnit,
    kSavedInPrefFile,
    kShouldNotSetPresetModified,
    kSavedInState,
    kSavedInPreset,
    kIgnoreOnLoad,
    kResetOnPresetLoad,
    kEngineListener,
    kIsFilePathIndexer,
    kFilePathIndexerMaxPathsCount,
    kIsAudioSampleObject,
    kIsAudioSamplePath,
    kParamId,

    // Has to stay last, so that it equals the number of attributes.
    kNbParamAttributes
};

// Must keep the order of the enumerators: entry n is the text of attribute n. An enumerator added
// without a name here would leave a null pointer for strlen to read when the lookup table is
// built.
constexpr const char* kParamAttributeNames[kNbParamAttributes] = {
    Attribute_kName,
    Attribute_kDisplayName,
    Attribute_kProcessorInstance,
    Attribute_kFlagTransmittedToProcessor,
    Attribute_kProcessorParamName,
    Attribute_kDataSize,
    Attribute_kSingleId,
    Attribute_kMidiAssignable,
    Attribute_kMappable,
    Attribute_kMappingParam,
    Attribute_kAmountParam,
    Attribute_kNbMapping,
    Attribute_kMappedSlot,
    Attribute_kMapAssignable,
    Attribute_kIsMappingParam,
    Attribute_kIsMappingAmountParam,
    Attribute_kIsMacroNameParam,
    Attribute_kDefaultValueNormalized,
    Attribute_kResetable,
    Attribute_kResetValueNormalized,
    Attribute_kVstUnitId,
    Attribute_kMapping,
    Attribute_kMappingMin,
    Attribute_kMappingMax,
    Attribute_kVstNoFlag,
    Attribute_kVstIsByPass,
    Attribute_kVstCanAutomate,
    Attribute_kVstIsMidiCCHelper,
    Attribute_kVstIsProgramChange,
    Attribute_kUnit,
    Attribute_kFlagSavedInPrefFile,
    Attribute_kShouldNotSetPresetModified,
    Attribute_kFlagSavedInState,
    Attribute_kFlagSavedInPreset,
    Attribute_kIgnoreOnLoad,
    Attribute_kResetOnPresetLoad,
    Attribute_kEngineListener,
    Attribute_kIsFilePathIndexer,
    Attribute_kFilePathIndexerMaxPaths_count,
    Attribute_kIsAudioSampleObject,
    Attribute_kIsAudioSamplePath,
    Attribute_kId,
};

/** The first attribute of each known name of one element, found in one pass
        over its attributes: a parameter asks for some forty names, and most of
        them are absent. */
class ParamAttributes
{
public:
    // Looks the element's attributes up in the key table and records the known ones; unknown names
    // are passed over without an error. The recorded pointers refer to the parsed document, which
    // must outlive this object.
    explicit ParamAttributes (const XmlNode& param)
    {
        const auto& table = candidateTable();
        for (const XmlAttribute* attribute = param.first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
        {
            const std::size_t size = attribute->name_size();
            // Keeps keyOf inside the table and away from the last character of an empty name. The
            // longest name let through has 31 bytes, so the largest key is 31 * 64 + 63 = 2047,
            // out of 2048 keys.
            if (size == 0 || size >= kMaxNameSize)
                continue;
            const char* const name = attribute->name();
            const std::size_t key = keyOf (name, size);
            for (std::size_t c = table.first[key]; c < table.first[key + 1]; ++c)
            {
                const int id = table.ids[c];
                // The key contains the length, so a candidate found through it is as long as the
                // attribute's name. Comparing size bytes is therefore a full match and stays
                // inside both texts.
                if (sameBytes (name, kParamAttributeNames[id], size))
                {
                    const std::uint64_t bit = std::uint64_t{1} << id;
                    if ((mPresent & bit) == 0)
                    {
                        mPresent |= bit;
                        mFound[id] = attribute;
                    }
                    break;
                }
            }
        }
    }

    /** The attribute, or null when the element does not carry it. */
    const XmlAttribute* operator[] (ParamAttribute id) const noexcept
    {
        // The bit has to be tested before mFound is read, because entries without a bit are
        // uninitialized.
        return (mPresent >> id & 1u) != 0 ? mFound[id] : nullptr;
    }

    /** The attribute's value; throws "Attribute (<name>) required not defined" when absent. */
    std::string require (ParamAttribute id, const char* file, int line) const
    {
        const XmlAttribute* attribute = (*this)[id];
        CheckPresent (attribute, file, line, kParamAttributeNames[id]);
        return ValueOf (*attribute);
    }

private:
    // An exclusive limit. A known name of 32 bytes or more would give a key past the table, and
    // counts.at would throw when the table is first built.
    static constexpr std::size_t kMaxNameSize = 32;
    static constexpr std::size_t kKeys = kMaxNameSize * 64;

    /** The known names by key, flat: the ids of key k are ids[first[k]] up to
        ids[first[k + 1]], so an attribute is compared with one candidate or none. */
    struct CandidateTable
    {
        // Has one entry more than there are keys, so first[k + 1] exists for the last key too. The
        // running totals end at kNbParamAttributes, which fits a uint8_t.
        std::array<std::uint8_t, kKeys + 1> first{};
        std::array<std::uint8_t, kNbParamAttributes> ids{};
    };

    /** Length, first and last character: known names almost never share one. */
    static std::size_t keyOf (const char* name, std::size_t size) noexcept
    {
        const auto first = static_cast<unsigned char> (name[0]);
        const auto last = static_cast<unsigned char> (name[size - 1]);
        // For a six-letter name that starts with 'a' (97) and ends with 'b' (98), 97 * 7 + 98 =
        // 777, whose low six bits are 9, so the key is 6 * 64 + 9 = 393.
        return size * 64 + ((first * 7u + last) & 63u);
    }

    /** Whether a and b start with the same size bytes: by a few overlapping
        word loads inside both, where a call to memcmp would cost more than the
        comparison of such short names. */
    static bool sameBytes (const char* a, const char* b, std::size_t size) noexcept
    {
        const auto load8 = [] (const char* p) noexcept
        {
            std::uint64_t word;
            // Loaded through memcpy because a name can start at an address that is not aligned for
            // a word.
            std::memcpy (&word, p, sizeof (word));
            return word;
        };
        const auto load4 = [] (const char* p) noexcept
        {
            std::uint32_t word;
            std::memcpy (&word, p, sizeof (word));
            return word;
        };
        if (size >= 8)
        {
            // Stops short of the last word, which the return compares from the end. Eleven bytes
            // are covered by words at 0 and 3; for exactly 8 the loop body does not run.
            for (std::size_t i = 0; i + 8 < size; i += 8)
                if (load8 (a + i) != load8 (b + i))
                    return false;
            return load8 (a + size - 8) == load8 (b + size - 8);
        }
        // Covers four to seven bytes: for 6, the words start at 0 and 2 and overlap by two bytes.
        if (size >= 4)
            return load4 (a) == load4 (b) && load4 (a + size - 4) == load4 (b + size - 4);
        for (std::size_t i = 0; i < size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    static const CandidateTable& candidateTable()
    {
        // Built on first use, and C++ makes the initialization of a local static safe between
        // threads. The lambda is a counting sort: names per key, running totals as start offsets,
        // then the ids in their places.
        static const CandidateTable table = []
        {
            std::array<std::size_t, kKeys> counts{};
            // at() checks the keys here, so the later loop, which computes the same keys again,
            // can index without a check.
            for (int id = 0; id < kNbParamAttributes; ++id)
                ++counts.at (keyOf (kParamAttributeNames[id], std::strlen (kParamAttributeNames[id])));

            CandidateTable flat;
            // Turns counts into start offsets: keys with 0, 2 and 1 names start at 0, 0 and 2, and
            // the next key starts at 3.
            for (std::size_t key = 0; key < kKeys; ++key)
                flat.first[key + 1] = static_cast<std::uint8_t> (flat.first[key] + counts[key]);

            std::array<std::size_t, kKeys> filled{};
            for (int id = 0; id < kNbParamAttributes; ++id)
            {
                const std::size_t key = keyOf (kParamAttributeNames[id], std::strlen (kParamAttributeNames[id]));
                // filled[key] is the number of ids already placed for that key, so names that
                // share a key end up side by side.
                flat.ids[flat.first[key] + filled[key]++] = static_cast<std::uint8_t> (id);
            }
            return flat;
        }();
        return table;
    }

    // Which entries of mFound are set, one bit per attribute: a parameter
    // carries a handful of the forty names, and the rest are never written.
    static_assert (kNbParamAttributes <= 64, "one bit per attribute");
    std::uint64_t mPresent = 0;
    const XmlAttribute* mFound[kNbParamAttributes];
};

/** What a "param" element starts from: a default descriptor. */
const ParameterDescriptor& defaultDescriptor()
{
    // One constant instance, made on first use and shared; the param readers write to copies of
    // it.
    static const ParameterDescriptor prototype;
    return prototype;
}

void setFlag (ParameterDescriptor& descriptor, std::uint64_t flag, bool on)
{
    if (on)
        descriptor.mFlags |= flag;
    else
        descriptor.mFlags &= ~flag;
}

/** The descriptor's default becomes a zeroed data block of size bytes. */
void makeDataParameter (ParameterDescriptor& descriptor, std::uint64_t size)
{
    descriptor.mData.InitData (size);
}

/** A byte count from "datasize". Negative sizes are refused by the standard
        library's exception; sizes no parameter value can travel with by ours. */
std::uint64_t readDataSize (const std::string& value, const std::string& name)
{
    const int size = DescriptionNumbers::LeadingInt (value);
    if (size < 0)
        throw std::length_error ("negative datasize " + value + " for param " + name);
    if (static_cast<std::uint64_t> (size) > ContentLoader::kMaxDataParameterSize)
        QUORVEL_THROW ("Param " + name + " datasize " + value + " exceeds the largest data parameter ("
                       + std::to_string (ContentLoader::kMaxDataParameterSize) + " bytes)");
    return static_cast<std::uint64_t> (size);
}

/** The default value of a file-path indexer parameter: an empty indexer archive. */
void makeFilePathIndexerDefault (ParameterDescriptor& descriptor, int capacity)
{
    // The size is worked out from the capacity before the indexer is serialized, so an oversized
    // capacity throws without its archive being built.
    if (FilePathIndexer::GetEmptyArchiveSize (capacity) > ContentLoader::kMaxDataParameterSize)
        QUORVEL_THROW ("Param " + descriptor.Name() + " " + Attribute_kFilePathIndexerMaxPaths_count + " "
                       + std::to_string (capacity) + " exceeds the largest data parameter ("
                       + std::to_string (ContentLoader::kMaxDataParameterSize) + " bytes)");

    const std::string archive = FilePathIndexer (-1, -1, capacity).Serialize();
    // The block gets its size from the archive itself, since the copy below writes exactly that
    // many bytes.
    descriptor.mData.InitData (archive.size());
    std::memcpy (descriptor.mData.GetMutableData(), archive.data(), archive.size());
}

/** Copies size bytes between buffers that do not overlap. Names are a few
    words long: up to sixteen bytes go by two overlapping loads of fixed size,
    where a call to memcpy costs more than the copy. */
inline void copyBytes (char* to, const char* from, std::size_t size) noexcept
{
    // Copies the first and the last word, which overlap unless size is twice the word: 11 bytes
    // travel as 8-byte words at 0 and 3. Both are loaded before either is stored.
    const auto copyTwo = [to, from, size] (auto word)
    {
        decltype (word) last;
        std::memcpy (&word, from, sizeof (word));
        std::memcpy (&last, from + size - sizeof (word), sizeof (word));
        std::memcpy (to, &word, sizeof (word));
        std::memcpy (to + size - sizeof (word), &last, sizeof (word));
    };
    // A word size fits when size lies between one and two words, which is why the tests go from
    // large to small: 8 to 16 bytes, 4 to 7, then 2 to 3. Size 0 passes all the tests by and
    // touches neither pointer.
    if (size > 16)
        std::memcpy (to, from, size);
    else if (size >= 8)
        copyTwo (std::uint64_t{});
    else if (size >= 4)
        copyTwo (std::uint32_t{});
    else if (size >= 2)
        copyTwo (std::uint16_t{});
    else if (size == 1)
        *to = *from;
}

/** prefix, the separator when both parts are there, then text: written over what
    out held. A block's repetition copies the descriptor of the one before, whose
    names nearly always have the very length already: then the bytes are all
    that is written, with no call into the library. */
inline void joinInto (std::string& out, const std::string& prefix, bool separate, char separator,
                      std::string_view text)
{
    // An empty part drops the separator: "osc2" and "tune" give "osc2_tune", 9 bytes, while an
    // empty prefix gives plain "tune".
    separate = separate && ! prefix.empty() && ! text.empty();
    const std::size_t size = prefix.size() + (separate ? 1 : 0) + text.size();
    // prefix and text must not lie inside out, whose buffer is overwritten and may move in the
    // resize. The old contents need no clearing, because the parts written below add up to size.
    if (out.size() != size)
        out.resize (size);
    char* at = out.data();
    copyBytes (at, prefix.data(), prefix.size());
    at += prefix.size();
    if (separate)
        *at++ = separator;
    copyBytes (at, text.data(), text.size());
}

/** out becomes text, in place when it has the length already (see joinInto). */
void assignInto (std::string& out, const std::string& text)
{
    // The address test keeps copyBytes from getting one buffer as both source and target; a string
    // assigned to itself goes through operator=, which leaves it unchanged.
    if (out.size() == text.size() && &out != &text)
        copyBytes (out.data(), text.data(), text.size());
    else
        out = text;
}

/** The name and display name of a parameter inside the enclosing block repetition. */
void readNames (std::string_view ownName, std::string_view displayText, const std::string& namePrefix,
                const std::string& displayPrefix, bool underscore, ParameterDescriptor& descriptor)
{
    // The block's underscore setting decides about the separator in the name, while the display
    // name gets its space regardless.
    joinInto (descriptor.EditName(), namePrefix, underscore, '_', ownName);
    joinInto (descriptor.EditDisplayName(), displayPrefix, true, ' ', displayText);
}

/** The engine's name of a parameter bound to the engine, from "processor_paramname". */
void readEngineParamName (std::string_view value, const std::string& name, const std::string& namePrefix,
                          ParameterDescriptor& descriptor)
{
    if (value == kProcessorParamNameSameAsVstName)
    {
        // name already carries the block prefix, so nothing is joined in this case.
        assignInto (descriptor.mBinding.mProcessorParamName, name);
        return;
    }
    // Engine names inside blocks always join with "_", whatever the block's underscore says.
    joinInto (descriptor.mBinding.mProcessorParamName, namePrefix, true, '_', value);
}

// Sets the processor id and decides whether, and under which name, the value goes to the engine.
// It ends in one of three ways: not transmitted at all, held back from the engine alone, or bound
// to an engine name. In the last case the flag and mTransmitToEngine keep the values the
// descriptor came with.
void readProcessorBinding (const ParamAttributes& param, const std::string& name, const std::string& namePrefix,
                           ParameterDescriptor& descriptor)
{
    const std::string instance = param.require (kProcessorInstance, __FILE__, __LINE__);
    const auto& processor = ProcessorDescriptors::getInstance()->GetDescriptor (instance);
    // An entry with an empty instance name is taken to mean that the processor is unknown.
    if (processor.mProcessorInstanceName.empty())
        QUORVEL_THROW ("Processor name not defined " + instance);
    descriptor.mBinding.mProcessorId = processor.mProcessorId;

    const XmlAttribute* transmitted = param[kTransmittedToProcessor];
    // An explicit false ends the reading here, so the engine name is not required in that case.
    if (transmitted != nullptr && ! BoolOf (*transmitted, name, Attribute_kFlagTransmittedToProcessor))
    {
        descriptor.mFlags &= ~static_cast<std::uint64_t> (Flags::kFlagTransmittedToProcessor);
        descriptor.mBinding.mProcessorParamName = SBindingInfo::DONT_TRANSMIT_TO_ENGINE;
        descriptor.mBinding.mTransmitToEngine = false;
        return;
    }

    const XmlAttribute* engineName = param[kProcessorParamName];
    if (engineName == nullptr)
        QUORVEL_THROW ("Param " + name
                       + "] A ProcessorParamName is mandatory, with one of the following choice: "
                         "SAME_AS_VST_NAME, DONT_TRANSMIT_TO_ENGINE, engine param name");

    const std::string_view value (engineName->value(), engineName->value_size());
    if (value == SBindingInfo::DONT_TRANSMIT_TO_ENGINE)
    {
        // Still sent to the processor side, never to the engine.
        descriptor.mBinding.mProcessorParamName = SBindingInfo::DONT_TRANSMIT_TO_ENGINE;
        descriptor.mBinding.mTransmitToEngine = false;
        return;
    }
    readEngineParamName (value, name, namePrefix, descriptor);
}

// Without the mappable attribute the rest of the group is not looked at. Once it is present, even
// with a false value, the name of the mapping parameter is required.
void readMacroMapping (const ParamAttributes& param, const std::string& name, ParameterDescriptor& descriptor)
{
    const XmlAttribute* mappable = param[kMappable];
    if (mappable == nullptr)
        return;

    descriptor.mMappable = BoolOf (*mappable, name, Attribute_kMappable);
    // Offset 0 keeps the block number as the parameter's name shows it: under "lfo3_rate",
    // "map_IDX_lfo" becomes "map_3". This needs the full name, which the caller has put together
    // beforehand.
    std::string mappingParamName =
        ContentLoader::ReplaceBlockIdx (param.require (kMappingParam, __FILE__, __LINE__), name, 0);
    const XmlAttribute* amount = param[kAmountParam];
    std::string amountParamName =
        amount != nullptr ? ContentLoader::ReplaceBlockIdx (ValueOf (*amount), name, 0) : std::string();
    descriptor.SetMacroTargets (std::move (mappingParamName), std::move (amountParamName));

    const XmlAttribute* count = param[kNbMapping];
    descriptor.mNbMapping = count != nullptr ? std::stoi (ValueOf (*count), nullptr, 10) : 1;

    const XmlAttribute* slot = param[kMappedSlot];
    // The placeholder is resolved before the conversion, so the slot can follow the block:
    // "IDX_lfo" under "lfo3_rate" turns into "3" and then the number 3. Without the attribute the
    // slot is -1.
    descriptor.mMappedSlot =
        slot != nullptr ? std::stoi (ContentLoader::ReplaceBlockIdx (ValueOf (*slot), name, 0), nullptr, 10) : -1;

    const XmlAttribute* assignable = param[kMapAssignable];
    descriptor.mMapAssignable = assignable != nullptr ? BoolOf (*assignable, name, Attribute_kMapAssignable) : true;
}

// Reads three roles that exclude one another. The later checks look at the roles set before them,
// so the order decides which message a contradictory element gets.
void readMappingRoles (const ParamAttributes& param, const std::string& name, ParameterDescriptor& descriptor)
{
    if (const XmlAttribute* mapping = param[kIsMappingParam])
    {
        descriptor.mIsMappingParam = BoolOf (*mapping, name, Attribute_kIsMappingParam);
        if (descriptor.mIsMappingParam)
        {
            // The storage attributes are read after this, so an element can still take these two
            // flags away.
            descriptor.mFlags |= Flags::kFlagSavedInState | Flags::kFlagSavedInPreset;
            const std::int32_t noParameter = -1;
            // The default becomes the four bytes of an int32 -1 in the machine's byte order, in
            // place of a block that a data size may have made.
            descriptor.mData.InitData (sizeof (noParameter));
            std::memcpy (descriptor.mData.GetMutableData(), &noParameter, sizeof (noParameter));
        }
    }

    if (const XmlAttribute* amount = param[kIsMappingAmountParam])
    {
        descriptor.mIsMappingAmountParam = BoolOf (*amount, name, Attribute_kIsMappingAmountParam);
        if (descriptor.mIsMappingAmountParam && descriptor.mIsMappingParam)
            QUORVEL_THROW ("Param " + name + " can't have " + Attribute_kIsMappingParam + " and "
                           + Attribute_kIsMappingAmountParam + " at the same time.");
    }

    if (const XmlAttribute* macroName = param[kIsMacroNameParam])
    {
        descriptor.mIsMacroNameParam = BoolOf (*macroName, name, Attribute_kIsMacroNameParam);
        if (descriptor.mIsMacroNameParam)
        {
            if (descriptor.mIsMappingParam || descriptor.mIsMappingAmountParam)
                QUORVEL_THROW ("Param " + name + " can't have " + Attribute_kIsMacroNameParam + " and "
                               + Attribute_kIsMappingParam + " or " + Attribute_kIsMappingAmountParam
                               + " at the same time.");
            // Relies on the data size having been read already. The sample and indexer attributes
            // are read later, so the blocks they make do not satisfy this test.
            if (descriptor.mData.GetType() != kType_Data)
                QUORVEL_THROW (std::string ("Parameter with ") + Attribute_kIsMacroNameParam
                               + " must be a data parameter. " + "(requires attribute " + Attribute_kDataSize
                               + ")");
        }
    }
}

/** The law called kind, from the law cache. Laws live as long as the process and
    a description names few of them over and over, so this thread remembers the
    last few short names it looked up and answers them without a locked lookup.
    The memory is trivially destructible: a thread-local with a destructor would
    keep the plug-in's library from being unloaded while the thread lives. */
MappingTools::IPotardMapping* lawNamed (std::string_view kind)
{
    struct Remembered
    {
        // Holds no terminator; size gives the length, so a name of exactly 24 bytes still fits.
        char kind[24];
        std::size_t size;
        MappingTools::IPotardMapping* law;
    };
    thread_local Remembered remembered[4] = {};
    thread_local std::size_t nextToReplace = 0;

    // A null law marks a slot that holds no answer. A lookup that gave null is therefore made
    // again the next time.
    for (const auto& entry : remembered)
        if (entry.law != nullptr && std::string_view (entry.kind, entry.size) == kind)
            return entry.law;

    MappingTools::IPotardMapping* law = MappingTools::GetMapping (std::string (kind));
    // Longer names would not fit the buffer, so they are looked up in the law cache on each call.
    if (kind.size() <= sizeof (Remembered::kind))
    {
        auto& entry = remembered[nextToReplace];
        // Slots are replaced in turn, 0, 1, 2, 3 and 0 again, so the fifth different short name
        // overwrites the first.
        nextToReplace = (nextToReplace + 1) % std::size (remembered);
        std::memcpy (entry.kind, kind.data(), kind.size());
        entry.size = kind.size();
        entry.law = law;
    }
    return law;
}

void readValueMapping (const ParamAttributes& param, ParameterDescriptor& descriptor)
{
    const XmlAttribute* law = param[kMapping];
    const XmlAttribute* minimum = param[kMappingMin];
    const XmlAttribute* maximum = param[kMappingMax];
    // With none of the three attributes the descriptor keeps the mapping it came with; a minimum
    // or maximum without a law selects the linear one.
    if (law == nullptr && minimum == nullptr && maximum == nullptr)
        return;

    MappingTools::IPotardMapping* mapping =
        lawNamed (law != nullptr ? ViewOf (*law) : std::string_view (MappingTools::MappingType::sLinear));

    float low = 0.0f;
    float high = 0.0f;
    // For a law that uses tables the two bounds are not read and stay 0. Otherwise both are
    // required, and they are checked before they are dereferenced.
    if (! mapping->UsesTables())
    {
        CheckPresent (minimum, __FILE__, __LINE__, Attribute_kMappingMin);
        CheckPresent (maximum, __FILE__, __LINE__, Attribute_kMappingMax);
        low = DescriptionNumbers::LeadingFloat (ViewOf (*minimum));
        high = DescriptionNumbers::LeadingFloat (ViewOf (*maximum));
    }

    descriptor.mMapping.mMin = low;
    descriptor.mMapping.mMax = high;
    descriptor.mMapping.mPrecision = -1;
    descriptor.mMapping.mFineTunePrecision = -1;
    descriptor.mMapping.mPotardMapping = mapping;
}

// Turns at most one of five exclusive attributes into the flag word. An internal parameter gets 0
// and may carry none of them; a parameter of the VST list without one keeps the flags it came
// with.
void readVstFlags (const ParamAttributes& param, const std::string& name, bool vstList, ParameterDescriptor& descriptor)
{
    static constexpr ParamAttribute kFlagAttributes[] = {kVstNoFlag, kVstIsByPass, kVstCanAutomate,
                                                         kVstIsMidiCCHelper, kVstIsProgramChange};
    const XmlAttribute* present = nullptr;
    ParamAttribute presentId = kVstNoFlag;
    int count = 0;
    for (const ParamAttribute id : kFlagAttributes)
        if (const XmlAttribute* attribute = param[id])
        {
            present = attribute;
            presentId = id;
            ++count;
        }

    if (count > 1)
        QUORVEL_THROW (std::string ("Attributes ") + Attribute_kVstNoFlag + ", " + Attribute_kVstIsByPass + ", "
                       + Attribute_kVstCanAutomate + ", " + Attribute_kVstIsMidiCCHelper + ", and "
                       + Attribute_kVstIsProgramChange + " are exclusive.");

    if (! vstList)
    {
        if (count == 1)
            QUORVEL_THROW ("Internal parameter " + name + " can't have vst flags.");
        descriptor.mVstFlags = 0;
        return;
    }
    if (present == nullptr)
        return;

    const std::string value = ValueOf (*present);
    // The texts are compared literally, so for the no-flag and bypass attributes a word such as
    // "true" throws, just as "0" does. For automation, "0" is the one value accepted.
    if (presentId == kVstNoFlag)
    {
        if (value != "1")
            QUORVEL_THROW ("Useless parameters vstnoflag");
        descriptor.mVstFlags = 0;
    }
    else if (presentId == kVstIsByPass)
    {
        if (value != "1")
            QUORVEL_THROW ("Useless parameters bypass");
        // 0x10000 | 0x1 gives 0x10001, so a bypass parameter stays automatable.
        descriptor.mVstFlags = kInfoIsBypass | kInfoCanAutomate;
    }
    else if (presentId == kVstCanAutomate)
    {
        if (value != "0")
            QUORVEL_THROW ("Useless parameters CanAutomate");
        // Replaces the whole flag word instead of clearing one bit, so the parameter is read-only
        // and no longer automatable.
        descriptor.mVstFlags = kInfoIsReadOnly;
    }
    else if (presentId == kVstIsMidiCCHelper)
    {
        if (value == "0")
            QUORVEL_THROW ("Useless parameters IsMidiCCHelper");
        descriptor.mVstFlags = kInfoIsHidden;
    }
    else if (BoolOf (*present, name, Attribute_kVstIsProgramChange))
    {
        // A false value does not get here and leaves the flags as they were.
        descriptor.mVstFlags = kInfoIsProgramChange;
    }
}

void readUnit (const ParamAttributes& param, const std::string& name, ParameterDescriptor& descriptor)
{
    const XmlAttribute* unit = param[kUnit];
    if (unit == nullptr)
        return;

    const std::string value = ValueOf (*unit);
    const auto found = ParameterUnits::gUnitNameMap.find (value);
    // An unknown unit name throws, while an element without the attribute keeps the descriptor's
    // unit.
    if (found == ParameterUnits::gUnitNameMap.end())
        QUORVEL_THROW ("Unit not defined " + value + " for param " + name);

    descriptor.mUnit = found->second;
}

// The order settles conflicts. When both the preference attribute and the saved-in-state one are
// true, the first step clears the state and preset bits and the last sets the state bit again, so
// the value goes to the preferences file and to states, not to presets.
void readStorageFlags (const ParamAttributes& param, const std::string& name, ParameterDescriptor& descriptor)
{
    if (const XmlAttribute* prefFile = param[kSavedInPrefFile])
    {
        // A preference lives in the preferences file, not in states or presets.
        if (BoolOf (*prefFile, name, Attribute_kFlagSavedInPrefFile))
        {
            // The cast comes before the complement, so the mask is 64 bits wide and clears nothing
            // but the two named bits.
            descriptor.mFlags &= ~static_cast<std::uint64_t> (Flags::kFlagSavedInState | Flags::kFlagSavedInPreset);
            descriptor.mFlags |= Flags::kFlagSavedInPrefFile | Flags::kFlagShouldNotSetPresetModified;
        }
        else
        {
            // False takes away the preference bit alone; the state, preset and not-modified bits
            // are left as they are.
            descriptor.mFlags &= ~static_cast<std::uint64_t> (Flags::kFlagSavedInPrefFile);
        }
    }

    if (const XmlAttribute* notModified = param[kShouldNotSetPresetModified])
    {
        if (BoolOf (*notModified, name, Attribute_kShouldNotSetPresetModified))
        {
            descriptor.mFlags &= ~static_cast<std::uint64_t> (Flags::kFlagSavedInState | Flags::kFlagSavedInPreset);
            descriptor.mFlags |= Flags::kFlagShouldNotSetPresetModified;
        }
        else
        {
            descriptor.mFlags &= ~static_cast<std::uint64_t> (Flags::kFlagShouldNotSetPresetModified);
        }
    }

    // Explicit choices come last, so they can restore what the two above cleared.
    static constexpr struct
    {
        ParamAttribute attribute;
        std::uint64_t flag;
    } kSimpleFlags[] = {
        {kSavedInState, Flags::kFlagSavedInState},
        {kSavedInPreset, Flags::kFlagSavedInPreset},
        {kIgnoreOnLoad, Flags::kFlagIgnoreOnLoad},
        {kResetOnPresetLoad, Flags::kFlagResetOnPresetLoad},
    };
    // An absent attribute leaves its bit alone, while a present one either sets or clears it.
    for (const auto& simple : kSimpleFlags)
        if (const XmlAttribute* attribute = param[simple.attribute])
            setFlag (descriptor, simple.flag, BoolOf (*attribute, name, kParamAttributeNames[simple.attribute]));
}

// Comes after the defaults, so a data block made here replaces what a data size or a normalized
// default left in mData.
void readSampleAttributes (const ParamAttributes& param, const std::string& name, ParameterDescriptor& descriptor)
{
    if (const XmlAttribute* listener = param[kEngineListener])
        descriptor.mEngineListener = BoolOf (*listener, name, Attribute_kEngineListener);

    if (const XmlAttribute* indexer = param[kIsFilePathIndexer])
    {
        const bool isIndexer = BoolOf (*indexer, name, Attribute_kIsFilePathIndexer);
        const XmlAttribute* capacity = param[kFilePathIndexerMaxPathsCount];
        // Without a capacity attribute, -1 is handed to the indexer.
        makeFilePathIndexerDefault (descriptor,
                                    capacity != nullptr ? DescriptionNumbers::LeadingInt (ValueOf (*capacity)) : -1);
        setFlag (descriptor, Flags::kFlagIsFilePathIndexer, isIndexer);
    }

    if (const XmlAttribute* object = param[kIsAudioSampleObject])
    {
        setFlag (descriptor, Flags::kFlagIsAudioSampleObject, BoolOf (*object, name, Attribute_kIsAudioSampleObject));
        makeDataParameter (descriptor, kAudioSampleObjectSize);
    }

    if (const XmlAttribute* path = param[kIsAudioSamplePath])
    {
        setFlag (descriptor, Flags::kFlagIsAudioSamplePath, BoolOf (*path, name, Attribute_kIsAudioSamplePath));
        makeDataParameter (descriptor, kAudioSamplePathSize);
    }
}
} // namespace

const ParameterDescriptor& ContentLoader::ParamTagPrototype()
{
    return defaultDescriptor();
}

// Gives a complete descriptor by value for a single read, starting from the prototype and leaving
// out the repetition tag.
ParameterDescriptor ContentLoader::ReadOneParamTag (const XmlNode& param, const SPredefinedInfo& info, bool vstList,
                                                    const std::string& namePrefix, const std::string& displayPrefix,
                                                    bool underscore)
{
    ParameterDescriptor descriptor (defaultDescriptor());
    ReadOneParamTagInto (param, info, vstList, namePrefix, displayPrefix, underscore, descriptor);
    return descriptor;
}

// Expects descriptor to equal the prototype on entry, since absent attributes write nothing. A
// fault throws at once and leaves it partly filled, which is why the block walk discards it in
// that case.
void ContentLoader::ReadOneParamTagInto (const XmlNode& param, const SPredefinedInfo& info, bool vstList,
                                         const std::string& namePrefix, const std::string& displayPrefix,
                                         bool underscore, ParameterDescriptor& descriptor,
                                         RepeatedParamTag* repeated)
{
    const ParamAttributes attributes (param);
    CheckPresent (attributes[kName], __FILE__, __LINE__, Attribute_kName);
    const std::string_view ownName = ViewOf (*attributes[kName]);
    const XmlAttribute* displayAttribute = attributes[kDisplayName];
    // The fallback is the bare name, so the text still gets the display prefix and not the name
    // prefix.
    const std::string_view displayText = displayAttribute != nullptr ? ViewOf (*displayAttribute) : ownName;
    readNames (ownName, displayText, namePrefix, displayPrefix, underscore, descriptor);
    // A reference into the descriptor that is used by nearly all the steps below; one that renamed
    // the parameter would change their messages and placeholder lookups.
    const std::string& name = descriptor.Name();

    // Has to run before the items are read, whose check for missing processor values depends on
    // mTransmitToEngine.
    readProcessorBinding (attributes, name, namePrefix, descriptor);

    // Value kind: data block, discrete items or plain float.
    if (const XmlAttribute* dataSize = attributes[kDataSize])
    {
        if (vstList)
            QUORVEL_THROW ("Param Data not allowed in vst params " + name);
        // A data size takes precedence: items under the same element are then not read.
        makeDataParameter (descriptor, readDataSize (ValueOf (*dataSize), name));
    }
    else if (param.first_node() != nullptr
             && (FirstChild (param, kXmlNodeItem) != nullptr || FirstChild (param, kXmlNodeItemList) != nullptr))
    {
        ReadDiscreteParamsAttributes (param, info, descriptor);
    }

    // Offset -1 makes an id taken from the block number start at zero: "IDX_osc" under "osc2_tune"
    // gives 1. A plain number has no placeholder and is used as written.
    if (const XmlAttribute* singleId = attributes[kSingleId])
        descriptor.mSingleId = std::stoi (ReplaceBlockIdx (ValueOf (*singleId), name, -1), nullptr, 10);

    const XmlAttribute* midiAssignable = attributes[kMidiAssignable];
    if (! vstList)
    {
        if (midiAssignable != nullptr)
            QUORVEL_THROW ("An internal parameter cannot be midiassignable : " + name);
        descriptor.mMidiAssignable = false;
    }
    else if (midiAssignable != nullptr)
        descriptor.mMidiAssignable = BoolOf (*midiAssignable, name, Attribute_kMidiAssignable);

    readMacroMapping (attributes, name, descriptor);
    readMappingRoles (attributes, name, descriptor);

    // Follows the items so that it wins over a default item. It sets the reset value as well,
    // which an explicit reset attribute further down may replace.
    if (const XmlAttribute* defaultValue = attributes[kDefaultValueNormalized])
    {
        const float value = DescriptionNumbers::LeadingFloat (ViewOf (*defaultValue));
        descriptor.mData.SetFloat (value);
        descriptor.mResetValueNormalized = value;
    }
    if (const XmlAttribute* resetable = attributes[kResetable])
        descriptor.mResetable = BoolOf (*resetable, name, Attribute_kResetable);
    if (const XmlAttribute* resetValue = attributes[kResetValueNormalized])
        descriptor.mResetValueNormalized = DescriptionNumbers::LeadingFloat (ViewOf (*resetValue));
    if (const XmlAttribute* unitId = attributes[kVstUnitId])
        descriptor.mVstUnitId = DescriptionNumbers::LeadingInt (ValueOf (*unitId));

    readValueMapping (attributes, descriptor);
    readVstFlags (attributes, name, vstList, descriptor);
    readUnit (attributes, name, descriptor);
    readStorageFlags (attributes, name, descriptor);
    readSampleAttributes (attributes, name, descriptor);

    auto& log = logger();
    // Tested here so that ToString runs only when the message is wanted.
    if (log.isLevelActive (kCategory, eLogInfo))
        log.buildLog (kCategory, eLogInfo, NameOf (param), ": ", descriptor.ToString());

    // The tag keeps the texts without prefixes, as views into the document, which must stay alive
    // as long as the tags are used. A null element, set when a single id or mappable attribute is
    // present, makes the walk read the param in full under the next repetition.
    if (repeated != nullptr)
    {
        // Attributes that name the repetition ("IDX_") are read again under each.
        const bool sameInEveryRepetition = attributes[kSingleId] == nullptr && attributes[kMappable] == nullptr;
        const XmlAttribute* engineName = attributes[kProcessorParamName];
        *repeated = {sameInEveryRepetition ? &param : nullptr, ownName, displayText,
                     engineName != nullptr ? ViewOf (*engineName) : std::string_view(), attributes[kParamId]};
    }
}

// descriptor must be a copy of the one made for the same element one repetition earlier, and
// repeated.mElement must not be null. The name, the display name and, if needed, the engine name
// are rewritten: "osc1_tune" becomes "osc2_tune" in place, since the length is the same.
void ContentLoader::ReadRepeatedParamTagInto (const RepeatedParamTag& repeated, const std::string& namePrefix,
                                              const std::string& displayPrefix, bool underscore,
                                              ParameterDescriptor& descriptor, bool logged)
{
    // Nothing else of an element depends on the repetition it is read under,
    // and the first read of it threw whatever it could throw.
    readNames (repeated.mOwnName, repeated.mDisplayText, namePrefix, displayPrefix, underscore, descriptor);
    // Without transmission to the engine the copied marker name is already right. With it, the
    // full read has made sure that an engine name was given, so mEngineName holds that attribute's
    // text.
    if (descriptor.mBinding.mTransmitToEngine)
        readEngineParamName (repeated.mEngineName, descriptor.Name(), namePrefix, descriptor);

    if (logged)
        logger().buildLog (kCategory, eLogInfo, NameOf (*repeated.mElement), ": ", descriptor.ToString());
}

} // namespace WrapperLib
} // namespace Quorvel
