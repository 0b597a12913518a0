/*
 * Lets two handles over a keyboard child set the start and stop parameters of a range. Create
 * builds the selector from XML; the keyboard is found once the children are loaded, and until then
 * positions convert to 0. A press picks a handle, a drag turns the mouse position into a value and
 * notifies the controller, and painting reads the values back from the controllers. Optional split
 * parameters feed the same notification path, so mCurrentParamId is shared by dragging and split
 * updates.
 */
#include "widgets/panels/RangeSelector.h"

#include "AColour.h"
#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/IDrawableComponent.h"
#include "DeclarativeUI/ParameterGesture.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string RangeSelector::sTagNode = "rangeselector";

namespace
{
using Node = rapidxml::xml_node<char>;

unsigned paramIdOf (const Node* node, const char* name, const std::string& title, bool internal, const SShared& shared)
{
    const auto text = SubstituteText (AttributeText (node->first_attribute (name)), shared);
    bool flag = internal;
    // Without a converter the id is the largest unsigned value.
    return shared.mConvertParamStringToId ? shared.mConvertParamStringToId (title, text, flag)
                                          : static_cast<unsigned> (-1);
}

void checkNormalised (float value)
{
    // The negated form also rejects NaN, for which both comparisons are false.
    if (! (value >= 0.0f && value <= 1.0f))
        QUORVEL_THROW ("Param Value should be normalized " + std::to_string (value));
}
} // namespace

RangeSelector* RangeSelector::Create (const void* handle, const std::string& title, const SShared& shared)
{
    const auto* node = AsXmlNode (handle);
    bool internal = ElementAttributes (node, title, shared).Int ("internal", 0) > 0;

    check_required_attribute (node->first_attribute ("param-id-start"), __FILE__, __LINE__, "param-id-start", {});
    check_required_attribute (node->first_attribute ("param-id-stop"), __FILE__, __LINE__, "param-id-stop", {});
    // The start comes first and the stop second; optional split ids follow them.
    std::vector<unsigned> ids{paramIdOf (node, "param-id-start", title, internal, shared),
                              paramIdOf (node, "param-id-stop", title, internal, shared)};

    std::vector<std::string> images;
    for (const char* name : {"selector-img-path1", "selector-img-path2"})
        if (const auto* a = node->first_attribute (name))
            images.push_back (SubstituteText (AttributeText (a), shared));

    std::optional<unsigned> splitStop;
    std::optional<unsigned> splitStart;
    // The constructor hands the id list to IViewControlled, so split ids must be in it before the
    // object exists. The setters below then record which id has which part.
    if (node->first_attribute ("split-param-stop") != nullptr)
        ids.push_back (*(splitStop = paramIdOf (node, "split-param-stop", title, internal, shared)));
    if (node->first_attribute ("split-param-start") != nullptr)
        ids.push_back (*(splitStart = paramIdOf (node, "split-param-start", title, internal, shared)));

    auto selector = std::make_unique<RangeSelector> (title, shared.mParamControllerGenerator, ids, images);
    if (splitStop)
        selector->SetSplitStop (*splitStop);
    if (splitStart)
        selector->SetSplitStart (*splitStart);
    if (const auto* a = node->first_attribute ("selector-color"))
        selector->SetSelectorColour (ElementAttributes (node, title, shared).Colour (a));
    selector->LoadHandleImages();
    return selector.release();
}

RangeSelector::RangeSelector (const std::string& title, const IParameterControllerGenerator* generator,
                              const std::vector<unsigned>& paramIds, const std::vector<std::string>& handleImagePaths)
    : SmartComponent (title)
    , IViewControlled (generator, paramIds, this)
    , mHandleImagePaths (handleImagePaths)
{
    // Must come before the values are read, since the checks below need both ids.
    if (paramIds.size() < 2)
        QUORVEL_THROW ("Range selector " + title + " needs a start and a stop parameter");
    const float start = valueOf (GetStartId());
    const float stop = valueOf (GetStopId());
    checkNormalised (start);
    // Automation or a preset can leave the stop below the start: the zone is
    // shown as it is and the next drag puts the handles back in order.
    if (stop < start)
        logger().buildLog ("gui", eLogWarning, QUORVEL_HERE, "Value param " + std::to_string (GetStopId()) + " is lower than value param " + std::to_string (GetStartId()));
    checkNormalised (stop);
}

