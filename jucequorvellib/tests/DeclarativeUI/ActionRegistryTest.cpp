/*
 * Checks that a registry refuses a second factory of one name through Register, swaps one through
 * Replace, and keeps both kinds of change to itself. makeNothing serves as a marker: Find gives a
 * pointer to a std::function, and asking that for a target of makeNothing's type tells whether the
 * test's own factory or another one is stored. Error texts come through registrationError, where
 * an empty string means that the registration went through.
 */
#include "UIBuilder/ActionRegistry.h"

#include "CException.h"
#include "TestSupport/ThrownMessage.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
ISmartComponentListener* makeNothing (const SElementCreation&)
{
    return nullptr;
}

std::string registrationError (ActionRegistry& registry, const std::string& name)
{
    return TestSupport::thrownMessage ([&]
                                       { registry.Register (name, makeNothing); });
}

TEST (ActionRegistryTest, RefusesASecondFactoryOfOneNameAndKeepsTheFirst)
{
    ActionRegistry registry;
    const auto* linked = registry.Find ("view_linked");
    ASSERT_NE (linked, nullptr);

    const struct
    {
        std::string name;
        std::string message;
    } cases[] = {
        {"view_linked", "Action view_linked is already registered"},
        {"sliding_tabbed_group", "Action sliding_tabbed_group is already registered"},
        {"", "An action factory needs a name"},
    };
    for (const auto& c : cases)
    {
        const std::string error = registrationError (registry, c.name);
        // rfind from position 0 can match at the start alone, so the error must open with this
        // text and may go on after it.
        EXPECT_EQ (error.rfind (c.message, 0), 0u) << c.name << " -> " << error;
    }
    EXPECT_EQ (registry.Find ("view_linked"), linked);
    // target() gives null when the stored callable has another type, so null means that the
    // refused makeNothing did not get in.
    EXPECT_EQ (registry.Find ("view_linked")->target<decltype (&makeNothing)>(), nullptr)
        << "the first factory is untouched";

    EXPECT_EQ (registrationError (registry, "my-action"), "");
    EXPECT_NE (registry.Find ("my-action"), nullptr);
    EXPECT_NE (registrationError (registry, "my-action"), "");
}

TEST (ActionRegistryTest, AReplacementIsDeliberate)
{
    ActionRegistry registry;
    registry.Replace ("view_linked", makeNothing);
    ASSERT_NE (registry.Find ("view_linked"), nullptr);
    EXPECT_NE (registry.Find ("view_linked")->target<decltype (&makeNothing)>(), nullptr);
    registry.Replace ("new-action", makeNothing);
    EXPECT_NE (registry.Find ("new-action"), nullptr);
    EXPECT_THROW (registry.Replace ("", makeNothing), CException);
}

TEST (ActionRegistryTest, WhatOneRegistryAddsOrReplacesStaysItsOwn)
{
    // Every registry starts from the same built-in factories: a builder's own never reach another builder.
    ActionRegistry first;
    first.Replace ("view_linked", makeNothing);
    first.Register ("my-action", makeNothing);

    // Made after first was changed, so a table shared between registries would show up in the
    // lookups below.
    const ActionRegistry second;
    ASSERT_NE (second.Find ("view_linked"), nullptr);
    EXPECT_EQ (second.Find ("view_linked")->target<decltype (&makeNothing)>(), nullptr);
    EXPECT_EQ (second.Find ("my-action"), nullptr);
    EXPECT_NE (first.Find ("view_linked")->target<decltype (&makeNothing)>(), nullptr);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
