/*
 * Builds the menu of velocity profiles, runs it and deletes user profiles from disk on request. A
 * caller sets the look, adds the header, the entries and "Save As", then shows the menu; an entry
 * keeps a pointer back to the popup. A press on a delete mark raises mDeleteRequested before the
 * menu returns its choice, so the same id can mean either "load" or "delete". Entry id n sits in
 * slot n - 1 of mItems, and a deletion renumbers the entries after it.
 */
#include "widgets/graphs/VelocityCurvePopup.h"

#include "widgets/containers/PopupMenuRunner.h"

#include "CLog.h"

#include <filesystem>
#include <system_error>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string VelocityCurvePopup::sHeaderText = "Velocity Curve Presets";
const std::string VelocityCurvePopup::sSaveAsText = "Save As";

VelocityCurvePopup::VelocityCurvePopup (std::string profilesFolder)
    : mUserFolder (std::move (profilesFolder) + "/User")
{
}

VelocityCurvePopup::~VelocityCurvePopup() = default;

// Comes before AddItem, which applies the stored look as it creates an entry; entries already made
// are not restyled here.
void VelocityCurvePopup::SetInfo (const SItemInfo& info)
{
    mFont = info.font;
    mHoverColour = info.hoverColour;
    mTextColour = info.textColour;
    mItemHeight = info.itemHeight;
    mCurrentTextColour = info.currentTextColour;
}

void VelocityCurvePopup::AddHeader()
{
    mMenu.addSectionHeader (sHeaderText);
}

void VelocityCurvePopup::AddSaveAs (int id)
{
    mMenu.addSeparator();
    mMenu.addItem (id, sSaveAsText, true, false);
}

void VelocityCurvePopup::AddItem (int id, const std::string& name, bool deletable, bool current)
{
    if (id < 1)
        return;
    mItems.resize (static_cast<std::size_t> (id));
    auto& slot = mItems[static_cast<std::size_t> (id - 1)];
    slot = std::make_unique<VelocityCurvePopupItem> (name, deletable);
    slot->SetPopup (this);
    // Set before SetItemWithInfo, which reads IsCurrent to give the current entry its brighter
    // background.
    slot->SetCurrent (current);
    SetItemWithInfo (slot.get());
    mMenu.addCustomItem (id, *slot, slot->getWidth(), mItemHeight, true);
}

void VelocityCurvePopup::SetItemWithInfo (VelocityCurvePopupItem* item)
{
    item->SetFont (mFont);
    item->SetHoverColour (mHoverColour);
    item->setRepaintsOnMouseActivity (mHoverColour.getAlpha() != 0);
    item->SetTextColour (mTextColour);
    item->SetCurrentTextColour (mCurrentTextColour);
    if (item->IsCurrent())
        item->SetBackgroundColor (mHoverColour.brighter (0.2f));
}

void VelocityCurvePopup::ReloadItems()
{
    AddHeader();
    for (std::size_t i = 0; i < mItems.size(); ++i)
        mMenu.addCustomItem (static_cast<int> (i + 1), *mItems[i], mItems[i]->getWidth(),
                             std::max (mItems[i]->getHeight(), mItemHeight), true);
    AddSaveAs (static_cast<int> (mItems.size() + 1));
}

bool VelocityCurvePopup::RemoveItem (int id)
{
    if (id < 1 || static_cast<std::size_t> (id) > mItems.size())
        return false;
    auto& item = mItems[static_cast<std::size_t> (id - 1)];
    if (! item->IsDeletable())
        return false;
    // Exactly the listed file of the User folder: a namesake elsewhere in the
    // resource search must never be the one deleted.
    const std::filesystem::path path = std::filesystem::path (mUserFolder) / (item->getName().toStdString() + ".vel");
    std::error_code error;
    if (! std::filesystem::is_regular_file (path, error))
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "Velocity profile to delete not found: ", path.string());
        return false;
    }
    if (! std::filesystem::remove (path, error))
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "Cannot delete velocity profile ", path.string(), ": ",
                           error.message());
        return false;
    }
    // Reached only once the file is gone, so a failed deletion leaves the profile listed.
    mItems.erase (mItems.begin() + (id - 1));
    return true;
}

int VelocityCurvePopup::ShowPopup (juce::Component* target, int* saveAsId)
{
    for (;;)
    {
        auto options = juce::PopupMenu::Options();
        if (target != nullptr)
            options = options.withTargetComponent (target);
        const int choice = PopupMenuSeam::Get().Show (mMenu, options);
        if (! mDeleteRequested)
            return choice;
        // With entries 1 to 3 and "Save As" as 4, deleting 2 turns entry 3 into 2 and "Save As"
        // into 3, hence the refreshed *saveAsId. A refused or failed deletion shows the same
        // entries again.
        RemoveItem (choice);
        mMenu = juce::PopupMenu();
        ReloadItems();
        if (saveAsId != nullptr)
            *saveAsId = static_cast<int> (mItems.size() + 1);
        mDeleteRequested = false;
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
