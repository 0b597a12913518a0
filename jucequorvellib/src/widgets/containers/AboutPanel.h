#pragma once

#include "widgets/containers/ATopLevelComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The about box: fills its text children with the product's version, name,
    build architecture and build time, and closes on a click on its backdrop. */
class AboutPanel : public ATopLevelComponent
{
public:
    explicit AboutPanel (const std::string& title);

    /** Places the backdrop, then gives every empty "<title>_Version",
        "_Name", "_BuildArch" and "_BuildTime" descendant its text. */
    void UpdateAfterChildrenLoading() override;
    /** Any click on the backdrop closes the panel. */
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;

    JUCE_DECLARE_NON_COPYABLE (AboutPanel)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
