/*
 * Runs the life of a UI element outside painting and input: its signal and slot tables, owned
 * children, bounds, visibility, listeners, images and extra drawables. A resize arrives from the
 * toolkit in resized, goes through BoundsChanged to the children (whose own resized carries it
 * further down) and the drawables, and ends in signals and listener callbacks. Visibility requests
 * pass the listeners first, then the toolkit, then setShown down the visible subtree. Images are
 * held as keyed paths only; the pixels, the skin and the resolution live in the
 * QuorvelImageManager instance that the elements share. Names are matched by linear search, and
 * the first entry wins.
 */
#include "DeclarativeUI/SmartComponent.h"

#include "AColour.h"
#include "DeclarativeUI/ShownInWindow.h"
#include "QuorvelImageManager.h"
#include "graphics/DrawableImage.h"
#include "graphics/DrawableLine.h"

#include "CException.h"
#include "CLog.h"

#include <cmath>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
// These strings are the lookup keys of the signals; a name can be connected on every element only
// once sharedSignals lists it with a signal member. They are copied into that table on its first
// use, so no element may be constructed before the statics of this file are initialised.
const std::string SmartComponent::sSignal_ComponentChanged = "ComponentChanged";
const std::string SmartComponent::sSignal_MouseDown = "MouseDown";
const std::string SmartComponent::sSignal_MouseDownVoid = "MouseDownVoid";
const std::string SmartComponent::sSignal_MouseUpVoid = "MouseUpVoid";
const std::string SmartComponent::sSignal_MouseDoubleClickVoid = "MouseDoubleClickVoid";
const std::string SmartComponent::sSignal_IsVisible = "IsVisible";
const std::string SmartComponent::sSignal_IsNotVisible = "IsNotVisible";
const std::string SmartComponent::sSignal_HeightChanged = "HeightChanged";
const std::string SmartComponent::sSignal_WidthChanged = "WidthChanged";
const std::string SmartComponent::sSignal_ComponentDraggedY = "ComponentDraggedY";
const std::string SmartComponent::sSignal_ParameterValueChanged = "ParameterValueChanged";
const std::string SmartComponent::sSignal_ParameterValueChangedWithParamId = "ParameterValueChangedWithParamId";

const std::string SmartComponent::sSlot_SetSkin = "SetSkin";
const std::string SmartComponent::sSlot_UpdateOnColorChanged = "UpdateOnColorChanged";
const std::string SmartComponent::sSlot_SetText = "SetText";
const std::string SmartComponent::sSlot_SetTextColor = "SetTextColor";
const std::string SmartComponent::sSlot_SetBackgroundColor = "SetBackgroundColor";
const std::string SmartComponent::sSlot_SetBorderColor = "SetBorderColor";
const std::string SmartComponent::sSlot_OpenComponent = "OpenComponent";
const std::string SmartComponent::sSlot_CloseComponent = "CloseComponent";
const std::string SmartComponent::sSlot_OpenComponentVoid = "OpenComponentVoid";
const std::string SmartComponent::sSlot_CloseComponentVoid = "CloseComponentVoid";
const std::string SmartComponent::sSlot_OpenOrCloseVoid = "OpenOrCloseVoid";
const std::string SmartComponent::sSlot_OpenOrClose = "OpenOrClose";
const std::string SmartComponent::sSlot_CloseOrOpen = "CloseOrOpen";
const std::string SmartComponent::sSlot_SetHeight = "SetHeight";
const std::string SmartComponent::sSlot_SetWidth = "SetWidth";
const std::string SmartComponent::sSlot_SimulateMouseDown = "SimulateMouseDown";
const std::string SmartComponent::sSlot_SetEnabled = "SetEnabled";
const std::string SmartComponent::sSlot_SetDisabled = "SetDisabled";
// These five names have no entry in sharedSlots, so the base element answers to none of them
// unless a slot is registered under the name with RegisterSlot.
const std::string SmartComponent::sSlot_Parameter_Switch = "SwitchParam";
const std::string SmartComponent::sSlot_Parameter_Reset = "ResetParam";
const std::string SmartComponent::sSlot_Parameter_NotifyAll = "Parameter_NotifyAll";
const std::string SmartComponent::sSlot_Parameter_NotifyFirst = "Parameter_NotifyFirst";
const std::string SmartComponent::sSlot_Parameter_NotifyIdx = "Parameter_NotifyIdx";

