/*
 * Opens, places and closes a separately declared panel as the pop-up of a combobox. The
 * constructor looks up the panel's buttons and listens to them; UpdateAfterChildrenLoading then
 * checks the position and turns it into fractions of the panel's parent, which mouseDown needs
 * when it opens the panel. A click on the panel comes back through onSmartComponentClicked, which
 * stores the choice and leaves the closing to a timer. The box deletes none of these components:
 * it unregisters from a living panel and merely drops its pointers to one being deleted.
 */
#include "widgets/controls/ComboboxCustom.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/controls/Button.h"

#include "CException.h"
#include "CLog.h"
#include "xml/xml_tools.h"

#include <cstdio>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string ComboboxCustom::sTagNode = "combobox-custom";
const std::string ComboboxCustom::sAttribute_CustomComp = "custom-comp";
const std::string ComboboxCustom::sAttribute_CustomCompXRel = "custom-comp-x-rel";
const std::string ComboboxCustom::sAttribute_CustomCompX = "custom-comp-x";
const std::string ComboboxCustom::sAttribute_CustomCompYRel = "custom-comp-y-rel";
const std::string ComboboxCustom::sAttribute_CustomCompY = "custom-comp-y";

namespace
{
std::string sixDecimals (float value)
{
    // The largest float prints as 39 digits, a point and 6 decimals, so 48 characters with sign
    // and terminator fit in the 64. 12.5 gives "12.500000".
    char text[64];
    std::snprintf (text, sizeof (text), "%f", static_cast<double> (value));
    return text;
}
} // namespace

ComboboxCustom::ComboboxCustom (const std::string& name, const IParameterControllerGenerator* generator, int paramId,
                                SmartComponent* custom, int x, int y, bool relative)
    : Combobox (name, generator, paramId)
    , ISmartComponentListener (name + "_Listener")
    , mCustom (custom)
    , mX (static_cast<float> (x))
    , mY (static_cast<float> (y))
    , mRelative (relative)
{
    if (mCustom == nullptr)
        QUORVEL_THROW ("The window associated to ComboboxCustom " + name
                       + " has not been found. It needs to be defined in the root XML");
    mCustom->AddListener (this);
    const std::string panel = mCustom->getName().toStdString();
    // The cast gives null both for an absent child and for one that is not a Button, so a panel
    // without a close button is accepted.
    mCloseButton = dynamic_cast<Button*> (mCustom->GetChild (panel + "_Close", true, 0));
    if (mCloseButton != nullptr)
        mCloseButton->AddListener (this);
    try
    {
        LoadItems();
    }
    catch (...)
    {
        // A constructor that throws gets no destructor call, so the listeners registered so far
        // are removed here; otherwise the panel would keep a pointer to a box that no longer
        // exists.
        stopListening();
        throw;
    }
}

ComboboxCustom::~ComboboxCustom()
{
    stopTimer();
    stopListening();
}

// Undoes the registrations of the constructor and of LoadItems while the panel still lives. After
// forgetPanel the pointers are null and the list is empty, so it does nothing.
void ComboboxCustom::stopListening()
{
    for (auto* item : mItems)
        item->RemoveListener (this);
    mItems.clear();
    if (mCustom != nullptr)
        mCustom->RemoveListener (this);
    if (mCloseButton != nullptr)
        mCloseButton->RemoveListener (this);
}

// Unlike stopListening, this makes no call on the components, because they are already being
// destroyed. The null mCustom then turns later clicks and reloads into early returns.
void ComboboxCustom::forgetPanel()
{
    stopTimer();
    mCustom = nullptr;
    mCloseButton = nullptr;
    mItems.clear();
}

