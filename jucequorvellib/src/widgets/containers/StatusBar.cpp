/*
 * Shows a parameter's progress as a temporary child progress bar. UpdateViewFromModel copies the
 * value into mProgress, which the bar watches by reference, and decides whether to create a bar,
 * leave the present one alone or schedule its removal. The timer serves only that delayed removal,
 * and HideProgressBar both cancels it and destroys the bar.
 */
#include "widgets/containers/StatusBar.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "widgets/containers/ParamTooltipManager.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string StatusBar::sTagNode = "statusbar";

SmartComponent* StatusBar::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto parameter = GetParameterAttribute (node, title, shared);
    auto bar = std::make_unique<StatusBar> (title, shared.mParamControllerGenerator, static_cast<unsigned> (parameter.id));
    // The unique_ptr keeps ownership until release, so an exception from the attribute or tooltip
    // setup does not leak the bar.
    SetViewControlledAttributes (node, title, shared, parameter, bar.get());
    RecordParamTooltip (shared, parameter, *bar, *bar);
    return bar.release();
}

StatusBar::StatusBar (const std::string& title, const IParameterControllerGenerator* generator, unsigned paramId)
    : SmartComponent (title)
    , IViewControlled (generator, paramId, this)
{
}

StatusBar::~StatusBar()
{
    // mProgress is declared after mProgressBar and would go first, so the bar is dropped here
    // while the number it refers to still exists.
    HideProgressBar();
}

void StatusBar::UpdateViewFromModel (unsigned)
{
    const auto* controller = GetParameterController (0);
    const float value = controller->GetValue();
    // The bar reads the progress on its own timer: keep it a number it can draw.
    mProgress = std::isfinite (value) ? static_cast<double> (value) : 0.0;
    const std::string text = controller->GetDataAsString();
    // Text takes precedence over the value, so a finished parameter that still has text keeps its
    // bar. Without text, a value such as 0.4 matches no branch: an existing bar picks it up from
    // mProgress, and no new one is created.
    if (! text.empty())
        ShowProgressBar (mProgress, false, text);
    else if (mProgress == 0.0)
        ShowProgressBar (mProgress, true, {});
    else if (mProgress == 1.0)
        HideProgressBarIn (kFinishedBarMs);
    repaint();
}

void StatusBar::ShowProgressBar (double& progress, bool showPercentage, const std::string& text)
{
    // Also stops a pending removal, which would otherwise take away the new bar when the old delay
    // ran out.
    HideProgressBar();
    mProgressBar = std::make_unique<juce::ProgressBar> (progress);
    mProgressBar->setPercentageDisplay (showPercentage);
    // setTextToDisplay switches the percentage off, so it must not be called when the percentage
    // is wanted.
    if (! showPercentage)
        mProgressBar->setTextToDisplay (juce::String::fromUTF8 (text.c_str()));
    mProgressBar->setBounds (0, 1, getWidth() - 1, getHeight() - 2);
    addAndMakeVisible (mProgressBar.get());
}

void StatusBar::HideProgressBar()
{
    // Stopped before the null check so that no timer stays active without a bar; this also makes
    // the repeating juce timer fire just once.
    stopTimer();
    if (mProgressBar == nullptr)
        return;
    removeChildComponent (mProgressBar.get());
    mProgressBar.reset();
}

void StatusBar::HideProgressBarIn (int ms)
{
    repaint();
    startTimer (ms);
}

void StatusBar::timerCallback()
{
    HideProgressBar();
}

void StatusBar::cpaint (juce::Graphics& g) const
{
    // The transparent colour asks for the element's own background colour or gradient.
    DrawRectangleBackground (g, false, false, juce::Colours::transparentWhite);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
