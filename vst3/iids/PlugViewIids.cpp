// The interface ids of the editor interfaces (the view, its frame and the Linux
// run loop with its handlers). The SDK subset declares them but defines them
// nowhere; a plug-in and a host both need them once.

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

namespace Steinberg
{

DEF_CLASS_IID (IPlugView)
DEF_CLASS_IID (IPlugFrame)
DEF_CLASS_IID (IPlugViewContentScaleSupport)

namespace Linux
{

DEF_CLASS_IID (IEventHandler)
DEF_CLASS_IID (ITimerHandler)
DEF_CLASS_IID (IRunLoop)

} // namespace Linux
} // namespace Steinberg
