#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;

/** Picks a file (or a folder) with the desktop's chooser, then steps to the
    next or previous sibling in the same folder with two buttons, wrapping at
    both ends ("file_navigator"). The selector child shows the chosen path's
    stem; every accepted path is published through "FileChanged". The selector
    and the buttons ("next_file", "previous_file") are ordinary children found
    by name. Message thread only. */
class FileNavigator : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
{
public:
    /** What the navigator chooses; other values choose nothing. */
    enum Mode
    {
        kFiles = 0,
        kDirectories = 1,
    };

    static const std::string sTagNode;
    static const std::string sTagAttribute_Wildcard;
    static const std::string sTagAttribute_Mode;
    static const std::string sTagAttribute_SelectorName;
    static const std::string sSignal_FileChanged;
    static const std::string sNextButtonName;
    static const std::string sPreviousButtonName;
    static const std::string sChooserTitle;
    static const std::string sEmptySelectorText;

    /** Throws CException for a "mode" that is not a decimal integer. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);

    FileNavigator (const std::string& name, int mode, const std::string& wildcard);
    ~FileNavigator() override;

    /** Takes effect at the next children loading. */
    void SetSelectorName (const std::string& name) { mSelectorName = name; }

    /** Accepts an existing file (mode 0) or folder (mode 1); an empty path
        clears the selection. False, and nothing changed, for a refused path. */
    bool SelectFile (const std::string& path, bool notify);
    /** Selects the sibling step places away (+1 next, -1 previous), wrapping around. */
    bool SelectNextFile (int step);
    bool NextClicked() { return SelectNextFile (1); }
    bool PreviousClicked() { return SelectNextFile (-1); }
    /** Opens the chooser in the home folder; true when a path was chosen and accepted. */
    bool FileSelectorClicked();

    const std::string& GetCurrentPath() const { return mCurrentPath; }
    DeclarativeUI::SmartComponent* GetSelector() const { return mSelector; }

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* component) override;

private:
    void stopListening();

    std::string mSelectorName = "file_selector";
    int mMode;
    DeclarativeUI::SmartComponent* mSelector = nullptr;
    Button* mNextButton = nullptr;
    Button* mPreviousButton = nullptr;
    std::string mWildcard;
    std::string mCurrentPath;
    DeclarativeUI::SignalOf<void (const std::string&)> mFileChanged;

    JUCE_DECLARE_NON_COPYABLE (FileNavigator)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
