/*
 * Darkens the parent behind the about box, fills in its empty text children once they are loaded,
 * and closes on a click it is told of.
 */
#include "widgets/containers/AboutPanel.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
struct SAboutText
{
    const char* suffix;
    const char* text;
};

constexpr SAboutText kAboutTexts[] = {
    {"_Version", "2.1.2.80"},
    {"_Name", "Tone Field 2"},
    {"_BuildArch", "64"},
    {"_BuildTime", "20170703-00h40m02_80"},
};
} // namespace

AboutPanel::AboutPanel (const std::string& title)
    : ATopLevelComponent (title, false, false, false)
{
    SetDarkeningParent (true);
}

void AboutPanel::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    const std::string name = getName().toStdString();
    // For a panel named "About" the first entry looks for "About_Version". A missing child is
    // skipped, and text that is already there is kept.
    for (const auto& entry : kAboutTexts)
        if (auto* child = GetChild (name + entry.suffix, true, 0))
            if (child->GetText().empty())
                child->SetText (entry.text);
}

void AboutPanel::onSmartComponentClicked (DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    Close ({});
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
