#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <array>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A room drawn as a box in perspective: its size follows the first
    parameter, the opacity of its fill the second. Display only. Message
    thread only. */
class ReverbScreen : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_Color;

    struct SReverbScreenAttribute
    {
        juce::Colour colour = juce::Colour (0xFF808080);
    };

    /** The box in pixels: the front and back rectangles, and the four edges joining their corners. */
    struct Box
    {
        juce::Rectangle<int> front;
        juce::Rectangle<int> back;
        std::array<juce::Line<float>, 4> edges;
    };

    static SReverbScreenAttribute GetReverbScreenAttribute (const rapidxml::xml_node<char>* node,
                                                            const DeclarativeUI::SShared& shared);
    static ReverbScreen* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Throws CException for fewer than two parameters, or when neither is bound. An unbound
        position (-1) keeps its value. */
    ReverbScreen (const std::string& title, const SReverbScreenAttribute& attributes,
                  const DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<unsigned>& paramIds);

    void cpaint (juce::Graphics& g) const override;
    void UpdateViewFromModel (unsigned paramId) override;

    /** The box of a room of that size value (0 to 1) on an element w x h pixels. */
    static Box BoxFor (int width, int height, float size);

    float GetSize() const { return mSize; }
    float GetFill() const { return mFill; }

private:
    std::vector<unsigned> mIds;
    float mSize = 0.0f;
    float mFill = 0.0f;
    SReverbScreenAttribute mColours;

    JUCE_DECLARE_NON_COPYABLE (ReverbScreen)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
