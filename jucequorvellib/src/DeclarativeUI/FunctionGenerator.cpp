/*
 * Drives a parameter with a periodic waveform from a JUCE timer. Create reads the ids and the
 * timing from the XML, and the constructor starts the timer. Each tick first refreshes the period
 * from the optional second parameter, the speed, then computes a value from mCounter and
 * mTicksPerPeriod and sends it to the first parameter. mActiveType can differ from mConfiguredType
 * while the period is too short to show a curve.
 */
#include "DeclarativeUI/FunctionGenerator.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"

#include "CException.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string FunctionGenerator::sTagNode = "function-generator";

namespace
{
// The position in this table becomes the type number that the switches compare with kSquare,
// kLinear and the rest, so both must keep the same order.
const std::array<const char*, 8> kTypeNames = {"square", "linear", "exponential", "sine",
                                               "cosine", "pure-sine", "pure-cosine", "random"};
constexpr float kTwoPi = 6.2831855f;
} // namespace

FunctionGenerator::SFunctionGeneratorAttributes
FunctionGenerator::GetFunctionGeneratorAttributes (const rapidxml::xml_node<char>* node)
{
    SFunctionGeneratorAttributes attributes;
    const SConstants noConstants;
    const ElementAttributes element (node, noConstants);
    const auto read = element.Leniently();
    // The increment must stay below half the function time, by integer division: with 1000, 499
    // passes and 500 is refused. A period of the configured time therefore has at least two ticks.
    attributes.incrementTime = read.Int ("increment-time");
    attributes.functionTime = read.Int ("function-time");
    // An increment of zero or less would make a timer period and a tick count of
    // no meaning; the same error covers it.
    if (attributes.incrementTime >= attributes.functionTime / 2 || attributes.incrementTime <= 0)
        QUORVEL_THROW ("Invalid increment time for this action");
    const auto* type = node->first_attribute ("function-type");
    check_required_attribute (type, __FILE__, __LINE__, "function-type", "");
    attributes.functionType = GetFunctionType (type->value());
    attributes.reverse = element.Bool ("reverse", attributes.reverse);
    attributes.maxTime = read.Int ("max-time", attributes.maxTime);
    // max-val is looked up only along with min-val. The two are compared as written and limited
    // afterwards, so -0.5 to 1.5 passes and becomes 0 to 1.
    if (element.Has ("min-val"))
    {
        attributes.maxValue = read.Float ("max-val");
        attributes.minValue = read.Float ("min-val");
        if (attributes.maxValue < attributes.minValue)
            QUORVEL_THROW ("Invalid range : min is higher than max");
        attributes.minValue = std::max (attributes.minValue, 0.0f);
        attributes.maxValue = std::min (attributes.maxValue, 1.0f);
    }
    return attributes;
}

FunctionGenerator* FunctionGenerator::Create (const void* nodePointer, const std::string& name, const SShared& shared)
{
    const auto* node = static_cast<const rapidxml::xml_node<char>*> (nodePointer);
    const auto parameters = GetParameterAttribute (node, name, shared);
    // A list of ids wins; the single id is the fall-back, and a negative one means none.
    std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    if (ids.empty() && parameters.id >= 0)
        ids.push_back (static_cast<unsigned> (parameters.id));
    const auto attributes = GetFunctionGeneratorAttributes (node);
    return new FunctionGenerator (name, attributes, shared.mParamControllerGenerator, ids);
}

int FunctionGenerator::GetFunctionType (const std::string& name)
{
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == kTypeNames[i])
            return static_cast<int> (i);
    QUORVEL_THROW ("Invalid function type : " + name);
}

// Called while the base class is being initialized, so a list of three ids throws before the base
// or the timer exists.
std::vector<unsigned> FunctionGenerator::checkedIds (const std::vector<unsigned>& ids)
{
    if (ids.size() > 2)
        QUORVEL_THROW ("Too many parameters attached to this function, only 2 parameters can be used");
    return ids;
}

FunctionGenerator::FunctionGenerator (const std::string& name, const SFunctionGeneratorAttributes& attributes,
                                      const IParameterControllerGenerator* generator,
                                      const std::vector<unsigned>& paramIds)
    : IViewControlled (generator, checkedIds (paramIds), nullptr)
    , ISmartComponentListener (name)
    , mIncrementTime (std::max (1, attributes.incrementTime))
    , mFunctionTime (attributes.functionTime)
    , mMaxTime (attributes.maxTime)
    , mReverse (attributes.reverse)
    , mMinValue (attributes.minValue)
    , mMaxValue (attributes.maxValue)
    , mActiveType (attributes.functionType)
    , mConfiguredType (attributes.functionType)
    , mParamIds (paramIds)
{
    if (mParamIds.size() == 2)
        computeFunctionTime();
    mCurrentValue = mReverse ? mMaxValue : mMinValue;
    mCounter = 0;
    // Whole ticks only: 1000 ms in steps of 30 ms gives 33.
    mTicksPerPeriod = static_cast<int> (std::floor (static_cast<double> (mFunctionTime) / mIncrementTime));
    // Started last, since the callback uses the fields set above.
    startTimer (mIncrementTime);
}

