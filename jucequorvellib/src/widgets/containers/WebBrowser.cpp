#include "widgets/containers/WebBrowser.h"

#include "CLog.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string WebBrowser::sTagNode = "webbrowser";
const std::string WebBrowser::sSignal_NewUrl = "newurl";
const std::string WebBrowser::sLoadingText = "Loading...";

SmartComponent* WebBrowser::Create (const void*, const std::string& title, const SShared&)
{
    return new WebBrowser (title);
}

WebBrowser::WebBrowser (const std::string& name)
    : SmartComponent (name)
{
    SetBackgroundColor (juce::Colours::white);
    SetText (sLoadingText);
    RegisterSignal<void (const std::string&)> (sSignal_NewUrl, e_void_string, &mNewUrl);
}

WebBrowser::~WebBrowser()
{
    destroyPageView();
    mNewUrl.disconnect_all_slots();
}

void WebBrowser::SetUrl (const std::string& url)
{
    SetUrl (url, {});
}

void WebBrowser::SetUrl (const std::string& url, const std::vector<std::string>& headers)
{
    SmartComponent::SetUrl (url);
    if (mPageView == nullptr || mUrl.empty())
        return;
    mPageView->GoToUrl (mUrl, headers);
    mPageView->repaint();
}

void WebBrowser::NewUrlToLoad (const std::string& url)
{
    mNewUrl (url);
}

bool WebBrowser::pageAboutToLoad (const std::string& url)
{
    logger().buildLog ("gui", eLogError, "[WebBrowser] Trying to load url ", url);
    NewUrlToLoad (url);
    return true;
}

void WebBrowser::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (isVisible() && mPageView == nullptr)
    {
        // The view calls back while this element lives: it is destroyed first.
        mPageView = WebPageViewSeam::Get().Create ([this] (const std::string& url)
                                                   { return pageAboutToLoad (url); });
        if (mPageView == nullptr)
            return;
        mPageView->setOpaque (false);
        mPageView->setBounds (0, 0, getWidth(), getHeight());
        addAndMakeVisible (mPageView.get());
        if (! mUrl.empty())
            mPageView->GoToUrl (mUrl, {});
    }
    else if (! isVisible())
    {
        destroyPageView();
    }
}

void WebBrowser::destroyPageView()
{
    if (mPageView == nullptr)
        return;
    removeChildComponent (mPageView.get());
    mPageView.reset();
}

void WebBrowser::UpdateAfterChildrenLoading()
{
    if (mPageView == nullptr || mUrl.empty())
        return;
    mPageView->GoToUrl (mUrl, {});
    mPageView->repaint();
}

void WebBrowser::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    if (mPageView != nullptr)
        mPageView->setBounds (0, 0, getWidth(), getHeight());
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
