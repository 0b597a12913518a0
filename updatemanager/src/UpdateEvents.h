#pragma once

#include "resources/ProductKey.h"

namespace Quorvel
{
namespace UpdateManager
{
/** Raised at the end of every status recomputation: the product list or any
    product's status may have changed. */
struct ProductListChangedEvent
{
};

/** Raised when a product's status changed during a tick, on every tick while
    an install or uninstall stays complete (10 or 13), when a product's
    installer was set up for the first time, and when a finished install was
    collected. */
struct ProductChangedEvent
{
    ProductKey key;
};

/** Raised on every tick while a download runs (progress is the fraction done,
    finished false) and once when it has completed and been verified (progress
    100.0, finished true). */
struct DownloadProgressEvent
{
    ProductKey key;
    double progress = 0.0;
    bool finished = false;
};

/** Raised when a finished install or uninstall was collected; succeeded tells
    whether the product's rescan confirmed it. */
struct InstallFinishedEvent
{
    ProductKey key;
    bool succeeded = false;
};

} // namespace UpdateManager
} // namespace Quorvel
