#include "DeclarativeUI/ComponentRegistry.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilder.h"
#include "widgets/AboutPanel.h"
#include "widgets/CpuMeter.h"
#include "widgets/LoggerOutputView.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
SmartComponent* plainElement (const SElementCreation& creation)
{
    return new SmartComponent (creation.title);
}
} // namespace

ComponentRegistry::ComponentRegistry()
{
    Register ("label", {plainElement, true});
    Register ("smartcomponent", {plainElement, true});
    Register ("toolbar_preset", {plainElement, true});
    Register (CpuMeter::sTagNode,
              {[] (const SElementCreation& c) -> SmartComponent*
               {
                   const auto parameter = GetParameterAttribute (c.node, c.title, c.shared);
                   return new CpuMeter (c.title, &c.builder, static_cast<unsigned> (parameter.id));
               },
               true});
    Register (ATopLevelComponent::sTagNode_AboutPanel,
              {[] (const SElementCreation& c) -> SmartComponent*
               { return new AboutPanel (c.title); },
               true});
    Register (LoggerOutputView::sTagNode,
              {[] (const SElementCreation& c) -> SmartComponent*
               {
                   auto* view = new LoggerOutputView (c.title);
                   view->Install();
                   return view;
               },
               true});
}

const ComponentRegistry::Entry* ComponentRegistry::Find (const std::string& name) const
{
    const auto found = mEntries.find (name);
    return found == mEntries.end() ? nullptr : &found->second;
}

void ComponentRegistry::Register (const std::string& name, Entry entry)
{
    mEntries[name] = std::move (entry);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
