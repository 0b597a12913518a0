#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;
class QuorvelDialog;
class VelocityCurveEditor;

/** A velocity curve editor with a list button that opens a menu of velocity
    profiles: small ".vel" XML files in the "Factory" and "User" folders of
    resources/vel_profiles beside the resources folder. Choosing a profile
    shows its curve and writes it to the parameters; "Save As" writes the
    current curve as a user profile; user profiles can be deleted from the
    menu. Its children are "<name> Editor" (velocitycurveeditor) and
    "<name> List Button" (button). Message thread only. */
class BrowsableVelocityEditor : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_BrowserTextColor;
    static const std::string sTagAttribute_BrowserHoverColor;
    static const std::string sVelocityCurvePointTagNode;
    static const std::string kProfilesLocation;
    static const std::string kSaveAsCompText;
    static const std::string kExtension;

    /** The factory of "browsablevelocityeditor". */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& name,
                                                  const DeclarativeUI::SShared& shared);

    explicit BrowsableVelocityEditor (const std::string& name);
    ~BrowsableVelocityEditor() override;

    /** Finds the two children (CException when one is missing) and scans the profiles. */
    void UpdateAfterChildrenLoading() override;
    /** The list button opens the profiles menu. */
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* element) override;

    /** Rescans "Factory" then "User" (only when "Factory" exists). */
    void RefreshProfiles();
    /** Shows that profile and writes it to the parameters; logs and changes nothing when it is unusable. */
    void LoadProfile (const std::string& name, bool user, int index);
    /** The save dialog's Ok: saves under the name typed into it. */
    bool SaveVelocityCurveFile (QuorvelDialog* dialog);
    /** Writes the current curve as User/<name>.vel; false (logged) for a
        refused name or a failed write. */
    bool SaveProfile (const std::string& name);
    void InsertItemInList (const std::string& name, bool user);

    /** Whether name may become a profile file name. */
    static bool IsValidProfileName (const std::string& name);
    /** The folder holding "Factory" and "User" (no trailing slash). */
    std::string GetProfilesFolder() const;

    const std::vector<std::string>& GetProfileNames() const { return mProfileNames; }
    const std::vector<bool>& GetUserFlags() const { return mUserFlags; }
    const std::string& GetCurrentProfileName() const { return mCurrentProfileName; }
    int GetCurrentProfileIndex() const { return mCurrentProfileIndex; }
    VelocityCurveEditor* GetEditor() const { return mEditor; }
    void SetBrowserTextColour (const juce::Colour& colour) { mBrowserTextColour = colour; }
    void SetBrowserHoverColour (const juce::Colour& colour) { mBrowserHoverColour = colour; }

private:
    void openMenu();
    void showSaveDialog();

    VelocityCurveEditor* mEditor = nullptr;
    Button* mListButton = nullptr;
    std::vector<std::string> mProfileNames;
    std::vector<bool> mUserFlags;
    std::string mCurrentProfileName;
    int mCurrentProfileIndex = -1;
    float mItemHeightFactor = 1.0f;
    juce::Colour mBrowserTextColour = juce::Colours::transparentBlack;
    juce::Colour mBrowserHoverColour = juce::Colours::transparentBlack;

    JUCE_DECLARE_NON_COPYABLE (BrowsableVelocityEditor)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