const std::string SmartComponent::sImageKey_Background = "bg-image";
const std::string SmartComponent::sImageKey_BackgroundHover = "bg-image-hover";

namespace
{
/** A pixel coordinate from a double, truncated toward zero and kept within int. */
int truncateToInt (double value)
{
    // Converting NaN or an infinity to int is undefined behaviour, so both become 0 here.
    if (! std::isfinite (value))
        return 0;
    // Both limits of int are exact in a double, so clamping before the cast loses nothing: 3e9
    // becomes 2147483647 instead of an undefined conversion.
    constexpr double lowest = static_cast<double> (std::numeric_limits<int>::min());
    constexpr double highest = static_cast<double> (std::numeric_limits<int>::max());
    return static_cast<int> (std::min (std::max (value, lowest), highest));
}

/** One fraction, computed in single precision as the layout always was. */
double fraction (int value, int size)
{
    // size must not be zero; computeFractions checks both parent dimensions before it calls this.
    // Example: 50 in 200 gives 0.25.
    return static_cast<double> (static_cast<float> (value) / static_cast<float> (size));
}
} // namespace

SmartComponent::SmartComponent (const std::string& name)
    : juce::Component (juce::String (name))
    , ADrawable (name)
    , mHoverColour (CSingleton<AColour>::getInstance()->GetColour (AColour::sSmartComponentHover))
{
    // The toolkit then does not repaint on enter, exit, press or release by itself; a look that
    // depends on the mouse needs an explicit repaint.
    setRepaintsOnMouseActivity (false);
    // Both tables are built once and shared by all elements, so constructing one more element
    // fills no maps of its own.
    UseSharedSignals (sharedSignals());
    UseSharedSlots (sharedSlots());
}

SmartComponent::~SmartComponent()
{
    // Iterates a copy because a listener may call RemoveListener from its callback. Any derived
    // part of the element is already destroyed at this point, so a listener may use the pointer
    // only as a SmartComponent, and virtual calls end in this class.
    const auto listeners = mListeners;
    for (auto* listener : listeners)
        listener->onSmartComponentDeleted (this);
    // With the set empty, nothing that the teardown below triggers can reach a listener any more.
    mListeners.clear();

    // The signals' connections end first, then the children go, last entry
    // first, before the rest of the members.
    mSignalComponentChanged.disconnect_all_slots();
    mSignalMouseDown.disconnect_all_slots();
    mSignalMouseDownVoid.disconnect_all_slots();
    mSignalMouseUpVoid.disconnect_all_slots();
    mSignalMouseDoubleClickVoid.disconnect_all_slots();
    mSignalIsVisible.disconnect_all_slots();
    mSignalIsNotVisible.disconnect_all_slots();
    mSignalHeightChanged.disconnect_all_slots();
    mSignalWidthChanged.disconnect_all_slots();
    mSignalComponentDraggedY.disconnect_all_slots();
    // Done here rather than left to the member destructors, so that the children detach from a
    // parent whose toolkit part and members are still whole.
    RemoveChildren();
    mDrawables.clear();
    // The graphics context draws into the buffer image, so it has to go before the image does.
    mDrawBufferGraphics.reset();
    mDrawBuffer.reset();
}

namespace
{
/** The entry of a signal member of SmartComponent: the object's own signal object. */
template <class F, SignalOf<F> SmartComponent::*Member>
Signals::SSharedSignal signalEntry (FunctionType type)
{
    // The lambda captures nothing, since it must convert to a plain function pointer; that is why
    // the member is a template argument. The any holds a pointer to the element's signal, so a
    // reader has to ask for exactly SignalOf<F>*, and the pointer is good only as long as the
    // element. Nothing checks type against F: each table row must pair them correctly.
    return {type, [] (Signals& owner) -> boost::any
            { return boost::any (&(static_cast<SmartComponent&> (owner).*Member)); }};
}
} // namespace

