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

bool OpenGLContextCalls::ContextsAllowed()
{
#if defined(TF_SANITIZED)
    return false;
#else
    return true;
#endif
}

const char* OpenGLContextCalls::VersionText()
{
    // The entry points are loaded with the first context; before it there is nothing to ask.
    if (juce::gl::glGetString == nullptr)
        return nullptr;
    return reinterpret_cast<const char*> (juce::gl::glGetString (juce::gl::GL_VERSION));
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
