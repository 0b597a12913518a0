/*
 * Draws a grid through the cell centres of a matrix whose rows are child components, and marks the
 * row and column under the mouse. The geometry comes from the children's bounds, so layout() runs
 * once the children are loaded and again on each bounds change. The listener callbacks store the
 * hovered cell and a mouse-over flag, and cpaint() works from that stored state, so hovering costs
 * a repaint only when something visible changes.
 */
#include "widgets/panels/MatrixHighlight.h"

#include "AColour.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string MatrixHighlight::sTagNode = "matrixhighlight";

MatrixHighlight::SMatrixHighlightAttribute MatrixHighlight::GetMatrixHighlightAttribute (
    const rapidxml::xml_node<char>* node, const SShared& shared)
{
    // A colour that the node does not give stays at juce::Colour's default, transparent black, so
    // those lines do not show.
    SMatrixHighlightAttribute attributes;
    const ElementAttributes read (node, shared);
    if (const auto* a = node->first_attribute ("columns"))
        attributes.columnCount = std::max (0, read.Int (a));
    if (const auto* a = node->first_attribute ("color"))
        attributes.gridColour = read.Colour (a);
    if (const auto* a = node->first_attribute ("hl-color"))
        attributes.highlightColour = read.Colour (a);
    return attributes;
}

MatrixHighlight* MatrixHighlight::Create (const void* node, const std::string& title, const SShared& shared)
{
    return new MatrixHighlight (title, GetMatrixHighlightAttribute (AsXmlNode (node), shared));
}

// The count is clamped here as well, because a caller can fill the attributes without the parser
// and a negative count would turn into a huge vector size. mColumnCentres is sized from
// mColumnCount, which works because mColumnCount is declared before it.
MatrixHighlight::MatrixHighlight (const std::string& title, const SMatrixHighlightAttribute& attributes)
    : SmartComponent (title)
    , ISmartComponentListener (title)
    , mColumnCount (std::max (0, attributes.columnCount))
    , mColumnCentres (static_cast<std::size_t> (mColumnCount), 0)
    , mGridColour (attributes.gridColour)
    , mHighlightColour (attributes.highlightColour)
{
}

MatrixHighlight::~MatrixHighlight()
{
    // The lines tell this highlight when they go: they must go while it is
    // still whole, not from the base's destructor.
    RemoveChildren();
}

void MatrixHighlight::UpdateAfterChildrenLoading()
{
    mRowCount = static_cast<std::int32_t> (GetChildCount());
    mRowTops.assign (static_cast<std::size_t> (mRowCount), 0);
    layout();
}

void MatrixHighlight::BoundsChanged()
{
    // layout() reads the children's bounds, so it comes after the base class has handled the
    // change.
    SmartComponent::BoundsChanged();
    layout();
}

// The first row stands for all rows: its left edge, width and height fix the columns, and cells
// are taken to be as wide as the row is high. A row 240 wide and 20 high with 12 columns gives a
// spacing of (240 - 20) / 11 = 20; with its left edge at 10, column 3 is centred at 60 + 10 + 10 =
// 80. Without children the earlier geometry stays.
void MatrixHighlight::layout()
{
    if (GetChildCount() == 0)
        return;
    const auto* first = GetChildByIdx (0);
    mFirstColumnLeft = first->getX();
    mRowHeight = first->getHeight();
    mHalfRowHeight = mRowHeight / 2;
    mColumnSpacing = mColumnCount > 1
        ? static_cast<float> (first->getWidth() - mRowHeight) / static_cast<float> (mColumnCount - 1)
        : 0.0f;
    mRowTops.resize (GetChildCount(), 0);
    for (std::size_t i = 0; i < GetChildCount(); ++i)
        mRowTops[i] = GetChildByIdx (static_cast<unsigned> (i))->getY();
    for (std::size_t i = 0; i < mColumnCentres.size(); ++i)
        mColumnCentres[i] = static_cast<std::int32_t> (static_cast<float> (i) * mColumnSpacing) + mFirstColumnLeft
            + mRowHeight / 2;
}

