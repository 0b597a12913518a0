#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/containers/WebPageView.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Shows the web page of its "url" inside the editor ("webbrowser"). The page
    view exists only while the element is visible: it is made and sent to the
    stored address when the element is shown, and destroyed when it is hidden,
    so nothing stays loaded off screen. Every page about to load (links
    followed inside the page included) is logged and published through
    "newurl"; the stored address stays the one last set. Message thread only. */
class WebBrowser : public DeclarativeUI::SmartComponent
{
public:
    static const std::string sTagNode;
    static const std::string sSignal_NewUrl;
    static const std::string sLoadingText;

    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);

    explicit WebBrowser (const std::string& name);
    ~WebBrowser() override;

    /** Stores the address and, while the page is shown, goes there. */
    void SetUrl (const std::string& url) override;
    /** The same, sending headers with that request. */
    void SetUrl (const std::string& url, const std::vector<std::string>& headers);
    /** Emits "newurl". */
    void NewUrlToLoad (const std::string& url);

    void visibilityChanged() override;
    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;

    /** The page view while the element is visible, else null. */
    IWebPageView* GetPageView() const { return mPageView.get(); }
    const std::string& GetUrl() const { return mUrl; }

private:
    bool pageAboutToLoad (const std::string& url);
    void destroyPageView();

    std::unique_ptr<IWebPageView> mPageView;
    DeclarativeUI::SignalOf<void (const std::string&)> mNewUrl;

    JUCE_DECLARE_NON_COPYABLE (WebBrowser)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
