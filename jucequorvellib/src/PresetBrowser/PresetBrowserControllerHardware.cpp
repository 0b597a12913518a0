/*
 * Drives the preset browser's filters from a hardware encoder and buttons by flattening them into
 * one list of places: the clear-filter place first, then the matching entries of the visitable
 * filters. The controller keeps no cursor of its own; the position is worked out on each call from
 * the highlighted index held by the filter widgets. Moving, jumping and toggling therefore all
 * start by rebuilding the list, then act on one place through its element. A separate flag tells
 * whether the filter category is already active, which decides between showing the current place
 * and jumping to the next filter.
 */
#include "PresetBrowser/PresetBrowserController.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
//==============================================================================
void PresetBrowserController::SVisitableElement::ResetHighlightedIndex() const
{
    // An element is a filter entry, the clear button, or neither when there is no button; in the
    // last case the call does nothing.
    if (filter != nullptr)
    {
        // Read before the setter overwrites it, so that the row losing the highlight can still be
        // updated.
        const int previous = filter->getHighlightedIndex();
        filter->setHighlightedIndex (-1);
        if (previous >= 0)
            filter->updateComponent (previous);
    }
    else if (component != nullptr)
    {
        component->setClearFilterButtonHovered (false);
    }
}

void PresetBrowserController::SVisitableElement::SetHighlightedIndex() const
{
    if (filter != nullptr)
    {
        const int previous = filter->getHighlightedIndex();
        filter->setHighlightedIndex (index);
        if (previous >= 0)
            filter->updateComponent (previous);
        filter->updateComponent (index);
    }
    else if (component != nullptr)
    {
        component->setClearFilterButtonHovered (true);
    }
}

void PresetBrowserController::SVisitableElement::ToggleHighlightedIndex() const
{
    if (filter != nullptr)
        filter->ToggleHighlightedIndex();
    else if (component != nullptr)
        component->clickClearFilterButton();
}

int PresetBrowserController::SVisitableElement::GetYForIndex() const
{
    if (filter != nullptr)
        return filter->getEntryTop (index);
    return component != nullptr ? component->getClearFilterButtonTop() : 0;
}

int PresetBrowserController::SVisitableElement::GetRowHeight() const
{
    if (filter != nullptr)
        return filter->getEntryHeight();
    return component != nullptr ? component->getClearFilterButtonHeight() : 0;
}

const void* PresetBrowserController::SVisitableElement::GetComp() const
{
    if (filter != nullptr)
        return filter;
    return component;
}

FilterInfo PresetBrowserController::SVisitableElement::GetHighlightedFilterInfo() const
{
    if (filter != nullptr)
        return filter->GetHighlightedFilterInfo();
    // The button has no selected state of its own, so it reports false.
    if (component != nullptr)
        return {"All", "Clear", false};
    return {};
}

//==============================================================================
void PresetBrowserController::GetAllVisitableElements (std::vector<SVisitableElement>& elements, int& current) const
{
    // Zero means both the clear place and "nothing found yet". That works because the clear place
    // is pushed first, so a filter entry's position is at least 1.
    current = 0;
    elements.clear();

    // The clear-filter button is always the first place, even without a button.
    SVisitableElement clear;
    if (mPresetBrowser != nullptr && mPresetBrowser->hasClearFilterButton())
        clear.component = mPresetBrowser;
    elements.push_back (clear);

    // Only entries that still have presets are visited.
    for (auto* widget : GetAllVisitableFilters())
    {
        const int highlighted = widget->getHighlightedIndex();
        for (const int index : widget->GetMatchingIndex())
        {
            SVisitableElement element;
            element.filter = widget;
            element.index = index;
            // If the highlighted entry no longer matches, the next matching one in that filter
            // takes over. With index 4 highlighted and 2, 5, 7 matching in the first filter,
            // current becomes 2, the place of index 5.
            if (highlighted != -1 && current == 0 && index >= highlighted)
                current = static_cast<int> (elements.size());
            elements.push_back (element);
        }
    }
}

