#pragma once

#include "DeclarativeUI/PlatformSeam.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace juce
{
class OpenGLContext;
}

namespace Quorvel
{
namespace Harmonelle
{
enum class GLCapability
{
    lighting,
    light0,
    depthTest
};

enum class GLMatrix
{
    projection,
    modelView
};

enum class GLPrimitive
{
    lines,
    quadStrip
};

enum class GLMaterialColour
{
    diffuse,
    ambient,
    specular
};

/** The fixed-function OpenGL calls the 3D wave display makes, on the thread
    where the editor's context is current. Tests record them instead of needing
    a driver; materials always apply to front and back faces. */
class IFixedFunctionGL
{
public:
    virtual ~IFixedFunctionGL() = default;

    virtual void Enable (GLCapability capability) = 0;
    virtual void ClearColour (float red, float green, float blue, float alpha) = 0;
    /** Clears the colour and depth buffers. */
    virtual void ClearColourAndDepth() = 0;
    /** Draws image stretched onto target (top-left origin) through a JUCE graphics
        context of width by height pixels on context, leaving the fixed-function
        state (viewport, depth test, texturing, blending) as it found it. */
    virtual void DrawBackground (juce::OpenGLContext& context, int width, int height, const juce::Image& image,
                                 juce::Rectangle<int> target) = 0;
    virtual void MatrixMode (GLMatrix matrix) = 0;
    virtual void LoadIdentity() = 0;
    /** Multiplies the current matrix by the view from eye towards centre, up being up. */
    virtual void LookAt (const std::array<float, 3>& eye, const std::array<float, 3>& centre,
                         const std::array<float, 3>& up) = 0;
    virtual void LightPosition (float x, float y, float z, float w) = 0;
    virtual void LineWidth (float width) = 0;
    virtual void Material (GLMaterialColour which, float red, float green, float blue, float alpha) = 0;
    virtual void MaterialShininess (float shininess) = 0;
    virtual void Begin (GLPrimitive primitive) = 0;
    virtual void Vertex (float x, float y, float z) = 0;
    virtual void End() = 0;
};

/** The calls made on the current context through JUCE's OpenGL entry points. */
class FixedFunctionGLCalls : public IFixedFunctionGL
{
public:
    void Enable (GLCapability capability) override;
    void ClearColour (float red, float green, float blue, float alpha) override;
    void ClearColourAndDepth() override;
    void DrawBackground (juce::OpenGLContext& context, int width, int height, const juce::Image& image,
                         juce::Rectangle<int> target) override;
    void MatrixMode (GLMatrix matrix) override;
    void LoadIdentity() override;
    void LookAt (const std::array<float, 3>& eye, const std::array<float, 3>& centre,
                 const std::array<float, 3>& up) override;
    void LightPosition (float x, float y, float z, float w) override;
    void LineWidth (float width) override;
    void Material (GLMaterialColour which, float red, float green, float blue, float alpha) override;
    void MaterialShininess (float shininess) override;
    void Begin (GLPrimitive primitive) override;
    void Vertex (float x, float y, float z) override;
    void End() override;
};

using FixedFunctionGL = JuceQuorvelLib::DeclarativeUI::PlatformSeam<IFixedFunctionGL, FixedFunctionGLCalls>;

/** The column-major matrix of a view from eye towards centre, as the classic
    utility library builds it: a zero-length direction is left unnormalised, so
    an eye on its centre collapses the scene to a point rather than to NaNs. */
std::array<float, 16> LookAtMatrix (const std::array<float, 3>& eye, const std::array<float, 3>& centre,
                                    const std::array<float, 3>& up);

} // namespace Harmonelle
} // namespace Quorvel
