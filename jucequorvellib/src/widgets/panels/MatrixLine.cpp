/*
 * Shows a bitmask parameter as a row of on and off images and flips one bit per click. The
 * parameter itself holds the state: painting, toggling and saving each read it again through
 * currentValue(), so a change made elsewhere needs no more than a repaint. The column mask, cut to
 * the column count at construction, decides which cells are drawn and which react to a press. Cell
 * positions come from updateGeometry(), which has to run before ColumnAt() or the drawing methods
 * can give useful results.
 */
#include "widgets/panels/MatrixLine.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/ParamTooltipManager.h"
#include "xml/xml_tools.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string MatrixLine::sTagNode = "matrixline";
const std::string MatrixLine::sImageKeyOn = "img-on";
const std::string MatrixLine::sImageKeyOff = "img-off";
const std::string MatrixLine::sStateKey = "MatrixLinevalue";

namespace
{
using Node = rapidxml::xml_node<char>;

/** A bitmask held in a parameter's value; a value that is no number holds no bit. */
std::int32_t maskOf (float value)
{
    // Converting an out-of-range float to an integer is undefined, so the range is tested first.
    // The upper test is >= because the largest 32-bit integer rounds up to 2^31 as a float, which
    // no longer fits.
    if (! std::isfinite (value) || value < static_cast<float> (std::numeric_limits<std::int32_t>::min())
        || value >= static_cast<float> (std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t> (value);
}

bool bitSet (std::int32_t value, int bit)
{
    // The range test comes first because ColumnAt() can return -1, and shifting by a negative
    // count or by 32 is undefined.
    return bit >= 0 && bit < 32 && (static_cast<std::uint32_t> (value) >> bit & 1u) != 0;
}
} // namespace

std::int32_t MatrixLine::limitMask (std::int32_t mask, std::int32_t columnCount)
{
    // Shifting up pushes the bits beyond the column count out of the 24-bit window, and shifting
    // back restores the rest. For 4 columns the shift is 20: mask 0xFF becomes 0xFF00000, is cut
    // to 0xF00000 and returns as 0xF.
    const auto shift = static_cast<std::uint32_t> (kMostColumns - columnCount) % 32u;
    return static_cast<std::int32_t> (((static_cast<std::uint32_t> (mask) << shift) & 0xFFFFFFu) >> shift);
}

MatrixLine::SMatrixLineAttribute MatrixLine::GetMatrixLineAttribute (const Node* node, const SShared& shared)
{
    SMatrixLineAttribute attributes;
    const auto* style = GetElementStyle (node, shared);
    const ElementAttributes read (node, shared, style);
    const auto attribute = [&] (const char* name)
    { return read.Find (name); };

    // One path prefix names both images; img-on and img-off are read afterwards, so either can
    // replace its half.
    if (const auto* a = attribute ("img-path"))
    {
        const auto path = SubstituteText (AttributeText (a), shared);
        attributes.onImagePath = path + "On.png";
        attributes.offImagePath = path + "Off.png";
    }
    if (const auto* a = attribute ("img-on"))
        attributes.onImagePath = SubstituteText (AttributeText (a), shared);
    if (const auto* a = attribute ("img-off"))
        attributes.offImagePath = SubstituteText (AttributeText (a), shared);
    if (const auto* a = node->first_attribute ("nb-column"))
        attributes.columnCount = read.Int (a);
    if (const auto* a = attribute ("mask"))
    {
        const auto text = AttributeText (a);
        errno = 0;
        char* end = nullptr;
        // Base 0 accepts decimal, 0x hexadecimal and leading-zero octal, so "0x0F" gives 15 and
        // shows the first four cells. Text after the number is ignored.
        const long long value = std::strtoll (text.c_str(), &end, 0);
        const bool readable = errno == 0 && end != text.c_str();
        attributes.mask = readable ? static_cast<std::int32_t> (value & 0xFFFFFFFFll) : 0;
        // An explicit 0 is logged like unreadable text, since both leave the row without cells.
        if (attributes.mask == 0)
            logger().buildLog ("description", eLogWarning, "unknown mask :", text);
    }
    if (const auto* a = attribute ("mouse-to-parent"))
        attributes.mouseToParent = read.Bool (a);
    return attributes;
}

MatrixLine* MatrixLine::Create (const void* handle, const std::string& title, IMidiAssignmentLookup& midi,
                                const SShared& shared)
{
    const auto* node = AsXmlNode (handle);
    const auto parameters = GetParameterAttribute (handle, title, shared);
    const auto attributes = GetMatrixLineAttribute (node, shared);
    // The unique_ptr frees the line if a missing image throws below; release() at the end hands
    // ownership to the caller.
    auto line = std::make_unique<MatrixLine> (title, attributes, shared.mParamControllerGenerator,
                                              static_cast<unsigned> (parameters.id));
    if (! attributes.onImagePath.empty() && ! line->AddImage (sImageKeyOn, attributes.onImagePath, true))
        QUORVEL_THROW ("Can't find image " + attributes.onImagePath + " for matrixline " + title);
    if (! attributes.offImagePath.empty() && ! line->AddImage (sImageKeyOff, attributes.offImagePath, true))
        QUORVEL_THROW ("Can't find image " + attributes.offImagePath + " for matrixline " + title);
    line->InitMidiAssignable (midi, line.get());
    RecordParamTooltip (shared, parameters, *line, *line);
    return line.release();
}

MatrixLine::MatrixLine (const std::string& title, const SMatrixLineAttribute& attributes,
                        const IParameterControllerGenerator* generator, unsigned paramId)
    : SmartComponent (title)
    , IViewControlled (generator, paramId, this)
    , mParamId (paramId)
    , mMask (limitMask (attributes.mask, attributes.columnCount))
    , mColumnCount (attributes.columnCount)
    , mMouseToParent (attributes.mouseToParent)
{
    // Reading the parameter needs the IViewControlled base and mParamId, both of which are ready
    // once the body runs.
    mValue = currentValue();
}

std::int32_t MatrixLine::currentValue() const
{
    return maskOf (GetParameterController (mParamId)->GetValue());
}

void MatrixLine::updateGeometry()
{
    // Cells are square, as wide as the row is high, and spread so that the last one ends at the
    // right edge: 350 wide, 20 high and 12 columns give (350 - 20) / 11 = 30 from one left edge to
    // the next.
    mCellSize = getHeight();
    mHalfCell = mCellSize / 2;
    // A single column sits at the left edge: there is no spacing to divide.
    mCellSpacing = mColumnCount > 1
        ? static_cast<float> (getWidth() - 2 * mHalfCell) / static_cast<float> (mColumnCount - 1)
        : 0.0f;
}

void MatrixLine::BoundsChanged()
{
    updateGeometry();
    repaint();
}

void MatrixLine::UpdateAfterChildrenLoading()
{
    updateGeometry();
    if (! mMouseToParent)
        return;
    // The parent is known only once the line has been placed in it, so it is registered here and
    // not in the constructor. A parent that is no listener is skipped.
    if (auto* listener = dynamic_cast<ISmartComponentListener*> (getParentComponent()))
        AddListener (listener);
}

void MatrixLine::UpdateViewFromModel (unsigned)
{
    repaint();
}

int MatrixLine::ColumnAt (float x) const
{
    // The added quarter cell moves each hit zone to the left. With cells of 20 and a spacing of
    // 30, a press at x = 25 gives (25 + 5) / 30 = 1, although cell 1 is drawn from x = 30.
    const float shifted = x + static_cast<float> (mCellSize / 4);
    if (shifted < 0.0f)
        return -1;
    if (mCellSpacing <= 0.0f)
        return 0;
    const float column = std::trunc (shifted / mCellSpacing);
    if (column >= 32.0f * 1024.0f)
        return -1;
    return static_cast<int> (column) % 32;
}

void MatrixLine::SetValue (const int& bit)
{
    // The bit is wrapped into 0 to 31 to keep the shift defined; -1 becomes 31.
    const int b = ((bit % 32) + 32) % 32;
    // The flip starts from the parameter's present value, not from mValue, which may be out of
    // date after a change from elsewhere. A value of 5 with bit 1 becomes 7, and flipping it again
    // gives 5.
    mValue = static_cast<std::int32_t> (static_cast<std::uint32_t> (currentValue()) ^ (1u << b));
    NotifyController (static_cast<float> (mValue), true);
}

void MatrixLine::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // A press can be handled before any layout has set the cell size.
    if (mCellSize == 0)
        updateGeometry();
    const int column = ColumnAt (e.position.x);
    // Columns outside the mask, and -1, change nothing, but the press still reaches the base
    // class.
    if (bitSet (mMask, column))
        SetValue (column);
    SmartComponent::mouseDown (e);
}

void MatrixLine::mouseMove (const juce::MouseEvent& e)
{
    if (isEnabled())
        SmartComponent::mouseMove (e);
}

void MatrixLine::mouseEnter (const juce::MouseEvent& e)
{
    if (mMouseToParent)
        SmartComponent::mouseEnter (e);
}

void MatrixLine::mouseExit (const juce::MouseEvent& e)
{
    if (mMouseToParent)
        SmartComponent::mouseExit (e);
}

void MatrixLine::DrawImageInStrip (juce::Graphics& g, int x, bool on) const
{
    const auto* image = GetImage (on ? sImageKeyOn : sImageKeyOff);
    if (image == nullptr || ! image->isValid())
        return;
    // A cell that would pass the right edge gets a narrower target. The whole image is squeezed
    // into it, not cropped.
    const int w = x + mCellSize > getWidth() ? getWidth() - x : mCellSize;
    if (w <= 0)
        return;
    g.drawImage (*image, x, 0, w, mCellSize, 0, 0, image->getWidth(), image->getHeight());
}

void MatrixLine::drawGrid (juce::Graphics& g, int value) const
{
    const int columns = std::min (mColumnCount, kMostColumns);
    for (int i = 0; i < columns; ++i)
        if (bitSet (mMask, i))
            DrawImageInStrip (g, static_cast<int> (static_cast<float> (i) * mCellSpacing), bitSet (value, i));
}

void MatrixLine::cpaint (juce::Graphics& g) const
{
    drawGrid (g, currentValue());
}

std::map<std::string, std::string> MatrixLine::GetStateProperties() const
{
    auto properties = SmartComponent::GetStateProperties();
    properties[sStateKey] = std::to_string (currentValue());
    return properties;
}

bool MatrixLine::SetStateProperties (const std::map<std::string, std::string>& properties)
{
    // The base restores its own properties first, so they may already be applied when a missing or
    // rejected value makes this return false.
    if (! SmartComponent::SetStateProperties (properties))
        return false;
    const auto found = properties.find (sStateKey);
    if (found == properties.end())
        return false;
    const auto& text = found->second;
    errno = 0;
    char* end = nullptr;
    // Unlike the mask attribute, this must be plain decimal to the end of the text, so "12a" is
    // refused. The limit 0xFFFFFF also fits a float exactly, so no bit is lost when the value is
    // passed on.
    const long value = std::strtol (text.c_str(), &end, 10);
    // Only a whole number that a 24-column row can hold is restored.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < 0 || value > 0xFFFFFF)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "ignored matrix line state '", text, "' for ",
                           getName().toStdString());
        return false;
    }
    NotifyController (static_cast<float> (value), false);
    return true;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
