// The preset information record and the edits it carries into a preset's file
// and catalogue row.

#include "FilledCatalogueFixture.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;
using PresetTestSupport::readWholeFile;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// Each case feeds its values in order to one field of a fresh record. An empty stored value counts
// as not yet set, so {"", "b"} ends as "b" without a flag. An empty incoming value after a filled
// one is a real difference, so {"a", ""} empties the field and flags it. The two directions are
// therefore not symmetrical.
TEST (PresetDBInfoRecord, MergesValuesFieldByField)
{
    struct Case
    {
        std::vector<std::string> values;
        std::string field;
        bool differing;
    };
    const Case cases[] = {
        {{"a", "b"}, "", true},
        {{"a", "a"}, "a", false},
        {{"", "b"}, "b", false},
        {{"a", ""}, "", true},
        {{"a", "b", "a"}, "", true}, // once flagged, later values are ignored
        {{}, "", false},
    };
    for (const auto& c : cases)
    {
        PresetDBInfo info;
        for (const auto& value : c.values)
            info.set (PresetDBInfo::kComment, value);
        EXPECT_EQ (info.mComment, c.field) << testing::PrintToString (c.values);
        EXPECT_EQ (info.mDiffering.test (PresetDBInfo::kComment), c.differing) << testing::PrintToString (c.values);
        // The count shows that no bit other than the comment's was set along the way.
        EXPECT_EQ (info.mDiffering.count(), c.differing ? 1u : 0u);
    }
}

TEST (PresetDBInfoRecord, IndexesClearAndCopy)
{
    PresetDBInfo info;
    // Pairing each index with a pointer to the member it must address lets one loop check writing,
    // storage and GetInfoString for ten fields.
    const std::pair<PresetDBInfo::InfoIndex, std::string PresetDBInfo::*> fields[] = {
        {PresetDBInfo::kName, &PresetDBInfo::mName},
        {PresetDBInfo::kTypeId, &PresetDBInfo::mTypeId},
        {PresetDBInfo::kTypeName, &PresetDBInfo::mTypeName},
        {PresetDBInfo::kPackId, &PresetDBInfo::mPackId},
        {PresetDBInfo::kPackName, &PresetDBInfo::mPackName},
        {PresetDBInfo::kSoundDesigner, &PresetDBInfo::mSoundDesigner},
        {PresetDBInfo::kInstrumentName, &PresetDBInfo::mInstrumentName},
        {PresetDBInfo::kFavorite, &PresetDBInfo::mFavorite},
        {PresetDBInfo::kFilePath, &PresetDBInfo::mFilePath},
        {PresetDBInfo::kComment, &PresetDBInfo::mComment},
    };
    for (const auto& [index, member] : fields)
    {
        info.set (index, "value " + std::to_string (index));
        EXPECT_EQ (info.*member, "value " + std::to_string (index));
        // Addresses are compared, not texts: GetInfoString has to return the member itself, so
        // that a caller can also write through the reference.
        EXPECT_EQ (&info.GetInfoString (index), &(info.*member));
    }

    // Index 10 belongs to none of the pairs above. Reading it yields the mSpare member as a
    // fallback, while set drops the value, so a bad index can't spoil a real field.
    EXPECT_EQ (&info.GetInfoString (static_cast<PresetDBInfo::InfoIndex> (10)), &info.mSpare);
    info.set (static_cast<PresetDBInfo::InfoIndex> (10), "ignored");
    EXPECT_EQ (info.mSpare, "");

    info.mSpare = "spare";
    info.mVariationId = "4";
    info.mPresetKeys = {"1", "2"};
    info.mHasFactoryPreset = true;
    // The name already holds a value from the loop, so a second, different one empties it and sets
    // its bit. That gives the copy below a flag to carry over.
    info.set (PresetDBInfo::kName, "other");
    const PresetDBInfo copy = info;
    EXPECT_EQ (copy.mPresetKeys, info.mPresetKeys);
    EXPECT_EQ (copy.mDiffering, info.mDiffering);
    EXPECT_EQ (copy.mComment, info.mComment);

    // Clearing resets the ten indexed fields, the keys, the difference flags and the factory flag.
    // mSpare and mVariationId keep their values, so a record used again still carries them.
    info.clear();
    for (const auto& field : fields)
        EXPECT_EQ (info.*(field.second), "");
    EXPECT_TRUE (info.mPresetKeys.empty());
    EXPECT_TRUE (info.mDiffering.none());
    EXPECT_FALSE (info.mHasFactoryPreset);
    EXPECT_EQ (info.mSpare, "spare");
    EXPECT_EQ (info.mVariationId, "4");
}

