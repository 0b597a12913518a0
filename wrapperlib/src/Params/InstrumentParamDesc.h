#pragma once

#include "Params/ParameterDescriptor.h"
#include "Params/VSTParamIds.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** All parameter descriptors of one instrument: the VST list, the internal list,
    and their indexes by name, by VST3 controller number and by engine id.

    Ids here are per-instrument ("slot parameter ids"): the list index, with bit
    31 set for the internal list. Filled once by the description reader; after
    that the lists never change size and are read from the message and the audio
    thread, so the lookups used while processing allocate nothing.

    The MIDI CC helpers, the same thousands of descriptors in every player
    description, may be a run of descriptors that every instance shares
    (AppendSharedMidiCCHelpers) instead of copies of its own. They answer like
    the others; only their names are found without the name index. */
class InstrumentParamDesc
{
public:
    /** The value of mFirstMIDIHelper while no helper was added. */
    static constexpr std::uint32_t kUnsetIndex = 0xFFFFFFFFu;

    InstrumentParamDesc() = default;

    void SetDescriptorVersion (std::uint8_t major, std::uint8_t minor, std::uint8_t patch);
    void SetInstrumentVersionString (const std::string& version);

    /** Reserve room; no other effect. */
    void AllocateVSTDescriptors (std::size_t count);
    void AllocateInternalDescriptors (std::size_t count);

    /** Appends to the VST list and indexes the name; the first descriptor added
        with isFirstMidiHelper set becomes the first MIDI CC helper. */
    void AddVstDescriptor (const ParameterDescriptor& descriptor, bool isFirstMidiHelper);
    void AddVstDescriptor (ParameterDescriptor&& descriptor, bool isFirstMidiHelper);

    /** Appends to the internal list; the name maps to index | 0x80000000. */
    void AddInternalDescriptor (const ParameterDescriptor& descriptor);
    void AddInternalDescriptor (ParameterDescriptor&& descriptor);

    /** Appends a copy of prototype to the VST list (vstList) or the internal
        list without indexing its name, to be filled in place: a description
        reader builds each descriptor where it stays. IndexLastDescriptor (which
        does what the Add functions do with the name) or RemoveLastDescriptor
        must follow before anything else changes the lists. IndexLastDescriptor
        answers the id the name answered before (kUnsetIndex for a new name), so
        that a reader checks and indexes a name in one lookup; right after it,
        UnindexLastDescriptor with that id takes the indexing back. */
    ParameterDescriptor& AppendUnindexedDescriptor (bool vstList, const ParameterDescriptor& prototype);
    /** The same with a default descriptor. */
    ParameterDescriptor& AppendUnindexedDescriptor (bool vstList);
    std::uint32_t IndexLastDescriptor (bool vstList, bool isFirstMidiHelper);
    void UnindexLastDescriptor (bool vstList, std::uint32_t previousId);
    void RemoveLastDescriptor (bool vstList);

    /** A table of descriptors made on demand, which outlives every description. */
    using SharedTable = const std::vector<ParameterDescriptor>& (*) ();

    /** Appends the kNbMidiCCHelpers MIDI CC helpers as a shared table's
        descriptors: helpers as described, unlearnable's the same after
        DisableMidiAssign, asked for only then. Both outlive every description.
        The first of them becomes the first MIDI CC helper. The caller has made
        sure that no name of the description is a helper's (HasMidiCCHelperNamesake). */
    void AppendSharedMidiCCHelpers (const std::vector<ParameterDescriptor>& helpers, SharedTable unlearnable);

    /** Whether a descriptor added so far carries a MIDI CC helper's name. */
    bool HasMidiCCHelperNamesake() const noexcept { return mHelperNamesakes != 0; }

    /** Links a parameter to a VST3 MIDI controller number. A linked VST parameter
        loses automation and MIDI learn, since the host's controller drives it. */
    void LinkParamToSteinbergId (const std::string& name, std::int32_t controllerNumber);

    /** The per-instrument id of an exact name; false (id untouched) when unknown. */
    bool GetParamIdFromName (std::string_view name, std::uint32_t& slotParamId) const;

    /** The descriptor at index of the VST list (vstList) or the internal list,
        without the range check of GetDescriptor: index must be in range. */
    const ParameterDescriptor& ListDescriptor (bool vstList, std::size_t index) const noexcept
    {
        return vstList ? vstAt (index) : mInternalParamDescriptors[index];
    }

    std::size_t GetVstParametersSize() const noexcept { return mVstParamDescriptors.size() + mSharedHelperCount; }
    std::size_t GetInternalParametersSize() const noexcept { return mInternalParamDescriptors.size(); }

    /** The descriptor of a per-instrument id; the default descriptor, after an
        error log, when out of range. Do not keep the reference across additions. */
    const ParameterDescriptor& GetDescriptor (std::uint32_t slotParamId) const;
    /** The description's own descriptor of an id, to edit in place; null when
        out of range or a shared MIDI CC helper, which every description refers to. */
    ParameterDescriptor* EditDescriptor (std::uint32_t slotParamId) noexcept;

