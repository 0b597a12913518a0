/*
 * Runs one VST3 view behind the VST2 editor calls. getRect and open both obtain the view through
 * makeView, so a size query before opening creates the view that open then attaches. While mOpen
 * is set, idle drives the run loop that the view obtains through queryInterface on this frame;
 * close detaches the view and drops it. A resize goes the other way, from the view through
 * resizeView to the host and back into the view's onSize.
 */
#include "Vst2/Vst2Editor.h"

#include "CLog.h"
#include "Vst2/Vst2Abi.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace Quorvel
{
using namespace Steinberg;

// getRect hands out the address of a Rect that the host reads as an ERect, so size and field
// offsets must agree or the host reads the wrong edges.
static_assert (sizeof (Vst2Editor::Rect) == sizeof (ERect), "the host reads the size as its own ERect");
static_assert (offsetof (Vst2Editor::Rect, top) == offsetof (ERect, top)
                   && offsetof (Vst2Editor::Rect, left) == offsetof (ERect, left)
                   && offsetof (Vst2Editor::Rect, bottom) == offsetof (ERect, bottom)
                   && offsetof (Vst2Editor::Rect, right) == offsetof (ERect, right),
               "the host reads the size as its own ERect");

namespace
{
// Clamps instead of wrapping: a height of 40000 becomes 32767, where a plain cast would make it
// negative.
short toShort (int32 value)
{
    return static_cast<short> (std::clamp<int32> (value, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}
} // namespace

Vst2Editor::Vst2Editor (Vst::IEditController& controller, _fstEffect* effect, Vst2HostCallback host)
    : mController (controller)
    , mEffect (effect)
    , mHost (host)
{
}

Vst2Editor::~Vst2Editor()
{
    // close() does nothing for a view that getRect made but open never attached; releaseView()
    // covers that case.
    close();
    releaseView();
}

long Vst2Editor::callHost (int opcode, int index, long value, void* ptr) const
{
    return mHost != nullptr ? mHost (mEffect, opcode, index, value, ptr, 0.0f) : 0;
}

bool Vst2Editor::makeView()
{
    if (mView)
        return true;
    IPlugView* view = mController.createView (Vst::ViewType::kEditor);
    if (view == nullptr)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "the controller made no editor view for the VST2 host");
        return false;
    }
    // createView returns a view that already carries a reference for the caller; owned() takes
    // that one over without adding another.
    mView = owned (view);
    if (mView->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "the editor view cannot go into an X window");
        releaseView();
        return false;
    }
    return true;
}

void Vst2Editor::releaseView()
{
    if (! mView)
        return;
    // The frame is cleared before the reference is dropped, so a view that someone else still
    // holds keeps no pointer to this object.
    mView->setFrame (nullptr);
    mView = nullptr;
}

long Vst2Editor::getRect (void* ptr)
{
    if (ptr == nullptr || ! makeView())
        return 0;
    ViewRect size{};
    if (mView->getSize (&size) != kResultOk)
        return 0;
    // The host gets a pointer, not a copy, so the size has to live in a member that outlasts this
    // call.
    mRect = {0, 0, toShort (size.getHeight()), toShort (size.getWidth())};
    *static_cast<Rect**> (ptr) = &mRect;
    return 1;
}

bool Vst2Editor::open (void* window)
{
    if (window == nullptr)
        return false;
    // Opening twice detaches the first view and makes a new one. A view that was only made for a
    // size query survives this call and is reused.
    close();
    if (! makeView())
        return false;

    // The frame first: the view tells it its size at once, and the frame's run
    // loop serves the plug-in from the moment the view is attached.
    mView->setFrame (this);
    if (mView->attached (window, kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "the editor view could not be attached to the host's window");
        releaseView();
        return false;
    }
    mOpen = true;
    return true;
}

void Vst2Editor::idle()
{
    if (mOpen)
        mRunLoop.dispatchReady();
}

void Vst2Editor::close()
{
    if (! mOpen)
        return;
    // Cleared before removed(), so that an idle call arriving during the removal dispatches
    // nothing.
    mOpen = false;
    mView->removed();
    releaseView();
}

tresult PLUGIN_API Vst2Editor::resizeView (IPlugView* view, ViewRect* newSize)
{
    // Only the view currently held may resize; a request from one already released is refused.
    if (view == nullptr || newSize == nullptr || view != mView.get())
        return kInvalidArgument;
    const auto width = newSize->getWidth();
    const auto height = newSize->getHeight();
    if (callHost (audioMasterCanDo, 0, 0, const_cast<char*> ("sizeWindow")) != 1)
        return kResultFalse;
    if (callHost (audioMasterSizeWindow, width, height, nullptr) == 0)
        return kResultFalse;
    // Reached only once the host has accepted the size. The host may still hold the address from
    // getRect, so the member is updated before the view lays itself out.
    mRect = {0, 0, toShort (height), toShort (width)};
    return view->onSize (newSize);
}

tresult PLUGIN_API Vst2Editor::queryInterface (const TUID iid, void** obj)
{
    // The run loop is a separate object: the view gets it by asking its frame for IRunLoop, and
    // the request is passed on to the member.
    QUERY_INTERFACE (iid, obj, FUnknown::iid, IPlugFrame)
    QUERY_INTERFACE (iid, obj, IPlugFrame::iid, IPlugFrame)
    if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
        return mRunLoop.queryInterface (iid, obj);
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Quorvel