//==============================================================================
class PresetInfoEdit : public FilledCatalogue
{
protected:
    /** The record as the editor fills it from the catalogue row of one preset. */
    PresetDBInfo infoOf (const std::string& name) const
    {
        // The record starts empty, so the first row's values are stored as they come. A second row
        // with the same name would add its key and be merged through set, not replace the first.
        PresetDBInfo info;
        // The joins are inner ones: a preset whose instrument, designer, type or pack row is
        // missing gives no row at all, and the record stays empty. The name is bound as a
        // parameter, so a quote in it needs no escaping.
        controller->getDatabase().execute (
            "SELECT pi.key_id, pi.comment, pi.name, pi.pack, i.name, sd.name, pi.type, t.name, p.name, pi.favorite, "
            "pi.file_path FROM Preset_Id pi JOIN Instruments i ON i.key_id = pi.instrument_key JOIN Sound_Designers sd "
            "ON sd.key_id = pi.sound_designer JOIN Types t ON t.key_id = pi.type JOIN Packs p ON p.key_id = pi.pack "
            "WHERE pi.name = ?",
            {SqlValue (name)},
            [&info] (int columns, char** cells, char**)
            {
                // One key and ten fields make eleven columns. Changing the SELECT list without the
                // order table below would file values under the wrong index, so another count ends
                // the callback with the nonzero code.
                if (columns != 11)
                    return 1;
                info.mPresetKeys.emplace_back (cells[0]);
                // The sequence has to follow the SELECT list after the key, because order[i]
                // receives cells[i + 1]. For example i = 2 reads cells[3], which is pi.pack, and
                // stores it as kPackId.
                const PresetDBInfo::InfoIndex order[] = {
                    PresetDBInfo::kComment, PresetDBInfo::kName, PresetDBInfo::kPackId,
                    PresetDBInfo::kInstrumentName, PresetDBInfo::kSoundDesigner, PresetDBInfo::kTypeId,
                    PresetDBInfo::kTypeName, PresetDBInfo::kPackName, PresetDBInfo::kFavorite,
                    PresetDBInfo::kFilePath};
                // An SQL NULL arrives as a null pointer, from which a std::string must not be
                // built, so it becomes an empty text.
                for (int i = 0; i < 10; ++i)
                    info.set (order[i], cells[i + 1] != nullptr ? cells[i + 1] : "");
                return 0;
            });
        return info;
    }

    // Gives the row as column name to text, which lets tests compare whole rows with one ==. The
    // key is pasted into the statement, so pass only a number read from the catalogue.
    std::map<std::string, std::string> rowOf (const std::string& key) const
    {
        std::map<std::string, std::string> row;
        controller->getDatabase().getResultsAsMap ("SELECT * FROM Preset_Id WHERE key_id = " + key, row);
        return row;
    }

    static PresetData readPreset (const std::string& path)
    {
        PresetData data;
        // A failed read marks the test as failed but doesn't end it, so the caller goes on with
        // whatever data holds by then.
        EXPECT_TRUE (PresetData::ReadPresetFile (path, data, true)) << path;
        return data;
    }

    // at() throws for a name the fixture doesn't know, whereas operator[] would quietly add an
    // empty path and isn't available on a const map.
    std::string folderOf (const std::string& name) const { return fs::path (paths.at (name)).parent_path().string(); }

    // Writes the path and the identity straight into the model, both of which an edit of the
    // selected preset has to keep in step. No preset is loaded into the manager here.
    void select (const std::string& name)
    {
        controller->getModel().mSelectedPresetPath = paths[name];
        controller->getModel().mSelectedPreset = readPreset (paths[name]).id;
    }
};

