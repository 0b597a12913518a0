#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A progress bar shown while one parameter reports progress ("statusbar"):
    the parameter's value is the progress, its data text (when not empty)
    replaces the percentage. A value of exactly 0 shows the bar, exactly 1
    removes it one second later. Message thread only. */
class StatusBar : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    /** How long a finished bar stays, in milliseconds. */
    static constexpr int kFinishedBarMs = 1000;

    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);

    StatusBar (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);
    ~StatusBar() override;

    /** Replaces any bar by one watching progress, which must outlive the bar. */
    void ShowProgressBar (double& progress, bool showPercentage, const std::string& text);
    void ShowProgressBar (double& progress, bool showPercentage) { ShowProgressBar (progress, showPercentage, {}); }
    void ShowProgressBar (double& progress, const std::string& text) { ShowProgressBar (progress, false, text); }
    void HideProgressBar();
    void HideProgressBarIn (int ms);
    bool IsShowingProgressBar() const { return mProgressBar != nullptr; }
    /** The bar shown, or null. */
    juce::ProgressBar* GetProgressBar() const { return mProgressBar.get(); }

    void UpdateViewFromModel (unsigned paramId) override;
    void timerCallback() override;
    void UpdateAfterChildrenLoading() override {}
    /** The background only: the bar draws itself. */
    void cpaint (juce::Graphics& g) const override;

private:
    std::unique_ptr<juce::ProgressBar> mProgressBar;
    double mProgress = 0.0;

    JUCE_DECLARE_NON_COPYABLE (StatusBar)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
