#pragma once

#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/IDiscreteConverter.h"
#include "DeclarativeUI/SignalConnector.h"
#include "UIBuilder/UIBuilder.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/controls/Button.h"
#include "PresetManager/IPresetManager.h"

#include <map>
#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** A converter action that turns an int into the text "item <n>". */
class TestConverter : public ISmartComponentListener
    , public Signals
    , public Slots
    , public IDiscreteConverter
{
public:
    explicit TestConverter (const std::string& title)
        : ISmartComponentListener (title)
    {
        RegisterSignal ("StringChanged", e_void_string, &mOutput);
        RegisterSlot ("Convert", std::function<void (int)> ([this] (int value)
                                                            { mOutput ("item " + std::to_string (value)); }));
    }
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}
    bool ConnectSrc (Signals& source, const std::string& signal) override
    {
        return SignalConnector (&source, this).Connect (signal, "Convert");
    }
    bool ConnectDest (Slots& destination, const std::string& slot) override
    {
        return SignalConnector (this, &destination).Connect ("StringChanged", slot);
    }

private:
    SignalOf<void (const std::string&)> mOutput;
};

/** The editor's generator as the tests see it: parameters by name from a
    small table (else their decimal id), fake controllers over one model, a
    "test-widget" element only it knows and a test converter action. */
class TestUIBuilder : public UIBuilder
{
public:
    TestUIBuilder (IPresetManager& presets, FakeAssignments& midi, SmartComponent* root, FakeParameterModel& model,
                   unsigned slot = 0)
        : UIBuilder (presets, midi, root, slot)
        , mModel (model)
    {
        // As the editor's builder does: the browser widgets take the product from it.
        SetProduct (kInstrumentToneField);
        RegisterAction ("discrete_signal_converter", [] (const SElementCreation& c) -> ISmartComponentListener*
                        { return new TestConverter (c.title); });
    }

    IParameterController* CreateParameterController (unsigned paramId, SmartComponent*, IViewControlled*) const override
    {
        return new FakeParameterController (paramId, mModel);
    }

    unsigned ConvertParamStringToId (const std::string&, const std::string& param, bool& internal) const override
    {
        const auto found = mNames.find (param);
        if (found != mNames.end())
        {
            internal = found->second >= 0x80000000u;
            return found->second;
        }
        return static_cast<unsigned> (-1);
    }

    std::map<std::string, unsigned> mNames{{"Cutoff", 1}, {"Resonance", 2}, {"Skin", 7}, {"Size", 8}, {"Osc1Level", 11}, {"Osc2Level", 12}, {"Osc3Level", 13}, {"Hidden", 0x80000010u}};

protected:
    SmartComponent* BuildSpecificComponent (const void* node, const std::string& title) override
    {
        if (NodeName (static_cast<const rapidxml::xml_node<char>*> (node)) == "test-button")
            return new Button (title);
        return mSpecificKnown ? new SmartComponent (title) : nullptr;
    }

public:
    bool mSpecificKnown = false;

private:
    FakeParameterModel& mModel;
};

/** The test builder whose controllers are C (id, table, view) over one table of values. */
template <class C, class Table>
class TestUIBuilderOver : public TestUIBuilder
{
public:
    TestUIBuilderOver (IPresetManager& presets, FakeAssignments& midi, SmartComponent* root, FakeParameterModel& model,
                       Table& table)
        : TestUIBuilder (presets, midi, root, model)
        , mTable (table)
    {
    }

    IParameterController* CreateParameterController (unsigned paramId, SmartComponent*,
                                                     IViewControlled* view) const override
    {
        return new C (paramId, mTable, view);
    }

private:
    Table& mTable;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
