// Playlist moves that name no row: a slot or a position below the first leaves
// every row as it was.

#include "CatalogueTestSupport.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;

class CataloguePlaylistReorder : public CatalogueFixture
{
};

TEST_F (CataloguePlaylistReorder, AMoveToRowMinusOneLeavesEveryRowUntouched)
{
    const std::string alpha = writePreset (kInstrumentToneField, "PackA", "Alpha");
    // Alpha has to be on disk before the fill for the catalogue to know it.
    auto catalogue = fillNow();
    catalogue->AddPlaylist ("Live", 0);
    catalogue->AddPresetToPlaylist (alpha, 0, 3);
    const auto& database = catalogue->getDatabase();
    // Describes each slot row together with its playlist, in key order, so a change to a slot, its
    // preset, or the playlist's position or name shows up in the comparison.
    auto rows = [&database]
    {
        std::vector<std::string> all;
        database.execute ("SELECT pp.idx, pp.preset_key, pl.idx, pl.name FROM Preset_Playlists pp JOIN Playlists pl ON "
                          "pl.key_id = pp.playlist_key ORDER BY pp.key_id",
                          [&all] (int columns, char** cells, char**)
                          {
                              std::string row;
                              for (int c = 0; c < columns; ++c)
                                  row += std::string (cells[c] != nullptr ? cells[c] : "NULL") + "|";
                              all.push_back (row);
                              return 0;
                          });
        return all;
    };
    const auto before = rows();
    // Putting Alpha into slot 3 filled one of the 128 existing rows and added none.
    ASSERT_EQ (before.size(), 128u);

    // Position -1 is tried with a catalogued path, with an empty path, and as the target of a
    // playlist move.
    catalogue->AddPresetToPlaylist (alpha, 0, -1);
    catalogue->AddPresetToPlaylist ("", 0, -1);
    catalogue->UpdatePlaylistIdx ("Live", 0, -1);

    EXPECT_EQ (rows(), before);
    // The controller's own reading agrees with the raw rows: Alpha is still in slot 3.
    EXPECT_EQ (catalogue->GetPresetsInPlaylist (0)[3].second, std::filesystem::canonical (alpha).string());
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
