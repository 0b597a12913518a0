/*
 * Builds a window panel from its XML element, paints its title bar and closes it from a button at
 * the bar's right end. Create reads the attributes into a struct and passes them to the
 * constructor, which makes the button and listens to it. UpdateAfterChildrenLoading must follow:
 * it positions the button, hands its ownership to the children map and arms the title ratio.
 * BoundsChanged completes that ratio if the window had no height by then. Painting multiplies the
 * ratio by the current height, so the bar is zero high until the ratio is fixed.
 */
#include "widgets/containers/AWindow.h"

#include "AColour.h"
#include "AFont.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/controls/Button.h"
#include "widgets/containers/FA.h"

#include "CException.h"
#include "CLog.h"
#include "xml/xml_tools.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string AWindow::sTagNode = "window";
const std::string AWindow::sTagAttribute_WindowTitle = "window-title";
const std::string AWindow::sTagAttribute_TitleHeight = "title-height";
const std::string AWindow::sTagAttribute_ShowCloseButton = "show-close-button";

namespace
{
juce::Colour namedColour (const std::string& name)
{
    return CSingleton<AColour>::getInstance()->GetColour (name);
}

/** The close glyph in the product's icon font; where that font is not
    installed, a multiplication sign of the default font stands in for it. */
void giveCloseGlyph (Button& button)
{
    try
    {
        // The font lookup comes before the text: if it throws, the icon text has not been set and
        // the handler only supplies the substitute.
        button.SetFont (CSingleton<AFont>::getInstance()->GetFont (FA::FontFileOf (FA::kCancel)));
        button.SetText (FA::kCancel);
    }
    catch (const CException& e)
    {
        logger().buildLog ("gui", 2, "Window close button drawn without its icon font: ", e.what());
        button.SetText (juce::String (juce::CharPointer_UTF8 ("\xC3\x97")).toStdString());
    }
}
} // namespace

// mOwnedCloseButton is declared before mCloseButton, so the raw pointer is taken from a button
// that already exists. That pointer stays in use after the ownership has moved to the children
// map.
AWindow::AWindow (const std::string& name, const std::string& windowTitle, int titleHeight, bool showCloseButton,
                  const ATopLevelComponentAttributes& attributes)
    : ATopLevelComponent (name, attributes)
    , mWindowTitle (windowTitle)
    , mTitleHeight (titleHeight)
    , mShowCloseButton (showCloseButton)
    , mOwnedCloseButton (std::make_unique<Button> (name + "_Close", false))
    , mCloseButton (mOwnedCloseButton.get())
{
    // The side is 10 less than the title height but at least 40: a title height of 60 gives 50,
    // one of 26 gives 40.
    const int side = std::max (titleHeight - 10, 40);
    mCloseButton->setSize (side, side);
    giveCloseGlyph (*mCloseButton);
    mCloseButton->SetTextColour (namedColour (AColour::sWindowTitleText));
    mCloseButton->SetBackgroundColor (namedColour (AColour::sWindowTitleBg));
    mCloseButton->setVisible (showCloseButton);
    // addChildComponent keeps the visibility set above, where addAndMakeVisible would show a
    // button that was switched off.
    addChildComponent (mCloseButton);
    mCloseButton->AddListener (this);
    SetBackgroundColor (namedColour (AColour::sWindowBg));
}

AWindow::~AWindow()
{
    // The button is a child the window owns (directly or through its map), so
    // it is still alive here.
    mCloseButton->RemoveListener (this);
}

void AWindow::GetAWindowAttributes (const void* node, const std::string& title, const DeclarativeUI::SShared& shared,
                                    AWindowAttributes& attributes)
{
    const auto* element = AsXmlNode (node);
    attributes.windowTitle = SubstituteText (RequiredAttributeText (element, sTagAttribute_WindowTitle), shared);
    ElementAttributes read (element, title, shared);
    read.NameBooleanNodeAs (title);
    attributes.titleHeight = read.IntExpression (sTagAttribute_TitleHeight, attributes.titleHeight);
    attributes.showCloseButton = read.Bool (sTagAttribute_ShowCloseButton, attributes.showCloseButton);
    GetATopLevelComponentAttributes (node, title, attributes.topLevel);
}

AWindow* AWindow::Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared)
{
    AWindowAttributes attributes;
    GetAWindowAttributes (node, title, shared, attributes);
    return new AWindow (title, attributes.windowTitle, attributes.titleHeight, attributes.showCloseButton,
                        attributes.topLevel);
}

void AWindow::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mCloseButton->setVisible (mShowCloseButton);
    mCloseButton->SetFont (mCloseButton->GetFont().withHeight (GetFont().getHeight()));
    addChildComponent (mCloseButton);
    // The same margin is used above and to the right: title height 60 and button 50 give 5, so in
    // a window 400 wide the button starts at x 345.
    const int margin = (mTitleHeight - mCloseButton->getHeight()) / 2;
    mCloseButton->setTopLeftPosition (getWidth() - mCloseButton->getWidth() - margin, margin);
    // After the first call the pointer is empty, so a repeated call does not add the button to the
    // map twice.
    if (mOwnedCloseButton != nullptr)
        AddChildInMap (mOwnedCloseButton.release());
    // A window still without height takes no ratio (no division by zero):
    // the ratio is fixed when it first gets a height.
    mRatioPending = true;
    fixTitleRatio();
}

void AWindow::fixTitleRatio()
{
    // Once fixed, the ratio survives later resizes because the flag is cleared. A title height of
    // 30 in a window 120 high gives 0.25, so at height 240 the bar is 60.
    if (! mRatioPending || getHeight() <= 0)
        return;
    mTitleRatio = static_cast<float> (mTitleHeight) / static_cast<float> (getHeight());
    mRatioPending = false;
}

void AWindow::BoundsChanged()
{
    ATopLevelComponent::BoundsChanged();
    fixTitleRatio();
}

int AWindow::GetTitleBarHeight() const
{
    return static_cast<int> (static_cast<float> (getHeight()) * mTitleRatio);
}

void AWindow::cpaint (juce::Graphics& g) const
{
    ATopLevelComponent::cpaint (g);
    const int bar = GetTitleBarHeight();
    g.setColour (namedColour (AColour::sWindowTitleBg));
    g.fillRect (0, 0, getWidth(), bar);
    g.setColour (namedColour (AColour::sWindowTitleTextInactive));
    g.fillRect (juce::Rectangle<float> (16.0f, static_cast<float> (bar), static_cast<float> (getWidth()) - 32.0f, 1.0f));
    g.setColour (namedColour (AColour::sWindowTitleText));
    g.setFont (GetFont());
    g.drawText (juce::String::fromUTF8 (mWindowTitle.c_str()), 0, 0, getWidth(), bar, juce::Justification::centred,
                false);
}

void AWindow::onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event)
{
    // A click on the close button closes the window whatever the overlay's switches say; other
    // clicks go on to the base class.
    if (element != nullptr && element == mCloseButton)
    {
        Close ({});
        return;
    }
    ATopLevelComponent::onSmartComponentClicked (element, event);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
