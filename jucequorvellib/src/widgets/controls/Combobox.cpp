/*
 * Translates between a parameter value in 0..1, an item index and a position in the menu, and runs
 * the menu that lets the user choose. From the model, UpdateViewFromModel turns the value into an
 * item, mParamToDisplay turns that into mDisplayValue, and UpdateTextValue shows and announces it.
 * From the user, mouseDown sets mDisplayValue from the menu result and SetParamValue goes back
 * through mDisplayToParam to a value. The two tables must stay inverse to each other, with -1
 * marking an item or position that is not offered. Create applies the attributes after
 * construction and therefore refreshes the text at its end.
 */
#include "widgets/controls/Combobox.h"

#include "AColour.h"
#include "DeclarativeUI/ParameterGesture.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "widgets/controls/ComboboxIconItem.h"
#include "widgets/containers/PopupMenuRunner.h"

#include "CException.h"
#include "CLog.h"
#include "stlutils.h"
#include "xml/xml_tools.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string Combobox::sTagNode = "combobox";
const std::string Combobox::sAttribute_NbCharMax = "nb-char-max";
const std::string Combobox::sAttribute_ItemHeight = "item-height";
const std::string Combobox::sAttribute_Header = "header";
const std::string Combobox::sAttribute_DefaultText = "default-text";
const std::string Combobox::sAttribute_UsesIcon = "uses-icon";
const std::string Combobox::sAttribute_BgActiveColor = "bg-active-color";
const std::string Combobox::sAttribute_HeaderName = "header-name";
const std::string Combobox::sAttribute_DisplayOrder = "display-order";
const std::string Combobox::sAttribute_ShowPopup = "show-popup";

const std::string Combobox::sSignal_TextChanged = "TextChanged";
const std::string Combobox::sSignal_SwitchIdx = "SwitchIdx";
const std::string Combobox::sSlot_SwitchToIdx = "SwitchToIdx";
const std::string Combobox::sSlot_SetItemDisabled = "SetItemDisabled";

Combobox::Combobox (const std::string& name, const IParameterControllerGenerator* generator, int paramId)
    : SmartComponent (name)
    , IViewControlled (generator, static_cast<unsigned> (paramId), this)
{
    SetTriggerOnMouseDown (true);
    RegisterSignal (sSignal_TextChanged, e_void_string, &mSignalTextChanged);
    RegisterSignal (sSignal_SwitchIdx, e_void_int, &mSignalSwitchIdx);
    // The slot takes a parameter item index, the same number SwitchIdx sends, so the display order
    // of either side does not matter.
    RegisterSlot (sSlot_SwitchToIdx, std::function<void (int)> ([this] (int index)
                                                                { SetParamIdxDisplayed (index); }));
    // Here the first number is a display position, not a parameter item; any state other than 0
    // disables it.
    RegisterSlot (sSlot_SetItemDisabled, std::function<void (int, int)> ([this] (int item, int state)
                                                                         { SetItemDisabled (item, state != 0); }));
    // Checked before the item count is used: the flags and tables below are sized from it.
    EnsureParamIsDiscrete (static_cast<unsigned> (paramId));
    // The max keeps a negative count from turning into a huge unsigned size. The flags are sized
    // only here; a position beyond them counts as enabled.
    mDisabledItems.assign (static_cast<std::size_t> (std::max (0, ItemCount())), false);
    InitParamToDisplay();
    mDisplayValue = 0;
    // During construction the virtual calls reach this class's own versions, not an override in a
    // derived class.
    UpdateViewFromModel (0);
    UpdateTextValue();
}

Combobox::~Combobox() = default;

int Combobox::ItemCount() const
{
    return GetParameterController (0)->GetNbDiscreteValue();
}

