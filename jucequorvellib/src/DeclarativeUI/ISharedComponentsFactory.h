#pragma once

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;
class IMidiAssignmentLookup;
class MultiModulationsCache;
class ParamTooltipManager;

namespace DeclarativeUI
{
class SmartComponent;
struct SShared;

/** What the builder needs of a text tooltip manager: elements with a tooltip
    text are recorded with it as they are built. */
class ITextTooltipRecorder
{
public:
    virtual ~ITextTooltipRecorder() = default;
    virtual void RecordComponent (SmartComponent* component, SmartComponent* listened) = 0;
};

/** Makes the objects of the "sharedcomponents" section that belong to the
    widget and editor libraries: the tooltip managers, the message manager, the
    modulation cache and the MIDI-assign dialog. The editor installs the real
    one; a builder without one logs those elements as not handled. Shared
    pointers carry their own deleters, so the builder may hold types it only
    declares. */
class ISharedComponentsFactory
{
public:
    virtual ~ISharedComponentsFactory() = default;

    /** "text_tooltip": a text tooltip manager showing through its own bubble. */
    virtual std::shared_ptr<ITextTooltipRecorder> CreateTextTooltip() = 0;
    /** "messagemanager": the message manager component ("Message Manager"). */
    virtual std::unique_ptr<SmartComponent> CreateMessageManager (const rapidxml::xml_node<char>* node,
                                                                  const SShared& shared) = 0;
    /** The two tooltip managers that display through the message manager. */
    virtual std::shared_ptr<ParamTooltipManager> CreateParamTooltipManager (SmartComponent* messageManager) = 0;
    virtual std::shared_ptr<ITextTooltipRecorder> CreateTextTooltipOn (SmartComponent* messageManager) = 0;
    /** "multimodulations": the modulation matrix cache. */
    virtual std::shared_ptr<MultiModulationsCache> CreateModulationsCache (const rapidxml::xml_node<char>* node,
                                                                           IPresetManager& presets,
                                                                           const SShared& shared) = 0;
    /** "dialog_midi_assign": the MIDI-assign dialog component. */
    virtual std::unique_ptr<SmartComponent> CreateMidiAssignDialog (const rapidxml::xml_node<char>* node,
                                                                    IMidiAssignmentLookup& midi,
                                                                    const SShared& shared) = 0;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
