#pragma once

#include "DeclarativeUI/IParameterController.h"
#include "Params/GuiParamController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class IViewControlled;
class SmartComponent;
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib

namespace WrapperLib
{
class ParamMappingMgr;
class ParameterDescriptor;

/** Links one plug-in parameter to one widget. Toward the widget it answers
    every question about the parameter and turns gestures into edits on the
    parameter manager; toward the parameter model it listens to its parameter
    (and to the MIDI-learn and macro-map state parameters) and refreshes the
    widget when a change came from anywhere else. Message thread only. */
class RuzavGuiParamController : public GuiParamController
    , public JuceQuorvelLib::IParameterController
{
public:
    /** The parameters that carry the MIDI-learn state. */
    static constexpr std::uint32_t kMidiAssignId = 0x80000001u;
    static constexpr std::uint32_t kSelectedForMidiAssignId = 0x80000002u;
    static constexpr std::uint32_t kMidiAssignmentChangedId = 0x80000004u;
    /** The size of the record that "ParamIdMidiAssignmentChanged" carries. */
    static constexpr std::uint64_t kMidiAssignmentChangedSize = 24;

    RuzavGuiParamController (IParamManager& manager, unsigned paramId, JuceQuorvelLib::DeclarativeUI::SmartComponent* widget,
                             JuceQuorvelLib::DeclarativeUI::IViewControlled* viewControlled,
                             const ParameterDescriptor& descriptor, ParamMappingMgr* mappingMgr);
    ~RuzavGuiParamController() override;

    // GuiParamController
    void ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId origin) override;
    void UpdateControllerFromModel (const ParamValue* value) override;
    void UpdateControllerFromHardwareValue (const ParamValue* value) override;

    // IParameterController
    float GetValue() const override;
    Data GetData() const override;
    std::string GetDataAsString() const override;
    bool IsValid() const override;
    bool IsDiscrete() const override;
    int GetNbDiscreteValue() const override;
    int GetDiscreteValue() const override;
    bool IsResetable() const override;
    float GetResetValue() const override;
    unsigned GetProcessorParamId() const override;
    std::string GetName() const override;
    std::string GetDisplayName() const override;
    std::string GetParamText() const override;
    std::string GetMeasurementUnit() const override;
    std::vector<std::string> GetTextArray() const override;
    MappingTools::Mapping GetMapping() const override;
    bool IsMidiAssignable() const override;
    bool IsMappable() const override;
    bool CanBeMapTarget() const override;
    bool IsData() const override;
    bool StartEditing() override;
    bool StopEditing() override;
    bool SelectController (bool flag) override;
    void NotifyController (const Data& data, bool respond) override;
    void NotifyController (float value, bool respond) override;

    /** The value text of a unit code "s-ms": seconds from 1 s on, milliseconds below. */
    static std::string FormatSecondsOrMilliseconds (float seconds);

private:
    const ParamValue& currentValue() const;
    void forEachWatched (bool add);
    void relayMidiLearnState (std::uint32_t changedId, const ParamValue& value, bool mapped, std::uint32_t mappedId);
    void relayMacro (std::uint32_t changedId, const ParamValue& value, ControllerId origin);
    void afterEdit (bool respond);
    static float floatOf (const ParamValue& value);

    unsigned mOwnParamId;
    JuceQuorvelLib::DeclarativeUI::IViewControlled* mViewControlled;
    const ParameterDescriptor& mDescriptor;
    ParamMappingMgr* mParamMappingMgr;
    /** The parameters this controller listens to besides its own. */
    std::vector<std::uint32_t> mWatched;
};

} // namespace WrapperLib
} // namespace Quorvel
