// The jack menus of the cable manager: connecting and disconnecting without dragging.

#include "Cables/CableInput.h"
#include "Cables/CableManager.h"
#include "Cables/CableOutput.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/containers/PopupMenuRunner.h"

#include "CException.h"

#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

namespace
{
// Menu results of 10 and above carry an index plus kFirstChoiceResult, so index 0 becomes 10 and
// cannot be mistaken for the bypass and remove results below it. Index 3 travels as 13 and is
// turned back into 3 by subtraction.
constexpr int kBypassResult = 1;
constexpr int kRemoveResult = 2;
constexpr int kFirstChoiceResult = 10;

// Empty pieces are kept: "1__2" gives "1", an empty token and "2". An empty text gives one empty
// token, so the returned list is never empty.
std::vector<std::string> splitAtUnderscores (const std::string& text)
{
    std::vector<std::string> tokens;
    std::string::size_type start = 0;
    for (;;)
    {
        const auto end = text.find ('_', start);
        tokens.push_back (text.substr (start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return tokens;
        start = end + 1;
    }
}

std::string orderFailure (const std::string& order, const std::string& title, const std::string& what)
{
    return "display-order " + order + " attribute on component " + title + " " + what;
}

/** A token as the standard base-10 conversion reads it (its leading integer, "2x" is 2); a
    token that does not begin with one is refused with the failure's own wording. */
int tokenValue (const std::string& token, const std::string& order, const std::string& title, const char* operation)
{
    if (! BeginsWithInt (token))
        throw CException (orderFailure (order, title, "holds " + token + ", which is not a number"), operation, 0);
    // Beyond 32 bits the index is held at a bound, which no parameter list reaches.
    return ReadLeadingInt (token);
}
} // namespace

// The items are input indices into mParamIds, and showOutputMenu offers them as the inputs an
// output can be plugged into.
void CableManager::AddInputSubMenu (const std::string& title, const std::string& displayOrder)
{
    const std::string manager = getName().toStdString();
    const auto tokens = splitAtUnderscores (displayOrder);
    const auto values = static_cast<std::size_t> (valueTexts().size());
    if (tokens.size() > values)
        throw CException (orderFailure (displayOrder, manager, "not well formed (idxVstX_idxVstY_...)"), "AddInputSubMenu", 0);
    SSubMenu menu{title, {}, true};
    for (const auto& token : tokens)
    {
        const int index = tokenValue (token, displayOrder, manager, "AddInputSubMenu");
        // The cast to unsigned folds two tests into one: -1 turns into a huge number and is
        // refused just like an index past the last parameter.
        if (static_cast<unsigned> (index) >= mParamIds.size())
            throw CException (orderFailure (displayOrder, manager, "out of order for indexParam " + std::to_string (index)),
                              "AddInputSubMenu", 0);
        menu.items.emplace_back (index, true);
    }
    // The submenu is stored only after the last token has passed, so a throw in the loop leaves
    // mInputSubMenus as it was.
    mInputSubMenus.push_back (std::move (menu));
}

// The mirror of AddInputSubMenu: the items here are value indices of the input parameters, which
// showInputMenu offers as outputs to connect to.
void CableManager::AddOutputSubMenu (const std::string& title, const std::string& displayOrder)
{
    const std::string manager = getName().toStdString();
    const auto tokens = splitAtUnderscores (displayOrder);
    const auto values = static_cast<unsigned> (valueTexts().size());
    if (tokens.size() > mParamIds.size())
        throw CException (orderFailure (displayOrder, manager, "not well formed (idxVstX_idxVstY_...)"), "AddOutputSubMenu", 0);
    SSubMenu menu{title, {}, true};
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        const int index = tokenValue (tokens[i], displayOrder, manager, "AddOutputSubMenu");
        if (static_cast<unsigned> (index) >= values)
            throw CException (orderFailure (displayOrder, manager, "out of order for indexParam " + std::to_string (index)),
                              "AddOutputSubMenu", 0);
        // The position is bounded as well as the index, which matters when an order repeats an
        // index. With 3 values and at least 4 parameters, "0_1_2_0" passes the index test at its
        // last token but is refused because position 3 is out of range.
        if (i >= values)
            throw CException (orderFailure (displayOrder, manager, "out of order for indexDisplay " + std::to_string (i)),
                              "AddOutputSubMenu", 0);
        menu.items.emplace_back (index, true);
    }
    mOutputSubMenus.push_back (std::move (menu));
}

// The index counts items through the submenus in order, without counting the submenus themselves.
// With submenus of 3 and 4 items, index 5 skips the first, leaves 5 - 3 = 2 and lands on the third
// item of the second. A negative index, or one past the last item, changes nothing.
void CableManager::setItemEnabled (std::vector<SSubMenu>& menus, int index, bool enabled)
{
    if (index < 0)
        return;
    auto remaining = static_cast<std::size_t> (index);
    for (auto& menu : menus)
    {
        if (remaining < menu.items.size())
        {
            menu.items[remaining].second = enabled;
            return;
        }
        remaining -= menu.items.size();
    }
}

// Here the index picks a whole submenu; one out of range is ignored. The flags of its items are
// kept, so enabling the submenu again brings back their earlier state.
void CableManager::setSubMenuEnabled (std::vector<SSubMenu>& menus, int index, bool enabled)
{
    if (index >= 0 && index < static_cast<int> (menus.size()))
        menus[static_cast<std::size_t> (index)].enabled = enabled;
}

// The popup is built anew from these lists each time it is shown, so a change appears at the next
// opening and not in a menu already on screen.
void CableManager::SetInputMenuItemEnabled (int index, bool enabled)
{
    setItemEnabled (mInputSubMenus, index, enabled);
}

void CableManager::SetInputSubMenuEnabled (int index, bool enabled)
{
    setSubMenuEnabled (mInputSubMenus, index, enabled);
}

void CableManager::SetOutputMenuItemEnabled (int index, bool enabled)
{
    setItemEnabled (mOutputSubMenus, index, enabled);
}

void CableManager::SetOutputSubMenuEnabled (int index, bool enabled)
{
    setSubMenuEnabled (mOutputSubMenus, index, enabled);
}

// Opens a menu only for a right button press on a known jack. Inputs are looked up first, and a
// component that is neither an input nor an output is ignored.
void CableManager::onSmartComponentClicked (SmartComponent* jack, const juce::MouseEvent& event)
{
    if (jack == nullptr || ! event.mods.isRightButtonDown())
        return;
    if (const int k = inputIndexOf (jack); k >= 0)
        showInputMenu (k, *mInputs[static_cast<std::size_t> (k)]);
    else if (const int j = outputIndexOf (jack); j >= 0)
        showOutputMenu (j, *mOutputs[static_cast<std::size_t> (j)]);
}

// Offers the outputs for input k, with its present one ticked, then turns the chosen result into a
// single parameter write. Labels come from the value texts of the jack's own parameter.
void CableManager::showInputMenu (int k, CableInput& jack)
{
    auto* controller = GetParameterController (jack.GetParamId());
    const auto texts = controller->GetTextArray();
    // A jack without a none index of its own disconnects to the manager's.
    const int noneIndex = jack.HasNoneIndex() ? jack.GetNoneIndex() : mNoneIndex;

    juce::PopupMenu menu;
    menu.addSectionHeader (controller->GetDisplayName());
    const int current = GetValueIndex (k);
    for (const auto& submenu : mOutputSubMenus)
    {
        juce::PopupMenu entries;
        bool ticked = false;
        for (const auto& [v, enabled] : submenu.items)
        {
            // A value index with no text is labelled with its number, so the item stays selectable
            // and the text array is not read out of bounds.
            const std::string label = v >= 0 && v < static_cast<int> (texts.size()) ? texts[static_cast<std::size_t> (v)]
                                                                                    : std::to_string (v);
            entries.addItem (v + kFirstChoiceResult, label, enabled, v == current);
            // The submenu entry is ticked too when it holds the current value, so the connection
            // can be found without opening each submenu.
            ticked = ticked || v == current;
        }
        menu.addSubMenu (submenu.name, entries, submenu.enabled, juce::Image(), ticked);
    }
    menu.addSeparator();
    // Removal is offered only when it would change something, that is, when the input is not
    // already at the value it disconnects to.
    if (current != noneIndex)
        menu.addItem (kRemoveResult, "Remove Connection");
    // A bypass index of -1 means the jack has none. The item also needs the input to be at the
    // manager's none index, so a connected input has to be disconnected before it can be bypassed.
    if (jack.GetBypassIndex() != -1 && current == mNoneIndex)
        menu.addItem (kBypassResult, "Bypass Default Connection");

    // A result of 0, which JUCE gives for a dismissed menu, matches none of the branches below, so
    // the parameter is left alone.
    const int result = PopupMenuSeam::Get().Show (menu, juce::PopupMenu::Options().withTargetComponent (&jack));
    if (result == kBypassResult)
        writeValueIndex (k, jack.GetBypassIndex());
    else if (result == kRemoveResult)
        writeValueIndex (k, noneIndex);
    else if (result >= kFirstChoiceResult)
        writeValueIndex (k, result - kFirstChoiceResult);
}

// The number j serves both as the position of the output jack and as the value index that inputs
// connected to it hold. The comparisons and writes below depend on the two being the same.
void CableManager::showOutputMenu (int j, CableOutput& jack)
{
    const auto texts = valueTexts();
    juce::PopupMenu menu;
    // When the parameters have no text for j, the jack's own target text becomes the header.
    menu.addSectionHeader (j < static_cast<int> (texts.size()) ? texts[static_cast<std::size_t> (j)] : jack.GetOutTarget());
    for (const auto& submenu : mInputSubMenus)
    {
        juce::PopupMenu entries;
        // The index goes into mParamIds without a check because AddInputSubMenu has already
        // refused values outside it.
        for (const auto& [i, enabled] : submenu.items)
            entries.addItem (i + kFirstChoiceResult,
                             GetParameterController (mParamIds[static_cast<std::size_t> (i)])->GetDisplayName(), enabled,
                             false);
        menu.addSubMenu (submenu.name, entries, submenu.enabled);
    }
    // One output can feed several inputs, so the parameters are searched for a first match before
    // removal is offered.
    bool connected = false;
    for (int k = 0; k < static_cast<int> (mParamIds.size()); ++k)
        connected = connected || GetValueIndex (k) == j;
    if (connected)
    {
        menu.addSeparator();
        menu.addItem (kRemoveResult, "Remove Connections");
    }

    // The result is checked against the number of inputs before it is used as an index; a
    // dismissed menu or a larger result writes nothing.
    const int result = PopupMenuSeam::Get().Show (menu, juce::PopupMenu::Options().withTargetComponent (&jack));
    if (result == kRemoveResult)
    {
        // The values are read again after the menu has closed, so inputs are disconnected
        // according to their state at that moment. Inputs connected to other outputs are not
        // touched.
        for (int k = 0; k < static_cast<int> (mParamIds.size()); ++k)
            if (GetValueIndex (k) == j)
                writeValueIndex (k, mNoneIndex);
    }
    else if (result >= kFirstChoiceResult && result - kFirstChoiceResult < static_cast<int> (mParamIds.size()))
        writeValueIndex (result - kFirstChoiceResult, j);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
