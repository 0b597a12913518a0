#pragma once

#include "UIBuilder/UIBuilder.h"
#include "GUI/Editor/MidiAssignmentEditor.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
class IParamManager;
class InstrumentParamDescProxy;
class ParamMappingMgr;

/** The plug-in's UI builder: turns the parameter names of the UI XML into the
    ids of one slot, makes the per-parameter controller of each bound widget and
    lists the parameters for UI designers. One per UI tree (the main tree, each
    slot panel). Message thread only. */
class RuzavUIBuilder : public JuceQuorvelLib::DeclarativeUI::UIBuilder
{
public:
    RuzavUIBuilder (JuceQuorvelLib::IPresetManager& presets, JuceQuorvelLib::IMidiAssignmentLookup& midi,
                    JuceQuorvelLib::DeclarativeUI::SmartComponent* root, unsigned slot, IParamManager& paramManager,
                    InstrumentParamDescProxy& descProxy, ParamMappingMgr* mappingMgr);

    JuceQuorvelLib::IParameterController* CreateParameterController (
        unsigned paramId, JuceQuorvelLib::DeclarativeUI::SmartComponent* component,
        JuceQuorvelLib::DeclarativeUI::IViewControlled* view) const override;

    /** Writes the parameters of the slot usable in the UI XML to
        $HOME/Desktop/param.txt; with listHelpers the MIDI controller helpers too. */
    void LogParametersInfo (bool listHelpers) override;

    /** Writes the same listing to any stream (the file above, or a test's buffer). */
    void WriteParametersInfo (std::ostream& out, bool listHelpers) const;

    unsigned ConvertParamStringToId (const std::string& componentTitle, const std::string& paramName,
                                     bool& isInternal) const override;

    unsigned GetSlot() const noexcept { return mSlot; }

protected:
    /** The plug-in's own elements ("param-selector"); null for any other, reported by the builder. */
    JuceQuorvelLib::DeclarativeUI::SmartComponent* BuildSpecificComponent (const void* node,
                                                                           const std::string& title) override;

private:
    IParamManager& mParamManager;
    InstrumentParamDescProxy& mParamDescProxy;
    ParamMappingMgr* mParamMappingMgr;
    unsigned mSlot;
    /** The MIDI-learn elements' view of the plug-in's assignment manager. */
    std::unique_ptr<MidiAssignmentEditor> mMidiEditor;

    JUCE_DECLARE_NON_COPYABLE (RuzavUIBuilder)
};

} // namespace WrapperLib
} // namespace Quorvel