FunctionGenerator::~FunctionGenerator()
{
    stopTimer();
}

void FunctionGenerator::computeFunctionTime()
{
    // The second id is the speed: 1 gives the increment time, 0 gives max-time, and it is linear
    // in between. With an increment of 10, a maximum of 1010 and a speed of 0.25 the time is 10 +
    // 0.75 * 1000 = 760.
    const float speed = GetParameterController (mParamIds[1])->GetValue();
    // In double: the difference of two times read from the description can pass the int range.
    const double time = static_cast<double> (mIncrementTime)
        + (1.0 - static_cast<double> (speed))
            * (static_cast<double> (mMaxTime) - static_cast<double> (mIncrementTime));
    // Limited before the cast, because converting a double outside the int range is undefined.
    mFunctionTime = static_cast<int> (std::clamp (time, static_cast<double> (std::numeric_limits<int>::min()),
                                                  static_cast<double> (std::numeric_limits<int>::max())));
}

void FunctionGenerator::UpdateSpeed()
{
    if (mParamIds.size() != 2)
        return;
    computeFunctionTime();
    mTicksPerPeriod = static_cast<int> (std::floor (static_cast<double> (mFunctionTime) / mIncrementTime));
    // One tick per period leaves no room for a curve, so the output switches between the two ends
    // as a square; mConfiguredType keeps the shape to return to when the speed drops again.
    mActiveType = mTicksPerPeriod > 1 ? mConfiguredType : kSquare;
}

float FunctionGenerator::startValue() const
{
    switch (mActiveType)
    {
        case kSquare:
            // The square carries on by flipping, so a restart does not repeat the last value.
            return mCurrentValue == mMinValue ? mMaxValue : mMinValue;
        case kSine:
            return mMinValue + (mMaxValue - mMinValue) * 0.5f;
        case kCosine:
            return mMaxValue;
        default:
            return mReverse ? mMaxValue : mMinValue;
    }
}

void FunctionGenerator::Restart()
{
    mCounter = 0;
    mCurrentValue = startValue();
}

void FunctionGenerator::Increment()
{
    const float m = mMinValue, M = mMaxValue;
    // A period of no ticks (speed at its fastest with a function time below one
    // increment) is read as one tick, so no division by zero reaches a value.
    const float n = static_cast<float> (std::max (1, mTicksPerPeriod));
    const float k = static_cast<float> (mCounter);
    const float angle = kTwoPi * k / n;
    switch (mActiveType)
    {
        case kSquare:
            mCurrentValue = mCurrentValue == m ? M : m;
            break;
        case kLinear:
            mCurrentValue = mReverse ? M - (M - m) * k / n : m + (M - m) * k / n;
            break;
        case kExponential:
        {
            // The exponent goes from 0 to -5 over the period, so the curve stops just short of its
            // end: for 0 to 1 the last value is about 0.993, or 0.007 in reverse.
            const float e = std::exp (-5.0f * k / n);
            mCurrentValue = mReverse ? m + (M - m) * e : m + (M - m) * (1.0f - e);
            mCurrentValue = juce::jlimit (m, M, mCurrentValue);
            break;
        }
        case kSine:
            mCurrentValue = static_cast<float> ((M + m) * 0.5f + (M - m) * std::sin (static_cast<double> (angle)) * 0.5);
            break;
        case kCosine:
            mCurrentValue = static_cast<float> ((M + m) * 0.5f + (M - m) * std::cos (static_cast<double> (angle)) * 0.5);
            break;
        case kPureSine:
            // The pure forms have no centre: for a range of 0 to 1 this runs between -1 and 1,
            // where kSine stays between 0 and 1.
            mCurrentValue = static_cast<float> ((M - m) * std::sin (static_cast<double> (angle)));
            break;
        case kPureCosine:
            mCurrentValue = static_cast<float> ((M - m) * std::cos (static_cast<double> (angle)));
            break;
        case kRandom:
            mCurrentValue = m + (M - m) * juce::Random::getSystemRandom().nextFloat();
            break;
        default:
            break;
    }
}

void FunctionGenerator::UpdateValue()
{
    if (mCounter > mTicksPerPeriod)
    {
        Restart();
        // The start value already stands for step 0, so counting resumes at 1. With 4 ticks per
        // period each round takes steps 0 to 4, five timer calls, before the next restart.
        mCounter = 1;
    }
    else
    {
        Increment();
        ++mCounter;
    }
    NotifyControllerThatOneParameterChange (mParamIds.front(), mCurrentValue, true);
}

void FunctionGenerator::timerCallback()
{
    // Speed first, so the value and the test for the end of the period use the new tick count.
    UpdateSpeed();
    UpdateValue();
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
