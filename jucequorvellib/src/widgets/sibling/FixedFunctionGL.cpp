/*
 * Carries out the wave display's drawing steps as fixed-function OpenGL calls on the current
 * context, and computes the view matrix they need. The class holds no state: matrix mode, clear
 * colour, material and light live in the context, so call order decides the result. LookAt
 * multiplies the current matrix rather than replacing it, so a caller normally selects a matrix
 * and loads identity first. DrawBackground lends the context to JUCE's renderer and restores it
 * afterwards.
 */
#include "widgets/sibling/FixedFunctionGL.h"

#include <juce_opengl/juce_opengl.h>

#include <cmath>

namespace Quorvel
{
namespace Harmonelle
{
namespace
{
using Vector = std::array<float, 3>;

Vector minus (const Vector& a, const Vector& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector cross (const Vector& a, const Vector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

void normalise (Vector& v)
{
    const float length = std::sqrt (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0f)
        return;
    for (float& c : v)
        c /= length;
}

GLenum capabilityOf (GLCapability capability)
{
    switch (capability)
    {
        case GLCapability::lighting:
            return juce::gl::GL_LIGHTING;
        case GLCapability::light0:
            return juce::gl::GL_LIGHT0;
        case GLCapability::depthTest:
            break;
    }
    return juce::gl::GL_DEPTH_TEST;
}

GLenum materialOf (GLMaterialColour which)
{
    switch (which)
    {
        case GLMaterialColour::diffuse:
            return juce::gl::GL_DIFFUSE;
        case GLMaterialColour::ambient:
            return juce::gl::GL_AMBIENT;
        case GLMaterialColour::specular:
            break;
    }
    return juce::gl::GL_SPECULAR;
}
} // namespace

std::array<float, 16> LookAtMatrix (const Vector& eye, const Vector& centre, const Vector& up)
{
    Vector forward = minus (centre, eye);
    normalise (forward);
    // The length of this product shrinks with the sine of the angle between forward and up, so
    // side needs normalising. upright does not, being the product of two perpendicular unit
    // vectors. An up parallel to forward makes side and upright zero and flattens the scene onto
    // the view axis.
    Vector side = cross (forward, up);
    normalise (side);
    const Vector upright = cross (side, forward);
    std::array<float, 16> m{};
    for (int i = 0; i < 3; ++i)
    {
        // Column-major storage starts column i at 4 * i, so side, upright and -forward become rows
        // 0, 1 and 2. Forward is negated because an OpenGL viewer looks down negative z.
        m[static_cast<std::size_t> (4 * i)] = side[static_cast<std::size_t> (i)];
        m[static_cast<std::size_t> (4 * i + 1)] = upright[static_cast<std::size_t> (i)];
        m[static_cast<std::size_t> (4 * i + 2)] = -forward[static_cast<std::size_t> (i)];
    }
    // The translation by -eye, already multiplied in.
    for (int row = 0; row < 3; ++row)
    {
        // Each entry is minus the dot product of its row with eye. With eye (0, 0, 5), centre at
        // the origin and up (0, 1, 0), row 2 is (0, 0, 1), so m[14] becomes -5 and the centre
        // lands five units in front of the viewer.
        float t = 0.0f;
        for (int i = 0; i < 3; ++i)
            t -= m[static_cast<std::size_t> (4 * i + row)] * eye[static_cast<std::size_t> (i)];
        m[static_cast<std::size_t> (12 + row)] = t;
    }
    m[15] = 1.0f;
    return m;
}

void FixedFunctionGLCalls::Enable (GLCapability capability)
{
    juce::gl::glEnable (capabilityOf (capability));
}

void FixedFunctionGLCalls::ClearColour (float red, float green, float blue, float alpha)
{
    juce::gl::glClearColor (red, green, blue, alpha);
}

void FixedFunctionGLCalls::ClearColourAndDepth()
{
    juce::gl::glClear (juce::gl::GL_COLOR_BUFFER_BIT | juce::gl::GL_DEPTH_BUFFER_BIT);
}

void FixedFunctionGLCalls::DrawBackground (juce::OpenGLContext& context, int width, int height,
                                           const juce::Image& image, juce::Rectangle<int> target)
{
    // JUCE's renderer sets its own viewport, turns depth testing off and may leave
    // texturing and blending on: the 3D part that follows needs none of that.
    juce::gl::glPushAttrib (juce::gl::GL_ALL_ATTRIB_BITS);
    // The attribute stack does not hold matrix contents, so both matrices are pushed separately.
    juce::gl::glMatrixMode (juce::gl::GL_PROJECTION);
    juce::gl::glPushMatrix();
    juce::gl::glMatrixMode (juce::gl::GL_MODELVIEW);
    juce::gl::glPushMatrix();
    // low and g end with this block, so the renderer is gone before the state is restored. A null
    // context skips the image but still reaches the matching pops.
    if (auto low = juce::createOpenGLGraphicsContext (context, width, height))
    {
        juce::Graphics g (*low);
        g.drawImage (image, target.getX(), target.getY(), target.getWidth(), target.getHeight(), 0, 0,
                     image.getWidth(), image.getHeight());
    }
    // The bound program is not part of the pushed attributes either, and while one is bound it
    // replaces fixed-function processing.
    if (context.extensions.glUseProgram != nullptr)
        context.extensions.glUseProgram (0);
    // Each pop needs its own matrix selected first; glPopAttrib then brings back the mode the
    // caller had.
    juce::gl::glMatrixMode (juce::gl::GL_MODELVIEW);
    juce::gl::glPopMatrix();
    juce::gl::glMatrixMode (juce::gl::GL_PROJECTION);
    juce::gl::glPopMatrix();
    juce::gl::glPopAttrib();
}

void FixedFunctionGLCalls::MatrixMode (GLMatrix matrix)
{
    juce::gl::glMatrixMode (matrix == GLMatrix::projection ? juce::gl::GL_PROJECTION : juce::gl::GL_MODELVIEW);
}

void FixedFunctionGLCalls::LoadIdentity()
{
    juce::gl::glLoadIdentity();
}

void FixedFunctionGLCalls::LookAt (const Vector& eye, const Vector& centre, const Vector& up)
{
    const auto m = LookAtMatrix (eye, centre, up);
    juce::gl::glMultMatrixf (m.data());
}

void FixedFunctionGLCalls::LightPosition (float x, float y, float z, float w)
{
    // OpenGL transforms this position by the modelview matrix current at the call, so a light
    // fixed in the scene has to be placed after LookAt.
    const float position[] = {x, y, z, w};
    juce::gl::glLightfv (juce::gl::GL_LIGHT0, juce::gl::GL_POSITION, position);
}

void FixedFunctionGLCalls::LineWidth (float width)
{
    juce::gl::glLineWidth (width);
}

void FixedFunctionGLCalls::Material (GLMaterialColour which, float red, float green, float blue, float alpha)
{
    const float colour[] = {red, green, blue, alpha};
    juce::gl::glMaterialfv (juce::gl::GL_FRONT_AND_BACK, materialOf (which), colour);
}

void FixedFunctionGLCalls::MaterialShininess (float shininess)
{
    juce::gl::glMaterialf (juce::gl::GL_FRONT_AND_BACK, juce::gl::GL_SHININESS, shininess);
}

void FixedFunctionGLCalls::Begin (GLPrimitive primitive)
{
    juce::gl::glBegin (primitive == GLPrimitive::lines ? juce::gl::GL_LINES : juce::gl::GL_QUAD_STRIP);
}

void FixedFunctionGLCalls::Vertex (float x, float y, float z)
{
    juce::gl::glVertex3f (x, y, z);
}

void FixedFunctionGLCalls::End()
{
    juce::gl::glEnd();
}

} // namespace Harmonelle
} // namespace Quorvel
