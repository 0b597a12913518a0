/*
 * Fills the table that maps an XML action name to the factory building its listener. A factory
 * runs only when an element is created: it reads the element, its title and the shared services
 * from SElementCreation and returns a raw ISmartComponentListener pointer to its caller. Most rows
 * forward to a static Create of their class, while KnobMover is assembled in steps and the three
 * tabbed group names share one factory that goes through the builder. Names must differ, because
 * filling follows the rules of Register, which throws on an empty or taken name.
 */
#include "UIBuilder/ActionRegistry.h"

#include "DeclarativeUI/AnimatedLayout.h"
#include "DeclarativeUI/Animation.h"
#include "DeclarativeUI/ComponentAnimator.h"
#include "DeclarativeUI/DataDispatcher.h"
#include "DeclarativeUI/DiscreteParamConverter.h"
#include "DeclarativeUI/DiscreteSignalConverter.h"
#include "DeclarativeUI/MouseDispatcher.h"
#include "DeclarativeUI/ParamCopier.h"
#include "DeclarativeUI/SignalDispatcher.h"
#include "DeclarativeUI/FunctionGenerator.h"
#include "DeclarativeUI/KnobMover.h"
#include "DeclarativeUI/Layout.h"
#include "DeclarativeUI/LinkedComponentParamDispatcher.h"
#include "DeclarativeUI/MultipleStepComponentAnimator.h"
#include "UIBuilder/UIBuilder.h"
#include "DeclarativeUI/ViewLinked.h"
#include "widgets/containers/TabbedGroup.h"
#include "widgets/controls/ClickAndDragSelector.h"
#include "widgets/panels/ComponentFlasher.h"
#include "actions/ExclusiveComboboxValue.h"
#include "actions/GroupVoiceManager.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// Resolves the element's "component" attribute through the builder, for factories that must have
// their target component before the listener is constructed.
SmartComponent* target (const SElementCreation& c)
{
    // rapidxml returns null for an absent attribute, and that null goes to the builder unchecked
    // here. The node's own name goes along as well, so the lookup knows which kind of element
    // asked.
    return c.builder.GetComponentFromAttribute (c.node->first_attribute ("component"), "component", c.node->name(),
                                                true);
}
} // namespace

namespace
{
/** Register adds a row as the registry's own Register does. */
void fillBuiltInFactories (const std::function<void (const std::string&, ActionRegistry::Factory)>& Register)
{
    // The target is an argument of Create, so its lookup has finished, or thrown, before
    // Animation::Create starts.
    Register (Animation::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return Animation::Create (c.node, c.title, target (c), c.shared); });
    Register (KnobMover::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              {
                  // The target and the two settings come first because the constructor takes all
                  // three.
                  auto* root = target (c);
                  const auto [time, steps] = KnobMover::GetAttributes (c.node, c.shared);
                  // The unique_ptr owns the mover until the last step: if GetComponents throws,
                  // the half-built mover is deleted instead of leaked.
                  auto mover = std::make_unique<KnobMover> (c.title, root, time, steps);
                  // Runs on the constructed object, so it has to follow make_unique and precede
                  // the hand-over.
                  mover->GetComponents (c.node, c.shared);
                  // Gives up ownership, so from here the caller holds the only pointer. Nothing
                  // that can throw should be added after the release.
                  return mover.release(); });
    // Unlike the two rows above, no target is resolved here: Layout gets only the node, the title
    // and the shared services.
    Register (Layout::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return Layout::Create (c.node, c.title, c.shared); });
    Register (AnimatedLayout::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return AnimatedLayout::Create (c.node, c.title, c.shared); });
    Register (ComponentAnimator::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return ComponentAnimator::Create (c.node, c.title, c.shared); });
    Register (MultipleStepComponentAnimator::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return MultipleStepComponentAnimator::Create (c.node, c.title, c.shared); });
    Register (FunctionGenerator::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return FunctionGenerator::Create (c.node, c.title, c.shared); });

    // Dispatchers, discrete converters and the parameter copier. The builder
    // wires the converters' "src"/"dest" itself after their factory ran.
    Register (SignalDispatcher::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return SignalDispatcher::Create (c.node, c.title, c.shared); });
    Register (MouseDispatcher::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return MouseDispatcher::Create (c.node, c.title, c.shared); });
    Register (DataDispatcher::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return DataDispatcher::Create (c.node, c.title, c.shared); });
    // Since "src" and "dest" are wired later, Create cannot count on either side being connected
    // yet.
    Register (DiscreteSignalConverter::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return DiscreteSignalConverter::Create (c.node, c.title, c.shared); });
    Register (DiscreteParamConverter::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return DiscreteParamConverter::Create (c.node, c.title, c.shared); });
    Register (ParamCopier::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return ParamCopier::Create (c.node, c.title, c.shared); });

    // Elements that keep parameters in step with each other.
    Register (LinkedComponentParamDispatcher::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return LinkedComponentParamDispatcher::Create (c.node, c.title, c.shared); });
    // The name is a literal here, not a class constant, so renaming the element means editing this
    // row. ViewLinked also takes the preset manager, which the rows above do not pass.
    Register ("view_linked", [] (const SElementCreation& c) -> ISmartComponentListener*
              { return ViewLinked::Create (c.node, c.title, c.presets, c.shared); });

    // Knobs and faders: the selector that sweeps across a group of sliders and buttons.
    Register (ClickAndDragSelector::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return ClickAndDragSelector::Create (c.node, c.title, c.shared); });

    // Tabbed groups: one page of several shown, the plain, sliding and resizable forms.
    for (const char* name : {"tabbed_group", "sliding_tabbed_group", "resizable_tabbed_group"})
        Register (name, [] (const SElementCreation& c) -> ISmartComponentListener*
                  { return c.builder.CreateTabbedGroup (c.node, c.title); });

    // Selectors: comboboxes kept off each other's items, and voices assigned to groups through theirs.
    Register (ExclusiveComboboxValue::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return ExclusiveComboboxValue::Create (c.node, c.title, c.shared); });
    // Like "view_linked", this factory needs the preset manager besides the shared services.
    Register (GroupVoiceManager::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return GroupVoiceManager::Create (c.node, c.title, c.presets, c.shared); });

    // Flashes the colours of named elements to draw the eye to them.
    Register (ComponentFlasher::sTagNode, [] (const SElementCreation& c) -> ISmartComponentListener*
              { return ComponentFlasher::Create (c.node, c.title, c.shared); });
}
} // namespace

// Hands the base class the word "action" and a callback that fills the built-in table. The
// callback captures nothing, so the rows do not depend on which registry triggers the filling, and
// the tag names are read when it runs. The generic add is converted to the std::function that
// fillBuiltInFactories expects, so it must accept a name and a Factory.
ActionRegistry::ActionRegistry()
    : NamedRegistry ("action", BuiltIn ("action", [] (const auto& add)
                                        { fillBuiltInFactories (add); }))
{
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
