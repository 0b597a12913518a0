/*
 * Copies changes of one parameter into others, following a list of blocks that is read from the
 * XML once and does not change afterwards. Create resolves the ids and binds them, and
 * UpdateViewFromModel is where each later change comes in. From there the work goes to
 * dispatchValue or dispatchBlocks, depending on whether the element had children. Both ask the
 * controllers for their values at that moment and write through notifications, while mDispatching
 * keeps those writes from starting another round.
 */
#include "DeclarativeUI/DataDispatcher.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "CLog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string DataDispatcher::sTagNode = "data_dispatcher";
const std::string DataDispatcher::sTagNode_DataBlock = "data_block";
const std::string DataDispatcher::sTagAttribute_BlockSize = "block_size";
const std::string DataDispatcher::sTagAttribute_ForwardTo = "forward_to";
const std::string DataDispatcher::sTagAttribute_DestOffset = "dest_offset";
const std::string DataDispatcher::sTagAttribute_IfDestEquals = "if_dest_equals";
const std::string DataDispatcher::sTagAttribute_Skip = "skip";

namespace
{
/** A size in bytes. A negative size has no meaning in a byte layout (it
    would move the read position backwards). */
std::int32_t readSize (const ElementAttributes& attributes, const rapidxml::xml_attribute<char>* attribute)
{
    const std::int32_t value = attributes.Leniently().Int (attribute);
    if (value < 0)
        QUORVEL_THROW ("[DATA DISPATCHER] " + std::string (attribute->name(), attribute->name_size())
                       + " must not be negative: " + AttributeText (attribute));
    return value;
}

// A missing "forward_to" attribute is passed on as null, which leaves the lookup to deal with it.
std::uint32_t forwardId (const rapidxml::xml_node<char>* node, const std::string& nodeName, const SShared& shared)
{
    const auto* forward = node->first_attribute (DataDispatcher::sTagAttribute_ForwardTo.c_str());
    return static_cast<std::uint32_t> (GetOneParameterAttribute (node, nodeName, forward, shared).id);
}
} // namespace

DataDispatcher* DataDispatcher::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                        const SShared& shared)
{
    const auto source = GetParameterAttribute (node, title, shared);

    std::vector<Block> blocks;
    GetDispatchDataBlocks (node, shared, blocks);

    // The source has to come first, because the constructor takes the front of this list as the
    // source id. Skipped blocks stay out since their marker is not a parameter id: source 7 with
    // blocks for 12, a gap and 15 binds 7, 12 and 15.
    std::vector<unsigned> bound{static_cast<unsigned> (source.id)};
    for (const auto& block : blocks)
        if (block.first != kSkippedBlock)
            bound.push_back (block.first);

    const auto attributes = ElementAttributes (node, title, shared).Leniently();
    // The default of -1 stands for "no condition", so writing -1 in the XML has the same effect as
    // leaving the attribute out.
    const float ifDestEquals = attributes.FloatAtStart (sTagAttribute_IfDestEquals, -1.0f);
    const float destOffset = attributes.FloatAtStart (sTagAttribute_DestOffset, 0.0f);
    // This must stay the same test as in GetDispatchDataBlocks, so that value mode goes with
    // exactly one block.
    const bool split = node->first_node() != nullptr;

    return new DataDispatcher (title, shared.mParamControllerGenerator, bound, std::move (blocks), split,
                               ifDestEquals, destOffset);
}

void DataDispatcher::GetDispatchDataBlocks (const rapidxml::xml_node<char>* node, const SShared& shared,
                                            std::vector<Block>& blocks)
{
    if (node->first_node() == nullptr)
    {
        // In value mode only the id of this block is used; the size is a filler that dispatchValue
        // does not look at.
        blocks.emplace_back (forwardId (node, std::string (node->name(), node->name_size()), shared), 4);
        return;
    }
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Text inside an element is a node without a name in rapidxml, so stray text ends up in
        // this exception as well.
        const std::string childName (child->name(), child->name_size());
        if (childName != sTagNode_DataBlock)
            throw CException ("[DATA DISPATCHER] Unknown node " + childName, "GetDispatchDataBlocks", __LINE__);
        const ElementAttributes attributes (child, AttributeText (node->first_attribute ("title")), shared);
        // "skip" takes precedence: a block that has it is a gap, and its "forward_to" and
        // "block_size" are not read.
        if (const auto* skip = child->first_attribute (sTagAttribute_Skip.c_str()))
        {
            blocks.emplace_back (kSkippedBlock, readSize (attributes, skip));
            continue;
        }
        const auto* size = child->first_attribute (sTagAttribute_BlockSize.c_str());
        // Without a size the block is four bytes, which dispatchBlocks sends as one float.
        const std::int32_t bytes = size != nullptr ? readSize (attributes, size) : 4;
        blocks.emplace_back (forwardId (child, sTagNode_DataBlock, shared), bytes);
    }
}

