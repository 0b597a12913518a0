#pragma once

#include "PresetBrowser/Database.h"

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_set>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What the catalogue's preset rows refer to, gathered by the fill's one pass
    over them: the packs, types and sound designers in use, and whether a row of
    an instrument with variations still holds the default variation.

    The fill leaves out a clean-up statement or a variation pass only when this
    shows that the statement would change nothing; a stored value of an unusual
    kind always counts as possible work. */
class CatalogueReferences
{
public:
    enum Tag
    {
        Pack,
        Type,
        SoundDesigner,
        kTagCount
    };

    /** One stored value, as the fill's pass over the rows reads it. */
    using Value = Database::Row::Cell;

    /** instrumentsWithVariations: the instrument keys the variation pass looks at;
        defaultVariation: the variation key it looks for. */
    CatalogueReferences (std::set<std::int64_t> instrumentsWithVariations, std::int64_t defaultVariation);

    /** Notes one preset row. */
    void note (const Value& pack, const Value& type, const Value& soundDesigner, const Value& instrument,
               const Value& variation);

    /** Rows that could not be read: any of them may wait for its variation. */
    void noteUnreadRows() { mVariationsMayBeMissing = true; }

    /** False only when the row keyed key certainly stays under "key_id NOT IN
        (SELECT column FROM Preset_Id)" for the column of tag. */
    bool mayBeUnreferenced (Tag tag, std::optional<std::int64_t> key) const;

    /** True when the variation pass may find a row to complete. */
    bool variationsMayBeMissing() const { return mVariationsMayBeMissing; }

private:
    std::set<std::int64_t> mInstrumentsWithVariations;
    std::int64_t mDefaultVariation;
    std::unordered_set<std::int64_t> mReferenced[kTagCount];
    bool mNullReferenced[kTagCount] = {};
    bool mVariationsMayBeMissing = false;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
