#include "Params/VstParam.h"

#include <base/source/fstring.h>
#include <pluginterfaces/base/ustring.h>

#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr int kMaxUnits = 127;
/** The default of a parameter that holds no value until one arrives. */
constexpr float kNoValue = -1.0f;

/** Writes text as UTF-16 into a 128-unit buffer: at most 127 units, the rest zero.
        Malformed UTF-8 is replaced rather than refused, since titles come from files. */
void toUtf16 (const std::string& text, Steinberg::Vst::String128 out)
{
    std::fill (out, out + 128, static_cast<Steinberg::Vst::TChar> (0));

    std::string valid;
    utf8::replace_invalid (text.begin(), text.end(), std::back_inserter (valid));

    std::u16string wide;
    utf8::utf8to16 (valid.begin(), valid.end(), std::back_inserter (wide));

    const auto count = std::min<std::size_t> (wide.size(), kMaxUnits);
    std::copy_n (wide.begin(), count, out);
}

/** True when each UTF-16 unit of text equals the name's byte at the same place and both end together. */
bool sameUnits (const Steinberg::Vst::TChar* text, const std::string& name)
{
    std::size_t i = 0;
    for (; text[i] != 0; ++i)
        if (i >= name.size() || static_cast<unsigned> (text[i]) != static_cast<unsigned char> (name[i]))
            return false;

    return i == name.size();
}
} // namespace

VstParam::VstParam (const std::uint32_t& paramId, bool discrete, const std::string& title, const std::string& unit,
                    float defaultNormalized, Steinberg::int32 flags, const std::vector<std::string>& itemNames,
                    Steinberg::int32 unitId, const MappingTools::Mapping& mapping)
    : Steinberg::Vst::Parameter()
    , BaseParameter (paramId, title, discrete, itemNames, unit, defaultNormalized)
    , mMapping (mapping)
{
    toUtf16 (title, info.title);
    toUtf16 (title, info.shortTitle);
    toUtf16 (unit, info.units);
    info.id = paramId;
    // The MIDI CC helpers' default is "no value" (-1): a host that resets its
    // parameters hands it back, and it is taken as no controller value at all.
    // Any other default is a value in [0, 1], as a host draws and stores it.
    if (defaultNormalized == kNoValue)
        info.defaultNormalizedValue = kNoValue;
    else
        info.defaultNormalizedValue = std::isfinite (defaultNormalized) ? std::clamp (defaultNormalized, 0.0f, 1.0f) : 0.0f;
    info.stepCount = itemNames.empty() ? 0 : static_cast<Steinberg::int32> (itemNames.size()) - 1;
    info.flags = flags;
    info.unitId = unitId;
    valueNormalized = defaultNormalized;

    mValue = ParamValue (defaultNormalized);
    setNormalized (defaultNormalized);
}

VstParam::~VstParam() = default;

Steinberg::Vst::ParamValue VstParam::toPlain (Steinberg::Vst::ParamValue normalized) const
{
    if (! mDiscrete)
        return mMapping.ScaleNormalized (static_cast<float> (normalized));

    const auto count = static_cast<int> (nbItems());
    if (count < 1)
        return 0.0;

    const auto index = static_cast<int> (static_cast<float> (count) * static_cast<float> (normalized));
    return std::clamp (index, 0, count - 1);
}

Steinberg::Vst::ParamValue VstParam::toNormalized (Steinberg::Vst::ParamValue plain) const
{
    if (! mDiscrete)
        return mMapping.NormalizeFloat (static_cast<float> (plain));

    // With fewer than two items there is no step to normalise against.
    const auto count = static_cast<int> (nbItems());
    if (count < 2)
        return 0.0;

    return static_cast<float> (static_cast<int> (plain)) / static_cast<float> (count - 1);
}

void VstParam::toString (Steinberg::Vst::ParamValue normalized, Steinberg::Vst::String128 text) const
{
    if (text == nullptr)
        return;

    std::fill (text, text + 128, static_cast<Steinberg::Vst::TChar> (0));
    const auto plain = toPlain (normalized);

    if (mDiscrete)
    {
        // A list without items has nothing to show: the text stays empty.
        const auto index = static_cast<std::size_t> (plain);
        if (index < nbItems())
            toUtf16 (mItemNames[index], text);
        return;
    }

    Steinberg::UString (text, kMaxUnits + 1).printFloat (plain, 4);
    text[kMaxUnits] = 0;
}

bool VstParam::fromString (const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& normalized) const
{
    if (text == nullptr)
        return false;

    if (! mDiscrete)
    {
        // "nan" names no value; an infinite number ("inf", "1e999") lies beyond an end
        // of the range, where the normalisation clamps it.
        double number = 0.0;
        if (! Steinberg::ConstString (text).scanFloat (number) || std::isnan (number))
            return false;

        const auto result = toNormalized (number);
        if (! std::isfinite (result))
            return false;
        normalized = result;
        return true;
    }

    if (text[0] == 0)
        return false;

    const auto stepCount = static_cast<std::int64_t> (info.stepCount);
    for (std::int64_t i = 0; i <= stepCount && static_cast<std::size_t> (i) < nbItems(); ++i)
    {
        if (sameUnits (text, mItemNames[static_cast<std::size_t> (i)]))
        {
            normalized = toNormalized (static_cast<double> (i));
            return true;
        }
    }

    Steinberg::int64 index = 0;
    try
    {
        const auto length = static_cast<Steinberg::int32> (Steinberg::strlen16 (text));
        if (! Steinberg::UString (const_cast<Steinberg::Vst::TChar*> (text), length + 1).scanInt (index))
            return false;
    }
    catch (const std::exception&)
    {
        // Text the system's converter cannot read (a lone surrogate) names no item.
        return false;
    }

    if (index < 0 || index > stepCount)
        return false;

    normalized = toNormalized (static_cast<double> (index));
    return true;
}

const ParamValue& VstParam::GetParamValue() const
{
    mCachedValue.SetFloat (static_cast<float> (getNormalized()));
    return mCachedValue;
}

void VstParam::SetValueSpecialized (const ParamValue& value, ControllerId origin)
{
    const float x = value.GetValue(); // a data block logs "type is wrong" and reads as 0

    if (origin == kControllerIdHost || origin == kControllerIdState)
        valueNormalized = x;
    else
        setNormalized (x);
}

void VstParam::SetTitle (const std::string& title)
{
    BaseParameter::SetTitle (title);
    toUtf16 (title, info.title);
    toUtf16 (title, info.shortTitle);
}

} // namespace WrapperLib
} // namespace Quorvel
