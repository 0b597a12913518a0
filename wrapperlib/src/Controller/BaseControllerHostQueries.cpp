// The host's queries that the SDK's edit controller answers, behind the guard
// that keeps every exception inside the plug-in. The SDK indexes its lists with
// at(), which throws for an index out of range, and passes texts on unchecked:
// both are checked here first, so a bad argument is an answer, not an unwinding.

#include "Controller/BaseController.h"

#include "VST3/HostCallGuard.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

namespace
{
// Both ends of the range are valid; infinities and NaN are not.
bool isNormalised (Vst::ParamValue value) noexcept
{
    return std::isfinite (value) && value >= 0.0 && value <= 1.0;
}
} // namespace

int32 PLUGIN_API BaseController::getParameterCount()
{
    // The third argument is the answer the host gets if the call throws: a count of 0, so it asks
    // for no parameter at all.
    return HostCallGuard::run ("parameters", "getParameterCount", int32 (0),
                               [this]
                               { return EditControllerEx1::getParameterCount(); });
}

tresult PLUGIN_API BaseController::getParamStringByValue (Vst::ParamID id, Vst::ParamValue valueNormalized,
                                                          Vst::String128 string)
{
    return HostCallGuard::run ("parameters", "getParamStringByValue", tresult (kResultFalse), [&]() -> tresult
                               {
        // A value outside 0 to 1 is refused here and not clamped: a text for another value than
        // the one asked for would mislead the host. The string buffer is left untouched.
        if (string == nullptr || ! isNormalised (valueNormalized))
            return kInvalidArgument;
        return EditControllerEx1::getParamStringByValue (id, valueNormalized, string); });
}

tresult PLUGIN_API BaseController::getParamValueByString (Vst::ParamID id, Vst::TChar* string,
                                                          Vst::ParamValue& valueNormalized)
{
    return HostCallGuard::run ("parameters", "getParamValueByString", tresult (kResultFalse), [&]() -> tresult
                               {
        if (string == nullptr)
            return kInvalidArgument;
        // The result goes into a local first, so the host's variable keeps its old content when
        // the text cannot be converted.
        Vst::ParamValue value = 0.0;
        if (EditControllerEx1::getParamValueByString (id, string, value) != kResultOk || ! std::isfinite (value))
            return kResultFalse;
        // A typed text may lie beyond the parameter's range: a result of 1.2 is handed over as 1.0
        // and still counts as success.
        valueNormalized = std::clamp (value, 0.0, 1.0);
        return kResultOk; });
}

Vst::ParamValue PLUGIN_API BaseController::normalizedParamToPlain (Vst::ParamID id, Vst::ParamValue valueNormalized)
{
    return HostCallGuard::run ("parameters", "normalizedParamToPlain", Vst::ParamValue (0.0), [&]() -> Vst::ParamValue
                               {
        // This must come before the clamp: std::clamp returns NaN unchanged, and it would turn
        // infinity into 1.0 where 0.0 is wanted.
        if (! std::isfinite (valueNormalized))
            return 0.0;
        // Slight overshoots are accepted here: 1.5 is converted as 1.0 and -0.1 as 0.0. The result
        // is checked again, since the conversion itself may yield a non-finite number.
        const auto plain = EditControllerEx1::normalizedParamToPlain (id, std::clamp (valueNormalized, 0.0, 1.0));
        return std::isfinite (plain) ? plain : 0.0; });
}

Vst::ParamValue PLUGIN_API BaseController::plainParamToNormalized (Vst::ParamID id, Vst::ParamValue plainValue)
{
    return HostCallGuard::run ("parameters", "plainParamToNormalized", Vst::ParamValue (0.0), [&]() -> Vst::ParamValue
                               {
        // Only finiteness can be tested on the way in, because a plain value is in the parameter's
        // own unit and may well be 440 or -12. The limits 0 and 1 apply to the result, which is
        // clamped below.
        if (! std::isfinite (plainValue))
            return 0.0;
        const auto normalised = EditControllerEx1::plainParamToNormalized (id, plainValue);
        return std::isfinite (normalised) ? std::clamp (normalised, 0.0, 1.0) : 0.0; });
}

tresult PLUGIN_API BaseController::setKnobMode (Vst::KnobMode mode)
{
    return HostCallGuard::run ("parameters", "setKnobMode", tresult (kResultFalse), [&]() -> tresult
                               {
        // The SDK numbers its modes without gaps from circular to linear, so two comparisons cover
        // them all.
        if (mode < Vst::kCircularMode || mode > Vst::kLinearMode)
            return kInvalidArgument;
        return EditControllerEx1::setKnobMode (mode); });
}

tresult PLUGIN_API BaseController::openHelp (TBool onlyCheck)
{
    // With onlyCheck set, the host merely asks whether help exists; the flag is passed on as it
    // came.
    return HostCallGuard::run ("gui", "openHelp", tresult (kResultFalse),
                               [&]
                               { return EditControllerEx1::openHelp (onlyCheck); });
}

//==============================================================================
int32 PLUGIN_API BaseController::getUnitCount()
{
    // If the call throws, the host is told of 0 units and has no index to ask for.
    return HostCallGuard::run ("parameters", "getUnitCount", int32 (0),
                               [this]
                               { return EditControllerEx1::getUnitCount(); });
}

