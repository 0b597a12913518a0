#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A plain picture of a cable between two stomp slots; it carries the slot
    numbers for whoever wants them and draws what its common attributes give it. */
class StompCable : public DeclarativeUI::SmartComponent
{
public:
    static const std::string sTagNode;

    /** Throws CException for a missing "from-slot" or "to-slot". */
    static StompCable* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    StompCable (const std::string& name, int fromSlot, int toSlot);

    int GetFromSlot() const { return mFromSlot; }
    int GetToSlot() const { return mToSlot; }

private:
    int mFromSlot;
    int mToSlot;

    JUCE_DECLARE_NON_COPYABLE (StompCable)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
