#pragma once

namespace juce
{
class Component;
class OpenGLContext;
} // namespace juce

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The editor's one OpenGL context and the component it is attached to. The
    root view owns it; every element below copies the pointer. */
struct SGLContext
{
    juce::Component* host = nullptr;
    juce::OpenGLContext* context = nullptr;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
