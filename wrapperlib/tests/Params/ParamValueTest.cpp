/*
 * Covers the value type that holds either a float or an owned block of bytes, and the store that
 * keeps one such value for each internal parameter. The first group fixes copying, comparison and
 * the rules for filling a value from a buffer. The fixture then builds a description with one data
 * parameter, and its tests follow the store through Init, reads, writes and Terminate. Many
 * refusals are checked twice, by the returned value and by the logged text, so changing a log
 * message breaks tests here.
 */
#include "Params/InternalParamValues.h"
#include "Params/ParamValue.h"
#include "support/DescriptionBuilder.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::DescriptionBuilder;
using Quorvel::TestSupport::LogCapture;

namespace
{
// InitData must come first, because it creates the buffer that GetMutableData points into.
ParamValue makeBlock (std::vector<std::uint8_t> bytes)
{
    ParamValue value;
    value.InitData (bytes.size());
    std::memcpy (value.GetMutableData(), bytes.data(), bytes.size());
    return value;
}

// Meant for blocks alone: a float reports a size of 4 together with a null pointer, which would
// make an invalid range.
std::vector<std::uint8_t> bytesOf (const ParamValue& value)
{
    const auto* data = static_cast<const std::uint8_t*> (value.GetData());
    return {data, data + value.GetDataSize()};
}
} // namespace

// A float keeps its number in the value itself, so the size is 4 although there is no buffer to
// point to.
TEST (ParamValue, DefaultIsFloatZeroWithoutBuffer)
{
    const ParamValue value;
    EXPECT_EQ (kType_Float, value.GetType());
    EXPECT_EQ (4u, value.GetDataSize());
    EXPECT_EQ (nullptr, value.GetData());
    EXPECT_EQ (0.0f, value.GetValue());
}

TEST (ParamValue, AssignmentDeepCopiesAndSwitchesKind)
{
    ParamValue block;
    block.InitData (32);
    // Marks the last of the 32 bytes, so a copy that stops early does not compare equal.
    static_cast<std::uint8_t*> (block.GetMutableData())[31] = 7;

    ParamValue target (0.75f);
    // The target changes from float to block here and must get a buffer of its own; a shared
    // pointer would let one value change the other.
    target = block;
    EXPECT_EQ (kType_Data, target.GetType());
    EXPECT_EQ (32u, target.GetDataSize());
    EXPECT_NE (block.GetData(), target.GetData());
    EXPECT_EQ (bytesOf (block), bytesOf (target));
    EXPECT_TRUE (target == block);

    // The change back to float must also drop the buffer, seen in the null pointer and the size of
    // 4.
    target = ParamValue (0.25f);
    EXPECT_EQ (kType_Float, target.GetType());
    EXPECT_EQ (4u, target.GetDataSize());
    EXPECT_EQ (nullptr, target.GetData());
    EXPECT_EQ (0.25f, target.GetValue());

    const ParamValue copy (block);
    EXPECT_NE (block.GetData(), copy.GetData());
    EXPECT_TRUE (copy == block);
}

TEST (ParamValue, Equality)
{
    EXPECT_TRUE (ParamValue (0.5f) == ParamValue (0.5f));
    EXPECT_FALSE (ParamValue (0.5f) == ParamValue (0.25f));
    EXPECT_FALSE (makeBlock ({1, 2}) == makeBlock ({1, 2, 0})); // prefix of the longer one
    EXPECT_FALSE (makeBlock ({0, 0, 0, 0}) == ParamValue (0.0f)); // kinds differ
    EXPECT_TRUE (makeBlock ({1, 2, 3}) == makeBlock ({1, 2, 3}));
}

TEST (ParamValue, FromBufferIntoDataBlock)
{
    LogCapture logs;
    // The non-zero fill makes leftovers visible: after 8 bytes are copied, the 24 behind them must
    // read 0 and not 0xEE.
    auto value = makeBlock (std::vector<std::uint8_t> (32, 0xEE));
    const std::array<std::uint8_t, 40> source{1, 2, 3, 4, 5, 6, 7, 8};

    // A shorter block zeroes what follows it, even where data was.
    ASSERT_TRUE (value.FromBuffer (source.data(), kType_Data, 8));
    auto expected = std::vector<std::uint8_t> (32, 0);
    std::copy_n (source.begin(), 8, expected.begin());
    EXPECT_EQ (expected, bytesOf (value));
    // Remembered so that the refused copy below can be shown to leave the same buffer in place.
    const auto* buffer = value.GetData();

    // A longer one is refused and changes nothing.
    EXPECT_FALSE (value.FromBuffer (source.data(), kType_Data, 40));
    EXPECT_EQ (expected, bytesOf (value));
    EXPECT_EQ (buffer, value.GetData()); // written in place, never reallocated
    EXPECT_TRUE (logs.Contains ("param value : data copied is bigger than the buffer size "));
    EXPECT_TRUE (logs.Contains ("[LOG] ## inDataSize = 40"));

    // A float has no buffer, so block data is refused even when its size of 4 would match.
    ParamValue floatValue (0.5f);
    EXPECT_FALSE (floatValue.FromBuffer (source.data(), kType_Data, 4));
    EXPECT_TRUE (logs.Contains ("param value : data copied but buffer not initialized "));
}

