#pragma once

#include "HelperTool.h"
#include "SystemTools.h"

namespace Quorvel
{
namespace UpdateManager
{
/** The programs the install steps start (disk-image, unmount, package-installer
    and launcher tools, the mount base) and the helper tool that runs silent
    installs. Process-wide, because the install steps are static operations
    that run on the install thread: set them before the first install. Each
    step reads one consistent copy. */
class InstallerTools
{
public:
    Platform::SystemTools system;
    IPC::HelperToolSettings helper = IPC::HelperToolSettings::Default();

    /** The settings the install steps use from now on. */
    static void Set (const InstallerTools& tools);

    /** A copy of the current settings; the defaults until Set was called. */
    static InstallerTools Get();
};

} // namespace UpdateManager
} // namespace Quorvel