// The protected signal members are named inside this member function because only here are they
// accessible; signalEntry itself receives them as template arguments.
const Signals::SharedSignalTable& SmartComponent::sharedSignals()
{
    using C = SmartComponent;
    using Text = void (const std::string&);
    static const SharedSignalTable table{
        {sSignal_ComponentChanged, signalEntry<Text, &C::mSignalComponentChanged> (e_void_string)},
        {sSignal_MouseDown, signalEntry<Text, &C::mSignalMouseDown> (e_void_string)},
        {sSignal_MouseDownVoid, signalEntry<void(), &C::mSignalMouseDownVoid> (e_void_void)},
        {sSignal_MouseUpVoid, signalEntry<void(), &C::mSignalMouseUpVoid> (e_void_void)},
        {sSignal_MouseDoubleClickVoid, signalEntry<void(), &C::mSignalMouseDoubleClickVoid> (e_void_void)},
        {sSignal_IsVisible, signalEntry<void(), &C::mSignalIsVisible> (e_void_void)},
        {sSignal_IsNotVisible, signalEntry<void(), &C::mSignalIsNotVisible> (e_void_void)},
        {sSignal_HeightChanged, signalEntry<void (int), &C::mSignalHeightChanged> (e_void_int)},
        {sSignal_WidthChanged, signalEntry<void (int), &C::mSignalWidthChanged> (e_void_int)},
        {sSignal_ComponentDraggedY, signalEntry<void (int), &C::mSignalComponentDraggedY> (e_void_int)},
    };
    return table;
}

// Each slot calls one member function of the element, virtually where the
// function is virtual; the function is made when a connection asks for it.
template <void (SmartComponent::*Function) (const std::string&)>
boost::any SmartComponent::makeTextSlot (Slots& owner)
{
    // The function captures the element by raw pointer, so a connection made from it must end
    // before the element dies. The return type matters too: the any must contain exactly
    // std::function<void (const std::string&)>, as the bare lambda would be a different type to
    // whoever casts it back.
    auto* element = &static_cast<SmartComponent&> (owner);
    return std::function<void (const std::string&)> ([element] (const std::string& v)
                                                     { (element->*Function) (v); });
}

template <void (SmartComponent::*Function)()>
boost::any SmartComponent::makeVoidSlot (Slots& owner)
{
    auto* element = &static_cast<SmartComponent&> (owner);
    return std::function<void()> ([element]
                                  { (element->*Function)(); });
}

template <void (SmartComponent::*Function) (int)>
boost::any SmartComponent::makeIntSlot (Slots& owner)
{
    // The downcast is valid because this maker is only reachable through sharedSlots, which
    // SmartComponent's constructor installs on itself.
    auto* element = &static_cast<SmartComponent&> (owner);
    return std::function<void (int)> ([element] (int v)
                                      { (element->*Function) (v); });
}

const Slots::SharedSlotTable& SmartComponent::sharedSlots()
{
    using C = SmartComponent;
    // In each row the type and the maker must agree: e_void_string with makeTextSlot, e_void_void
    // with makeVoidSlot, e_void_int with makeIntSlot. The text and colour rows point at the show
    // functions, which add a repaint to the plain setters. The enabling rows read an int as a
    // flag: 1 sent to "SetEnabled" enables, 1 sent to "SetDisabled" disables, and 0 or a negative
    // value does the reverse.
    static const SharedSlotTable table{
        {sSlot_SetSkin, {e_void_string, &makeTextSlot<&C::SetSkin>}},
        {sSlot_UpdateOnColorChanged, {e_void_void, &makeVoidSlot<&C::UpdateOnColorChanged>}},
        {sSlot_SetText, {e_void_string, &makeTextSlot<&C::showText>}},
        {sSlot_SetTextColor, {e_void_string, &makeTextSlot<&C::showTextColour>}},
        {sSlot_SetBackgroundColor, {e_void_string, &makeTextSlot<&C::showBackgroundColour>}},
        {sSlot_SetBorderColor, {e_void_string, &makeTextSlot<&C::showBorderColour>}},
        {sSlot_OpenComponent, {e_void_string, &makeTextSlot<&C::Open>}},
        {sSlot_CloseComponent, {e_void_string, &makeTextSlot<&C::Close>}},
        {sSlot_OpenComponentVoid, {e_void_void, &makeVoidSlot<&C::openWithoutArgument>}},
        {sSlot_CloseComponentVoid, {e_void_void, &makeVoidSlot<&C::closeWithoutArgument>}},
        {sSlot_OpenOrCloseVoid, {e_void_void, &makeVoidSlot<&C::toggleOpen>}},
        {sSlot_OpenOrClose, {e_void_int, &makeIntSlot<&C::OpenOrClose>}},
        {sSlot_CloseOrOpen, {e_void_int, &makeIntSlot<&C::CloseOrOpen>}},
        {sSlot_SetHeight, {e_void_int, &makeIntSlot<&C::SetHeight>}},
        {sSlot_SetWidth, {e_void_int, &makeIntSlot<&C::SetWidth>}},
        {sSlot_SimulateMouseDown, {e_void_void, &makeVoidSlot<&C::simulateMouseDown>}},
        {sSlot_SetEnabled, {e_void_int, &makeIntSlot<&C::enableWhenPositive>}},
        {sSlot_SetDisabled, {e_void_int, &makeIntSlot<&C::disableWhenPositive>}},
    };
    return table;
}

