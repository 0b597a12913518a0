#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "PresetBrowser/IPresetBrowserView.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetOrderResult.h"
#include "widgets/PresetBrowser/PresetBrowserResultList.h"
#include "widgets/PresetBrowser/PresetBrowserResultListHeader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;
class IPresetManager;
class PlaylistComponent;
class PresetBrowserResultListFooter;
class SmartFilledComponent;
class SmartSearchBar;
class ZoomableComponent;

/** The container of the preset browser and the view-side partner of the
    catalogue controller. Once its children are built it finds them by name,
    hands the filter widgets to the controller and registers itself there as the
    browser view. From then on it turns the catalogue's result rows into the rows
    of the result list, keeps the sort order chosen in the header (and in the
    preferences), turns a selection in the list into the catalogue's selection
    and announces it with "NewPresetSelected" (which is how a click loads a
    preset), applies favourite toggles and playlist edits to the catalogue, and
    clears every filter on request. It owns nothing of the catalogue.

    Other browser widgets find it as the descendant titled
    sComponentMandatoryName. Message thread only. */
class PresetBrowser : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
    , public PresetBrowserResultList::IListener
    , public PresetBrowserResultListHeader::IListener
    , public IPresetBrowserView
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_HighlightColor;
    static const std::string sTagAttribute_DarkerColorCoef;
    static const std::string sSlot_UpdateResults;
    static const std::string sSlot_UpdateResultsStr;
    static const std::string sSlot_UpdateResultsPlaylist;
    static const std::string sSlot_SetSelectedPreset;
    static const std::string sSignal_NewPresetSelected;
    static const std::string sSignal_NewPresetToDisplay;
    static const std::string sComponentMandatoryName;
    static const std::string sPref_PresetBrowserResultList_Column1Type;
    static const std::string sPref_PresetBrowserResultList_Column2Type;

    /** The sort column kinds start from the preferences when they hold them;
        product, the one the tree is built for, decides which variation filters show. */
    PresetBrowser (const std::string& name, IPresetManager& presetManager, InstrumentId product);
    ~PresetBrowser() override;

    /** The element "presetbrowser" with its optional "highlight-color" and
        "darker-color-coef"; throws std::runtime_error when the manager's
        catalogue is not the browser's. */
    static PresetBrowser* Create (const void* node, const std::string& name, IPresetManager& presetManager,
                                  const DeclarativeUI::SShared& shared);

    void SetHighlightColor (juce::Colour colour);
    void SetDarkerColorCoef (float coefficient);
    juce::Colour GetHighlightColor() const { return mHighlightColour; }
    float GetDarkerColorCoef() const { return mDarkerColorCoef; }

    //==========================================================================
    // What the controller, the toolbar and the other browser widgets call.

    /** Rebuilds the rows; requery runs the catalogue query again first. A call
        made while a rebuild runs returns at once. */
    void filterResultList (bool requery) override;
    void setSelectedPreset (int row) override;
    void setSelectedPreset (const PresetDataId& id, const std::string& path) override;
    /** Shows row (none for -1) as the only selected row. */
    void UpdateResultListSelect (int row) override;
    /** Follows the manager's current preset in the list. */
    void PresetCurrentChanged (const PresetDataId& id);
    /** Empties the search text and every filter; refresh rebuilds the rows. */
    void clearFilterPresetList (bool refresh);
    void SwitchInstrumentInStudioView (InstrumentId instrument) override;
    /** Step the selection; false at either end (no wrap-around). */
    bool GetNext();
    bool GetPrevious();
    void UnselectedPreset();
    void ExitPlaylist();
    void addNewPreset (const PresetDataId& id, const std::string& path);
    /** The catalogue's filter text for text, followed by this view's sort order. */
    std::string buildFilterQuery (const std::string& text) const;
    std::vector<std::uint64_t> GetSelectedDbId() const;
    std::vector<int> GetSelectedResultIndex (const std::vector<std::uint64_t>& keys) const;
    /** The list rows of the controller's result rows; none when no sort kind
        names the second column. */
    void SetDataInRows (std::vector<PresetBrowserResultList::SRowContent>& rows) const;
    /** The kind the second column shows, kOrderNone when the order names none. */
    PresetOrderResult secondColumnKind() const;
    /** What the list shows of one result. */
    static PresetBrowserResultList::SRowContent RowOf (const ResultListData& result, PresetOrderResult secondKind);
    void SetHighlightedPreset (int row);
    void AutoScrollFilters (int y, int border, int speed, const DeclarativeUI::SmartComponent* from);
    void addButtonListener (const std::string& title);
    void SetSoundDesignModeActive (bool active) { mController.SetSoundDesignModeActive (active); }
    bool IsSoundDesignModeActive() const { return mController.IsSoundDesignModeActive(); }

    PresetBrowserResultList* GetResultList() const { return mResultList; }
    Button* GetClearFilter() const { return mClearFilterButton; }
    PresetBrowserController& getController() const { return mController; }
    const PresetDataId& GetSelectedPreset() const { return mController.getModel().getSelectedPreset(); }
    const std::string& getSelectedPresetPath() const { return mController.getModel().getSelectedPresetPath(); }
    const std::vector<std::string>& getInstrumentIds() const { return mController.getModel().getInstrumentIds(); }
    bool isStandalone() const { return mController.getModel().isStandalone(); }
    std::string getFilterText() const;
    void clearSearchBar();
    std::vector<std::string> getUserPacks() const;
    std::vector<std::string> getPresetTypes() const { return mController.getPresetTypes(); }
    std::string getInstrumentNameFromId (InstrumentId id) const { return mController.getInstrumentNameFromId (id); }

    PresetOrderResult GetPrimaryOrder() const { return mPrimaryOrder; }
    PresetOrderResult GetSecondaryOrder() const { return mSecondaryOrder; }
    bool IsPrimaryDescending() const { return mPrimaryDescending; }
    bool IsSecondaryDescending() const { return mSecondaryDescending; }

    //==========================================================================
    // The catalogue's view interface.
    void UpdateSmartFilledComponents() override;
    void clearSearchBarText() override { clearSearchBar(); }
    void highlightResultRow (int row) override { SetHighlightedPreset (row); }
    bool hasClearFilterButton() const override { return mClearFilterButton != nullptr; }
    void setClearFilterButtonHovered (bool hovered) override;
    void clickClearFilterButton() override;
    int getClearFilterButtonTop() const override;
    int getClearFilterButtonHeight() const override;
    void scrollFiltersToSee (const ISmartFilledComponent* widget, int y, int height) override;

    //==========================================================================
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void PresetBrowserRLSelectionChanged (const std::vector<int>& rows) override;
    void PresetBrowserRLRowChanged (int position, int source, bool swap) override;
    void PresetBrowserRLRowContentChanged (int row, const PresetBrowserResultList::SRowContent& content) override;
    void PresetBrowserRLColChanged (PresetOrderResult kind) override;
    void PresetBrowserRLSortChanged (PresetOrderResult kind, bool ascending) override;

    void UpdateAfterChildrenLoading() override;
    bool ShouldSaveBounds() const override { return false; }

