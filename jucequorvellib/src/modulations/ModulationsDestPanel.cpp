/*
 * Shows the slots of the current modulation matrix that aim at one destination, one slot per row
 * of widgets. Matrix changes and slot calls lead to SetDestination, which collects the matching
 * slots, empties outdated rows, packs and fills the rows, then binds their widgets to the slots'
 * parameters. SendModulationsSignals separately reports which destinations are modulated. The
 * constructor connects to the matrices, UpdateAfterChildrenLoading then finds the row widgets, and
 * InitAfterAllGUILoaded needs those rows to show the first destination.
 */
#include "modulations/ModulationsDestPanel.h"

#include "DeclarativeUI/ModulationsCache.h"
#include "DeclarativeUI/MultiModulationsCache.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/controls/ButtonControlled.h"
#include "widgets/controls/Combobox.h"
#include "widgets/controls/Slider.h"

#include "CException.h"
#include "CLog.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string ModulationsDestPanel::sTagNode = "modulations-dest-panel";
const std::string ModulationsDestPanel::sTagAttribute_NbSrcMax = "nb-src-max";
const std::string ModulationsDestPanel::sSignal_IsModulationOnDestination_N = "IsModulationOnDestination_";
const std::string ModulationsDestPanel::sSlot_ReloadFromDestIdx = "ReloadFromDestIdx";
const std::string ModulationsDestPanel::sSlot_MIDILearn_ModeChange = "MIDILearn_ModeChange";

namespace
{
const std::string kSuffixSource = "_Src";
const std::string kSuffixAmount = "_Amount";
const std::string kSuffixBis = "_Bis";
const std::string kSuffixQuantize = "_Quantize";

// A null view is skipped because the second amount slider and the quantize button are optional in
// a row.
void bindTo (IViewControlled* view, unsigned paramId)
{
    if (view != nullptr)
        view->AttachExclusiveMultipleParamId ({paramId});
}
} // namespace

// The matrix set is passed on untested; the constructor throws when it is null.
ModulationsDestPanel* ModulationsDestPanel::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                                    const SShared& shared)
{
    const int rows = ElementAttributes (node, title, shared).Leniently().Int (sTagAttribute_NbSrcMax);
    return new ModulationsDestPanel (title, shared.mModulationsCache, rows);
}

ModulationsDestPanel::ModulationsDestPanel (const std::string& name, MultiModulationsCache* set, int nbRows)
    : SmartComponent (name)
    , ISmartComponentListener (name + "_Listener")
    , mMultiModulationsCache (set)
    , mNbSrcMax (std::max (0, nbRows))
{
    if (set == nullptr)
        QUORVEL_THROW ("Cannot use a ModulationsDestPanel widget " + name
                       + " without defining a modulations on sharedcomponent");

    // The slot number given by the signal is not used to pick a row: any change reloads the whole
    // panel.
    const std::function<void (int)> reload = [this] (int slot)
    { ReloadPanelFromSlot (slot); };
    RegisterSlot (ModulationsCache::sSignal_OneDestinationChanged, e_void_int, reload);
    RegisterSlot (ModulationsCache::sSignal_OneSourceChanged, e_void_int, reload);
    RegisterSlot (sSlot_ReloadFromDestIdx, e_void_int,
                  std::function<void (int)> ([this] (int destination)
                                             { ReloadPanelFromDestinationIdx (destination); }));
    RegisterSlot (sSlot_MIDILearn_ModeChange, e_void_int,
                  std::function<void (int)> ([this] (int mode)
                                             { MIDILearn_ModeChange (mode); }));
    RegisterSlot (SmartComponent::sSlot_Parameter_NotifyIdx, e_void_int_int,
                  std::function<void (int, int)> ([this] (int index, int state)
                                                  { onChangeNotified (index, state); }));

    // Followed directly rather than through the matrices' connection records,
    // so that whichever of the panel and the matrices goes first, nothing is
    // left calling the other.
    for (auto* matrix : set->GetModulationsCache())
        for (const auto* signalName :
             {&ModulationsCache::sSignal_OneDestinationChanged, &ModulationsCache::sSignal_OneSourceChanged})
        {
            SignalInfo info;
            // The type tag is tested before the cast, and any_cast on a pointer gives null on a
            // mismatch instead of throwing. The test below therefore covers an unknown signal, one
            // of another type and a null signal pointer.
            auto* const* signal = matrix->GetSignal (*signalName, info) && info.type == e_void_int
                ? boost::any_cast<SignalOf<void (int)>*> (&info.value)
                : nullptr;
            if (signal == nullptr || *signal == nullptr)
                QUORVEL_THROW ("Cannot connect signal " + *signalName + " from ModulationsCache to slot " + *signalName
                               + " from ModulationsDestPanel");
            mMatrixConnections.emplace_back ((*signal)->connect (reload));
        }

    // Without a current matrix with slots there is no destination to signal.
    if (const auto* matrix = usableMatrix())
        for (int destination = 0; destination < matrix->GetNbDestination(); ++destination)
        {
            // Each signal has its own heap allocation, so the raw pointer registered below stays
            // valid when the vector grows. Names count from 0: the first is
            // "IsModulationOnDestination_0".
            mDestinationSignals.push_back (std::make_unique<SignalOf<void (int)>>());
            RegisterSignal<void (int)> (sSignal_IsModulationOnDestination_N + std::to_string (destination), e_void_int,
                                        mDestinationSignals.back().get());
        }
}