void SmartComponent::showText (const std::string& text)
{
    SetText (text);
    repaint();
}

void SmartComponent::showTextColour (const std::string& colour)
{
    // The colour arrives as text because the slot's type is e_void_string; it is parsed on each
    // call.
    SetTextColour (GetColorFromARGBString (colour));
    repaint();
}

void SmartComponent::showBackgroundColour (const std::string& colour)
{
    SetBackgroundColor (GetColorFromARGBString (colour));
    repaint();
}

void SmartComponent::showBorderColour (const std::string& colour)
{
    SetBorderColor (GetColorFromARGBString (colour));
    repaint();
}

void SmartComponent::toggleOpen()
{
    // isVisible is the element's own flag, whatever its parents show. A visible element passes 1
    // and closes; a hidden one passes 0 and opens.
    CloseOrOpen (isVisible() ? 1 : 0);
}

void SmartComponent::simulateMouseDown()
{
    // The event has no buttons or modifiers, position 0,0, a click count of 0 and null component
    // pointers, so a mouseDown override must not dereference eventComponent or originalComponent
    // unchecked. No matching mouseUp is sent.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, nullptr, nullptr, juce::Time(), {}, juce::Time(), 0, false);
    // A virtual call, so a derived element reacts as it does to a real press.
    mouseDown (event);
}

//==============================================================================
// Children

bool SmartComponent::computeFractions (SChild& entry, int x, int y, int w, int h, int parentWidth,
                                       int parentHeight) const
{
    // Without a size there is nothing to refer the child's place to: keep what
    // was recorded (and leave the child where it is) rather than store infinities.
    if (parentWidth == 0 || parentHeight == 0)
        return false;
    // Example: a child at x 50, 100 wide, in a parent 200 wide is stored as relX 0.25 and relWidth
    // 0.5. Values are not limited to 0..1, so a child may reach beyond its parent.
    entry.relX = fraction (x, parentWidth);
    entry.relY = fraction (y, parentHeight);
    entry.relWidth = fraction (w, parentWidth);
    entry.relHeight = fraction (h, parentHeight);
    // Also turns on placing for an entry that was added while the parent had no size.
    entry.placeable = true;
    return true;
}

// Only records and owns the child; making it a toolkit child is a separate step for the caller.
// Duplicate names are accepted, and lookups then find the entry added first.
void SmartComponent::AddChildInMap (SmartComponent* child)
{
    jassert (child != nullptr);
    if (child == nullptr)
        return;
    SChild entry;
    // The entry keeps its own copy of the name: renaming the component later does not change the
    // name under which GetChild and ReleaseChildInMap find it.
    entry.name = child->getName().toStdString();
    // Ownership starts before the entry is stored, so the child is deleted if anything after this
    // throws.
    entry.component.reset (child);
    entry.placeable = computeFractions (entry, child->getX(), child->getY(), child->getWidth(), child->getHeight(),
                                        getWidth(), getHeight());
    mLastChildName = entry.name;
    mChildren.push_back (std::move (entry));
}

SmartComponent* SmartComponent::ReleaseChildInMap (const std::string& name)
{
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it)
        if (it->name == name)
        {
            // Released before the erase, which would otherwise delete the component. From here the
            // caller owns it.
            SmartComponent* child = it->component.release();
            mChildren.erase (it);
            return child;
        }
    return nullptr;
}

void SmartComponent::RemoveChildren()
{
    while (! mChildren.empty())
    {
        // Taken out of the list before it is deleted, so that nothing reached
        // from its destructor sees a half-deleted entry.
        std::unique_ptr<SmartComponent> child = std::move (mChildren.back().component);
        mChildren.pop_back();
        // The toolkit finds a dying child in its parent's list from the front:
        // detached here by its index (the last one, as built), tearing down a
        // wide tree stays linear instead of quadratic.
        const int last = getNumChildComponents() - 1;
        // If the last toolkit child is another component, the step is skipped and the child's own
        // destructor detaches it.
        if (last >= 0 && getChildComponent (last) == child.get())
            removeChildComponent (last);
        child.reset();
    }
}

