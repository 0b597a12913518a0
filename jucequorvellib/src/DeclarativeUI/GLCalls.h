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

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