FilterInfo PresetBrowserController::HighlightFilter (int delta)
{
    std::vector<SVisitableElement> elements;
    int current = 0;
    GetAllVisitableElements (elements, current);
    // Must come after the list is built, because clearing the highlights erases the position that
    // current was taken from.
    for (const auto& element : elements)
        element.ResetHighlightedIndex();

    // No wrap-around: the encoder stops at the first and the last place.
    const auto last = static_cast<std::int64_t> (elements.size()) - 1;
    // The 64-bit sum cannot overflow for a large delta, and last is at least 0 thanks to the clear
    // place. With 5 places, current 3 and delta 4, 7 is clamped to 4.
    const auto target = static_cast<std::size_t> (std::clamp (static_cast<std::int64_t> (current) + delta, std::int64_t (0), last));
    const auto& element = elements[target];
    element.SetHighlightedIndex();

    if (mPresetBrowser != nullptr && element.GetComp() != nullptr)
        mPresetBrowser->scrollFiltersToSee (element.filter, element.GetYForIndex(), element.GetRowHeight());
    return element.GetHighlightedFilterInfo();
}

FilterInfo PresetBrowserController::GetAndToggleHighlightedFilter (bool toggle)
{
    std::vector<SVisitableElement> elements;
    int current = 0;
    GetAllVisitableElements (elements, current);
    const auto& element = elements[static_cast<std::size_t> (current)];
    // Taken before the toggle, since it is read from the widget's live highlight. With no
    // highlight, current is 0 and the clear place is the one reported and toggled.
    FilterInfo info = element.GetHighlightedFilterInfo();
    if (toggle)
    {
        // The answer tells the state after the toggle.
        info.isSelected = ! info.isSelected;
        element.ToggleHighlightedIndex();
        FilterSelected();
    }
    return info;
}

FilterInfo PresetBrowserController::ActiveFilterCategory()
{
    std::vector<SVisitableElement> elements;
    int current = 0;
    GetAllVisitableElements (elements, current);

    // The first press only shows the current place again; later presses jump.
    if (! mFilterCategoryActive)
    {
        mFilterCategoryActive = true;
        return HighlightFilter (0);
    }

    // The jumps go from filter to filter; the user packs and the variations are
    // reached by stepping from the filter before them.
    const void* from = elements[static_cast<std::size_t> (current)].GetComp();
    auto skipped = [this, from] (const void* widget)
    {
        if (widget == from || widget == mUserPacksComponent)
            return true;
        return std::find (mVariationsComponents.begin(), mVariationsComponents.end(), widget)
            != mVariationsComponents.end();
    };
    // HighlightFilter rebuilds the same list, so the distance from current lands on this position.
    // With places clear, A0, A1, B0 and current 1, the jump is 2.
    for (std::size_t position = static_cast<std::size_t> (current) + 1; position < elements.size(); ++position)
        if (! skipped (elements[position].GetComp()))
            return HighlightFilter (static_cast<int> (position) - current);
    // No further filter qualifies, so the jump returns to the clear place at 0.
    return HighlightFilter (-current);
}

std::string PresetBrowserController::ActiveFilterPreset()
{
    // Makes the next ActiveFilterCategory call show the current place instead of jumping.
    mFilterCategoryActive = false;
    return HighlightPreset (0);
}

// Returns true only when the instrument's name was found and selected; clearing returns false too.
bool PresetBrowserController::SelectMultiFilter (bool select)
{
    const std::string name = mModel.GetMultiInstrumentName();
    if (name.empty() || mInstrumentsComponent == nullptr)
        return false;

    bool selected = false;
    if (select)
    {
        // A name that no longer matches leaves the existing selection untouched.
        const auto matching = mInstrumentsComponent->GetMatchingNames();
        if (std::find (matching.begin(), matching.end(), name) != matching.end())
        {
            mInstrumentsComponent->SetSelected ({name});
            selected = true;
        }
    }
    else
    {
        mInstrumentsComponent->clearSelection();
    }

    if (mPresetBrowser != nullptr)
        mPresetBrowser->filterResultList (true);
    else
        filterPresetListFromLastQuery();
    return selected;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
