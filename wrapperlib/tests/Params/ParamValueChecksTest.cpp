/*
 * Checks the gate that raw bytes and floats pass before they become parameter values, and the way
 * back out. MakeValueFromBytes measures the bytes against a descriptor, GetValueBytes exposes a
 * stored value as bytes again, and MakeAcceptedValue applies the range rule that depends on the
 * kind of id. FitsDescriptor answers the same question of kind and size for a value that already
 * exists. The two small helpers build the descriptors that the tables use.
 */
#include "Params/ParamIdSpace.h"
#include "Params/ParamValueChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace Quorvel::WrapperLib;

namespace
{
ParameterDescriptor floatDescriptor()
{
    ParameterDescriptor descriptor;
    descriptor.mData = ParamValue (0.5f);
    return descriptor;
}

// The size of the default block is the declared size, and it acts as an upper limit for incoming
// data.
ParameterDescriptor dataDescriptor (std::uint64_t size)
{
    ParameterDescriptor descriptor;
    descriptor.mData.InitData (size);
    return descriptor;
}

// A float needs its four bytes and must be a number. A block may be shorter than declared, even
// empty with a null pointer, but not longer: 3 bytes fit into 8, while 8 do not fit into 4.
TEST (ParamValueChecksTest, BytesInAreCheckedAgainstTheDescriptor)
{
    const float half = 0.5f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct
    {
        const char* what;
        ParameterDescriptor descriptor;
        const void* data;
        std::uint32_t size;
        bool accepted;
    } cases[] = {
        {"a float from four bytes", floatDescriptor(), &half, 4, true},
        {"a float from too few bytes", floatDescriptor(), &half, 2, false},
        {"a float from no data", floatDescriptor(), nullptr, 4, false},
        {"a float that is not a number", floatDescriptor(), &nan, 4, false},
        {"a block of the declared size", dataDescriptor (8), block, 8, true},
        {"a shorter block", dataDescriptor (8), block, 3, true},
        {"a block larger than declared", dataDescriptor (4), block, 8, false},
        {"an empty block", dataDescriptor (8), nullptr, 0, true},
    };
    for (const auto& c : cases)
    {
        ParamValue out;
        // Starts empty, so a refusal that gives no reason is caught below.
        const char* why = "";
        EXPECT_EQ (MakeValueFromBytes (c.descriptor, c.data, c.size, out, why), c.accepted) << c.what;
        if (! c.accepted)
        {
            EXPECT_STRNE (why, "") << c.what;
        }
    }
}

TEST (ParamValueChecksTest, BytesGoOutAsTheyCameIn)
{
    const char block[5] = {9, 8, 7, 6, 5};
    ParamValue stored;
    const char* why = "";
    ASSERT_TRUE (MakeValueFromBytes (dataDescriptor (5), block, 5, stored, why));
    std::uint32_t size = 0;
    const void* data = nullptr;
    ASSERT_TRUE (GetValueBytes (stored, size, data));
    // Fatal, because the comparison below reads five bytes from the returned pointer.
    ASSERT_EQ (size, 5u);
    EXPECT_EQ (std::memcmp (data, block, 5), 0);

    const ParamValue quarter (0.25f);
    // A float also comes out as a pointer to four bytes, like a block, so callers need no separate
    // path for it.
    ASSERT_TRUE (GetValueBytes (quarter, size, data));
    ASSERT_EQ (size, 4u);
    float back = 0.0f;
    std::memcpy (&back, data, 4);
    EXPECT_EQ (back, 0.25f);
}

// Host-visible values are clamped to 0..1, so 1.5 becomes 1 and -0.5 becomes 0. Internal ones keep
// their number, as 3.0 shows. Infinity and NaN are refused for either kind rather than clamped.
TEST (ParamValueChecksTest, OnlyFiniteFloatsEnterAndHostValuesAreNormalised)
{
    const std::uint32_t hostVisible = 7;
    // The same index as the host-visible id; the flag alone switches the clamping off.
    const std::uint32_t internal = 7 | ParamIdSpace::kInternalFlag;
    const struct
    {
        std::uint32_t id;
        float in;
        bool accepted;
        float out;
    } cases[] = {
        {hostVisible, 0.25f, true, 0.25f},
        {hostVisible, 1.5f, true, 1.0f},
        {hostVisible, -0.5f, true, 0.0f},
        {internal, 3.0f, true, 3.0f},
        {hostVisible, std::numeric_limits<float>::infinity(), false, 0.0f},
        {internal, std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
    };
    for (const auto& c : cases)
    {
        ParamValue accepted;
        ASSERT_EQ (MakeAcceptedValue (c.id, ParamValue (c.in), accepted), c.accepted) << c.in;
        if (c.accepted)
        {
            EXPECT_EQ (accepted.GetFloat(), c.out) << c.in;
        }
    }

    EXPECT_TRUE (FitsDescriptor (dataDescriptor (8), ParamValue (dataDescriptor (4).mData)));
    EXPECT_FALSE (FitsDescriptor (dataDescriptor (4), ParamValue (dataDescriptor (8).mData)));
    // Four bytes are also the size of a float, yet the block does not fit: the kind must match,
    // not just the size.
    EXPECT_FALSE (FitsDescriptor (floatDescriptor(), dataDescriptor (4).mData));
}

} // namespace
