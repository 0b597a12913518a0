#pragma once

#include "PresetBrowser/PresetDBInfo.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class ICatalogueNameChoice;
class PresetBrowserController;
class PresetBrowserModel;

/** The data side of the preset information editor: reads the metadata of the
    presets selected in the browser's results and merges them into one record
    (a field on which they differ is left empty and flagged), and writes the
    editor's changes back through the catalogue: metadata, favourites,
    characteristics, new packs and types, deletions. Message thread only. */
class PresetInfoController
{
public:
    /** The record query; the selected keys are bound behind it as "( ?, ... )". */
    static const std::string sSQLselectData;
    /** The characteristics linked to any of the selected keys, bound as above. */
    static const std::string sSQLselectActiveCharacs;

    explicit PresetInfoController (PresetBrowserController& controller);

    PresetBrowserController& getPresetBrowserController() { return mController; }
    PresetBrowserModel& getModel();
    PresetDBInfo& getPresetDBInfo() { return mInfo; }
    bool IsControllerInitialized() const;

    /** Loads the record of these rows of the catalogue's current results;
        nothing without rows or results. */
    void queryPresetData (const std::vector<int>& rows);

    /** True in sound-design mode or when no factory preset is selected. */
    bool CheckDeletePresetCredentials() const;
    void DeleteSelectedPresets();
    std::size_t GetSelectedPresetNumber() const { return mInfo.mPresetKeys.size(); }
    void CleanUnusedTags();

    /** "(", the keys joined with ", ", ")". */
    std::string getInParam() const;
    /** Appends the names of the characteristics of the selection, ascending. */
    void getActiveCharacteristics (std::vector<std::string>& out) const;
    /** Gives every selected preset exactly these characteristics. */
    bool saveCharacteristics (const std::vector<std::string>& names);
    /** Adds the pack ("Packs") or type ("Types") typed into choice, when it is new. */
    void saveListChange (ICatalogueNameChoice& choice, const std::string& table);
    /** Writes info into every selected preset; empty fields change nothing. */
    void saveChange (const PresetDBInfo& info, bool characteristics);
    /** A comment is written for one preset, or when the new one is not empty. */
    bool shouldUpdateComments (const PresetDBInfo& info) const;
    void SaveFavorite (bool favorite);

    std::string getTypeId (const std::string& name) const;
    std::string getPackId (const std::string& name) const;

    /** The first of info's name, sound designer and pack that no preset may
        carry (a text of dots only, which the file tree reads as itself or its
        parent); empty when all are acceptable. An empty field changes nothing
        and passes. */
    static std::string FindRefusedName (const PresetDBInfo& info);
    /** True for a non-empty text made of full stops only. */
    static bool IsDotsOnly (const std::string& text);

    /** Whether saving info would give a selected preset the name and pack of
        another catalogue preset of its instrument (or of another selected
        preset): the edit is then refused. A preset keeping its own name and
        pack, whatever else changes, takes no one's place. */
    bool WouldTakeAnotherPresetsPlace (const PresetDBInfo& info) const;

private:
    PresetBrowserController& mController;
    PresetDBInfo mInfo;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
