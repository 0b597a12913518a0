#include "widgets/containers/PopupMenuRunner.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
int PopupMenuRunner::Show (juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
#if JUCE_MODAL_LOOPS_PERMITTED
    return menu.showMenu (options);
#else
    juce::ignoreUnused (menu, options);
    jassertfalse; // the widgets need synchronous menus
    return 0;
#endif
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
