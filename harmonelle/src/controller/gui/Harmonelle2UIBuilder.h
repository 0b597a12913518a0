#pragma once

#include "GUI/Editor/RuzavUIBuilder.h"

#include <string>

namespace Quorvel
{
namespace Harmonelle
{
/** The builder of a slot that plays the sibling instrument: the plug-in's
    builder, whose hook for names the shared registry lacks makes the sibling's
    seven panels (and nothing else: the plug-in's own "param-selector" is not
    part of a sibling panel). One per sibling slot, owned by that slot's view
    record; the panels it makes belong to the tree. Message thread only. */
class Harmonelle2UIBuilder : public WrapperLib::RuzavUIBuilder
{
public:
    /** Keeps references to all it is given, as the plain builder does. */
    using RuzavUIBuilder::RuzavUIBuilder;

protected:
    /** A sibling panel named by the element's "title" with the builder's text
        constants substituted; null for any other element, which the builder
        then reports as unknown. Throws CException when the element has no
        "title", before its name is looked at. */
    JuceQuorvelLib::DeclarativeUI::SmartComponent* BuildSpecificComponent (const void* node,
                                                                           const std::string& title) override;

private:
    JUCE_DECLARE_NON_COPYABLE (Harmonelle2UIBuilder)
};

} // namespace Harmonelle
} // namespace Quorvel