void Combobox::InitParamToDisplay()
{
    const auto n = static_cast<std::size_t> (std::max (0, ItemCount()));
    mParamToDisplay.resize (n);
    mDisplayToParam.resize (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        mParamToDisplay[i] = static_cast<int> (i);
        mDisplayToParam[i] = static_cast<int> (i);
    }
}

// Fills both tables from one list. With 3 items, "2_0" puts item 2 at position 0 and item 0 at
// position 1, so mDisplayToParam becomes {2, 0, -1} and mParamToDisplay {1, -1, 0}; item 1 is not
// offered. An item named twice appears at both positions, and the later one counts as its position
// when the parameter selects it. A throw leaves the tables partly filled, so the box should not be
// used after it.
void Combobox::SetDisplayOrder (const std::string& text)
{
    std::fill (mParamToDisplay.begin(), mParamToDisplay.end(), -1);
    std::fill (mDisplayToParam.begin(), mDisplayToParam.end(), -1);

    std::vector<std::string> tokens;
    stlutils::tokenize (text, tokens, "_", false);
    const int n = ItemCount();
    const std::string start =
        "display-order " + text + " attribute on component " + getName().toStdString();
    // Fewer tokens than items are fine, more are not: the token number is the index written in
    // mDisplayToParam.
    if (tokens.size() > static_cast<std::size_t> (std::max (0, n)))
        throw CException (start + " not well formed (idxVstX_idxVstY_...)", "SetDisplayOrder", __LINE__);

    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        // Each index is the number its token begins with; a token without one is malformed.
        if (! BeginsWithInt (tokens[i]))
            throw CException (start + " not well formed (idxVstX_idxVstY_...)", "SetDisplayOrder", __LINE__);
        const std::int32_t p = ReadLeadingInt (tokens[i]);
        // A negative index is no item either: it would write before the table.
        if (p < 0 || p >= n)
            throw CException (start + " out of order for indexParam " + std::to_string (p), "SetDisplayOrder",
                              __LINE__);
        if (static_cast<int> (i) >= n)
            throw CException (start + " out of order for indexDisplay " + std::to_string (i), "SetDisplayOrder",
                              __LINE__);
        mParamToDisplay[static_cast<std::size_t> (p)] = static_cast<int> (i);
        mDisplayToParam[i] = p;
    }
    // The current value now belongs to another position, or to none, so mDisplayValue is worked
    // out again.
    UpdateViewFromModel (0);
}

void Combobox::UpdateViewFromModel (unsigned)
{
    const auto* controller = GetParameterController (0);
    const int n = controller->GetNbDiscreteValue();
    // A changed item count returns both tables to the identity, which also drops an order set by
    // SetDisplayOrder.
    if (static_cast<std::size_t> (std::max (0, n)) != mParamToDisplay.size())
        InitParamToDisplay();

    float param_value = controller->GetValue();
    if (param_value < 0.0f)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "Combobox updated to a negative value",
                           QUORVEL_VAR (getName()), QUORVEL_VAR (param_value));
        param_value = 0.0f;
    }
    else if (param_value > 1.0f)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "Combobox updated to a > 1 value", QUORVEL_VAR (getName()),
                           QUORVEL_VAR (param_value));
        param_value = 1.0f;
    }
    else if (! std::isfinite (param_value))
    {
        // Only NaN gets here, since it fails both comparisons above while the infinities are
        // caught by them; converting it to int would be undefined.
        param_value = 0.0f;
    }

    int item = 0;
    if (n >= 1)
        item = std::min (n - 1, static_cast<int> (param_value * static_cast<float> (n)));
    // The result is -1 when the order leaves this item out; the box then keeps its previous text
    // and sends no signal.
    mDisplayValue = mParamToDisplay.empty() ? 0 : mParamToDisplay[static_cast<std::size_t> (item)];
    UpdateTextValue();
}