RangeSelector::~RangeSelector()
{
    // JUCE holds listeners as raw pointers, so the registration made in UpdateAfterChildrenLoading
    // must end with this object.
    if (mKeyboard != nullptr)
        mKeyboard->removeMouseListener (this);
}

void RangeSelector::LoadHandleImages()
{
    // Starting from an empty list lets this run again. A failed picture still takes a place, so if
    // the first of two fails, the second keeps index 1.
    mHandleImageKeys.clear();
    for (std::size_t i = 0; i < mHandleImagePaths.size(); ++i)
    {
        const std::string key = "selector-handle-" + std::to_string (i);
        // A handle whose picture cannot be found is drawn as a triangle and a line.
        if (AddImage (key, mHandleImagePaths[i], true))
            mHandleImageKeys.push_back (key);
        else
            mHandleImageKeys.emplace_back();
    }
}

// Null tells cpaintOverChildren to draw the plain handle instead.
const juce::Image* RangeSelector::handleImage (std::size_t index) const
{
    if (index >= mHandleImageKeys.size() || mHandleImageKeys[index].empty())
        return nullptr;
    const auto* image = GetImage (mHandleImageKeys[index]);
    return image != nullptr && image->isValid() ? image : nullptr;
}

float RangeSelector::valueOf (unsigned paramId) const
{
    return GetParameterController (paramId)->GetValue();
}

void RangeSelector::UpdateAfterChildrenLoading()
{
    // A selector named "Zone" needs a child named "Zone_Child".
    const std::string name = getName().toStdString() + "_Child";
    mKeyboard = GetChild (name, false, 0);
    if (mKeyboard == nullptr)
        QUORVEL_THROW ("Midi Zone should have a keyboard child name " + name);
    // The second argument extends listening to components nested in the keyboard.
    mKeyboard->addMouseListener (this, true);
}

void RangeSelector::InitAfterAllGUILoaded (SmartComponent*)
{
    // At least 1, because the width is divided by this value.
    mReferenceWidth = std::max (1, getWidth());
    // Bounds set before this moment were measured against no reference: the
    // reach starts again from its value at the loaded size.
    mHitTolerance = static_cast<float> (getWidth()) * 10.0f / static_cast<float> (mReferenceWidth);
}

void RangeSelector::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // The reach grows with the width: a reference of 400 and a width of 600 give 15 pixels instead
    // of 10.
    mHitTolerance = static_cast<float> (getWidth()) * 10.0f / static_cast<float> (mReferenceWidth);
}

float RangeSelector::ConvertParamValueToPositionX (unsigned paramId) const
{
    if (mKeyboard == nullptr)
        return 0.0f;
    // Values 0 and 1 fall on the keyboard's first and last pixel columns. With the keyboard at x =
    // 20 and 401 wide, 0.5 gives 220.
    return valueOf (paramId) * static_cast<float> (mKeyboard->getWidth() - 1) + static_cast<float> (mKeyboard->getX());
}

float RangeSelector::ConvertPositionXToParamValue (unsigned, float x) const
{
    // A width of 1 would divide by zero below.
    if (mKeyboard == nullptr || mKeyboard->getWidth() <= 1)
        return 0.0f;
    const double v = (static_cast<double> (x) - mKeyboard->getX()) / static_cast<double> (mKeyboard->getWidth() - 1);
    // Positions beyond the keyboard stop at its ends. In the 401-pixel example, x = 120 gives 0.25
    // and x = 500 gives 1.
    return static_cast<float> (std::clamp (v, 0.0, 1.0));
}

void RangeSelector::setKeyboardDrawing (bool allowed)
{
    // The cast yields null when there is no keyboard or it is of another type, and the call is
    // then skipped.
    if (auto* drawable = dynamic_cast<IDrawableComponent*> (mKeyboard))
        drawable->SetDrawingAllowed (allowed);
}

void RangeSelector::mouseDown (const juce::MouseEvent& e)
{
    mDragging = false;
    const float x = e.position.x;
    if (e.position.y > static_cast<float> (kHandleBand))
        return;
    // The start is tested first and wins when both handles are within reach. Dragging it to the
    // right can still move the stop, through the switch in mouseDrag.
    if (std::fabs (x - ConvertParamValueToPositionX (GetStartId())) < mHitTolerance)
        mCurrentParamId = GetStartId();
    else if (std::fabs (x - ConvertParamValueToPositionX (GetStopId())) < mHitTolerance)
        mCurrentParamId = GetStopId();
    else
        return;
    mDragging = true;
    setKeyboardDrawing (false);
}

