#pragma once

#include "PresetBrowser/PresetBrowserController.h"
#include "PresetManager/IPresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The catalogue's presets of the edited instrument as a nested menu, by pack
    and type, plus the browser's current results: it shows the menu and
    remembers the chosen entry, and it steps to the next or previous entry of
    the same listing without showing anything. Every menu item's id is its
    position in the entry list plus one. Message thread only; the menu is
    shown synchronously. */
class PresetPopupMenu : public IPresetManager::IListener
{
public:
    enum PopupType : int
    {
        kPacksMenu = 0,
        kTypesMenu = 1
    };

    /** An identity and the part of a multi it stands for (0 for a whole preset,
        -1 for a row of the browser's results). */
    using Entry = std::pair<PresetDataId, int>;

    static const std::string kAllPacks;
    static const std::string kAllTypes;
    static const std::string kFilter;

    /** mode: which presets are chosen whole; only Single (0) lets a multi be
        chosen part by part. */
    PresetPopupMenu (IPresetManager& presetManager, PresetDataId::Mode mode);
    ~PresetPopupMenu() override;

    /** Rebuilds the listing of type and, when show, shows it: the chosen item's
        id, 0 or less when dismissed, 0 for an id beyond the listing; -1 when
        not shown. Throws std::runtime_error without a catalogue. */
    int ShowPopupMenu (PopupType type, bool show);

    const Entry& GetSelectedPresetDataId() const { return mSelected; }
    /** Replaces the selected identity; its part stays. */
    void SetSelectedPresetDataId (const PresetDataId& id) { mSelected.first = id; }

    void SetShowFilter (bool show) { mShowFilter = show; }
    void SetItemWidth (int width) { mItemWidth = width; }
    void SetItemHeight (int height) { mItemHeight = height; }
    void SetAttachedComponent (juce::Component* component) { mAttachedComponent = component; }

    /** Selects the entry after (before) the selected one in the packs listing,
        built silently when there is none; answers its position, or the entry
        count when the selection stays. */
    std::size_t GetNext();
    std::size_t GetPrevious();

    const std::vector<Entry>& GetEntries() const { return mEntries; }
    InstrumentId GetListingInstrument() const { return mInstrument; }
    PresetDataId::Mode GetMode() const { return mMode; }
    /** Where the last type menu's "ALL TYPES" entries start, and how many there are. */
    std::size_t GetAllTypesStart() const { return mAllTypesStart; }
    std::size_t GetAllTypesCount() const { return mAllTypesCount; }

    void CreatePackPopupMenu (juce::PopupMenu& menu);
    void CreateTypePopupMenu (const std::string& pack, PresetBrowserController::PacksFilter filter,
                              juce::PopupMenu& menu);
    void CreatePresetPopupMenu (const std::string& pack, PresetBrowserController::PacksFilter filter,
                                const std::string& type, juce::PopupMenu& menu);
    void FillPresetPopupMenu (const std::vector<PresetDataId>& presets, juce::PopupMenu& menu);
    void CreateFilterPresetPopupMenu (juce::PopupMenu& menu);

    /** The catalogue may have changed: the listing is rebuilt when next needed. */
    void PresetManagerChanged() override { mEntries.clear(); }
    void PresetCurrentChanged() override {}

private:
    PresetBrowserController& controller() const;
    void computeListingInstrument();
    void fillIfEmpty();
    int nextItemId() const { return static_cast<int> (mEntries.size()) + 1; }

    IPresetManager& mPresetManager;
    PresetDataId::Mode mMode;
    InstrumentId mInstrument = kInstrumentToneField;
    bool mShowFilter = true;
    Entry mSelected{PresetDataId(), 0};
    std::vector<Entry> mEntries;
    std::size_t mAllTypesStart = 0;
    std::size_t mAllTypesCount = 0;
    int mItemWidth = 0;
    int mItemHeight = 0;
    juce::Component* mAttachedComponent = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PresetPopupMenu)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