// A float accepts exactly four bytes. With 2 bytes the old 0.5 stays, with 8 the call fails as
// well, and each of the two adds one log line.
TEST (ParamValue, FromBufferIntoFloat)
{
    LogCapture logs;
    const float numbers[2] = {0.75f, 0.125f};

    ParamValue value (0.5f);
    EXPECT_FALSE (value.FromBuffer (numbers, kType_Float, 2));
    EXPECT_EQ (0.5f, value.GetValue());
    EXPECT_EQ (1u, logs.Count ("datasize should be 4"));

    // More than 4 bytes: refused, but the first 4 were already taken.
    EXPECT_FALSE (value.FromBuffer (numbers, kType_Float, 8));
    EXPECT_EQ (0.75f, value.GetValue());
    EXPECT_EQ (2u, logs.Count ("datasize should be 4"));

    EXPECT_TRUE (value.FromBuffer (&numbers[1], kType_Float, 4));
    EXPECT_EQ (0.125f, value.GetValue());

    logs.Clear();
    // A null source is refused silently, unlike a wrong size, which is logged.
    EXPECT_FALSE (value.FromBuffer (nullptr, kType_Float, 4));
    EXPECT_TRUE (logs.GetLines().empty());
}

// A block has no number to give, so the answer is 0 with a log entry; the caller can't tell it
// from a real 0 by the result alone.
TEST (ParamValue, GetValueOfDataBlockLogsAndAnswersZero)
{
    LogCapture logs;
    const auto block = makeBlock ({1, 2, 3, 4});
    EXPECT_EQ (0.0f, block.GetValue());
    EXPECT_TRUE (logs.Contains ("type is wrong"));
    EXPECT_TRUE (logs.Contains ("at file : ParamValue +172"));
}

// Gives each test a fresh description and a store that is not yet initialised, so a test has to
// call Init itself before it reads or writes.
class InternalParamValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The 16-byte block is added behind the mandatory internal parameters, which is why its
        // index is 6.
        DescriptionBuilder (false).AddInternal (DescriptionBuilder::Data ("Curve", 16)).BuildInto (description);
    }

    InstrumentParamDesc description;
    InternalParamValues values;
    LogCapture logs;

    static constexpr std::uint32_t kCurve = 0x80000000u | 6; // after the six mandatory ones
    static constexpr std::uint32_t kMidiChannel = 0x80000000u | 3; // a float
};

TEST_F (InternalParamValuesTest, InitLoadsDefaultsAndTerminateEmpties)
{
    EXPECT_FALSE (values.IsReady());
    ASSERT_TRUE (values.Init (description));
    EXPECT_TRUE (values.IsReady());

    const auto* curve = values.GetInternalParamValueData (kCurve);
    ASSERT_NE (nullptr, curve);
    EXPECT_EQ (kType_Data, curve->GetType());
    EXPECT_EQ (16u, curve->GetDataSize());
    // The store must not point into the description's default, or a write to the value would
    // change the default too.
    EXPECT_NE (description.GetDescriptor (kCurve).mData.GetData(), curve->GetData()); // own buffer

    // Indices count from zero, so the size itself is the first index past the end. It gives null
    // without a log, whereas id 5, which lacks the internal flag, gives null and is logged.
    const auto last = static_cast<std::uint32_t> (description.GetInternalParametersSize());
    EXPECT_EQ (nullptr, values.GetInternalParamValueData (0x80000000u | last));
    EXPECT_FALSE (logs.Contains ("not internal param id"));

    EXPECT_EQ (nullptr, values.GetInternalParamValueData (5));
    EXPECT_TRUE (logs.Contains ("not internal param id"));

    values.Terminate();
    EXPECT_FALSE (values.IsReady());
    EXPECT_EQ (nullptr, values.GetInternalParamValueData (kCurve));
}

