#include "PresetBrowser/CatalogueReferences.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
CatalogueReferences::CatalogueReferences (std::set<std::int64_t> instrumentsWithVariations,
                                          std::int64_t defaultVariation)
    : mInstrumentsWithVariations (std::move (instrumentsWithVariations))
    , mDefaultVariation (defaultVariation)
{
}

void CatalogueReferences::note (const Value& pack, const Value& type, const Value& soundDesigner,
                                const Value& instrument, const Value& variation)
{
    const Value* const values[kTagCount] = {&pack, &type, &soundDesigner};
    for (int tag = 0; tag < kTagCount; ++tag)
    {
        // A NULL makes NOT IN answer NULL for every key: nothing is deleted. The
        // integer keys equal only integers.
        if (values[tag]->null)
            mNullReferenced[tag] = true;
        else if (values[tag]->integer)
            mReferenced[tag].insert (*values[tag]->integer);
    }

    if (mVariationsMayBeMissing || instrument.null || variation.null)
        return;
    if ((! instrument.integer || mInstrumentsWithVariations.count (*instrument.integer) != 0)
        && (! variation.integer || *variation.integer == mDefaultVariation))
        mVariationsMayBeMissing = true;
}

bool CatalogueReferences::mayBeUnreferenced (Tag tag, std::optional<std::int64_t> key) const
{
    if (mNullReferenced[tag])
        return false;
    return ! key || mReferenced[tag].count (*key) == 0;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
