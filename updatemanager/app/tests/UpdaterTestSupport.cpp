#include "UpdaterTestSupport.h"

#include <X11/Xlib.h>

namespace Quorvel
{
namespace Updater
{
namespace Testing
{
void IgnoreXErrorsLikeTheProgram()
{
    XSetErrorHandler ([] (::Display*, XErrorEvent*)
                      { return 0; });
}

} // namespace Testing
} // namespace Updater
} // namespace Quorvel
