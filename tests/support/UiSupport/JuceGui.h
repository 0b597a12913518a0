#pragma once

namespace Quorvel
{
namespace TestSupport
{
/** Starts JUCE's GUI support (message manager, desktop) once per test program,
    on the calling thread, which becomes the message thread; it stays up until
    the test program's tests have run (a gtest environment shuts it down then,
    before the end of the process destroys what JUCE's threads use). Call it
    at the start of every test that makes components. */
void EnsureJuceGui();

} // namespace TestSupport
} // namespace Quorvel
