#pragma once

// What the tests of the 3D wave display share: parameters with discrete
// values and data blocks, the blocks of the sibling engine, and a GL facade
// that writes down every call.

#include "DeclarativeUI/FakeParameterControllers.h"
#include "widgets/sibling/FixedFunctionGL.h"
#include "widgets/sibling/ThreeDWaveDisplay.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace Harmonelle
{
namespace WaveDisplayTests
{
/** The nine base ids of the tests' binding: camera 1 to 6, partial 7, position 8, slice blocks from 1000. */
constexpr unsigned kCameraId = 1;
constexpr unsigned kPartialId = 7;
constexpr unsigned kPositionId = 8;
constexpr unsigned kFirstSliceId = 1000;
inline const std::vector<std::uint32_t> kBaseIds{1, 2, 3, 4, 5, 6, 7, 8, kFirstSliceId};

/** Parameter values, discrete steps and data blocks by id; read by the display on the message thread. */
struct WaveModel
{
    JuceQuorvelLib::DeclarativeUI::FakeParameterModel values;
    std::map<unsigned, int> steps;
    std::map<unsigned, std::vector<std::uint8_t>> blocks;
};

class WaveController : public JuceQuorvelLib::DeclarativeUI::FakeParameterController
{
public:
    WaveController (unsigned id, WaveModel& model)
        : FakeParameterController (id, model.values)
        , mModel (model)
    {
    }
    int GetDiscreteValue() const override
    {
        const auto found = mModel.steps.find (GetParamId());
        return found == mModel.steps.end() ? 0 : found->second;
    }
    Data GetData() const override
    {
        const auto found = mModel.blocks.find (GetParamId());
        if (found == mModel.blocks.end())
            return {nullptr, 0};
        return {found->second.data(), static_cast<unsigned> (found->second.size())};
    }
    bool IsData() const override { return mModel.blocks.count (GetParamId()) != 0; }

private:
    WaveModel& mModel;
};

class WaveParameters : public JuceQuorvelLib::DeclarativeUI::FakeGeneratorOf
{
public:
    WaveParameters()
        : FakeGeneratorOf ([this] (unsigned id, JuceQuorvelLib::DeclarativeUI::IViewControlled*)
                               -> JuceQuorvelLib::IParameterController*
                           { return new WaveController (id, model); })
    {
    }
    WaveModel model;

    JUCE_DECLARE_NON_COPYABLE (WaveParameters)
};

inline void PutWord (std::vector<std::uint8_t>& block, unsigned word, float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    for (unsigned b = 0; b < 4; ++b)
        block[4 * word + b] = static_cast<std::uint8_t> (bits >> (8 * b));
}

/** A slice block with its presence word and the 24 harmonic amplitudes. */
inline std::vector<std::uint8_t> SliceBlock (const std::vector<float>& amplitudes, float present = 1.0f)
{
    std::vector<std::uint8_t> block (ThreeDWaveDisplay::kSliceBlockSize, 0);
    PutWord (block, 0, present);
    for (unsigned j = 0; j < amplitudes.size() && j < 24; ++j)
        PutWord (block, 16 + j, amplitudes[j]);
    return block;
}

/** The slice block id of partial index p, slice s. */
inline unsigned SliceId (int p, int s)
{
    return kFirstSliceId + static_cast<unsigned> (51 * p + s);
}

/** A playing-position block with (position, fraction) for each partial given, zeros elsewhere. */
inline std::vector<std::uint8_t> PositionBlock (const std::map<int, std::pair<float, float>>& records)
{
    std::vector<std::uint8_t> block (ThreeDWaveDisplay::kPositionBlockSize, 0);
    for (const auto& [p, record] : records)
    {
        PutWord (block, static_cast<unsigned> (6 * p + 4), record.first);
        PutWord (block, static_cast<unsigned> (6 * p + 5), record.second);
    }
    return block;
}

inline std::string Numbers (std::initializer_list<float> values)
{
    std::string text;
    for (const float v : values)
    {
        char number[24];
        std::snprintf (number, sizeof (number), " %.4f", static_cast<double> (v));
        text += number;
    }
    return text;
}

/** Writes every call down as one line of text, on whichever thread makes it. */
class RecordingGL : public IFixedFunctionGL
{
public:
    void Enable (GLCapability c) override
    {
        calls.push_back (std::string ("enable ")
                         + (c == GLCapability::lighting ? "lighting" : c == GLCapability::light0 ? "light0"
                                                                                                 : "depth"));
    }
    void ClearColour (float r, float g, float b, float a) override { calls.push_back ("clear-colour" + Numbers ({r, g, b, a})); }
    void ClearColourAndDepth() override { calls.push_back ("clear"); }
    void DrawBackground (juce::OpenGLContext&, int width, int height, const juce::Image& image,
                         juce::Rectangle<int> target) override
    {
        calls.push_back ("background " + std::to_string (image.getWidth()) + "x" + std::to_string (image.getHeight())
                         + " in " + std::to_string (width) + "x" + std::to_string (height) + " at "
                         + target.toString().toStdString());
    }
    void MatrixMode (GLMatrix m) override
    {
        calls.push_back (m == GLMatrix::projection ? "matrix projection" : "matrix model-view");
    }
    void LoadIdentity() override { calls.push_back ("identity"); }
    void LookAt (const std::array<float, 3>& e, const std::array<float, 3>& c, const std::array<float, 3>& u) override
    {
        calls.push_back ("look-at" + Numbers ({e[0], e[1], e[2], c[0], c[1], c[2], u[0], u[1], u[2]}));
    }
    void LightPosition (float x, float y, float z, float w) override { calls.push_back ("light" + Numbers ({x, y, z, w})); }
    void LineWidth (float w) override { calls.push_back ("line-width" + Numbers ({w})); }
    void Material (GLMaterialColour m, float r, float g, float b, float a) override
    {
        calls.push_back (std::string ("material ")
                         + (m == GLMaterialColour::diffuse ? "diffuse" : m == GLMaterialColour::ambient ? "ambient"
                                                                                                        : "specular")
                         + Numbers ({r, g, b, a}));
    }
    void MaterialShininess (float s) override { calls.push_back ("shininess" + Numbers ({s})); }
    void Begin (GLPrimitive p) override { calls.push_back (p == GLPrimitive::lines ? "begin lines" : "begin quad-strip"); }
    void Vertex (float x, float y, float z) override { calls.push_back ("vertex" + Numbers ({x, y, z})); }
    void End() override { calls.push_back ("end"); }

    /** The calls that draw: materials, primitives and their vertices. */
    std::vector<std::string> Drawing() const
    {
        std::vector<std::string> out;
        for (const auto& call : calls)
            if (call.rfind ("vertex", 0) == 0 || call.rfind ("material", 0) == 0 || call.rfind ("shininess", 0) == 0
                || call.rfind ("begin", 0) == 0 || call == "end")
                out.push_back (call);
        return out;
    }

    std::vector<std::string> calls;
};

/** The axes and the harmonic ticks every frame draws before any surface. */
inline std::vector<std::string> AxesAndTicks()
{
    std::vector<std::string> out{"material diffuse" + Numbers ({1, 1, 1, 1}), "begin lines"};
    for (const auto& end : {Numbers ({1, 0, 0}), Numbers ({0, 1, 0}), Numbers ({0, 0, 1})})
    {
        out.push_back ("vertex" + Numbers ({0, 0, 0}));
        out.push_back ("vertex" + end);
    }
    out.push_back ("end");
    out.push_back ("begin lines");
    for (int j = 0; j < 24; ++j)
    {
        const float x = static_cast<float> (j) / 23.0f;
        out.push_back ("vertex" + Numbers ({x, 0, 0}));
        out.push_back ("vertex" + Numbers ({x, 0, -0.02f}));
    }
    out.push_back ("end");
    return out;
}

} // namespace WaveDisplayTests
} // namespace Harmonelle
} // namespace Quorvel
