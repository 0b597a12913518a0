// SmartComponent's painting, OpenGL placement and input handling; the element
// itself (children, bounds, visibility, images, state) is in SmartComponent.cpp.

#include "DeclarativeUI/SmartComponent.h"

#include "DeclarativeUI/DisplayInfo.h"
#include "DeclarativeUI/GLCalls.h"
#include "DeclarativeUI/ShownInWindow.h"
#include "DeclarativeUI/UrlOpener.h"
#include "QuorvelImageManager.h"

#include "CLog.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
//==============================================================================
// Painting

namespace
{
/** Leaves out of g what the OpenGL elements below owner cover: the context
    draws the components' picture over its own rendering, so a background
    painted there would hide it. */
void excludeOpenGLElements (juce::Graphics& g, const juce::Component& owner, const juce::Component& below)
{
    // Walks the tree below owner and skips hidden subtrees whole, since they cover nothing. Every
    // cut is converted to owner's coordinates, because g draws in those however deep the child
    // lies. The walk stops at an OpenGL element, whose area is already cut out, and goes on
    // through other components, SmartComponent or not.
    for (auto* child : below.getChildren())
    {
        if (! child->isVisible())
            continue;
        const auto* element = dynamic_cast<const SmartComponent*> (child);
        if (element != nullptr && element->IsUsingOpenGL())
            g.excludeClipRegion (owner.getLocalArea (child, child->getLocalBounds()));
        else
            excludeOpenGLElements (g, owner, *child);
    }
}
} // namespace

// The holder can exist without a context, so both pointers are tested; painting stays on the
// ordinary path until both are set.
bool SmartComponent::drawsThroughOpenGL() const noexcept
{
    return mGLContext != nullptr && mGLContext->context != nullptr;
}

void SmartComponent::paint (juce::Graphics& g)
{
    // Refreshed on each paint. The toolkit paints parents before children, so the parent's flag is
    // already up to date and a snapshot anywhere above reaches all SmartComponents linked below
    // it.
    if (auto* parent = dynamic_cast<SmartComponent*> (getParentComponent()))
        mParentDrawnAsImage = parent->mDrawnAsImage || parent->mParentDrawnAsImage;

    // The snapshot was taken with the children in it, so it stands for the whole subtree and
    // nothing else is drawn here.
    if (mDrawnAsImage)
    {
        g.drawImage (mSnapshot, getLocalBounds().toFloat());
        return;
    }
    if (drawsThroughOpenGL())
    {
        // An element that renders by OpenGL paints nothing here, as its picture would cover its
        // own rendering.
        if (mUsingOpenGL)
            return;
        excludeOpenGLElements (g, *this, *this);
    }
    // Under an ancestor shown as a snapshot this element is already part of that picture, so
    // painting it again would draw it twice.
    if (! mParentDrawnAsImage)
        cpaint (g);
}

void SmartComponent::paintOverChildren (juce::Graphics& g)
{
    // The snapshot already contains what is painted over the children.
    if (! mDrawnAsImage)
        cpaintOverChildren (g);
}

void SmartComponent::DrawAsImage (bool on)
{
    // Taken before mDrawnAsImage is set, since the snapshot runs paint, which would otherwise draw
    // the old picture instead of the live content. At a display scale of 2, an element of 100 by
    // 50 gives an image of 200 by 100, which paint fits back into the local bounds.
    if (on)
        mSnapshot = createComponentSnapshot (getLocalBounds(), true, DisplayInfo::Get().GetMainDisplayScale());
    mDrawnAsImage = on;
    setPaintingIsUnclipped (on);
}

// The graphics object draws into the image, so it is dropped before the image is replaced and
// created after the new one. The sides are at least 1 because a juce::Image needs a positive size,
// even when the element has none yet.
void SmartComponent::InitDrawBuffers()
{
    mDrawBufferGraphics.reset();
    mDrawBuffer = std::make_unique<juce::Image> (juce::Image::ARGB, std::max (getWidth(), 1),
                                                 std::max (getHeight(), 1), true);
    mDrawBufferGraphics = std::make_unique<juce::Graphics> (*mDrawBuffer);
}

