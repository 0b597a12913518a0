#pragma once

#include "Params/ControllerId.h"
#include "Params/ParamValue.h"
#include "Preset/IPresetManagerHost.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <utility>

namespace Quorvel
{
namespace WrapperLib
{
class BaseController;

/** The edit controller's message-thread hop: parameter changes made on other
    threads are posted here and applied on the message thread, in posting
    order, so that parameter objects, their listeners and the preset manager are
    only ever used from one thread. One per controller, owned by it. */
class BaseControllerMessageListener : public juce::MessageListener
{
public:
    using Type = IPresetManagerHost::ParamMessageType;
    static constexpr Type kTypeSetValue = IPresetManagerHost::kParamMessageSetValue;
    static constexpr Type kTypeSetParamFromX = IPresetManagerHost::kParamMessageSetFromOutside;
    static constexpr Type kTypeLoadPresetToLoad = IPresetManagerHost::kParamMessageApplyPresetToLoad;

    /** One change: its kind, origin, global parameter id and an owned copy of the value. */
    class PostParamMessage : public juce::Message
    {
    public:
        PostParamMessage (Type type, ControllerId origin, std::uint32_t paramId, const ParamValue& value);

        const Type mType;
        const ControllerId mOrigin;
        const std::uint32_t mParamId;
        const ParamValue mValue;
    };

    /** Work that must run on the message thread, queued in order with the changes. */
    class CallMessage : public juce::Message
    {
    public:
        explicit CallMessage (std::function<void()> call)
            : mCall (std::move (call))
        {
        }

        const std::function<void()> mCall;
    };

    explicit BaseControllerMessageListener (BaseController* controller);
    ~BaseControllerMessageListener() override;

    /** Applies one change; message thread only. */
    void handleMessage (const juce::Message& message) override;

private:
    void loadPresetToLoad (const ParamValue& value);

    BaseController* const mController;

    JUCE_DECLARE_NON_COPYABLE (BaseControllerMessageListener)
};

} // namespace WrapperLib
} // namespace Quorvel
