/*
 * Fills the helper tables from one prototype descriptor and hashes their names. Each list is a
 * function-local static, built on first request and shared by later callers. All of them keep the
 * same order, so an index means the same helper in each.
 */
#include "Params/MidiCCHelperTable.h"

#include "Params/VSTParamIds.h"

#include <functional>
#include <string_view>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr std::int32_t kVstIsHidden = 0x10;

std::vector<ParameterDescriptor> makeHelpers (bool midiAssignable)
{
    ParameterDescriptor prototype;
    prototype.mData.SetFloat (-1.0f);
    prototype.mResetValueNormalized = -1.0f;
    prototype.mVstFlags = kVstIsHidden;
    prototype.mFlags = 0;
    prototype.mMidiAssignable = midiAssignable;
    prototype.mBinding.mTransmitToEngine = false;
    prototype.mBinding.mProcessorParamName.clear();

    std::vector<ParameterDescriptor> helpers;
    helpers.reserve (VSTParamIds::kNbMidiCCHelpers);
    // The loop order fixes each helper's index as channel * kNbControllersPerChannel + controller:
    // with 130 controllers, channel 1 and controller 7 lie at 137.
    for (std::uint32_t channel = 0; channel < VSTParamIds::kNbMidiChannels; ++channel)
        for (std::uint32_t controller = 0; controller < VSTParamIds::kNbControllersPerChannel; ++controller)
        {
            auto& helper = helpers.emplace_back (prototype);
            helper.mName = VSTParamIds::GetMidiCCHelperName (channel, controller);
            helper.mDisplayName = helper.mName;
        }
    return helpers;
}
} // namespace

const std::vector<ParameterDescriptor>& MidiCCHelperTable::Descriptors (bool midiAssignable)
{
    // Two tables, each built on first use (thread-safe static initialisation).
    if (midiAssignable)
    {
        static const std::vector<ParameterDescriptor> assignable = makeHelpers (true);
        return assignable;
    }
    static const std::vector<ParameterDescriptor> unassignable = makeHelpers (false);
    return unassignable;
}

const std::vector<std::uint32_t>& MidiCCHelperTable::NameHashes()
{
    static const std::vector<std::uint32_t> hashes = []
    {
        std::vector<std::uint32_t> result;
        result.reserve (VSTParamIds::kNbMidiCCHelpers);
        // Both tables carry the same names, so hashing one serves both.
        for (const auto& helper : Descriptors (true))
            result.push_back (HashName (helper.mName));
        return result;
    }();
    return hashes;
}

std::uint32_t MidiCCHelperTable::HashName (std::string_view name) noexcept
{
    // Folds the high half into the low one, so that both count in the 32 bits kept. std::hash need
    // only agree with itself within one run, so these values are not for saving.
    const auto hash = std::hash<std::string_view>() (name);
    return static_cast<std::uint32_t> (hash ^ (hash >> 32));
}

} // namespace WrapperLib
} // namespace Quorvel