// Each call starts a fresh, cleared buffer, so earlier drawing is lost. The component owns the
// result: the pointer is valid until the next call, InitDrawBuffers or ResetDrawBuffers.
juce::Graphics* SmartComponent::GetGraphicsForPaint()
{
    InitDrawBuffers();
    return mDrawBufferGraphics.get();
}

// Graphics first, then the image it refers to. With no buffer left, cpaint goes back to drawing
// the layers itself.
void SmartComponent::ResetDrawBuffers()
{
    mDrawBufferGraphics.reset();
    mDrawBuffer.reset();
}

void SmartComponent::enablementChanged()
{
    juce::Component::enablementChanged();
    // cpaint shows the hover colour on enabled elements only, so the look may change with this
    // state.
    repaint();
}

// Draws from back to front: background colour, image, border, text, drawables, then the foreground
// colour over everything. A valid draw buffer replaces all of these layers.
void SmartComponent::cpaint (juce::Graphics& g) const
{
    const int width = getWidth(), height = getHeight();
    if (mDrawBuffer != nullptr && mDrawBuffer->isValid())
    {
        g.drawImage (*mDrawBuffer, 0, 0, width, height, 0, 0, width, height);
        return;
    }

    const bool over = IsMouseOver();
    if (over && isEnabled())
        DrawRectangleBackground (g, isMouseButtonDown(), over, mHoverColour);
    else
        DrawRectangleBackground (g, isMouseButtonDown(), false, juce::Colours::transparentWhite);

    const juce::Image* image = GetImage (sImageKey_Background);
    const juce::Image* hover = GetImage (sImageKey_BackgroundHover);
    std::string imagePath;
    // Drawables are fetched from the manager by path, not by key, so the path behind the
    // background key is needed. It stays empty if no such entry exists.
    for (const auto& entry : mImages)
        if (entry.key == sImageKey_Background)
            imagePath = entry.path;

    auto* manager = QuorvelImageManager::GetInstance();
    if (QuorvelImageManager::IsDrawable (imagePath))
    {
        if (juce::Drawable* drawable = manager->GetDrawable (imagePath))
        {
            g.setColour (mTextColour);
            // Black parts take the text colour for this one draw. The drawable belongs to the
            // manager and is fetched again by path next time, so the colour is put back
            // afterwards; otherwise the next replacement would find no black to change.
            drawable->replaceColour (juce::Colours::black, mTextColour);
            drawable->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
            drawable->replaceColour (mTextColour, juce::Colours::black);
        }
    }
    else if (hover != nullptr && hover->isValid() && over)
    {
        g.drawImage (*hover, getLocalBounds().toFloat());
    }
    else if (image != nullptr && image->isValid())
    {
        g.drawImage (*image, getLocalBounds().toFloat());
    }

    DrawRectangleBorder (g);
    DrawText (g);
    for (const auto& drawable : mDrawables)
        drawable->cpaintDrawable (g);
    // transparentWhite is the mark for no foreground colour and skips this layer.
    if (mForegroundColour != juce::Colours::transparentWhite)
        DrawRectangleBackground (g, isMouseButtonDown(), over, mForegroundColour);
}

//==============================================================================
// OpenGL

void SmartComponent::InitQuorvelContext()
{
    // Copies the parent's holder even if it is null, and does not go on to the children, so a tree
    // has to be initialised from the top down.
    if (auto* parent = dynamic_cast<SmartComponent*> (getParentComponent()))
        mGLContext = parent->mGLContext;
}

// A parent without a holder, or no parent at all, leaves the present one in place.
void SmartComponent::parentHierarchyChanged()
{
    juce::Component::parentHierarchyChanged();
    // A panel built apart and added to a tree that already draws with OpenGL
    // (a slot's panel after an instrument change) draws through the tree's
    // context too; the toolkit calls this for the whole moved subtree, parents
    // first.
    if (auto* parent = dynamic_cast<SmartComponent*> (getParentComponent()))
        if (parent->mGLContext != nullptr)
            mGLContext = parent->mGLContext;
}

