#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The container of a matrix's lines (one child per row): a grid of thin
    lines through the cell centres and, while the mouse is over the matrix, a
    thicker line through the hovered column and row. Its lines tell it where
    the mouse is. */
class MatrixHighlight : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
{
public:
    static const std::string sTagNode;

    struct SMatrixHighlightAttribute
    {
        std::int32_t columnCount = 0;
        juce::Colour gridColour;
        juce::Colour highlightColour;
    };

    static SMatrixHighlightAttribute GetMatrixHighlightAttribute (const rapidxml::xml_node<char>* node,
                                                                  const DeclarativeUI::SShared& shared);
    static MatrixHighlight* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    MatrixHighlight (const std::string& title, const SMatrixHighlightAttribute& attributes);
    ~MatrixHighlight() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    void onSmartComponentMouseMove (DeclarativeUI::SmartComponent* source, const juce::MouseEvent& e) override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentEntry (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override;
    void onSmartComponentExit (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override;

    /** The first column whose centre lies within half the rounded spacing of x, or -1. */
    int GetClosestColumn (int x) const;

    const std::vector<std::int32_t>& GetColumnCentres() const { return mColumnCentres; }
    int GetHighlightedColumn() const { return mHighlightedColumn; }
    int GetHighlightedRowTop() const { return mHighlightedRowTop; }
    bool IsHighlightShown() const { return mMouseOver; }

private:
    void layout();

    std::int32_t mColumnCount;
    std::int32_t mRowCount = 0;
    std::int32_t mHighlightedColumn = 0;
    std::int32_t mHoveredColumn = 0;
    std::int32_t mHighlightedRowTop = 0;
    std::int32_t mHoveredRowTop = 0;
    bool mMouseOver = false;
    float mColumnSpacing = 0.0f;
    std::int32_t mRowHeight = 0;
    std::int32_t mFirstColumnLeft = 0;
    std::int32_t mHalfRowHeight = 0;
    std::vector<std::int32_t> mColumnCentres;
    std::vector<std::int32_t> mRowTops;
    juce::Colour mGridColour;
    juce::Colour mHighlightColour;

    JUCE_DECLARE_NON_COPYABLE (MatrixHighlight)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
