#pragma once

#include "Vst3Sdk/AudioEffect.h"

#include <pluginterfaces/vst/ivstevents.h>

#if FRAME_TEST_WITH_JUCE
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#endif

namespace Quorvel
{
namespace FrameTest
{

/** The frame test's processor: copies its stereo input to its stereo output
    scaled by the gain parameter, and adds a sine for the note being held. It
    reports each block's note-ons as an output parameter and tells its controller
    when it is activated. Nothing in process() allocates.

    Built with FRAME_TEST_WITH_JUCE it also keeps the module's own copy of JUCE
    initialised while it lives, as the product's processor does, so that the
    module's load and unload are checked with JUCE inside.
*/
class FrameTestProcessor : public Steinberg::Vst::AudioEffect
{
public:
    FrameTestProcessor();
    ~FrameTestProcessor() override;

    /** The factory's creation function. */
    static Steinberg::FUnknown* createInstance (void* context);

    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API setActive (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;
    Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* state) override;

private:
    void readParameterChanges (Steinberg::Vst::IParameterChanges* changes);
    void applyEvent (const Steinberg::Vst::Event& event);

    double gain = 1.0;
    double phase = 0.0;
    double phaseStep = 0.0;
    double velocity = 0.0;
    int heldPitch = -1;
    int noteOnsInBlock = 0;

#if FRAME_TEST_WITH_JUCE
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
#endif
};

} // namespace FrameTest
} // namespace Quorvel