// Passes the notice down through SmartComponent children. Any other component in between ends that
// branch, so elements beneath it are not told; OpenGLContextClosing travels the same way.
void SmartComponent::NewOpenGLContextCreated()
{
    for (auto* child : getChildren())
        if (auto* element = dynamic_cast<SmartComponent*> (child))
            element->NewOpenGLContextCreated();
}

void SmartComponent::OpenGLContextClosing()
{
    for (auto* child : getChildren())
        if (auto* element = dynamic_cast<SmartComponent*> (child))
            element->OpenGLContextClosing();
}

// Walks the tree from parent to child and sets the viewport for each OpenGL child before
// descending into it. Children that don't use OpenGL are entered too, so that those nested deeper
// are reached. A component not shown in a window ends its whole branch.
void SmartComponent::RenderOpenGLWithinParentContext()
{
    if (! IsShownInWindow (*this))
        return;
    for (auto* child : getChildren())
    {
        auto* element = dynamic_cast<SmartComponent*> (child);
        if (element == nullptr)
            continue;
        if (mGLContext == nullptr)
            return;
        if (element->mUsingOpenGL)
        {
            const juce::Component* host = mGLContext->host;
            if (host == nullptr)
                return;
            // Screen positions are subtracted to get the place inside the host, however many
            // components lie in between.
            const int x = element->getScreenX() - host->getScreenX();
            const int top = element->getScreenY() - host->getScreenY();
            if (x > host->getWidth() || top > host->getHeight())
                return;
            auto& gl = GLCalls::Get();
            gl.ClearColour (0.0f, 0.0f, 0.0f, 1.0f);
            // OpenGL counts y from the bottom edge, the toolkit from the top. In a host 400 high,
            // an element 100 high at top 50 starts at 400 - 50 - 100 = 250.
            gl.Viewport (x, host->getHeight() - top - element->getHeight(), element->getWidth(),
                         element->getHeight());
        }
        element->RenderOpenGLWithinParentContext();
    }
}

//==============================================================================
// Input

void SmartComponent::logMouse (const char* prefix, const juce::MouseEvent& e) const
{
    auto& log = logger();
    // Tested first, so that frequent events such as mouse moves don't build strings nobody will
    // log.
    if (log.isLevelActive ("gui_event", eLogInfo))
        log.buildLog ("gui_event", eLogInfo, prefix, GetInfoBounds (e.x, e.y), " on component ",
                      getName().toStdString());
}

// The signals fire even for a disabled element; the URL and the listeners require it to be
// enabled.
void SmartComponent::mouseDown (const juce::MouseEvent& e)
{
    mSignalMouseDown (getName().toStdString());
    mSignalMouseDownVoid();
    logMouse ("Down ", e);
    if (! isEnabled())
        return;
    if (! mUrl.empty())
    {
        const juce::URL url (juce::String::fromUTF8 (mUrl.c_str()));
        if (url.isWellFormed())
            UrlOpener::Get().Open (url);
    }
    // The flag picks the moment of the click. When set, listeners get clicked and then pressed
    // here, and released in mouseUp; when clear, they get pressed here, then clicked and released
    // in mouseUp. Either way a full press and release reports one click.
    if (mTriggerOnMouseDown)
        forEachListener ([this, &e] (ISmartComponentListener& l)
                         { l.onSmartComponentClicked (this, e); });
    forEachListener ([this, &e] (ISmartComponentListener& l)
                     { l.onSmartComponentPressed (this, e); });
}

void SmartComponent::mouseUp (const juce::MouseEvent& e)
{
    mSignalMouseUpVoid();
    logMouse ("Up ", e);
    if (! isEnabled())
        return;
    if (! mTriggerOnMouseDown)
        forEachListener ([this, &e] (ISmartComponentListener& l)
                         { l.onSmartComponentClicked (this, e); });
    forEachListener ([this, &e] (ISmartComponentListener& l)
                     { l.onSmartComponentReleased (this, e); });
}

void SmartComponent::mouseMove (const juce::MouseEvent& e)
{
    logMouse ("Move ", e);
    if (isEnabled())
        forEachListener ([this, &e] (ISmartComponentListener& l)
                         { l.onSmartComponentMouseMove (this, e); });
}

