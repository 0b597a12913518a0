#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** An output jack of a cable manager: the value text of the input parameters
    it stands for, and the colour of the cables plugged into it. */
class CableOutput : public DeclarativeUI::SmartComponent
{
public:
    static const std::string sTagNode;

    /** Throws CException when "out-target" is missing: the jack could not be placed. */
    static CableOutput* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    CableOutput (const std::string& name, const std::string& outTarget);

    const std::string& GetOutTarget() const { return mOutTarget; }
    void SetCableColour (juce::Colour colour) { mCableColour = colour; }
    juce::Colour GetCableColour() const { return mCableColour; }

private:
    std::string mOutTarget;
    juce::Colour mCableColour;

    JUCE_DECLARE_NON_COPYABLE (CableOutput)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
