// The item a discrete parameter's value stands on, and the value that selects
// an item: what every discrete widget reads and writes through.

#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/ParameterValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// A controller with a fixed item count and value, all that ItemOf needs, so the arithmetic is
// tested without a parameter model.
class ItemController : public FakeControllerBase
{
public:
    ItemController (int count, float value)
        : FakeControllerBase (1)
        , mCount (count)
        , mValue (value)
    {
    }
    float GetValue() const override { return mValue; }
    int GetNbDiscreteValue() const override { return mCount; }

private:
    const int mCount;
    const float mValue;
};

TEST (ParameterValuesTest, ItemOfTruncatesTheValueIntoTheList)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The item is the value times the count, cut down: 0.24 × 4 = 0.96 gives 0 and 0.25 × 4 = 1
    // gives 1. The value 1.0 would give 4 and is held at the last item, 3. Infinity goes to item 0
    // although 7.0 goes to the last one, so values that are not finite must be sorted out before
    // the limiting.
    const struct
    {
        int count;
        float value;
        int item;
    } cases[] = {
        {4, 0.0f, 0},
        {4, 0.24f, 0},
        {4, 0.25f, 1},
        {4, 0.99f, 3},
        {4, 1.0f, 3},
        {4, 7.0f, 3}, // beyond 1: the last item
        {4, -0.5f, 0},
        {4, nan, 0},
        {4, inf, 0},
        {4, -inf, 0},
        {0, 0.7f, 0}, // no item list
        {-1, 0.7f, 0},
        {1, 1.0f, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.count) + " items at " + std::to_string (c.value));
        EXPECT_EQ (ItemOf (ItemController (c.count, c.value)), c.item);
    }
}

TEST (ParameterValuesTest, ValueOfItemStaysOnTheUnitRange)
{
    // The value is the item over count - 1, so item 2 of 5 is 2 / 4 = 0.5. Counts of 1 and 0 must
    // be caught before that division, and items outside the list are held at its ends.
    const struct
    {
        int item;
        int count;
        float value;
    } cases[] = {
        {0, 5, 0.0f},
        {2, 5, 0.5f},
        {4, 5, 1.0f},
        {9, 5, 1.0f},
        {-3, 5, 0.0f},
        {0, 1, 0.0f},
        {3, 0, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.item) + " of " + std::to_string (c.count));
        EXPECT_FLOAT_EQ (ValueOfItem (c.item, c.count), c.value);
    }
}

TEST (ParameterValuesTest, EveryItemReadsBackAsItself)
{
    // Writing divides by count - 1 while reading multiplies by count, so the round trip needs
    // proof. Item 1 of 3 is written as 0.5 and read as 0.5 × 3 = 1.5, cut to 1. With 128 items,
    // item 1 comes back as about 1.008, which leaves little room for rounding.
    for (int count : {2, 3, 7, 128})
        for (int item = 0; item < count; ++item)
            EXPECT_EQ (ItemOf (ItemController (count, ValueOfItem (item, count))), item) << item << " of " << count;
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
