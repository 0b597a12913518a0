/*
 * Fills preset catalogues from a small tree on disk and checks the resulting database rows,
 * playlists, files and log lines. The fixture writes the tree; a typical test fills once, changes
 * files or rows, fills again and compares what the second fill left. Most checks read the database
 * directly through SQL, so they depend on the table layout as well as on the controller. Later
 * tests run the fill in the background, where the test must pump the message thread for it to
 * finish, or destroy the controller to stop it.
 */
#include "CatalogueTestSupport.h"
#include "jucequorvellib/src/Preset/PresetDataFactoryModified.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;

/** Two instruments, factory and user packs, a dot-file, the preset writer's
    temporary file, a symbolic link, a featured file and a playlist file. */
class CatalogueFillTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        alpha = writePreset (kInstrumentToneField, "PackA", "Alpha");
        beta = writePreset (kInstrumentToneField, "PackA", "Beta", true, "Bass", "O'Brien", {"Dark", "Warm"});
        gamma = writePreset (kInstrumentToneField, "Mine", "Gamma", false);
        delta = writePreset (kInstrumentPellane, "PackB", "Delta");
        const std::string mine = instrumentFolder (kInstrumentToneField) + "/User/Mine";
        // Both copies hold a valid preset, and so does the target of the link below. If the scan
        // failed to pass one of them over, it would show up as a fifth row rather than as a read
        // error.
        std::filesystem::copy_file (gamma, mine + "/.Hidden");
        std::filesystem::copy_file (gamma, mine + "/.Gamma.tmp1a2b3c");
        std::filesystem::create_symlink (alpha, mine + "/Link");
        // Places count from 1. Alpha stands at 1 and again at 3, and the tests expect 3, so the
        // last mention of a path wins; Beta gets 2. A preset the list does not name gets 10000.
        PresetTestSupport::writeWholeFile (root + "/presets.featured.xml",
                                           "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode>"
                                           "<item path=\"/Tone Field 2/Factory/PackA/Alpha\"/>"
                                           "<item path=\"/Tone Field 2/Factory/PackA/Beta\"/>"
                                           "<item path=\"/Tone Field 2/Factory/PackA/Alpha\"/></rootnode>");
        // The indices 0 and 5 leave a gap on purpose: the places between them must come out empty
        // instead of the second item moving up to place 1.
        playlistText = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><playlist idx=\"0\" name=\"Faves\">"
                       "<item idx=\"0\" path=\"/Tone Field 2/Factory/PackA/Beta\"/>"
                       "<item idx=\"5\" path=\"/Pellane V3/Factory/PackB/Delta\"/></playlist></rootnode>";
        PresetTestSupport::writeWholeFile (PlaylistFile::GetPlaylistFile(), playlistText);
    }

    // Joins one preset to its tags and returns name, type, sound designer, pack, factory flag and
    // featured place, separated by bars. These are inner joins, so a preset whose type, designer
    // or pack key points at no row is not found at all, and a broken link fails the comparison
    // too.
    std::string row (const PresetBrowserController& catalogue, const std::string& path) const
    {
        return cell (catalogue.getDatabase(),
                     "SELECT pi.name || '|' || t.name || '|' || sd.name || '|' || p.name || '|' || p.factory || '|' || "
                     "pi.featured_idx FROM Preset_Id pi JOIN Types t ON t.key_id = pi.type JOIN Sound_Designers sd "
                     "ON sd.key_id = pi.sound_designer JOIN Packs p ON p.key_id = pi.pack WHERE pi.file_path = ?",
                     {SqlValue (path)});
    }

    std::string alpha, beta, gamma, delta, playlistText;
};

TEST_F (CatalogueFillTest, AFillCataloguesTheTree)
{
    // The featured and playlist files above spell these folder names out. If a name changed, their
    // paths would match no preset, and the checks below would fail for a reason that is hard to
    // see.
    ASSERT_EQ (GetStandardFolderName (kInstrumentToneField), "Tone Field 2");
    ASSERT_EQ (GetStandardFolderName (kInstrumentPellane), "Pellane V3");
    auto catalogue = fillNow();
    const auto& database = catalogue->getDatabase();

    // Seven entries lie in the preset folders: four presets, two dot-files and a link. Just the
    // four presets become rows.
    EXPECT_EQ (database.count ("SELECT COUNT(*) FROM Preset_Id"), 4u);
    EXPECT_EQ (row (*catalogue, alpha), "Alpha|Lead|Ann|PackA|1|3");
    EXPECT_EQ (row (*catalogue, beta), "Beta|Bass|O'Brien|PackA|1|2");
    EXPECT_EQ (row (*catalogue, gamma), "Gamma|Lead|Ann|Mine|0|10000");
    EXPECT_EQ (row (*catalogue, delta), "Delta|Lead|Ann|PackB|1|10000");
    EXPECT_EQ (column (database, "SELECT c.name FROM Preset_Characteristics pc JOIN Characteristics c ON c.key_id = "
                                 "pc.characteristic_key JOIN Preset_Id pi ON pi.key_id = pc.preset_key WHERE pi.name = "
                                 "'Beta' ORDER BY c.name"),
               (std::vector<std::string>{"Dark", "Warm"}));
    // The default characteristics are offered while no fill has run; a fill keeps those a preset uses.
    EXPECT_EQ (column (database, "SELECT name FROM Characteristics ORDER BY name"),
               (std::vector<std::string>{"Bright", "Dark", "Warm"}));
    EXPECT_EQ (column (database, "SELECT key_id || ':' || name || ':' || instrument_id FROM Variations WHERE key_id "
                                 "<= 2 ORDER BY key_id"),
               (std::vector<std::string>{"1:Undefined:0", "2:Lumarch 2:6"}));
    // Both values are back at 0 once a fill has ended. A DBUpdate left at 1 would read as a claim
    // by a running fill and hold off the next one until it is too old.
    EXPECT_EQ (column (database, "SELECT name || '=' || value FROM Status ORDER BY name"),
               (std::vector<std::string>{"DBUpdate=0", "UpdateCounter=0"}));

    const auto slots = catalogue->GetPresetsInPlaylist (0);
    ASSERT_EQ (slots.size(), PresetBrowserController::kPlaylistSize);
    EXPECT_EQ (slots[0].second, beta);
    EXPECT_EQ (slots[5].second, delta);
    EXPECT_EQ (slots[1].second, "");
    // A playlist has a row for each place, and -1 marks an empty one: 126 empty rows and the two
    // filled ones make 128.
    EXPECT_EQ (cell (database, "SELECT COUNT(*) FROM Preset_Playlists WHERE preset_key = -1"), "126");
}

