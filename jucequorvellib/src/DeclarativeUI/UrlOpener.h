#pragma once

#include "DeclarativeUI/PlatformSeam.h"

#include <juce_core/juce_core.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** Opens a web address for the user; tests record the request instead. */
class IUrlOpener
{
public:
    virtual ~IUrlOpener() = default;
    virtual bool Open (const juce::URL& url) = 0;
};

/** The default browser of the desktop. */
class BrowserUrlOpener : public IUrlOpener
{
public:
    bool Open (const juce::URL& url) override { return url.launchInDefaultBrowser(); }
};

using UrlOpener = PlatformSeam<IUrlOpener, BrowserUrlOpener>;

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
