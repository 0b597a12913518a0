/*
 * Shows an envelope as five handles joined by lines and turns drags of those handles back into
 * parameter values. Values flow from the controllers through readStage into mStageValues, which
 * holds pixels for times and levels, and from there through placeHandles to the handles that
 * cpaint, hitTest and the phase dot read. A drag runs the other way: HandleMouseDrag inverts the
 * same scaling, writes each value to its controller and then tells the listeners. mParamTable
 * links the two directions by stage, and a stage without a parameter holds kInvalidParamId there.
 * Anything that changes a stage value has to be followed by placeHandles, since each handle's x
 * builds on the one before.
 */
#include "widgets/graphs/ADSREnvelope.h"

#include "ALookAndFeel.h"
#include "CException.h"
#include "DeclarativeUI/ParameterChildTexts.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string ADSREnvelope::sTagNode = "adsrenvelope";
const std::string ADSREnvelope::sTagIndex = "index";
const std::string ADSREnvelope::sTagStatus = "status";
const std::string ADSREnvelope::sSlot_Status = "adsrenvelope_status";
// The order must match the Stage enum, because the constructor uses the position of a matching
// name as the stage's index in mParamTable.
const std::array<std::string, 9> ADSREnvelope::sParamNames = {
    "attack", "peak", "decay", "sustain", "release", "delay", "initial_peak", "feedback_current_phase",
    "feedback_phase_position"};

namespace
{
/** The handles are made this wide around x = 0 and keep that left edge when they are resized. */
constexpr int kMadeDiameter = 26;

/** The texts the XML wrote for the parameters, in list order: the titles of
    the parameter children when each has one, else their parameter texts. */
std::vector<std::string> parameterTexts (const rapidxml::xml_node<char>* node, const SParameterAttribute& parameters)
{
    if (parameters.names.size() == parameters.ids.size())
        return parameters.names;
    auto texts = ParameterChildTexts (node);
    // Pads with empty texts or drops surplus ones, so that text k always belongs to id k. An empty
    // text matches no stage name, and its id then fills no stage.
    texts.resize (parameters.ids.size());
    return texts;
}
} // namespace

// The envelope is held by a unique_ptr while the index and status are read, so an exception there
// frees it; release then hands the bare pointer to the caller. A missing mandatory parameter
// already throws out of the constructor.
ADSREnvelope* ADSREnvelope::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                    const DeclarativeUI::SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const std::vector<unsigned> ids (parameters.ids.begin(), parameters.ids.end());
    auto envelope = std::make_unique<ADSREnvelope> (title, shared.mParamControllerGenerator, ids,
                                                    parameterTexts (node, parameters));
    const ElementAttributes read (node, title, shared);
    if (const auto* index = read.Find (sTagIndex))
        envelope->SetIndex (read.IntExpression (index));
    if (const auto* status = read.Find (sTagStatus))
        envelope->SetStatus (read.IntExpression (status));
    return envelope.release();
}

