#pragma once

#include "Params/ControllerId.h"
#include "Params/IParamListener.h"
#include "Params/MappingRecords.h"
#include "Params/MappingSnapshotPublisher.h"
#include "Params/MappingSnapshotReader.h"
#include "Params/OptionalParamIds.h"
#include "Params/ParamIdSpace.h"
#include "PresetManager/IPresetManager.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
class IParamManager;
class InstrumentParamDescProxy;
class MappingSelector;
class ParamInterface;
class ParamValue;

/** Macro and controller-tab mapping: lets the mappable parameters of slot 0 (macros
    with several bipolar mappings, single-mapping knobs that mirror their
    destination) drive parameters of the instruments in the three slots. The
    chosen destinations live in ordinary mapping parameters, so presets carry them.

    One per edit controller; everything runs on its message thread except the
    audio-thread entries (CopyBaseValueList and the GetAllDestinations...
    functions), which hand over to a MappingSnapshotReader: it reads the
    immutable snapshot published atomically and never locks, waits or
    allocates beyond the caller's vectors' capacity. */
class ParamMappingMgr : public IParamListener
    , public JuceQuorvelLib::IPresetManager::IListener
{
public:
    using MappableAmountList = MappingSnapshotReader::MappableAmountList;
    using BaseValueList = MappingSnapshotReader::BaseValueList;

    static constexpr std::uint32_t kNoParam = MappingSnapshotReader::kNoParam;

    ParamMappingMgr (IParamManager& paramManager, InstrumentParamDescProxy& paramDescProxy);

    /** Frees the members; Terminate() must have run before. */
    ~ParamMappingMgr() override;

    //==============================================================================
    // Life cycle and slots

    /** Reads the mapping description, finds the mappables and macros of slot 0
        and registers the manager with the preset manager and the mode parameters. */
    void Init (JuceQuorvelLib::IPresetManager* presetManager);

    /** Undoes Init's registrations. */
    void Terminate();

    /** Empties one slot's tables and the mappings of other slots that point into it. Always true. */
    bool TerminateSlot (std::uint32_t slot);

    /** Builds one slot's tables for the instrument now in it; false for a slot above 2. */
    bool InitializeSlot (std::uint32_t slot, JuceQuorvelLib::InstrumentId instrument);

    /** Reads the stored destinations of the current slot and fills defaults. */
    void LoadCurrentSlot();

    void PresetManagerChanged() override {}
    void PresetCurrentChanged() override;

    /** Registers the manager as listener of one parameter on behalf of the current slot. */
    void AddNewParamAsListener (std::uint32_t paramId);

    /** Remembers a selector widget of a mappable of slot 0 (nothing for another name). */
    void RecordParamSelector (const std::string& mappableName, MappingSelector* selector);

    /** Forgets a selector everywhere; selectors call it when they are destroyed. */
    void ForgetParamSelector (MappingSelector* selector);

    /** The "Macro Edited" parameter as a macro number (0 none; -1 when it does not exist). */
    std::int32_t GetMacroEdited() const;
    void SetMacroEdited (std::uint32_t macro);

    /** The page of a family type in the current slot; throws std::out_of_range for an unknown type. */
    std::uint32_t GetCurrentMappingPage (SMappingParamInfo::MappingType type) const;

    /** The mappable a mapping (amount) parameter of a slot belongs to. */
    bool GetMappableParamIdFromMappingParam (const std::string& name, std::uint32_t& mappableId, std::uint32_t slot) const;
    bool GetMappableParamIdFromAmountParam (const std::string& name, std::uint32_t& mappableId, std::uint32_t slot) const;

    /** Reads the mapping description file below the resources folder. */
    bool LoadConfig();

    //==============================================================================
    // Value propagation (message thread)

    void ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId origin) override;

    /** Moves every destination of a mappable after its value changed; the edit
        controller calls it for every change of a mappable parameter. */
    void ApplyMappableParamValue (std::uint32_t mappableId, const ParamValue& value, ControllerId origin);

    /** Recomputes one destination of a mappable. */
    void ApplyMappableParamValueOnMapped (std::uint32_t mappableId, const ParamValue& value, std::uint32_t mappedId,
                                          ControllerId origin, bool excludeSource, bool fromAmount);

    /** Appends the (mappable, amount) pairs of every mapping that points at mappedId. */
    void GetAllMappablesAndAmountsForMapped (std::uint32_t mappedId, MappableAmountList& out) const;

    /** The sum of the bipolar contributions of list, leaving out the mappable excluded. */
    float GetTotalMacroContribution (const MappableAmountList& list, std::uint32_t excluded) const;

    float GetBaseValue (std::uint32_t mappableId, const ParamValue& value, std::uint32_t mappedId,
                        const MappableAmountList& list, BaseValueList& baseValues) const;
    float GetBaseValueForMappedIdAndInitBaseValueIfNeeded (std::uint32_t mappedId, float current,
                                                           BaseValueList& list) const;
    void UpdateBaseValueForMappedIdAndInitBaseValueIfNeeded (std::uint32_t mappedId, float value,
                                                             BaseValueList& list) const;

    /** A direct change of a mapped parameter becomes its new base value. */
    void UpdateMappablesValue (std::uint32_t mappedId, const ParamValue& value);

    /** Moves the knobs that mirror mappedId to value. */
    void UpdateMirroredParamValues (const MappableAmountList& list, const ParamValue& value, std::uint32_t mappedId);

    /** The message thread's base values (mapped id, base). */
    const BaseValueList& GetBaseValues() const noexcept { return mBaseValues; }

    //==============================================================================
    // Audio thread (real-time safe; through MappingSnapshotReader only)

    /** The audio thread's reader of the published snapshot. */
    const MappingSnapshotReader& GetAudioReader() const noexcept { return mAudioReader; }

    /** Appends the published base values to out. */
    void CopyBaseValueList (BaseValueList& out) const { mAudioReader.CopyBaseValueList (out); }

    /** The values that every destination of a mappable takes for value, including
        destinations that are mappables themselves (chains stop at a mappable
        already on the chain). Appends to destinations and baseValues; scratch is
        overwritten. Allocates only when a vector outgrows its capacity. */
    void GetAllDestinationsParamIdsAndValueForMappable (std::uint32_t mappableId, const ParamValue& value,
                                                        BaseValueList& destinations, BaseValueList& baseValues,
                                                        MappableAmountList& scratch) const;

    void GetAllDestinationsParamIdsAndValueOnMapped (std::uint32_t mappableId, const ParamValue& value,
                                                     std::uint32_t mappedId, BaseValueList& destinations,
                                                     BaseValueList& baseValues, MappableAmountList& scratch) const;

    /** Snapshots waiting for the audio thread to leave them (for tests). */
    std::size_t GetNbRetiredSnapshots() const noexcept { return mSnapshots.GetNbRetired(); }

    //==============================================================================
    // Map-assign mode and names

    /** Chooses the source of map-assign mode; returns the current source. */
    std::uint32_t SetCurrentMappableParamId (std::uint32_t paramId, bool publishTarget);

    /** Maps the current source to a destination. */
    void SetNewMappedParamId (std::uint32_t paramId);

    /** Changes one mapping (kNoParam: none; index -1: the only mapping of a knob). */
    void SetMappedParameterModel (std::uint32_t mappableId, std::uint32_t mappedId, std::int32_t mappingIndex);

    /** The same by names; true when mappedName names a parameter. */
    bool SetMappedParameterNameFromGui (const std::string& mappableName, const std::string& mappedName,
                                        std::int32_t mappingIndex, std::uint32_t indirection);

    /** Writes and reads one mapping parameter's destination. */
    void SetMappedParamId (std::uint32_t mappingParamId, std::int32_t slot, std::uint32_t paramId);
    std::uint32_t GetMappedParamId (std::uint32_t mappingParamId, std::int32_t slot) const;

    bool GetMappedParameter (std::uint32_t mappableId, std::uint32_t& out) const;
    bool GetMappedParameter (std::uint32_t mappableId, std::uint32_t& out, std::size_t index) const;
    bool GetMappedParameter (std::uint32_t mappableId, const SMappableInfo& info, std::uint32_t& out,
                             std::size_t index) const;
    bool GetAllMappedParameter (std::uint32_t mappableId, std::vector<std::uint32_t>& out) const;

    bool GetMappingAndAmountFromMappableParamId (std::uint32_t mappableId, std::size_t index,
                                                 std::uint32_t& mappingParamId, std::uint32_t& amountParamId) const;

    /** The destinations a selector may offer, as (parameter name, text to show). */
    std::vector<std::pair<std::string, std::string>> GetAvailablesParamNames (std::uint32_t mappableId, bool showPrefix,
                                                                              std::int32_t, std::int32_t);
    std::vector<std::pair<std::string, std::string>> GetAvailablesParamNames (const std::string& mappableName,
                                                                              bool showPrefix, std::int32_t,
                                                                              std::int32_t);

    bool IsAssignedToAMacro (std::uint32_t paramId, std::uint32_t& macroNumber) const;
    bool IsAssignedToAMacro (const std::string& name, std::uint32_t& macroNumber) const;

    void UpdateText (std::uint32_t mappableId, std::uint32_t mappedId, std::int32_t mappingIndex);
    void UpdateDisplayName (std::uint32_t mappableId);
    std::string GetMappedDisplayName (std::uint32_t paramId, bool withPrefix) const;
    void GetMappedDisplayNameAndPrefix (std::uint32_t paramId, std::string& name, std::string& prefix) const;

    //==============================================================================
    // Read access for tests and the controller

    static std::string GetMappingFamily (const std::string& name);
    static std::string RemoveIdx (const std::string& name) { return GetMappingFamily (name); }
    static bool IsMirroredMappable (const std::pair<std::uint32_t, std::uint32_t>& entry) noexcept
    {
        return entry.first != kNoParam && entry.second == kNoParam;
    }

    const std::vector<SMappingParamInfo>& GetMappingParamInfos() const noexcept { return mMappingParamInfos; }
    const std::map<std::uint32_t, SMappableInfo>& GetMappables() const noexcept { return mMappables; }
    const SControllerTabInfo& GetControllerTab (std::uint32_t slot) const { return mControllerTabs.at (slot); }
    const std::vector<std::uint32_t>& GetMacroParamIds() const noexcept { return mMacroParamIds; }
    const std::vector<std::uint32_t>& GetMacroNameParamIds() const noexcept { return mMacroNameParamIds; }
    const std::vector<std::string>& GetMacroNames() const noexcept { return mMacroNames; }
    bool IsMapAssignModeOn() const noexcept { return mMapAssignModeOn; }
    bool IsMacroAssignModeOn() const noexcept { return mMacroAssignModeOn; }
    std::uint32_t GetCurrentMappableParamId() const noexcept { return mCurrentMappableParamId; }
    std::int32_t GetCurrentControllerTab() const noexcept { return mCurrentControllerTab; }
    std::uint32_t GetCurrentSlot() const noexcept { return mCurrentSlot; }

