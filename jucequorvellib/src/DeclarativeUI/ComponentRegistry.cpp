/*
 * Builds the table that turns an element's tag name into the component for it. The constructor
 * fills the table once, partly through a helper for buttons and dialogs, and Find is then the way
 * to look a tag up. A factory runs only when its element is created and takes what it needs from
 * the SElementCreation it is handed: the node, the title, the shared data, the MIDI object or the
 * builder. Several tags can lead to the same factory, and a tag registered again replaces its
 * earlier entry.
 */
#include "DeclarativeUI/ComponentRegistry.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilder.h"
#include "MidiLearn/IMidiAssignmentEditor.h"
#include "widgets/AboutPanel.h"
#include "widgets/Button.h"
#include "widgets/ButtonControlled.h"
#include "widgets/CircularButton.h"
#include "widgets/OkCancelDialog.h"
#include "widgets/QuorvelDialog.h"
#include "widgets/QuorvelToolbarMidiConfig.h"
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

#include "CException.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// Serves tags that have no class of their own. Only the title reaches the component, so nothing
// else on the node is read at this point.
SmartComponent* plainElement (const SElementCreation& creation)
{
    return new SmartComponent (creation.title);
}

// Buttons, dialogs and the MIDI configuration toolbar.
void registerButtonsAndDialogs (ComponentRegistry& registry)
{
    // The same factory is registered for the plain tag and the icon tag, so whatever sets the two
    // apart has to come from the creation data, not from the registry.
    const ComponentRegistry::Factory button = [] (const SElementCreation& c) -> SmartComponent*
    { return Button::Create (c.node, c.title, c.shared); };
    const ComponentRegistry::Factory controlled = [] (const SElementCreation& c) -> SmartComponent*
    { return ButtonControlled::Create (c.node, c.title, c.midi, c.shared); };
    registry.Register (Button::sTagNode, {button, true});
    registry.Register (Button::sTagNodeIcon, {button, true});
    registry.Register (ButtonControlled::sTagNode, {controlled, true});
    registry.Register (ButtonControlled::sTagNodeIcon, {controlled, true});
    registry.Register (CircularButton::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                  { return CircularButton::Create (c.node, c.title, c.midi, c.shared); },
                                                  true});
    registry.Register (QuorvelDialog::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                 { return QuorvelDialog::Create (c.node, c.title, c.shared); },
                                                 true});
    registry.Register (OkCancelDialog::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                                  { return OkCancelDialog::Create (c.node, c.title, c.shared); },
                                                  true});
    registry.Register (QuorvelToolbarMidiConfig::sTagNode,
                       {[] (const SElementCreation& c) -> SmartComponent*
                        {
                            // The editor is asked for when the element is created, because the
                            // builder is only known then. It is passed on by reference, so null
                            // has to be turned into an exception before the dereference below.
                            auto* editor = c.builder.GetMidiAssignmentEditor();
                            if (editor == nullptr)
                                throw CException (QuorvelToolbarMidiConfig::sTagNode
                                                      + " needs a MIDI assignment manager that edits configurations",
                                                  __FILE__, __LINE__);
                            return QuorvelToolbarMidiConfig::Create (c.node, c.title, *editor, c.shared);
                        },
                        true});
}
} // namespace

// Entries that end in true set the second member of Entry; the selectors, text boxes and keyboards
// leave it out and get its default. Keep that difference in mind when copying a line for a new
// tag.
ComponentRegistry::ComponentRegistry()
{
    Register ("label", {plainElement, true});
    Register ("smartcomponent", {plainElement, true});
    Register ("toolbar_preset", {plainElement, true});
    // The members are already constructed when this body runs, so the helper can register through
    // the reference although the constructor has not finished.
    registerButtonsAndDialogs (*this);
    Register (CpuMeter::sTagNode,
              {[] (const SElementCreation& c) -> SmartComponent*
               {
                   // The meter takes a parameter id instead of the node, so the parameter has to
                   // be resolved here first.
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
                   // Installing is a step apart from construction. Doing it in the factory means a
                   // view made through the registry arrives already installed.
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
    // Knob and fader share one factory, as do their double forms below, so a change to either
    // lambda affects both looks.
    Register (Slider::sTagNode_Knob, {slider, true});
    Register (Slider::sTagNode_Fader, {slider, true});
    Register (DoubleSlider::sTagNode_DoubleKnob, {doubleSlider, true});
    Register (DoubleSlider::sTagNode_DoubleFader, {doubleSlider, true});

    // Selectors, text entry and keyboards
    Register (Combobox::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                   { return Combobox::Create (c.node, c.title, c.midi, c.shared); }});
    // Unlike the plain combobox, the custom one is created without the MIDI object.
    Register (ComboboxCustom::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                         { return ComboboxCustom::Create (c.node, c.title, c.shared); }});
    // Walks over pointers so that the tag strings are not copied. The legacy tag gets the same
    // factory as the current one, so layouts using either name build the same text box.
    for (const auto* name : {&TextBox::sTagNode, &TextBox::sTagNode_Legacy})
        Register (*name, {[] (const SElementCreation& c) -> SmartComponent*
                          { return TextBox::Create (c.node, c.title, c.shared); }});
    Register (Keyboard::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                   { return Keyboard::Create (c.node, c.title, c.shared); }});
    Register (SoftKeyboard::sTagNode, {[] (const SElementCreation& c) -> SmartComponent*
                                       { return SoftKeyboard::Create (c.node, c.title, c.shared); }});
}

// An unknown tag gives null instead of an exception, so the caller has to test the result. The
// pointer refers to the registry's own entry and must not be used after the registry is gone.
const ComponentRegistry::Entry* ComponentRegistry::Find (const std::string& name) const
{
    const auto found = mEntries.find (name);
    return found == mEntries.end() ? nullptr : &found->second;
}

// Assigning through the index operator creates the entry or overwrites the one already there, so
// the last registration of a tag wins. A pointer obtained earlier from Find then sees the new
// contents.
void ComponentRegistry::Register (const std::string& name, Entry entry)
{
    mEntries[name] = std::move (entry);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
