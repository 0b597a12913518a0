#pragma once

#include "download/BackgroundDownloader.h"
#include "install/Installer.h"
#include "resources/ProductDescription.h"

#include <memory>

namespace Quorvel
{
namespace UpdateManager
{
/** One product of the update manager: what is known of it (the local scan and
    the server's latest release), its installation state, and its downloader.

    Copyable as a snapshot for display: copies share one downloader, which
    goes with the last copy. Only the manager's own record drives downloads
    and installs. */
struct ProductModel
{
    /** A product known only by its key; its installer is not set up yet and
        its downloader is idle. */
    explicit ProductModel (const ProductKey& key)
        : description (key, std::string(), std::string())
        , downloader (std::make_shared<BackgroundDownloader>())
    {
    }

    /** Local record, latest release (version, download URL in permalink, size,
        checksum, OS range) and the aliases that name this product. */
    ProductDescription description;

    /** Status, download file, install options. */
    Installer installer;

    /** The transfer of the installer; never null. */
    std::shared_ptr<BackgroundDownloader> downloader;
};

} // namespace UpdateManager
} // namespace Quorvel
