#pragma once

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/IParameterControllerGenerator.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "MidiAssignments/IMidiAssignmentLookup.h"

#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The plug-in side as the fakes see it: one value per parameter, every write
    recorded as "id=value" in order. */
struct FakeParameterModel
{
    std::map<unsigned, float> values;
    std::vector<std::string> writes;
    /** Every begin and end of an edit as "begin id" / "end id", and every write as "id=value", in order. */
    std::vector<std::string> edits;
    /** Parameters with an item list of that many items. */
    std::map<unsigned, int> itemCounts;
    bool midiAssignable = true;
    bool mappable = false;
    bool mapTarget = false;
};

/** A controller of one parameter named "P<id>", whose default is id / 100. */
class FakeParameterController : public IParameterController
{
public:
    FakeParameterController (unsigned paramId, FakeParameterModel& model)
        : IParameterController (paramId)
        , mModel (model)
    {
    }

    float GetValue() const override { return mModel.values[GetParamId()]; }
    Data GetData() const override { return {nullptr, 0}; }
    std::string GetDataAsString() const override { return {}; }
    bool IsValid() const override { return true; }
    bool IsDiscrete() const override { return mModel.itemCounts.count (GetParamId()) != 0; }
    int GetNbDiscreteValue() const override
    {
        const auto found = mModel.itemCounts.find (GetParamId());
        return found == mModel.itemCounts.end() ? 0 : found->second;
    }
    int GetDiscreteValue() const override { return 0; }
    bool IsResetable() const override { return true; }
    float GetResetValue() const override { return static_cast<float> (GetParamId()) / 100.0f; }
    unsigned GetProcessorParamId() const override { return GetParamId() + 1000; }
    std::string GetName() const override { return "P" + std::to_string (GetParamId()); }
    std::string GetDisplayName() const override { return "Display " + std::to_string (GetParamId()); }
    std::string GetParamText() const override { return std::to_string (GetValue()); }
    std::string GetMeasurementUnit() const override { return {}; }
    std::vector<std::string> GetTextArray() const override { return {}; }
    MappingTools::Mapping GetMapping() const override { return MappingTools::Mapping (0.0f, 1.0f, "linear", -1); }
    bool IsMidiAssignable() const override { return mModel.midiAssignable; }
    bool IsMappable() const override { return mModel.mappable; }
    bool CanBeMapTarget() const override { return mModel.mapTarget; }
    bool IsData() const override { return false; }
    bool StartEditing() override
    {
        mModel.edits.push_back ("begin " + std::to_string (GetParamId()));
        return true;
    }
    bool StopEditing() override
    {
        mModel.edits.push_back ("end " + std::to_string (GetParamId()));
        return true;
    }
    bool SelectController (bool) override { return false; }
    void NotifyController (const Data&, bool) override {}
    void NotifyController (float value, bool) override
    {
        mModel.values[GetParamId()] = value;
        char text[32];
        std::snprintf (text, sizeof (text), "%u=%.2f", GetParamId(), static_cast<double> (value));
        mModel.writes.emplace_back (text);
        mModel.edits.emplace_back (text);
    }

private:
    FakeParameterModel& mModel;
};

/** The stand-in for the UI builder's generator. */
class FakeGenerator : public IParameterControllerGenerator
{
public:
    explicit FakeGenerator (FakeParameterModel& model)
        : mModel (model)
    {
    }
    IParameterController* CreateParameterController (unsigned paramId, SmartComponent*, IViewControlled*) const override
    {
        return new FakeParameterController (paramId, mModel);
    }

private:
    FakeParameterModel& mModel;
};

/** Assignments by parameter id: (controller, zero-based channel). */
class FakeAssignments : public IMidiAssignmentLookup
{
public:
    void GetMIDICCAssigned (std::uint32_t paramId, int& controller, int& channel) const override
    {
        const auto found = assigned.find (paramId);
        controller = found == assigned.end() ? -1 : found->second.first;
        channel = found == assigned.end() ? -1 : found->second.second;
    }
    bool IsChannelAndControlPerChannelOK (int channels, int controllersPerChannel) override
    {
        return channels == tableChannels && controllersPerChannel == tableControllers;
    }
    std::map<std::uint32_t, std::pair<int, int>> assigned;
    int tableChannels = 16;
    int tableControllers = 130;
};

/** A widget bound to parameters: it records which parameter it was told to show. */
class BoundWidget : public SmartComponent
    , public IViewControlled
{
public:
    BoundWidget (const IParameterControllerGenerator* generator, const std::vector<unsigned>& ids)
        : SmartComponent ("widget")
        , IViewControlled (generator, ids, this)
    {
    }
    void UpdateViewFromModel (unsigned paramId) override { views.push_back (paramId); }
    std::vector<unsigned> views;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
