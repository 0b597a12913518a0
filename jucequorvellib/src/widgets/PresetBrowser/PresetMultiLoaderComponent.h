#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "PresetManager/IPresetManager.h"
#include "widgets/PresetBrowser/PresetSavePopup.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;
class PresetLoaderComponent;

namespace DeclarativeUI
{
struct SShared;
}

/** Edits the parts of the multi preset a UI tree shows: one row per part, each
    with a preset loader and optional previous, next, save and part-switch
    buttons and a group label. Parts that show the same preset form a group;
    a preset picked in one row loads into every part of its group, a group
    label moves its part to another group (copying that group's sound) or to
    a new one, and a save button stores its part as a single preset through the
    save pop-up. Two slots move the current group, which the element reports
    through its signals.

    The rows are children named "PresetMultiLoader_<kind>" followed by the
    part number from 1. On the main tree (slot 0) the element works on the
    current preset and its children; on the tree of slot N on child N-1 and
    group N-1 of the current preset. Message thread only; its menu is shown
    synchronously.

    The product's own multi is the exception: its parts are the instruments of
    its slots, and no parameter belongs to a part. There a row's choice loads
    into the slot of that part (part N into slot N) through the manager's timed
    loader, as a preset dropped on that slot does, and the row's group is not
    followed: the loader holds one pending preset, so a second slot load would
    replace the first. */
class PresetMultiLoaderComponent : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
    , public IPresetManager::IListener
    , public SavePopupListener
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_NbChild;

    static const std::string sSignal_ChildrenState_Changed;
    static const std::string sSignal_CurrentGroupChanged_PresetName;
    static const std::string sSignal_CurrentGroupChanged_Id;

    static const std::string sSlot_PresetChanged;
    static const std::string sSlot_EditPreviousGroup;
    static const std::string sSlot_EditNextGroup;

    /** The prefixes of the row children's names; the part number from 1 follows. */
    static const std::string sChildPresetSingle;
    static const std::string sChildButtonSingle;
    static const std::string sChildButtonPrevious;
    static const std::string sChildButtonNext;
    static const std::string sChildButtonSave;
    static const std::string sChildGroup;

    /** One part's row. Every pointer but the loader may be null. */
    struct SSingleComponent
    {
        int partIndex = -1;
        Button* nextButton = nullptr;
        Button* previousButton = nullptr;
        Button* saveButton = nullptr;
        Button* singleButton = nullptr;
        PresetLoaderComponent* loader = nullptr;
        PresetDataId preset;
        DeclarativeUI::SmartComponent* groupLabel = nullptr;
        int groupNumber = -1;
    };

    /** uiSlot: the slot of the UI tree the element is built in (0: the main tree). */
    /** product: the one the tree is built for; loads go into its slots. */
    PresetMultiLoaderComponent (const std::string& title, IPresetManager& presetManager, unsigned uiSlot, int partCount,
                                InstrumentId product);
    ~PresetMultiLoaderComponent() override;

    /** The element "presetmultiloader": "nb-child" (required) is an expression over
        the numeric constants, truncated toward zero. Throws CException without it. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  IPresetManager& presetManager, const DeclarativeUI::SShared& shared);

    /** Finds the rows; throws CException for a missing loader or a failed connection. */
    void UpdateAfterChildrenLoading() override;
    /** Finds the save pop-up (std::runtime_error when missing) and fills the rows. */
    void InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root) override;

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* component) override;
    void PresetManagerChanged() override;
    void PresetCurrentChanged() override;
    void PresetModified (const PresetDataId& id, bool isChild) override;
    /** Stores the saving part as a single preset named id, then loads it into its group. */
    void PopupSaveOk (const PresetDataId& id) override;

    /** The row whose loader is named loaderName takes that loader's selection,
        with every other part of its group; on the product's own multi the
        selection loads into the slot of each row of the group, one after the
        other. */
    void OnPresetChanged (const std::string& loaderName);
    /** Makes the current group the next (direction > 0) or previous eligible one, wrapping around. */
    void EditNextGroup (int direction);
    /** Groups the rows by the preset they show: rows showing the same name share a group. */
    void InitGroupId();
    /** Tells which parts are active and names the current group. */
    void SendChildrenStateChanged();
    /** Writes the rows' presets into the manager's edited part list. */
    void UpdateCurrentPresetMulti();

    /** One record per row; record g holds the first row of group g, the others are empty. */
    std::vector<SSingleComponent> GetGroupList() const;

    const std::vector<SSingleComponent>& GetRows() const { return mRows; }
    int GetCurrentGroup() const { return mCurrentGroup; }
    int GetPartCount() const { return mPartCount; }
    unsigned GetUISlot() const { return mUISlot; }

private:
    /** The identity the element edits, and its part list. */
    PresetDataId componentPreset() const;
    std::vector<PresetDataId> componentChildList() const;
    bool isMulti() const { return componentPreset().mode == PresetDataId::Multi; }
    /** The main tree showing the product's own multi, whose parts are its slots. */
    bool isProductMulti() const;

    /** Starts loading child of selected into the row's slot (false when it
        cannot be prepared); the part list follows the load. */
    bool loadIntoSlot (SSingleComponent& row, const PresetDataId& selected, int child);
    /** Starts the first queued slot load that can be prepared. */
    void startNextSlotLoad();
    /** The slot load this element started is in the current preset: marks the
        multi modified, and has the next queued slot load start. */
    void finishSlotLoad();

    SSingleComponent* rowOfLoader (const std::string& loaderName);
    const SSingleComponent* firstRowOfGroup (int group) const;
    std::vector<DeclarativeUI::SmartComponent*> listenedChildren (const SSingleComponent& row) const;
    void stepLoader (SSingleComponent& row, bool forward);
    void openAssignMenu (SSingleComponent& row, std::size_t position);
    void openSavePopup (const SSingleComponent& row, std::size_t position);
    void emitCurrentGroupName (const SSingleComponent& row);

    IPresetManager& mPresetManager;
    PresetSavePopup* mSavePopup = nullptr;
    int mSavingPart = -1;
    unsigned mUISlot;
    std::vector<SSingleComponent> mRows;
    int mPartCount;
    InstrumentId mProduct;
    int mCurrentGroup = -1;

    // The slot load started by a row (slot 0: none), and the preset it puts there.
    std::uint32_t mAwaitedSlot = 0;
    PresetDataId mAwaitedPreset;
    // The parts of the chosen row's group whose slots still wait for its
    // choice, in row order, and that choice (its identity and child index).
    std::vector<int> mQueuedParts;
    PresetDataId mQueuedPreset;
    int mQueuedChild = -1;

    DeclarativeUI::SignalOf<void (int, int)> mSignalChildrenStateChanged;
    DeclarativeUI::SignalOf<void (const std::string&)> mSignalCurrentGroupPresetName;
    DeclarativeUI::SignalOf<void (const std::string&)> mSignalCurrentGroupId;

    JUCE_DECLARE_NON_COPYABLE (PresetMultiLoaderComponent)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