// Looks at all direct children before descending, so a direct child wins over a deeper one of the
// same name. The descent then finishes one child's whole subtree before it turns to the next
// child.
SmartComponent* SmartComponent::GetChild (std::string name, bool recursive, int depth) const
{
    for (const auto& entry : mChildren)
        if (entry.name == name)
            return entry.component.get();

    int counter = depth;
    if (recursive)
        for (const auto& entry : mChildren)
        {
            if (SmartComponent* found = entry.component->GetChild (name, true, counter))
                return found;
            ++counter;
        }

    if (counter == 0)
        logger().buildLog ("gui", eLogInfo, "Child ", name, " not found for component ", getName().toStdString(),
                           " - recursive search : ", recursive);
    return nullptr;
}

SmartComponent* SmartComponent::GetChildByIdx (unsigned index) const
{
    // The index follows the order of adding; releasing a child moves the later ones down by one.
    return index < mChildren.size() ? mChildren[index].component.get() : nullptr;
}

const SmartComponent::SChild* SmartComponent::GetChildEntry (const SmartComponent* child) const
{
    // The pointer leads into the mChildren vector, so it must not be kept across adding or
    // removing a child.
    for (const auto& entry : mChildren)
        if (entry.component.get() == child)
            return &entry;
    return nullptr;
}

void SmartComponent::UpdateChildRelBounds (SmartComponent* child, int x, int y, int w, int h)
{
    // The fractions refer to mParentBounds here, not to getWidth and getHeight as in
    // AddChildInMap. If either of its dimensions is zero, the entry keeps its old fractions.
    for (auto& entry : mChildren)
        if (entry.component.get() == child)
            computeFractions (entry, x, y, w, h, mParentBounds.getWidth(), mParentBounds.getHeight());
}

//==============================================================================
// Bounds

void SmartComponent::BoundsChanged()
{
    // Adding 0.5 before the truncation rounds to the nearest pixel: a third of a width of 200 is
    // 66.67, then 67.17, giving 67. The fractions are not written back, so rounding does not build
    // up over many resizes, and children squeezed to nothing in a zero-sized element regain their
    // size when it grows again.
    const double W = getWidth(), H = getHeight();
    for (auto& entry : mChildren)
    {
        // A child that was told SetResizing (false), or whose fractions could never be taken,
        // keeps its current bounds.
        if (! entry.component->mIsResizing || ! entry.placeable)
            continue;
        entry.component->setBounds (truncateToInt (entry.relX * W + 0.5), truncateToInt (entry.relY * H + 0.5),
                                    truncateToInt (W * entry.relWidth + 0.5),
                                    truncateToInt (H * entry.relHeight + 0.5));
    }
    // Children and drawables are placed before the signals go out, so a connected slot sees the
    // finished layout. Both signals are sent even if only one dimension changed.
    ResizeDrawables();
    mSignalHeightChanged (getHeight());
    mSignalWidthChanged (getWidth());
}

void SmartComponent::resized()
{
    // Runs first so that listeners measure children already in their new places.
    BoundsChanged();
    forEachListener ([this] (ISmartComponentListener& l)
                     { l.onSmartComponentResized (this); });
}

void SmartComponent::moved()
{
    // Child bounds are relative to this element, so a move needs no placing, only the notice.
    forEachListener ([this] (ISmartComponentListener& l)
                     { l.onSmartComponentMoved (this); });
}

void SmartComponent::ResizeDrawables()
{
    // The element is a drawable itself: its own background, border and text need the new size as
    // much as the extra drawables do.
    ADrawable::SetParentBounds (getWidth(), getHeight());
    for (auto& drawable : mDrawables)
        drawable->SetParentBounds (getWidth(), getHeight());
}

void SmartComponent::InitBoundsFromImage (const std::string& key)
{
    int imageWidth = 0, imageHeight = 0;
    if (! GetImageSize (key, imageWidth, imageHeight))
        return;
    // Each dimension is decided alone, without keeping the aspect ratio: an element 120 wide and 0
    // high with a 64 by 32 image becomes 120 by 32.
    setSize (getWidth() > 0 ? getWidth() : imageWidth, getHeight() > 0 ? getHeight() : imageHeight);
}

