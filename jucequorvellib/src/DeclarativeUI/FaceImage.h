#pragma once

#include "CException.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** Gives `component`, under `key`, the face an element names: a strip when it
    has more than one frame, else a single image; nothing for an empty path.
    Throws CException naming `whose` (e.g. "slider Volume") when the image
    cannot be found, as a face the element asks for is not optional. */
inline void AddFaceImage (SmartComponent& component, const std::string& key, const std::string& path, int frames,
                          const std::string& whose)
{
    if (path.empty())
        return;
    if (frames > 1)
    {
        if (! component.AddImageStrip (key, path, static_cast<unsigned> (frames)))
            QUORVEL_THROW ("Can't find image strip " + path + " for " + whose);
    }
    else if (! component.AddImage (key, path, true))
    {
        QUORVEL_THROW ("Can't find image " + path + " for " + whose);
    }
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