void ComboboxCustom::LoadItems()
{
    // Old registrations go first, so the method can run again, also after a run that threw
    // halfway.
    for (auto* item : mItems)
        item->RemoveListener (this);
    mItems.clear();
    if (mCustom == nullptr)
        return;
    const std::string panel = mCustom->getName().toStdString();
    const int n = ItemCount();
    for (int i = 1; i <= n; ++i)
    {
        // Names count from 1 and mItems from 0: for a panel "Waves", index 0 is "Waves_Item1".
        // Buttons found before a missing one stay in the list and stay registered until the next
        // LoadItems or stopListening.
        const std::string childName = panel + "_Item" + std::to_string (i);
        auto* item = dynamic_cast<Button*> (mCustom->GetChild (childName, true, 0));
        if (item == nullptr)
            QUORVEL_THROW ("The item has not been defined " + childName + " for component " + getName().toStdString());
        item->AddListener (this);
        mItems.push_back (item);
    }
}

void ComboboxCustom::onSmartComponentDeleted (SmartComponent*)
{
    // Any of them going means the panel is being taken down: keep no pointer into it.
    forgetPanel();
}

void ComboboxCustom::mouseDown (const juce::MouseEvent& e)
{
    if (! AcceptClick (e))
        return;
    mPopupOpen = true;
    SmartComponent::mouseDown (e);
    if (mCustom == nullptr)
        return;

    // A reload that throws leaves fewer buttons than items, so the counts still differ and the
    // next click tries again.
    if (ItemCount() != static_cast<int> (mItems.size()))
    {
        try
        {
            LoadItems();
        }
        catch (const CException& error)
        {
            // The item list changed under a panel that no longer matches it.
            logger().buildLog ("gui", eLogError, QUORVEL_HERE, error.what());
            // The panel was not opened, so a later click on one of its parts must not count as a
            // choice.
            mPopupOpen = false;
            return;
        }
    }
    for (std::size_t i = 0; i < mItems.size(); ++i)
        mItems[i]->SetToggleState (static_cast<int> (i) == mDisplayValue);
    if (mDisplayValue >= 0 && static_cast<std::size_t> (mDisplayValue) < mItems.size())
        mItems[static_cast<std::size_t> (mDisplayValue)]->SetToggleState (true);

    mCustom->Open ({});
    // Turns the stored fractions into pixels of the parent's present size: a y of 0.25 gives 150
    // in a parent 600 high and 300 in one 1200 high.
    if (auto* parent = mCustom->getParentComponent())
        mCustom->setTopLeftPosition (static_cast<int> (static_cast<float> (parent->getWidth()) * mX),
                                     static_cast<int> (static_cast<float> (parent->getHeight()) * mY));
}

void ComboboxCustom::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent&)
{
    if (! mPopupOpen)
        return;
    // Cleared before anything else, so one opening accepts one click; a second item pressed during
    // the closing delay changes nothing.
    mPopupOpen = false;
    if (mCustom == nullptr)
        return;
    if (component == mCustom || (mCloseButton != nullptr && component == mCloseButton))
    {
        mCustom->Close ({});
        return;
    }
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (component == mItems[i])
        {
            // The zero-based index is stored before SetParamValue, which receives no argument.
            mDisplayValue = static_cast<int> (i);
            SetParamValue();
            startTimer (kCloseDelayMs);
            return;
        }
}

void ComboboxCustom::timerCallback()
{
    // A JUCE timer repeats until stopped; this makes it fire once per choice.
    stopTimer();
    if (mCustom != nullptr)
        mCustom->Close ({});
}

