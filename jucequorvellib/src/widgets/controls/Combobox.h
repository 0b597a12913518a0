#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class ComboboxIconItem;
class IMidiAssignmentLookup;

/** The drop-down selector of a discrete parameter: the box shows the current
    item's text, a click opens a menu of the item texts (optionally in another
    order, or only some of them) and the chosen entry becomes the parameter's
    value. Message thread only. */
class Combobox : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sAttribute_NbCharMax;
    static const std::string sAttribute_ItemHeight;
    static const std::string sAttribute_Header;
    static const std::string sAttribute_DefaultText;
    static const std::string sAttribute_UsesIcon;
    static const std::string sAttribute_BgActiveColor;
    static const std::string sAttribute_HeaderName;
    static const std::string sAttribute_DisplayOrder;
    static const std::string sAttribute_ShowPopup;

    static const std::string sSignal_TextChanged;
    static const std::string sSignal_SwitchIdx;
    static const std::string sSlot_SwitchToIdx;
    static const std::string sSlot_SetItemDisabled;

    /** Throws CException when the parameter has no item list. */
    Combobox (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~Combobox() override;

    /** The element "combobox"; throws CException on a configuration error. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  IMidiAssignmentLookup& midi, const DeclarativeUI::SShared& shared);

    void UpdateViewFromModel (unsigned paramId) override;
    /** Shows the text of the displayed item and announces it. */
    virtual void UpdateTextValue();

    /** Both tables back to the identity over the parameter's items. */
    void InitParamToDisplay();
    /** Parameter item indices in display order, joined by "_"; items left out
        are not offered. Throws CException for an index that is not an item. */
    void SetDisplayOrder (const std::string& text);

    /** The parameter item at the displayed position, -1 when none is displayed. */
    int GetParamIdxDisplayed();
    /** Makes parameter item index the parameter's value. */
    void SetParamIdxDisplayed (int index);
    /** Writes the item at the current display position to the parameter. */
    void SetParamValue();
    int GetDisplayValue() const { return mDisplayValue; }

    /** Per display position; positions outside the set are ignored (and count as enabled). */
    void SetItemDisabled (int position, bool disabled);
    bool IsItemDisabled (int position) const;
    const std::vector<bool>& GetDisabledItems() const { return mDisabledItems; }

    void SetItemHeight (int height) { mItemHeight = height; }
    void SetNbCharMax (int count) { mNbCharMax = count; }
    void SetHeaderShown (bool shown) { mHeaderShown = shown; }
    void SetDefaultText (const std::string& text) { mDefaultText = text; }
    void SetUsesIcon (bool on) { mUsesIcon = on; }
    void SetBgActiveColour (const juce::Colour& colour) { mBgActiveColour = colour; }
    void SetHeaderName (const std::string& name) { mHeaderName = name; }
    void SetShowPopup (bool show) { mShowPopup = show; }

    void mouseDown (const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;

protected:
    /** The selection and state checks every click passes first; false when the
        click stops there (taken by MIDI learn, or the box cannot be used). */
    bool AcceptClick (const juce::MouseEvent& e);
    int ItemCount() const;

    int mDisplayValue = 0;

private:
    void addMenuItems (juce::PopupMenu& menu, const std::vector<std::string>& texts,
                       std::vector<std::unique_ptr<ComboboxIconItem>>& drawnItems);

    int mNbCharMax = -1;
    bool mHeaderShown = true;
    bool mUsesIcon = false;
    juce::Colour mBgActiveColour = juce::Colours::transparentWhite;
    int mItemHeight = -1;
    std::string mDefaultText;
    std::vector<int> mParamToDisplay;
    std::vector<int> mDisplayToParam;
    std::vector<bool> mDisabledItems;
    std::string mHeaderName;
    bool mShowPopup = true;
    float mItemHeightRatio = 1.0f;
    DeclarativeUI::SignalOf<void (const std::string&)> mSignalTextChanged;
    DeclarativeUI::SignalOf<void (int)> mSignalSwitchIdx;

    JUCE_DECLARE_NON_COPYABLE (Combobox)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