TEST_F (CatalogueFillTest, ARefillRewritesRemovesAndAdds)
{
    // The catalogue is released at once, so the files change while no controller is open and the
    // second fill has to find the differences by comparing the disk with the stored rows.
    fillNow().reset();

    PresetData changed;
    ASSERT_TRUE (PresetData::ReadPresetFile (beta, changed, true));
    changed.id.comment = "new words";
    ASSERT_TRUE (PresetData::WritePresetFile (beta, changed));
    setModificationTime (beta, 1000000000); // older than before: still a change
    std::filesystem::remove (gamma);
    const std::string epsilon = writePreset (kInstrumentPellane, "PackB", "Epsilon");

    auto catalogue = fillNow();
    const auto& database = catalogue->getDatabase();

    EXPECT_EQ (cell (database, "SELECT comment || '|' || time_last_save FROM Preset_Id WHERE file_path = ?",
                     {SqlValue (beta)}),
               "new words|1000000000");
    EXPECT_EQ (cell (database, "SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {SqlValue (gamma)}), "0");
    // Gamma was the one catalogued preset in Mine, so the pack goes along with its last row.
    EXPECT_EQ (cell (database, "SELECT COUNT(*) FROM Packs WHERE name = 'Mine'"), "0");
    EXPECT_EQ (row (*catalogue, epsilon), "Epsilon|Lead|Ann|PackB|1|10000");
    // One row went and one came, 4 - 1 + 1, so this count would also hold if neither had happened;
    // the checks on gamma and epsilon above tell the cases apart.
    EXPECT_EQ (database.count ("SELECT COUNT(*) FROM Preset_Id"), 4u);
}

TEST_F (CatalogueFillTest, FavouritesComeFromTheSideFilesThatCanBeReadAndElseFromTheFiles)
{
    // Turns the flag on inside the preset file itself by reading the written preset back and
    // saving it again. The checks are EXPECT and not ASSERT because ASSERT returns without a
    // value, which a lambda returning a string cannot do.
    auto writeFavourite = [this] (const std::string& pack, const std::string& name, bool factory)
    {
        const std::string path = writePreset (kInstrumentToneField, pack, name, factory);
        PresetData preset;
        EXPECT_TRUE (PresetData::ReadPresetFile (path, preset, true));
        preset.id.favorite = true;
        EXPECT_TRUE (PresetData::WritePresetFile (path, preset));
        return path;
    };
    auto writeSideFile = [] (const std::string& path, const std::string& text)
    {
        const std::string side = PresetDataFactoryModified::GetSideFilePath (path);
        std::filesystem::create_directories (std::filesystem::path (side).parent_path());
        PresetTestSupport::writeWholeFile (side, text);
    };
    // The two texts differ in their last number alone. Alpha is off in its own file and turned on
    // by the second text; Own is on in its file and turned off by the first.
    const std::string markedOff = "22 serialization::archive 10 0 5 0\n";
    const std::string markedOn = "22 serialization::archive 10 0 5 1\n";

    // The file's own flag, the side file's flag, and files whose side files
    // are missing, damaged, empty or too new, in packs with and without a
    // side-file folder; a user preset never reads one.
    const std::optional<std::string> noSideFile;
    // Each case holds the path, the side file's text if there is one, and the expected flag. The
    // order matters: the end of the test changes case 6, which is Kept in the pack NoEdits, by its
    // index.
    const std::vector<std::tuple<std::string, std::optional<std::string>, std::string>> cases = {
        {alpha, markedOn, "1"},
        {beta, "damaged", "0"},
        {writeFavourite ("PackA", "Own", true), markedOff, "0"},
        {writeFavourite ("PackA", "Newer", true), "22 serialization::archive 11 0 5 0\n", "1"},
        {writeFavourite ("PackA", "Empty", true), "", "1"},
        {writeFavourite ("PackA", "Alone", true), noSideFile, "1"},
        {writeFavourite ("NoEdits", "Kept", true), noSideFile, "1"},
        {writePreset (kInstrumentToneField, "NoEdits", "Plain"), noSideFile, "0"},
        {writeFavourite ("Mine", "Mark", false), markedOff, "1"},
    };
    // An absent optional writes nothing, while an optional holding an empty string writes an empty
    // side file. That keeps the missing and the empty case apart, although both fall back to the
    // flag in the preset file.
    for (const auto& [path, side, favourite] : cases)
        if (side)
            writeSideFile (path, *side);

    // Runs a new fill and returns the stored flags in the order of the cases. It also reads each
    // file directly, because the fill and a single read must apply the same side-file rules;
    // otherwise a preset would change its flag depending on how it was loaded.
    auto favourites = [&]
    {
        auto catalogue = fillNow();
        std::vector<std::string> found;
        for (const auto& [path, side, favourite] : cases)
        {
            found.push_back (cell (catalogue->getDatabase(), "SELECT favorite FROM Preset_Id WHERE file_path = ?",
                                   {SqlValue (path)}));
            PresetDataId id;
            EXPECT_TRUE (PresetData::ReadPresetId (path, id)) << path;
            EXPECT_EQ (found.back(), id.favorite ? "1" : "0") << path << ": the row and the file's own read agree";
        }
        return found;
    };
    std::vector<std::string> expected;
    for (const auto& [path, side, favourite] : cases)
        expected.push_back (favourite);
    EXPECT_EQ (favourites(), expected);

    // A changed file is read again with its side file, a folder that appeared since included.
    PresetData kept;
    // The preset is saved with its flag still on, so the expected 0 can come from the new side
    // file alone. The changed modification time is what makes the fill read this file again; a
    // side file by itself is not shown to do so.
    ASSERT_TRUE (PresetData::ReadPresetFile (std::get<0> (cases[6]), kept, true));
    ASSERT_TRUE (PresetData::WritePresetFile (std::get<0> (cases[6]), kept));
    setModificationTime (std::get<0> (cases[6]), 1000000000);
    writeSideFile (std::get<0> (cases[6]), markedOff);
    expected[6] = "0";
    EXPECT_EQ (favourites(), expected);
}

// Covers tags shared between presets, tags given out of order, a repeated tag and no tags at all.
// Whatever lookup work the fill shares between presets, each must end up with its own links.
TEST_F (CatalogueFillTest, PresetsSharingTagsLinkTheSameRowsAsEachOnItsOwn)
{
    const std::string both = writePreset (kInstrumentPellane, "PackB", "Both", true, "Bass", "O'Brien", {"Warm", "Dark"});
    const std::string twice = writePreset (kInstrumentPellane, "PackB", "Twice", true, "Bass", "Ann", {"Dark", "Dark"});
    const std::string none = writePreset (kInstrumentPellane, "PackB", "None", true, "Pad", "Ann", {});
    LogCapture::EnableCategory ("database", eLogError);
    // Cleared just before the fill, so the message looked for below can come from this fill and
    // not from the setup.
    mSink.Clear();

    auto catalogue = fillNow();
    const auto& database = catalogue->getDatabase();
    // Returns the names in the order the links were inserted, by link key, rather than by name.
    // Sorting by name would hide a wrong insertion order.
    auto links = [&database] (const std::string& path)
    {
        std::vector<std::string> names;
        database.forEachRow ("SELECT c.name FROM Preset_Characteristics pc JOIN Characteristics c ON c.key_id = "
                             "pc.characteristic_key JOIN Preset_Id pi ON pi.key_id = pc.preset_key WHERE "
                             "pi.file_path = ? ORDER BY pc.key_id",
                             {SqlValue (path)}, [&names] (const Database::Row& row)
                             { names.push_back (row.text (0)); });
        return names;
    };

    EXPECT_EQ (row (*catalogue, both), "Both|Bass|O'Brien|PackB|1|10000");
    EXPECT_EQ (row (*catalogue, twice), "Twice|Bass|Ann|PackB|1|10000");
    EXPECT_EQ (row (*catalogue, none), "None|Pad|Ann|PackB|1|10000");
    EXPECT_EQ (row (*catalogue, beta), "Beta|Bass|O'Brien|PackA|1|2");
    // Linked in the order of the names, as one lookup of all of them answers.
    EXPECT_EQ (links (both), (std::vector<std::string>{"Dark", "Warm"}));
    EXPECT_EQ (links (beta), (std::vector<std::string>{"Dark", "Warm"}));
    EXPECT_EQ (links (delta), (std::vector<std::string>{"Bright"}));
    EXPECT_EQ (links (none), std::vector<std::string>());
    // A name given twice matches one row: the preset is refused its links, as ever.
    EXPECT_EQ (links (twice), std::vector<std::string>());
    // Twice asks for two names, Dark and Dark, but the lookup finds one row. The counts differ, so
    // the preset gets no links and this message is logged, while its own row is still written.
    EXPECT_TRUE (mSink.Contains ("Some characteristics are missing in the database"));
    // The packs are PackA, PackB and Mine, the types Lead, Bass and Pad, the designers Ann and
    // O'Brien. Presets that share a tag must point at one key, so a duplicated tag row in use
    // would raise a number here.
    EXPECT_EQ (cell (database, "SELECT COUNT(DISTINCT pack) || '|' || COUNT(DISTINCT type) || '|' || "
                               "COUNT(DISTINCT sound_designer) FROM Preset_Id"),
               "3|3|2");
}

// The two statements searched for are the ones by which a fill writes a preset, as the transaction
// test below also counts them. Their absence shows that unchanged files cost no writes, and the
// row count shows that nothing was dropped instead.
TEST_F (CatalogueFillTest, ARescanWithoutChangesWritesNoPreset)
{
    fillNow().reset();
    LogCapture::EnableCategory ("database", eLogNotice);
    mSink.Clear();

    auto catalogue = fillNow();

    EXPECT_FALSE (mSink.Contains ("INSERT OR REPLACE INTO Preset_Id"));
    EXPECT_FALSE (mSink.Contains ("UPDATE Preset_Id SET time_last_save"));
    EXPECT_EQ (catalogue->getDatabase().count ("SELECT COUNT(*) FROM Preset_Id"), 4u);
}

TEST_F (CatalogueFillTest, EveryFillCompletesTheVariationsOfNewChangedAndWaitingRows)
{
    // The variation of this instrument follows a parameter: a third of its range per choice.
    PresetData lumarch;
    lumarch.id = PresetDataId ("Modes", "Hybrid Lead", "Lead", "Ann", PresetDataId::Single);
    lumarch.id.instrument = kInstrumentLumarch;
    // With a third of the range per choice, 0.5 lies in the middle third and gives Lumarch QX; the
    // later 0.9 lies in the last third and gives Hybrid.
    lumarch.floatValues["SYNTH_MODE"] = 0.5f;
    const std::string folder = instrumentFolder (kInstrumentLumarch);
    // The path is worked out before the file exists. SaveToFile has to put the preset at this same
    // place, or the query in the lambda would find no row.
    const std::string path = lumarch.id.GetFilePath (folder);
    auto variation = [this, &path]
    {
        auto catalogue = fillNow();
        return cell (catalogue->getDatabase(),
                     "SELECT v.name FROM Preset_Id pi JOIN Variations v ON v.key_id = pi.instrument_variation_key_id "
                     "WHERE pi.file_path = ?",
                     {SqlValue (path)});
    };

    fillNow().reset(); // nothing waits: the added file is the only change below
    ASSERT_TRUE (lumarch.SaveToFile (folder));
    EXPECT_EQ (variation(), "Lumarch QX");
    // Nothing changed since the fill before, so this one must leave the variation as it is and not
    // set it back to the default.
    EXPECT_EQ (variation(), "Lumarch QX");

    lumarch.floatValues["SYNTH_MODE"] = 0.9f;
    ASSERT_TRUE (PresetData::WritePresetFile (path, lumarch));
    setModificationTime (path, 1000000000);
    EXPECT_EQ (variation(), "Hybrid");

    // A fill stopped before its variation pass leaves rows at the default one.
    {
        Database database (dbPath, 1000, systemSqlite());
        // Puts each row back to the default variation without touching a file. The next fill sees
        // no changed preset, so it has to find the waiting rows by their key. The block closes
        // this connection before that fill starts.
        ASSERT_EQ (database.execute ("UPDATE Preset_Id SET instrument_variation_key_id = ?",
                                     {SqlValue (std::int64_t (PresetBrowserModel::sGetDefaultVariationsKeyId))}),
                   0);
    }
    EXPECT_EQ (variation(), "Hybrid");
}

// Tags can lose their last preset through an edited file or be left over in the database from
// before. Both kinds must go, even in a fill that finds nothing changed on disk.
TEST_F (CatalogueFillTest, EveryFillDropsTheTagsNoPresetUsesAnyMore)
{
    fillNow().reset();
    PresetData changed;
    ASSERT_TRUE (PresetData::ReadPresetFile (beta, changed, true));
    changed.id.type = "Pad";
    changed.id.soundDesigner = "Zoe";
    changed.id.characteristics = {"Dark"};
    ASSERT_TRUE (PresetData::WritePresetFile (beta, changed));
    setModificationTime (beta, 1000000000);
    fillNow().reset();
    {
        Database database (dbPath, 1000, systemSqlite());
        // No preset uses either pack, yet Lost must go and User must stay. The factory flag of 0
        // is not what keeps User: Mine has the same flag and is removed in the refill test once
        // its last preset is gone.
        EXPECT_EQ (database.execute ("INSERT INTO Packs (name, factory) VALUES ('Lost', 1), ('User', 0)"), 0);
        EXPECT_EQ (database.execute ("INSERT INTO Types (name) VALUES ('Orphan')"), 0);
    }

    // Nothing changed on disk since: the tags left by the change still go.
    auto catalogue = fillNow();
    const auto& database = catalogue->getDatabase();
    EXPECT_EQ (row (*catalogue, beta), "Beta|Pad|Zoe|PackA|1|2");
    EXPECT_EQ (column (database, "SELECT name FROM Types ORDER BY name"), (std::vector<std::string>{"Lead", "Pad"}));
    EXPECT_EQ (column (database, "SELECT name FROM Sound_Designers ORDER BY name"),
               (std::vector<std::string>{"Ann", "Zoe"}));
    EXPECT_EQ (column (database, "SELECT name || ':' || factory FROM Packs ORDER BY name"),
               (std::vector<std::string>{"Mine:0", "PackA:1", "PackB:1", "User:0"}));
    EXPECT_EQ (column (database, "SELECT name FROM Characteristics ORDER BY name"),
               (std::vector<std::string>{"Bright", "Dark"}))
        << "Warm, used by no preset any more, goes, and so do the defaults no preset uses";
}

// A transaction closes after 31 presets, whether they are changed or new. With 10 changed and 22
// new there are 32 writes: the first transaction takes the 10 and 21 of the new ones, and the last
// new preset gets a transaction of its own. A count restarted for the new presets would give 10
// and 22 instead.
TEST_F (CatalogueFillTest, PresetsAreWrittenInTransactionsOf31)
{
    // Per folder the changed presets are written first, then the new ones, and
    // one count runs on from the first into the second.
    const struct
    {
        int changed, added;
        std::vector<int> transactions; // presets written in each, in order
    } cases[] = {
        {31, 31, {31, 31}},
        {0, 30, {30}},
        {10, 22, {31, 1}},
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.changed) + " changed, " + std::to_string (c.added) + " new");
        // Each round has its own pack. The presets of earlier rounds are unchanged by then, so
        // they add no writes to the transactions counted here.
        const std::string pack = "Bulk" + std::to_string (round++);
        std::vector<std::string> known;
        for (int i = 0; i < c.changed; ++i)
            known.push_back (writePreset (kInstrumentToneField, pack, "Known " + std::to_string (i)));
        fillNow().reset();
        // The first fill has stored the real modification times. Setting another one turns these
        // presets into changed ones without altering their contents.
        for (const auto& path : known)
            setModificationTime (path, 1000000000);
        for (int i = 0; i < c.added; ++i)
            writePreset (kInstrumentToneField, pack, "New " + std::to_string (i));
        LogCapture::EnableCategory ("database", eLogNotice);
        mSink.Clear();

        auto catalogue = fillNow();

        std::vector<int> transactions;
        // Counts the presets written since the last commit. A commit with none before it belongs
        // to other work of the fill and is passed over, so the list holds just the transactions
        // that carry presets.
        int open = 0;
        for (const auto& line : mSink.GetLines())
        {
            if (line.find ("[execute] INSERT OR REPLACE INTO Preset_Id") != std::string::npos
                || line.find ("[execute] UPDATE Preset_Id SET time_last_save") != std::string::npos)
                ++open;
            else if (line.find ("[execute] COMMIT") != std::string::npos && open != 0)
                transactions.push_back (std::exchange (open, 0));
        }
        EXPECT_EQ (transactions, c.transactions);
        EXPECT_EQ (open, 0) << "every preset written is committed";
        EXPECT_EQ (cell (catalogue->getDatabase(), "SELECT COUNT(*) FROM Preset_Id pi JOIN Packs p ON p.key_id = "
                                                   "pi.pack WHERE p.name = ?",
                         {SqlValue (pack)}),
                   std::to_string (c.changed + c.added));
    }
}

