/*
 * Ties one plug-in parameter to the widget that shows it. Construction subscribes to the
 * assignment parameters that matter for this descriptor and remembers their ids, which the
 * destructor uses to unsubscribe. Incoming changes pass through ParamChangedNotification, which
 * updates the widget's MIDI-learn state, spreads macro changes and then lets the base class do its
 * part. Edits travel the other way through NotifyController, which a widget should bracket with
 * StartEditing and StopEditing. The view may be null, and then the steps that need it are skipped.
 */
#include "GUI/Editor/RuzavGuiParamController.h"

#include "CLog.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Params/IParamManager.h"
#include "Params/ParamInterface.h"
#include "Params/ParamMappingMgr.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterUnits.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace Quorvel
{
namespace WrapperLib
{
using JuceQuorvelLib::DeclarativeUI::IViewControlled;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
bool canAutomate (const ParameterDescriptor& descriptor)
{
    // Looks at the lowest bit alone: flags of 5 pass, flags of 4 do not.
    return (descriptor.mVstFlags & 1) != 0;
}

// Callers take a null result to mean that the product lacks this parameter, and must test for it.
ParamInterface* optional (IParamManager& manager, OptionalParamIds::Optional which)
{
    return manager.GetParamInterfaceForOptionalParamId (which);
}
} // namespace

RuzavGuiParamController::RuzavGuiParamController (IParamManager& manager, unsigned paramId, SmartComponent* widget,
                                                  IViewControlled* viewControlled, const ParameterDescriptor& descriptor,
                                                  ParamMappingMgr* mappingMgr)
    : GuiParamController (manager, paramId, widget)
    , JuceQuorvelLib::IParameterController (paramId)
    , mOwnParamId (paramId)
    , mViewControlled (viewControlled)
    , mDescriptor (descriptor)
    , mParamMappingMgr (mappingMgr)
{
    // Left to the body because it reads mDescriptor and fills mWatched, so the members have to be
    // initialised first.
    forEachWatched (true);
}

RuzavGuiParamController::~RuzavGuiParamController()
{
    // The parameters hold a plain pointer to this listener, so it has to be withdrawn before the
    // object goes.
    forEachWatched (false);
}

// Subscribes when add is true and undoes exactly those subscriptions when it is false. Ids are
// kept instead of pointers, so removal looks each parameter up again and passes over one that has
// disappeared in the meantime.
void RuzavGuiParamController::forEachWatched (bool add)
{
    if (add)
    {
        // One of the three capabilities is enough to follow the selection, while the MIDI and the
        // map or macro parameters below need their own.
        const bool learnable = mDescriptor.mMidiAssignable || mDescriptor.mMappable || canAutomate (mDescriptor);
        const auto watchReserved = [this] (std::uint32_t id)
        {
            // A product without the MIDI-learn parameters simply has nothing to relay.
            try
            {
                if (auto* parameter = mManager.GetParamInterface (id))
                {
                    parameter->AddListener (this);
                    // Noted after the listener has been added, so removal does not touch a
                    // parameter that was never subscribed to.
                    mWatched.push_back (id);
                }
            }
            catch (const std::out_of_range&)
            {
            }
        };
        if (learnable)
            watchReserved (kSelectedForMidiAssignId);
        if (mDescriptor.mMidiAssignable)
        {
            watchReserved (kMidiAssignmentChangedId);
            watchReserved (kMidiAssignId);
        }
        if (mDescriptor.mMappable || canAutomate (mDescriptor))
            for (const auto which : {OptionalParamIds::kMapAssignModeOn, OptionalParamIds::kMacroAssignIndex,
                                     OptionalParamIds::kCurrentMapAssignTargetParamId})
                if (auto* parameter = optional (mManager, which))
                {
                    parameter->AddListener (this);
                    mWatched.push_back (parameter->GetParamId());
                }
        return;
    }

    for (const auto id : mWatched)
    {
        try
        {
            if (auto* parameter = mManager.GetParamInterface (id))
                parameter->RemoveListener (this);
        }
        catch (const std::out_of_range&)
        {
        }
    }
    // Emptied so that another removal finds nothing to do.
    mWatched.clear();
}

//==============================================================================
float RuzavGuiParamController::floatOf (const ParamValue& value)
{
    return value.GetType() == kType_Float ? value.GetFloat() : value.GetValue();
}

const ParamValue& RuzavGuiParamController::currentValue() const
{
    // The result is used without a null test, so the own parameter has to exist in the manager for
    // as long as this controller is used.
    return mManager.GetParamInterface (mOwnParamId)->GetParamValue();
}

void RuzavGuiParamController::ParamChangedNotification (std::uint32_t changedId, const ParamValue& value,
                                                        ControllerId origin)
{
    // Holds a usable id just when mapped is true; the functions it is handed to test mapped first.
    std::uint32_t mappedId = 0;
    const bool mapped = mDescriptor.mMappable && mParamMappingMgr != nullptr
        && mParamMappingMgr->GetMappedParameter (mOwnParamId, mappedId);

    // Changes that come from the hardware display do not touch the MIDI-learn state. The pointer
    // test is also what allows relayMidiLearnState to use the view and its MIDI part unchecked.
    if (mViewControlled != nullptr && origin != kControllerIdHardwareDisplay
        && mViewControlled->GetMidiAssignablePtr (mOwnParamId) != nullptr)
        relayMidiLearnState (changedId, value, mapped, mappedId);

    // Stands outside the condition above, as it has its own filter on the origin; the base class
    // is then told of the change in either case.
    relayMacro (changedId, value, origin);
    GuiParamController::ParamChangedNotification (changedId, value, origin);
}

void RuzavGuiParamController::relayMidiLearnState (std::uint32_t changedId, const ParamValue& value, bool mapped,
                                                   std::uint32_t mappedId)
{
    auto* midi = mViewControlled->GetMidiAssignablePtr (mOwnParamId);
    const auto own = static_cast<std::int32_t> (mOwnParamId);

    if (changedId == kMidiAssignmentChangedId)
    {
        const auto size = value.GetDataSize();
        // An unexpected size is reported but does not end the handling, as the leading four bytes
        // may still hold a usable id.
        if (size != kMidiAssignmentChangedSize)
            logger().buildLog ("gui", eLogError, "ParamIdMidiAssignmentChanged data value size is wrong for param :",
                               changedId, ", is ", size, " should be :", kMidiAssignmentChangedSize);
        // A record too short for its leading id names no parameter: reading it would run past the value.
        if (value.GetType() != kType_Data || value.GetData() == nullptr || size < sizeof (std::int32_t))
            return;
        std::int32_t changed = 0;
        // Copied byte by byte because the record gives no promise of being aligned for a 32-bit
        // integer.
        std::memcpy (&changed, value.GetData(), sizeof (changed));

        // Picks the parameter whose assignment the label should show. With own id 12, no macro and
        // a mapping to 40, a record for 12 or 40 updates the label with that id, -1 falls back to
        // 12, and 7 is ignored.
        std::int32_t target = 0;
        if (changed == -1)
            target = own;
        else if (changed == own || (mViewControlled->GetMacroParamId() != -1 && changed == mViewControlled->GetMacroParamId())
                 || (mapped && changed == static_cast<std::int32_t> (mappedId)))
            target = changed;
        else
            return;
        midi->UpdateMidiLabel (target);
        mViewControlled->UpdateViewFromHardwareValue (mOwnParamId, -1.0f);
        return;
    }

    const auto optionalAbove = [this] (OptionalParamIds::Optional which, bool& exists)
    {
        auto* parameter = optional (mManager, which);
        exists = parameter != nullptr;
        return exists && floatOf (parameter->GetParamValue()) > 0.0f;
    };

    if (changedId == kSelectedForMidiAssignId)
    {
        // The id travels as a float, which holds whole numbers exactly up to 16777216; -1 means
        // that nothing is selected.
        const auto selected = static_cast<std::int32_t> (floatOf (value));
        // A widget also counts as selected through the parameter it is mapped to: with own id 12
        // mapped to 40, a selection of 40 marks it too.
        midi->SetCurrentParamSelected (selected == own || (mapped && selected == static_cast<std::int32_t> (mappedId)));
        bool exists = false;
        // Map assignment is asked before macro assignment. With neither mode on, the flag is left
        // as it was.
        if (optionalAbove (OptionalParamIds::kMapAssignModeOn, exists))
            midi->SetMapSourceWasChosen (selected != -1);
        else if (optionalAbove (OptionalParamIds::kMacroAssignIndex, exists))
            midi->SetMapSourceWasChosen (selected != -1);
        return;
    }

    if (changedId == kMidiAssignId)
    {
        midi->SetMidiAssignOn (floatOf (value) > 0.0f);
        return;
    }

    // Optional parameters have no fixed id to compare with, so the manager is asked for the
    // parameter and its id is compared, which also handles a product without it.
    const auto isOptional = [this, changedId] (OptionalParamIds::Optional which)
    {
        auto* parameter = optional (mManager, which);
        return parameter != nullptr && parameter->GetParamId() == changedId;
    };
    // Compares with the own id alone; unlike the selection above, the mapped id does not count
    // here.
    if (isOptional (OptionalParamIds::kCurrentMapAssignTargetParamId))
        midi->SetIsCurrentMapTarget (static_cast<std::int32_t> (floatOf (value)) == own);
    else if (isOptional (OptionalParamIds::kMapAssignModeOn))
        midi->SetMappingEnabled (floatOf (value) > 0.0f);
    else if (isOptional (OptionalParamIds::kMacroAssignIndex))
        midi->SetMacroAssignEnabled (floatOf (value) > 0.0f);
}

// Spreads a macro's new value to the view's notified parameters when the change came from a MIDI
// assignment. The writes carry kControllerIdPlugIn, not the origin this function answers to, so
// they do not start another round.
void RuzavGuiParamController::relayMacro (std::uint32_t changedId, const ParamValue& value, ControllerId origin)
{
    if (origin != kControllerIdMidiAssignment || mViewControlled == nullptr)
        return;
    const auto macro = mViewControlled->GetMacroParamId();
    // The test for -1 comes first, because cast to unsigned it would become 4294967295 and be
    // compared like a real id.
    if (macro == -1 || static_cast<std::uint32_t> (macro) != changedId)
        return;
    // Copied because the writes below may change the parameter that the reference belongs to, and
    // later parameters must still get the same value.
    const ParamValue copy (value);
    for (int i = 0; i < static_cast<int> (mViewControlled->GetParamCount()); ++i)
        if (mViewControlled->IsNotified (i))
            mManager.SetParamFromX (kControllerIdPlugIn, mViewControlled->GetParamIdFromIdx (i), copy);
}

void RuzavGuiParamController::UpdateControllerFromModel (const ParamValue*)
{
    // The value that came along is not passed on; the view is told which parameter to refresh and
    // goes by the model.
    if (mViewControlled != nullptr)
        mViewControlled->UpdateViewFromModel (mOwnParamId);
}

void RuzavGuiParamController::UpdateControllerFromHardwareValue (const ParamValue* value)
{
    // Values of another type, or none at all, leave the view unchanged.
    if (mViewControlled != nullptr && value != nullptr && value->GetType() == kType_Float)
        mViewControlled->UpdateViewFromHardwareValue (mOwnParamId, value->GetFloat());
}

//==============================================================================
float RuzavGuiParamController::GetValue() const
{
    return currentValue().GetValue();
}

// Hands out a pointer and a size without copying the bytes here, so the caller should use them
// before the parameter changes. A float is presented as its raw bytes.
JuceQuorvelLib::IParameterController::Data RuzavGuiParamController::GetData() const
{
    const auto& value = currentValue();
    if (value.GetType() == kType_Float)
        return {static_cast<const std::uint8_t*> (value.GetFloatAddress()), static_cast<unsigned> (sizeof (float))};
    return {static_cast<const std::uint8_t*> (value.GetData()), static_cast<unsigned> (value.GetDataSize())};
}

std::string RuzavGuiParamController::GetDataAsString() const
{
    const auto data = GetData();
    if (data.first == nullptr || data.second == 0)
        return {};
    const auto* begin = reinterpret_cast<const char*> (data.first);
    // Stops at the first zero byte or at the end of the data, whichever comes first, so text
    // without a terminator is not read past its size.
    return std::string (begin, std::find (begin, begin + data.second, '\0'));
}

bool RuzavGuiParamController::IsValid() const { return ! mDescriptor.Name().empty(); }
bool RuzavGuiParamController::IsDiscrete() const { return mDescriptor.mIsDiscrete; }
int RuzavGuiParamController::GetNbDiscreteValue() const { return static_cast<int> (mDescriptor.Items().size()); }

int RuzavGuiParamController::GetDiscreteValue() const
{
    const int n = GetNbDiscreteValue();
    if (n == 0)
        return 0;
    // Splits the range 0 to 1 into n equal steps. With 4 items 0.5 gives 2, while 1.0 would give 4
    // and is held at 3, the last valid index.
    return std::min (static_cast<int> (GetValue() * static_cast<float> (n)), n - 1);
}

bool RuzavGuiParamController::IsResetable() const { return mDescriptor.mResetable; }
float RuzavGuiParamController::GetResetValue() const { return mManager.GetParamInterface (mOwnParamId)->GetResetValue(); }

unsigned RuzavGuiParamController::GetProcessorParamId() const
{
    return static_cast<unsigned> (mDescriptor.mBinding.mEngineParamId);
}

std::string RuzavGuiParamController::GetName() const { return mDescriptor.Name(); }
std::string RuzavGuiParamController::GetDisplayName() const { return mManager.GetParamInterface (mOwnParamId)->GetTitle(); }
std::string RuzavGuiParamController::GetMeasurementUnit() const { return mDescriptor.UnitText(); }
std::vector<std::string> RuzavGuiParamController::GetTextArray() const { return mDescriptor.Items(); }
MappingTools::Mapping RuzavGuiParamController::GetMapping() const { return mDescriptor.mMapping; }
bool RuzavGuiParamController::IsMidiAssignable() const { return mDescriptor.mMidiAssignable; }
bool RuzavGuiParamController::IsMappable() const { return mDescriptor.mMappable; }
// Being a map target depends on the automation flag, not on the mMappable flag that IsMappable
// reads.
bool RuzavGuiParamController::CanBeMapTarget() const { return canAutomate (mDescriptor); }
bool RuzavGuiParamController::IsData() const { return mDescriptor.mData.GetType() == kType_Data; }

// The unit is chosen before rounding: 1.5 gives "1.500 s" and 0.25 gives "250 ms", while 0.9996 is
// still below one second and gives "1000 ms".
std::string RuzavGuiParamController::FormatSecondsOrMilliseconds (float seconds)
{
    std::ostringstream text;
    text << std::fixed;
    if (seconds >= 1.0f)
        text << std::setprecision (3) << seconds << " s";
    else
        text << std::setprecision (0) << seconds * 1000.0f << " ms";
    return text.str();
}

std::string RuzavGuiParamController::GetParamText() const
{
    const int n = GetNbDiscreteValue();
    if (n >= 1)
    {
        // Same steps as in GetDiscreteValue, with the upper end held at the last item. A value low
        // enough to give a negative index has no item and falls through to the mapped text.
        const int b = static_cast<int> (GetValue() * static_cast<float> (n));
        if (b >= 0)
            return mDescriptor.Items()[static_cast<std::size_t> (b >= n - 1 ? n - 1 : b)];
    }
    if (mViewControlled == nullptr)
        return {};
    const auto mappedText = mViewControlled->GetMappedValue (mOwnParamId);
    if (mDescriptor.mUnit == ParameterUnits::kSecondsMs)
    {
        char* end = nullptr;
        // Reads the number at the start of the mapped text. If there is none, end stays at the
        // beginning and 0 is shown, as "0 ms".
        const float t = std::strtof (mappedText.c_str(), &end);
        return FormatSecondsOrMilliseconds (end == mappedText.c_str() ? 0.0f : t);
    }
    return mappedText + " " + GetMeasurementUnit();
}

//==============================================================================
bool RuzavGuiParamController::StartEditing()
{
    // The edit is opened before the manager's GUI response begins, and StopEditing closes the two
    // in the same order. A start needs its matching stop, or the edit stays open.
    SetParamEditionStart();
    mManager.BeginGuiReponseForParamEdit (mOwnParamId, mContext);
    return true;
}

bool RuzavGuiParamController::StopEditing()
{
    SetParamEditionEnd();
    mManager.EndGuiReponseForParamEdit (mOwnParamId, mContext);
    return true;
}

void RuzavGuiParamController::NotifyController (float value, bool respond)
{
    logger().buildLog ("gui", eLogInfo, "Gui change to ", value, " - update value for parameter ", GetName(),
                       " id:", mOwnParamId);
    // The parameter is written before afterEdit, so the response and the view refresh there
    // already find the new value.
    SetParamValueAndNotify (ParamValue (value));
    afterEdit (respond);
}

void RuzavGuiParamController::NotifyController (const Data& data, bool respond)
{
    ParamValue value;
    value.InitData (data.second);
    auto* bytes = static_cast<std::uint8_t*> (value.GetMutableData());
    // Without source bytes the value is filled with zeros, so its content is defined whatever the
    // new buffer held. A size of 0 skips the filling and still sends the empty value.
    if (bytes != nullptr && data.second > 0)
    {
        if (data.first != nullptr)
            std::memcpy (bytes, data.first, data.second);
        else
            std::memset (bytes, 0, data.second);
    }
    SetParamValueAndNotify (value);
    afterEdit (respond);
}

void RuzavGuiParamController::afterEdit (bool respond)
{
    // With respond false the parameter has been changed and announced, but neither the GUI
    // response nor this view's refresh is asked for here.
    if (! respond)
        return;
    mManager.DoGuiReponseForParamEdit (mOwnParamId, mContext);
    if (mViewControlled != nullptr)
        mViewControlled->UpdateViewFromModel (mOwnParamId);
}

bool RuzavGuiParamController::SelectController (bool flag)
{
    const auto macro = mViewControlled != nullptr ? mViewControlled->GetMacroParamId() : -1;
    // A macro stands in for the widget's own parameter: with own id 12 and macro 70 the manager is
    // told 70, with no macro it is told 12.
    const auto id = macro != -1 ? static_cast<std::uint32_t> (macro) : mOwnParamId;
    // Reported before the modes are examined, so the manager learns of the selection even if the
    // result is false.
    mManager.SetLastSelectedParameterId (id, flag, mContext);

    auto* midi = mManager.GetMidiAssignmentManager();
    // True tells the caller that MIDI, map or macro assignment is in progress. The MIDI manager
    // may be absent, in which case the other two still decide.
    if (midi != nullptr && midi->IsMIDIAssignModeOn())
        return true;
    for (const auto which : {OptionalParamIds::kMapAssignModeOn, OptionalParamIds::kMacroAssignIndex})
        if (auto* parameter = optional (mManager, which); parameter != nullptr && floatOf (parameter->GetParamValue()) > 0.0f)
            return true;
    return false;
}

} // namespace WrapperLib
} // namespace Quorvel
