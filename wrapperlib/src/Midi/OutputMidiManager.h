#pragma once

#include "Midi/IFeedbackClock.h"
#include "Midi/IMidiOutputProvider.h"
#include "Params/IParamListener.h"
#include "Params/IParamManager.h"
#include "Params/ParamValue.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel::WrapperLib
{
/** Keeps a hardware controller keyboard in step with the plug-in.

    Holds the controllers of the controller description file, has one of them
    current, owns the MIDI output port opened for it, listens to every parameter
    that an action names and, when one changes, runs the matching actions, which
    send SysEx to the device. It also tells which described controller is plugged
    in. Everything runs on the message thread: parameter changes arrive on the
    thread that made them, and each action sent is followed by a short pause that
    paces the SysEx stream. */
class OutputMidiManager : public IParamListener
{
public:
    /** What an action does; indexes kActionNames and the action table. */
    enum MidiActionType : std::uint64_t
    {
        kActionSetValue = 0,
        kActionSetLed = 1,
        kActionSetLedColor = 2,
        kActionLcd = 3,
        kActionDisplayValue = 4,
        kActionSendCurrentValues = 5,
        kActionTypesNb = 6
    };

    /** When an action answers changes that come from a hardware MIDI CC. */
    enum TransmitMode : std::int32_t
    {
        kTransmitDefault = 0, ///< not for CC changes, and not within the window after one
        kTransmitFromCC = 1, ///< for CC changes too
        kTransmitOnlyFromCC = 2 ///< for CC changes only
    };

    /** The on value of an action that derives its byte from the parameter value. */
    static constexpr std::int32_t kDefaultOnValue = -1;

    /** The parameter id that stands for no parameter. */
    static constexpr std::uint32_t kNoParamId = 0xFFFFFFFF;

    /** Highest item id a SysEx data byte can carry. */
    static constexpr std::uint32_t kMaxItemId = 0x7F;

    /** Changes from the hardware hold back default actions for this long (exclusive). */
    static constexpr std::chrono::milliseconds kCCChangeWindow{50};

    /** Pause after each action sent on a change or by SendAllCurrentValues. */
    static constexpr std::chrono::milliseconds kPauseAfterAction{1};

    /** Parameter name in, parameter id out; kNoParamId for an unknown name. */
    using ParamIdFromName = std::function<std::uint32_t (const std::string&)>;

    /** One feedback action of a controller. */
    struct MidiAction
    {
        MidiActionType mType = kActionSetValue;
        /** Protocol version, 1 or 2. */
        std::uint64_t mVersion = 1;
        /** The watched parameter; kNoParamId for an init action. */
        std::uint32_t mParamId = kNoParamId;
        /** A single addressed item when not 0; otherwise mItems is used. */
        std::uint32_t mItemId = 0;
        /** A group of items of which the value selects one. */
        std::vector<std::uint32_t> mItems;
        /** Byte sent instead of the one derived from the value; kDefaultOnValue when absent. */
        std::int32_t mOnValue = kDefaultOnValue;
        /** A TransmitMode. */
        std::int32_t mTransmitMode = kTransmitDefault;
        /** Last change of the parameter that came from a hardware CC; written by the manager only. */
        IFeedbackClock::TimePoint mLastCCChangeTime{};
    };

    /** One described hardware controller. Moved into the manager's list, never shared. */
    struct MidiController
    {
        MidiController() = default;
        MidiController (MidiController&&) = default;
        MidiController& operator= (MidiController&&) = default;

        std::string mName;
        /** The MIDI output port names under which the device may appear. */
        std::vector<std::string> mOutputNames;
        /** The matching input port names, paired with mOutputNames by position. */
        std::vector<std::string> mInputNames;
        std::vector<MidiAction> mParamActions;
        std::vector<MidiAction> mActionsOnInit;
        /** False: the controller can be selected but no port is ever opened for it. */
        bool mOpenOutput = true;
        /** Position of the port pair in use; -1 until a port was opened. */
        std::int32_t mPortIndex = -1;

        JUCE_DECLARE_NON_COPYABLE (MidiController)
    };

    /** Uses the system's MIDI outputs and the steady clock. paramManager may be
        null; feedback that reads parameters is then unavailable. */
    explicit OutputMidiManager (IParamManager* paramManager);

    /** The same over a given port provider and clock (null takes the default). */
    OutputMidiManager (IParamManager* paramManager, std::unique_ptr<IMidiOutputProvider> outputProvider,
                       std::unique_ptr<IFeedbackClock> clock);

    /** Closes the port. The owner unregisters the listener first. */
    ~OutputMidiManager() override;

    //==========================================================================
    // Reading the controller description (the manager is replaced each time)

    /** Reads the file; true when at least one controller was loaded and the
        default selected. A missing or empty file, or one without controllers,
        answers false. Malformed XML is logged, empties the manager and is thrown
        again; description errors throw CException. */
    bool LoadMIDIControllers (const std::string& path, const ParamIdFromName& paramIdFromName);

    /** The same from a description file's bytes already in memory, read as the
        file would be; sourceName stands for the path in messages. */
    bool LoadMIDIControllersFromText (const std::string& fileText, const std::string& sourceName,
                                      const ParamIdFromName& paramIdFromName);

    /** The same from an already parsed "rootnode" element (may be null);
        sourceName is used in messages only. */
    bool LoadMIDIControllers (const rapidxml::xml_node<char>* rootNode, const std::string& sourceName,
                              const ParamIdFromName& paramIdFromName);

    /** The same from XML text, parsed in place with its line ends kept. Malformed
        or too deeply nested XML is logged, empties the manager and is thrown again. */
    bool LoadMIDIControllersFromString (std::string xmlText, const ParamIdFromName& paramIdFromName);

    /** The controller names of a description file, the default appended when no
        controller has it; an empty list for a missing file or one without controllers. */
    static std::vector<std::string> ParseControllerNames (const std::string& path);

    /** The same from a description file's bytes already in memory. */
    static std::vector<std::string> ParseControllerNamesFromText (const std::string& fileText,
                                                                  const std::string& sourceName);

    /** Fills the two action lists of a controller from its element. */
    static void ParseMidiController (const rapidxml::xml_node<char>* controllerNode, MidiController& controller,
                                     const ParamIdFromName& paramIdFromName);

    /** Fills one action from the element that carries its attributes. */
    static void ParseAction (const rapidxml::xml_node<char>* actionNode, MidiAction& action, MidiActionType type,
                             std::uint64_t version, const std::string& controllerName,
                             const ParamIdFromName& paramIdFromName);

    /** The id of the parameter named by the element's "param" attribute; throws for an unknown name. */
    static std::uint32_t GetParamId (const rapidxml::xml_node<char>* node, const std::string& controllerName,
                                     const ParamIdFromName& paramIdFromName);

    //==========================================================================
    // Choosing the controller

    /** Selects the controller of that name, searching its ports; an unknown
        name leaves no controller current. */
    void SetCurrentControllerName (const std::string& name);

    /** Selects one of the manager's controllers (or the empty one); portIndex -1
        searches its ports in order, 0 or more takes that port pair. Closes the
        old port; opening a port runs the controller's init actions. */
    void SetCurrentController (MidiController& controller, std::int32_t portIndex);

    /** Selects the controller that has this MIDI input port; true when the selection changed. */
    bool SetCurrentControllerFromInputName (const std::string& inputName);

    const std::string& GetCurrentControllerName() const { return mCurrentControllerName; }

    /** The input port name paired with the output port in use, else the
        controller's first input name, else an empty string. */
    std::string GetInputNameOfCurrentController() const;

    /** The first controller of that name, else the empty controller. */
    const MidiController& GetMidiController (const std::string& name) const;
    MidiController& GetMidiController_internal (const std::string& name);

    bool HasMidiController (const std::string& name) const;

    /** Clears names, then appends the controllers' names in file order. */
    void GetMidiControllerNames (std::vector<std::string>& names) const;

    /** The first controller, in file order, one of whose output ports is present; empty when none. */
    std::string FindControllerInMidiPorts() const;

    /** True while an output port is open for the current controller. */
    bool HasOpenOutput() const { return mMidiOutput != nullptr; }

    /** Takes the MIDI outputs from another source (null: the system's), as a test
        host does that stands in for the keyboards. The open port closes; the current
        controller stays current without one until it is chosen again. */
    void UseOutputProvider (std::unique_ptr<IMidiOutputProvider> outputProvider);

    //==========================================================================
    // Feedback

    /** Listens to every parameter that an action of any loaded controller names, once each. */
    void RegisterAsParamListener();
    void UnregisterAsParamListener();

    void ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId origin) override;

    /** Runs one action on the open port; logs and skips what cannot be run. */
    void ExecuteAction (const MidiAction& action, const ParamValue& value);

    /** Runs the controller's init actions with the float 1.0, without pauses. */
    void ExecuteInitActions (const MidiController& controller);

    /** Re-sends the current value of every "set_value" and "set_led" action of the current controller. */
    void SendAllCurrentValues();

private:
    void clear();
    std::vector<std::uint32_t> collectWatchedParamIds() const;
    void executeDisplayValue (const MidiAction& action);

    std::unique_ptr<IMidiOutputProvider> mOutputProvider;
    std::unique_ptr<IFeedbackClock> mClock;
    std::string mCurrentControllerName;
    std::vector<MidiController> mControllers;
    MidiController mNoController;
    std::unique_ptr<IMidiOutputPort> mMidiOutput;
    IParamManager* mParamManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE (OutputMidiManager)
};

/** The "type" attribute of an action element as an action type; throws CException for an unknown name. */
OutputMidiManager::MidiActionType GetActionType (const rapidxml::xml_node<char>* actionNode,
                                                 const std::string& controllerName);

/** The "version" attribute of an action element, 1 or 2, checked against the action table. */
unsigned long GetProtocolVersion (const rapidxml::xml_node<char>* actionNode, OutputMidiManager::MidiActionType type,
                                  const std::string& controllerName);

} // namespace Quorvel::WrapperLib
