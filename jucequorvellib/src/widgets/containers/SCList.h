#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;
}

/** A vertical list of selectable items: its own children named
    "<list>_Item_<n>", or components inserted by code. A click selects, Shift
    selects a range, Command adds or removes single items; Up, Down, Page Up
    and Page Down move the selection. Every selection change is published as
    "SCList_LastActive"(list name, current index). */
class SCList : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
{
public:
    static const std::string sTagNode;
    static const std::string sTagNode_Child;
    static const std::string sTagNode_Child_Clean;
    static const std::string sTagAttribute_FitOnChildResize;
    static const std::string sTagAttribute_AllowEmptySelection;
    static const std::string sTagAttribute_MultiSelectOrder;
    static const std::string sTagAttribute_ActiveColor;
    static const std::string sSignal_LastActive;
    static const std::string sSignal_CleanItem;

    struct SItem
    {
        /** Whether the item takes part in layout and counting. */
        bool visible = true;
        DeclarativeUI::SmartComponent* component = nullptr;
        /** Inserted items belong to the list; named children to the tree. */
        bool owned = false;
    };

    explicit SCList (const std::string& name);
    ~SCList() override;

    /** Throws CException for a boolean attribute other than "0"/"1". */
    static SCList* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Appends the components and takes them; the vector is left empty. */
    void Insert (std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>>& components);
    /** Appends one component and takes it; null is logged and ignored. */
    void Insert (std::unique_ptr<DeclarativeUI::SmartComponent> component, bool visible);
    /** Removes up to count items from the end; resize fits the height to the rest. */
    void DeleteBack (bool resize, int count);
    void DeleteAll();

    /** Colours and selects index (clamped to the items) and makes it current. */
    void SetActiveIndex (int index, bool emit);
    /** Deselects everything, without a signal. */
    void clearCurrentIdx();
    void HandleComandClick (int index);

    void SetValid (DeclarativeUI::SmartComponent* component, bool visible);
    /** Stacks the visible items from first down and fits the list's height. */
    void ReorganizeToFit (int first);

    void setActiveColor (juce::Colour colour);
    juce::Colour getActiveColor() const { return mActiveColour; }
    void resetBgColour (int index);
    void setColorCurrentIdx (int index);

    void SetFitOnChildResize (bool on) { mFitOnChildResize = on; }
    bool GetFitOnChildResize() const { return mFitOnChildResize; }
    void AllowEmptySelection (bool allow) { mAllowEmptySelection = allow; }
    bool AllowEmptySelection() const { return mAllowEmptySelection; }
    /** 1: the item added last becomes current; 0: the current item stays. */
    void SetMultipleSelectionOrder (int order) { mMultipleSelectionOrder = order; }
    int GetMultipleSelectionOrder() const { return mMultipleSelectionOrder; }

    /** Throws std::out_of_range for an index outside the items. */
    DeclarativeUI::SmartComponent* GetComponent (int index) const;
    DeclarativeUI::SmartComponent* GetCurrentComponent() const;
    int GetCurrentIdx() const { return mCurrentIndex; }
    const std::vector<int>& GetCurrentIndexes() const { return mSelected; }
    bool Empty() const { return mItems.empty(); }
    std::size_t getValidComponentsSize() const;
    std::size_t GetItemCount() const { return mItems.size(); }
    static DeclarativeUI::SmartComponent* GetClean (const DeclarativeUI::SmartComponent* item);

    bool keyStateChanged (bool isKeyDown) override;
    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentResized (DeclarativeUI::SmartComponent* component) override;
    bool onSmartComponentSetVisible (DeclarativeUI::SmartComponent* component, bool visible) override;

    /** The key handling with the held keys given, so that it runs headless. */
    void HandleKeys (bool up, bool down, bool pageUp, bool pageDown);

private:
    void restoreSelection();
    void removeBack();
    int indexOf (const DeclarativeUI::SmartComponent* component) const;
    int bottomOfLastItem() const;

    std::vector<SItem> mItems;
    int mCurrentIndex = -1;
    std::vector<int> mSelected;
    bool mFitOnChildResize = false;
    bool mReorganizing = false;
    int mVisibleCount = 0;
    juce::Colour mActiveColour = juce::Colours::transparentBlack;
    bool mHasActiveColour = false;
    juce::Colour mInactiveColour = juce::Colours::transparentBlack;
    bool mAllowEmptySelection = true;
    int mMultipleSelectionOrder = 1;
    DeclarativeUI::SignalOf<void (const std::string&, int)> mSignalLastActive;
    DeclarativeUI::SignalOf<void (const std::string&, int)> mSignalCleanItem;

    JUCE_DECLARE_NON_COPYABLE (SCList)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
