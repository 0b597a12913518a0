#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/controls/Combobox.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;

/** A combobox whose pop-up is a panel declared elsewhere in the UI: one
    button per parameter item ("<panel>_Item1" ...) and an optional close
    button ("<panel>_Close"). A click on the box shows the panel beside it; the
    first click on the panel then chooses an item (the panel closes 300 ms
    later, so the choice is seen) or closes it. Message thread only. */
class ComboboxCustom : public Combobox
    , public DeclarativeUI::ISmartComponentListener
    , private juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sAttribute_CustomComp;
    static const std::string sAttribute_CustomCompXRel;
    static const std::string sAttribute_CustomCompX;
    static const std::string sAttribute_CustomCompYRel;
    static const std::string sAttribute_CustomCompY;

    /** How long the chosen item stays visible before the panel closes. */
    static constexpr int kCloseDelayMs = 300;

    /** x and y: -1 places the panel right above the box; relative makes them
        offsets from the box. Throws CException for a null panel or a missing item button. */
    ComboboxCustom (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                    int paramId, DeclarativeUI::SmartComponent* custom, int x, int y, bool relative);
    ~ComboboxCustom() override;

    /** The element "combobox-custom"; throws CException on a configuration error. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);

    /** Finds the item buttons again, one per parameter item. */
    void LoadItems();

    DeclarativeUI::SmartComponent* GetCustomComponent() const { return mCustom; }

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* component) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;

private:
    void timerCallback() override;
    void forgetPanel();
    void stopListening();

    DeclarativeUI::SmartComponent* mCustom;
    float mX;
    float mY;
    bool mRelative;
    bool mPopupOpen = false;
    std::vector<Button*> mItems;
    Button* mCloseButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ComboboxCustom)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
