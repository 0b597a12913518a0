/*
 * Copies groups of equally laid out parameters into a buffer and writes them back to other groups.
 * Create turns a short id list into the full one (selectors, groups, designator), and the
 * constructor sizes the storage from it once. Copy packs the selected groups one after another and
 * counts the recorded parameters; Paste relies on that count and packing to find whole groups, and
 * leaves the recording in place, so it can be repeated. Float values and data blocks use separate
 * storage, chosen at construction.
 */
#include "DeclarativeUI/ParamCopier.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"

#include "CException.h"
#include "CLog.h"

#include <cstdlib>
#include <cstring>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string ParamCopier::sTagNode = "param_copier";
const std::string ParamCopier::sTagAttribute_SelectorsCount = "selectors_count";
const std::string ParamCopier::sTagAttribute_IsData = "is_data";
const std::string ParamCopier::sTagAttribute_Reset = "reset";
const std::string ParamCopier::sSignal_CopySignal = "CopySignal";
const std::string ParamCopier::sSignal_PasteSignal = "PasteSignal";
const std::string ParamCopier::sSlot_Copy = "Copy";
const std::string ParamCopier::sSlot_Paste = "Paste";


ParamCopier* ParamCopier::Create (const rapidxml::xml_node<char>* node, const std::string& name, const SShared& shared)
{
    const auto attributes = GetParameterAttribute (node, name, shared);
    std::vector<unsigned int> read (attributes.ids.begin(), attributes.ids.end());
    if (read.empty() && attributes.id != -1)
        read.push_back (static_cast<unsigned int> (attributes.id));

    const auto flags = ElementAttributes (node, name, shared).Leniently();
    const int selectors = flags.Int (sTagAttribute_SelectorsCount, 0);
    // Both flags are on only for exactly 1; any other number leaves them off.
    const bool isData = flags.Int (sTagAttribute_IsData, 0) == 1;
    const bool reset = flags.Int (sTagAttribute_Reset, 0) == 1;

    // The sign is tested first, as a negative count would turn into a huge one in the cast.
    if (selectors < 0 || read.size() != static_cast<std::size_t> (selectors) + 3)
        QUORVEL_THROW ("[ParamCopier] invalid number of parameters :" + std::to_string (read.size()));

    const auto n = static_cast<std::size_t> (selectors);
    const unsigned int first = read[n];
    const unsigned int last = read[n + 1];
    const unsigned int designator = read[n + 2];
    // A group of last - first + 1 parameters needs last at or after first; the
    // layout must also stay within what one binding may hold.
    if (last < first)
        QUORVEL_THROW ("[ParamCopier] the last parameter of a group (" + std::to_string (last)
                       + ") comes before its first (" + std::to_string (first) + ")");
    // Counted in 64 bits, since a group from 0 to the highest 32-bit id would wrap to 0
    // parameters.
    const std::uint64_t perGroup = static_cast<std::uint64_t> (last) - first + 1;
    if (perGroup * n > static_cast<std::uint64_t> (kMaxMultiParamCount))
        QUORVEL_THROW ("[ParamCopier] more than " + std::to_string (kMaxMultiParamCount) + " parameters to copy");
    // The sum is one past the last id used, so reaching the limit exactly is still allowed.
    if (static_cast<std::uint64_t> (first) + perGroup * n > 0x100000000ull)
        QUORVEL_THROW ("[ParamCopier] the groups run past the last parameter id");

    // With two selectors, the list 5, 6, 10, 12, 90 has three parameters per group and becomes 5,
    // 6, then 10 to 15 for the two groups, then 90.
    std::vector<unsigned int> expanded (read.begin(), read.begin() + static_cast<std::ptrdiff_t> (n));
    for (std::uint64_t i = 0; i < perGroup * n; ++i)
        expanded.push_back (static_cast<unsigned int> (first + i));
    expanded.push_back (designator);

    return new ParamCopier (name, shared.mParamControllerGenerator, std::move (expanded), selectors,
                            static_cast<int> (perGroup), isData, reset);
}