private:
    /** Defers snapshot rebuilds to the end of the outermost operation. */
    class SnapshotBatch
    {
    public:
        explicit SnapshotBatch (ParamMappingMgr& owner)
            : mOwner (owner)
        {
            ++mOwner.mSnapshotBatchDepth;
            mOwner.mSnapshotDirty = true;
        }

        ~SnapshotBatch()
        {
            if (--mOwner.mSnapshotBatchDepth == 0 && mOwner.mSnapshotDirty)
                mOwner.rebuildSnapshot();
        }

        SnapshotBatch (const SnapshotBatch&) = delete;
        SnapshotBatch& operator= (const SnapshotBatch&) = delete;

    private:
        ParamMappingMgr& mOwner;
    };

    /** Marks an id as being on the current chain for the guard's lifetime; a
        chain that comes back to an id already on it is refused, so mappings that
        form a loop never recurse without end. */
    class ChainGuard
    {
    public:
        ChainGuard (std::vector<std::uint32_t>& chain, std::uint32_t id);
        ~ChainGuard();
        bool Entered() const noexcept { return mEntered; }

        ChainGuard (const ChainGuard&) = delete;
        ChainGuard& operator= (const ChainGuard&) = delete;

    private:
        std::vector<std::uint32_t>& mChain;
        bool mEntered = false;
    };

    // Parameter access
    ParamInterface* findParam (std::uint32_t paramId) const;
    ParamInterface* optionalParam (OptionalParamIds::Optional which) const;
    std::uint32_t optionalId (OptionalParamIds::Optional which) const;
    float floatValueOf (std::uint32_t paramId) const;
    float floatValueOf (const ParamInterface* parameter) const;
    void setFloat (std::uint32_t paramId, float value, ControllerId origin);
    void setOptional (OptionalParamIds::Optional which, float value);
    std::uint32_t readStoredDestination (std::uint32_t mappingParamId) const;
    std::uint32_t vstParamOfSlot (std::int32_t slot, std::uint32_t index) const;
    std::uint32_t resolveStored (std::uint32_t stored, std::int32_t destSlot) const;
    std::int32_t slotOfMappable (const SMappableInfo& info) const;
    const SMappingParamInfo* findFamily (const std::string& name) const;
    const SMappableInfo* findMappable (std::uint32_t id) const;
    bool lookUpSlot0 (const std::string& name, std::uint32_t& id) const;
    void listenTo (std::uint32_t paramId);
    void stopListening (std::uint32_t paramId);
    void forEachModeParameter (bool listen);
    void updateAllSelectorTexts (const std::string& text);
    /** Every recorded selector shows the mapping it stands for now. */
    void showAllCurrentMappings();
    void selectEditedMacro();
    bool isSinglePreset() const;
    std::int32_t macroAssignMappingIndex() const;
    std::string macroName (std::uint32_t mappableId) const;
    /** What a selector shows for a destination: its display name, after the slot's prefix when asked; "" for none. */
    std::string selectorText (const SMappableInfo& info, std::uint32_t mappedId, bool withPrefix) const;
    /** Sets a selector's text to the mapping it shows now ("-" for none, a macro's name for a whole macro). */
    void showCurrentMapping (std::uint32_t mappableId, MappingSelector& selector) const;
    void getMappedDisplayNameAndPrefix (std::uint32_t paramId, std::string& name, std::string& prefix,
                                        std::size_t depth) const;
    bool isAssignedToAMacro (std::uint32_t paramId, std::uint32_t& macroNumber, std::size_t depth) const;
    std::uint32_t setCurrentMappableParamId (std::uint32_t paramId, bool publishTarget, std::size_t depth);
    bool findMappableForParam (const std::string& name, std::uint32_t& mappableId, std::uint32_t slot,
                               bool amount) const;
    void storeBase (std::uint32_t mappedId, float base);
    void eraseBase (std::uint32_t mappedId);

    // Audio snapshot
    void rebuildSnapshot();
    void storeSnapshotValue (std::uint32_t paramId, const ParamValue& value);

    /** The last slot, signed like the slot numbers of mapping families (-1, -2 mean no fixed slot). */
    static constexpr std::int32_t kLastSlot = static_cast<std::int32_t> (ParamIdSpace::kNbSlots) - 1;

    IParamManager& mParamManager;
    JuceQuorvelLib::IPresetManager* mPresetManager = nullptr;
    InstrumentParamDescProxy& mParamDescProxy;
    std::vector<SMappingParamInfo> mMappingParamInfos;
    bool mMapAssignModeOn = false;
    bool mMacroAssignModeOn = false;
    std::uint32_t mCurrentMappableParamId = kNoParam;
    std::vector<std::uint32_t> mMacroParamIds;
    std::vector<std::uint32_t> mMacroNameParamIds;
    std::vector<std::string> mMacroNames;
    std::int32_t mCurrentControllerTab = 0;
    std::uint32_t mCurrentSlot = 0;
    std::map<std::uint32_t, SMappableInfo> mMappables;
    std::map<std::uint32_t, std::vector<MappingSelector*>> mParamSelectors;
    BaseValueList mBaseValues;
    std::array<SControllerTabInfo, ParamIdSpace::kNbSlots> mControllerTabs;

    // Ids on the current propagation chain: a mapping that leads back onto one stops there.
    std::vector<std::uint32_t> mPropagationChain;
    std::vector<std::uint32_t> mBaseUpdateChain;
    std::vector<std::uint32_t> mDisplayNameChain;

    MappingSnapshotPublisher mSnapshots;
    MappingSnapshotReader mAudioReader{mSnapshots};
    int mSnapshotBatchDepth = 0;
    bool mSnapshotDirty = false;

    ParamMappingMgr (const ParamMappingMgr&) = delete;
    ParamMappingMgr& operator= (const ParamMappingMgr&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