private:
    void initMandatoryComponents();
    void initVariationsFilters();
    /** The playlists widget the controller holds, as the browser's own widget. */
    PlaylistComponent* playlists() const;
    int resultCount() const;
    /** The result rows of the catalogue's last query in the list, the presets of
        keys selected again where they still are. */
    void showResultRows (const std::vector<std::uint64_t>& keys);
    void showFooter (int selected);
    void deselectPlaylist();
    template <class T>
    T* findChild (const std::string& title) const;

    IPresetManager& mPresetManager;
    PresetBrowserController& mController;
    PresetBrowserResultList* mResultList = nullptr;
    PresetBrowserResultListHeader* mHeader = nullptr;
    PresetBrowserResultListFooter* mFooter = nullptr;
    bool mBusy = false;
    Button* mClearFilterButton = nullptr;
    SmartSearchBar* mSearchBar = nullptr;
    ZoomableComponent* mFilterViewport = nullptr;
    bool mPrimaryDescending = false;
    PresetOrderResult mPrimaryOrder = kOrderFeatured;
    bool mSecondaryDescending = false;
    PresetOrderResult mSecondaryOrder = kOrderType;
    juce::Colour mHighlightColour{0xff808080};
    float mDarkerColorCoef = 0.5f;
    InstrumentId mProduct;
    DeclarativeUI::SignalOf<void (const std::string&, int)> mSignalNewPresetSelected;
    DeclarativeUI::SignalOf<void (const std::string&, int)> mSignalNewPresetToDisplay;

    // Whether this panel registered itself with the controller, so that it
    // unregisters (and no timer of the controller reaches a dead view).
    bool mRegistered = false;
    /** The components this panel listens to, told to forget it when it goes:
        they are its children, which outlive this class's part of the panel. */
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mListenedTo;
    std::vector<SmartFilledComponent*> mVariationsFilters;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowser)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
