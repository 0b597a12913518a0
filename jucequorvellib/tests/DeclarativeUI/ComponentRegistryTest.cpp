/*
 * Checks the table of element factories by looking only at its rows, which go in by Register or
 * Replace and come out by Find. Register throws on an empty or taken name, while Replace takes a
 * known name as well as a new one. Rows added or replaced stay inside the registry object they
 * were made on. The walkChildren flag serves as the marker that tells a built-in row from one put
 * in by a test.
 */
#include "UIBuilder/ComponentRegistry.h"

#include "CException.h"
#include "TestSupport/ThrownMessage.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/controls/Slider.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
SmartComponent* makeNothing (const SElementCreation&)
{
    return nullptr;
}

// Gives the text of what Register throws, or an empty string when the name is accepted, so one
// comparison covers both outcomes.
std::string registrationError (ComponentRegistry& registry, const std::string& name)
{
    return TestSupport::thrownMessage ([&]
                                       { registry.Register (name, {makeNothing, false}); });
}

TEST (ComponentRegistryTest, RefusesASecondRowOfOneNameAndKeepsTheFirst)
{
    ComponentRegistry registry;
    ASSERT_NE (registry.Find (Slider::sTagNode_Knob), nullptr);
    const auto* knob = registry.Find (Slider::sTagNode_Knob);

    const struct
    {
        std::string name;
        std::string message;
    } cases[] = {
        {Slider::sTagNode_Knob, "Element " + Slider::sTagNode_Knob + " is already registered"},
        {"label", "Element label is already registered"},
        {"", "An element factory needs a name"},
    };
    for (const auto& c : cases)
    {
        const std::string error = registrationError (registry, c.name);
        // Searching backwards from position 0 makes this a prefix test, so the error may carry
        // more text after the expected message.
        EXPECT_EQ (error.rfind (c.message, 0), 0u) << c.name << " -> " << error;
    }
    EXPECT_EQ (registry.Find (Slider::sTagNode_Knob), knob);
    // An overwrite in place could keep the same address, so the flag is checked too: the refused
    // rows carry false.
    EXPECT_TRUE (registry.Find (Slider::sTagNode_Knob)->walkChildren) << "the first row is untouched";

    EXPECT_EQ (registrationError (registry, "my-element"), "");
    EXPECT_NE (registry.Find ("my-element"), nullptr);
    EXPECT_NE (registrationError (registry, "my-element"), "");
}

TEST (ComponentRegistryTest, AReplacementIsDeliberate)
{
    ComponentRegistry registry;
    registry.Replace ("label", {makeNothing, false});
    ASSERT_NE (registry.Find ("label"), nullptr);
    EXPECT_FALSE (registry.Find ("label")->walkChildren);
    registry.Replace ("new-element", {makeNothing, true});
    EXPECT_NE (registry.Find ("new-element"), nullptr);
}

TEST (ComponentRegistryTest, WhatOneRegistryAddsOrReplacesStaysItsOwn)
{
    // Every registry starts from the same built-in rows: a builder's own never reach another builder.
    ComponentRegistry first;
    first.Replace ("label", {makeNothing, false});
    first.Register ("my-element", {makeNothing, false});

    // Built after first was changed, so rows shared between registries would show up here.
    const ComponentRegistry second;
    ASSERT_NE (second.Find ("label"), nullptr);
    EXPECT_TRUE (second.Find ("label")->walkChildren);
    EXPECT_EQ (second.Find ("my-element"), nullptr);
    EXPECT_FALSE (first.Find ("label")->walkChildren);
    EXPECT_NE (registrationError (first, "label"), "") << "a replaced row is still taken";
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
