#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/Signals.h"

#include <rapidxml/rapidxml.hpp>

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

/** The editor's view of one modulation matrix kept in ordinary parameters:
    slots of n consecutive parameters (source, destination, amount and, when n
    is 4, quantize), the slots one after the other. Reads and writes the
    sources and destinations as item indexes, finds a free slot, and, while it
    is the current matrix, signals which slot's source or destination changed.
    Message thread only. */
class ModulationsCache : public DeclarativeUI::IViewControlled
    , public DeclarativeUI::Signals
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_NbSlots;
    static const std::string sTagAttribute_Quantize;
    static const std::string sSignal_OneDestinationChanged;
    static const std::string sSignal_OneSourceChanged;

    /** Reads "nb-slots", "quantize" and the first parameter. Throws CException
        for a missing "nb-slots", a bad "quantize", a missing parameter and a
        matrix that does not fit in the parameter ids; the caller owns the result. */
    static ModulationsCache* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                     const DeclarativeUI::SShared& shared);

    /** paramIds: every slot's parameters in order; the name is not kept. */
    ModulationsCache (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<unsigned>& paramIds, int nbParamsPerSlot);
    ~ModulationsCache() override;

    /** Whether the slot's source or destination is not exactly 0; false (logged) outside the matrix. */
    bool IsModulationActive (int slot) const;
    int GetModulationSrcIdx (int slot) const;
    int GetModulationDestIdx (int slot) const;
    /** The item count of the destinations; -1 for a matrix without slots. */
    int GetNbDestination() const;
    /** Write the item as one edit gesture; a slot outside the matrix is logged and left. */
    void SetModulationSrcValue (int slot, int item);
    void SetModulationDestValue (int slot, int item);
    /** The lowest slot whose source and destination are both 0; -1 when none. */
    int GetFirstSlotAvailable() const;
    /** Writes the source, then the destination; false outside the matrix. */
    bool AddSlot (int slot, int source, int destination);
    /** Writes source 0, then destination 0; false outside the matrix. */
    bool RemoveSlot (int slot);

    void UpdateViewFromModel (unsigned paramId) override;

    int GetNbSlots() const { return mNbSlots; }
    int GetNbParamsPerSlot() const { return mNbParamsPerSlot; }
    /** The current matrix alone signals its changes. */
    void SetIsCurrent (bool current) { mIsCurrent = current; }
    bool IsCurrent() const { return mIsCurrent; }

private:
    enum Role
    {
        kSource = 0,
        kDestination = 1
    };

    /** The controller of the slot's parameter of that role; null (logged) outside the matrix. */
    IParameterController* controllerOf (int slot, int role) const;
    int itemOf (int slot, int role) const;
    void writeItem (int slot, int role, int item);

    bool mIsCurrent = true;
    int mNbParamsPerSlot;
    int mNbSlots;
    DeclarativeUI::SignalOf<void (int)> mOneDestinationChanged;
    DeclarativeUI::SignalOf<void (int)> mOneSourceChanged;

    JUCE_DECLARE_NON_COPYABLE (ModulationsCache)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