ModulationsDestPanel::~ModulationsDestPanel()
{
    mMatrixConnections.clear();
    // Undoes the AddListener of UpdateAfterChildrenLoading, for the comboboxes that still exist.
    for (auto& row : mSources)
        if (row.srcCombobox != nullptr)
            row.srcCombobox->RemoveListener (this);
    mSources.clear();
    mMultiModulationsCache = nullptr;
}

// Gives null when there is no matrix set, no current matrix or a matrix without slots; callers
// then do nothing. The current matrix is looked up at each call, so a switch to another one is
// picked up without any state to refresh here.
ModulationsCache* ModulationsDestPanel::usableMatrix() const
{
    if (mMultiModulationsCache == nullptr)
        return nullptr;
    auto* matrix = mMultiModulationsCache->GetCurrentModulationCache();
    return matrix != nullptr && matrix->GetNbSlots() > 0 ? matrix : nullptr;
}

// Builds the rows from children found by name. With the title "Mod", row 1 needs "Mod_Src1" and
// "Mod_Amount1", and may have "Mod_Amount1_Bis" and "Mod_Quantize1". A required child that is
// absent or of the wrong type throws; an optional one just stays null.
void ModulationsDestPanel::UpdateAfterChildrenLoading()
{
    const auto title = getName().toStdString();
    const auto required = [this, &title] (const std::string& childName) -> SmartComponent*
    {
        auto* child = GetChild (childName, true, 0);
        if (child == nullptr)
            QUORVEL_THROW ("The widget " + title + " should have a child called " + childName);
        return child;
    };

    for (int i = 1; i <= mNbSrcMax; ++i)
    {
        const auto index = std::to_string (i);
        const auto sourceName = title + kSuffixSource + index;
        auto* source = dynamic_cast<Combobox*> (required (sourceName));
        if (source == nullptr)
            QUORVEL_THROW ("The widget " + title + " should have a child called " + sourceName);
        const auto amountName = title + kSuffixAmount + index;
        auto* amount = dynamic_cast<Slider*> (required (amountName));
        if (amount == nullptr)
            QUORVEL_THROW ("The widget " + title + " should have a child called " + amountName);

        SSource row;
        row.srcCombobox = source;
        // Remembers the combobox's own parameter, or 0 if it has none, so that SetDestination can
        // bind it again when the row becomes empty.
        row.srcParamId = source->GetParamCount() > 0 ? source->GetParamIdFromIdx (0) : 0u;
        row.amountSlider = amount;
        row.amountBisSlider = dynamic_cast<Slider*> (GetChild (amountName + kSuffixBis, true, 0));
        row.quantizeButton = dynamic_cast<ButtonControlled*> (GetChild (title + kSuffixQuantize + index, true, 0));
        source->AddListener (this);
        mSources.push_back (row);
    }
}

void ModulationsDestPanel::InitAfterAllGUILoaded (SmartComponent*)
{
    SetDestination (1);
    SendModulationsSignals();
}

void ModulationsDestPanel::emptyRowsShowing (int slot)
{
    for (auto& row : mSources)
        if (row.slotIdx == slot)
            row.slotIdx = -1;
}

// The flag makes ReloadPanelFromSlot ignore change signals raised during the removal. Without it,
// such a signal would re-enter SetDestination, which itself calls this method while looping over
// the slots.
void ModulationsDestPanel::removeFromMatrix (ModulationsCache& matrix, int slot)
{
    mIsUpdatingCache = true;
    matrix.RemoveSlot (slot);
    emptyRowsShowing (slot);
    mIsUpdatingCache = false;
}

