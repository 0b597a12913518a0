/*
 * Resolves parameter names from the UI XML to ids of this builder's slot, builds the controllers
 * that tie widgets to those ids, and writes a text listing of the slot's parameters. Name lookup
 * and listing share one id layout: slot base plus index, with the top bit marking internal
 * parameters. Descriptors come from the descriptor proxy, while current values come from the
 * parameter manager. The slot given at construction limits both the lookup and the listing.
 */
#include "GUI/Editor/RuzavUIBuilder.h"

#include "Midi/IMidiAssignmentManager.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "GUI/Editor/RuzavGuiParamController.h"
#include "GUI/ParamSelector.h"
#include "Params/IParamManager.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"

#include <cstdlib>
#include <fstream>
#include <iomanip>

namespace Quorvel
{
namespace WrapperLib
{
using namespace JuceQuorvelLib::DeclarativeUI;

namespace
{
// Ids of one slot start at slot * 60000, so index 5 of slot 2 is 120005. An internal parameter at
// that index has the top bit set as well, giving 0x8001D4C5.
constexpr std::uint32_t kSlotIdStride = 60000;
constexpr std::uint32_t kInternalBit = 0x80000000u;
const std::string kMidiHelperPrefix = "MIDI CC helper ";
} // namespace

RuzavUIBuilder::RuzavUIBuilder (JuceQuorvelLib::IPresetManager& presets, JuceQuorvelLib::IMidiAssignmentLookup& midi,
                                SmartComponent* root, unsigned slot, IParamManager& paramManager,
                                InstrumentParamDescProxy& descProxy, ParamMappingMgr* mappingMgr)
    : UIBuilder (presets, midi, root, slot)
    , mParamManager (paramManager)
    , mParamDescProxy (descProxy)
    , mParamMappingMgr (mappingMgr)
    , mSlot (slot)
{
    // The plug-in is the one place that knows which product it is; the
    // library's widgets learn it from here.
    SetProduct (JuceQuorvelLib::GetInstrumentIdFromApplicationName());
    // The MIDI-learn editor exists only when the lookup object is also a full assignment manager.
    // This builder owns it, and the base class receives a plain pointer.
    if (auto* manager = dynamic_cast<IMidiAssignmentManager*> (&midi))
    {
        mMidiEditor = std::make_unique<MidiAssignmentEditor> (*manager);
        SetMidiAssignmentEditor (mMidiEditor.get());
    }
}

JuceQuorvelLib::IParameterController* RuzavUIBuilder::CreateParameterController (unsigned paramId, SmartComponent* component,
                                                                                 IViewControlled* view) const
{
    // The controller keeps a reference to the descriptor, so the descriptor must outlive it.
    return new RuzavGuiParamController (mParamManager, paramId, component, view, mParamDescProxy.GetDescriptor (paramId),
                                        mParamMappingMgr);
}

unsigned RuzavUIBuilder::ConvertParamStringToId (const std::string& componentTitle, const std::string& paramName,
                                                 bool& isInternal) const
{
    std::uint32_t id = 0xFFFFFFFFu;
    // A tree shows its own slot's parameters only: the product's controls
    // (its macros, say) belong in the product's own tree.
    const bool found = mParamDescProxy.GetParamIdFromName (mSlot, paramName, id);
    // In the non-strict mode an unknown name raises no error, and isInternal keeps the value the
    // caller passed in.
    if (! mShared.mStrictParamIds)
        return id;
    // The message words itself from the caller's isInternal, because the flag is derived from the
    // id further down, once the name is known to exist.
    if (! found)
        throw CException ((isInternal ? "Internal" : "Vst") + std::string (" Parameter (name:") + paramName + ",idx:"
                              + std::to_string (id) + ") not defined for component " + componentTitle,
                          __FILE__, __LINE__);
    isInternal = (id & kInternalBit) != 0;
    return id;
}

SmartComponent* RuzavUIBuilder::BuildSpecificComponent (const void* node, const std::string& title)
{
    const auto* element = JuceQuorvelLib::AsXmlNode (node);
    if (JuceQuorvelLib::NodeName (element) == ParamSelector::sTagNode)
    {
        // The selector takes the manager by reference, so a builder made without one has to stop
        // here rather than dereference null.
        if (mParamMappingMgr == nullptr)
            throw CException (ParamSelector::sTagNode + " needs the plug-in's mapping manager", __FILE__, __LINE__);
        return ParamSelector::Create (element, title, *mParamMappingMgr, GetShared());
    }
    return nullptr;
}

void RuzavUIBuilder::LogParametersInfo (bool listHelpers)
{
    const char* home = std::getenv ("HOME");
    const std::string path = (home != nullptr ? std::string (home) : std::string ("~")) + "/Desktop/param.txt";
    // Truncating means each run replaces the previous listing.
    std::ofstream out (path, std::ios::trunc);
    logger().buildLog ("gui", eLogNotice, "Parameters Infos");
    if (out)
        WriteParametersInfo (out, listHelpers);
    logger().buildLog ("gui", eLogNotice, "Parameters Infos Done");
}

void RuzavUIBuilder::WriteParametersInfo (std::ostream& out, bool listHelpers) const
{
    // Prints one parameter line followed by its items. A parameter whose lookup throws
    // out_of_range is still listed, with value 0.
    const auto entry = [this, &out] (const ParameterDescriptor& descriptor, std::uint32_t id)
    {
        float value = 0.0f;
        try
        {
            value = mParamManager.GetParamInterface (id)->GetParamValue().GetValue();
        }
        catch (const std::out_of_range&)
        {
        }
        // The cast to a signed number prints internal ids as negatives: 0x80000000 appears as
        // -2147483648. setw gives a minimum width, so longer names and ids are not cut.
        out << std::left << "Param: " << std::setw (20) << descriptor.Name() << " - Id:" << std::setw (6)
            << static_cast<std::int32_t> (id) << " - Val: " << std::setw (6) << value << "\n";
        for (const auto& item : descriptor.Items())
            out << " ---- " << item << "\n";
    };

    const auto base = mSlot * kSlotIdStride;
    try
    {
        for (std::uint32_t i = 0; i < mParamDescProxy.GetVstParametersSize (mSlot); ++i)
        {
            const auto& descriptor = mParamDescProxy.GetDescriptor (mSlot, i);
            // The text is matched anywhere in the name. Skipping a helper does not renumber the
            // rest, since the id is built from the loop index: with index 3 skipped, index 4 still
            // prints as base + 4.
            if (! listHelpers && descriptor.Name().find (kMidiHelperPrefix) != std::string::npos)
                continue;
            entry (descriptor, base + i);
        }
        // Internal parameters are counted from the same slot base, and their descriptors are
        // fetched by full id instead of by slot and index.
        for (std::uint32_t i = 0; i < mParamDescProxy.GetInternalParametersSize (mSlot); ++i)
            entry (mParamDescProxy.GetDescriptor ((base + i) | kInternalBit), (base + i) | kInternalBit);
    }
    catch (const std::out_of_range&)
    {
        // A slot without an instrument lists nothing.
    }
}

} // namespace WrapperLib
} // namespace Quorvel
