#pragma once

#include "DeclarativeUI/ISharedComponentsFactory.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The widget library's objects of the "sharedcomponents" section: the text
    tooltip bubble with its manager, the message manager and the two tooltip
    managers that show in it, and the modulation cache. The MIDI-assign dialog
    needs an editor of assignments, which the builder supplies itself. */
class SharedComponentsFactory : public DeclarativeUI::ISharedComponentsFactory
{
public:
    std::shared_ptr<DeclarativeUI::ITextTooltipRecorder> CreateTextTooltip() override;
    std::unique_ptr<DeclarativeUI::SmartComponent> CreateMessageManager (const rapidxml::xml_node<char>* node,
                                                                         const DeclarativeUI::SShared& shared) override;
    std::shared_ptr<ParamTooltipManager> CreateParamTooltipManager (DeclarativeUI::SmartComponent* messageManager) override;
    std::shared_ptr<DeclarativeUI::ITextTooltipRecorder>
    CreateTextTooltipOn (DeclarativeUI::SmartComponent* messageManager) override;
    std::shared_ptr<MultiModulationsCache> CreateModulationsCache (const rapidxml::xml_node<char>* node,
                                                                   IPresetManager& presets,
                                                                   const DeclarativeUI::SShared& shared) override;
    std::unique_ptr<DeclarativeUI::SmartComponent> CreateMidiAssignDialog (const rapidxml::xml_node<char>* node,
                                                                           IMidiAssignmentLookup& midi,
                                                                           const DeclarativeUI::SShared& shared) override;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
