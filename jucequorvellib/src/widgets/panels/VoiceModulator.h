#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A panel of boards (its child elements) that flash when parameters change:
    a change lights one board in the active colour for 300 ms. Bound to one
    parameter, the value picks the board; bound to a list, each parameter
    belongs to one board. Display only. */
class VoiceModulator : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
    , private juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_color_active;
    static constexpr int kLitPeriodMs = 300;

    static VoiceModulator* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** List mode: board k belongs to parameter paramIds[0] + k (modulo the board count). */
    VoiceModulator (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                    std::vector<unsigned> paramIds);
    /** Single mode: the parameter's value picks the board. */
    VoiceModulator (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                    unsigned paramId);
    ~VoiceModulator() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel (unsigned paramId) override;

    /** The list-mode update of one parameter. */
    void updateView (unsigned paramId);
    /** The board of a parameter in list mode; 0 without boards. */
    std::size_t GetBoardIdxFromParamId (unsigned paramId) const;
    /** Lights a board for 300 ms; an index outside the boards does nothing. */
    void SetActiveBoard (int index);
    /** Puts out every lit board. */
    void resetPreviousBoard();
    /** Puts out one board when it is lit. */
    void resetPreviousBoard (std::size_t index);
    void setActiveColor (const juce::Colour& colour) { mActiveColour = colour; }

    bool IsBoardLit (std::size_t index) const { return index < mLit.size() && mLit[index]; }
    int GetPreviousBoard() const { return mPreviousBoard; }
    bool IsListMode() const { return mListMode; }
    bool IsTimerRunning() const { return isTimerRunning(); }
    /** The period of the running timer in milliseconds, 0 when it is stopped. */
    int GetTimerIntervalMs() const { return getTimerInterval(); }
    /** Puts the boards out as the 300 ms timer does. */
    void Expire() { timerCallback(); }

private:
    void timerCallback() override;
    void restartTimer();
    SmartComponent* board (std::size_t index) const;

    juce::Colour mActiveColour = juce::Colours::transparentBlack;
    juce::Colour mSavedColour = juce::Colours::transparentWhite;
    unsigned mFirstParamId = 0;
    bool mListMode = false;
    int mPreviousBoard = -1;
    std::vector<bool> mLit;

    JUCE_DECLARE_NON_COPYABLE (VoiceModulator)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