// The position is the caller's x and y; only the sizes are read from the component.
std::string SmartComponent::GetInfoBounds (int x, int y) const
{
    std::string info = "Component " + getName().toStdString() + " (x:" + std::to_string (x) + ",y:"
        + std::to_string (y) + ")" + "(w:" + std::to_string (getWidth())
        + ",h:" + std::to_string (getHeight()) + ")";
    if (const auto* parent = getParentComponent())
        info += " Parent " + parent->getName().toStdString() + " (w:" + std::to_string (parent->getWidth())
            + ",h:" + std::to_string (parent->getHeight()) + ")";
    return info;
}

//==============================================================================
// Visibility

void SmartComponent::setVisible (bool visible)
{
    // Stored before the listeners are asked, so a vetoed request is remembered and
    // applyRequiredVisibleStatus can carry it out later.
    mRequiredVisible = visible;
    if (! mListeners.empty())
    {
        bool allowed = true;
        // The call stands left of && on purpose: reversed, the first veto would short-circuit and
        // the remaining listeners would not be asked.
        forEachListener ([this, visible, &allowed] (ISmartComponentListener& l)
                         { allowed = l.onSmartComponentSetVisible (this, visible) && allowed; });
        if (! allowed)
            return;
    }
    juce::Component::setVisible (visible);
    // What is passed down is the answer of IsShownInWindow, not the requested flag, because a
    // visible element inside a hidden parent is not on screen.
    setShown (IsShownInWindow (*this));
    // The toolkit calls visibilityChanged only on the component whose own flag changed, so the
    // direct children are told by hand.
    for (auto& entry : mChildren)
        entry.component->visibilityChanged();
}

void SmartComponent::setShown (bool shown)
{
    // This element's listeners hear the news before those of its children. A hidden child is
    // skipped with its whole subtree, since the change makes no difference on screen there.
    forEachListener ([this, shown] (ISmartComponentListener& l)
                     { l.onSmartComponentSetShown (this, shown); });
    for (auto& entry : mChildren)
        if (entry.component->isVisible())
            entry.component->setShown (shown);
}

void SmartComponent::applyRequiredVisibleStatus()
{
    // Goes straight to the toolkit: no listener can veto, and setShown is not run.
    juce::Component::setVisible (mRequiredVisible);
}

void SmartComponent::Open (const std::string&)
{
    // The qualified name bypasses a derived override of setVisible. The signal follows on every
    // call, even if the element was visible already.
    SmartComponent::setVisible (true);
    mSignalIsVisible();
}

void SmartComponent::Close (const std::string&)
{
    SmartComponent::setVisible (false);
    mSignalIsNotVisible();
}

void SmartComponent::OpenOrClose (int value)
{
    // Zero and negative values close, positive ones open; CloseOrOpen is the mirror image. Both go
    // through the virtual Open and Close, so overrides take part.
    if (value <= 0)
        Close ({});
    else
        Open ({});
}

void SmartComponent::CloseOrOpen (int value)
{
    if (value <= 0)
        Open ({});
    else
        Close ({});
}

//==============================================================================
// Listeners

void SmartComponent::AddListener (ISmartComponentListener* listener)
{
    jassert (listener != nullptr);
    if (listener == nullptr)
        return;
    logger().buildLog ("gui", eLogDebug, "Add Listeners for widget ", getName().toStdString(), " : ",
                       listener->GetListenerName());
    // The set ignores a second registration of the same listener. It does not own the listener,
    // which must remove itself before it is destroyed.
    mListeners.insert (listener);
}

void SmartComponent::RemoveListener (ISmartComponentListener* listener)
{
    // Checked before the log line, which calls into the listener: an unknown or null pointer is
    // thus never dereferenced.
    if (mListeners.count (listener) == 0)
        return;
    logger().buildLog ("gui", eLogDebug, "Remove Listeners for widget ", getName().toStdString(), " : ",
                       listener->GetListenerName());
    mListeners.erase (listener);
}

//==============================================================================
// Images and drawables

const SmartComponent::SImagePath* SmartComponent::findImage (const std::string& key) const
{
    // The result points into mImages and is valid only until an image is added or removed.
    for (const auto& image : mImages)
        if (image.key == key)
            return &image;
    return nullptr;
}

