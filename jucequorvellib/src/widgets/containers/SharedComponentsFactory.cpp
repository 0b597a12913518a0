/*
 * Creates the tooltip, message and modulation objects that parts of an interface share, and hands
 * each out through a smart pointer, so the caller's handles decide how long it lives. A component
 * from CreateMessageManager is what the two tooltip managers built on a message manager take as
 * their argument, so it has to be created before them. CreateTextTooltip needs no such component,
 * because it brings its own bubble. The factory keeps no state between calls.
 */
#include "widgets/containers/SharedComponentsFactory.h"

#include "DeclarativeUI/MultiModulationsCache.h"
#include "widgets/containers/MessageManager.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "widgets/containers/TextTooltipManager.h"
#include "widgets/containers/Tooltip.h"

#include "CLog.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** The bubble outlives its manager: members die in reverse order. */
struct BubbleAndManager
{
    BubbleAndManager()
        : bubble (std::make_unique<Tooltip>())
        , manager (bubble.get())
    {
    }
    // The declaration order also governs construction: bubble must exist before manager's
    // initializer calls bubble.get(). Swapping the two members would read an unconstructed
    // pointer.
    std::unique_ptr<Tooltip> bubble;
    TextTooltipManager manager;
};
} // namespace

std::shared_ptr<DeclarativeUI::ITextTooltipRecorder> SharedComponentsFactory::CreateTextTooltip()
{
    auto both = std::make_shared<BubbleAndManager>();
    // Aliasing shared_ptr: it points at the manager but shares the reference count of the whole
    // struct, so bubble and manager are destroyed together when the last handle goes.
    return {both, &both->manager};
}

std::unique_ptr<DeclarativeUI::SmartComponent>
SharedComponentsFactory::CreateMessageManager (const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared)
{
    return std::unique_ptr<DeclarativeUI::SmartComponent> (MessageManager::Create (node, "Message Manager", shared));
}

std::shared_ptr<ParamTooltipManager> SharedComponentsFactory::CreateParamTooltipManager (DeclarativeUI::SmartComponent* messageManager)
{
    return std::make_shared<ParamTooltipManager> (messageManager);
}

std::shared_ptr<DeclarativeUI::ITextTooltipRecorder>
SharedComponentsFactory::CreateTextTooltipOn (DeclarativeUI::SmartComponent* messageManager)
{
    // Unlike CreateTextTooltip, this ties no display component to the returned handle; only a raw
    // pointer is passed on.
    return std::make_shared<TextTooltipManager> (messageManager);
}

std::shared_ptr<MultiModulationsCache> SharedComponentsFactory::CreateModulationsCache (const rapidxml::xml_node<char>* node,
                                                                                        IPresetManager& presets,
                                                                                        const DeclarativeUI::SShared& shared)
{
    return std::shared_ptr<MultiModulationsCache> (MultiModulationsCache::Create (node, "MultiModulations", presets, shared));
}

std::unique_ptr<DeclarativeUI::SmartComponent> SharedComponentsFactory::CreateMidiAssignDialog (const rapidxml::xml_node<char>*,
                                                                                                IMidiAssignmentLookup&,
                                                                                                const DeclarativeUI::SShared&)
{
    // Callers get null here after the log entry and must supply the dialog themselves.
    logger().buildLog ("gui", 3, "[XML] Shared component not handled by this builder: ", "dialog_midi_assign");
    return nullptr;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