ADSREnvelope::ADSREnvelope (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
                            const std::vector<unsigned>& ids, const std::vector<std::string>& texts)
    : SmartComponent (title)
    , IViewControlled (generator, ids, this)
{
    mParamTable.fill (kInvalidParamId);
    // Assigns each id to a stage by searching its text for a stage name, so a longer text such as
    // "attack time" still matches. Ids beyond the last text are ignored, and when two texts name
    // the same stage the later id replaces the earlier one.
    for (std::size_t k = 0; k < ids.size() && k < texts.size(); ++k)
    {
        const auto& text = texts[k];
        // Tested ahead of the general search because "initial_peak" also contains "peak", which
        // comes earlier in the names and would take the id for the wrong stage.
        if (text.find (sParamNames[kInitialPeak]) != std::string::npos)
        {
            mParamTable[kInitialPeak] = ids[k];
            continue;
        }
        for (std::size_t stage = 0; stage < sParamNames.size(); ++stage)
            if (text.find (sParamNames[stage]) != std::string::npos)
            {
                mParamTable[stage] = ids[k];
                break;
            }
    }
    // Relies on the five mandatory stages standing first and together in the enum. The check has
    // to pass before the attack parameter's controller is asked for its mapping below.
    for (std::size_t stage = kAttack; stage <= kRelease; ++stage)
        if (mParamTable[stage] == kInvalidParamId)
            QUORVEL_THROW ("ADSR Envelope : unable to find mandatory parameter(s) : attack, peak, decay, sustain, "
                           "release");

    RegisterSlot (sSlot_Status, std::function<void (int, int)> ([this] (int envelope, int status)
                                                                {
                                        // mIndex counts from 1 while the message counts from 0: an
                                        // envelope with index 2 reacts to envelope 1 and ignores
                                        // the rest.
                                        if (mIndex - 1 == envelope)
                                            SetStatus (status); }));
    // The attack parameter's mapping serves all four time stages, in display and in drags, so
    // equal times get equal widths whichever stage they belong to.
    mTimeMapping = GetParameterController (mParamTable[kAttack])->GetMapping();

    for (int k = 0; k < kHandleCount; ++k)
    {
        auto handle = std::make_unique<DraggablePoint> ("Point " + std::to_string (k), this, k, juce::Point<int>(), kMadeDiameter);
        handle->ShowOnlyOnMouseHover (true);
        handle->mShape = DraggablePoint::Square;
        // Added without being shown. Handle 0 only marks the origin and stays hidden, handles 2 to
        // 4 are shown next, and handle 1 appears only when it has a delay or an initial peak to
        // edit.
        addChildComponent (*handle);
        mHandles[static_cast<std::size_t> (k)] = std::move (handle);
    }
    for (int k = 2; k < kHandleCount; ++k)
        GetHandle (k).setVisible (true);
    if (isPresent (kDelay) || isPresent (kInitialPeak))
        GetHandle (1).setVisible (true);
}

ADSREnvelope::~ADSREnvelope()
{
    // The handles hold a pointer to this object as their owner, so they are destroyed here, last
    // made first, while all its members still exist.
    for (auto it = mHandles.rbegin(); it != mHandles.rend(); ++it)
        it->reset();
}

void ADSREnvelope::SetStatus (int status)
{
    mStatus = status;
    // Statuses 1 to 3 raise the envelope above its siblings without taking the keyboard focus, and
    // 0 sends it behind them. Any other value leaves the stacking order alone and changes only the
    // look.
    if (status >= 1 && status <= 3)
        toFront (false);
    else if (status == 0)
        toBack();
    applyHandleLook();
    repaint();
}

// Handles of the edited envelope (status 3) take the foreground colour and no longer wait for the
// mouse to be over them; in every other status they are white and appear on hover only.
void ADSREnvelope::applyHandleLook()
{
    for (auto& handle : mHandles)
    {
        handle->SetColor (mStatus == 3 ? GetForegroundColour() : juce::Colours::white);
        handle->ShowOnlyOnMouseHover (mStatus != 3);
    }
}

float ADSREnvelope::GetScale() const
{
    // Until the load recorded a height, and for a height of 0, the element is at its own scale.
    if (mReferenceHeight <= 0)
        return 1.0f;
    // Loaded at a height of 200 and now 300 high, the element has a scale of 1.5, which makes the
    // handles 96 pixels wide instead of 64.
    return static_cast<float> (getHeight()) / static_cast<float> (mReferenceHeight);
}

int ADSREnvelope::GetHandleSize() const
{
    return static_cast<int> (GetScale() * static_cast<float> (kLoadedHandleSize));
}

// JUCE asks the parent before it looks at the children, so this must be true over a handle for
// that handle to get the mouse. Everywhere else false lets the press through to whatever lies
// beneath, which matters when several envelopes overlap.
bool ADSREnvelope::hitTest (int x, int y)
{
    if (mStatus != 3)
        return false;
    for (const auto& handle : mHandles)
        if (handle->getBounds().contains (x, y))
            return true;
    return false;
}

void ADSREnvelope::UpdateAfterChildrenLoading()
{
    // Recorded before BoundsChanged runs, so that the first layout is made at scale 1 whenever the
    // element has a height.
    mReferenceHeight = getHeight();
    // The foreground colour arrives with the common attributes, after a status given in the description.
    applyHandleLook();
    BoundsChanged();
}

