#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartComponentMover.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;

/** The developer's bar across the top of the editor: the component mover
    (drag any element, edit its attributes) and the buttons "Save" (write the
    moved positions back into the UI XML) and "Rebuild" (build the UI again
    from the XML), whose clicks go to the listener given with SetParent. */
class DebugToolbar : public DeclarativeUI::SmartComponent
{
public:
    static const std::string kSaveButtonName; ///< "Save_Button"
    static const std::string kRebuildButtonName; ///< "Rebuild_Button"
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 30;

    DebugToolbar();
    ~DebugToolbar() override;

    /** Replaces the listener and makes the two buttons again for it; with
        null the toolbar keeps only the mover. */
    void SetParent (DeclarativeUI::ISmartComponentListener* listener);
    /** A button named label + "_Button", placed after those already there. */
    void AddButton (const std::string& label);

    DeclarativeUI::SmartComponentMover& GetComponentMoverRef() { return *mMover; }
    const std::vector<std::unique_ptr<Button>>& GetButtons() const { return mButtons; }

private:
    void removeButtons();

    std::unique_ptr<DeclarativeUI::SmartComponentMover> mMover;
    std::vector<std::unique_ptr<Button>> mButtons;
    DeclarativeUI::ISmartComponentListener* mListener = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DebugToolbar)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
