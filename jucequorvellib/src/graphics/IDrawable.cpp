/*
 * Stops with an error naming the drawable when its parent has no size; the width is tested before
 * the height.
 */
#include "graphics/IDrawable.h"

#include "CException.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
void IDrawable::CheckParentBounds() const
{
    if (mParentBounds.getWidth() == 0)
        QUORVEL_THROW ("Parent Component WIDTH of drawable " + mName + " is null");
    if (mParentBounds.getHeight() == 0)
        QUORVEL_THROW ("Parent Component HEIGHT of drawable " + mName + " is null");
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
