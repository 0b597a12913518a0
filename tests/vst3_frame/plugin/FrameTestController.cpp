/*
 * Declares three parameters to the host and updates two of them from what the processor passes on.
 * Gain follows the component state, which the host hands over, while activation arrives as a
 * message and is shown to the host as an edit.
 */
#include "FrameTestController.h"

#include "FrameTestIds.h"
#include "FrameTestLifetime.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Quorvel
{
namespace FrameTest
{

FrameTestController::FrameTestController()
{
    objectCreated();
}

FrameTestController::~FrameTestController()
{
    objectDestroyed();
}

FUnknown* FrameTestController::createInstance (void*)
{
    return static_cast<IEditController*> (new FrameTestController());
}

tresult PLUGIN_API FrameTestController::initialize (FUnknown* context)
{
    const auto result = EditController::initialize (context);

    if (result != kResultOk)
        return result;

    // The third argument is the step count: 0 makes a continuous parameter, 1 an on/off switch.
    parameters.addParameter (STR16 ("Gain"), nullptr, 0, 1.0, ParameterInfo::kCanAutomate, gainId);
    parameters.addParameter (STR16 ("Activated"), nullptr, 1, 0.0, ParameterInfo::kIsReadOnly, activatedId);
    parameters.addParameter (STR16 ("Note Count"), nullptr, 0, 0.0, ParameterInfo::kIsReadOnly, noteCountId);
    return kResultOk;
}

tresult PLUGIN_API FrameTestController::setComponentState (IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;

    double gain = 0.0;
    int32 read = 0;

    // The state is the bare double that FrameTestProcessor::getState() writes, so the two must
    // change together. A short read leaves the parameter as it was.
    if (state->read (&gain, sizeof (gain), &read) != kResultOk || read != sizeof (gain))
        return kResultFalse;

    return setParamNormalized (gainId, gain);
}

tresult PLUGIN_API FrameTestController::notify (IMessage* message)
{
    if (message != nullptr && message->getMessageID() != nullptr
        && std::strcmp (message->getMessageID(), activatedMessage) == 0)
    {
        double sampleRate = 0.0;

        // A missing or non-positive rate rejects the message before an edit gesture is opened. The
        // rate is only checked, not kept.
        if (message->getAttributes() == nullptr
            || message->getAttributes()->getFloat ("sampleRate", sampleRate) != kResultOk || sampleRate <= 0.0)
            return kResultFalse;

        // Reported to the host as one edit gesture, as a value the processor reports would be.
        beginEdit (activatedId);
        setParamNormalized (activatedId, 1.0);
        performEdit (activatedId, 1.0);
        endEdit (activatedId);
        return kResultOk;
    }

    return EditController::notify (message);
}

} // namespace FrameTest
} // namespace Quorvel
