#include "DeclarativeUI/ComponentRegistry.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilder.h"
#include "widgets/AboutPanel.h"
#include "widgets/CpuMeter.h"
#include "widgets/DoubleSlider.h"
#include "widgets/LoggerOutputView.h"
#include "widgets/Slider.h"
// Selectors, text entry and keyboards
#include "widgets/Combobox.h"
#include "widgets/ComboboxCustom.h"
#include "widgets/Keyboard.h"
#include "widgets/SoftKeyboard.h"
#include "widgets/TextBox.h"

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

    // Knobs and faders.
    const auto slider = [] (const SElementCreation& c) -> SmartComponent*
    { return Slider::Create (c.node, c.title, c.midi, c.shared); };
    const auto doubleSlider = [] (const SElementCreation& c) -> SmartComponent*
    { return DoubleSlider::Create (c.node, c.title, c.midi, c.shared); };
    Register (Slider::sTagNode_Knob, {slider, true});
    Register (Slider::sTagNode_Fader, {slider, true});
    Register (DoubleSlider::sTagNode_DoubleKnob, {doubleSlider, true});
    Register (DoubleSlider::sTagNode_DoubleFader, {doubleSlider, true});

    // Selectors, text entry and keyboards
    Register (Combobox::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                   { return Combobox::Create (c.node, c.title, c.midi, c.shared); }});
    Register (ComboboxCustom::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                         { return ComboboxCustom::Create (c.node, c.title, c.shared); }});
    for (const auto* name : {&TextBox::sTagNode, &TextBox::sTagNode_Legacy})
        Register (*name, {[] (const SElementCreation& c) -> SmartComponent*
                          { return TextBox::Create (c.node, c.title, c.shared); }});
    Register (Keyboard::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                   { return Keyboard::Create (c.node, c.title, c.shared); }});
    Register (SoftKeyboard::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                       { return SoftKeyboard::Create (c.node, c.title, c.shared); }});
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