float ADSREnvelope::fullScaleTime() const
{
    const float full = mTimeMapping.ScaleNormalized (1.0f);
    // A mapping that gives no finite maximum counts as 0, which readStage turns into a stage of no
    // width instead of dividing by it.
    return std::isfinite (full) ? full : 0.0f;
}

void ADSREnvelope::readStage (Stage stage)
{
    if (! isPresent (stage))
    {
        // An absent stage takes no room: without a delay, handle 1 stands at the same x as handle
        // 0 and the attack starts at the origin.
        mStageValues[stage] = 0.0f;
        return;
    }
    const auto* controller = GetParameterController (mParamTable[stage]);
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    switch (stage)
    {
        case kAttack:
        case kDecay:
        case kRelease:
        case kDelay:
        {
            // A stage at its longest spans a quarter of the width.
            const float full = fullScaleTime();
            const float time = mTimeMapping.ScaleNormalized (DeclarativeUI::ClampUnit (controller->GetValue()));
            // With a width of 400 and a time at half of the longest, the stage is 400 * 0.5 / 4 =
            // 50 pixels wide. Four stages at their longest therefore add up to the whole width,
            // counted from handle 0.
            const float extent = full > 0.0f && std::isfinite (time) ? w * time / (4.0f * full) : 0.0f;
            mStageValues[stage] = juce::jlimit (0.0f, std::max (0.0f, w / 4.0f), extent);
            break;
        }
        case kPeak:
        case kSustain:
        case kInitialPeak:
            // Half a handle is kept free at the top so that a full level does not push the handle
            // out of view. At a height of 200 with 64 pixel handles, level 1 gives 168, which puts
            // the centre at y = 32.
            mStageValues[stage] = (h - static_cast<float> (GetHandleSize()) / 2.0f) * DeclarativeUI::ClampUnit (controller->GetValue());
            break;
        case kCurrentPhase: mStageValues[stage] = static_cast<float> (controller->GetDiscreteValue()); break;
        case kPhasePosition: mStageValues[stage] = DeclarativeUI::ClampUnit (controller->GetValue()); break;
        default: break;
    }
}

int ADSREnvelope::originX() const
{
    // A handle made 26 wide around 0 has its left edge at -13, so at 64 pixels its centre lies at
    // 32 - 13 = 19. At 20 pixels the result would be -3, which is raised to 0.
    return std::max (0, GetHandleSize() / 2 - kMadeDiameter / 2);
}

// Works from left to right because every time is drawn from the centre of the previous handle: a
// longer delay moves all later corners too. Levels are measured up from the bottom, hence the
// subtraction from the height.
void ADSREnvelope::placeHandles()
{
    const int h = getHeight();
    auto& start = GetHandle (0);
    start.SetX (originX());
    auto& delay = GetHandle (1);
    delay.SetX (start.GetCenterX() + static_cast<int> (mStageValues[kDelay]));
    // Without an initial peak the attack rises from the bottom edge.
    delay.SetY (isPresent (kInitialPeak) ? h - static_cast<int> (mStageValues[kInitialPeak]) : h);
    auto& attack = GetHandle (2);
    attack.SetX (delay.GetCenterX() + static_cast<int> (mStageValues[kAttack]));
    attack.SetY (h - static_cast<int> (mStageValues[kPeak]));
    auto& decay = GetHandle (3);
    decay.SetX (attack.GetCenterX() + static_cast<int> (mStageValues[kDecay]));
    decay.SetY (h - static_cast<int> (mStageValues[kSustain]));
    auto& release = GetHandle (4);
    release.SetX (decay.GetCenterX() + static_cast<int> (mStageValues[kRelease]));
    release.SetY (h);
}

void ADSREnvelope::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    const int size = GetHandleSize();
    for (auto& handle : mHandles)
        handle->setSize (size, size);
    // The only place that sets handle 0's height; placeHandles moves it in x alone.
    GetHandle (0).SetY (getHeight());
    // Stage values are stored in pixels, so a new size makes them all stale and each one is read
    // again before the handles are placed.
    for (std::size_t stage = 0; stage < kStageCount; ++stage)
        readStage (static_cast<Stage> (stage));
    placeHandles();
    repaint();
}

