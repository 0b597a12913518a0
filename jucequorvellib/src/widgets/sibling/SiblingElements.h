#pragma once

#include "DeclarativeUI/SShared.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class SmartComponent;
}
} // namespace JuceQuorvelLib

namespace Harmonelle
{
/** The panels of the sibling instrument, by element name: the 3D wave display,
    the additive waveform, the partial selector, the keyboard range selector,
    the keyboard ruler, the time-slice selector and the time-slice line.

    They are not rows of the library's registry: only the builder of a sibling
    instrument's slot knows them, so every other tree reports them as unknown.
    Answers the new panel (the caller owns it), or null when the element's name
    is none of the seven (matched exactly). Exceptions of a panel's own
    creation pass through. */
JuceQuorvelLib::DeclarativeUI::SmartComponent* CreateSiblingElement (
    const void* element, const std::string& componentName, const JuceQuorvelLib::DeclarativeUI::SShared& shared);

} // namespace Harmonelle
} // namespace Quorvel
