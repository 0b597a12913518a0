#pragma once

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A sort key of the browser's result list. Any value outside 1 to 7 sorts nothing. */
enum PresetOrderResult : int
{
    kOrderNone = 0,
    kOrderName = 1,
    kOrderType = 2,
    kOrderSoundDesigner = 3,
    kOrderFavorite = 4,
    kOrderInstrument = 5,
    kOrderPack = 6,
    kOrderFeatured = 7
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
