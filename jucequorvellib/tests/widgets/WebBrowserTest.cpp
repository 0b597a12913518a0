// The web view element over a fake page-view factory: the page exists only
// while the element is visible, every load is announced through "newurl",
// and the stored address is what a new showing returns to. Nothing here
// loads a page from the network.

#include "widgets/FeedbackTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "widgets/containers/WebBrowser.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace FeedbackTests
{
namespace
{
/** A page view that writes down what it was asked to load. */
class FakePageView : public IWebPageView
{
public:
    // The journal and the live pointer belong to the factory, so a test can still read them after
    // the browser has destroyed the page.
    FakePageView (PageAboutToLoad ask, std::vector<std::string>& journal, FakePageView*& live)
        : mAsk (std::move (ask))
        , mJournal (journal)
        , mLive (live)
    {
        mLive = this;
        mJournal.push_back ("created");
    }
    ~FakePageView() override
    {
        // Clearing the pointer lets a test see that the page is gone instead of touching a deleted
        // one.
        mLive = nullptr;
        mJournal.push_back ("destroyed");
    }

    // One entry per request, with each header in brackets: "go URL [X-Test: 1]". The entry is
    // written before permission is asked, so a refused load would be recorded too.
    void GoToUrl (const std::string& url, const std::vector<std::string>& headers) override
    {
        std::string line = "go " + url;
        for (const auto& header : headers)
            line += " [" + header + "]";
        mJournal.push_back (line);
        // An ordered load asks the browser in the same way as a followed link, which is why both
        // end up announced.
        FollowLink (url);
    }

    /** What the page does when the user follows a link in it. */
    void FollowLink (const std::string& url)
    {
        // The callback decides: when it answers false the page keeps its former address.
        if (mAsk (url))
            page = url;
    }

    std::string page;

private:
    PageAboutToLoad mAsk;
    std::vector<std::string>& mJournal;
    FakePageView*& mLive;
};

class FakePageFactory : public IWebPageViewFactory
{
public:
    // Ownership goes to the browser, while the factory keeps a plain pointer to the current page.
    // The journal carries on across pages, so a second showing is appended to the first.
    std::unique_ptr<IWebPageView> Create (IWebPageView::PageAboutToLoad ask) override
    {
        return std::make_unique<FakePageView> (std::move (ask), journal, live);
    }
    std::vector<std::string> journal;
    FakePageView* live = nullptr;
};

class WebBrowserTest : public FeedbackTest
{
protected:
    void SetUp() override
    {
        FeedbackTest::SetUp();
        // The browser is created after the fake factory has been put in place by the member below,
        // so its pages come from there.
        browser = std::make_unique<WebBrowser> ("Manual");
        // The element has a size but stays hidden; each test decides when to show it.
        browser->setBounds (0, 0, 320, 200);
        DeclarativeUI::SignalInfo info;
        ASSERT_TRUE (browser->GetSignal (WebBrowser::sSignal_NewUrl, info));
        // The signal is stored as a pointer to its exact type. Connecting here, before any address
        // is set, means that no announcement is missed.
        boost::any_cast<DeclarativeUI::SignalOf<void (const std::string&)>*> (info.value)
            ->connect ([this] (const std::string& url)
                       { announced.push_back (url); });
    }

    // The order of these members matters. The override refers to the factory, and the browser
    // comes last so that it is destroyed first: a page still shown then writes "destroyed" into a
    // journal that still exists.
    FakePageFactory factory;
    DeclarativeUI::PlatformSeam<IWebPageViewFactory, PlaceholderWebPageViewFactory>::ScopedOverride usingFake{factory};
    TestSupport::LogCapture log;
    std::vector<std::string> announced;
    std::unique_ptr<WebBrowser> browser;
};

TEST_F (WebBrowserTest, PageExistsOnlyWhileVisible)
{
    EXPECT_EQ (browser->GetText(), "Loading...");
    EXPECT_EQ (browser->GetBackgroundColor(), juce::Colours::white);

    browser->SetUrl ("https://example.invalid/manual");
    // An address set while hidden is only stored; the page is created when the element is shown.
    EXPECT_EQ (browser->GetPageView(), nullptr);
    EXPECT_TRUE (factory.journal.empty()) << "hidden: nothing is loaded";
    EXPECT_TRUE (announced.empty());

    browser->setVisible (true);
    ASSERT_NE (factory.live, nullptr);
    EXPECT_EQ (factory.live->getBounds(), juce::Rectangle<int> (0, 0, 320, 200));
    // A child that is not opaque makes JUCE paint the element behind it, so its background and
    // text can show through.
    EXPECT_FALSE (factory.live->isOpaque());
    EXPECT_TRUE (factory.live->isVisible());
    EXPECT_EQ (factory.live->getParentComponent(), browser.get());
    EXPECT_EQ (announced, std::vector<std::string>{"https://example.invalid/manual"});

    browser->setSize (500, 300);
    EXPECT_EQ (factory.live->getBounds(), juce::Rectangle<int> (0, 0, 500, 300)) << "the page follows the element";

    browser->setVisible (false);
    EXPECT_EQ (browser->GetPageView(), nullptr);
    EXPECT_EQ (browser->getNumChildComponents(), 0);
    // A single "go" entry also proves that the resize did not load the page again.
    const std::vector<std::string> journal{"created", "go https://example.invalid/manual", "destroyed"};
    EXPECT_EQ (factory.journal, journal);
}

TEST_F (WebBrowserTest, LinksAreAnnouncedButShowingAgainReturnsToTheStoredAddress)
{
    browser->SetUrl ("https://example.invalid/home");
    browser->setVisible (true);
    // This stands for a click inside the page, which the browser learns of through the callback
    // alone.
    factory.live->FollowLink ("https://example.invalid/page2");
    EXPECT_EQ (factory.live->page, "https://example.invalid/page2");
    EXPECT_EQ (announced.back(), "https://example.invalid/page2");
    // A followed link is announced but does not replace the stored address.
    EXPECT_EQ (browser->GetUrl(), "https://example.invalid/home");

    browser->setVisible (false);
    browser->setVisible (true);
    // Hiding destroyed the first page, so this is a new one and must be fetched again from the
    // factory.
    ASSERT_NE (factory.live, nullptr);
    EXPECT_EQ (factory.live->page, "https://example.invalid/home");
    // The three are home, page2 and home again after the second showing.
    EXPECT_EQ (announced.size(), 3u);
}

TEST_F (WebBrowserTest, NewAddressWhileShownGoesThereWithItsHeaders)
{
    browser->setVisible (true);
    EXPECT_EQ (factory.journal, std::vector<std::string>{"created"}) << "no address yet: nothing to load";
    EXPECT_TRUE (announced.empty());

    browser->SetUrl ("https://example.invalid/a", {"X-Test: 1"});
    // The end of loading goes to the stored address once more. The second journal entry has no
    // bracket, so the headers served just the call that brought them.
    browser->UpdateAfterChildrenLoading();
    const std::vector<std::string> journal{"created", "go https://example.invalid/a [X-Test: 1]",
                                           "go https://example.invalid/a"};
    EXPECT_EQ (factory.journal, journal);
    // Both loads are announced, although they go to the same address.
    EXPECT_EQ (announced.size(), 2u);
}

TEST_F (WebBrowserTest, PlaceholderTakesAddressesWithoutLoadingThem)
{
    std::vector<std::string> asked;
    PlaceholderWebPageView view ([&asked] (const std::string& url)
                                 {
                                     asked.push_back (url);
                                     // Any address containing "refused" is turned down, so one
                                     // view sees both answers.
                                     return url.find ("refused") == std::string::npos; });
    view.GoToUrl ("https://example.invalid/a", {});
    view.GoToUrl ("https://example.invalid/refused", {});
    EXPECT_EQ (asked.size(), 2u);
    // Both addresses were asked about, but the refused one leaves the earlier address in place.
    EXPECT_EQ (view.GetShownUrl(), "https://example.invalid/a");
}

} // namespace
} // namespace FeedbackTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