// No preset file is touched here, so the places must be brought up to date apart from the reading
// of changed presets. Alpha is no longer listed and falls from 3 to 10000, Delta rises to 1, and
// Beta stays at 2.
TEST_F (CatalogueFillTest, AChangedFeaturedListMovesThePlaces)
{
    fillNow().reset();
    PresetTestSupport::writeWholeFile (root + "/presets.featured.xml",
                                       "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode>"
                                       "<item path=\"/Pellane V3/Factory/PackB/Delta\"/>"
                                       "<item path=\"/Tone Field 2/Factory/PackA/Beta\"/></rootnode>");

    auto catalogue = fillNow();
    EXPECT_EQ (row (*catalogue, alpha), "Alpha|Lead|Ann|PackA|1|10000");
    EXPECT_EQ (row (*catalogue, beta), "Beta|Bass|O'Brien|PackA|1|2");
    EXPECT_EQ (row (*catalogue, gamma), "Gamma|Lead|Ann|Mine|0|10000");
    EXPECT_EQ (row (*catalogue, delta), "Delta|Lead|Ann|PackB|1|1");
}

TEST_F (CatalogueFillTest, FilesInLinkedFoldersAreKeyedByTheirRealPaths)
{
    // A first-level folder and a pack folder that are links to folders
    // outside the presets root.
    const std::string elsewhere = std::filesystem::canonical (mFolder.path()).string() + "/Elsewhere";
    // The base path was made canonical first, because the temporary folder may itself lie behind a
    // link, and the rows are compared with fully resolved paths.
    std::filesystem::create_directories (elsewhere + "/Level/PackL");
    std::filesystem::create_directories (elsewhere + "/PackP");
    std::filesystem::copy_file (alpha, elsewhere + "/Level/PackL/ViaLevel");
    std::filesystem::copy_file (alpha, elsewhere + "/PackP/ViaPack");
    const std::string product = instrumentFolder (kInstrumentToneField);
    // One link stands beside Factory and User, the other takes the place of a pack inside User, so
    // links are followed at both levels of the scan.
    std::filesystem::create_directory_symlink (elsewhere + "/Level", product + "/Linked");
    std::filesystem::create_directory_symlink (elsewhere + "/PackP", product + "/User/LinkedPack");

    auto catalogue = fillNow();
    const auto& database = catalogue->getDatabase();
    for (const auto& path : {elsewhere + "/Level/PackL/ViaLevel", elsewhere + "/PackP/ViaPack", alpha})
        EXPECT_EQ (cell (database, "SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {SqlValue (path)}), "1")
            << path;
    EXPECT_EQ (cell (database, "SELECT COUNT(*) FROM Preset_Id WHERE file_path LIKE '%/Linked/%' OR file_path "
                               "LIKE '%/LinkedPack/%'"),
               "0");
    // The four presets of the fixture and one behind each link. A file stored under both its real
    // path and its linked path would raise the count.
    EXPECT_EQ (database.count ("SELECT COUNT(*) FROM Preset_Id"), 6u);
}

TEST_F (CatalogueFillTest, ARefillOfFoldersUntouchedForLongStillSeesChangedFiles)
{
    fillNow().reset();
    // Folders nobody changed for a long time: their listings from the check
    // for gone files serve the scan; the files' own times are still read.
    for (const auto& entry : std::filesystem::recursive_directory_iterator (root))
        if (entry.is_directory() && ! entry.is_symlink())
            setModificationTime (entry.path().string(), 1000000000);
    // Changing a file's time does not change that of its folder, so the folder still looks
    // untouched. The change to Beta can be noticed just by reading the time of the file itself.
    setModificationTime (beta, 1100000000);

    auto catalogue = fillNow();
    const auto& database = catalogue->getDatabase();
    EXPECT_EQ (cell (database, "SELECT time_last_save FROM Preset_Id WHERE file_path = ?", {SqlValue (beta)}),
               "1100000000");
    EXPECT_EQ (row (*catalogue, beta), "Beta|Bass|O'Brien|PackA|1|2");
    EXPECT_EQ (database.count ("SELECT COUNT(*) FROM Preset_Id"), 4u);
}

// A status that fails is not the same as a file that is gone. The refill test removes the row of a
// deleted file; here the answer is unknown, and dropping the row would lose a preset that still
// exists.
TEST_F (CatalogueFillTest, AFileWhoseStatusCannotBeReadKeepsItsRow)
{
    fillNow().reset();
    // The pack folder becomes a loop of links: its files exist but cannot be reached.
    const std::string pack = instrumentFolder (kInstrumentPellane) + "/Factory/PackB";
    std::filesystem::rename (pack, pack + ".away");
    // The link points at itself, so resolving any path through it fails with an error instead of
    // reporting that nothing is there.
    std::filesystem::create_symlink (pack, pack);

    auto catalogue = fillNow();

    EXPECT_EQ (cell (catalogue->getDatabase(), "SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {SqlValue (delta)}),
               "1");
}

TEST_F (CatalogueFillTest, SavingThroughAnotherSpellingFindsTheRow)
{
    auto catalogue = fillNow();
    const auto& database = catalogue->getDatabase();
    const std::string key = cell (database, "SELECT key_id FROM Preset_Id WHERE file_path = ?", {SqlValue (beta)});

    PresetDataId id;
    ASSERT_TRUE (PresetData::ReadPresetId (beta, id));
    const std::string linked = instrumentFolder (kInstrumentToneField) + "/User/Mine/Link/../../../Factory/PackA/Beta";
    const std::string viaLink = root + "/Linked";
    // A link to the whole product folder gives the first spelling below; the second one uses dot
    // and dot-dot parts. Both lead to the file of Beta.
    std::filesystem::create_directory_symlink (instrumentFolder (kInstrumentToneField), viaLink);

    for (const auto& spelling : {viaLink + "/Factory/PackA/Beta", root + "/./Tone Field 2/Factory/PackA/../PackA/Beta"})
    {
        // Getting the old key back matters because playlists refer to presets by key. A new row
        // for the same file would raise the count to 5, and a replaced key would leave place 0 of
        // the playlist pointing at nothing.
        EXPECT_EQ (std::to_string (catalogue->addNewPresetAndGetKey (id, spelling, 0, true)), key) << spelling;
        EXPECT_EQ (database.count ("SELECT COUNT(*) FROM Preset_Id"), 4u);
        EXPECT_EQ (catalogue->GetPresetsInPlaylist (0)[0].second, beta);
    }
}

// The file is removed before the row. If the removal fails, the row, its key and its playlist
// place must all stay, or the catalogue would forget a preset that is still on disk.
TEST_F (CatalogueFillTest, DeletingAPresetWhoseFileStaysKeepsItsRowAndPlaces)
{
    auto catalogue = fillNow();
    const auto& database = catalogue->getDatabase();
    const std::string key = cell (database, "SELECT key_id FROM Preset_Id WHERE file_path = ?", {SqlValue (beta)});

    // A non-empty folder in place of the file: removing it fails.
    const std::string stubborn = root + "/Stubborn";
    std::filesystem::create_directories (stubborn + "/inside");
    catalogue->DeletePreset (key, stubborn);
    EXPECT_TRUE (mSink.Contains ("preset", "error", "Failed to remove preset " + key + " with error : "));
    EXPECT_EQ (catalogue->GetPresetPath (key), beta);
    EXPECT_EQ (catalogue->GetPresetsInPlaylist (0)[0].second, beta);

    catalogue->DeletePreset (key, beta);
    EXPECT_FALSE (std::filesystem::exists (beta));
    EXPECT_EQ (catalogue->GetPresetPath (key), "");
    // The playlist row itself remains and turns into an empty place, so the presets behind it keep
    // their positions.
    EXPECT_EQ (cell (database, "SELECT preset_key FROM Preset_Playlists WHERE idx = 0"), "-1");
    EXPECT_EQ (cell (database, "SELECT COUNT(*) FROM Preset_Characteristics WHERE preset_key = ?", {SqlValue (key)}), "0");

    // A file already gone is no obstacle.
    const std::string deltaKey = cell (database, "SELECT key_id FROM Preset_Id WHERE file_path = ?", {SqlValue (delta)});
    std::filesystem::remove (delta);
    // Deleting a file that does not exist is no error for the filesystem library, so the row is
    // removed just as after a real deletion.
    catalogue->DeletePresetWithId (deltaKey);
    EXPECT_EQ (catalogue->GetPresetPath (deltaKey), "");
}

TEST_F (CatalogueFillTest, ColumnUpdatesAcceptOnlyCatalogueColumns)
{
    auto catalogue = fillNow();
    const auto& database = catalogue->getDatabase();
    const auto keys = column (database, "SELECT key_id FROM Preset_Id ORDER BY key_id LIMIT 2");

    // Two of the four keys are passed, so a count of 2 also shows that the other rows were left
    // alone.
    catalogue->SetColumnForAllPresets (keys, "hide_in_browser", "1");
    EXPECT_EQ (database.count ("SELECT COUNT(*) FROM Preset_Id WHERE hide_in_browser = 1"), 2u);

    // SQL can bind values but not column names, so a name has to be one of the known columns
    // before it may become part of a statement. This one is refused, and the table it mentions is
    // still there.
    catalogue->SetColumnForAllPresets (keys, "favorite = 1; DROP TABLE Packs; --", "1");
    EXPECT_TRUE (mSink.Contains ("Refused to set unknown column "));
    EXPECT_EQ (database.count ("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Packs'"), 1u);

    // Gamma is a user preset, and those take the flag from their own file. Reading the file again
    // shows that the change reached the disk and not just the row.
    catalogue->SetFavorite ({cell (database, "SELECT key_id FROM Preset_Id WHERE file_path = ?", {SqlValue (gamma)})},
                            true);
    PresetDataId id;
    ASSERT_TRUE (PresetData::ReadPresetId (gamma, id));
    EXPECT_TRUE (id.favorite);
}

TEST_F (CatalogueFillTest, AnUnreadablePlaylistFileLeavesPlaylistsAndFileAlone)
{
    fillNow().reset();
    // The root element is never closed, so the text is not well-formed, although its first
    // playlist could be read. That part must not replace what the database already holds.
    const std::string broken = "<?xml version=\"1.0\"?><rootnode><playlist idx=\"0\" name=\"A\"/><playlist idx=\"1\"/>";
    // The empty string stands for a missing file. It also serves as the expected text at the end
    // of the round, because reading a missing file gives an empty string.
    for (const std::string& text : {broken, std::string()})
    {
        if (text.empty())
            std::filesystem::remove (PlaylistFile::GetPlaylistFile());
        else
            PresetTestSupport::writeWholeFile (PlaylistFile::GetPlaylistFile(), text);

        fillNow().reset();

        // Opened without a fill, so the playlists seen here are the ones the failed reading left
        // in the database: the one from the first fill, with Delta still at place 5.
        auto catalogue = openOnly();
        ASSERT_EQ (catalogue->GetPlaylists().size(), 1u);
        EXPECT_EQ (catalogue->GetPresetsInPlaylist (0)[5].second, delta);
        // Destroyed before the file is compared, so a write made while the controller shuts down
        // would be caught as well.
        catalogue.reset();
        EXPECT_EQ (PresetTestSupport::readWholeFile (PlaylistFile::GetPlaylistFile()), text);
    }
}

TEST_F (CatalogueFillTest, WithoutSqliteThePluginGoesOnAndTheFileStays)
{
    {
        // The last argument names a library that does not exist, so no database can be opened. The
        // controller must still be usable and report itself as initialized, or a caller waiting
        // for the fill would wait without end.
        PresetBrowserController catalogue (dbPath, nullptr, instrumentNames(), "MULTI", true, true,
                                           {mFolder.file ("nowhere/libsqlite.so")});
        EXPECT_FALSE (catalogue.getDatabase().isInitialized());
        EXPECT_TRUE (catalogue.IsDbInitialized());
        EXPECT_TRUE (catalogue.GetPlaylists().empty());
        // Changing playlists without a database must not reach the playlist file. The pumping
        // leaves time for a postponed write, and the end of the block destroys the controller
        // before the file is compared.
        catalogue.AddPlaylist ("New", 3);
        pumpFor (std::chrono::milliseconds (100));
    }
    EXPECT_TRUE (mSink.Contains ("Failed to find sqlite dynamic library"));
    EXPECT_EQ (PresetTestSupport::readWholeFile (PlaylistFile::GetPlaylistFile()), playlistText);
}

TEST_F (CatalogueFillTest, AClaimOlderThanTwoMinutesIsTakenOver)
{
    // Pairs of the claim's age in seconds and whether the fill goes ahead. The limit is strict:
    // 121 is taken over, while at 120 the claim still counts as held.
    const std::pair<std::uint64_t, bool> cases[] = {{121, true}, {120, false}, {0, false}};
    for (const auto& [age, fills] : cases)
    {
        // The claim's age is counted in whole seconds: when the clock passes a
        // second between writing the claim and judging it, a 120 s claim is
        // rightly judged 121 s old, so that round is run again.
        std::unique_ptr<PresetBrowserController> catalogue;
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            // SQLite keeps recent changes in the two side files, so they have to go together with
            // the database; otherwise an old one could be matched with the new file.
            std::filesystem::remove (dbPath);
            std::filesystem::remove (dbPath + "-wal");
            std::filesystem::remove (dbPath + "-shm");
            const auto written = Database::getDateUnsigned();
            // The temporary controller creates the tables and is destroyed at the end of this
            // statement, so the claim is in place and the connection closed before the fill
            // begins.
            openOnly()->getModel().getDatabase().execute (
                "INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('DBUpdate', '1', ?)",
                {SqlValue (std::to_string (written - age))});

            catalogue = fillNow();
            if (Database::getDateUnsigned() == written)
                break;
        }
        EXPECT_EQ (catalogue->getDatabase().count ("SELECT COUNT(*) FROM Preset_Id") == 4u, fills) << age;
        // A fill that takes over sets the value to 0 when it ends. One that gives way must leave
        // the 1 standing, because the claim belongs to someone else.
        EXPECT_EQ (cell (catalogue->getDatabase(), "SELECT value FROM Status WHERE name = 'DBUpdate'"), fills ? "0" : "1")
            << age;
    }
}

TEST_F (CatalogueFillTest, DestroyingTheControllerStopsItsFill)
{
    // Four instruments with 20 presets each, and the four of the fixture, make 84. Spread over
    // several folders, they leave the fill work to do after the first one.
    for (InstrumentId instrument : {kInstrumentCorvasse, kInstrumentOrvik44, kInstrumentKestrin3100, kInstrumentDuv})
        for (int i = 0; i < 20; ++i)
            writePreset (instrument, "Bulk", "P" + std::to_string (i));

    auto catalogue = std::make_unique<PresetBrowserController> (dbPath, nullptr, instrumentNames(), "MULTI", true, true);
    EXPECT_FALSE (catalogue->IsDbInitialized());

    // Without pumping, the fill waits for the refresh of its first changed folder.
    Database watcher (dbPath, 1000, systemSqlite());
    // A second connection sees committed rows alone, so a count above 0 shows that the fill is
    // truly under way before it is stopped.
    EXPECT_TRUE (waitUntil ([&]
                            { return watcher.count ("SELECT COUNT(*) FROM Preset_Id") > 0; }));

    const auto start = std::chrono::steady_clock::now();
    // The fill may be waiting for the message thread, and this is the thread that would have to
    // serve it. Destruction must end that wait itself, or the two would block each other; the time
    // limit turns such a block into a failure.
    catalogue.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - start, TestSupport::kWaitLimit);

    // Fewer than 84 rows show that the fill was cut short and not simply waited for. The checks
    // after it show that what remains is usable: no corruption, the claim given back, and no row
    // without a file.
    EXPECT_LT (watcher.count ("SELECT COUNT(*) FROM Preset_Id"), 84u);
    EXPECT_FALSE (watcher.isCorrupted());
    EXPECT_EQ (cell (watcher, "SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
    EXPECT_EQ (cell (watcher, "SELECT value FROM Status WHERE name = 'UpdateCounter'"), "0");
    for (const auto& path : column (watcher, "SELECT file_path FROM Preset_Id"))
        EXPECT_TRUE (std::filesystem::exists (path)) << path;
}

TEST_F (CatalogueFillTest, AFillStoppedBeforeItsPlaylistStepLeavesTheFileAlone)
{
    // Enough presets in one folder to keep the fill busy when the controller is destroyed right
    // after it is made.
    for (int i = 0; i < 200; ++i)
        writePreset (kInstrumentToneField, "Bulk", "P" + std::to_string (i));

    // Destroyed at once: the product folder is finished, nothing after it runs.
    std::make_unique<PresetBrowserController> (dbPath, nullptr, instrumentNames(), "MULTI", true, true).reset();

    auto catalogue = openOnly();
    // The playlists were never read into this database. Writing its empty state to the playlist
    // file would erase the user's playlists, which the last check rules out.
    EXPECT_TRUE (catalogue->GetPlaylists().empty());
    EXPECT_EQ (cell (catalogue->getDatabase(), "SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
    catalogue.reset();
    EXPECT_EQ (PresetTestSupport::readWholeFile (PlaylistFile::GetPlaylistFile()), playlistText);
}

/** Threads that repeat a step until this goes. */
class RepeatingThreads
{
public:
    // The flag must be set before joining, since the loops end on nothing else. Joining here also
    // keeps the flag and the objects the steps refer to alive until the last step has returned.
    ~RepeatingThreads()
    {
        mDone = true;
        for (auto& thread : mThreads)
            thread.join();
    }

    void add (std::function<void()> step)
    {
        // The step is moved into the thread, but what it captured by reference stays with the
        // caller and has to outlive this object.
        mThreads.emplace_back ([this, step = std::move (step)]
                               {
            while (! mDone)
                step(); });
    }

private:
    std::atomic<bool> mDone{false};
    std::vector<std::thread> mThreads;
};

TEST_F (CatalogueFillTest, ABackgroundFillGoesOnWhileOtherThreadsSetThePlaylistPlaceAndAskForTheFill)
{
    // Another instance's processor sets the playlist file's place while this
    // fill reads it, and another thread asks whether the fill is held while the
    // message thread collects it.
    const std::string file = PlaylistFile::GetPlaylistFile();
    const std::string folder = PlaylistFile::GetPresetFolder();
    // The unique pointer is assigned while the thread below already runs, so that thread must not
    // read it. It reads this atomic copy instead and does nothing while it is still null.
    std::atomic<PresetBrowserController*> published{nullptr};
    std::unique_ptr<PresetBrowserController> catalogue;
    bool finished = false;
    {
        // Declared after the catalogue and in an inner block, so the threads are joined before the
        // checks and before the controller can go.
        RepeatingThreads others;
        // The same two places are set each time, so the fill finds the right file whatever the
        // timing; the test is about access at the same moment, not about a changed place.
        others.add ([&]
                    { PlaylistFile::SetLocations (file, folder); });
        others.add ([&]
                    {
            if (auto* controller = published.load())
                controller->IsDbInitialized(); });

        catalogue = std::make_unique<PresetBrowserController> (dbPath, nullptr, instrumentNames(), "MULTI", true, true);
        published = catalogue.get();
        // This thread has to keep pumping, because the fill waits for refreshes on the message
        // thread. The result is checked after the block, once the other threads have stopped.
        finished = pumpUntil ([&]
                              { return catalogue->IsDbInitialized(); });
    }
    ASSERT_TRUE (finished);

    EXPECT_EQ (catalogue->getDatabase().count ("SELECT COUNT(*) FROM Preset_Id"), 4u);
    const auto slots = catalogue->GetPresetsInPlaylist (0);
    ASSERT_EQ (slots.size(), PresetBrowserController::kPlaylistSize);
    EXPECT_EQ (slots[0].second, beta);
    EXPECT_EQ (slots[5].second, delta);
}

TEST_F (CatalogueFillTest, ABackgroundFillEndsWithOneUpdateAndARefresh)
{
    CountingPresetManager manager;
    CountingView view;
    PresetBrowserController catalogue (dbPath, &manager, instrumentNames(), "MULTI", true, true);
    catalogue.SetPresetBrowserView (&view);

    ASSERT_TRUE (pumpUntil ([&]
                            { return catalogue.IsDbInitialized(); }));
    // The manager is told exactly once, however many folders changed. The view may be asked to
    // query more than once, since changed folders ask for a refresh during the fill too, so there
    // the check is just a lower bound.
    EXPECT_EQ (manager.updates, 1);
    EXPECT_GE (view.requeries, 1);
    EXPECT_EQ (catalogue.getDatabase().count ("SELECT COUNT(*) FROM Preset_Id"), 4u);
    catalogue.SetPresetBrowserView (nullptr);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
