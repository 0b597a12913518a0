#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/Slots.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;

/** Writes a periodic function (square, ramp, exponential, sine, cosine, raw
    sine or cosine, random) into one parameter on a fixed timer, within a range;
    an optional second parameter sets the speed. It runs from construction until
    it is destroyed. Message thread only. */
class FunctionGenerator : public IViewControlled
    , public ISmartComponentListener
    , public Slots
    , public juce::Timer
{
public:
    static const std::string sTagNode;

    enum FunctionTypeCode
    {
        kSquare = 0,
        kLinear,
        kExponential,
        kSine,
        kCosine,
        kPureSine,
        kPureCosine,
        kRandom
    };

    /** What the element configures. */
    struct SFunctionGeneratorAttributes
    {
        int functionTime = 0;
        int incrementTime = 0;
        int maxTime = 10000;
        int functionType = kSquare;
        bool reverse = false;
        float minValue = 0.0f;
        float maxValue = 1.0f;
    };

    /** Throws CException for a missing attribute, an increment time not below
        half the function time, an unknown type or an inverted range. */
    static SFunctionGeneratorAttributes GetFunctionGeneratorAttributes (const rapidxml::xml_node<char>* node);
    /** Reads the parameter binding and the attributes, then builds and starts
        the generator; throws CException. */
    static FunctionGenerator* Create (const void* node, const std::string& name, const SShared& shared);
    /** The code of an exact, case-sensitive type name; throws CException otherwise. */
    static int GetFunctionType (const std::string& name);

    /** Throws CException for more than two parameters (the view binding throws for none). */
    FunctionGenerator (const std::string& name, const SFunctionGeneratorAttributes& attributes,
                       const IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds);
    ~FunctionGenerator() override;

    void UpdateSpeed();
    void UpdateValue();
    void Increment();
    void Restart();
    void timerCallback() override;
    void UpdateViewFromModel (unsigned) override {}
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}

    float GetCurrentValue() const { return mCurrentValue; }
    int GetTicksPerPeriod() const { return mTicksPerPeriod; }
    int GetFunctionTime() const { return mFunctionTime; }
    int GetActiveType() const { return mActiveType; }

private:
    static std::vector<unsigned> checkedIds (const std::vector<unsigned>& ids);
    float startValue() const;
    void computeFunctionTime();

    float mCurrentValue = 0.0f;
    int mCounter = 0;
    int mIncrementTime;
    int mFunctionTime;
    int mMaxTime;
    bool mReverse;
    float mMinValue;
    float mMaxValue;
    int mTicksPerPeriod = 1;
    int mActiveType;
    int mConfiguredType;
    std::vector<unsigned> mParamIds;

    JUCE_DECLARE_NON_COPYABLE (FunctionGenerator)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
