#pragma once

// A parameter model that answers like the editor's (discrete items, data
// blocks, reset values, change notifications to every other controller of a
// parameter) and a builder over it, for the action elements' tests.

#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "UIBuilder/UIBuilder.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "PresetManager/IPresetManager.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class ActionController;

/** One value (or data block) per parameter; every write is recorded as
    "id=value" (or "id=<n bytes>") and told to the other controllers of the
    parameter, as the plug-in's parameter model does. */
struct ActionModel
{
    std::map<unsigned, float> values;
    std::map<unsigned, std::vector<std::uint8_t>> data;
    std::map<unsigned, int> items;
    std::map<unsigned, float> resets;
    std::vector<std::string> writes;
    std::vector<ActionController*> controllers;

    void Set (unsigned id, float value, const ActionController* origin = nullptr);
    void SetData (unsigned id, std::vector<std::uint8_t> bytes, const ActionController* origin = nullptr);
    void SetFloats (unsigned id, const std::vector<float>& floats)
    {
        std::vector<std::uint8_t> bytes (floats.size() * sizeof (float));
        if (! bytes.empty())
            std::memcpy (bytes.data(), floats.data(), bytes.size());
        SetData (id, std::move (bytes));
    }
    /** The normalised value of item index of a parameter with that many items. */
    static float Item (int index, int count) { return (static_cast<float> (index) + 0.5f) / static_cast<float> (count); }

private:
    void tell (unsigned id, const ActionController* origin);
};

class ActionController : public FakeControllerBase
{
public:
    ActionController (unsigned id, ActionModel& model, IViewControlled* view)
        : FakeControllerBase (id)
        , mModel (model)
        , mView (view)
    {
        mModel.controllers.push_back (this);
    }
    ~ActionController() override
    {
        auto& all = mModel.controllers;
        all.erase (std::remove (all.begin(), all.end(), this), all.end());
    }

    float GetValue() const override { return mModel.values[GetParamId()]; }
    Data GetData() const override
    {
        const auto found = mModel.data.find (GetParamId());
        if (found == mModel.data.end())
            return {nullptr, 0};
        return {found->second.data(), static_cast<unsigned> (found->second.size())};
    }
    int GetNbDiscreteValue() const override
    {
        const auto found = mModel.items.find (GetParamId());
        return found == mModel.items.end() ? 0 : found->second;
    }
    int GetDiscreteValue() const override
    {
        const int n = GetNbDiscreteValue();
        return n < 1 ? 0 : std::min (n - 1, static_cast<int> (GetValue() * static_cast<float> (n)));
    }
    float GetResetValue() const override
    {
        const auto found = mModel.resets.find (GetParamId());
        return found == mModel.resets.end() ? 0.0f : found->second;
    }
    bool IsData() const override { return mModel.data.count (GetParamId()) != 0; }
    void NotifyController (const Data& data, bool respond) override
    {
        mModel.SetData (GetParamId(), std::vector<std::uint8_t> (data.first, data.first + data.second), this);
        if (respond && mView != nullptr)
            mView->UpdateViewFromModel (GetParamId());
    }
    void NotifyController (float value, bool respond) override
    {
        mModel.Set (GetParamId(), value, this);
        if (respond && mView != nullptr)
            mView->UpdateViewFromModel (GetParamId());
    }

    IViewControlled* View() const { return mView; }

private:
    ActionModel& mModel;
    IViewControlled* mView;
};

inline void ActionModel::Set (unsigned id, float value, const ActionController* origin)
{
    values[id] = value;
    char text[48];
    std::snprintf (text, sizeof (text), "%u=%.4g", id, static_cast<double> (value));
    writes.emplace_back (text);
    tell (id, origin);
}

inline void ActionModel::SetData (unsigned id, std::vector<std::uint8_t> bytes, const ActionController* origin)
{
    writes.push_back (std::to_string (id) + "=<" + std::to_string (bytes.size()) + " bytes>");
    data[id] = std::move (bytes);
    tell (id, origin);
}

