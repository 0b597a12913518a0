#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SGLContext.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"
#include "graphics/ADrawable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;

/** The base of every element the UI builder creates: a JUCE component that is
    also a drawable (its own background, border and text), a registry of named
    slots and a registry of named signals.

    It owns its named children and re-places them from fractions of its size
    when it is resized; it asks its listeners before it changes visibility; it
    turns mouse and keyboard input into listener callbacks and signals. Message
    thread only, except RenderOpenGLWithinParentContext (the render thread). */
class SmartComponent : public juce::Component
    , public ADrawable
    , public Slots
    , public Signals
{
public:
    static const std::string sSignal_ComponentChanged;
    static const std::string sSignal_MouseDown;
    static const std::string sSignal_MouseDownVoid;
    static const std::string sSignal_MouseUpVoid;
    static const std::string sSignal_MouseDoubleClickVoid;
    static const std::string sSignal_IsVisible;
    static const std::string sSignal_IsNotVisible;
    static const std::string sSignal_HeightChanged;
    static const std::string sSignal_WidthChanged;
    static const std::string sSignal_ComponentDraggedY;
    static const std::string sSignal_ParameterValueChanged;
    static const std::string sSignal_ParameterValueChangedWithParamId;

    static const std::string sSlot_SetSkin;
    static const std::string sSlot_UpdateOnColorChanged;
    static const std::string sSlot_SetText;
    static const std::string sSlot_SetTextColor;
    static const std::string sSlot_SetBackgroundColor;
    static const std::string sSlot_SetBorderColor;
    static const std::string sSlot_OpenComponent;
    static const std::string sSlot_CloseComponent;
    static const std::string sSlot_OpenComponentVoid;
    static const std::string sSlot_CloseComponentVoid;
    static const std::string sSlot_OpenOrCloseVoid;
    static const std::string sSlot_OpenOrClose;
    static const std::string sSlot_CloseOrOpen;
    static const std::string sSlot_SetHeight;
    static const std::string sSlot_SetWidth;
    static const std::string sSlot_SimulateMouseDown;
    static const std::string sSlot_SetEnabled;
    static const std::string sSlot_SetDisabled;
    static const std::string sSlot_Parameter_Switch;
    static const std::string sSlot_Parameter_Reset;
    static const std::string sSlot_Parameter_NotifyAll;
    static const std::string sSlot_Parameter_NotifyFirst;
    static const std::string sSlot_Parameter_NotifyIdx;

    /** Image keys the element itself paints. */
    static const std::string sImageKey_Background;
    static const std::string sImageKey_BackgroundHover;

    /** One owned child and its place as fractions of this element's size. */
    struct SChild
    {
        std::string name;
        std::unique_ptr<SmartComponent> component;
        double relX = 0.0, relY = 0.0, relWidth = 0.0, relHeight = 0.0;
        /** False while the fractions could not be taken (this element had no
            size): the child is then left where it is. */
        bool placeable = true;
    };

    /** A keyed image: the path the image manager keeps it under. */
    struct SImagePath
    {
        std::string key;
        std::string path;
    };

    explicit SmartComponent (const std::string& name);
    ~SmartComponent() override;

    /** Reads the common attributes of a UI XML element (a rapidxml node) into
        element: geometry (expressions over the build context's constants and
        the parent's and previous sibling's bounds), images, colours, flags,
        its own drawing attributes and the drawables of its "graphics" child.
        Throws CException on the first attribute it cannot use; what was
        applied before stays. */
    static void GetSmartComponentAttribute (const void* node, SmartComponent& element, const SShared& context);

    //==============================================================================
    // Children

    /** Takes ownership of child and records its place relative to this element. */
    void AddChildInMap (SmartComponent* child);
    /** Gives up the first child of that name (it stays in the toolkit tree); null when none. */
    SmartComponent* ReleaseChildInMap (const std::string& name);
    /** Deletes every owned child, last first. */
    void RemoveChildren();
    /** The first child of that name, searching the subtree when recursive; callers pass depth 0. */
    SmartComponent* GetChild (std::string name, bool recursive, int depth) const;
    SmartComponent* GetChildByIdx (unsigned index) const;
    std::size_t GetChildCount() const { return mChildren.size(); }
    /** Records new bounds of a child that a widget moved itself. */
    void UpdateChildRelBounds (SmartComponent* child, int x, int y, int w, int h);
    /** The recorded fractions of the first entry holding child, or null. */
    const SChild* GetChildEntry (const SmartComponent* child) const;

    //==============================================================================
    // Bounds

    virtual void ResizeDrawables();
    /** Re-places the children, resizes the drawables, then emits "HeightChanged"
        and "WidthChanged". */
    virtual void BoundsChanged();
    virtual void SetResizing (bool on) { mIsResizing = on; }
    bool IsResizing() const { return mIsResizing; }
    virtual void SetHeight (int h) { setSize (getWidth(), h); }
    virtual void SetWidth (int w) { setSize (w, getHeight()); }
    virtual int GetMaxHeight() { return 2147483647; }
    /** Takes a missing (zero) width or height from the keyed image's file header. */
    virtual void InitBoundsFromImage (const std::string& key);
    std::string GetInfoBounds (int x, int y) const;

    //==============================================================================
    // Visibility

    /** Asks every listener first; any false answer vetoes the change. */
    void setVisible (bool visible) override;
    void setShown (bool shown);
    /** Re-applies the last requested visibility without asking the listeners. */
    void applyRequiredVisibleStatus();
    bool GetRequiredVisible() const { return mRequiredVisible; }
    virtual void Open (const std::string& argument);
    virtual void Close (const std::string& argument);
    virtual void OpenOrClose (int value);
    virtual void CloseOrOpen (int value);

    //==============================================================================
    // Listeners

    void AddListener (ISmartComponentListener* listener);
    void RemoveListener (ISmartComponentListener* listener);

    //==============================================================================
    // Images and drawables

    bool AddImage (const std::string& key, const std::string& path, bool warn);
    /** Registers a strip of numbered frame files; a single image is first cut
        into frameCount frame files beside it. */
    bool AddImageStrip (const std::string& key, const std::string& path, unsigned frameCount);
    void RemoveImage (const std::string& key);
    juce::Image* GetImage (const std::string& key) const;
    juce::Image GetImageFromStrip (const std::string& key, unsigned index) const;
    bool GetImageSize (const std::string& key, int& width, int& height) const;
    bool SetBackgroundImage (const std::string& path, const std::string& = {}, const std::string& = {});
    bool SetBackgroundImageHover (const std::string& path);
    void RemoveBackgroundImage() { RemoveImage (sImageKey_Background); }
    juce::Image* GetBackgroundImage() const { return GetImage (sImageKey_Background); }
    juce::Image* GetBackgroundImageHover() const { return GetImage (sImageKey_BackgroundHover); }
    std::string GetBackgroundImagePath() const;

    /** Takes ownership of an extra drawable, painted after the text in order. */
    void AddDrawable (std::unique_ptr<IDrawable> drawable);
    IDrawable* GetDrawable (const std::string& name) const;
    /** A copy of an ADrawable, DrawableImage or DrawableLine; throws for another type. */
    static std::unique_ptr<IDrawable> CopyDrawable (const IDrawable* drawable);

    //==============================================================================
    // Skin, resolution, colours, state

    virtual void SetSkin (const std::string& skin);
    virtual void ReloadColours();
    virtual void SetResolution (const std::string& name, const std::string& path);
    virtual void UpdateOnColorChanged() {}
    virtual void SetUrl (const std::string& url);
    virtual bool ShouldSaveBounds() const { return mShouldSaveBounds; }
    virtual void SetShouldSaveBounds (bool save) { mShouldSaveBounds = save; }
    virtual bool IsMouseOver() const { return isMouseOver (false); }
    virtual std::map<std::string, std::string> GetStateProperties() const;
    virtual bool SetStateProperties (const std::map<std::string, std::string>& properties);

    void SetHoverColour (const juce::Colour& colour) { mHoverColour = colour; }
    void SetForegroundColour (const juce::Colour& colour) { mForegroundColour = colour; }
    const juce::Colour& GetForegroundColour() const { return mForegroundColour; }
    void SetDisableColour (const juce::Colour& colour) { mDisableColour = colour; }
    const juce::Colour& GetDisableColour() const { return mDisableColour; }
    void SetTriggerOnMouseDown (bool on) { mTriggerOnMouseDown = on; }
    /** Whether listeners hear onSmartComponentClicked at the press rather than at the release. */
    bool IsTriggerOnMouseDown() const { return mTriggerOnMouseDown; }
    const std::string& GetLastChildName() const { return mLastChildName; }

    //==============================================================================
    // Build-time hooks

    virtual void UpdateAfterChildrenLoading() {}
    virtual void InitAfterAllGUILoaded (SmartComponent* /*root*/) {}
    virtual void InitAsynchronouslyAtTheEnd() {}

    //==============================================================================
    // Painting

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    /** The base look: buffer, or background, background image, border, text,
        extra drawables and overlay. */
    virtual void cpaint (juce::Graphics& g) const;
    virtual void cpaintOverChildren (juce::Graphics&) const {}
    /** Paints a snapshot of the element (and its children) instead of itself. */
    void DrawAsImage (bool on);
    bool IsHimOrParentDrawnAsImage() const { return mDrawnAsImage || mParentDrawnAsImage; }
    void InitDrawBuffers();
    /** A graphics context drawing into a fresh off-screen buffer, which cpaint
        shows instead of the normal look until ResetDrawBuffers. */
    juce::Graphics* GetGraphicsForPaint();
    void ResetDrawBuffers();
    void enablementChanged() override;
    void parentHierarchyChanged() override;

    //==============================================================================
    // OpenGL

    bool IsUsingOpenGL() const { return mUsingOpenGL; }
    void SetUsingOpenGL (bool on) { mUsingOpenGL = on; }
    SGLContext* GetGLContext() const { return mGLContext; }
    void SetGLContext (SGLContext* context) { mGLContext = context; }
    /** Copies the parent element's context record. */
    virtual void InitQuorvelContext();
    virtual void NewOpenGLContextCreated();
    virtual void OpenGLContextClosing();
    /** Places each OpenGL child's viewport within the host, then recurses. */
    virtual void RenderOpenGLWithinParentContext();

    //==============================================================================
    // Input

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    /** Arrow keys move the element by one pixel within its parent in move mode. */
    bool keyPressed (const juce::KeyPress& key) override;
    void StartMoving();
    void StopMoving();
    bool IsMoving() const { return mIsMoving; }
    /** Where StartMoving found the element, in its parent. */
    int GetMoveStartX() const { return mMoveStartX; }
    int GetMoveStartY() const { return mMoveStartY; }

    void resized() override;
    void moved() override;

protected:
    bool mIsMoving = false;
    bool mWantedKeyboardFocus = false;
    std::int32_t mMoveStartX = 0;
    std::int32_t mMoveStartY = 0;
    bool mDrawnAsImage = false;
    bool mParentDrawnAsImage = false;
    juce::Image mSnapshot;
    juce::Colour mDisableColour = juce::Colours::darkgrey.withAlpha (0.83f);
    juce::Colour mForegroundColour = juce::Colours::transparentWhite;
    juce::Colour mHoverColour;
    std::string mUrl;
    bool mCheckBounds = true;
    bool mShouldSaveBounds = true;
    bool mUsingOpenGL = false;
    bool mRequiredVisible = true;
    bool mAlphaHitTestDisabled = false;
    float mAlphaHitTestThreshold = 64.0f / 255.0f;
    std::unique_ptr<juce::DropShadowEffect> mDropShadow;
    std::vector<SImagePath> mImages;
    std::unique_ptr<juce::Image> mDrawBuffer;
    std::unique_ptr<juce::Graphics> mDrawBufferGraphics;
    std::vector<std::unique_ptr<IDrawable>> mDrawables;
    bool mTriggerOnMouseDown = false;
    std::set<ISmartComponentListener*> mListeners;
    std::vector<SChild> mChildren;
    SGLContext* mGLContext = nullptr;
    /** True while this element's tree draws with a live OpenGL context. */
    bool drawsThroughOpenGL() const noexcept;
    bool mIsResizing = true;
    std::string mLastChildName;

    SignalOf<void (const std::string&)> mSignalComponentChanged;
    SignalOf<void (const std::string&)> mSignalMouseDown;
    SignalOf<void()> mSignalMouseDownVoid;
    SignalOf<void()> mSignalMouseUpVoid;
    SignalOf<void()> mSignalMouseDoubleClickVoid;
    SignalOf<void()> mSignalIsVisible;
    SignalOf<void()> mSignalIsNotVisible;
    SignalOf<void (int)> mSignalHeightChanged;
    SignalOf<void (int)> mSignalWidthChanged;
    SignalOf<void (int)> mSignalComponentDraggedY;

private:
    /** The signals and slots of every element, described once (see Signals and Slots). */
    static const SharedSignalTable& sharedSignals();
    static const SharedSlotTable& sharedSlots();
    template <void (SmartComponent::*Function) (const std::string&)>
    static boost::any makeTextSlot (Slots& owner);
    template <void (SmartComponent::*Function)()>
    static boost::any makeVoidSlot (Slots& owner);
    template <void (SmartComponent::*Function) (int)>
    static boost::any makeIntSlot (Slots& owner);
    // What the slots call.
    void showText (const std::string& text);
    void showTextColour (const std::string& colour);
    void showBackgroundColour (const std::string& colour);
    void showBorderColour (const std::string& colour);
    void openWithoutArgument() { Open ({}); }
    void closeWithoutArgument() { Close ({}); }
    void toggleOpen();
    void simulateMouseDown();
    void enableWhenPositive (int value) { setEnabled (value > 0); }
    void disableWhenPositive (int value) { setEnabled (value <= 0); }

    /** Calls f on every listener, in address order. */
    template <class Function>
    void forEachListener (Function&& f)
    {
        // A copy, so that a listener may remove itself from inside its callback.
        const auto listeners = mListeners;
        for (auto* listener : listeners)
            f (*listener);
    }
    void logMouse (const char* prefix, const juce::MouseEvent& e) const;
    bool computeFractions (SChild& entry, int x, int y, int w, int h, int parentWidth, int parentHeight) const;
    const SImagePath* findImage (const std::string& key) const;
    bool writeFrameFiles (const juce::Image& image, const std::string& source, unsigned frameCount) const;

    JUCE_DECLARE_NON_COPYABLE (SmartComponent)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