int Combobox::GetParamIdxDisplayed()
{
    // Nothing displayed is a normal state and is not logged, unlike a position outside the table
    // below.
    if (mDisplayValue == -1)
        return -1;
    if (mDisplayValue < 0 || static_cast<std::size_t> (mDisplayValue) >= mDisplayToParam.size())
    {
        // An empty table has nothing to show: position 0 stands for the first item.
        if (mDisplayToParam.empty() && mDisplayValue == 0)
            return 0;
        const auto size = mDisplayToParam.size();
        logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "Combobox::UpdateTextValue failed - invalid mDisplayValue",
                           QUORVEL_VAR (mDisplayValue), "\n[LOG] ## ", "mDisplayToParam.size()", " = ", size);
        return -1;
    }
    return mDisplayToParam[static_cast<std::size_t> (mDisplayValue)];
}

void Combobox::UpdateTextValue()
{
    const int paramIdx = GetParamIdxDisplayed();
    if (paramIdx == -1)
    {
        repaint();
        return;
    }
    const auto texts = GetParameterController (0)->GetTextArray();
    if (static_cast<std::size_t> (paramIdx) >= texts.size())
    {
        logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "Combobox::UpdateTextValue failed",
                           QUORVEL_VAR (paramIdx), QUORVEL_VAR (getName()), "\n[LOG] ## ",
                           "GetParameterController().GetTextArray().size()", " = ", texts.size());
        repaint();
        return;
    }
    const std::string& full = texts[static_cast<std::size_t> (paramIdx)];
    std::string shown = full;
    // A negative limit means no limit, and 0 leaves the text empty.
    if (mNbCharMax != -1 && mNbCharMax >= 0 && shown.size() > static_cast<std::size_t> (mNbCharMax))
        shown.resize (static_cast<std::size_t> (mNbCharMax));
    // A default text hides the item's text in the box at all times, but the signals still carry
    // the item: its full, unshortened text and its parameter index.
    SetText (mDefaultText.empty() ? shown : mDefaultText);
    mSignalTextChanged (full);
    mSignalSwitchIdx (paramIdx);
    repaint();
}

void Combobox::SetParamIdxDisplayed (int index)
{
    const int n = ItemCount();
    // Items spread evenly from 0 to 1, so index must lie in 0..n-1; with 5 items, item 1 gives
    // 0.25. A single item has no spread, and the test avoids dividing by zero.
    const float value = n <= 1 ? 0.0f : static_cast<float> (index) / static_cast<float> (n - 1);
    NotifyController (value, true);
    mParameterValueChangedWithParamId (static_cast<int> (GetParameterController (0)->GetParamId()), value);
}

void Combobox::SetParamValue()
{
    auto* controller = GetParameterController (0);
    const int n = ItemCount();
    int item = 0;
    // A position that maps to nothing in range falls back to item 0.
    if (! mDisplayToParam.empty() && mDisplayValue >= 0
        && static_cast<std::size_t> (mDisplayValue) < mDisplayToParam.size())
        item = mDisplayToParam[static_cast<std::size_t> (mDisplayValue)];
    const float value = n <= 1 ? 0.0f : static_cast<float> (item) / static_cast<float> (n - 1);
    // A choice is a touch of the parameter even when it keeps the item shown; only a
    // new value is written.
    ParameterGesture::Once (*this, controller, [this, controller, value]
                            {
                                // The comparison is exact: with 4 items a value of 0.6 already
                                // shows item 2, and choosing item 2 still writes 0.667.
                                if (value != controller->GetValue())
                                    NotifyController (value, true); });
    mParameterValueChangedWithParamId (static_cast<int> (controller->GetParamId()), value);
}

void Combobox::SetItemDisabled (int position, bool disabled)
{
    if (position < 0 || static_cast<std::size_t> (position) >= mDisabledItems.size())
        return;
    mDisabledItems[static_cast<std::size_t> (position)] = disabled;
}

bool Combobox::IsItemDisabled (int position) const
{
    return position >= 0 && static_cast<std::size_t> (position) < mDisabledItems.size()
        && mDisabledItems[static_cast<std::size_t> (position)];
}

