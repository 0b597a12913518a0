/*
 * Ties a list of twelve items to the parameters behind it and decides how each item looks.
 * LastActive writes the current partial and the list's selection out to the parameters; parameter
 * changes, hover events and the end of a blink lead back to SendItemStatus, which works out an
 * item's status, signals it and applies a colour or an image. The choice parameter counts partials
 * from 1 and uses 0 for none, while item indexes count from 0 and use -1 for none, so the two
 * always differ by one. Create must pick colour or image mode before the items are first shown.
 */
#include "widgets/sibling/PartialSelector.h"

#include "AColour.h"
#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <stdexcept>

namespace Quorvel
{
namespace Harmonelle
{
using JuceQuorvelLib::DeclarativeUI::SmartComponent;
using namespace JuceQuorvelLib::DeclarativeUI;
using JuceQuorvelLib::AColour;

const std::string PartialSelector::sTagNode = "partialselector";
const std::string PartialSelector::sSlot_LastActive = "PartialSelect_LastActive";
const std::string PartialSelector::sSlot_Blink = "PartialSelect_Blink";
const std::string PartialSelector::sSignal_LastActive = "PartialSelect_LastActiveSignal";
const std::string PartialSelector::sSignal_ItemStatus = "PartialSelect_ItemStatus";
const std::string PartialSelector::sAttribute_DefaultPartialColor = "partial-default-color";
const std::string PartialSelector::sAttribute_HoverPartialColor = "partial-hover-color";
const std::string PartialSelector::sAttribute_SelectedPartialColor = "partial-selected-color";
const std::string PartialSelector::sAttribute_ActivePartialColor = "partial-active-color";
const std::string PartialSelector::sAttribute_ImagesPath = "partial-img-path";
const std::string PartialSelector::sAttribute_DefaultPartialImage = "partial-default-img";
const std::string PartialSelector::sAttribute_SelectedPartialImage = "partial-selected-img";
const std::string PartialSelector::sAttribute_DisabledPartialImage = "partial-disabled-img";
const std::string PartialSelector::sAttribute_ActivePartialImage = "partial-active-img";

// Builds the selector in a unique_ptr, so an exception from a later attribute frees it, and hands
// ownership to the caller only at the end. More than 13 ids are passed on as they are; valueOf
// covers the flags that a short binding lacks.
PartialSelector* PartialSelector::Create (const void* handle, const std::string& title, const SShared& shared)
{
    const auto* node = JuceQuorvelLib::AsXmlNode (handle);
    const auto parameter = JuceQuorvelLib::GetParameterAttribute (handle, title, shared);
    // The choice and the twelve selection flags are always written.
    if (parameter.ids.size() < 1 + kItemCount)
        throw CException ("Partial Editor - " + title + " needs 13 or 37 parameters, got "
                              + std::to_string (parameter.ids.size()),
                          __FILE__, __LINE__);
    const auto* style = JuceQuorvelLib::GetElementStyle (node, shared);
    const auto attribute = [&] (const std::string& name)
    { return JuceQuorvelLib::GetFirstAttribute (name, node, style); };

    auto selector = std::make_unique<PartialSelector> (
        title, shared.mParamControllerGenerator, std::vector<unsigned> (parameter.ids.begin(), parameter.ids.end()));
    // The presence of an image path alone selects image mode; the colour attributes are then not
    // read at all.
    if (const auto* path = attribute (sAttribute_ImagesPath))
    {
        const auto* normal = attribute (sAttribute_DefaultPartialImage);
        if (normal == nullptr)
            throw CException ("Partial Editor - Missing default image suffix", __FILE__, __LINE__);
        const std::string normalSuffix = JuceQuorvelLib::AttributeText (normal);
        // A look without a suffix of its own falls back to the default image, which is why only
        // the default suffix is mandatory.
        const auto suffix = [&] (const std::string& name)
        {
            const auto* a = attribute (name);
            return a == nullptr ? normalSuffix : JuceQuorvelLib::AttributeText (a);
        };
        selector->SetImagesPathAndSuffixes (JuceQuorvelLib::SubstituteText (JuceQuorvelLib::AttributeText (path), shared),
                                            normalSuffix, suffix (sAttribute_SelectedPartialImage),
                                            suffix (sAttribute_DisabledPartialImage),
                                            suffix (sAttribute_ActivePartialImage));
    }
    else
    {
        const auto colour = [&] (const std::string& name)
        {
            // An absent colour becomes juce::Colour(), which is transparent black, so that look
            // paints no background of its own.
            const auto* a = attribute (name);
            return a == nullptr ? juce::Colour() : JuceQuorvelLib::ElementAttributes (node, title, shared).Colour (a);
        };
        selector->SetColors (colour (sAttribute_DefaultPartialColor), colour (sAttribute_HoverPartialColor),
                             colour (sAttribute_SelectedPartialColor), colour (sAttribute_ActivePartialColor));
    }
    // The list's own attributes, with the list's own meaning.
    JuceQuorvelLib::ElementAttributes read (node, title, shared);
    read.NameBooleanNodeAs (title);
    if (const auto* a = read.Find (sTagAttribute_AllowEmptySelection))
        selector->AllowEmptySelection (read.Bool (a));
    // The flag is inverted into the list's order code: true gives 0 and false gives 1. Without the
    // attribute the list keeps its own setting.
    if (const auto* a = read.Find (sTagAttribute_MultiSelectOrder))
        selector->SetMultipleSelectionOrder (read.Bool (a) ? 0 : 1);
    return selector.release();
}

// The slots capture this and the signals are registered by the address of members, so the
// registrations are only usable while this object lives.
PartialSelector::PartialSelector (const std::string& title, const IParameterControllerGenerator* generator,
                                  const std::vector<unsigned>& paramIds)
    : SCList (title)
    , IViewControlled (generator, paramIds, this)
    , mParamIds (paramIds)
{
    RegisterSlot (sSlot_LastActive, std::function<void (const std::string&, int)> ([this] (const std::string&, int index)
                                                                                   { LastActive (index); }));
    RegisterSlot (sSlot_Blink, std::function<void (int)> ([this] (int index)
                                                          { Blink (index); }));
    RegisterSignal (sSignal_ItemStatus, e_void_int_int, &mItemStatusSignal);
    RegisterSignal (sSignal_LastActive, e_void_int, &mLastActiveSignal);
    // The list's arrow keys would change the partial behind the user's back.
    setWantsKeyboardFocus (false);
}

// The members are destroyed before the Timer base, and timerCallback uses the blink table and the
// parameter ids, so the timer is stopped while they still exist.
PartialSelector::~PartialSelector()
{
    stopTimer();
}

// Switches to colour mode but redraws nothing: an item takes its new colour at its next
// SendItemStatus.
void PartialSelector::SetColors (juce::Colour normal, juce::Colour hover, juce::Colour selected, juce::Colour active)
{
    mUseImages = false;
    mDefaultColour = normal;
    mHoverColour = hover;
    mSelectedColour = selected;
    mActiveColour = active;
}

void PartialSelector::SetImagesPathAndSuffixes (const std::string& path, const std::string& normal,
                                                const std::string& selected, const std::string& disabled,
                                                const std::string& active)
{
    mUseImages = true;
    mImagesPath = path;
    mDefaultSuffix = normal;
    mSelectedSuffix = selected;
    mDisabledSuffix = disabled;
    mActiveSuffix = active;
}

// Reads a flag by its position in the binding, not by parameter id. Positions past the end answer
// 0, so with 13 parameters the dim flags (from 13) and exclusive flags (from 25) all read as
// unset.
float PartialSelector::valueOf (int entry) const
{
    if (entry < 0 || static_cast<std::size_t> (entry) >= mParamIds.size())
        return 0.0f;
    return GetParameterController (mParamIds[static_cast<std::size_t> (entry)])->GetValue();
}

// The list may hold fewer items than the twelve that the flags describe, so callers must expect
// null.
SmartComponent* PartialSelector::itemAt (int index) const
{
    if (index < 0 || static_cast<std::size_t> (index) >= GetItemCount())
        return nullptr;
    return GetComponent (index);
}

// Answers -1 for a component that is not an item; SendItemStatus ignores that index, so the hover
// handlers need no check.
int PartialSelector::indexOfItem (const SmartComponent* component) const
{
    for (int i = 0; i < static_cast<int> (GetItemCount()); ++i)
        if (GetComponent (i) == component)
            return i;
    return -1;
}

// Image files are numbered from 1: index 0 with the path "img" and the suffix "_on" gives
// "img/1_on.png".
std::string PartialSelector::ItemImagePath (int index, const std::string& suffix) const
{
    return mImagesPath + "/" + std::to_string (index + 1) + suffix + ".png";
}

void PartialSelector::showImage (int index, const std::string& suffix)
{
    if (auto* item = itemAt (index))
        item->SetBackgroundImage (ItemImagePath (index, suffix), {}, {});
}

//==============================================================================
void PartialSelector::UpdateAfterChildrenLoading()
{
    // Taken before the base class runs, so the steps below use the choice as it stood on entry. A
    // stored 5 activates item 4; a stored 0 gives -1, no active item.
    const int active = GetParameterController (mParamIds[0])->GetDiscreteValue();
    SCList::UpdateAfterChildrenLoading();
    SetActiveIndex (active - 1, true);
    LastActive (active - 1);
    for (int i = 0; i < mItemCount; ++i)
        SendItemStatus (i);
}

// Signals first, then writes the choice and all twelve selection flags, including the unchanged
// ones. The index is not range-checked; -1 is a valid argument and writes 0, meaning no partial.
void PartialSelector::LastActive (int index)
{
    mLastActiveSignal (index);
    // The choice is sent normalised to its steps: with 13 discrete values, index 4 becomes 5 / 12.
    // A parameter with a single value would divide by zero, so it gets 0.
    const int n = GetParameterController (mParamIds[0])->GetNbDiscreteValue();
    NotifyControllerThatOneParameterChange (
        mParamIds[0], n - 1 <= 0 ? 0.0f : static_cast<float> (index + 1) / static_cast<float> (n - 1), true);
    const auto& selected = GetCurrentIndexes();
    for (int i = 0; i < mItemCount; ++i)
    {
        const bool on = std::find (selected.begin(), selected.end(), i) != selected.end();
        NotifyControllerThatOneParameterChange (mParamIds[static_cast<std::size_t> (1 + i)], on ? 1.0f : 0.0f, true);
    }
}

// The first matching case wins: active, selected, dimmed, hovered, normal. An item that is both
// active and selected therefore shows as active, and hovering never hides a selection.
void PartialSelector::SendItemStatus (int index)
{
    if (index < 0 || index >= mItemCount)
        return;
    const int partial = GetParameterController (mParamIds[0])->GetDiscreteValue();
    const float selected = valueOf (1 + index);
    const float dim = valueOf (mDimFlagsStart + index);
    const float exclusive = valueOf (mExclusiveFlagsStart + index);
    auto* item = itemAt (index);

    juce::Colour colour = mDefaultColour;
    const std::string* suffix = &mDefaultSuffix;
    int status = kNormal;
    if (partial - 1 == index)
    {
        colour = mActiveColour;
        suffix = &mActiveSuffix;
        status = kActive;
    }
    else if (selected != 0.0f)
    {
        colour = mSelectedColour;
        suffix = &mSelectedSuffix;
        status = kSelected;
    }
    else if (exclusive == 0.0f && (dim != 0.0f || mAnyExclusive))
    {
        // Reached by an item without its own exclusive flag that is dimmed or has an exclusive
        // item elsewhere in the row. An exclusive flag thus outweighs the item's own dim flag.
        // Only the image suffix changes here; the status stays kNormal.
        suffix = &mDisabledSuffix;
    }
    else if (item != nullptr && item->IsMouseOver())
    {
        // Hover has a colour but no suffix, so in image mode a hovered item keeps the default
        // image and only its status tells the difference.
        colour = mHoverColour;
        status = kHovered;
    }
    // Recorded and signalled even if the list has no such item, so listeners get a status for all
    // twelve indexes.
    mLastStatus[static_cast<std::size_t> (index)] = status;
    mItemStatusSignal (index, status);
    if (item == nullptr)
        return;
    if (mUseImages)
        item->SetBackgroundImage (ItemImagePath (index, *suffix), {}, {});
    else
        item->SetBackgroundColor (colour);
    item->repaint();
}

// Sorts a change by its position in the binding: 0 is the choice, 1 to 12 are selection flags, and
// anything later is a dim or exclusive flag. Ids outside the binding are ignored.
void PartialSelector::UpdateViewFromModel (unsigned paramId)
{
    const auto found = std::find (mParamIds.begin(), mParamIds.end(), paramId);
    if (found == mParamIds.end())
        return;
    const int entry = static_cast<int> (found - mParamIds.begin());
    if (entry == 0)
    {
        // A choice of 0 becomes -1 here, which SendItemStatus drops.
        SendItemStatus (GetParameterController (mParamIds[0])->GetDiscreteValue() - 1);
    }
    else if (entry <= mItemCount)
    {
        SendItemStatus (static_cast<int> (paramId - mParamIds[1]));
    }
    else
    {
        // One exclusive flag changes the look of the other items too, so the cached summary must
        // be rebuilt before the whole row is refreshed. If only item 3 is exclusive, each other
        // item that is neither active nor selected gets the disabled image.
        mAnyExclusive = false;
        for (int i = 0; i < mItemCount && ! mAnyExclusive; ++i)
            mAnyExclusive = mExclusiveFlagsStart + i < static_cast<int> (mParamIds.size())
                && valueOf (mExclusiveFlagsStart + i) == 1.0f;
        for (int i = 0; i < mItemCount; ++i)
            SendItemStatus (i);
    }
    repaint();
}

void PartialSelector::onSmartComponentEntry (SmartComponent* component, const juce::MouseEvent&)
{
    SendItemStatus (indexOfItem (component));
}

// The look is computed afresh rather than reset, so the hover look goes only if IsMouseOver
// already answers false at this point.
void PartialSelector::onSmartComponentExit (SmartComponent* component, const juce::MouseEvent&)
{
    SendItemStatus (indexOfItem (component));
}

//==============================================================================
void PartialSelector::Blink (int index)
{
    // The index comes from the panel's XML or another widget: one that names
    // no item would write past the blink table.
    if (index < 0 || index >= mItemCount || index >= static_cast<int> (GetItemCount()))
    {
        logger().buildLog ("gui", eLogWarning, "PartialSelector ", getName().toStdString(),
                           " : no item to blink at index ", index);
        return;
    }
    // Blinking again before the end restarts this item's full 800 ms; it does not add to what is
    // left.
    mBlinkRemaining[static_cast<std::size_t> (index)] = kBlinkMs;
    // A running timer is left alone, because startTimer would restart its interval and delay the
    // items already blinking.
    if (! isTimerRunning())
        startTimer (kBlinkPeriodMs);
}

void PartialSelector::timerCallback()
{
    // BlinkTick can call this while the timer is stopped and has no interval; the default period
    // then applies, and the lower bound of 1 keeps the modulo below from dividing by zero.
    const int period = std::max (1, getTimerInterval() > 0 ? getTimerInterval() : kBlinkPeriodMs);
    bool anyBlinking = false;
    for (int i = 0; i < mItemCount; ++i)
    {
        auto& remaining = mBlinkRemaining[static_cast<std::size_t> (i)];
        if (remaining <= 0)
        {
            // Brings back the regular look after a blink. Items that were not blinking are
            // refreshed as well, on each tick.
            SendItemStatus (i);
            continue;
        }
        anyBlinking = true;
        // With a period of 200, the remaining times 800, 600, 400 and 200 show the disabled,
        // active, disabled and active images in turn.
        if (mUseImages)
            showImage (i, remaining % (2 * period) == 0 ? mDisabledSuffix : mActiveSuffix);
        if (auto* item = itemAt (i))
            item->repaint();
        remaining -= period;
    }
    // The tick that uses up the last 200 ms still counts as blinking, so one more tick follows to
    // restore the item before the timer stops.
    if (! anyBlinking)
        stopTimer();
}

} // namespace Harmonelle
} // namespace Quorvel