void ModulationsDestPanel::showRow (SSource& row, bool shown)
{
    const std::string noName;
    for (SmartComponent* widget : {static_cast<SmartComponent*> (row.srcCombobox.getComponent()),
                                   static_cast<SmartComponent*> (row.amountSlider.getComponent()),
                                   static_cast<SmartComponent*> (row.quantizeButton.getComponent())})
        if (widget != nullptr)
            shown ? widget->Open (noName) : widget->Close (noName);
    // The second amount control stays in place and is only greyed out.
    if (row.amountBisSlider != nullptr)
        row.amountBisSlider->setEnabled (shown);
}

// Refreshes all rows for a destination. With -1 the rows keep their content, and only the first
// empty one is opened. Without a usable matrix nothing changes, not even the current destination.
void ModulationsDestPanel::SetDestination (int destination)
{
    logger().buildLog ("gui", eLogInfo, "ModulationsDestPanel - set destination idx = ", destination);
    auto* matrix = usableMatrix();
    if (matrix == nullptr)
        return;
    mCurrentDestination = destination;

    if (destination != -1)
    {
        std::vector<int> collected;
        for (int slot = 0; slot < matrix->GetNbSlots(); ++slot)
        {
            // A slot just added from a click has source 0 and may not count as active yet, so it
            // is let through by its number.
            if (slot != mSlotBeingAdded && ! matrix->IsModulationActive (slot))
                continue;
            if (matrix->GetModulationDestIdx (slot) != destination)
                continue;
            // Slots are taken in matrix order and the surplus is deleted from the matrix itself,
            // not just hidden. With two rows and slots 0, 3 and 5 on this destination, 0 and 3 are
            // kept and 5 is removed.
            if (static_cast<int> (collected.size()) < mNbSrcMax)
            {
                collected.push_back (slot);
                continue;
            }
            logger().buildLog ("gui", eLogWarning,
                               "Cannot add another modulations sources on the panel which has reach is maximum of "
                               "available slot - delete slot on cache");
            removeFromMatrix (*matrix, slot);
        }

        for (auto& row : mSources)
            if (! row.IsEmpty() && matrix->GetModulationDestIdx (row.slotIdx) != destination)
            {
                logger().buildLog ("gui", eLogWarning, "Slot idx ", row.slotIdx,
                                   " is no more affected to the current destination - clean it");
                row.slotIdx = -1;
            }

        // Packing comes first, so that the added slots land after those already shown. It also
        // hides every row; the loop below shows the filled ones again.
        RemoveHoleMoveToTheLeft();
        AddModulationsSlotsIdx (collected);

        const auto perSlot = static_cast<unsigned> (matrix->GetNbParamsPerSlot());
        for (auto& row : mSources)
        {
            if (row.IsEmpty())
            {
                bindTo (row.srcCombobox, row.srcParamId);
                continue;
            }
            showRow (row, true);
            // Each slot owns a run of perSlot parameters: source at offset 0, amount at 2 and,
            // when there are more than three, quantize at 3. Slot 2 with four per slot starts at
            // 8, so its amount is at 10 and its quantize at 11.
            const auto first = static_cast<unsigned> (row.slotIdx) * perSlot;
            const auto sourceId = matrix->GetParamIdFromIdx (static_cast<int> (first));
            // The source parameter stands for the whole row: if the combobox already has it, the
            // other widgets are not bound again. Packing moves slot numbers but not bindings, so a
            // row that received another slot is caught here.
            if (row.srcCombobox == nullptr
                || (row.srcCombobox->GetParamCount() > 0 && row.srcCombobox->GetParamIdFromIdx (0) == sourceId))
                continue;
            bindTo (row.srcCombobox, sourceId);
            const auto amountId = matrix->GetParamIdFromIdx (static_cast<int> (first + 2));
            bindTo (row.amountSlider, amountId);
            bindTo (row.amountBisSlider, amountId);
            if (perSlot > 3)
                bindTo (row.quantizeButton, matrix->GetParamIdFromIdx (static_cast<int> (first + 3)));
        }
    }

    const auto firstEmpty = std::find_if (mSources.begin(), mSources.end(), [] (const SSource& row)
                                          { return row.IsEmpty(); });
    // Leaves one free combobox on view, where the user can click to add a modulation; a full panel
    // offers none.
    if (firstEmpty != mSources.end() && firstEmpty->srcCombobox != nullptr)
        firstEmpty->srcCombobox->Open (std::string());
    mSlotBeingAdded = -1;
}