bool Combobox::AcceptClick (const juce::MouseEvent& e)
{
    auto* controller = GetParameterController (0);
    // Asked before the state checks, so the selection gets its chance even when the box is
    // disabled or its parameter has no texts.
    if (controller->SelectController (e.mods.isRightButtonDown()))
        return false;
    if (! isEnabled() || ! controller->IsValid() || controller->GetTextArray().empty())
    {
        const bool valid = controller->IsValid();
        logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "\n[LOG] ## ", "isEnabled()", " = ", isEnabled(),
                           "\n[LOG] ## ", "GetParameterController().IsValid()", " = ", valid);
        return false;
    }
    return true;
}

// Adds one entry per offered position. The entry id is the position plus 1, because a menu returns
// 0 when it is dismissed; skipped positions keep their number, so position 2 has id 3 whatever
// comes before it. mouseDown undoes the offset.
void Combobox::addMenuItems (juce::PopupMenu& menu, const std::vector<std::string>& texts,
                             std::vector<std::unique_ptr<ComboboxIconItem>>& drawnItems)
{
    const int n = static_cast<int> (mDisplayToParam.size());
    for (int i = 0; i < n; ++i)
    {
        const int p = mDisplayToParam[static_cast<std::size_t> (i)];
        // Positions left out of the order hold -1, and an item without a text has nothing to show.
        if (p == -1 || static_cast<std::size_t> (p) >= texts.size())
            continue;
        const std::string& text = texts[static_cast<std::size_t> (p)];
        const bool current = i == mDisplayValue;
        if (mUsesIcon)
        {
            auto item = std::make_unique<ComboboxIconItem> (text);
            item->SetFont (GetFont());
            item->SetHoverColour (mHoverColour);
            if (! mHoverColour.isTransparent())
                item->setRepaintsOnMouseActivity (true);
            item->SetTextColour (GetTextColour());
            item->setEnabled (true);
            if (current)
            {
                item->SetBackgroundColor (mBgActiveColour);
                item->SetActive (true);
            }
            // The ratio makes entries follow the box when it is resized: an item height of 20 on a
            // box 40 high gives 0.5, so a box grown to 60 gets entries of 30. Without an item
            // height they are as tall as the box.
            const int height = mItemHeight >= 1 ? static_cast<int> (static_cast<float> (getHeight()) * mItemHeightRatio)
                                                : getHeight();
            // The menu gets only a reference to the item; drawnItems owns it, and moving the
            // pointer does not move the component.
            menu.addCustomItem (i + 1, *item, getWidth(), height, true);
            drawnItems.push_back (std::move (item));
        }
        else
        {
            // The current item stays selectable even when it is disabled, so the user can confirm
            // it.
            menu.addItem (i + 1, juce::String::fromUTF8 (text.c_str()), current || ! IsItemDisabled (i), current);
        }
    }
}

void Combobox::mouseDown (const juce::MouseEvent& e)
{
    if (! AcceptClick (e))
        return;
    // Runs before the popup test, so a box with its menu switched off still handles the press as a
    // component.
    SmartComponent::mouseDown (e);
    if (! mShowPopup)
        return;

    auto* controller = GetParameterController (0);
    juce::PopupMenu menu;
    // Without a header name of its own the menu is titled with the parameter's display name.
    const std::string title = mHeaderName.empty() ? controller->GetDisplayName() : mHeaderName;
    if (mHeaderShown)
        menu.addSectionHeader (juce::String::fromUTF8 (title.c_str()));
    // The drawn entries are the menu's only while it shows: they live until it returned.
    std::vector<std::unique_ptr<ComboboxIconItem>> drawnItems;
    addMenuItems (menu, controller->GetTextArray(), drawnItems);
    menu.setLookAndFeel (&getLookAndFeel());

    auto options = juce::PopupMenu::Options().withTargetComponent (this);
    if (mItemHeight >= 1)
        options = options.withMaximumNumColumns (1).withStandardItemHeight (
            static_cast<int> (static_cast<float> (getHeight()) * mItemHeightRatio));

    // The menu runs a modal loop: the box may be deleted before it returns.
    juce::Component::SafePointer<Combobox> self (this);
    const int result = PopupMenuSeam::Get().Show (menu, options);
    // The pointer is tested before any member is touched. A result of 0 means the menu was
    // dismissed, and the parameter is left alone.
    if (self == nullptr || result <= 0)
        return;
    mDisplayValue = result - 1;
    SetParamValue();
}

