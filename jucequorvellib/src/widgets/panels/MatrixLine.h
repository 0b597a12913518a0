#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IMidiAssignmentLookup;

/** One row of toggle cells over a bitmask parameter (the whole number held in
    its value): cell i is on when bit i is set. The mask says which cells
    exist; a click on one flips its bit. At most 24 columns. */
class MatrixLine : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sImageKeyOn;
    static const std::string sImageKeyOff;
    static const std::string sStateKey;
    static constexpr int kMostColumns = 24;

    struct SMatrixLineAttribute
    {
        std::string onImagePath;
        std::string offImagePath;
        std::int32_t mask = 0;
        std::int32_t columnCount = 24;
        bool mouseToParent = true;
    };

    static SMatrixLineAttribute GetMatrixLineAttribute (const rapidxml::xml_node<char>* node,
                                                        const DeclarativeUI::SShared& shared);
    static MatrixLine* Create (const void* node, const std::string& title, IMidiAssignmentLookup& midi,
                               const DeclarativeUI::SShared& shared);

    MatrixLine (const std::string& title, const SMatrixLineAttribute& attributes,
                const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;
    bool IsMouseOver() const override { return isMouseOver (false); }
    std::map<std::string, std::string> GetStateProperties() const override;
    bool SetStateProperties (const std::map<std::string, std::string>& properties) override;
    void UpdateViewFromModel (unsigned paramId) override;

    /** Flips one bit of the value, as a click on an existing cell does. */
    void SetValue (const int& bit);
    void drawGrid (juce::Graphics& g, int value) const;
    void DrawImageInStrip (juce::Graphics& g, int x, bool on) const;

    std::int32_t GetMask() const { return mMask; }
    float GetCellSpacing() const { return mCellSpacing; }
    /** The column a press at x toggles (a quarter cell to the right counts as the cell). */
    int ColumnAt (float x) const;

private:
    static std::int32_t limitMask (std::int32_t mask, std::int32_t columnCount);
    void updateGeometry();
    std::int32_t currentValue() const;

    std::int32_t mValue = 0;
    std::uint32_t mParamId = 0;
    std::int32_t mMask = 0;
    std::int32_t mColumnCount = 24;
    float mCellSpacing = 0.0f;
    std::int32_t mCellSize = 0;
    std::int32_t mHalfCell = 0;
    bool mMouseToParent = true;

    JUCE_DECLARE_NON_COPYABLE (MatrixLine)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
