#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SignalInfo.h"
#include "DeclarativeUI/SmartComponent.h"

#include <boost/signals2/connection.hpp>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class ButtonControlled;
class Combobox;
class ModulationsCache;
class MultiModulationsCache;
class Slider;

/** The modulations of one destination of the current modulation matrix: one
    row per slot routed there (a source selector, an amount control, an
    optional second amount control and an optional quantize switch, all bound
    to that slot's parameters), then one more source selector that adds a
    modulation when clicked. The destination comes from outside through
    "ReloadFromDestIdx"; the panel tells the editor on which destinations a
    modulation exists through one "IsModulationOnDestination_<d>" signal per
    destination. The panel draws nothing itself. Message thread only. */
class ModulationsDestPanel : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
{
public:
    /** One row. The widgets belong to the component tree, so the row only
        watches them: a widget deleted before the panel reads as null. */
    struct SSource
    {
        int slotIdx = -1;
        juce::Component::SafePointer<Combobox> srcCombobox;
        std::uint32_t srcParamId = 0;
        juce::Component::SafePointer<Slider> amountSlider;
        juce::Component::SafePointer<Slider> amountBisSlider;
        juce::Component::SafePointer<ButtonControlled> quantizeButton;

        bool IsEmpty() const { return slotIdx < 0; }
    };

    static const std::string sTagNode;
    static const std::string sTagAttribute_NbSrcMax;
    static const std::string sSignal_IsModulationOnDestination_N;
    static const std::string sSlot_ReloadFromDestIdx;
    static const std::string sSlot_MIDILearn_ModeChange;

    /** Reads "nb-src-max"; throws CException when it is missing or when the
        build has no "multimodulations". The caller owns the result. */
    static ModulationsDestPanel* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                         const DeclarativeUI::SShared& shared);

    /** Throws CException for a null set and a matrix signal that cannot be followed. */
    ModulationsDestPanel (const std::string& name, MultiModulationsCache* set, int nbRows);
    ~ModulationsDestPanel() override;

    /** Collects the rows among the descendants; throws CException for a
        missing or mistyped source selector or amount control. */
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root) override;

    /** Shows destination d of the current matrix: its slots in the rows, the
        add selector after them. -1 keeps the rows and only shows the add selector. */
    void SetDestination (int destination);
    /** Emits every destination signal from the current matrix. */
    void SendModulationsSignals();

    /** A click on the add selector routes a free slot to the shown destination. */
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    /** Non-zero shows every row so that every control can be MIDI-assigned; 0 restores the view. */
    void MIDILearn_ModeChange (int mode);

    void ReloadPanelFromSlot (int slot);
    void ReloadPanelFromDestinationIdx (int destination);
    void onChangeNotified (int index, int state);

    /** Deletes a modulation from the current matrix and empties its rows
        without refreshing the panel. */
    void RemoveModulations (int slot);
    /** Closes up the rows in use to the front and hides every row. */
    void RemoveHoleMoveToTheLeft();
    /** Puts the slots not shown yet into the first empty rows, in list order. */
    void AddModulationsSlotsIdx (const std::vector<int>& slots);

    const std::vector<SSource>& GetSources() const { return mSources; }
    int GetCurrentDestination() const { return mCurrentDestination; }
    std::size_t GetNbDestinationSignals() const { return mDestinationSignals.size(); }

private:
    /** The current matrix when it has slots; null otherwise, and then the panel does nothing. */
    ModulationsCache* usableMatrix() const;
    void emptyRowsShowing (int slot);
    void removeFromMatrix (ModulationsCache& matrix, int slot);
    void showRow (SSource& row, bool shown);

    MultiModulationsCache* mMultiModulationsCache;
    bool mIsUpdatingCache = false;
    int mSlotBeingAdded = -1;
    int mNbSrcMax;
    int mCurrentDestination = -1;
    std::vector<SSource> mSources;
    std::vector<std::unique_ptr<DeclarativeUI::SignalOf<void (int)>>> mDestinationSignals;
    /** The matrices may outlive the panel: these go with it. */
    std::vector<boost::signals2::scoped_connection> mMatrixConnections;

    JUCE_DECLARE_NON_COPYABLE (ModulationsDestPanel)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
