#pragma once

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;
class IMidiAssignmentLookup;

namespace DeclarativeUI
{
struct SShared;
class UIBuilder;

/** What a registry's factory receives to create one element: the element,
    its substituted title, the build context and the services the builder was
    given (each factory passes on the ones its class's Create takes). */
struct SElementCreation
{
    const rapidxml::xml_node<char>* node;
    const std::string& title;
    const SShared& shared;
    UIBuilder& builder;
    IPresetManager& presets;
    IMidiAssignmentLookup& midi;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
