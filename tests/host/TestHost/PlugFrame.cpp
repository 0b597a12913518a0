/*
 * Records the resizes a view asks for and, unless refusing, answers by calling the view's onSize()
 * before returning. Interface queries that the frame does not answer itself go to the lent run
 * loop, if there is one.
 */
#include "TestHost/PlugFrame.h"

#include "TestHost/HostRunLoop.h"

using namespace Steinberg;

namespace Quorvel
{
namespace TestHost
{

PlugFrame::PlugFrame (HostRunLoop* runLoopToLend)
    : runLoop (runLoopToLend)
{
}

tresult PLUGIN_API PlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;

    // Recorded ahead of the refusal check, so refused requests are listed too.
    requests.push_back (*newSize);

    if (refusing)
        return kResultFalse;

    return view->onSize (newSize);
}

tresult PLUGIN_API PlugFrame::queryInterface (const TUID queriedIid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;

    QUERY_INTERFACE (queriedIid, obj, FUnknown::iid, IPlugFrame)
    QUERY_INTERFACE (queriedIid, obj, IPlugFrame::iid, IPlugFrame)

    if (runLoop != nullptr)
        return runLoop->queryInterface (queriedIid, obj);

    *obj = nullptr;
    return kNoInterface;
}

} // namespace TestHost
} // namespace Quorvel
