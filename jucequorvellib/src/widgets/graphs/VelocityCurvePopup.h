#pragma once

#include "widgets/graphs/VelocityCurvePopupItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The menu of velocity profiles: a header, one entry per profile, a
    separator and "Save As". A user profile's entry can be deleted from the
    menu, which then shows itself again without it. Built for one showing and
    destroyed after it. Message thread only. */
class VelocityCurvePopup
{
public:
    static const std::string sHeaderText;
    static const std::string sSaveAsText;

    /** The look every entry takes. */
    struct SItemInfo
    {
        juce::Font font;
        juce::Colour hoverColour;
        juce::Colour textColour;
        juce::Colour currentTextColour;
        int itemHeight = 0;
    };

    /** profilesFolder: the absolute folder holding "Factory" and "User". */
    explicit VelocityCurvePopup (std::string profilesFolder);
    ~VelocityCurvePopup();

    void SetInfo (const SItemInfo& info);
    void AddHeader();
    /** Adds (or replaces) the entry of menu id id. */
    void AddItem (int id, const std::string& name, bool deletable, bool current);
    void AddSaveAs (int id);
    void SetItemWithInfo (VelocityCurvePopupItem* item);
    /** Fills an emptied menu again: header, the entries, "Save As". */
    void ReloadItems();
    /** Deletes the file of user entry id under the User folder, and the entry;
        false (logged when it went wrong) when nothing was deleted. */
    bool RemoveItem (int id);
    /** Shows the menu until a choice is not a deletion; keeps *saveAsId current
        across deletions. The chosen id, 0 when dismissed. */
    int ShowPopup (juce::Component* target, int* saveAsId);

    /** Set by an entry whose delete mark was pressed. */
    void RequestDelete() { mDeleteRequested = true; }
    bool IsDeleteRequested() const { return mDeleteRequested; }
    std::size_t GetItemCount() const { return mItems.size(); }
    VelocityCurvePopupItem* GetItem (std::size_t index) const
    {
        return index < mItems.size() ? mItems[index].get() : nullptr;
    }
    juce::PopupMenu& GetMenu() { return mMenu; }
    const std::string& GetUserFolder() const { return mUserFolder; }

private:
    // Declared first so it is destroyed last: its entries hold the items as children.
    juce::PopupMenu mMenu;
    std::string mUserFolder;
    std::vector<std::unique_ptr<VelocityCurvePopupItem>> mItems;
    bool mDeleteRequested = false;
    juce::Font mFont;
    juce::Colour mHoverColour = juce::Colours::transparentBlack;
    juce::Colour mTextColour = juce::Colours::white;
    juce::Colour mCurrentTextColour = juce::Colours::white;
    int mItemHeight = 0;

    JUCE_DECLARE_NON_COPYABLE (VelocityCurvePopup)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
