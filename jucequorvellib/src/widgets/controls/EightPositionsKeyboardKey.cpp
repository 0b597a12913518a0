/*
 * Implements one clickable part of a keyboard key, which shows one of several position bitmaps and
 * plays a parameter at a velocity. The bitmap index is built from the toggle state and two flags
 * about lower keys; a change of index reloads the image, and that same image then serves both
 * painting and hit-testing. Position paths are stored with the resolution macro still in them and
 * resolved at each load. They must be added in index order before the first refresh, since an
 * index is looked up directly in that list.
 */
#include "widgets/controls/EightPositionsKeyboardKey.h"

#include "DeclarativeUI/ParameterGesture.h"

#include "CException.h"
#include "CLog.h"
#include "QuorvelImageManager.h"
#include "stlutils.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
// The remainder gives the place in the octave: 60 % 12 is 0, a white key, while 61 % 12 is 1, a
// black one. A negative remainder matches no case, so -1 counts as black.
bool IsWhiteKey (int note)
{
    switch (note % 12)
    {
        case 0:
        case 2:
        case 4:
        case 5:
        case 7:
        case 9:
        case 11: return true;
        default: return false;
    }
}

namespace
{
/** Loads a resolved key image: a full path as it is, anything else through the resource folders. */
juce::Image loadKeyImage (const std::string& path)
{
    // An empty path stands for a position without a bitmap and yields a null image before any
    // loader is tried.
    if (path.empty())
        return {};
    const juce::String text (path);
    if (juce::File::isAbsolutePath (text))
    {
        const juce::File file (text);
        return file.existsAsFile() ? juce::ImageCache::getFromFile (file) : juce::Image();
    }
    return QuorvelImageManager::GetInstance()->LoadImageFromFile (path);
}
} // namespace

EightPositionsKeyboardKey::EightPositionsKeyboardKey (const std::string& name, unsigned note,
                                                      const DeclarativeUI::IParameterControllerGenerator* generator,
                                                      int parameterId)
    : ButtonControlled (name, true, generator, parameterId)
    , mNote (note)
    , mParameterId (parameterId)
{
    // The part does its own transparency test in hitTest, against the position bitmap it currently
    // shows.
    SetHoverColour (juce::Colours::transparentWhite);
    mAlphaHitTestDisabled = true;
    SetTriggerOnMouseDown (true);
    if (GetParameterController (static_cast<unsigned> (parameterId))->IsDiscrete())
        throw CException ("Do not use a discrete parameter for EightPositionsKeyboard keys - it makes the top part of "
                          "the keys inactive due to a velocity < 0.5",
                          "EightPositionsKeyboardKey", __LINE__);
}

EightPositionsKeyboardKey::~EightPositionsKeyboardKey() = default;

void EightPositionsKeyboardKey::SetClicked (unsigned velocity)
{
    // Velocity 127 gives 1.0, 64 gives about 0.504 and 0 releases the key. The toggle state is not
    // touched here, because it follows the parameter.
    const float value = static_cast<float> (velocity) / 127.0f;
    auto* controller = GetParameterController (static_cast<unsigned> (mParameterId));
    logger().buildLog ("gui_event", eLogNotice, "EightPositionsKeyboard key clicked, param:", controller->GetName(),
                       " velocity:", value);
    DeclarativeUI::ParameterGesture::Once (*this, controller, [this, value]
                                           { NotifyController (value, true); });
}

void EightPositionsKeyboardKey::AddKeyPositionImage (const std::string& path)
{
    mPositionPaths.push_back (path);
}

std::string EightPositionsKeyboardKey::GetKeyPositionImagePath (int index) const
{
    // The negative test comes first, since the cast to an unsigned size would turn -1 into a huge
    // index.
    if (index < 0 || static_cast<std::size_t> (index) >= mPositionPaths.size())
    {
        logger().buildLog ("internal", eLogError,
                           "[EightPositionsKeyboard] Trying to access an element at an invalid position, mPositionPaths "
                           "size : ",
                           mPositionPaths.size(), " , position : ", index);
        return {};
    }
    const auto& path = mPositionPaths[static_cast<std::size_t> (index)];
    if (path.empty())
        logger().buildLog ("internal", eLogError, "[EightPositionsKeyboard] Position path is an empty string");
    // The macro is filled in on the way out and the stored path stays generic, so a later call
    // picks up a changed resolution. An empty path is logged above but still returned, and loads
    // as a null image.
    return stlutils::replace_all (path, kSizeMacro, QuorvelImageManager::GetInstance()->GetResolution());
}

