#pragma once

#include "widgets/containers/ATopLevelComponent.h"

#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;

/** An overlay panel (element "window") with a painted title bar, its title and
    a close button at the right end of the bar. The bar keeps the fraction of
    the window's height it had when the window was built, so it scales with
    the window. */
class AWindow : public ATopLevelComponent
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_WindowTitle;
    static const std::string sTagAttribute_TitleHeight;
    static const std::string sTagAttribute_ShowCloseButton;

    struct AWindowAttributes
    {
        std::string windowTitle;
        int titleHeight = 26;
        bool showCloseButton = true;
        ATopLevelComponentAttributes topLevel;
    };

    AWindow (const std::string& name, const std::string& windowTitle, int titleHeight, bool showCloseButton,
             const ATopLevelComponentAttributes& attributes);
    ~AWindow() override;

    /** Reads "window-title" (required), "title-height" (an expression over the
        numeric constants) and "show-close-button" (0/1 or a numeric constant),
        then the overlay's switches. Throws CException on bad values. */
    static void GetAWindowAttributes (const void* node, const std::string& title, const DeclarativeUI::SShared& shared,
                                      AWindowAttributes& attributes);
    static AWindow* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Places the backdrop and the close button and fixes the title bar's
        share of the height (none while the window has no height yet). */
    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void cpaint (juce::Graphics& g) const override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;

    const std::string& GetWindowTitle() const { return mWindowTitle; }
    float GetTitleRatio() const { return mTitleRatio; }
    /** The height of the painted title bar: the window's height times the ratio. */
    int GetTitleBarHeight() const;
    Button* GetCloseButton() const { return mCloseButton; }

private:
    void fixTitleRatio();

    std::string mWindowTitle;
    int mTitleHeight;
    float mTitleRatio = 0.0f;
    bool mRatioPending = false;
    bool mShowCloseButton;
    /** Owned by the window until the children map takes it. */
    std::unique_ptr<Button> mOwnedCloseButton;
    Button* mCloseButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE (AWindow)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