// Takes mX and mY as pixels and leaves them as fractions, so a second run would misread them.
void ComboboxCustom::UpdateAfterChildrenLoading()
{
    Combobox::UpdateAfterChildrenLoading();
    if (mCustom == nullptr)
        return;
    auto* boxParent = getParentComponent();
    auto* parent = mCustom->getParentComponent();
    if (boxParent == nullptr || parent == nullptr)
        QUORVEL_THROW ("Shoud never happened, a component has always a parent");

    // The box and the panel can have different parents, so the box's position is first converted
    // to the coordinates of the panel's parent.
    const auto b = parent->getLocalPoint (boxParent, getPosition());
    const int panelWidth = mCustom->getWidth(), panelHeight = mCustom->getHeight();
    const int parentWidth = parent->getWidth(), parentHeight = parent->getHeight();
    // Both values must be -1 for the default place. A box at (40, 270) with a panel 120 high gives
    // x 40 and y 150, the panel's bottom edge touching the box's top.
    if (mX == -1.0f && mY == -1.0f)
    {
        mX = static_cast<float> (b.x);
        mY = static_cast<float> (b.y - panelHeight);
    }
    else if (mRelative)
    {
        mX += static_cast<float> (b.x);
        mY += static_cast<float> (b.y);
    }

    // The limits are tested in pixels, before the division. The panel may touch the far edge: x
    // 300 with width 200 passes in a parent 500 wide, x 301 throws.
    if (mX < 0.0f)
        QUORVEL_THROW ("Custom Component not well positionned - x:" + sixDecimals (mX));
    if (mX + static_cast<float> (panelWidth) > static_cast<float> (parentWidth))
        QUORVEL_THROW ("Custom Component too large - x:" + sixDecimals (mX) + " w:" + std::to_string (panelWidth)
                       + " pw:" + std::to_string (parentWidth) + " for component " + getName().toStdString());
    if (mY < 0.0f)
        QUORVEL_THROW ("Custom Component not well positionned - y:" + sixDecimals (mY));
    if (mY + static_cast<float> (panelHeight) > static_cast<float> (parentHeight))
        QUORVEL_THROW ("Custom Component too high - y:" + sixDecimals (mY) + " h:" + std::to_string (panelHeight)
                       + " ph:" + std::to_string (parentHeight) + " for component " + getName().toStdString());

    // Kept as fractions, so the panel follows when the editor is scaled.
    mX /= static_cast<float> (parentWidth);
    mY /= static_cast<float> (parentHeight);
}

SmartComponent* ComboboxCustom::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto* style = GetElementStyle (element, shared);
    const auto parameter = GetParameterAttribute (node, title, shared);

    const auto* customAttribute = GetFirstAttribute (sAttribute_CustomComp, element, style);
    check_required_attribute (customAttribute, __FILE__, __LINE__, sAttribute_CustomComp, std::string());
    const std::string customName = AttributeText (customAttribute);
    auto* root = shared.mRootComponent;
    if (root == nullptr || root->GetChildCount() == 0)
        QUORVEL_THROW ("The RootComponent has not yet loaded its children so the custom component " + customName
                       + " cannot be found. \nPlease move the custom component definition outside of this component");
    auto* custom = root->GetChild (customName, true, 0);
    if (custom == nullptr)
        QUORVEL_THROW ("The custom component " + customName + " has not been found.");

    const ElementAttributes read (element, title, shared, style);
    const auto position = [&] (const std::string& name, int& value)
    {
        const auto* a = read.Find (name);
        if (a != nullptr)
            value = read.IntExpression (a);
        return a != nullptr;
    };
    int x = -1, y = -1;
    // The plain attribute is read after its relative form and wins if both are present, but the
    // flag stays set. One relative attribute makes both axes offsets from the box.
    bool relative = position (sAttribute_CustomCompXRel, x);
    position (sAttribute_CustomCompX, x);
    // The call stands left of the || so that it always runs; the other way round, a relative x
    // would keep the relative y from being read.
    relative = position (sAttribute_CustomCompYRel, y) || relative;
    position (sAttribute_CustomCompY, y);

    // Held by a unique_ptr until the attributes are set, so an exception there destroys the box
    // and unregisters its listeners. The caller owns the released pointer.
    auto box = std::make_unique<ComboboxCustom> (title, shared.mParamControllerGenerator, parameter.id, custom, x, y,
                                                 relative);
    SetViewControlledAttributes (node, title, shared, parameter, box.get());
    return box.release();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