// Closes gaps while keeping the order: rows showing 4, none, 7 become 4, 7, none. All rows are
// hidden, filled or not.
void ModulationsDestPanel::RemoveHoleMoveToTheLeft()
{
    std::vector<int> inUse;
    for (const auto& row : mSources)
        if (! row.IsEmpty())
            inUse.push_back (row.slotIdx);
    for (std::size_t i = 0; i < mSources.size(); ++i)
    {
        mSources[i].slotIdx = i < inUse.size() ? inUse[i] : -1;
        showRow (mSources[i], false);
    }
}

// Slots already on a row keep their place, and the others go to the empty rows in order. Rows 4,
// 7, none given slots 4, 5, 7 become 4, 7, 5.
void ModulationsDestPanel::AddModulationsSlotsIdx (const std::vector<int>& slots)
{
    auto remaining = slots;
    for (const auto& row : mSources)
    {
        const auto found = std::find (remaining.begin(), remaining.end(), row.slotIdx);
        if (found != remaining.end())
            remaining.erase (found);
    }
    auto row = mSources.begin();
    for (const int slot : remaining)
    {
        // The search restarts at the row just filled, which is no longer empty and so is passed
        // over.
        row = std::find_if (row, mSources.end(), [] (const SSource& candidate)
                            { return candidate.IsEmpty(); });
        if (row == mSources.end())
            break;
        row->slotIdx = slot;
    }
}

void ModulationsDestPanel::SendModulationsSignals()
{
    auto* matrix = usableMatrix();
    if (matrix == nullptr)
        return;
    const int destinations = matrix->GetNbDestination();
    std::vector<int> counts (static_cast<std::size_t> (std::max (0, destinations)), 0);
    for (int slot = 0; slot < matrix->GetNbSlots(); ++slot)
    {
        const int destination = matrix->GetModulationDestIdx (slot);
        // A slot with source 0 does not count as a modulation. If three slots aim at destination 2
        // with sources 5, 0 and 3, its count is 2 and its signal carries 1.
        if (destination >= 0 && destination < destinations && matrix->GetModulationSrcIdx (slot) != 0)
            ++counts[static_cast<std::size_t> (destination)];
    }
    // The signals were made from the matrix current at construction; a later
    // matrix with a longer list has no signal for its extra destinations.
    const auto emitted = std::min (counts.size(), mDestinationSignals.size());
    for (std::size_t d = 0; d < emitted; ++d)
        (*mDestinationSignals[d]) (counts[d] > 0 ? 1 : 0);
}

// A click on the combobox of a free row adds a slot for the current destination. A row whose slot
// is inactive counts as free too.
void ModulationsDestPanel::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent&)
{
    auto* matrix = usableMatrix();
    if (matrix == nullptr)
        return;
    for (const auto& row : mSources)
    {
        if (! row.IsEmpty() && matrix->IsModulationActive (row.slotIdx))
            continue;
        if (component != nullptr && component == row.srcCombobox.getComponent())
        {
            // Set before AddSlot is called, so that a reload raised by that call already collects
            // the new slot; SetDestination then resets it to -1.
            mSlotBeingAdded = matrix->GetFirstSlotAvailable();
            // A full matrix answers -1, which AddSlot refuses: nothing changes.
            if (mSlotBeingAdded < 0 || ! matrix->AddSlot (mSlotBeingAdded, 0, mCurrentDestination))
                mSlotBeingAdded = -1;
            return;
        }
        logger().buildLog ("gui", eLogWarning,
                           "You should not be able to click on a slot which is not the first empty on modulations "
                           "dest panel");
    }
}

// Any mode but 0 shows all rows, empty ones included; mode 0 goes back to the normal view through
// SetDestination.
void ModulationsDestPanel::MIDILearn_ModeChange (int mode)
{
    if (mode == 0)
    {
        SetDestination (mCurrentDestination);
        return;
    }
    for (auto& row : mSources)
        showRow (row, true);
}

void ModulationsDestPanel::ReloadPanelFromSlot (int)
{
    if (mIsUpdatingCache)
        return;
    SetDestination (mCurrentDestination);
    SendModulationsSignals();
}

void ModulationsDestPanel::ReloadPanelFromDestinationIdx (int destination)
{
    SetDestination (destination);
    SendModulationsSignals();
}

void ModulationsDestPanel::onChangeNotified (int index, int state)
{
    if (mMultiModulationsCache == nullptr)
        return;
    // The matrices take the change first, because the counts behind the signals are read from
    // them.
    mMultiModulationsCache->onChangeNotified (index, state);
    SendModulationsSignals();
}

// Empties the row but neither packs the rows nor sends the destination signals, as reloads are
// held off during the removal.
void ModulationsDestPanel::RemoveModulations (int slot)
{
    if (auto* matrix = usableMatrix())
        removeFromMatrix (*matrix, slot);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
