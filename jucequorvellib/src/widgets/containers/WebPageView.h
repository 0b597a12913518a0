#pragma once

#include "DeclarativeUI/PlatformSeam.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The area that shows a web page inside an element. Before it loads any page
    (the first one included) it asks its owner, which may refuse. */
class IWebPageView : public juce::Component
{
public:
    /** Asked with each address about to load; false cancels that load. */
    using PageAboutToLoad = std::function<bool (const std::string& url)>;

    /** Loads the address, sending the given request headers. */
    virtual void GoToUrl (const std::string& url, const std::vector<std::string>& headers) = 0;
};

/** Makes the page views of the web view elements. */
class IWebPageViewFactory
{
public:
    virtual ~IWebPageViewFactory() = default;
    virtual std::unique_ptr<IWebPageView> Create (IWebPageView::PageAboutToLoad pageAboutToLoad) = 0;
};

/** Stands in for an embedded browser where this build has none: it takes each
    address as a browser would (asking first) and shows it as plain text
    instead of loading it, so nothing is fetched from the network. */
class PlaceholderWebPageView : public IWebPageView
{
public:
    explicit PlaceholderWebPageView (PageAboutToLoad pageAboutToLoad);

    void GoToUrl (const std::string& url, const std::vector<std::string>& headers) override;
    void paint (juce::Graphics& g) override;

    /** The last address accepted, empty before the first. */
    const std::string& GetShownUrl() const { return mShownUrl; }

private:
    PageAboutToLoad mPageAboutToLoad;
    std::string mShownUrl;

    JUCE_DECLARE_NON_COPYABLE (PlaceholderWebPageView)
};

class PlaceholderWebPageViewFactory : public IWebPageViewFactory
{
public:
    std::unique_ptr<IWebPageView> Create (IWebPageView::PageAboutToLoad pageAboutToLoad) override;
};

/** Where the web view elements get their page views; tests install a fake. */
using WebPageViewSeam = DeclarativeUI::PlatformSeam<IWebPageViewFactory, PlaceholderWebPageViewFactory>;

} // namespace JuceQuorvelLib
} // namespace Quorvel
