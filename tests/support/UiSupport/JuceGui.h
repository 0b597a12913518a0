#pragma once

namespace Quorvel
{
namespace TestSupport
{
/** Starts JUCE's GUI support (message manager, desktop) once per test program,
    on the calling thread, which becomes the message thread; it is shut down
    when the program exits. Call it at the start of every test that makes
    components. */
void EnsureJuceGui();

} // namespace TestSupport
} // namespace Quorvel
