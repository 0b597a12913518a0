#include "UiSupport/JuceGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quorvel
{
namespace TestSupport
{
void EnsureJuceGui()
{
    static juce::ScopedJuceInitialiser_GUI gui;
}

} // namespace TestSupport
} // namespace Quorvel
