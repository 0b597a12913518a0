/*
 * Scans from the front, so a key repeated in several playlist slots gives its lowest index.
 */
#include "PresetBrowser/ResultList.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
int ResultList::indexOfKey (std::uint64_t key) const
{
    for (std::size_t i = 0; i < mRows.size(); ++i)
        if (mRows[i].getDBId() == key)
            return static_cast<int> (i);
    return -1;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
