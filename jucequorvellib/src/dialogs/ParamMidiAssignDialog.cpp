/*
 * Shows one parameter's MIDI assignment and passes the user's changes to the manager. SetParamId
 * chooses the parameter, and Update then reads its controller, channel and range into the members
 * and widgets; the slider and toggle handlers use that cached controller and channel to address
 * the entry they change. UpdateViewFromModel repeats Update when the model reports a relevant
 * change and closes the dialog when learn mode ends. PlaceNextToComponent picks a side of the
 * anchor on each axis and keeps it in two flags, which tell the painting code which corner gets
 * the arrow.
 */
#include "dialogs/ParamMidiAssignDialog.h"

#include "DeclarativeUI/IParameterControllerGenerator.h"
#include "DeclarativeUI/SShared.h"
#include "MidiLearn/IMidiAssignmentEditor.h"
#include "QuorvelImageManager.h"
#include "dialogs/UITexts.h"

#include "CException.h"
#include "CLog.h"

#include <cstring>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string ParamMidiAssignDialog::sTagNode = "dialog_midi_assign";

namespace
{
constexpr int kGap = 20;

/** The dialog's place along one axis of the top window, which is extent long:
    before the anchor when that side has room for size (placedBefore set),
    else after it; 0 when neither side has room, logged with the line number
    the log has always shown. */
int placeAlong (int before, int after, int size, int extent, bool& placedBefore, int logLine)
{
    // For a width of 310 the room needed is 331. With 400 before the anchor the result is 400 -
    // 310 - 20 = 70, so the dialog ends at 380, 20 short of the anchor. With 100 before and 600
    // after in an extent of 1000, it is 1000 - 600 + 20 = 420.
    if (before >= size + kGap + 1)
    {
        placedBefore = true;
        return before - size - kGap;
    }
    if (after >= size + kGap + 1)
    {
        placedBefore = false;
        return extent - after + kGap;
    }
    // placedBefore is not touched here, so the arrow keeps the side of the last placement.
    logger().buildLog ("gui", eLogError, "ParamMidiAssignDialog", ":", logLine, " [ ", "PlaceNextToComponent", " ] ");
    return 0;
}

/** Whether a controller and channel from the manager address the 130 × 16 table. */
bool isValidEntry (int controller, int channel)
{
    // Also refuses the pair -1, -1 that stands for no assignment, so the slider and toggle
    // handlers write nothing without one.
    return controller >= 0 && controller < IMidiAssignmentLookup::kNbControllersPerChannel && channel >= 0
        && channel < IMidiAssignmentLookup::kNbChannels;
}
} // namespace

// The parameter ids come from the constructor argument because the mMidiAssignmentManager member
// is not yet bound while the bases are constructed.
ParamMidiAssignDialog::ParamMidiAssignDialog (IMidiAssignmentEditor& manager,
                                              const DeclarativeUI::IParameterControllerGenerator* generator)
    : SmartComponent ("Midi_Assignment_Dialog")
    , ISmartComponentListener ("Midi_Assignment_Dialog_Listener")
    , IViewControlled (generator,
                       std::vector<unsigned>{manager.GetParamIdMIDIAssignmentChanged(), manager.GetParamIdMIDIAssignModeOn()},
                       this)
    , mTitleLabel ({}, MidiTexts::kMidiAssignDialogTitle)
    , mCloseButton ("MidiAssignDialog_Quit", false)
    , mLearningLabel ({}, MidiConfigsMenuTexts::kLearning)
    , mMinLabel ({}, MidiConfigsMenuTexts::kMin)
    , mMaxLabel ({}, MidiConfigsMenuTexts::kMax)
    , mUnassignButton (MidiConfigsMenuTexts::kUnassign)
    , mRelativeToggle (MidiConfigsMenuTexts::kIsRelative)
    , mMidiAssignmentManager (manager)
{
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (false, true);
    mAlphaHitTestThreshold = 0.1f;
    // Children are stacked in the order they are added, so mBackground must come first to lie
    // behind the rest.
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &mBackground, &mTitleLabel, &mCloseButton, &mParamNameLabel, &mLearningLabel, &mStatusLabel,
             &mAssignmentLabel, &mMinLabel, &mMaxLabel, &mUnassignButton, &mMinSlider, &mMaxSlider, &mRelativeToggle})
        addAndMakeVisible (child);

    auto* images = QuorvelImageManager::GetInstance();
    mCloseButton.AddImage (Button::sTagAttribute_ImgOn, images->GetPredefinedImageString (kPredefinedCrossPressed), false);
    mCloseButton.AddImage (Button::sTagAttribute_ImgOff, images->GetPredefinedImageString (kPredefinedCrossInactive), false);

    mRelativeToggle.setClickingTogglesState (true);
    mRelativeToggle.setColour (juce::ToggleButton::textColourId, getLookAndFeel().findColour (juce::Label::textColourId));
    for (auto* slider : {&mMinSlider, &mMaxSlider})
    {
        slider->setSliderStyle (juce::Slider::LinearVertical);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // An interval of 0 makes the sliders continuous over 0 to 1, the scale passed to
        // SetMIDICCMinMax.
        slider->setRange (0.0, 1.0, 0.0);
        slider->addListener (this);
    }
    mCloseButton.AddListener (this);
    mUnassignButton.addListener (this);
    mRelativeToggle.addListener (this);
    mRelativeToggle.setEnabled (false);
    addChildComponent (mValueBubble);
    mValueBubble.setAlwaysOnTop (true);
    setSize (kWidth, kHeight);
}