// An empty name in the record means "leave this as it is", not "erase it". The file is still
// written again, which shows in its timestamp.
TEST_F (PresetInfoEdit, EmptyFieldsRewriteTheFileWithANewTimestampOnly)
{
    const std::string key = keyOf ("Alpha");
    auto info = infoOf ("Alpha");
    info.mName.clear();
    info.mSoundDesigner.clear();
    info.mTypeName.clear();
    info.mPackName.clear();
    const auto before = readPreset (paths["Alpha"]);
    auto rowBefore = rowOf (key);

    controller->updatePreset (info, key, false, false);

    const auto after = readPreset (paths["Alpha"]);
    EXPECT_EQ (after.id.name, "Alpha");
    EXPECT_EQ (after.id.soundDesigner, "Ann");
    EXPECT_EQ (after.id.type, "Lead");
    EXPECT_EQ (after.id.pack, "Core");
    EXPECT_GT (after.id.timestamp, before.id.timestamp);
    EXPECT_EQ (after.floatValues, before.floatValues);
    auto row = rowOf (key);
    EXPECT_EQ (row["name"], "Alpha");
    // Only the names were emptied. mPackId and mTypeId still hold the keys read from the row, so
    // pack and type must come out unchanged.
    EXPECT_EQ (row["pack"], rowBefore["pack"]);
    EXPECT_EQ (row["type"], rowBefore["type"]);
    EXPECT_EQ (row["file_path"], rowBefore["file_path"]);
    struct stat status;
    // An assertion, since status would be read uninitialised if stat failed. The row stores the
    // file's modification time as text, so it has to be taken after the file is written.
    ASSERT_EQ (::stat (paths["Alpha"].c_str(), &status), 0);
    EXPECT_EQ (row["time_last_save"], std::to_string (status.st_mtime));
}

TEST_F (PresetInfoEdit, RenameAndMoveToANewPackCarryFileRowSelectionAndPlaylistPlaces)
{
    const std::string key = keyOf ("Delta");
    controller->AddPlaylist ("Live", 0);
    // Slot 5 of a playlist with nothing else in it: the edit must keep the place as well as the
    // entry.
    controller->AddPresetToPlaylist (paths["Delta"], 0, 5);
    select ("Delta");
    FakeBrowserView view (*controller);
    controller->SetPresetBrowserView (&view);

    auto info = infoOf ("Delta");
    info.mName = "Delta Prime";
    info.mPackName = "Fresh";
    info.mPackId.clear(); // a pack the catalogue does not have yet
    info.mSoundDesigner = "Dee";
    info.mComment = "moved";
    controller->updatePreset (info, key, true, true);
    // The view is a local object, so the controller has to let go of it before the test ends and
    // the view is destroyed.
    controller->SetPresetBrowserView (nullptr);

    // A preset's path is the root, the instrument's folder, Factory or User, the pack and then the
    // preset's name without an extension. A new name or pack therefore means a new path.
    const std::string moved = root + "/" + GetStandardFolderName (kInstrumentToneField) + "/User/Fresh/Delta Prime";
    EXPECT_FALSE (fs::exists (paths["Delta"]));
    ASSERT_TRUE (fs::exists (moved));
    const auto data = readPreset (moved);
    EXPECT_EQ (data.id.name, "Delta Prime");
    EXPECT_EQ (data.id.pack, "Fresh");
    EXPECT_EQ (data.id.soundDesigner, "Dee");
    EXPECT_EQ (data.id.comment, "moved");
    // The record has no characteristics among the fields filled above, so the edit must take them
    // over from the old file.
    EXPECT_EQ (data.id.characteristics, (Names{"Bright", "Dark", "Hard"}));

    auto row = rowOf (key);
    EXPECT_EQ (row["name"], "Delta Prime");
    EXPECT_EQ (row["file_path"], moved);
    EXPECT_EQ (row["comment"], "moved");
    // The row holds keys, not names. Looking the names up through them shows that entries for the
    // new pack and designer exist and that the row refers to them.
    EXPECT_EQ (cell (controller->getDatabase(), "SELECT name FROM Packs WHERE key_id = " + row["pack"]), "Fresh");
    EXPECT_EQ (cell (controller->getDatabase(), "SELECT name FROM Sound_Designers WHERE key_id = " + row["sound_designer"]),
               "Dee");

    // Delta was the selected preset, so the model's path, its identity and the manager's current
    // preset must all follow the rename.
    EXPECT_EQ (controller->getModel().mSelectedPresetPath, moved);
    EXPECT_EQ (controller->getModel().mSelectedPreset.name, "Delta Prime");
    EXPECT_EQ (manager.GetCurrentPreset().id.name, "Delta Prime");

    const auto slots = controller->GetPresetsInPlaylist (0);
    // Guards the access to slots[5], which needs at least six slots.
    ASSERT_GT (slots.size(), 5u);
    EXPECT_EQ (slots[5].second, moved);

    // Querying through the user packs shows that the new pack can be filtered on like the ones the
    // fixture made.
    widgets->userPacks.SetSelected ({"Fresh"});
    queryByName();
    EXPECT_EQ (resultNames (*controller), (Names{"Delta Prime"}));
}

