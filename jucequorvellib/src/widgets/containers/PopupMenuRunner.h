#pragma once

#include "DeclarativeUI/PlatformSeam.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Shows a pop-up menu and waits for the user's answer. The real one runs the
    toolkit's own modal loop; tests install a runner that answers at once and
    records what the menu offered, since nobody can click a real menu there. */
class IPopupMenuRunner
{
public:
    virtual ~IPopupMenuRunner() = default;

    /** The chosen item's id, 0 when the menu was dismissed. */
    virtual int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) = 0;
};

/** The toolkit's synchronous menu (modal loops are enabled in this build). */
class PopupMenuRunner : public IPopupMenuRunner
{
public:
    int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override;
};

/** Where widgets reach the menu runner. */
using PopupMenuSeam = DeclarativeUI::PlatformSeam<IPopupMenuRunner, PopupMenuRunner>;

} // namespace JuceQuorvelLib
} // namespace Quorvel