// The listeners are dropped while the child widgets still exist, as members are destroyed only
// after this body.
ParamMidiAssignDialog::~ParamMidiAssignDialog()
{
    mCloseButton.RemoveListener (this);
    mUnassignButton.removeListener (this);
    mRelativeToggle.removeListener (this);
    mMinSlider.removeListener (this);
    mMaxSlider.removeListener (this);
}

SmartComponent* ParamMidiAssignDialog::Create (const void*, const std::string&, IMidiAssignmentEditor& manager,
                                               const DeclarativeUI::SShared& shared)
{
    return new ParamMidiAssignDialog (manager, shared.mParamControllerGenerator);
}

//==============================================================================
void ParamMidiAssignDialog::Update()
{
    mParamNameLabel.setText (juce::String::fromUTF8 (mMidiAssignmentManager.GetParamName (mParamId).c_str()),
                             juce::dontSendNotification);
    mMidiAssignmentManager.GetMIDICCAssigned (mParamId, mMidiCC, mMidiChannel);
    IMidiAssignmentEditor::SEntryRange range;
    // The order matters: the index check short-circuits, so the range is looked up only for a
    // controller and channel the table holds.
    if (mMidiCC != -1 && (! isValidEntry (mMidiCC, mMidiChannel) || ! mMidiAssignmentManager.GetMIDICCEntryRange (mMidiCC, mMidiChannel, range)))
    {
        // Never index the table with what it cannot hold: shown, and edited, as unassigned.
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "assignment outside the table for parameter ", mParamId,
                           ": controller ", mMidiCC, ", channel ", mMidiChannel);
        mMidiCC = mMidiChannel = -1;
    }

    const bool assigned = mMidiCC != -1;
    const auto labelColour = assigned ? getLookAndFeel().findColour (juce::Label::textColourId) : juce::Colours::grey;
    for (auto* label : {&mStatusLabel, &mMinLabel, &mMaxLabel})
        label->setColour (juce::Label::textColourId, labelColour);
    mStatusLabel.setText (assigned ? MidiConfigsMenuTexts::kAssignedTo : MidiConfigsMenuTexts::kNotAssigned,
                          juce::dontSendNotification);
    juce::String controller;
    // Numbers up to 127 are ordinary controllers, and the channel counts from 0, so controller 7
    // on channel 0 is shown as 7 and 1. For higher numbers the manager tells aftertouch from pitch
    // bend; if it recognises neither, the text stays empty.
    if (assigned && mMidiCC <= 127)
        controller << MidiConfigsMenuTexts::kControllerNumber << " " << mMidiCC << ", " << MidiConfigsMenuTexts::kChannelNumber
                   << " " << (mMidiChannel + 1);
    else if (assigned && mMidiAssignmentManager.IsMIDICCAftertouch (mMidiCC))
        controller = MidiConfigsMenuTexts::kAftertouch;
    else if (assigned && mMidiAssignmentManager.IsMIDICCPitchBend (mMidiCC))
        controller = MidiConfigsMenuTexts::kPitchBend;
    mAssignmentLabel.setText (controller, juce::dontSendNotification);
    mUnassignButton.setEnabled (assigned);
    // The entry's range is on a 0 to 127 scale, so a min of 0 and a max of 127 become 0.0 and 1.0.
    // dontSendNotification keeps this refresh from coming back through sliderValueChanged and
    // writing to the manager.
    mMinSlider.setValue (assigned ? range.min / 127.0 : 0.0, juce::dontSendNotification);
    mMaxSlider.setValue (assigned ? range.max / 127.0 : 1.0, juce::dontSendNotification);
    mMinSlider.setEnabled (assigned);
    mMaxSlider.setEnabled (assigned);
    mRelativeToggle.setEnabled (assigned);
    mRelativeToggle.setToggleState (assigned ? range.relative : true, juce::dontSendNotification);
    repaint();
}

