#pragma once

#include "Params/ParamValue.h"
#include "Params/ParameterUnits.h"
#include "Params/SBindingInfo.h"
#include "math/mapping/Mapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** The items of a discrete parameter: their texts and the engine value of each
    (no values: the items are numbered from 0). */
struct DiscreteItems
{
    std::vector<std::string> mTexts;
    std::vector<std::uint32_t> mProcessorValues;
};

/** What a macro parameter drives: the names of the first of its mapping
    parameters and of the first of its amount parameters. */
struct MacroTargets
{
    std::string mMappingParamName;
    std::string mAmountParamName;
};

/** The static description of one parameter as an instrument description
    declares it. A plain value type: a copy copies everything, its mapping
    shares the law with the source (laws belong to the mapping cache) and shared
    names stay shared (they belong to a table of the process), and so do the
    items and the macro targets, which never change once read. */
class ParameterDescriptor
{
public:
    /** Persistence and behaviour flags of mFlags. */
    enum Flags : std::uint64_t
    {
        kFlagSavedInState = 0x1,
        kFlagSavedInPreset = 0x2,
        kFlagSavedInPrefFile = 0x4,
        kFlagTransmittedToProcessor = 0x8,
        kFlagShouldNotSetPresetModified = 0x10,
        kFlagIgnoreOnLoad = 0x20,
        kFlagIsFilePathIndexer = 0x40,
        kFlagIsAudioSampleObject = 0x80,
        kFlagIsAudioSamplePath = 0x100,
        kFlagResetOnPresetLoad = 0x200
    };

    /** Default normalised value of a descriptor. */
    static constexpr float kDefaultValue = 0.5f;

    ParameterDescriptor();
    ParameterDescriptor (const ParameterDescriptor&) = default;
    ParameterDescriptor (ParameterDescriptor&&) = default;
    ParameterDescriptor& operator= (const ParameterDescriptor&) = default;
    ParameterDescriptor& operator= (ParameterDescriptor&&) = default;
    ~ParameterDescriptor() = default;

    /** "Name <name> , Bind {<processor>, <engine name>: <engine id>}", for debug logs. */
    std::string ToString() const;

    /** True when every bit of mask is set in mFlags. */
    bool HasFlags (std::uint64_t mask) const noexcept { return (mFlags & mask) == mask; }

    /** The unique key of every name lookup; empty for "no parameter". */
    const std::string& Name() const noexcept { return mSharedName != nullptr ? *mSharedName : mName; }
    /** The title the host shows. */
    const std::string& DisplayName() const noexcept { return mSharedName != nullptr ? *mSharedName : mDisplayName; }

    void SetName (std::string name);
    void SetDisplayName (std::string name);

    /** The names to build in place; the other name is kept as it was. */
    std::string& EditName();
    std::string& EditDisplayName();

    /** Name and display name both become name, referred to and not copied: the
        thousands of MIDI CC helpers of every description take their names from
        one table of the process instead of two allocations each. name must
        outlive the descriptor and its copies. */
    void ShareNames (const std::string& name) noexcept;

    /** The item texts of a discrete parameter; empty when it has none. */
    const std::vector<std::string>& Items() const noexcept;
    /** The engine value (or InstrumentId) of each item; may be empty. */
    const std::vector<std::uint32_t>& ItemProcessorValues() const noexcept;
    /** The items this descriptor refers to; null when it has none. */
    const std::shared_ptr<const DiscreteItems>& SharedItems() const noexcept { return mItems; }

    void SetItems (std::vector<std::string> texts, std::vector<std::uint32_t> processorValues = {});
    /** Refers to items that other descriptors hold too: a list that many
        parameters name, or an element that a block repeats. */
    void ShareItems (std::shared_ptr<const DiscreteItems> items) noexcept { mItems = std::move (items); }

    /** The unit text for the host: mUnit's, empty for kNoUnit. */
    const std::string& UnitText() const noexcept { return ParameterUnits::TextOf (mUnit); }

    /** What a macro parameter drives; empty names for any other parameter. */
    const std::string& MappingParamName() const noexcept;
    const std::string& AmountParamName() const noexcept;
    void SetMacroTargets (std::string mappingParamName, std::string amountParamName);

    // The members go from the largest to the smallest, so that none pads the
    // next: a description holds thousands of descriptors, and a read copies them.
    // What few descriptors have lives behind a pointer: a copy of an empty one
    // costs nothing, and the list of a large description stays small.
    MappingTools::Mapping mMapping;
    SBindingInfo mBinding;
    ParamValue mData{kDefaultValue}; ///< initial value
    std::uint64_t mFlags = kFlagSavedInState | kFlagSavedInPreset | kFlagTransmittedToProcessor;
    std::int32_t mNbMapping = 1;
    std::int32_t mMappedSlot = -1;
    float mResetValueNormalized = kDefaultValue;
    std::int32_t mVstFlags = 1; ///< VST3 flags reported to the host
    ParameterUnits::UnitName mUnit = ParameterUnits::kNoUnit;
    std::int32_t mSingleId = -1;
    std::int32_t mVstUnitId = 0;
    bool mMidiAssignable = true;
    bool mMappable = false;
    bool mMapAssignable = false;
    bool mIsMappingParam = false;
    bool mIsMappingAmountParam = false;
    bool mIsMacroNameParam = false;
    bool mIsDiscrete = false;
    bool mResetable = false;
    bool mEngineListener = false;

private:
    /** Gives this descriptor its own copies of shared names before one of them changes. */
    void ownNames();

    std::string mName;
    std::string mDisplayName;
    const std::string* mSharedName = nullptr; ///< both names when set
    std::shared_ptr<const DiscreteItems> mItems;
    std::shared_ptr<const MacroTargets> mMacroTargets; ///< null: no macro
};

} // namespace WrapperLib
} // namespace Quorvel
