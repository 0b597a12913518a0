#pragma once

#include "math/mapping/Mapping.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Reads and writes one plug-in parameter for a widget. The editor bridge
    implements it; the widget that received it from the generator owns it. */
class IParameterController
{
public:
    /** A data block: its bytes and their count. */
    using Data = std::pair<const std::uint8_t*, unsigned>;

    explicit IParameterController (std::uint32_t paramId)
        : mParamId (paramId)
    {
    }
    virtual ~IParameterController() = default;

    /** The current normalised value, 0 to 1. */
    virtual float GetValue() const = 0;
    /** The current block of a data parameter. */
    virtual Data GetData() const = 0;
    /** That block as text. */
    virtual std::string GetDataAsString() const = 0;
    /** Whether the controller is bound to a usable parameter. */
    virtual bool IsValid() const = 0;
    virtual bool IsDiscrete() const = 0;
    /** The number of items of the parameter's item list, 0 when it has none. */
    virtual int GetNbDiscreteValue() const = 0;
    /** The index of the current item. */
    virtual int GetDiscreteValue() const = 0;
    virtual bool IsResetable() const = 0;
    /** The normalised default value. */
    virtual float GetResetValue() const = 0;
    /** The id under which the audio side knows the parameter. */
    virtual unsigned GetProcessorParamId() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetDisplayName() const = 0;
    /** The current value as display text. */
    virtual std::string GetParamText() const = 0;
    virtual std::string GetMeasurementUnit() const = 0;
    /** The item texts of a discrete parameter. */
    virtual std::vector<std::string> GetTextArray() const = 0;
    virtual MappingTools::Mapping GetMapping() const = 0;
    virtual bool IsMidiAssignable() const = 0;
    virtual bool IsMappable() const = 0;
    virtual bool CanBeMapTarget() const = 0;
    virtual bool IsData() const = 0;
    /** Begins a user gesture. */
    virtual bool StartEditing() = 0;
    /** Ends the gesture. */
    virtual bool StopEditing() = 0;
    /** Reports the parameter as the last one selected (on mouse-down); true
        while a MIDI-learn or map-assign mode is on. */
    virtual bool SelectController (bool rightButton) = 0;
    /** Writes a data block. */
    virtual void NotifyController (const Data& data, bool editCompleted) = 0;
    /** Writes a normalised value; with editCompleted the controller also runs
        the editor's response to a finished edit and calls back the view. */
    virtual void NotifyController (float value, bool editCompleted) = 0;

    /** The id of the parameter this controller serves. */
    std::uint32_t GetParamId() const { return mParamId; }

private:
    const std::uint32_t mParamId;

    IParameterController (const IParameterController&) = delete;
    IParameterController& operator= (const IParameterController&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
