#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "widgets/controls/Button.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** One key of the image keyboard: a button bound to the key's continuous
    parameter (velocity / 127 while held, 0 released), drawn from its "down"
    image while the parameter is above 0 and from its "up" image otherwise.
    The keyboard plays it; the key itself only reports its clicks and takes a
    click where its current image is opaque, so overlapping keys share the picture. */
class KeyboardKey : public Button
    , public DeclarativeUI::IViewControlled
{
public:
    /** The button image keys the key images are registered under. */
    static const std::string sImageKey_On;
    static const std::string sImageKey_Off;
    static const std::string sImageKey_HoverOn;
    static const std::string sImageKey_HoverOff;

    /** Throws CException for a discrete parameter. */
    KeyboardKey (const std::string& name, unsigned note, const DeclarativeUI::IParameterControllerGenerator* generator,
                 int paramId);

    unsigned GetNote() const { return mNote; }

    /** Plays (velocity 1 to 127) or releases (0) the key as one edit gesture. */
    void SetClicked (unsigned velocity);

    /** The pressed look follows the parameter, whoever changed it; listeners hear of each change. */
    void UpdateViewFromModel (unsigned paramId) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void cpaint (juce::Graphics& g) const override;

private:
    const juce::Image* currentImage() const;

    unsigned mNote;

    JUCE_DECLARE_NON_COPYABLE (KeyboardKey)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
