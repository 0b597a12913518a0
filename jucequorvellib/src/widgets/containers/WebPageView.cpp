#include "widgets/containers/WebPageView.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
PlaceholderWebPageView::PlaceholderWebPageView (PageAboutToLoad pageAboutToLoad)
    : mPageAboutToLoad (std::move (pageAboutToLoad))
{
}

void PlaceholderWebPageView::GoToUrl (const std::string& url, const std::vector<std::string>&)
{
    if (mPageAboutToLoad && ! mPageAboutToLoad (url))
        return;
    mShownUrl = url;
    repaint();
}

void PlaceholderWebPageView::paint (juce::Graphics& g)
{
    if (mShownUrl.empty())
        return;
    // Painted over the element's own white "Loading..." look.
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds());
    g.setColour (juce::Colours::darkgrey);
    g.setFont (14.0f);
    g.drawFittedText ("Web pages are not shown here:\n" + juce::String::fromUTF8 (mShownUrl.c_str()),
                      getLocalBounds().reduced (8), juce::Justification::centred, 4);
}

std::unique_ptr<IWebPageView> PlaceholderWebPageViewFactory::Create (IWebPageView::PageAboutToLoad pageAboutToLoad)
{
    return std::make_unique<PlaceholderWebPageView> (std::move (pageAboutToLoad));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