TEST_F (InternalParamValuesTest, SetChecksSizeAndKeepsType)
{
    values.Init (description);

    const float channel = 0.5f;
    EXPECT_TRUE (values.SetInternalParamValueData (kMidiChannel, 4, &channel));
    EXPECT_EQ (0.5f, values.GetInternalParamValueData (kMidiChannel)->GetValue());

    const float two[2] = {0.25f, 0.25f};
    // Eight bytes do not fit a float. The refusal leaves two log entries with different texts, and
    // both are expected.
    EXPECT_FALSE (values.SetInternalParamValueData (kMidiChannel, 8, two));
    EXPECT_TRUE (logs.Contains ("nbad size"));
    EXPECT_TRUE (logs.Contains ("datasize should be 4"));

    const std::uint8_t bytes[3] = {9, 8, 7};
    // A short write fills the front of the block; the kind and the size of 16 bytes stay as
    // declared.
    EXPECT_TRUE (values.SetInternalParamValueData (kCurve, 3, bytes));
    const auto* curve = values.GetInternalParamValueData (kCurve);
    EXPECT_EQ (kType_Data, curve->GetType());
    EXPECT_EQ (16u, curve->GetDataSize());
    EXPECT_EQ (9, static_cast<const std::uint8_t*> (curve->GetData())[0]);

    EXPECT_FALSE (values.SetInternalParamValueData (kCurve, 3, nullptr));
    EXPECT_TRUE (logs.Contains ("inData != nullptr"));
}

// The store offers each float a second time through GetFloat, which reports success and writes to
// an output argument instead of returning a pointer. Both ways of reading must agree after Init,
// after a write and after a refused write.
TEST_F (InternalParamValuesTest, TheAudioThreadsFloatCopyFollowsEveryStoredFloat)
{
    float read = -1.0f;
    EXPECT_FALSE (values.GetFloat (kMidiChannel, read)) << "nothing before Init";
    values.Init (description);

    ASSERT_TRUE (values.GetFloat (kMidiChannel, read));
    EXPECT_EQ (values.GetInternalParamValueData (kMidiChannel)->GetValue(), read);

    const float channel = 0.75f;
    ASSERT_TRUE (values.SetInternalParamValueData (kMidiChannel, 4, &channel));
    ASSERT_TRUE (values.GetFloat (kMidiChannel, read));
    EXPECT_EQ (0.75f, read);

    const float two[2] = {0.25f, 0.25f};
    EXPECT_FALSE (values.SetInternalParamValueData (kMidiChannel, 8, two));
    ASSERT_TRUE (values.GetFloat (kMidiChannel, read));
    EXPECT_EQ (0.75f, read) << "a refused value reaches neither copy";

    // Reset to a value no call here would deliver, so the final check proves that refused reads
    // leave the output alone.
    read = -1.0f;
    EXPECT_FALSE (values.GetFloat (kCurve, read)) << "a data parameter has no float";
    EXPECT_FALSE (values.GetFloat (0x80000000u | static_cast<std::uint32_t> (description.GetInternalParametersSize()), read));
    EXPECT_EQ (-1.0f, read);

    // Terminate must end this way of reading too, not just the pointer access.
    values.Terminate();
    EXPECT_FALSE (values.GetFloat (kMidiChannel, read));
}

TEST_F (InternalParamValuesTest, IndexPastTheEndIsRefusedWithoutThrowing)
{
    values.Init (description);
    const float number = 1.0f;
    const auto past = 0x80000000u | static_cast<std::uint32_t> (description.GetInternalParametersSize());

    // Starts as true, so the false expected below has to come from the call itself.
    bool result = true;
    EXPECT_NO_THROW (result = values.SetInternalParamValueData (past, 4, &number));
    EXPECT_FALSE (result);
    EXPECT_TRUE (logs.Contains ("assert fail  => index < mValues.size()"));

    // After Terminate an id that was valid before is refused in the same way, again without an
    // exception.
    values.Terminate();
    EXPECT_NO_THROW (result = values.SetInternalParamValueData (kCurve, 4, &number));
    EXPECT_FALSE (result);
}

// Being ready means that Init has run, not that there are values: with no internal parameters even
// index 0 gives null.
TEST (InternalParamValues, InitWithoutInternalParametersIsEmptyAndReady)
{
    InstrumentParamDesc empty;
    InternalParamValues values;
    EXPECT_TRUE (values.Init (empty));
    EXPECT_TRUE (values.IsReady());
    EXPECT_EQ (nullptr, values.GetInternalParamValueData (0x80000000u));
}
