#pragma once

#include "DeclarativeUI/PlatformSeam.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The OpenGL calls the element tree makes while it places its OpenGL
    children; tests record them instead of needing a context. */
class IGLCalls
{
public:
    virtual ~IGLCalls() = default;
    virtual void ClearColour (float red, float green, float blue, float alpha) = 0;
    virtual void Viewport (int x, int y, int width, int height) = 0;
};

/** The calls made on the current OpenGL context. */
class OpenGLCalls : public IGLCalls
{
public:
    void ClearColour (float red, float green, float blue, float alpha) override;
    void Viewport (int x, int y, int width, int height) override;
};

using GLCalls = PlatformSeam<IGLCalls, OpenGLCalls>;

/** What the editor's root asks of OpenGL around its context: whether it may
    make one at all, and which version the context it made speaks. Tests answer
    both without a driver. */
class IGLContextCalls
{
public:
    virtual ~IGLContextCalls() = default;
    /** False where the editor must paint in software from the start. */
    virtual bool ContextsAllowed() = 0;
    /** The version text of the context current on the calling thread; null when none answers. */
    virtual const char* VersionText() = 0;
};

/** The driver's answers. Sanitizer builds make no contexts: the system's
    OpenGL driver keeps allocations for the life of the process, which the leak
    check would report, and its threads are not instrumented. */
class OpenGLContextCalls : public IGLContextCalls
{
public:
    bool ContextsAllowed() override;
    const char* VersionText() override;
};

using GLContextCalls = PlatformSeam<IGLContextCalls, OpenGLContextCalls>;

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
