#include "DeclarativeUI/GLCalls.h"

#include <juce_opengl/juce_opengl.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
void OpenGLCalls::ClearColour (float red, float green, float blue, float alpha)
{
    juce::gl::glClearColor (red, green, blue, alpha);
}

void OpenGLCalls::Viewport (int x, int y, int width, int height)
{
    juce::gl::glViewport (x, y, width, height);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
