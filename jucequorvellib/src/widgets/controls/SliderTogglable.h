#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/controls/Slider.h"

#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Button;

/** A slider hidden behind an on/off button of its size. While the button is
    off only the button shows; pressing it turns it on and starts a slider
    gesture at once; while it is on the slider is drawn and dragged, and a
    click on it without any drag turns the button off again.

    Whichever of the two the press began on, the gesture is one edit of the
    slider's parameter, ended by the release. No UI XML element creates it:
    code builds the button (triggering on mouse down) and hands it over.
    Message thread only. */
class SliderTogglable : public Slider
    , public DeclarativeUI::ISmartComponentListener
{
public:
    /** Takes ownership of button. Throws CException when the button is null,
        toggles on the release, or differs in size from a slider that has one. */
    SliderTogglable (const std::string& name, const SSliderAttribute& attributes,
                     const DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId, Button* button);
    ~SliderTogglable() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void cpaint (juce::Graphics& g) const override;
    void BoundsChanged() override;

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& e) override;
    void onSmartComponentDrag (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& e) override;
    void onSmartComponentEntry (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& e) override;
    void onSmartComponentExit (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& e) override;
    void onSmartComponentReleased (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& e) override;
    void onSmartComponentChanged (DeclarativeUI::SmartComponent* element) override;

    Button& GetButton() const { return *mButton; }

private:
    /** Hears every release of the button, also one outside it, which the
        button keeps from its listeners. */
    class ButtonRelease : public juce::MouseListener
    {
    public:
        explicit ButtonRelease (SliderTogglable& owner)
            : mOwner (owner)
        {
        }
        void mouseUp (const juce::MouseEvent& e) override;

    private:
        SliderTogglable& mOwner;
    };

    /** Ends a gesture that began on the button, once, whichever way its release arrives. */
    void endButtonGesture (const juce::MouseEvent& e);
    /** The button shows exactly while it is off. */
    void updateButtonVisibility();
    bool isOn() const;

    std::unique_ptr<Button> mButton;
    ButtonRelease mButtonRelease{*this};
    bool mPressedWithoutDrag = false;
    bool mGestureFromButton = false;

    JUCE_DECLARE_NON_COPYABLE (SliderTogglable)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