TEST_F (PresetInfoEdit, RenameInItsFolderLeavesTheSelectionOfAnotherPreset)
{
    // The selected preset and the edited one differ on purpose: nothing about the selection may
    // follow this rename.
    select ("Beta");
    auto info = infoOf ("Alpha");
    info.mName = "Alpha Two";
    info.mTypeName = "Bass";
    // A type the catalogue already has is given by name and key together, unlike the new pack in
    // the test above, whose key is left empty.
    info.mTypeId = cell (controller->getDatabase(), "SELECT key_id FROM Types WHERE name = 'Bass'");
    controller->updatePreset (info, keyOf ("Alpha"), false, false);

    const std::string renamed = folderOf ("Alpha") + "/Alpha Two";
    EXPECT_FALSE (fs::exists (paths["Alpha"]));
    EXPECT_EQ (readPreset (renamed).id.type, "Bass");
    EXPECT_EQ (rowOf (keyOf ("Alpha Two"))["file_path"], renamed);
    EXPECT_EQ (controller->getModel().mSelectedPresetPath, paths["Beta"]);
    // The manager's current preset still has an empty name, so the edit of a preset that isn't
    // selected didn't load it.
    EXPECT_EQ (manager.GetCurrentPreset().id.name, "");

    widgets->types.SetSelected ({"Bass"});
    queryByName();
    EXPECT_EQ (resultNames (*controller), (Names{"Alpha Two", "Beta"}));
}

TEST_F (PresetInfoEdit, RefusedEditsChangeNothing)
{
    // A regular file where a pack folder would go: the write cannot happen.
    PresetTestSupport::writeWholeFile (root + "/" + GetStandardFolderName (kInstrumentToneField) + "/Factory/Blocked",
                                       "not a folder");
    struct Case
    {
        std::string name, pack, log;
    };
    // An empty name or pack leaves that part of Alpha's record alone, so each case breaks one
    // rule, or two parts that only clash together. The text with a NUL is given its length,
    // because the literal by itself would end after "a". Both slashes are refused, whatever
    // separator the platform uses.
    const Case cases[] = {
        {".", "", "cannot be a file name"},
        {"..", "", "cannot be a file name"},
        {".hidden", "", "cannot be a file name"},
        {"a/b", "", "cannot be a file name"},
        {"a\\b", "", "cannot be a file name"},
        {std::string ("a\0b", 3), "", "cannot be a file name"},
        {"", "..", "cannot be a folder name"},
        {"", "../../Escape", "cannot be a folder name"},
        {"", ".Hidden", "cannot be a folder name"},
        {"Beta", "", "already exists"}, // another preset's file in the same folder
        {"Gamma", "Vintage", "already exists"}, // and in the folder of another pack
        {"", "Blocked", "could not be written"},
        {"Ghost", "", "belongs to preset"}, // a row whose file is gone still holds its path
    };
    const std::string key = keyOf ("Alpha");
    const auto row = rowOf (key);
    // The Ghost row borrows Alpha's keys and claims a path in Alpha's folder where no file is
    // created. The name is thus free on disk and only the catalogue can refuse it.
    controller->getDatabase().execute (
        "INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, file_path, time_last_save) SELECT "
        "'Ghost', type, instrument_key, sound_designer, pack, ?, '0' FROM Preset_Id WHERE key_id = ?",
        {SqlValue (folderOf ("Alpha") + "/Ghost"), SqlValue (key)});
    // Taken after the blocking file and the Ghost row are in place, so the comparisons in the loop
    // see only what updatePreset does.
    const std::string file = readWholeFile (paths["Alpha"]);
    const auto files = PresetTestSupport::listFiles (root);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name + " / " + c.pack);
        // The record is read anew for each case, so a name or pack set by an earlier one doesn't
        // carry over.
        auto info = infoOf ("Alpha");
        if (! c.name.empty())
            info.mName = c.name;
        if (! c.pack.empty())
            info.mPackName = c.pack;
        // Emptying the log makes each case produce its own message; several cases share the same
        // text.
        mSink.Clear();

        controller->updatePreset (info, key, true, true);

        // A refusal has to leave the file's bytes, the row and the list of files alike, so a
        // half-done write or a leftover file also fails the test.
        EXPECT_EQ (readWholeFile (paths["Alpha"]), file);
        EXPECT_EQ (rowOf (key), row);
        EXPECT_EQ (PresetTestSupport::listFiles (root), files);
        EXPECT_TRUE (mSink.Contains ("preset", "error", c.log)) << mSink.GetText();
    }
}