void ParamMidiAssignDialog::UpdateViewFromModel (unsigned paramId)
{
    if (paramId == mMidiAssignmentManager.GetParamIdMIDIAssignmentChanged())
    {
        if (mParamId == kInvalidParamId)
            return;
        const auto data = GetParameterController (paramId)->GetData();
        // The changed parameter's id is read from the first 4 bytes, so a shorter payload is
        // ignored.
        if (data.first == nullptr || data.second < 4)
            return;
        std::uint32_t changed = 0;
        // Copied rather than cast, since the buffer need not be aligned for a 32-bit read.
        std::memcpy (&changed, data.first, 4);
        // kInvalidParamId in the payload refreshes the dialog whichever parameter it shows.
        if (changed == kInvalidParamId || changed == mParamId)
            Update();
    }
    else if (paramId == mMidiAssignmentManager.GetParamIdMIDIAssignModeOn())
    {
        if (GetParameterController (paramId)->GetValue() == 0.0f && isVisible())
            Close ("");
    }
}

void ParamMidiAssignDialog::sliderValueChanged (juce::Slider* slider)
{
    if (mParamId == kInvalidParamId || slider == nullptr)
        return;
    // The manager takes both ends together, so moving either slider sends both current values.
    const auto min = static_cast<float> (mMinSlider.getValue());
    const auto max = static_cast<float> (mMaxSlider.getValue());
    mValueBubble.showAt (slider, juce::AttributedString (juce::String (slider->getValue(), 2)), 1000, true, false);
    mValueBubble.setAlpha (1.0f);
    if (isValidEntry (mMidiCC, mMidiChannel))
        mMidiAssignmentManager.SetMIDICCMinMax (min, max, mMidiCC, mMidiChannel);
}

void ParamMidiAssignDialog::buttonClicked (juce::Button* button)
{
    if (button == &mUnassignButton)
    {
        mMidiCC = mMidiChannel = -1;
        // Passing -1 for both asks the manager for no assignment; Update then shows what it
        // actually holds.
        mMidiAssignmentManager.SetMIDICCAssigned (mParamId, -1, -1);
        Update();
    }
    else if (button == &mRelativeToggle && isValidEntry (mMidiCC, mMidiChannel))
        mMidiAssignmentManager.SetMIDICCRelative (mRelativeToggle.getToggleState(), mMidiCC, mMidiChannel);
}

// The close button is the project's own Button and reports here, not through buttonClicked as the
// juce buttons do.
void ParamMidiAssignDialog::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent&)
{
    if (component == &mCloseButton)
        Close ("");
}

//==============================================================================
void ParamMidiAssignDialog::PlaceNextToComponent (const juce::Component& anchor)
{
    const auto* top = getTopLevelComponent();
    const auto topBounds = top->getScreenBounds();
    const auto anchorBounds = anchor.getScreenBounds();
    const int left = anchorBounds.getX() - topBounds.getX();
    const int above = anchorBounds.getY() - topBounds.getY();
    const int right = topBounds.getRight() - anchorBounds.getRight();
    const int below = topBounds.getBottom() - anchorBounds.getBottom();

    const int x = placeAlong (left, right, kWidth, topBounds.getWidth(), mPlacedLeft, 212);
    const int y = placeAlong (above, below, kHeight, topBounds.getHeight(), mPlacedAbove, 224);

    // placeAlong answers in the top-level component's coordinates, while setTopLeftPosition
    // expects the parent's. A parent that starts 30 pixels below the top-level component gives an
    // offset y of -30.
    juce::Point<int> offset;
    if (const auto* parent = getParentComponent())
        offset = topBounds.getPosition() - parent->getScreenPosition();
    setTopLeftPosition (x + offset.x, y + offset.y);
    repaint();
}