inline void ActionModel::tell (unsigned id, const ActionController* origin)
{
    // A notified view may create or delete controllers (a view rebinding its
    // parameters does both): walk a copy, and skip any the walk has deleted.
    const auto all = controllers;
    for (auto* controller : all)
    {
        if (std::find (controllers.begin(), controllers.end(), controller) == controllers.end())
            continue;
        if (controller != origin && controller->GetParamId() == id && controller->View() != nullptr)
            controller->View()->UpdateViewFromModel (id);
    }
}

/** An element whose slots of every signature record their calls as
    "<title>.<slot>(<arguments>)" in one shared list. */
class RecorderElement : public SmartComponent
{
public:
    RecorderElement (const std::string& title, std::vector<std::string>& calls)
        : SmartComponent (title)
    {
        const auto record = [this, &calls] (const std::string& slot, const std::string& arguments)
        { calls.push_back (getName().toStdString() + "." + slot + "(" + arguments + ")"); };
        RegisterSlot ("Void", std::function<void()> ([record]
                                                     { record ("Void", ""); }));
        RegisterSlot ("Int", std::function<void (int)> ([record] (int v)
                                                        { record ("Int", std::to_string (v)); }));
        RegisterSlot ("Text", std::function<void (const std::string&)> ([record] (const std::string& t)
                                                                        { record ("Text", t); }));
        RegisterSlot ("IntInt", std::function<void (int, int)> ([record] (int a, int b)
                                                                { record ("IntInt", std::to_string (a) + "," + std::to_string (b)); }));
        RegisterSlot ("TextInt", std::function<void (const std::string&, int)> ([record] (const std::string& t, int v)
                                                                                { record ("TextInt", t + "," + std::to_string (v)); }));
    }
};

/** An element that records the mouse events it is handed as
    "<title>.<down|up|drag>(<x>,<y>)", the position as the event holds it. */
class MouseRecorder : public SmartComponent
{
public:
    MouseRecorder (const std::string& title, std::vector<std::string>& calls)
        : SmartComponent (title)
        , mCalls (calls)
    {
    }
    void mouseDown (const juce::MouseEvent& e) override { record ("down", e); }
    void mouseUp (const juce::MouseEvent& e) override { record ("up", e); }
    void mouseDrag (const juce::MouseEvent& e) override { record ("drag", e); }

private:
    void record (const char* what, const juce::MouseEvent& e)
    {
        mCalls.push_back (getName().toStdString() + "." + what + "(" + std::to_string (e.x) + "," + std::to_string (e.y)
                          + ")");
    }
    std::vector<std::string>& mCalls;
};

/** The builder as the action tests see it: controllers over an ActionModel,
    parameter names "Pn" for id n, and a "recorder" element. */
class ActionsUIBuilder : public UIBuilder
{
public:
    ActionsUIBuilder (IPresetManager& presets, FakeAssignments& midi, SmartComponent* root, ActionModel& model,
                      std::vector<std::string>& calls)
        : UIBuilder (presets, midi, root, 0)
        , mModel (model)
    {
        RegisterComponent ("recorder", {[&calls] (const SElementCreation& c) -> SmartComponent*
                                        { return new RecorderElement (c.title, calls); },
                                        true});
        RegisterComponent ("mouse-recorder", {[&calls] (const SElementCreation& c) -> SmartComponent*
                                              { return new MouseRecorder (c.title, calls); },
                                              true});
    }

    IParameterController* CreateParameterController (unsigned paramId, SmartComponent*,
                                                     IViewControlled* view) const override
    {
        return new ActionController (paramId, mModel, view);
    }

    unsigned ConvertParamStringToId (const std::string&, const std::string& param, bool&) const override
    {
        if (param.size() > 1 && param[0] == 'P' && std::all_of (param.begin() + 1, param.end(), ::isdigit))
            return static_cast<unsigned> (std::stoul (param.substr (1)));
        return static_cast<unsigned> (-1);
    }

private:
    ActionModel& mModel;
};

