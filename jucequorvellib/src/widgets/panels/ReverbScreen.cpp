#include "widgets/panels/ReverbScreen.h"

#include "AColour.h"
#include "CException.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "widgets/graphs/GraphEditorMouse.h"
#include "widgets/ParameterIds.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string ReverbScreen::sTagNode = "reverb-screen";
const std::string ReverbScreen::sTagAttribute_Color = "color";

namespace
{
/** The parameters behind the two positions: an unbound one (-1) gets no controller and keeps its value. */
std::vector<unsigned> boundIds (const std::vector<unsigned>& ids, const std::string& title)
{
    // The screen reads the room size and the fill: a shorter list is a mistake in the description.
    DeclarativeUI::RequireParameterCount (ids.size(), 2, "Reverb screen " + title, "two parameters (room size and fill)");
    std::vector<unsigned> bound;
    for (std::size_t k = 0; k < 2; ++k)
        if (ids[k] != IViewControlled::kInvalidParamId)
            bound.push_back (ids[k]);
    return bound;
}
} // namespace

ReverbScreen::SReverbScreenAttribute ReverbScreen::GetReverbScreenAttribute (const rapidxml::xml_node<char>* node,
                                                                             const SShared& shared)
{
    SReverbScreenAttribute attributes;
    if (const auto* a = GetFirstAttribute (sTagAttribute_Color, node, GetElementStyle (node, shared)))
        attributes.colour = ElementAttributes (node, shared).Colour (a);
    return attributes;
}

ReverbScreen* ReverbScreen::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    auto screen = std::make_unique<ReverbScreen> (title, GetReverbScreenAttribute (AsXmlNode (node), shared),
                                                  shared.mParamControllerGenerator, ParameterIds (parameters));
    RecordParamTooltip (shared, parameters, *screen, *screen);
    return screen.release();
}

ReverbScreen::ReverbScreen (const std::string& title, const SReverbScreenAttribute& attributes,
                            const IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds)
    : SmartComponent (title)
    , IViewControlled (generator, boundIds (paramIds, title), this)
    , mIds (paramIds)
    , mColours (attributes)
{
    SetTriggerOnMouseDown (true);
    UpdateViewFromModel (0);
}

void ReverbScreen::UpdateViewFromModel (unsigned)
{
    const auto read = [this] (std::size_t position, float current)
    {
        const unsigned id = mIds[position];
        return id == kInvalidParamId ? current : GraphEditorMouse::ClampUnit (GetParameterController (id)->GetValue());
    };
    mSize = read (0, mSize);
    mFill = read (1, mFill);
    repaint();
}

ReverbScreen::Box ReverbScreen::BoxFor (int width, int height, float size)
{
    const float k = size * 0.5f + 0.5f;
    const int bw = static_cast<int> (static_cast<float> (width) * k);
    const int bh = static_cast<int> (static_cast<float> (height) * k);
    const int ex = static_cast<int> (bw * 0.1);
    const int ey = static_cast<int> (bh * 0.1);
    const int x0 = (width - bw) / 2;
    const int y0 = (height - bh) / 2;
    const int fw = bw - ex;
    const int fh = bh - ey;
    // The factor is 1 - 0.9 as the single-precision arithmetic gives it.
    const int bx = static_cast<int> (0.100000024f * static_cast<float> (fw) + static_cast<float> (ex + x0));
    const int bwd = static_cast<int> (fw * 0.9);
    const int bhd = static_cast<int> (fh * 0.9);

    Box box;
    box.front = {x0, y0 + ey, fw, fh};
    box.back = {bx, y0, bwd, bhd};
    const auto line = [] (int x1, int y1, int x2, int y2)
    {
        return juce::Line<float> (static_cast<float> (x1), static_cast<float> (y1), static_cast<float> (x2),
                                  static_cast<float> (y2));
    };
    box.edges = {{line (x0, y0 + ey, bx, y0), line (x0 + fw, y0 + ey, bx + bwd, y0),
                  line (x0, y0 + bh, bx, y0 + bhd), line (x0 + fw, y0 + bh, bx + bwd, y0 + bhd)}};
    return box;
}

void ReverbScreen::cpaint (juce::Graphics& g) const
{
    const auto box = BoxFor (getWidth(), getHeight(), mSize);
    juce::Path path;
    path.addRectangle (box.front);
    path.addRectangle (box.back);
    for (const auto& edge : box.edges)
        path.addLineSegment (edge, 0.5f);
    g.setColour (mColours.colour.withAlpha (mFill * 0.5f));
    g.fillPath (path);
    g.setColour (mColours.colour);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