bool SmartComponent::AddImage (const std::string& key, const std::string& path, bool warn)
{
    if (path.empty())
        return false;
    auto* manager = QuorvelImageManager::GetInstance();
    std::string absolute;
    if (! manager->ConvertToAbsolutePath (path, absolute, false, warn))
        return false;
    // A known key gets the new path in place, which keeps keys unique and lets RemoveImage stop at
    // its first match.
    for (auto& image : mImages)
        if (image.key == key)
        {
            image.path = absolute;
            return true;
        }
    // A new key is stored only if the manager answers with a non-empty path for it. The result is
    // true either way: it tells that the path could be converted, not that the key now exists.
    if (! manager->GetImagePath (absolute).empty())
        mImages.push_back ({key, absolute});
    return true;
}

bool SmartComponent::AddImageStrip (const std::string& key, const std::string& path, unsigned frameCount)
{
    if (path.empty() || frameCount == 0)
        return false;
    auto* manager = QuorvelImageManager::GetInstance();
    std::string absolute;
    if (! manager->ConvertToAbsolutePath (path, absolute, true, true))
        return false;

    if (findImage (key) != nullptr)
    {
        manager->ReloadImageStrip (absolute);
        return true;
    }

    manager->ReloadImageStrip (absolute);
    // Frames are numbered from 1, so this asks for the last one; if it is valid, the strip counts
    // as present and nothing is cut.
    if (! manager->GetImageFromStrip (absolute, frameCount).isValid())
    {
        // No frame files: cut the single image into them, then use them.
        manager->ReloadImage (absolute);
        const juce::Image* single = manager->GetImage (absolute);
        if (single == nullptr || ! single->isValid())
            return false;
        if (! writeFrameFiles (*single, manager->ReplaceMacros (absolute), frameCount))
            return false;
        // Loads the files just written and repeats the test, so the key is registered only when
        // the last frame can really be read.
        manager->ReloadImageStrip (absolute);
        if (! manager->GetImageFromStrip (absolute, frameCount).isValid())
            return false;
    }
    mImages.push_back ({key, absolute});
    return true;
}