// The base class receives the ids before the last initializer moves them into the member; moving
// them earlier would hand it an empty list.
ParamCopier::ParamCopier (const std::string& name, const IParameterControllerGenerator* generator,
                          std::vector<unsigned int> paramIds, int selectorsCount, int paramsPerGroup, bool isData,
                          bool reset)
    : IViewControlled (generator, paramIds, nullptr)
    , ISmartComponentListener (name)
    , mIsData (isData)
    , mReset (reset)
    , mSelectorsCount (selectorsCount)
    , mParamsPerGroup (paramsPerGroup)
    , mParamIds (std::move (paramIds))
{
    RegisterSignal<void (int)> (sSignal_CopySignal, e_void_int, &mCopySignal);
    RegisterSignal<void (int)> (sSignal_PasteSignal, e_void_int, &mPasteSignal);
    RegisterSlot (sSlot_Copy, std::function<void()> ([this]
                                                     { Copy(); }));
    RegisterSlot (sSlot_Paste, std::function<void()> ([this]
                                                      { Paste(); }));

    // One entry for each parameter of each group, enough for a copy with all selectors on, so Copy
    // never has to grow the storage. Negative counts give no entries.
    const auto entries = static_cast<std::size_t> (std::max (0, mSelectorsCount))
        * static_cast<std::size_t> (std::max (0, mParamsPerGroup));
    if (mIsData)
    {
        mDataValues.resize (entries);
        for (auto& entry : mDataValues)
            entry.buffer = std::make_unique<std::uint8_t[]> (kDataBufferSize);
    }
    else
        mValues.assign (entries, 0.0f);
}

ParamCopier::~ParamCopier() = default;

unsigned ParamCopier::groupParamId (int group, int index) const
{
    // With two selectors and three parameters per group, group 1 and index 2 lead to position 2 +
    // 3 + 2 = 7.
    return mParamIds[static_cast<std::size_t> (mSelectorsCount + group * mParamsPerGroup + index)];
}

bool ParamCopier::Copy()
{
    // The previous recording is given up here, even if this copy then fails.
    mCopiedCount = 0;
    for (int i = 0; i < mSelectorsCount; ++i)
    {
        if (GetParameterController (mParamIds[static_cast<std::size_t> (i)])->GetValue() != 1.0f)
            continue;
        for (int j = 0; j < mParamsPerGroup; ++j)
        {
            const IParameterController* controller = GetParameterController (groupParamId (i, j));
            if (controller->IsData() != mIsData)
                return false;
            // Entries are packed without gaps for unselected groups: if only group 1 is selected,
            // its parameters start at entry 0.
            const auto entry = static_cast<std::size_t> (mCopiedCount);
            if (mIsData)
            {
                const auto data = controller->GetData();
                // The limit lies below the buffer size, so the memcpy that follows stays within
                // the entry's buffer.
                if (data.second > kMaxDataSize)
                {
                    logger().buildLog ("parameters", eLogError,
                                       "[Param Copier] : param data is bigger than max allowed : ", data.second);
                    return false;
                }
                if (data.first != nullptr && data.second > 0)
                    std::memcpy (mDataValues[entry].buffer.get(), data.first, data.second);
                // A null block is recorded with size 0, so that the bytes of an earlier copy are
                // not pasted again.
                mDataValues[entry].size = data.first != nullptr ? data.second : 0;
            }
            else
                mValues[entry] = mReset ? controller->GetResetValue() : controller->GetValue();
            ++mCopiedCount;
            // Carries the group's index, so a group of three parameters sends the same number
            // three times.
            mCopySignal (i);
        }
    }
    return true;
}

void ParamCopier::Paste()
{
    if (mParamsPerGroup <= 0 || mCopiedCount < mParamsPerGroup)
        return;
    // Whole groups only: a copy that stopped after four parameters of three-parameter groups
    // pastes one group.
    const int groups = mCopiedCount / mParamsPerGroup;
    const int designated = GetParameterController (mParamIds.back())->GetDiscreteValue();
    for (int k = 0; k < groups; ++k)
    {
        // With the designator at 2, the recorded groups go to groups 1, 2 and so on; at 0, the
        // first one is skipped and the second goes to group 0.
        const int target = designated - 1 + k;
        if (target >= mSelectorsCount)
            break;
        // The designator's item 0 names no group: the groups before group 0
        // are left out and the rest of the paste goes on from group 0.
        if (target < 0)
            continue;
        for (int j = 0; j < mParamsPerGroup; ++j)
        {
            const unsigned id = groupParamId (target, j);
            // The source follows the recorded order k, not the target, because the recording is
            // packed.
            const auto source = static_cast<std::size_t> (k * mParamsPerGroup + j);
            if (mIsData)
            {
                const auto& entry = mDataValues[source];
                GetParameterController (id)->NotifyController (IParameterController::Data{entry.buffer.get(), entry.size},
                                                               true);
            }
            else
                NotifyControllerThatOneParameterChange (id, mValues[source], true);
        }
        mPasteSignal (target);
    }
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