TEST_F (PresetInfoEdit, UnknownKeysAndMissingFiles)
{
    const auto row = rowOf (keyOf ("Beta"));
    struct Case
    {
        std::string key, log;
    };
    // Read as SQL, "1 OR 1=1" would hold for every row. It has to be looked up as a single key
    // that no row has, and the message repeats it whole.
    const Case cases[] = {
        {"999999", "Preset not found in DB. key_id=999999"},
        {"1 OR 1=1", "Preset not found in DB. key_id=1 OR 1=1"},
        {"", "Preset not found in DB. key_id="},
    };
    for (const auto& c : cases)
    {
        mSink.Clear();
        // The record itself is a good one for Beta, so the key alone causes the error.
        controller->updatePreset (infoOf ("Beta"), c.key, true, true);
        EXPECT_TRUE (mSink.Contains ("preset", "error", c.log)) << c.key;
    }

    fs::remove (paths["Beta"]);
    mSink.Clear();
    // The record can still be filled because infoOf reads only the catalogue. With the file gone,
    // the update is reported and the row keeps its old values.
    controller->updatePreset (infoOf ("Beta"), keyOf ("Beta"), true, true);
    EXPECT_TRUE (mSink.Contains ("preset", "error", "Preset path not exiting. key_id=" + keyOf ("Beta")));
    EXPECT_EQ (rowOf (keyOf ("Beta")), row);
}

TEST_F (PresetInfoEdit, AFileOutsideThePresetsFolderIsNeverTouched)
{
    PresetData stray;
    stray.id = PresetDataId ("Elsewhere", "Stray", "Lead", "Ann", PresetDataId::Single);
    stray.id.instrument = kInstrumentToneField;
    const std::string outside = mFolder.path() + "/Outside";
    ASSERT_TRUE (stray.SaveToFile (outside));
    // canonical needs an existing file, so the path is resolved after the save. It yields an
    // absolute path without symbolic links, which is what the row is given below.
    const std::string strayPath = fs::canonical (stray.id.GetFilePath (outside)).string();
    const std::string key = keyOf ("Beta");
    // The row is pointed at the stray file directly in the database, so updatePreset meets a path
    // that leads out of the presets folder.
    controller->getDatabase().execute ("UPDATE Preset_Id SET file_path = ? WHERE key_id = ?",
                                       {SqlValue (strayPath), SqlValue (key)});
    const std::string file = readWholeFile (strayPath);

    auto info = infoOf ("Beta");
    info.mName = "Renamed";
    controller->updatePreset (info, key, true, true);

    EXPECT_EQ (readWholeFile (strayPath), file);
    // The rename must not happen beside the stray file either, not just leave the file's own bytes
    // alone.
    EXPECT_FALSE (fs::exists (fs::path (strayPath).parent_path() / "Renamed"));
    EXPECT_EQ (rowOf (key)["name"], "Beta");
    EXPECT_TRUE (mSink.Contains ("preset", "error", "outside the presets folder"));
}