    /** Records the engine's id of a parameter (and the reverse link). False,
        logged, when out of range or a shared MIDI CC helper, which no engine has. */
    bool SetDescriptorPlugInsBinding (std::uint32_t slotParamId, std::int32_t engineParamId);

    /** The per-instrument id bound to an engine id; false when unbound. */
    bool GetParamIdFromProcessorParamId (std::uint32_t engineParamId, std::uint32_t& slotParamId) const;

    /** Marks a parameter whose engine value is read back. */
    void AddEngineListenerParam (std::uint32_t slotParamId);
    const std::set<std::uint32_t>& GetEngineListenersParamIds() const noexcept { return mEngineListenerParamIds; }

    /** 0 and the per-instrument id linked to the controller number; 1 (after an info log) when none. */
    int GetParamIdFromSteinbergId (std::int32_t controllerNumber, std::uint32_t& slotParamId) const;

    /** Forbids MIDI learn on every VST parameter, even where the description asks for it
        with "midiassignable": an instrument played in slot 1 or 2 takes no MIDI CC
        assignment. */
    void DisableMidiAssign();

    void GetDescriptorVersion (std::uint8_t& major, std::uint8_t& minor, std::uint8_t& patch) const;

    /** major << 16 | minor << 8 | patch; 0xFFFFFF when never set. */
    std::uint32_t GetDescriptorVersion() const noexcept;

    static constexpr std::uint32_t EncodeVersion (std::uint8_t major, std::uint8_t minor, std::uint8_t patch) noexcept
    {
        return static_cast<std::uint32_t> (major) << 16 | static_cast<std::uint32_t> (minor) << 8 | patch;
    }

    std::string GetInstrumentVersionString() const { return mInstrumentVersion; }

    /** VST index of the first MIDI CC helper; kUnsetIndex, with an assertion log, when none. */
    std::uint32_t GetFirstMIDICCHelperVstIndex() const;

    /** VST index of a reserved VST parameter; kUnsetIndex when the description has no helpers. */
    std::uint32_t GetVstReservedParamId (VSTParamIds::Reserved which) const noexcept;

private:
    /** One entry of the name index: a per-instrument id and the hash of its name. */
    struct NameSlot
    {
        std::uint32_t id = kUnsetIndex;
        std::uint32_t hash = 0;
    };

    /** A VST descriptor by list index (in range): its own, or a shared helper. */
    const ParameterDescriptor& vstAt (std::size_t index) const noexcept
    {
        if (index < mSharedHelpersAt)
            return mVstParamDescriptors[index];
        const auto offset = index - mSharedHelpersAt;
        return offset < mSharedHelperCount ? mSharedHelpers[offset] : mVstParamDescriptors[index - mSharedHelperCount];
    }
    /** The description's own VST descriptor at a list index; null for a shared helper. */
    ParameterDescriptor* ownVstAt (std::size_t index) noexcept;

    static std::uint32_t hashName (std::string_view name) noexcept;
    const std::string& nameOf (std::uint32_t slotParamId) const noexcept;

    /** The entry holding name, or the free entry where it would go. */
    std::size_t findNameSlot (std::string_view name, std::uint32_t hash) const noexcept;

    /** Indexes the name of a descriptor already in its list; a name indexed
        before now answers this id. Answers the id it answered before, or kUnsetIndex. */
    std::uint32_t indexName (std::uint32_t slotParamId);

    /** Room for count names in all, so that adding them never rehashes. */
    void reserveNames (std::size_t count);

    std::vector<ParameterDescriptor> mVstParamDescriptors;
    std::map<std::int32_t, std::uint32_t> mSteinbergIdToParamId;
    std::vector<ParameterDescriptor> mInternalParamDescriptors;
    std::set<std::uint32_t> mEngineListenerParamIds;
    std::string mInstrumentVersion;
    ParameterDescriptor mDefaultDescriptor;
    std::uint32_t mFirstMIDIHelper = kUnsetIndex;
    std::uint8_t mVersionMajor = 255;
    std::uint8_t mVersionMinor = 255;
    std::uint8_t mVersionPatch = 255;
    // The name index: open addressing with linear probing over ids, at most
    // three quarters full, its size a power of two: small enough to stay in the
    // cache while a read streams thousands of descriptors past it. Names are
    // compared with the descriptors' own, so indexing copies no text and a
    // lookup by string_view allocates nothing.
    std::vector<NameSlot> mNameSlots;
    std::size_t mNamedCount = 0;
    /** Indexed names that are a MIDI CC helper's. */
    std::size_t mHelperNamesakes = 0;
    // The shared helpers: mSharedHelperCount descriptors from list index
    // mSharedHelpersAt on, and the table DisableMidiAssign turns them into.
    const ParameterDescriptor* mSharedHelpers = nullptr;
    SharedTable mUnlearnableHelpers = nullptr;
    std::size_t mSharedHelpersAt = kUnsetIndex;
    std::size_t mSharedHelperCount = 0;
    std::map<std::uint32_t, std::uint32_t> mProcessorParamIdToParamId;
};

} // namespace WrapperLib
} // namespace Quorvel
