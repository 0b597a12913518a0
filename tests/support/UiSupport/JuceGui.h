#pragma once

namespace Quorvel
{
namespace TestSupport
{
/** Starts JUCE's GUI support (message manager, desktop) once per test program,
    on the calling thread, which becomes the message thread; it stays up until
    the process ends. Call it at the start of every test that makes
    components. */
void EnsureJuceGui();

} // namespace TestSupport
} // namespace Quorvel