bool SmartComponent::writeFrameFiles (const juce::Image& image, const std::string& source, unsigned frameCount) const
{
    const unsigned width = static_cast<unsigned> (image.getWidth());
    // Integer division: an image 100 high cut into 3 frames gives bands of 33 starting at 0, 33
    // and 66, and the last row is dropped. More frames than rows gives 0 and fails. frameCount
    // must not be zero, which AddImageStrip has checked.
    const unsigned bandHeight = static_cast<unsigned> (image.getHeight()) / frameCount;
    if (bandHeight == 0)
        return false;
    const std::string base = QuorvelImageManager::GetBase (source);
    juce::PNGImageFormat png;
    for (unsigned n = 1; n <= frameCount; ++n)
    {
        // The clipped image shares the pixels of the source, so no band is copied before it is
        // encoded.
        const juce::Image band = image.getClippedImage (
            {0, static_cast<int> (bandHeight * (n - 1)), static_cast<int> (width), static_cast<int> (bandHeight)});
        const juce::File file (juce::String (base + std::to_string (n) + ".png"));
        // FileOutputStream appends to an existing file, so an old frame has to be deleted first.
        file.deleteFile();
        juce::FileOutputStream stream (file, 16384);
        if (stream.failedToOpen() || ! png.writeImageToStream (band, stream))
            return false;
        // Up to 16384 bytes may still sit in the stream's buffer; a write error on them shows in
        // the status only after the flush. On failure the frames written so far stay on disk.
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    return true;
}

void SmartComponent::RemoveImage (const std::string& key)
{
    for (auto it = mImages.begin(); it != mImages.end(); ++it)
        if (it->key == key)
        {
            mImages.erase (it);
            return;
        }
}

juce::Image* SmartComponent::GetImage (const std::string& key) const
{
    const SImagePath* entry = findImage (key);
    if (entry == nullptr)
        return nullptr;
    auto* manager = QuorvelImageManager::GetInstance();
    // The image belongs to the manager, so callers must not delete it. On a miss the path is
    // reloaded once, and the second lookup may still give null.
    if (juce::Image* image = manager->GetImage (entry->path))
        return image;
    manager->ReloadImage (entry->path);
    return manager->GetImage (entry->path);
}

juce::Image SmartComponent::GetImageFromStrip (const std::string& key, unsigned index) const
{
    const SImagePath* entry = findImage (key);
    // An unknown key gives a null image, for which isValid is false.
    return entry != nullptr ? QuorvelImageManager::GetInstance()->GetImageFromStrip (entry->path, index)
                            : juce::Image();
}

bool SmartComponent::GetImageSize (const std::string& key, int& width, int& height) const
{
    const SImagePath* entry = findImage (key);
    if (entry == nullptr)
        return false;
    auto* manager = QuorvelImageManager::GetInstance();
    // Asks for the size by file path instead of going through GetImage, so measuring does not
    // trigger the reload there.
    return QuorvelImageManager::GetImageSize (manager->GetImagePath (entry->path), width, height);
}

bool SmartComponent::SetBackgroundImage (const std::string& path, const std::string&, const std::string&)
{
    if (! AddImage (sImageKey_Background, path, true))
        return false;
    // Fills in only dimensions that are still zero; an explicit size survives. The hover image has
    // no such effect on the bounds.
    InitBoundsFromImage (sImageKey_Background);
    return true;
}

bool SmartComponent::SetBackgroundImageHover (const std::string& path)
{
    return AddImage (sImageKey_BackgroundHover, path, true);
}

std::string SmartComponent::GetBackgroundImagePath() const
{
    const SImagePath* entry = findImage (sImageKey_Background);
    return entry != nullptr ? entry->path : std::string();
}

void SmartComponent::AddDrawable (std::unique_ptr<IDrawable> drawable)
{
    if (drawable == nullptr)
        return;
    // Given the size at once, since no resize may follow to deliver it through ResizeDrawables.
    drawable->SetParentBounds (getWidth(), getHeight());
    mDrawables.push_back (std::move (drawable));
}

IDrawable* SmartComponent::GetDrawable (const std::string& name) const
{
    // Searches the extra drawables only, not the element's own drawable part. The element keeps
    // ownership of the result.
    for (const auto& drawable : mDrawables)
        if (drawable->GetDrawableName() == name)
            return drawable.get();
    return nullptr;
}

std::unique_ptr<IDrawable> SmartComponent::CopyDrawable (const IDrawable* drawable)
{
    if (drawable == nullptr)
        return nullptr;
    // The tests go by dynamic type, so a type derived from another tested one must come before it,
    // or its copy would be cut down to the base. A SmartComponent passed in matches ADrawable and
    // yields a copy of just its drawable part.
    if (const auto* image = dynamic_cast<const DrawableImage*> (drawable))
        return std::make_unique<DrawableImage> (*image);
    if (const auto* rectangle = dynamic_cast<const ADrawable*> (drawable))
        return std::make_unique<ADrawable> (*rectangle);
    if (const auto* line = dynamic_cast<const DrawableLine*> (drawable))
        return std::make_unique<DrawableLine> (*line);
    QUORVEL_THROW ("Can't copy drawable " + drawable->GetDrawableName() + ": Unknown drawable type.");
}

//==============================================================================
// Skin, resolution, state

void SmartComponent::SetSkin (const std::string& skin)
{
    // The skin is set on the shared manager and so concerns all elements, but only this element's
    // subtree reloads its colours here.
    QuorvelImageManager::GetInstance()->SetSkin (skin);
    ReloadColours();
    repaint();
}

void SmartComponent::ReloadColours()
{
    auto* manager = QuorvelImageManager::GetInstance();
    // Takes the skin from the manager instead of a parameter, so it can also be called alone on a
    // subtree to catch up with the current skin.
    ADrawable::ReloadSkin (manager->GetSkin());
    for (auto& drawable : mDrawables)
        drawable->ReloadSkin (manager->GetSkin());
    for (auto& entry : mChildren)
        entry.component->ReloadColours();
    repaint();
}

void SmartComponent::SetResolution (const std::string&, const std::string& path)
{
    QuorvelImageManager::GetInstance()->SetResolution (path);
    repaint();
}

void SmartComponent::SetUrl (const std::string& url)
{
    mUrl = url;
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

std::map<std::string, std::string> SmartComponent::GetStateProperties() const
{
    return {{"name", getName().toStdString()}};
}

bool SmartComponent::SetStateProperties (const std::map<std::string, std::string>& properties)
{
    const auto found = properties.find ("name");
    if (found == properties.end())
    {
        logger().buildLog ("description", eLogError, QUORVEL_HERE,
                           "could not find smart component's name in properties");
        return false;
    }
    // toStdString in GetStateProperties gives UTF-8, so the name is decoded as UTF-8 to survive
    // the round trip with non-ASCII characters.
    setName (juce::String::fromUTF8 (found->second.c_str()));
    return true;
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