void ADSREnvelope::UpdateViewFromModel (unsigned paramId)
{
    // Id 0 (a refresh) re-reads everything; any other id only its own stage.
    bool found = false;
    // The loop goes on after a match, so an id that serves two stages refreshes both. Even a
    // single changed stage needs all handles placed again, as the ones to its right shift with it.
    for (std::size_t stage = 0; stage < kStageCount; ++stage)
        if (paramId == 0 || mParamTable[stage] == paramId)
        {
            readStage (static_cast<Stage> (stage));
            found = true;
        }
    if (! found)
        return;
    placeHandles();
    repaint();
}

std::vector<ADSREnvelope::Stage> ADSREnvelope::stagesOf (int handle) const
{
    std::vector<Stage> stages;
    const auto add = [&] (Stage stage)
    {
        // Leaving out absent stages keeps HandleMouseDown from opening a gesture on
        // kInvalidParamId.
        if (isPresent (stage))
            stages.push_back (stage);
    };
    switch (handle)
    {
        case 1:
            add (kDelay);
            add (kInitialPeak);
            break;
        case 2:
            add (kAttack);
            add (kPeak);
            break;
        case 3:
            add (kDecay);
            add (kSustain);
            break;
        case 4: add (kRelease); break;
        default: break;
    }
    return stages;
}

void ADSREnvelope::write (Stage stage, float value)
{
    NotifyControllerThatOneParameterChange (mParamTable[stage], value, true);
}

void ADSREnvelope::HandleMouseDown (DraggablePoint*, int index, juce::Point<int>, const juce::MouseEvent&)
{
    // One host edit per drag: the gesture opens at the press and closes at the release.
    if (mEditedHandle != -1)
        HandleMouseUp (nullptr, mEditedHandle, {});
    mEditedHandle = index;
    for (const auto stage : stagesOf (index))
        mEdit.Begin (mParamTable[stage]);
}

void ADSREnvelope::HandleMouseUp (DraggablePoint*, int index, juce::Point<int>)
{
    // A release of a handle other than the one being edited must not close the open gesture.
    // HandleMouseDown passes the edited handle's own index when it ends a drag that is still open.
    if (mEditedHandle != index)
        return;
    mEdit.End();
    mEditedHandle = -1;
}

void ADSREnvelope::HandleMouseDrag (DraggablePoint*, int index, juce::Point<int> position)
{
    // Handle 0 has no stage to edit and no handle before it to measure from.
    if (index < 1 || index >= kHandleCount)
        return;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // The inverse of the display: the stage runs from the handle before to the mouse, a quarter of the
    // width being the longest time. An element without width or height gives 0 rather than a division by 0.
    const float quarter = 0.25f * w;
    // At a width of 400 the quarter is 100 pixels, so a mouse 50 pixels right of the previous
    // handle gives 0.5. To the left of that handle the result is clamped to 0, and beyond 100
    // pixels to 1.
    const float fraction = quarter > 0.0f ? DeclarativeUI::ClampUnit (static_cast<float> (position.x - GetHandle (index - 1).GetCenterX()) / quarter)
                                          : 0.0f;
    const float range = h - static_cast<float> (GetHandleSize()) / 2.0f;
    const float level = range > 0.0f ? DeclarativeUI::ClampUnit ((h - static_cast<float> (position.y)) / range) : 0.0f;
    // The fraction is one of linear time, while the parameter stores a normalized value, so it is
    // turned into a time first and then passed through the inverse mapping.
    const float time = DeclarativeUI::ClampUnit (mTimeMapping.NormalizeFloat (fraction * fullScaleTime()));

    const auto announce = [this] (Stage stage, float value)
    { mParameterValueChangedWithParamId (static_cast<int> (mParamTable[stage]), value); };
    switch (index)
    {
        case 1:
            // Both stages of this handle are optional and are checked one by one. The other
            // handles need no check, because the constructor refuses an envelope without their
            // parameters.
            if (isPresent (kDelay))
            {
                write (kDelay, time);
                announce (kDelay, time);
            }
            if (isPresent (kInitialPeak))
            {
                write (kInitialPeak, level);
                announce (kInitialPeak, level);
            }
            break;
        case 2:
            // Both values are written before either is announced, so a listener told of the new
            // attack is not called ahead of the write of the peak.
            write (kAttack, time);
            write (kPeak, level);
            announce (kAttack, time);
            announce (kPeak, level);
            break;
        case 3:
            write (kDecay, time);
            write (kSustain, level);
            announce (kDecay, time);
            announce (kSustain, level);
            break;
        default:
            write (kRelease, time);
            announce (kRelease, time);
            break;
    }
}

