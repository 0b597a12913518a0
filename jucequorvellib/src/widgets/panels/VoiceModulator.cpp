/*
 * Lights a child component for a short time when a bound parameter changes. UpdateViewFromModel
 * picks the board, from the value in single mode or from the parameter's id in list mode, and
 * SetActiveBoard recolours it and starts the timer, whose callback puts the boards out. mLit holds
 * one flag per board and gets its size in UpdateAfterChildrenLoading; until then updates do
 * nothing. One saved colour and one timer serve the whole panel.
 */
#include "widgets/panels/VoiceModulator.h"

#include "AColour.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/ShownInWindow.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/panels/PanelWidgetVocabulary.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string VoiceModulator::sTagNode = Vocabulary::VoiceModulator::sTagNode;
const std::string VoiceModulator::sTagAttribute_color_active = Vocabulary::VoiceModulator::sTagAttribute_color_active;

VoiceModulator* VoiceModulator::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameters = GetParameterAttribute (node, title, shared);
    std::unique_ptr<VoiceModulator> modulator;
    if (parameters.ids.empty())
        modulator = std::make_unique<VoiceModulator> (title, shared.mParamControllerGenerator,
                                                      static_cast<unsigned> (parameters.id));
    else
        modulator = std::make_unique<VoiceModulator> (
            title, shared.mParamControllerGenerator, std::vector<unsigned> (parameters.ids.begin(), parameters.ids.end()));
    // The unique_ptr still owns the panel here, so an exception while reading the colour does not
    // leak it.
    if (const auto* colour = element->first_attribute (sTagAttribute_color_active.c_str()))
        modulator->setActiveColor (ElementAttributes (element, title, shared).Colour (colour));
    return modulator.release();
}

// Only the first id is kept for choosing boards, so the ids are expected to follow each other
// without gaps.
VoiceModulator::VoiceModulator (const std::string& name, const IParameterControllerGenerator* generator,
                                std::vector<unsigned> paramIds)
    : SmartComponent (name)
    , IViewControlled (generator, paramIds, this)
    , mFirstParamId (paramIds.empty() ? 0u : paramIds.front())
    , mListMode (true)
{
}

VoiceModulator::VoiceModulator (const std::string& name, const IParameterControllerGenerator* generator,
                                unsigned paramId)
    : SmartComponent (name)
    , IViewControlled (generator, paramId, this)
{
}

VoiceModulator::~VoiceModulator()
{
    stopTimer();
}

void VoiceModulator::UpdateAfterChildrenLoading()
{
    mLit.resize (GetChildCount(), false);
}

SmartComponent* VoiceModulator::board (std::size_t index) const
{
    return index < mLit.size() ? GetChildByIdx (static_cast<unsigned> (index)) : nullptr;
}

std::size_t VoiceModulator::GetBoardIdxFromParamId (unsigned paramId) const
{
    if (mLit.empty())
        return 0;
    // With first id 10 and four boards, id 13 gives board 3 and id 14 wraps to board 0.
    return static_cast<std::size_t> (paramId - mFirstParamId) % mLit.size();
}

void VoiceModulator::restartTimer()
{
    stopTimer();
    startTimer (kLitPeriodMs);
}

void VoiceModulator::SetActiveBoard (int index)
{
    if (index < 0)
        return;
    auto* lit = board (static_cast<std::size_t> (index));
    if (lit == nullptr)
        return;
    stopTimer();
    // Must run while the board is still unlit. On a lit board this would save the active colour,
    // and putting the board out would no longer change it back; both callers here make sure of
    // that first.
    mSavedColour = lit->GetForegroundColour();
    lit->SetForegroundColour (mActiveColour);
    lit->repaint();
    repaint();
    mLit[static_cast<std::size_t> (index)] = true;
    mPreviousBoard = index;
    startTimer (kLitPeriodMs);
}

void VoiceModulator::resetPreviousBoard()
{
    for (std::size_t index = 0; index < mLit.size(); ++index)
        resetPreviousBoard (index);
}

void VoiceModulator::resetPreviousBoard (std::size_t index)
{
    // Leaving unlit boards alone keeps mSavedColour from being written over their own colours.
    if (! IsBoardLit (index))
        return;
    mLit[index] = false;
    if (auto* lit = board (index))
    {
        lit->SetForegroundColour (mSavedColour);
        lit->repaint();
    }
}

void VoiceModulator::timerCallback()
{
    // A JUCE timer repeats until stopped, and one expiry is enough.
    stopTimer();
    resetPreviousBoard();
}

void VoiceModulator::UpdateViewFromModel (unsigned paramId)
{
    if (! IsShownInWindow (*this) || mLit.empty())
        return;
    if (mListMode)
    {
        updateView (paramId);
        return;
    }
    float value = GetParameterController (paramId)->GetValue();
    // NaN would pass through the clamp, and casting it to int is undefined.
    if (! std::isfinite (value))
        return;
    value = std::clamp (value, 0.0f, 1.0f);
    const auto count = static_cast<unsigned> (mLit.size());
    // Round half away from zero, then wrap into the boards.
    const float scaled = static_cast<float> (count - 1) * value;
    const auto rounded = static_cast<int> (scaled < 0.0f ? scaled - 0.5f : scaled + 0.5f);
    // mFirstParamId is 0 in this mode, so the subtraction changes nothing. With four boards a
    // value of 0.5 scales to 1.5 and lights board 2.
    const unsigned index = (static_cast<unsigned> (rounded) - mFirstParamId) % count;
    // Puts the old board out first, so that SetActiveBoard saves a normal colour even when the
    // same board is chosen again.
    resetPreviousBoard();
    SetActiveBoard (static_cast<int> (index));
}

void VoiceModulator::updateView (unsigned paramId)
{
    if (mLit.empty())
        return;
    const float value = GetParameterController (paramId)->GetValue();
    const std::size_t index = GetBoardIdxFromParamId (paramId);
    // Exactly 1 lights a board. Any other value, or a 1 for a board already lit, goes on to the
    // timer handling below.
    if (value == 1.0f && ! mLit[index])
    {
        SetActiveBoard (static_cast<int> (index));
        return;
    }
    // The board lit last gets another full period instead of going out at once, while an older
    // board that is still lit goes out immediately.
    if (static_cast<int> (index) == mPreviousBoard)
        restartTimer();
    else if (mLit[index])
        resetPreviousBoard (index);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
