#pragma once

#include <public.sdk/source/vst/vsteditcontroller.h>

namespace Quorvel
{
namespace FrameTest
{

/** The frame test's controller: the gain, activation and note-count parameters,
    the processor's state mirrored into the gain, and the activation message
    from the processor turned into the "Activated" parameter and reported to the
    host as an edit.
*/
class FrameTestController : public Steinberg::Vst::EditController
{
public:
    FrameTestController();
    ~FrameTestController() override;

    /** The factory's creation function. */
    static Steinberg::FUnknown* createInstance (void* context);

    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API setComponentState (Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;
};

} // namespace FrameTest
} // namespace Quorvel