bool ADSREnvelope::GetPhaseDotCentre (juce::Point<int>& centre) const
{
    if (mStatus != 3)
        return false;
    const int phase = static_cast<int> (mStageValues[kCurrentPhase]);
    // The handles at either end of phases 1 to 5. Phase 4 has handle 3 at both ends, so the dot
    // rests on the sustain corner whatever the position says.
    static constexpr int kStageHandles[5][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {3, 4}};
    if (phase < 1 || phase > 5)
        return false;
    const auto a = GetHandle (kStageHandles[phase - 1][0]).GetCenterPosition();
    const auto b = GetHandle (kStageHandles[phase - 1][1]).GetCenterPosition();
    const float q = mStageValues[kPhasePosition];
    // Position 0.5 in phase 2 puts the dot halfway between handles 1 and 2. A phase outside 1 to 5
    // has been turned away above, since it would index past the table.
    centre = {a.x + static_cast<int> (static_cast<float> (b.x - a.x) * q),
              a.y + static_cast<int> (static_cast<float> (b.y - a.y) * q)};
    return true;
}

void ADSREnvelope::cpaint (juce::Graphics& g) const
{
    g.setColour (GetBackgroundColor());
    g.fillRect (getLocalBounds());

    const float scale = GetScale();
    const auto fg = GetForegroundColour();
    juce::Colour lineColour = juce::Colour (0xFF6551D0).withAlpha (0.3f);
    float thickness = 1.0f;
    if (mStatus == 1)
    {
        lineColour = fg.withAlpha (0.3f);
        thickness = 1.5f;
    }
    else if (mStatus == 2)
    {
        lineColour = juce::Colour (0xFF00A8FF).withAlpha (0.6f);
        thickness = 2.0f;
    }
    else if (mStatus == 3)
    {
        lineColour = fg;
    }

    const auto centre = [this] (int k)
    { return GetHandle (k).GetCenterPosition().toFloat(); };
    const bool withArea = mStatus >= 1 && mStatus <= 3;
    juce::Path area;
    juce::Path stroke;
    if (withArea)
    {
        // The area's outline runs from the origin straight to the release handle and then back
        // over the corners 3, 2 and 1, which is why the loop below goes from right to left.
        area.startNewSubPath (centre (0));
        area.lineTo (centre (4));
        stroke.startNewSubPath (centre (4));
    }
    g.setColour (lineColour);
    for (const auto& [first, second] : {std::pair<int, int> (3, 4), {2, 3}, {1, 2}})
    {
        if (withArea)
            area.lineTo (centre (first));
        // The edited envelope gathers its corners into one path so that the glow is drawn once
        // along the whole line; the other statuses draw separate segments.
        if (mStatus == 3)
            stroke.lineTo (centre (first));
        else
            g.drawLine (juce::Line<float> (centre (first), centre (second)), thickness);
    }
    if (mStatus == 3)
        CSingleton<ALookAndFeel>::getInstance()->StrokePathWithGlow (g, stroke, 4.0f * scale, 32.0f * scale,
                                                                     lineColour);
    if (withArea)
    {
        area.closeSubPath();
        if (mStatus == 2)
            g.setColour (juce::Colour (0xFF00A8FF).withAlpha (0.1f));
        else
            g.setColour (fg.withAlpha (mStatus == 1 ? 0.1f : 0.05f));
        g.fillPath (area);
    }
    juce::Point<int> dot;
    if (GetPhaseDotCentre (dot))
    {
        // Cut to whole pixels: 32 at the loaded height, 48 at one and a half times that height.
        const auto d = static_cast<float> (static_cast<int> (32.0f * scale));
        g.setColour (juce::Colour (0xFF6551D0));
        g.fillEllipse (static_cast<float> (dot.x) - d / 2.0f, static_cast<float> (dot.y) - d / 2.0f, d, d);
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