juce::Image EightPositionsKeyboardKey::GetKeyPositionImage (int index) const
{
    return loadKeyImage (GetKeyPositionImagePath (index));
}

int EightPositionsKeyboardKey::computeImageIndex() const
{
    // Each fact has its own bit, giving 0 to 7: a held key whose lower white key is also held is 1
    // + 4 = 5.
    return (GetToggleState() ? 1 : 0) | (mPreviousBlackKeyPressed ? 2 : 0) | (mPreviousWhiteKeyPressed ? 4 : 0);
}

void EightPositionsKeyboardKey::refreshImage()
{
    const int index = computeImageIndex();
    // The validity test forces the first load, when the index is 0 both before and after. It also
    // means that a missing bitmap is tried again at each refresh.
    if (index != mImageIndex || ! mCurrentImage.isValid())
    {
        mImageIndex = index;
        UpdatePositionImage();
    }
}

void EightPositionsKeyboardKey::SetPreviousWhiteKeyPressed (bool pressed)
{
    if (pressed == mPreviousWhiteKeyPressed)
        return;
    mPreviousWhiteKeyPressed = pressed;
    refreshImage();
}

void EightPositionsKeyboardKey::SetPreviousBlackKeyPressed (bool pressed)
{
    if (pressed == mPreviousBlackKeyPressed)
        return;
    mPreviousBlackKeyPressed = pressed;
    refreshImage();
}

int EightPositionsKeyboardKey::UpdateImageIndex()
{
    // The toggle state has no setter in this class that refreshes the image, so a caller uses this
    // after that state has changed.
    refreshImage();
    return mImageIndex;
}

void EightPositionsKeyboardKey::UpdatePositionImage()
{
    mCurrentImage = GetKeyPositionImage (mImageIndex);
    repaint();
}

bool EightPositionsKeyboardKey::hitTest (int x, int y)
{
    logger().buildLog ("gui_event", eLogNotice, "Down  on component ", getName().toStdString());
    if (! mCurrentImage.isValid())
        return GetBackgroundColor().getAlpha() != 0;
    if (getWidth() <= 0 || getHeight() <= 0)
        return false;
    // The point is scaled from part to bitmap size: in a part 50 wide showing a bitmap 100 wide, x
    // = 20 reads column 40. This must match the stretching done in cpaint, or clicks would miss
    // the drawn shape.
    const double px = std::trunc (x * (static_cast<double> (mCurrentImage.getWidth()) / getWidth()));
    const double py = std::trunc (y * (static_cast<double> (mCurrentImage.getHeight()) / getHeight()));
    if (px < 0.0 || py < 0.0 || px >= mCurrentImage.getWidth() || py >= mCurrentImage.getHeight())
        return false;
    // Pixels with an alpha below 64 of 255 refuse the mouse, so a click there can reach a key
    // lying behind.
    return mCurrentImage.getPixelAt (static_cast<int> (px), static_cast<int> (py)).getAlpha() >= 64;
}

void EightPositionsKeyboardKey::cpaint (juce::Graphics& g) const
{
    if (mCurrentImage.isValid())
        g.drawImage (mCurrentImage, getLocalBounds().toFloat());
}

// The keyboard plays the key from the listener calls; the button's own
// toggling would fight the parameter, which alone decides the state.
void EightPositionsKeyboardKey::mouseDown (const juce::MouseEvent& e)
{
    SmartComponent::mouseDown (e);
}

void EightPositionsKeyboardKey::mouseUp (const juce::MouseEvent& e)
{
    SmartComponent::mouseUp (e);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
