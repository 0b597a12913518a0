#pragma once

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/IParameterControllerGenerator.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "MidiAssignments/IMidiAssignmentLookup.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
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

/** A parameter as plainly as it can be: valid, continuous, on the unit range,
    named "P<id>", with nothing to show and no edit to record. Every fake
    controller starts here and answers only what its tests look at. */
class FakeControllerBase : public IParameterController
{
public:
    using IParameterController::IParameterController;

    float GetValue() const override { return 0.0f; }
    Data GetData() const override { return {nullptr, 0}; }
    std::string GetDataAsString() const override { return {}; }
    bool IsValid() const override { return true; }
    bool IsDiscrete() const override { return GetNbDiscreteValue() != 0; }
    int GetNbDiscreteValue() const override { return 0; }
    int GetDiscreteValue() const override { return 0; }
    bool IsResetable() const override { return true; }
    float GetResetValue() const override { return 0.0f; }
    unsigned GetProcessorParamId() const override { return GetParamId(); }
    std::string GetName() const override { return "P" + std::to_string (GetParamId()); }
    std::string GetDisplayName() const override { return GetName(); }
    std::string GetParamText() const override { return {}; }
    std::string GetMeasurementUnit() const override { return {}; }
    std::vector<std::string> GetTextArray() const override { return {}; }
    MappingTools::Mapping GetMapping() const override { return MappingTools::Mapping (0.0f, 1.0f, "linear", -1); }
    bool IsMidiAssignable() const override { return false; }
    bool IsMappable() const override { return false; }
    bool CanBeMapTarget() const override { return false; }
    bool IsData() const override { return false; }
    bool StartEditing() override { return true; }
    bool StopEditing() override { return true; }
    bool SelectController (bool) override { return false; }
    void NotifyController (const Data&, bool) override {}
    void NotifyController (float, bool) override {}

protected:
    /** Writes "<what> <id>" down in lines, as the fakes record the begin and end
        of a gesture; true, as an accepted edit answers. */
    bool recordEdit (std::vector<std::string>& lines, const char* what) const
    {
        lines.push_back (std::string (what) + " " + std::to_string (GetParamId()));
        return true;
    }
};

/** A fake controller over a table of values: any type with a map `values` by
    parameter id, read and written by the controller, which tells its view when
    asked to respond. */
template <class Table>
class FakeControllerOver : public FakeControllerBase
{
public:
    FakeControllerOver (unsigned id, Table& table, IViewControlled* view)
        : FakeControllerBase (id)
        , mTable (table)
        , mView (view)
    {
    }

    float GetValue() const override { return mTable.values[GetParamId()]; }

protected:
    void answerView (bool respond) const
    {
        if (respond && mView != nullptr)
            mView->UpdateViewFromModel (GetParamId());
    }

    Table& mTable;
    IViewControlled* mView;
};

/** The stand-in for the UI builder's generator: controllers made by a function
    of (parameter id, view). Every fake generator is one of these. */
class FakeGeneratorOf : public IParameterControllerGenerator
{
public:
    using Make = std::function<IParameterController*(unsigned paramId, IViewControlled* view)>;

    explicit FakeGeneratorOf (Make make)
        : mMake (std::move (make))
    {
    }
    IParameterController* CreateParameterController (unsigned paramId, SmartComponent*,
                                                     IViewControlled* view) const override
    {
        return mMake (paramId, view);
    }

private:
    Make mMake;
};

/** Makes controllers C (id, table, view) over one table of values. */
template <class C, class Table>
class GeneratorOver : public FakeGeneratorOf
{
public:
    explicit GeneratorOver (Table& table)
        : FakeGeneratorOf ([&table] (unsigned id, IViewControlled* view) -> IParameterController*
                           { return new C (id, table, view); })
    {
    }
};

/** A controller of one parameter named "P<id>", whose default is id / 100. */
class FakeParameterController : public FakeControllerBase
{
public:
    FakeParameterController (unsigned paramId, FakeParameterModel& model)
        : FakeControllerBase (paramId)
        , mModel (model)
    {
    }

