#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "PresetBrowser/ICatalogueNameChoice.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;
class IPresetManager;
class PresetBrowserController;
class TextBox;

/** A text field with a drop-down button offering the catalogue's pack or type
    names: the user picks one from the menu or types a new one, and the owner
    reads the text. The names are read from the catalogue each time they are
    needed, never kept across openings. Its two children come from the UI
    description: a text box whose name holds "text" and a button whose name
    holds "button". Message thread only; the menu runs a modal loop. */
class BrowserCombobox : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
    , public ICatalogueNameChoice
{
public:
    /** Which catalogue list the menu shows; NoList leaves the list as it is. */
    enum ItemType : int
    {
        Types = 0,
        Packs = 1,
        NoList = 2
    };

    static const std::string sTagNode;
    static const std::string sTagItemType;

    BrowserCombobox (const std::string& title, PresetBrowserController& controller);
    ~BrowserCombobox() override;

    /** The element "browsercombobox"; "item-type" ("Types" or "Packs", any other
        text: no list) is required. Throws CException without it, and
        std::runtime_error when the catalogue is not the browser's. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  IPresetManager& presets, const DeclarativeUI::SShared& shared);

    void SetItemType (ItemType type) { mItemType = type; }
    ItemType GetItemType() const { return mItemType; }

    /** Reloads the menu's list: types, or the packs the user may save into
        (every pack in sound-design mode, else the user packs). */
    void Refresh();
    /** Reloads the list with every pack. */
    void RefreshAll() override;
    /** Shows text and, when the list holds it, selects its first occurrence. */
    void SetText (const std::string& text) override;
    int GetSelectedIdx() const override;
    std::string GetSelectedText() const override;
    const std::vector<std::string>& GetItems() const override { return mItems; }
    void SetEmptyText (const std::string& text);
    /** maxLength 0 or less: no length limit. */
    void SetInputRestrictions (int maxLength, const std::string& allowedCharacters);

    TextBox* GetTextBox() const { return mTextBox; }
    Button* GetButton() const { return mButton; }

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked (DeclarativeUI::SmartComponent* element,
                                        const juce::MouseEvent& event) override;
    /** Binds the children; throws std::runtime_error when a child named like
        the text box or the button is of another kind. */
    void UpdateAfterChildrenLoading() override;
    void enablementChanged() override;

private:
    void readList (bool everyPack);

    PresetBrowserController& mController;
    TextBox* mTextBox = nullptr;
    Button* mButton = nullptr;
    int mSelectedIdx = -1;
    std::vector<std::string> mItems;
    ItemType mItemType = NoList;

    JUCE_DECLARE_NON_COPYABLE (BrowserCombobox)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
