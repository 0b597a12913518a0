// Whatever values reach the plug-in through its entry points, the states both
// sides write are states both sides read back: values that are not numbers
// never get in, and every stored value is finite.

#include "ControllerTestSupport.h"

#include "Params/ParamIdSpace.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <random>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
using WrapperLib::ParameterDescriptor;

namespace
{
constexpr int kBlock = 64;
constexpr int kRounds = 12;

/** The slot-0 float parameters a state carries and that a state load applies. */
std::vector<std::uint32_t> stateParameters (const BaseController& controller)
{
    const auto& proxy = controller.GetInstrumentParamDescProxy();
    const auto firstHelper = proxy.GetFirstMIDICCHelperVstIndex (0);
    std::vector<std::uint32_t> ids;
    for (const bool vst : {true, false})
    {
        const auto count = vst ? proxy.GetVstParametersSize (0) : proxy.GetInternalParametersSize (0);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            std::uint32_t id = 0;
            if (! proxy.GetParamIdFromSlotParamIdx (0, i, vst, id) || (vst && id >= firstHelper))
                continue;
            const auto& d = proxy.GetDescriptor (id);
            if (d.mData.GetType() == WrapperLib::kType_Float && d.HasFlags (ParameterDescriptor::kFlagSavedInState)
                && ! d.HasFlags (ParameterDescriptor::kFlagIgnoreOnLoad))
                ids.push_back (id);
        }
    }
    return ids;
}

float pick (std::mt19937& random)
{
    static const float extremes[] = {0.0f,
                                     -0.0f,
                                     1.0f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::min(),
                                     std::nextafter (1.0f, 0.0f),
                                     std::nextafter (1.0f, 2.0f),
                                     2.0f,
                                     -1.0f,
                                     1e30f,
                                     -1e30f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
    std::uniform_int_distribution<int> kind (0, 2);
    if (kind (random) == 0)
    {
        std::uniform_int_distribution<std::size_t> index (0, std::size (extremes) - 1);
        return extremes[index (random)];
    }
    return std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
}

float storedValue (LinkedPlugin& plugin, bool controllerSide, std::uint32_t id)
{
    return controllerSide ? plugin.controller->GetFloatValue (id) : plugin.processor->GetFloatValue (id);
}

TEST (StateRoundTripPropertyTest, StatesOfAnyIncomingValuesReadBackOnBothSides)
{
    const auto seed = std::random_device{}();
    std::cout << "StateRoundTripPropertyTest seed " << seed << std::endl;
    SCOPED_TRACE (testing::Message() << "seed " << seed);
    std::mt19937 random (seed);

    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE (testing::Message() << "round " << round);
        LinkedPlugin source;
        ASSERT_TRUE (source.start());
        const auto ids = stateParameters (*source.controller);
        ASSERT_FALSE (ids.empty());

        for (const auto id : ids)
        {
            const bool internal = WrapperLib::ParamIdSpace::IsInternal (id);
            const float value = pick (random);
            // Each value enters by one of the ways a value gets in.
            switch (std::uniform_int_distribution<int> (0, 2) (random))
            {
                case 0:
                    if (internal)
                        source.controller->notify (makeFloatMessage (id, value));
                    else
                        source.controller->setParamNormalized (id, value);
                    break;
                case 1:
                    source.controller->SetParamFromX (WrapperLib::ControllerId (10), id, WrapperLib::ParamValue (value));
                    break;
                default:
                    break;
            }
            if (internal || std::uniform_int_distribution<int> (0, 1) (random) == 0)
                source.processor->notify (makeFloatMessage (id, value));
            else
                source.changes.addChange (id, 0, static_cast<double> (value));
        }
        source.render (kBlock);
        source.pump.runPending();

        auto controllerState = source.controllerState();
        auto processorState = source.processorState();

        LinkedPlugin target;
        ASSERT_TRUE (target.start());
        EXPECT_EQ (target.processor->setState (processorState), kResultOk);
        EXPECT_EQ (target.controller->setState (controllerState), kResultOk);
        target.pump.runPending();

        for (const auto id : ids)
        {
            for (const bool controllerSide : {true, false})
            {
                SCOPED_TRACE (testing::Message() << "id " << id << (controllerSide ? " controller" : " processor"));
                const auto written = storedValue (source, controllerSide, id);
                EXPECT_TRUE (std::isfinite (written));
                if (! WrapperLib::ParamIdSpace::IsInternal (id))
                {
                    EXPECT_TRUE (written >= 0.0f && written <= 1.0f) << written;
                }
                // The archive keeps floats to about seven digits, as the preset files do.
                EXPECT_NEAR (storedValue (target, controllerSide, id), written, 1e-6f * std::max (1.0f, std::fabs (written)));
            }
        }
    }
}

} // namespace
