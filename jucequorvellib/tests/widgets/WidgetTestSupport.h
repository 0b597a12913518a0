/*
 * Lets widget tests build elements from a piece of XML, press them and read back what they told
 * the plug-in side. Build in the fixture writes the XML to a file and runs a WidgetBuilder over
 * it, which gives the elements controllers that log into the builder's journal and a fake MIDI
 * editor that logs into its own call list. The mouse helpers then drive an element, and a
 * SignalRecorder collects what it emits. Controllers and elements refer to state inside the
 * builder, so a test must keep the returned builder alive for as long as it uses the elements.
 */
#pragma once

#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"
#include "MidiLearn/IMidiAssignmentEditor.h"

#include <boost/any.hpp>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTests
{
using DeclarativeUI::FakeParameterModel;
using DeclarativeUI::SmartComponent;

/** A mouse event on target at a local position (the harness and the tests press buttons this way). */
inline juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> at, bool rightButton = false, bool down = true)
{
    const auto now = juce::Time::getCurrentTime();
    // With down false the modifiers stay empty and rightButton has no effect, so the release that
    // click sends carries no button.
    juce::ModifierKeys mods;
    if (down)
        mods = juce::ModifierKeys (rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
    // The same point and time serve as the start of the gesture, and the drag flag is false: this
    // is a single press, not part of a drag.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, at, now, 1, false);
}

// Presses and releases by calling the handlers directly, so JUCE's hit testing plays no part. The
// target must survive its own mouseDown, because mouseUp goes to the same reference.
inline void click (juce::Component& target, bool releaseInside = true, bool rightButton = false)
{
    const auto centre = target.getLocalBounds().getCentre().toFloat();
    target.mouseDown (mouseAt (target, centre, rightButton));
    // Local bounds start at (0, 0), so (-50, -50) lies outside a component of any size; it stands
    // for a press that is let go elsewhere.
    const auto release = releaseInside ? centre : juce::Point<float> (-50.0f, -50.0f);
    target.mouseUp (mouseAt (target, release, rightButton, false));
}

/** Records every emission of the named signals of an element, as "name" or "name(arg)". */
class SignalRecorder
{
public:
    void Watch (DeclarativeUI::Signals& source, const std::string& name)
    {
        DeclarativeUI::SignalInfo info;
        // An unknown name is passed over silently, and the events then simply stay empty.
        if (! source.GetSignal (name, info))
            return;
        // The pointer form of any_cast gives null for a different type, so the three signatures
        // are tried in turn; a signal of another signature is not connected. The callbacks capture
        // this recorder, which must therefore outlive the emissions.
        if (auto** withInt = boost::any_cast<DeclarativeUI::SignalOf<void (int)>*> (&info.value))
            (*withInt)->connect ([this, name] (int value)
                                 { events.push_back (name + "(" + std::to_string (value) + ")"); });
        else if (auto** plain = boost::any_cast<DeclarativeUI::SignalOf<void()>*> (&info.value))
            (*plain)->connect ([this, name]
                               { events.push_back (name); });
        else if (auto** withIdAndValue = boost::any_cast<DeclarativeUI::SignalOf<void (int, float)>*> (&info.value))
            (*withIdAndValue)->connect ([this, name] (int id, float value)
                                        {
                                            char text[64];
                                            // The value is rounded to two decimals, for example
                                            // "name(3,0.50)". Text beyond 63 characters is cut
                                            // off, not written past the buffer.
                                            std::snprintf (text, sizeof (text), "%s(%d,%.2f)", name.c_str(), id,
                                                           static_cast<double> (value));
                                            events.emplace_back (text); });
    }
    std::vector<std::string> events;
};

/** A controller that also records the begin/end of gestures, selections and data writes. */
class RecordingController : public DeclarativeUI::FakeParameterController
{
public:
    // The journal, data and mode are held by reference and shared by all controllers of one
    // builder, so they must outlive the controller.
    RecordingController (unsigned id, FakeParameterModel& model, std::vector<std::string>& journal,
                         std::map<unsigned, std::vector<std::uint8_t>>& data, bool& assignMode)
        : FakeParameterController (id, model)
        , mJournal (journal)
        , mData (data)
        , mAssignMode (assignMode)
    {
    }
    bool StartEditing() override { return recordEdit (mJournal, "begin"); }
    bool StopEditing() override { return recordEdit (mJournal, "end"); }
    bool SelectController (bool right) override
    {
        mJournal.push_back ("select " + std::to_string (GetParamId()) + (right ? " right" : ""));
        // The mode is read at the time of the call, so a test can switch it after the elements are
        // built.
        return mAssignMode;
    }
    Data GetData() const override
    {
        // Indexing creates an empty block for an id without data, which is then answered with size
        // 0. The returned pointer is valid until the next data write for the same id.
        const auto& bytes = mData[GetParamId()];
        return {bytes.data(), static_cast<unsigned> (bytes.size())};
    }
    void NotifyController (const Data& data, bool) override
    {
        // The bytes are copied, so the caller's buffer may go away afterwards. Another controller
        // with the same id reads the new block.
        mData[GetParamId()].assign (data.first, data.first + data.second);
        mJournal.push_back ("data " + std::to_string (GetParamId()) + " " + std::to_string (data.second) + " bytes");
    }
    using FakeParameterController::NotifyController;

private:
    std::vector<std::string>& mJournal;
    std::map<unsigned, std::vector<std::uint8_t>>& mData;
    bool& mAssignMode;
};

/** The MIDI-learn manager as the widgets see it: configurations by name, one current. */
class FakeMidiEditor : public IMidiAssignmentEditor
{
public:
    static constexpr std::uint32_t kChangedId = 0x80000004u;
    static constexpr std::uint32_t kLearnId = 0x80000001u;

    // What one controller and channel pair is assigned to. An entry first created by a range call
    // keeps paramId 0.
    struct SEntry
    {
        std::uint32_t paramId = 0;
        SEntryRange range;
    };
    using Config = std::map<std::pair<int, int>, SEntry>;

    void GetMIDICCAssigned (std::uint32_t paramId, int& controller, int& channel) const override
    {
        // The pair (-1, -1) means not assigned and stands unless a match is found below.
        controller = channel = -1;
        // A forced value takes precedence over the table and applies to every parameter; forcing
        // -1 thus makes all of them look unassigned.
        if (forcedAssignment.first != -2)
        {
            controller = forcedAssignment.first;
            channel = forcedAssignment.second;
            return;
        }
        // The table is sorted by controller and then channel, so with several matches the lowest
        // pair is the answer.
        for (const auto& [key, entry] : current())
            if (entry.paramId == paramId)
            {
                controller = key.first;
                channel = key.second;
                return;
            }
    }
    // The 130 controllers are 0 to 127 plus the two extra numbers below, 128 for aftertouch and
    // 129 for pitch bend.
    bool IsChannelAndControlPerChannelOK (int channels, int controllers) override { return channels == 16 && controllers == 130; }
    std::string GetParamName (std::uint32_t paramId) override { return "P" + std::to_string (paramId); }
    bool IsMIDICCAftertouch (int controller) override { return controller == 128; }
    bool IsMIDICCPitchBend (int controller) override { return controller == 129; }
    std::uint32_t GetParamIdMIDIAssignmentChanged() override { return kChangedId; }
    std::uint32_t GetParamIdMIDIAssignModeOn() override { return kLearnId; }
    bool GetMIDICCEntryRange (int controller, int channel, SEntryRange& range) const override
    {
        const auto found = current().find ({controller, channel});
        // When there is no entry, range is left as the caller set it.
        if (found == current().end())
            return false;
        range = found->second.range;
        return true;
    }
    void SetMIDICCMinMax (float min, float max, int controller, int channel) override
    {
        calls.push_back ("minmax " + std::to_string (controller) + " " + std::to_string (channel));
        // Creates the configuration and the entry when missing. A configuration made this way is
        // not in the ordered list, so it is not counted or named there.
        auto& range = configs[currentName][{controller, channel}].range;
        // Scales 0 to 1 onto 0 to 127 and rounds to the nearest step: 0.5 gives 63.5 + 0.5 = 64,
        // and 1.0 gives 127. Values outside 0 to 1 are not limited.
        range.min = static_cast<int> (min * 127.0f + 0.5f);
        range.max = static_cast<int> (max * 127.0f + 0.5f);
    }
    void SetMIDICCRelative (bool relative, int controller, int channel) override
    {
        calls.push_back ("relative " + std::to_string (relative));
        configs[currentName][{controller, channel}].range.relative = relative;
    }
    bool SetMIDICCAssigned (std::uint32_t paramId, int controller, int channel) override
    {
        calls.push_back ("assign " + std::to_string (paramId) + " " + std::to_string (controller) + " " + std::to_string (channel));
        // A parameter gives up its old pair before it gets the new one: moving 20 from (7, 0) to
        // (74, 0) removes the first entry together with its range. A negative controller stops
        // after the removal and so unassigns.
        auto& config = configs[currentName];
        for (auto it = config.begin(); it != config.end(); ++it)
            if (it->second.paramId == paramId)
            {
                config.erase (it);
                // Erasing invalidates the iterator, so the loop has to end here.
                break;
            }
        if (controller >= 0)
            config[{controller, channel}].paramId = paramId;
        return true;
    }
    int GetMidiConfigNb() const override { return static_cast<int> (order.size()); }
    std::vector<std::string> GetMidiConfigNameList() const override { return order; }
    std::string GetCurrentMidiConfigName() const override { return currentName; }
    void SetCurrentMidiConfigName (const std::string& name) override
    {
        calls.push_back ("current " + name);
        // The name is not checked. With an unknown one, current() answers an empty table.
        currentName = name;
    }
    bool IsMidiConfigExistWithName (const std::string& name) const override { return configs.count (name) != 0; }
    void DeleteMidiConfigWithName (const std::string& name) override
    {
        calls.push_back ("delete " + name);
        configs.erase (name);
        // Both containers are cleaned to stay in step. The current name is left alone, so after
        // deleting the current configuration current() is empty.
        order.erase (std::remove (order.begin(), order.end(), name), order.end());
    }
    void CopyCurrentMidiConfigAs (const std::string& name) override
    {
        calls.push_back ("copy as " + name);
        const auto copy = current();
        // Has to be asked before the assignment below, which would create the entry. A new name
        // goes to the end of the list, an existing one keeps its place, and the current name does
        // not change.
        if (configs.count (name) == 0)
            order.push_back (name);
        configs[name] = copy;
    }
    bool LoadMIDIConfigs (const std::string& path) override
    {
        calls.push_back ("load " + path);
        // No file is touched; the flag lets a test choose success or failure.
        return loadSucceeds;
    }
    bool SaveMIDIConfigs (const std::string& path, const std::string& onlyName) override
    {
        calls.push_back ("save " + path + " [" + onlyName + "]");
        return saveSucceeds;
    }

    // Prepares an empty configuration for a test without logging a call or making it current.
    // Adding the same name twice would list it twice.
    void Add (const std::string& name)
    {
        order.push_back (name);
        configs[name];
    }

    const Config& current() const
    {
        // A static empty table gives the returned reference something lasting to refer to, and the
        // lookup adds nothing to configs.
        static const Config none;
        const auto found = configs.find (currentName);
        return found == configs.end() ? none : found->second;
    }

    std::map<std::string, Config> configs;
    // The map sorts by name, so the order in which configurations were added is kept separately.
    std::vector<std::string> order;
    std::string currentName;
    std::vector<std::string> calls;
    bool loadSucceeds = true;
    bool saveSucceeds = true;
    /** (-2, x): use the table; anything else is answered as the assignment of every parameter. */
    std::pair<int, int> forcedAssignment{-2, 0};
};

/** A builder whose controllers record what they are told, over a fake MIDI editor. */
class WidgetBuilder : public DeclarativeUI::TestUIBuilder
{
public:
    WidgetBuilder (IPresetManager& presets, DeclarativeUI::FakeAssignments& midi, SmartComponent* root, FakeParameterModel& model)
        : TestUIBuilder (presets, midi, root, model)
        , mModelRef (model)
    {
        // Lets the XML refer to these parameters by name. "Learn" shares its id with the one the
        // fake editor reports for the assign mode.
        mNames["Switch"] = 20;
        mNames["Mode"] = 21;
        mNames["Learn"] = FakeMidiEditor::kLearnId;
        // The editor is a member, so the registered pointer is good for as long as the builder
        // lives.
        SetMidiAssignmentEditor (&editor);
    }

    IParameterController* CreateParameterController (unsigned paramId, SmartComponent*,
                                                     DeclarativeUI::IViewControlled*) const override
    {
        // Controllers for the same id share one model, journal and data map, whichever element
        // asked for them.
        return new RecordingController (paramId, mModelRef, journal, data, assignMode);
    }

    // Mutable because the const CreateParameterController hands out writable references to these
    // three.
    mutable std::vector<std::string> journal;
    mutable std::map<unsigned, std::vector<std::uint8_t>> data;
    mutable bool assignMode = false;
    FakeMidiEditor editor;

private:
    FakeParameterModel& mModelRef;
};

/** A builder test around WidgetBuilder: components of a main file written from a string. */
class WidgetFixture : public DeclarativeUI::UIBuilderFixture
{
protected:
    /** Builds into the root, emptied first: the elements of an earlier build talk to its builder's fakes. */
    std::unique_ptr<WidgetBuilder> Build (const std::string& components, const std::string& shared = {})
    {
        root.RemoveChildren();
        folder.write ("main.xml", "<rootnode><sharedcomponents>" + shared + "</sharedcomponents><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + components + "</components></rootnode>");
        auto builder = std::make_unique<WidgetBuilder> (presets, midi, &root, model);
        // The result goes into built and the builder is returned either way, so a test that
        // depends on success has to check built.
        built = builder->BuildUI (folder.file ("main.xml"), {}, true);
        return builder;
    }

    template <class T>
    T* Find (const std::string& name) const
    {
        // Null means either that no such child exists or that it has another type.
        return dynamic_cast<T*> (root.GetChild (name, true, 0));
    }

    bool built = false;
};

} // namespace WidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