// boundIds must not be empty, as its first element is read without a check.
DataDispatcher::DataDispatcher (const std::string& name, const IParameterControllerGenerator* generator,
                                const std::vector<unsigned>& boundIds, std::vector<Block> blocks, bool splitData,
                                float ifDestEquals, float destOffset)
    : IViewControlled (generator, boundIds, nullptr)
    , ISmartComponentListener (name)
    , mSrcParamId (boundIds.front())
    , mSplitData (splitData)
    , mBlocks (std::move (blocks))
    , mIfDestEquals (ifDestEquals)
    , mDestOffset (destOffset)
{
}

DataDispatcher::~DataDispatcher() = default;

void DataDispatcher::UpdateViewFromModel (unsigned paramId)
{
    // Every write below answers with a change notification of its own, and one
    // that reaches the source would dispatch again, without end when a
    // destination is the source itself.
    if (paramId != mSrcParamId || mDispatching || mBlocks.empty())
        return;
    // The setter puts the flag back on every way out, including the early returns of the two
    // dispatch methods and an exception from a controller. A flag left set would silence the
    // dispatcher for good.
    const juce::ScopedValueSetter<bool> dispatching (mDispatching, true);
    if (mSplitData)
        dispatchBlocks();
    else
        dispatchValue();
}

// Relies on the caller having checked that mBlocks is not empty. A discrete destination is handled
// in step numbers, with the offset added; any other takes the source's normalised value and
// ignores the offset.
void DataDispatcher::dispatchValue()
{
    const auto destination = mBlocks.front().first;
    const IParameterController* dst = GetParameterController (destination);
    const IParameterController* src = GetParameterController (mSrcParamId);
    const bool conditional = mIfDestEquals != -1.0f;

    if (dst->IsDiscrete())
    {
        const int current = dst->GetDiscreteValue();
        if (conditional && static_cast<float> (current) != mIfDestEquals)
            return;
        // Held within the int range first: an offset read from the XML may be any float.
        const float sum = static_cast<float> (src->GetDiscreteValue()) + mDestOffset;
        // A sum that is not finite falls back to the current step, which the next test treats as
        // no change. The conversion drops the fraction, so step 2 with an offset of 0.5 stays 2.
        const int target = std::isfinite (sum) ? static_cast<int> (std::clamp (sum, -1.0e9f, 1.0e9f)) : current;
        if (target == current)
            return;
        const int steps = dst->GetNbDiscreteValue();
        // Steps are spread evenly from 0 to 1: source step 2 with offset 1 gives target 3, which
        // is 3 / 4 = 0.75 for a destination of five steps. A single step would divide by zero,
        // hence the special case.
        const float value = steps == 1 ? 0.0f : static_cast<float> (target) / static_cast<float> (steps - 1);
        // An offset can point past either end of the destination's steps; the
        // parameter model takes normalised values only.
        NotifyControllerThatOneParameterChange (destination, std::clamp (value, 0.0f, 1.0f), true);
        return;
    }

    const float current = dst->GetValue();
    if (conditional && current != mIfDestEquals)
        return;
    const float value = src->GetValue();
    if (value == current)
        return;
    NotifyControllerThatOneParameterChange (destination, std::clamp (value, 0.0f, 1.0f), true);
}

void DataDispatcher::dispatchBlocks()
{
    // A copy: a write to a destination that is the source replaces the block
    // the controller answered with.
    const auto data = GetParameterController (mSrcParamId)->GetData();
    // A null data pointer yields an empty copy, without adding a length to null.
    const std::vector<std::uint8_t> source (data.first, data.first != nullptr ? data.first + data.second : data.first);
    const std::uint8_t* bytes = source.data();
    const auto length = static_cast<std::int64_t> (source.size());

    // Positions are counted in words of four bytes: blocks of 4, 16 and 4 bytes start at bytes 0,
    // 4 and 20. The 64-bit type keeps the sum of start and size from overflowing.
    std::int64_t words = 0;
    for (const auto& [id, size] : mBlocks)
    {
        const std::int64_t start = words * 4;
        // Gaps have to fit into the data too. Blocks before the one that does not fit have already
        // been written and stay so; the rest are dropped.
        if (start + size > length)
        {
            logger().buildLog ("parameters", eLogError, QUORVEL_HERE_AS ("UpdateViewFromModel"),
                               "Data Dispatcher : there is more target blocks than available data !");
            return;
        }
        if (id != kSkippedBlock)
        {
            // The size alone decides the form, so a block of four bytes goes out as a float and
            // cannot be sent as data. Larger blocks point into the local copy, which is gone once
            // this method returns.
            if (size == 4)
            {
                float value = 0.0f;
                // Copying the bytes avoids reading a float through a pointer that may not be
                // aligned for one.
                std::memcpy (&value, bytes + start, sizeof (value));
                NotifyControllerThatOneParameterChange (id, value, true);
            }
            else
                GetParameterController (id)->NotifyController (
                    IParameterController::Data{bytes + start, static_cast<unsigned> (size)}, true);
        }
        words += size / 4;
    }
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