void ParamMidiAssignDialog::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // This is the body inside the 10-pixel margins that cpaint passes on: 310 - 2 * 10 = 290 by
    // 120 - 2 * 10 = 100. The arrow's tip reaches out into that margin.
    mBackground.setBounds (10, 10, 290, 100);
    mCloseButton.setBounds (279, 11, 18, 18);
    mTitleLabel.setBounds (12, 10, 286, 16);
    mLearningLabel.setBounds (12, 32, 94, 20);
    mParamNameLabel.setBounds (110, 32, 94, 20);
    mMinLabel.setBounds (230, 32, 45, 20);
    mMaxLabel.setBounds (262, 32, 45, 20);
    mStatusLabel.setBounds (12, 55, 114, 20);
    mAssignmentLabel.setBounds (110, 55, 114, 20);
    mUnassignButton.setBounds (110, 75, 80, 20);
    mMinSlider.setBounds (223, 58, 45, 50);
    mMaxSlider.setBounds (256, 58, 45, 50);
    mRelativeToggle.setBounds (12, 80, 100, 20);
}

void ParamMidiAssignDialog::cpaint (juce::Graphics& g) const
{
    DrawMidiAssignDialog (g, kWidth, kHeight, 10, 10, mPlacedLeft, mPlacedAbove);
}

void ParamMidiAssignDialog::DrawMidiAssignDialog (juce::Graphics& g, int width, int height, int marginX, int marginY,
                                                  bool placedLeft, bool placedAbove)
{
    const auto W = static_cast<float> (width);
    const auto H = static_cast<float> (height);
    const auto X = static_cast<float> (marginX);
    const auto Y = static_cast<float> (marginY);
    juce::Path outline, title;
    // Both paths run clockwise from the top centre and share the top corners; the bottom corners
    // go to the outline alone, while the title stops 19 pixels below the body's top edge.
    outline.startNewSubPath (W / 2, Y);
    title.startNewSubPath (W / 2, Y);
    const auto both = [&] (float x, float y)
    {
        outline.lineTo (x, y);
        title.lineTo (x, y);
    };
    // The arrow's tip is the dialog's corner that faces the widget.
    if (placedLeft && ! placedAbove)
    {
        // At 310 by 120 with margins of 10 this runs (290, 10), (310, 0), (300, 20), pulling the
        // top right corner out to a point.
        both (W - X - 10, Y);
        both (W, 0);
        both (W - X, Y + 10);
    }
    else
        both (W - X, Y);
    if (placedLeft && placedAbove)
    {
        outline.lineTo (W - X, H - Y - 10);
        outline.lineTo (W, H);
        outline.lineTo (W - X - 10, H - Y);
    }
    else
        outline.lineTo (W - X, H - Y);
    title.lineTo (W - X, Y + 19);
    if (! placedLeft && placedAbove)
    {
        outline.lineTo (X + 10, H - Y);
        outline.lineTo (0, H);
        outline.lineTo (X, H - Y - 10);
    }
    else
        outline.lineTo (X, H - Y);
    title.lineTo (X, Y + 19);
    if (! placedLeft && ! placedAbove)
    {
        both (X, Y + 10);
        both (0, 0);
        both (X + 10, Y);
    }
    else
        both (X, Y);
    outline.closeSubPath();
    title.closeSubPath();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xE8323232u), 0.0f, Y, juce::Colour (0xE8252525u), 0.0f,
                                             H - 2 * Y, false));
    // The title is painted over the body, and the separator and border come last so that neither
    // fill covers them.
    g.fillPath (outline);
    g.setColour (juce::Colour (0xE82A2F39u));
    g.fillPath (title);
    g.setColour (juce::Colours::black);
    g.drawHorizontalLine (static_cast<int> (Y + 19), X, W - X);
    g.setColour (juce::Colour (0xFF323232u));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