void Combobox::UpdateAfterChildrenLoading()
{
    // Must run while the box still has its configured height, as the ratio is taken against it.
    // Until then the ratio is 1; the height test avoids dividing by zero.
    if (mItemHeight > 0 && getHeight() > 0)
        mItemHeightRatio = static_cast<float> (mItemHeight) / static_cast<float> (getHeight());
}

void Combobox::cpaint (juce::Graphics& g) const
{
    SmartComponent::cpaint (g);
    if (! GetMidiAssignable (0).PaintMidiAssignement (g))
        return;
    if (const juce::Image* image = GetBackgroundImage(); image != nullptr && image->isValid())
        g.drawImage (*image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, true);
    else
        g.fillRect (getLocalBounds());
}

SmartComponent* Combobox::Create (const void* node, const std::string& title, IMidiAssignmentLookup& midi,
                                  const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto* style = GetElementStyle (element, shared);
    const auto parameter = GetParameterAttribute (node, title, shared);

    // Held by a unique_ptr until the end, so a throw from any attribute below frees the box; the
    // caller owns what is returned.
    auto box = std::make_unique<Combobox> (title, shared.mParamControllerGenerator, parameter.id);
    SetViewControlledAttributes (node, title, shared, parameter, box.get());
    // A value tooltip would cover the open list.
    box->SetParamTooltip (false);
    box->InitMidiAssignable (midi, box.get());

    const ElementAttributes read (element, title, shared, style);
    if (const auto* a = read.Find (sAttribute_NbCharMax))
        box->SetNbCharMax (read.Leniently().Int (a));
    if (const auto* a = read.Find (sAttribute_ItemHeight))
        box->SetItemHeight (read.SubstitutedIntExpression (a));
    if (const auto* a = read.Find (sAttribute_Header))
        box->SetHeaderShown (read.Bool (a));
    if (const auto* a = GetFirstAttribute (sAttribute_DefaultText, element, style))
        box->SetDefaultText (AttributeText (a));
    bool usesIcon = false;
    if (const auto* a = GetFirstAttribute (sAttribute_UsesIcon, element, style))
        usesIcon = read.Bool (a);
    // The active background colour is used by drawn entries only, so it is not read when icons are
    // off.
    box->SetUsesIcon (usesIcon);
    if (usesIcon)
        if (const auto* a = GetFirstAttribute (sAttribute_BgActiveColor, element, style))
            box->SetBgActiveColour (read.Colour (a));
    if (const auto* a = GetFirstAttribute (sAttribute_HeaderName, element, style))
        box->SetHeaderName (AttributeText (a));
    if (const auto* a = GetFirstAttribute (sAttribute_DisplayOrder, element, style))
        box->SetDisplayOrder (AttributeText (a));
    if (const auto* a = GetFirstAttribute (sAttribute_ShowPopup, element, style))
        box->SetShowPopup (read.Bool (a));
    // Recorded with its tooltip cleared: a click on the box still hides the
    // message area, so that it does not cover the open list.
    RecordParamTooltip (shared, parameter, *box, *box);
    // The constructor set the text before the character limit and the default text were known, so
    // it is built once more.
    box->UpdateTextValue();
    return box.release();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