/** A preset manager whose loading state the test sets. */
class LoadingPresetManager : public IPresetManager
{
public:
    bool IsLoadingPreset() const override { return loading; }
    bool loading = false;
};

inline std::string SpaceSeparated (const std::vector<std::string>& items)
{
    std::string all;
    for (const auto& item : items)
        all += (all.empty() ? "" : " ") + item;
    return all;
}

/** A builder test over an ActionModel: Build() writes the body into a file and
    builds it into a 400 x 300 root. */
class ActionsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        root.setSize (400, 300);
    }

    bool Build (const std::string& components, const std::string& actions, const std::string& head = {})
    {
        folder.write ("main.xml", "<rootnode>" + head + "<components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + components + "</components><actions>" + actions + "</actions></rootnode>");
        builder.reset();
        builder = std::make_unique<ActionsUIBuilder> (presets, midi, &root, model, calls);
        return builder->BuildUI (folder.file ("main.xml"), "Test", false);
    }

    template <class T>
    T* Action (const std::string& title) const
    {
        return dynamic_cast<T*> (builder->GetComponentListener (title));
    }

    /** Calls a slot of an action or element the way a connected signal does. */
    template <class F, class... Args>
    static void Invoke (Slots& slots, const std::string& name, Args&&... arguments)
    {
        SignalInfo info;
        ASSERT_TRUE (slots.GetSlot (name, info)) << name;
        auto* function = boost::any_cast<std::function<F>> (&info.value);
        ASSERT_NE (function, nullptr) << name;
        (*function) (std::forward<Args> (arguments)...);
    }

    /** A mouse event on component at (x, y) with the given buttons. */
    static juce::MouseEvent Mouse (juce::Component& component, juce::ModifierKeys mods, float x = 5.0f, float y = 5.0f)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at (x, y);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &component, &component, now, at, now, 1, false);
    }

    SmartComponent* Component (const std::string& title) const { return builder->GetComponent (title); }

    /** Deletes a built component the way its owner would. */
    void DeleteComponent (const std::string& title)
    {
        auto* component = Component (title);
        ASSERT_NE (component, nullptr) << title;
        auto* owner = dynamic_cast<SmartComponent*> (component->getParentComponent());
        ASSERT_NE (owner, nullptr) << title;
        delete owner->ReleaseChildInMap (title);
    }

    /** The slot calls so far, in order, separated by spaces. */
    std::string Calls() const { return SpaceSeparated (calls); }

    /** The model's writes so far, in order, separated by spaces. */
    std::string Writes() const { return SpaceSeparated (model.writes); }

    /** The build's error line for a description that does not build. */
    std::string BuildError (const std::string& components, const std::string& actions, const std::string& head = {})
    {
        log.Clear();
        if (Build (components, actions, head))
            return "(built)";
        const auto lines = log.GetLinesWith ("[XML] Error on parse file");
        return lines.empty() ? log.GetText() : lines.back();
    }

    /** Each (element, message): the element among those components does not
        build, and its error line says the message (and everyLine, when given). */
    void ExpectBuildErrors (const std::string& components, const std::vector<std::pair<std::string, std::string>>& cases,
                            const std::string& everyLine = {})
    {
        for (const auto& [element, message] : cases)
        {
            const auto error = BuildError (components, element);
            if (! everyLine.empty())
            {
                EXPECT_NE (error.find (everyLine), std::string::npos) << element << "\n"
                                                                      << error;
            }
            EXPECT_NE (error.find (message), std::string::npos) << element << "\n"
                                                                << error;
        }
    }

    TestSupport::TemporaryFolder folder;
    TestSupport::LogCapture log;
    LoadingPresetManager presets;
    FakeAssignments midi;
    ActionModel model;
    std::vector<std::string> calls;
    SmartComponent root{"Root"};
    std::unique_ptr<ActionsUIBuilder> builder;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