    float GetValue() const override { return mModel.values[GetParamId()]; }
    bool IsDiscrete() const override { return mModel.itemCounts.count (GetParamId()) != 0; }
    int GetNbDiscreteValue() const override
    {
        const auto found = mModel.itemCounts.find (GetParamId());
        return found == mModel.itemCounts.end() ? 0 : found->second;
    }
    float GetResetValue() const override { return static_cast<float> (GetParamId()) / 100.0f; }
    unsigned GetProcessorParamId() const override { return GetParamId() + 1000; }
    std::string GetDisplayName() const override { return "Display " + std::to_string (GetParamId()); }
    std::string GetParamText() const override { return std::to_string (GetValue()); }
    bool IsMidiAssignable() const override { return mModel.midiAssignable; }
    bool IsMappable() const override { return mModel.mappable; }
    bool CanBeMapTarget() const override { return mModel.mapTarget; }
    using FakeControllerBase::NotifyController;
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

/** Controllers of the fake model. */
class FakeGenerator : public FakeGeneratorOf
{
public:
    explicit FakeGenerator (FakeParameterModel& model)
        : FakeGeneratorOf ([&model] (unsigned id, IViewControlled*) -> IParameterController*
                           { return new FakeParameterController (id, model); })
    {
    }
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

/** No parameter has a controller, and every table shape is accepted. */
class NoAssignments : public IMidiAssignmentLookup
{
public:
    void GetMIDICCAssigned (std::uint32_t, int& controller, int& channel) const override
    {
        controller = -1;
        channel = -1;
    }
    bool IsChannelAndControlPerChannelOK (int, int) override { return true; }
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

namespace WidgetTesting
{
/** Every parameter by id: a value, optional item texts, optional bytes. Edits
    are written down in order: "begin <id>", "<id>=<value>", "<id>:<hex bytes>", "end <id>". */
struct ParameterTable
{
    std::map<unsigned, float> values;
    std::map<unsigned, std::vector<std::string>> items;
    std::map<unsigned, std::string> data;
    std::vector<std::string> edits;
    /** While true, a click only selects the parameter (MIDI learn). */
    bool learning = false;
};

/** A controller's write of value to parameter id: kept in values, written down
    in lines as "<id>=<value>", and shown back in view when asked to respond. */
inline void StoreValue (unsigned id, float value, bool respond, std::map<unsigned, float>& values,
                        std::vector<std::string>& lines, DeclarativeUI::IViewControlled* view)
{
    values[id] = value;
    char line[48];
    std::snprintf (line, sizeof (line), "%u=%.4f", id, static_cast<double> (value));
    lines.emplace_back (line);
    if (respond && view != nullptr)
        view->UpdateViewFromModel (id);
}

/** A controller over the table that answers back as the editor's does. */
class Controller : public DeclarativeUI::FakeControllerOver<ParameterTable>
{
public:
    using FakeControllerOver::FakeControllerOver;

    Data GetData() const override
    {
        const auto& bytes = mTable.data[GetParamId()];
        return {reinterpret_cast<const std::uint8_t*> (bytes.data()), static_cast<unsigned> (bytes.size())};
    }
    std::string GetDataAsString() const override
    {
        // As the editor's controller does: the block up to its first NUL.
        const auto& bytes = mTable.data[GetParamId()];
        return bytes.substr (0, bytes.find ('\0'));
    }
    int GetNbDiscreteValue() const override
    {
        const auto found = mTable.items.find (GetParamId());
        return found == mTable.items.end() ? 0 : static_cast<int> (found->second.size());
    }
    std::string GetDisplayName() const override { return "Parameter " + std::to_string (GetParamId()); }
    std::vector<std::string> GetTextArray() const override
    {
        const auto found = mTable.items.find (GetParamId());
        return found == mTable.items.end() ? std::vector<std::string>() : found->second;
    }
    bool IsMidiAssignable() const override { return true; }
    bool IsData() const override { return mTable.data.count (GetParamId()) != 0; }
    bool StartEditing() override { return recordEdit (mTable.edits, "begin"); }
    bool StopEditing() override { return recordEdit (mTable.edits, "end"); }
    bool SelectController (bool) override { return mTable.learning; }
    void NotifyController (const Data& data, bool respond) override
    {
        mTable.data[GetParamId()].assign (reinterpret_cast<const char*> (data.first), data.second);
        std::string line = std::to_string (GetParamId()) + ":";
        for (unsigned i = 0; i < data.second; ++i)
        {
            char hex[4];
            std::snprintf (hex, sizeof (hex), " %02x", static_cast<unsigned> (data.first[i]));
            line += hex;
        }
        mTable.edits.push_back (line);
        answerView (respond);
    }
    void NotifyController (float value, bool respond) override
    {
        StoreValue (GetParamId(), value, respond, mTable.values, mTable.edits, mView);
    }
};

using Generator = DeclarativeUI::GeneratorOver<Controller, ParameterTable>;

} // namespace WidgetTesting
} // namespace JuceQuorvelLib
} // namespace Quorvel