tresult PLUGIN_API BaseController::getUnitInfo (int32 unitIndex, Vst::UnitInfo& info)
{
    return HostCallGuard::run ("parameters", "getUnitInfo", tresult (kResultFalse), [&]() -> tresult
                               {
        // Valid indices run from 0 to the count minus 1: with three units, 2 is accepted and 3
        // refused. The count is taken from the base class directly, which avoids entering the
        // guard a second time. On refusal info is not written.
        if (unitIndex < 0 || unitIndex >= EditControllerEx1::getUnitCount())
            return kInvalidArgument;
        return EditControllerEx1::getUnitInfo (unitIndex, info); });
}

int32 PLUGIN_API BaseController::getProgramListCount()
{
    return HostCallGuard::run ("parameters", "getProgramListCount", int32 (0),
                               [this]
                               { return EditControllerEx1::getProgramListCount(); });
}

tresult PLUGIN_API BaseController::getProgramListInfo (int32 listIndex, Vst::ProgramListInfo& info)
{
    return HostCallGuard::run ("parameters", "getProgramListInfo", tresult (kResultFalse), [&]() -> tresult
                               {
        // The limit is read at each call, not remembered, so it follows the lists the controller
        // holds at that moment.
        if (listIndex < 0 || listIndex >= EditControllerEx1::getProgramListCount())
            return kInvalidArgument;
        return EditControllerEx1::getProgramListInfo (listIndex, info); });
}

tresult PLUGIN_API BaseController::getProgramName (Vst::ProgramListID listId, int32 programIndex, Vst::String128 name)
{
    return HostCallGuard::run ("parameters", "getProgramName", tresult (kResultFalse), [&]() -> tresult
                               {
        // Only the lower bound is tested here, since the upper one depends on the list that listId
        // names. An index too high is left to the base class, and the guard turns an exception
        // from there into kResultFalse.
        if (name == nullptr || programIndex < 0)
            return kInvalidArgument;
        return EditControllerEx1::getProgramName (listId, programIndex, name); });
}

tresult PLUGIN_API BaseController::getProgramInfo (Vst::ProgramListID listId, int32 programIndex,
                                                   Vst::CString attributeId, Vst::String128 attributeValue)
{
    return HostCallGuard::run ("parameters", "getProgramInfo", tresult (kResultFalse), [&]() -> tresult
                               {
        // Both texts are needed: attributeId is the key that is read, attributeValue the buffer
        // that is written. Neither is passed on as null.
        if (attributeId == nullptr || attributeValue == nullptr || programIndex < 0)
            return kInvalidArgument;
        return EditControllerEx1::getProgramInfo (listId, programIndex, attributeId, attributeValue); });
}

tresult PLUGIN_API BaseController::hasProgramPitchNames (Vst::ProgramListID listId, int32 programIndex)
{
    return HostCallGuard::run ("parameters", "hasProgramPitchNames", tresult (kResultFalse), [&]() -> tresult
                               {
        // There is no buffer to check in this query. A negative index is an invalid argument,
        // which the host can tell apart from a plain no.
        if (programIndex < 0)
            return kInvalidArgument;
        return EditControllerEx1::hasProgramPitchNames (listId, programIndex); });
}

tresult PLUGIN_API BaseController::getProgramPitchName (Vst::ProgramListID listId, int32 programIndex, int16 midiPitch,
                                                        Vst::String128 name)
{
    return HostCallGuard::run ("parameters", "getProgramPitchName", tresult (kResultFalse), [&]() -> tresult
                               {
        // A MIDI pitch runs from 0 to 127, both included. int16 can hold far more than that, so
        // the type alone does not keep the argument in range.
        if (name == nullptr || programIndex < 0 || midiPitch < 0 || midiPitch > 127)
            return kInvalidArgument;
        return EditControllerEx1::getProgramPitchName (listId, programIndex, midiPitch, name); });
}

Vst::UnitID PLUGIN_API BaseController::getSelectedUnit()
{
    // If the call throws, the answer is the root unit, which is a valid unit id, and not an error
    // code that the host could mistake for one.
    return HostCallGuard::run ("parameters", "getSelectedUnit", Vst::UnitID (Vst::kRootUnitId),
                               [this]
                               { return EditControllerEx1::getSelectedUnit(); });
}

tresult PLUGIN_API BaseController::selectUnit (Vst::UnitID unitId)
{
    return HostCallGuard::run ("parameters", "selectUnit", tresult (kResultFalse), [&]() -> tresult
                               {
        // Only a unit the controller has can be selected.
        for (int32 i = 0; i < EditControllerEx1::getUnitCount(); ++i)
        {
            Vst::UnitInfo info{};
            // Ids need not equal indices, so the units are searched one by one. The id is compared
            // only after getUnitInfo has succeeded; otherwise the zeroed info could match unit id
            // 0 by accident.
            if (EditControllerEx1::getUnitInfo (i, info) == kResultTrue && info.id == unitId)
                return EditControllerEx1::selectUnit (unitId);
        }
        // No unit has this id: the base class is not called, and the earlier selection stays.
        return kInvalidArgument; });
}

tresult PLUGIN_API BaseController::setUnitProgramData (int32 listOrUnitId, int32 programIndex, IBStream* data)
{
    return HostCallGuard::run ("parameters", "setUnitProgramData", tresult (kResultFalse), [&]() -> tresult
                               {
        // The stream must exist and the index must not be negative. listOrUnitId may name either a
        // list or a unit, so it is passed on without a range test.
        if (data == nullptr || programIndex < 0)
            return kInvalidArgument;
        return EditControllerEx1::setUnitProgramData (listOrUnitId, programIndex, data); });
}

} // namespace WrapperLib
} // namespace Quorvel