TEST_F (PresetInfoEdit, AFailedRowUpdatePutsTheFileBack)
{
    const auto& database = controller->getDatabase();
    // The trigger aborts any UPDATE of a preset row while reads go on working, so infoOf and rowOf
    // can still be used. It makes the catalogue step fail, and the file has to end up as it was.
    ASSERT_EQ (database.execute ("CREATE TRIGGER refuse BEFORE UPDATE ON Preset_Id BEGIN SELECT RAISE(ABORT, 'no'); "
                                 "END"),
               0);
    const std::string key = keyOf ("Gamma");
    const std::string file = readWholeFile (paths["Gamma"]);
    const auto row = rowOf (key);

    auto renamed = infoOf ("Gamma");
    renamed.mName = "Gamma Two";
    controller->updatePreset (renamed, key, true, true);
    // After the failed rename the old path holds the old bytes again and the new path is gone.
    EXPECT_EQ (readWholeFile (paths["Gamma"]), file);
    EXPECT_FALSE (fs::exists (folderOf ("Gamma") + "/Gamma Two"));

    // Here the path stays the same, so undoing the edit means restoring the content of one file,
    // not removing a second one.
    auto inPlace = infoOf ("Gamma");
    inPlace.mSoundDesigner = "Zed";
    controller->updatePreset (inPlace, key, true, true);
    EXPECT_EQ (readPreset (paths["Gamma"]).id.soundDesigner, "Bob");
    EXPECT_EQ (rowOf (key), row);
    EXPECT_TRUE (mSink.Contains ("preset", "error", "the catalogue row could not be updated"));
}

TEST_F (PresetInfoEdit, SeveralPresetsKeepTheirOwnFavouritesAndComments)
{
    // Gives Alpha a favourite mark and a comment that Beta lacks, so the merged record can't hold
    // one value for both.
    controller->SetColumnForAllPresets ({keyOf ("Alpha")}, "favorite", "1");
    controller->SetColumnForAllPresets ({keyOf ("Alpha")}, "comment", "first");

    // The editor merges the selection: favourite and comment disagree, so both are empty.
    PresetDBInfo info = infoOf ("Alpha");
    const PresetDBInfo second = infoOf ("Beta");
    // Feeding Beta's values into Alpha's record merges them field by field: favourites "1" and "0"
    // become "" with the flag set, and so do the names "Alpha" and "Beta".
    for (int index = 0; index < PresetDBInfo::kIndexedFieldCount; ++index)
    {
        const auto i = static_cast<PresetDBInfo::InfoIndex> (index);
        // GetInfoString isn't const because it returns a writable reference. The cast only reads
        // through it, so second stays unchanged.
        info.set (i, const_cast<PresetDBInfo&> (second).GetInfoString (i));
    }
    ASSERT_TRUE (info.mDiffering.test (PresetDBInfo::kFavorite));
    ASSERT_EQ (info.mName, "");
    // Assigning the members directly bypasses set, which would ignore a new value for a field
    // already flagged. The flag stays on, yet the filled field has to reach both presets.
    info.mTypeName = "Keys";
    info.mTypeId = cell (controller->getDatabase(), "SELECT key_id FROM Types WHERE name = 'Keys'");

    // One merged record is applied to each preset in turn. Its empty fields must leave each
    // preset's own value in place, while the type is written to both.
    for (const auto& name : {"Alpha", "Beta"})
        controller->updatePreset (info, keyOf (name), false, false);

    EXPECT_EQ (rowOf (keyOf ("Alpha"))["favorite"], "1");
    EXPECT_EQ (rowOf (keyOf ("Alpha"))["comment"], "first");
    EXPECT_EQ (rowOf (keyOf ("Beta"))["favorite"], "0");
    EXPECT_EQ (readPreset (paths["Alpha"]).id.type, "Keys");
    EXPECT_EQ (readPreset (paths["Beta"]).id.type, "Keys");
    EXPECT_EQ (readPreset (paths["Beta"]).id.name, "Beta");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
