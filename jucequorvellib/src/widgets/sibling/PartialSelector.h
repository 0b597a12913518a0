#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "widgets/containers/SCList.h"

#include <array>
#include <string>
#include <vector>

namespace Quorvel
{
namespace Harmonelle
{
/** The row of twelve partial buttons of the additive editor: a selectable
    list whose items choose the partial the other panels edit. The choice goes
    to a discrete parameter, the list's selection to twelve flags, and every
    item shows itself active, selected, hovered, dimmed or normal, as a colour
    or as an image. An item can blink on request. Message thread only. */
class PartialSelector : public JuceQuorvelLib::SCList
    , public JuceQuorvelLib::DeclarativeUI::IViewControlled
    , private juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sSlot_LastActive;
    static const std::string sSlot_Blink;
    static const std::string sSignal_LastActive;
    static const std::string sSignal_ItemStatus;
    static const std::string sAttribute_DefaultPartialColor;
    static const std::string sAttribute_HoverPartialColor;
    static const std::string sAttribute_SelectedPartialColor;
    static const std::string sAttribute_ActivePartialColor;
    static const std::string sAttribute_ImagesPath;
    static const std::string sAttribute_DefaultPartialImage;
    static const std::string sAttribute_SelectedPartialImage;
    static const std::string sAttribute_DisabledPartialImage;
    static const std::string sAttribute_ActivePartialImage;

    static constexpr int kItemCount = 12;
    static constexpr int kBlinkMs = 800;
    static constexpr int kBlinkPeriodMs = 200;

    enum Status
    {
        kNormal = 0,
        kSelected = 1,
        kHovered = 2,
        kActive = 3
    };

    /** Throws CException in image mode without a default suffix, or for a binding of fewer than 13 parameters. */
    static PartialSelector* Create (const void* node, const std::string& title,
                                    const JuceQuorvelLib::DeclarativeUI::SShared& shared);

    PartialSelector (const std::string& title,
                     const JuceQuorvelLib::DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<unsigned>& paramIds);
    ~PartialSelector() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel (unsigned paramId) override;
    void onSmartComponentEntry (JuceQuorvelLib::DeclarativeUI::SmartComponent* component,
                                const juce::MouseEvent& e) override;
    void onSmartComponentExit (JuceQuorvelLib::DeclarativeUI::SmartComponent* component,
                               const juce::MouseEvent& e) override;

    /** Publishes item index as the current partial, and the list's selection. */
    void LastActive (int index);
    /** Recomputes and shows the look of one item. */
    void SendItemStatus (int index);
    /** Makes an item alternate its disabled and active looks for a while. */
    void Blink (int index);
    void SetColors (juce::Colour normal, juce::Colour hover, juce::Colour selected, juce::Colour active);
    void SetImagesPathAndSuffixes (const std::string& path, const std::string& normal, const std::string& selected,
                                   const std::string& disabled, const std::string& active);

    /** The image an item shows with a suffix. */
    std::string ItemImagePath (int index, const std::string& suffix) const;
    int GetLastStatus (int index) const { return mLastStatus[static_cast<std::size_t> (index)]; }
    bool IsBlinking() const { return isTimerRunning(); }
    /** One tick of the blink timer, as the timer gives it. */
    void BlinkTick() { timerCallback(); }

private:
    void timerCallback() override;
    float valueOf (int entry) const;
    int indexOfItem (const JuceQuorvelLib::DeclarativeUI::SmartComponent* component) const;
    JuceQuorvelLib::DeclarativeUI::SmartComponent* itemAt (int index) const;
    void showImage (int index, const std::string& suffix);

    std::vector<unsigned> mParamIds;
    int mDimFlagsStart = 13;
    int mExclusiveFlagsStart = 25;
    int mItemCount = kItemCount;
    bool mUseImages = false;
    bool mAnyExclusive = false;
    juce::Colour mDefaultColour;
    juce::Colour mHoverColour;
    juce::Colour mSelectedColour;
    juce::Colour mActiveColour;
    std::string mImagesPath;
    std::string mDefaultSuffix;
    std::string mSelectedSuffix;
    std::string mDisabledSuffix;
    std::string mActiveSuffix;
    std::array<int, kItemCount> mBlinkRemaining{};
    std::array<int, kItemCount> mLastStatus{};
    JuceQuorvelLib::DeclarativeUI::SignalOf<void (int, int)> mItemStatusSignal;
    JuceQuorvelLib::DeclarativeUI::SignalOf<void (int)> mLastActiveSignal;

    JUCE_DECLARE_NON_COPYABLE (PartialSelector)
};

} // namespace Harmonelle
} // namespace Quorvel