void SmartComponent::mouseDrag (const juce::MouseEvent& e)
{
    logMouse ("Drag ", e);
    if (isEnabled())
        forEachListener ([this, &e] (ISmartComponentListener& l)
                         { l.onSmartComponentDrag (this, e); });
    // Sent even when the element is disabled, after the listeners. The value is relative to this
    // component, so a drag past its edges gives a negative y or one above its height.
    mSignalComponentDraggedY (e.y);
}

// Enter and exit reach listeners whether or not the element is enabled, so one that tracks
// hovering still gets the exit if the element is disabled in between.
void SmartComponent::mouseEnter (const juce::MouseEvent& e)
{
    logMouse ("Enter ", e);
    forEachListener ([this, &e] (ISmartComponentListener& l)
                     { l.onSmartComponentEntry (this, e); });
}

void SmartComponent::mouseExit (const juce::MouseEvent& e)
{
    logMouse ("Exit ", e);
    forEachListener ([this, &e] (ISmartComponentListener& l)
                     { l.onSmartComponentExit (this, e); });
}

void SmartComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    mSignalMouseDoubleClickVoid();
    logMouse ("Double Click ", e);
    forEachListener ([this, &e] (ISmartComponentListener& l)
                     { l.onSmartComponentDoubleClicked (this, e); });
}

// Lets the arrow keys move the element: keyPressed acts only while mIsMoving is set, and the keys
// arrive only with the keyboard focus. The earlier focus wish is saved before it is overwritten,
// so each call needs its StopMoving; a second call in a row would save true.
void SmartComponent::StartMoving()
{
    mIsMoving = true;
    mWantedKeyboardFocus = getWantsKeyboardFocus();
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
    mForegroundColour = juce::Colours::red.withAlpha (0.3f);
    SetBorderColor (juce::Colours::red);
    SetBorderThickness (1.0f);
    SetDisplayBorder (true);
    mMoveStartX = getX();
    mMoveStartY = getY();
    repaint();
}

void SmartComponent::StopMoving()
{
    mIsMoving = false;
    if (! mWantedKeyboardFocus)
    {
        // The wish is withdrawn before the grab, so the toolkit looks for another component to
        // take the focus instead of leaving it here.
        setWantsKeyboardFocus (false);
        grabKeyboardFocus();
    }
    mForegroundColour = juce::Colours::transparentBlack;
    SetDisplayBorder (false);
    repaint();
}

// Moves the element by one pixel per arrow key and keeps it inside the parent. Returning false,
// when not moving or for other keys, lets the key go on to other handlers.
bool SmartComponent::keyPressed (const juce::KeyPress& key)
{
    if (! mIsMoving)
        return false;
    const auto* parent = getParentComponent();
    const int parentWidth = parent != nullptr ? parent->getWidth() : getWidth();
    const int parentHeight = parent != nullptr ? parent->getHeight() : getHeight();
    int x = getX(), y = getY();
    const int code = key.getKeyCode();
    // In a parent 100 high, an element 30 high can go down to y 70, where the down key gives
    // min(70, 71) = 70. If the element is larger than the parent the limit is negative, and the
    // outer max holds it at 0.
    if (code == juce::KeyPress::upKey)
        y = std::max (0, std::min (parentHeight - getHeight(), y - 1));
    else if (code == juce::KeyPress::downKey)
        y = std::max (0, std::min (parentHeight - getHeight(), y + 1));
    else if (code == juce::KeyPress::leftKey)
        x = std::max (0, std::min (parentWidth - getWidth(), x - 1));
    else if (code == juce::KeyPress::rightKey)
        x = std::max (0, std::min (parentWidth - getWidth(), x + 1));
    else
        return false;

    setTopLeftPosition (x, y);
    // Gives the parent the new place along with the unchanged size, since setTopLeftPosition alone
    // goes through the toolkit and not through this call.
    if (auto* element = dynamic_cast<SmartComponent*> (getParentComponent()))
        element->UpdateChildRelBounds (this, x, y, getWidth(), getHeight());
    return true;
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
