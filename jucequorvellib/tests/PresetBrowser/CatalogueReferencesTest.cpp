/*
 * Checks the bookkeeping that tells, from rows noted one at a time, whether a key in a side table
 * may have lost its last reference and whether variations may be missing. Each test builds a
 * CatalogueReferences from the instruments that have variations and the default variation, feeds
 * it rows through note(), and queries it between rows, so later expectations depend on the rows
 * noted before them.
 */
#include "PresetBrowser/CatalogueReferences.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using Value = CatalogueReferences::Value;

Value integer (std::int64_t value)
{
    return {false, value};
}

// The first member marks NULL, the second holds the integer if there is one; both constants lack
// an integer, so only the flag tells them apart.
const Value kNull{true, std::nullopt};
const Value kOther{false, std::nullopt}; // a real number, a text or a blob

TEST (CatalogueReferencesTest, AKeyIsSurelyKeptOnlyWhenARowRefersToIt)
{
    CatalogueReferences references ({6}, 1);
    // The arguments are the pack, type, sound designer, instrument and variation keys. Key 4 is
    // used here as a type only, so it must still count as unreferenced among packs and sound
    // designers.
    references.note (integer (3), integer (4), integer (5), integer (2), integer (1));
    references.note (integer (3), integer (8), integer (5), integer (2), integer (1));

    EXPECT_FALSE (references.mayBeUnreferenced (CatalogueReferences::Pack, 3));
    EXPECT_TRUE (references.mayBeUnreferenced (CatalogueReferences::Pack, 4));
    EXPECT_FALSE (references.mayBeUnreferenced (CatalogueReferences::Type, 8));
    EXPECT_TRUE (references.mayBeUnreferenced (CatalogueReferences::SoundDesigner, 4));
    EXPECT_TRUE (references.mayBeUnreferenced (CatalogueReferences::Pack, std::nullopt));

    // A value of another kind refers to no key.
    references.note (kOther, kOther, integer (5), integer (2), integer (1));
    EXPECT_TRUE (references.mayBeUnreferenced (CatalogueReferences::Type, 3));

    // A NULL makes NOT IN delete nothing in that table.
    references.note (kNull, integer (4), integer (5), integer (2), integer (1));
    EXPECT_FALSE (references.mayBeUnreferenced (CatalogueReferences::Pack, 99));
    EXPECT_FALSE (references.mayBeUnreferenced (CatalogueReferences::Pack, std::nullopt));
    EXPECT_TRUE (references.mayBeUnreferenced (CatalogueReferences::Type, 99));
}

TEST (CatalogueReferencesTest, AVariationMayBeMissingForARowOfAnInstrumentWithVariationsAtTheDefault)
{
    struct Case
    {
        const char* what;
        Value instrument, variation;
        bool missing;
    };
    const Case cases[] = {
        {"an instrument without variations", integer (2), integer (1), false},
        {"a variation already found", integer (6), integer (2), false},
        {"the default variation", integer (6), integer (1), true},
        {"the instrument without a name", integer (0), integer (1), true},
        {"NULL never equals the default", integer (6), kNull, false},
        {"nor is it an instrument", kNull, integer (1), false},
        {"an unusual variation", integer (6), kOther, true},
        {"an unusual instrument", kOther, integer (1), true},
    };
    for (const auto& c : cases)
    {
        // A fresh object for each case, because one row that may lack its variation settles the
        // answer for good.
        CatalogueReferences references ({0, 6}, 1);
        EXPECT_FALSE (references.variationsMayBeMissing());
        references.note (integer (1), integer (1), integer (1), c.instrument, c.variation);
        EXPECT_EQ (references.variationsMayBeMissing(), c.missing) << c.what;
        // Instrument 2 is not in {0, 6}, so this row must neither raise the answer nor reset one
        // already raised.
        references.note (integer (1), integer (1), integer (1), integer (2), integer (1));
        EXPECT_EQ (references.variationsMayBeMissing(), c.missing) << c.what;
    }
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