void RangeSelector::mouseDrag (const juce::MouseEvent& e)
{
    if (mDragging)
    {
        // With the start at 0.3 and the stop at 0.5, dragging the start to 0.6 makes the stop the
        // current parameter. The stop receives 0.6, the start keeps its last value, and the drag
        // continues with the stop.
        const float v = ConvertPositionXToParamValue (mCurrentParamId, e.position.x);
        // The handles never cross: pushing one past the other takes the other along.
        if (mCurrentParamId == GetStartId() && v > valueOf (GetStopId()))
            mCurrentParamId = GetStopId();
        else if (mCurrentParamId == GetStopId() && valueOf (GetStartId()) > v)
            mCurrentParamId = GetStartId();
        logger().buildLog ("gui", eLogNotice, "Drag (", getName().toStdString(), ": val = ", v, " for param ",
                           mCurrentParamId);
        NotifyCurrentParamIdModified (v);
    }
    repaint();
}

void RangeSelector::mouseUp (const juce::MouseEvent&)
{
    mDragging = false;
    // Drawing is allowed again after each release, even when no handle was held.
    setKeyboardDrawing (true);
}

void RangeSelector::NotifyCurrentParamIdModified (float v)
{
    const float value = ClampUnit (v);
    // The callable reads mCurrentParamId, so callers set it beforehand.
    ParameterGesture::Once (*this, GetParameterController (mCurrentParamId), [this, value]
                            { NotifyControllerThatOneParameterChange (mCurrentParamId, value, false); });
}

void RangeSelector::copySplitValue (unsigned targetId, unsigned splitId)
{
    // The target must be set first, since the notification writes to the current parameter.
    mCurrentParamId = targetId;
    NotifyCurrentParamIdModified (valueOf (splitId));
}

void RangeSelector::UpdateViewFromModel (unsigned paramId)
{
    // The stop is tested first, so if both splits share one id, only the stop follows it.
    if (mSplitStopId && paramId == *mSplitStopId)
        copySplitValue (GetStopId(), paramId);
    else if (mSplitStartId && paramId == *mSplitStartId)
        copySplitValue (GetStartId(), paramId);
    repaint();
}

void RangeSelector::cpaintOverChildren (juce::Graphics& g) const
{
    if (mKeyboard == nullptr)
        return;
    const int width = getWidth();
    const int height = getHeight();
    g.setColour (juce::Colours::darkgrey.withAlpha (0.5f));
    const auto startX = static_cast<int> (ConvertParamValueToPositionX (GetStartId()));
    const auto stopX = static_cast<int> (ConvertParamValueToPositionX (GetStopId()));
    // Shades what lies outside the range. In a width of 400 with handles at 100 and 300, columns 0
    // to 99 and 300 to 399 are darkened.
    g.fillRect (0, 0, startX, height);
    g.fillRect (stopX, 0, width - stopX, height);

    for (std::size_t index = 0; index < 2; ++index)
    {
        const int h = index == 0 ? startX : stopX;
        if (const auto* image = handleImage (index))
        {
            // The start picture begins at its handle and the stop picture ends at its own. Both
            // are then shifted inside the component: a 20-pixel picture at 395 of 400 moves to
            // 380. The limit at 0 comes last, so it wins when the picture is wider than the
            // component.
            int left = index == 0 ? h : h - image->getWidth();
            left = std::min (left, width - image->getWidth());
            left = std::max (left, 0);
            g.drawImage (*image, left, 0, image->getWidth(), height, 0, 0, image->getWidth(), image->getHeight());
            continue;
        }
        g.setColour (mSelectorColour);
        juce::Path triangle;
        // The tip reaches down to kHandleBand, the same depth within which mouseDown accepts a
        // press.
        triangle.addTriangle (static_cast<float> (h - 7), 0.0f, static_cast<float> (h + 7), 0.0f,
                              static_cast<float> (h), static_cast<float> (kHandleBand));
        g.fillPath (triangle);
        g.drawVerticalLine (h, 0.0f, static_cast<float> (height));
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
