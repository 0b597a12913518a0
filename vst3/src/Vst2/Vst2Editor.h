#pragma once

#include "Vst2/Vst2RunLoop.h"
#include "Vst2/Vst2Types.h"

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace Quorvel
{
/** The plug-in's VST3 view, shown to a VST2 host: the editor opcodes become
    the view's calls, the adapter is the view's plug frame, and the frame lends
    the view a run loop (Vst2RunLoop) that the host's idle calls drive.

    The view is created when the host first asks for the editor's size or opens
    it, and released when the host closes it. Every call comes from the host's
    UI thread, which serves the plug-in's message-thread work while the editor
    is open; resizes the plug-in asks for go to the host as audioMasterSizeWindow
    when the host says it can size its window. */
class Vst2Editor final : public Steinberg::IPlugFrame
{
public:
    Vst2Editor (Steinberg::Vst::IEditController& controller, _fstEffect* effect, Vst2HostCallback host);
    ~Vst2Editor();

    /** effEditGetRect: writes the address of the view's size at ptr (an ERect**); 1, or 0 without a view. */
    long getRect (void* ptr);
    /** effEditOpen: the view in the host's X window; false (logged) when it cannot be shown there. */
    bool open (void* window);
    /** effEditIdle: the plug-in's events and timers that are due. */
    void idle();
    /** effEditClose; nothing when the editor is not open. */
    void close();

    bool isOpen() const noexcept { return mOpen; }

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    // Owned by the adapter, which releases the view before it goes.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    /** The host's ERect, as Debian's fst header lays it out. */
    struct Rect
    {
        short top = 0;
        short left = 0;
        short bottom = 0;
        short right = 0;
    };

private:
    bool makeView();
    void releaseView();
    long callHost (int opcode, int index, long value, void* ptr) const;

    Steinberg::Vst::IEditController& mController;
    _fstEffect* mEffect;
    Vst2HostCallback mHost;
    Vst2RunLoop mRunLoop;
    Steinberg::IPtr<Steinberg::IPlugView> mView;
    Rect mRect;
    bool mOpen = false;

    Vst2Editor (const Vst2Editor&) = delete;
    Vst2Editor& operator= (const Vst2Editor&) = delete;
};

} // namespace Quorvel
