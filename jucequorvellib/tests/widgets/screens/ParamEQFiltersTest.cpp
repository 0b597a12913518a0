// The equaliser's frequency law and its inverse, on the axes that take the
// three forms of the law: across the cut-off breakpoints, straight from end to
// end on an axis too narrow for two breakpoints, and through a band's own range.

#include "widgets/graphs/ParamEQFilters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Quorvel::JuceQuorvelLib::ParamEQFilters;

namespace
{
struct LawCase
{
    std::string name;
    ParamEQFilters::SAxis axis;
    int band;
};

ParamEQFilters::SAxis axis (int low, int high)
{
    ParamEQFilters::SAxis a;
    a.freqMin = low;
    a.freqMax = high;
    return a;
}

ParamEQFilters::SAxis limited (int band, int low, int high)
{
    auto a = axis (12, 20000);
    a.bandMin[static_cast<std::size_t> (band)] = low;
    a.bandMax[static_cast<std::size_t> (band)] = high;
    return a;
}
} // namespace

TEST (ParamEQFiltersTest, TheInverseLawGivesBackEveryFrequencyValue)
{
    const std::vector<LawCase> cases{
        {"full axis", axis (12, 20000), 0},
        {"narrow axis", axis (100, 1000), 1},
        {"axis within one breakpoint step", axis (150, 300), 2},
        {"band with its own range", limited (1, 100, 1000), 1},
        {"another band than the limited one", limited (1, 100, 1000), 2},
    };
    for (const auto& c : cases)
    {
        const ParamEQFilters filters (c.axis);
        for (int step = 0; step <= 20; ++step)
        {
            const float value = static_cast<float> (step) / 20.0f;
            const float hz = filters.FrequencyOfValue (value, c.band);
            EXPECT_NEAR (filters.ValueOfFrequency (hz, c.band), value, 1e-4f) << c.name << " at " << value;
        }
    }
}

TEST (ParamEQFiltersTest, FlatBandsAndBandsThatAreOffLeaveTheResponseAtOne)
{
    ParamEQFilters filters (axis (12, 20000));
    filters.Design ({{0.1f, 0.3f, 0.5f, 0.7f}}, {{0.5f, 0.9f, 0.5f, 0.1f}}, {{0.5f, 0.5f}});
    for (const double hz : {20.0, 200.0, 2000.0, 15000.0})
    {
        EXPECT_NEAR (filters.Response ({{1, 0, 1, 0}}, hz), 1.0, 1e-9) << hz;
        EXPECT_DOUBLE_EQ (filters.Response ({{0, 0, 0, 0}}, hz), 1.0) << hz;
    }
    // The boosted peak and the cut shelf are the bands that move the curve.
    EXPECT_GT (filters.Response ({{0, 1, 0, 0}}, filters.FrequencyOfValue (0.3f, 1)), 1.5);
    EXPECT_LT (filters.Response ({{0, 0, 0, 1}}, 19000.0), 0.5);
}