int MatrixHighlight::GetClosestColumn (int x) const
{
    const float reach = std::round (mColumnSpacing) * 0.5f;
    // The scan runs from the left and accepts a distance equal to the reach, so a tie goes to the
    // lower column: with centres 10 and 30 and a reach of 10, x = 20 gives column 0. A single
    // column has spacing 0 and is hit only exactly at its centre.
    for (std::size_t i = 0; i < mColumnCentres.size(); ++i)
        if (static_cast<float> (std::abs (x - mColumnCentres[i])) <= reach)
            return static_cast<int> (i);
    return -1;
}

void MatrixHighlight::onSmartComponentMouseMove (SmartComponent* source, const juce::MouseEvent& e)
{
    if (source != nullptr)
    {
        mHoveredColumn = GetClosestColumn (static_cast<int> (e.getEventRelativeTo (source).position.x));
        mHoveredRowTop = source->getY();
        // A row is identified by its top edge. Moves inside one cell change neither value and so
        // cause no repaint.
        if (mHoveredColumn != mHighlightedColumn || mHoveredRowTop != mHighlightedRowTop)
        {
            mHighlightedColumn = mHoveredColumn;
            mHighlightedRowTop = mHoveredRowTop;
            repaint();
        }
    }
    SmartComponent::mouseMove (e);
}

void MatrixHighlight::onSmartComponentEntry (SmartComponent*, const juce::MouseEvent&)
{
    // JUCE sends a parent an exit when the pointer moves onto a child, so the flag has to be set
    // from the rows as well as from mouseEnter().
    mMouseOver = true;
}

void MatrixHighlight::onSmartComponentExit (SmartComponent*, const juce::MouseEvent&)
{
    mMouseOver = false;
}

void MatrixHighlight::mouseEnter (const juce::MouseEvent& e)
{
    mMouseOver = true;
    repaint();
    SmartComponent::mouseEnter (e);
}

void MatrixHighlight::mouseExit (const juce::MouseEvent& e)
{
    mMouseOver = false;
    repaint();
    SmartComponent::mouseExit (e);
}

void MatrixHighlight::cpaint (juce::Graphics& g) const
{
    if (mColumnCentres.empty() || mRowTops.empty())
        return;
    // The line thickness follows the height: 200 pixels give lines of 1 pixel and highlights of 2.
    const float t = static_cast<float> (getHeight()) * 0.005f;
    const float width = static_cast<float> (getWidth());
    // Column lines end at the centre of the last child's row, which therefore has to be the lowest
    // one.
    const auto bottom = static_cast<float> (mHalfRowHeight + mRowTops.back());

    g.setColour (mGridColour);
    for (const auto centre : mColumnCentres)
        g.drawLine (static_cast<float> (centre), 0.0f, static_cast<float> (centre), bottom, t);
    for (const auto top : mRowTops)
    {
        const auto y = static_cast<float> (mRowHeight / 2 + top);
        g.drawLine (0.0f, y, width, y, t);
    }

    // Away from the matrix the highlight is still drawn, but in a fully transparent colour. It
    // comes after the grid so that it covers the thin lines.
    g.setColour (mMouseOver ? mHighlightColour : juce::Colours::transparentWhite);
    // A hovered column of -1 (between columns) drops the vertical line, while the row line below
    // is still drawn.
    if (mHighlightedColumn >= 0 && static_cast<std::size_t> (mHighlightedColumn) < mColumnCentres.size())
    {
        const auto x = static_cast<float> (mColumnCentres[static_cast<std::size_t> (mHighlightedColumn)]);
        g.drawLine (x, 0.0f, x, bottom, 2.0f * t);
    }
    const auto y = static_cast<float> (mRowHeight / 2 + mHighlightedRowTop);
    g.drawLine (0.0f, y, width, y, 2.0f * t);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
