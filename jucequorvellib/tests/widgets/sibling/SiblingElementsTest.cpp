// The sibling instrument's element names: absent from the registry every tree
// shares, known to CreateSiblingElement only, and matched exactly.

#include "../WidgetFakes.h"

#include "CException.h"
#include "UIBuilder/ComponentRegistry.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/sibling/SiblingElements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Quorvel
{
namespace Harmonelle
{
namespace
{
using JuceQuorvelLib::DeclarativeUI::SmartComponent;
using JuceQuorvelLib::WidgetTesting::Element;

const char* const kSiblingNames[] = {"3dwavedisplay", "AdditiveWaveformDisplay", "partialselector", "kbdrangeselector",
                                     "kbdruler", "timesliceselector", "timesliceline"};

TEST (SiblingElements, NoNameIsARowOfTheSharedRegistry)
{
    const JuceQuorvelLib::DeclarativeUI::ComponentRegistry registry;
    for (const char* name : kSiblingNames)
        EXPECT_EQ (registry.Find (name), nullptr) << name;
    EXPECT_NE (registry.Find ("knob"), nullptr);
}

TEST (SiblingElements, EachNameReachesItsPanelAndOtherNamesAreUnknown)
{
    const JuceQuorvelLib::DeclarativeUI::SShared shared;
    // Without a binding every panel refuses to be made: the refusal is its
    // own, so the name reached it, and it passes through unchanged.
    for (const char* name : kSiblingNames)
    {
        const Element element (std::string ("<") + name + " title=\"P\"/>");
        EXPECT_THROW (std::unique_ptr<SmartComponent> (CreateSiblingElement (element.node(), "P", shared)), CException)
            << name;
    }
    for (const char* name : {"KbdRuler", "kbdruler2", "3DWaveDisplay", "knob", "param-selector"})
    {
        const Element element (std::string ("<") + name + " title=\"P\"/>");
        EXPECT_EQ (CreateSiblingElement (element.node(), "P", shared), nullptr) << name;
    }
}

} // namespace
} // namespace Harmonelle
} // namespace Quorvel
