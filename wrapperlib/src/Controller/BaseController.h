#pragma once

#include "InstanceLifetime.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Midi/OutputMidiManager.h"
#include "Params/IControllerServices.h"
#include "Params/IParamAction.h"
#include "Params/IParamListener.h"
#include "Params/IParamManager.h"
#include "Params/IParametersModifier.h"
#include "Params/InternalParam.h"
#include "Params/ParamMappingMgr.h"
#include "Params/Preferences.h"
#include "Params/VstParam.h"
#include "Preset/IPresetManagerHost.h"
#include "Standalone/IStandaloneHostListener.h"
#include "Standalone/StandaloneHostNotifier.h"
#include "GUI/Editor/IEditorHost.h"
#include "Controller/BaseControllerMessageListener.h"
#include "Controller/IBaseController.h"
#include "VST3/SControllerToProcessor.h"
#include "Vst2/INKSHostNotifierUser.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;
class PresetBrowserController;
namespace DeclarativeUI
{
class SmartComponent;
}
} // namespace JuceQuorvelLib

namespace WrapperLib
{
class HostRunLoopAttachment;
class RuzavBaseView;
class RuzavUIBuilder;
class RuzavViewComp;
class SamplesManager;

/** The plug-in's VST3 edit controller, which every product controller builds on.

    It owns the parameter objects of the three slots (slot 0's host-visible ones
    in the SDK's parameter container, the rest in its slots), the plug-in's
    preset manager with the catalogue attached to it, the MIDI CC assignment
    configurations (it is the MIDI assignment manager), the hardware-controller
    feedback, the macro mapping manager and the preferences.

    Every parameter change goes through SetParamFromX on the message thread;
    changes from other threads reach it through postMessage. The processor is
    told of changes by messages (SendParameterToProcessor) and tells the
    controller of engine values and loading flags the same way (notify).

    Threads: construction, initialize, terminate and state run on the host's UI
    thread, which is the toolkit's message thread; setParamNormalized and
    postMessage may be called from any thread. When the host lends no run loop
    the plug-in's own thread dispatches the toolkit's messages and timers
    (PluginMessageThread): every host entry point that touches what the message
    thread uses then holds PluginMessageThread::ScopedAccess, which makes the
    calling thread the message thread for the call. The SDK's read-only entry
    points (units, programs, value texts) read what only initialize writes. */
class BaseController : public IBaseController
    , public IParamManager
    , public IMidiAssignmentManager
    , public IParamListener
    , public IParametersModifier
    , public IControllerServices
    , public IPresetManagerHost
    , public JuceQuorvelLib::StandaloneHostNotifier
    , public JuceQuorvelLib::IStandaloneHostListener
    , public IEditorHost
    , public INKSHostNotifierUser
{
public:
    /** Finds its description files from the module's file name. */
    BaseController();

    /** Finds its description files from a given module base name (e.g.
        "tonefield2"); lets tests run the controller without a bundle. */
    explicit BaseController (const std::string& moduleName);

    ~BaseController() override;

    /** The factory's creation function: a new controller, or null (logged). */
    static Steinberg::FUnknown* createInstance (void* context);

    /** Host name under which the controller behaves as behind the other wrapper format. */
    static const std::string kAaxWrapperHostName; ///< "Quorvel AAX Wrapper"

    /** How long one side of a state restore waits for the other before it lets go. */
    static constexpr int kStateSyncTimeoutMs = 3000;

    /** How long after the editor opens every key colour goes to an NKS host again. */
    static constexpr int kNKSColorRefreshDelayMs = 500;

    //==============================================================================
    // VST3
    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;
    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;
    Steinberg::tresult PLUGIN_API setComponentState (Steinberg::IBStream* stream) override;
    Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* stream) override;
    Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* stream) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API setParamNormalized (Steinberg::Vst::ParamID id,
                                                      Steinberg::Vst::ParamValue value) override;
    /** The editor: the main UI is built at the first request and reused by every later view. */
    Steinberg::IPlugView* PLUGIN_API createView (Steinberg::FIDString name) override;
    void editorAttached (Steinberg::Vst::EditorView* view) override;
    void editorRemoved (Steinberg::Vst::EditorView* view) override;
    void editorDestroyed (Steinberg::Vst::EditorView* view) override;
    Steinberg::tresult PLUGIN_API setComponentHandler (Steinberg::Vst::IComponentHandler* handler) override;
    Steinberg::tresult PLUGIN_API getParameterInfo (Steinberg::int32 paramIndex,
                                                    Steinberg::Vst::ParameterInfo& info) override;
    Steinberg::tresult PLUGIN_API openAboutBox (Steinberg::TBool onlyCheck) override;
    Steinberg::tresult PLUGIN_API getUnitByBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                                Steinberg::int32 busIndex, Steinberg::int32 channel,
                                                Steinberg::Vst::UnitID& unitId) override;
    /** Every MIDI controller of bus 0 is delivered as the value of its helper parameter. */
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment (Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                               Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                               Steinberg::Vst::ParamID& id) override;

    //==============================================================================
    // The SDK's answers to the host's queries, each run through HostCallGuard:
    // an index or id out of range answers kInvalidArgument or kResultFalse.
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::tresult PLUGIN_API getParamStringByValue (Steinberg::Vst::ParamID id,
                                                         Steinberg::Vst::ParamValue valueNormalized,
                                                         Steinberg::Vst::String128 string) override;
    /** Only a text that reads as a finite number (or names an item) gives a value, clamped to [0, 1]. */
    Steinberg::tresult PLUGIN_API getParamValueByString (Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* string,
                                                         Steinberg::Vst::ParamValue& valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain (Steinberg::Vst::ParamID id,
                                                                  Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized (Steinberg::Vst::ParamID id,
                                                                  Steinberg::Vst::ParamValue plainValue) override;
    Steinberg::tresult PLUGIN_API setKnobMode (Steinberg::Vst::KnobMode mode) override;
    Steinberg::tresult PLUGIN_API openHelp (Steinberg::TBool onlyCheck) override;
    Steinberg::int32 PLUGIN_API getUnitCount() override;
    Steinberg::tresult PLUGIN_API getUnitInfo (Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
    Steinberg::int32 PLUGIN_API getProgramListCount() override;
    Steinberg::tresult PLUGIN_API getProgramListInfo (Steinberg::int32 listIndex,
                                                      Steinberg::Vst::ProgramListInfo& info) override;
    Steinberg::tresult PLUGIN_API getProgramName (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                  Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API getProgramInfo (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                  Steinberg::Vst::CString attributeId,
                                                  Steinberg::Vst::String128 attributeValue) override;
    Steinberg::tresult PLUGIN_API hasProgramPitchNames (Steinberg::Vst::ProgramListID listId,
                                                        Steinberg::int32 programIndex) override;
    Steinberg::tresult PLUGIN_API getProgramPitchName (Steinberg::Vst::ProgramListID listId,
                                                       Steinberg::int32 programIndex, Steinberg::int16 midiPitch,
                                                       Steinberg::Vst::String128 name) override;
    Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override;
    Steinberg::tresult PLUGIN_API selectUnit (Steinberg::Vst::UnitID unitId) override;
    Steinberg::tresult PLUGIN_API setUnitProgramData (Steinberg::int32 listOrUnitId, Steinberg::int32 programIndex,
                                                      Steinberg::IBStream* data) override;

    OBJ_METHODS (BaseController, Steinberg::Vst::EditControllerEx1)
    DEFINE_INTERFACES
    DEF_INTERFACE (Steinberg::Vst::IMidiMapping)
    END_DEFINE_INTERFACES (Steinberg::Vst::EditControllerEx1)
    REFCOUNT_METHODS (Steinberg::Vst::EditControllerEx1)

    void SetXmlFiles (const std::string& name) override;
    /** Builds the main UI into a new root; false when the description is missing or did not build. */
    bool BuildUI (bool recordUsedComponents) override;

    //==============================================================================
    // Editor and slot panels
    RuzavUIBuilder* GetMainUIBuilder() const override;
    RuzavUIBuilder* GetSlotUIBuilder (std::uint32_t slot) const;
    RuzavViewComp* GetViewComp() const noexcept { return mViewComp.get(); }
    RuzavBaseView* GetPlugView() const noexcept { return mPlugView; }
    void SetSlotsResolution (const std::string& resolution) override;
    void AttachEditorRunLoop (Steinberg::FUnknown* frame) override;
    void RunWithMessageThreadAccess (const std::function<void()>& body) override;
    /** Builds slot 1 or 2's panel when its instrument's panel is not the one shown. */
    bool BuildSlotUI (std::uint32_t slot, const std::string& instrumentFolder);
    void DeleteSlotUI (std::uint32_t slot);
    const std::string& GetGuiInstrumentFolderName (std::uint32_t slot) const { return mSlots.at (slot).mGuiInstrumentFolderName; }
    void DoGuiReponseForParamEdit (std::uint32_t paramId, void* context) override;
    void BeginGuiReponseForParamEdit (std::uint32_t paramId, void* context) override;
    void EndGuiReponseForParamEdit (std::uint32_t paramId, void* context) override;
    void ShowParamMidiConfigDialog (std::uint32_t paramId, void* component);
    void HideParamMidiConfigDialog();

    //==============================================================================
    // Parameter model (IParametersModifier)
    float GetVstParameterValue (std::uint32_t paramId) const override;
    void SetVstValue (std::uint32_t paramId, float value, ControllerId origin) override;
    void GetInternalParamDataAndSize (std::uint32_t paramId, std::uint32_t& size, const void*& data) const override;
    bool SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data, ControllerId origin) override;

    /** The parameter object of a global id, or null (logged). */
    BaseParameter* GetBaseParameter (std::uint32_t paramId) const;

    /** Sends one value to the processor; false (logged) when it may not or could not. */
    bool SendParameterToProcessor (const void* data, std::uint32_t size, std::uint32_t paramId);

    /** Applies one value the processor reported. */
    bool ApplyParameterFromProcessor (const void* data, std::uint32_t size, std::uint32_t paramId);

    //==============================================================================
    // The message-thread hop: at once on the message thread, else queued there.
    void postMessage (ParamMessageType type, ControllerId origin, std::uint32_t paramId,
                      const ParamValue& value) override;

    //==============================================================================
    // State
    /** Applies a preset or state; finish false keeps the state loading until the
        processor reports its own state applied. Always kResultOk. */
    Steinberg::tresult setStateFromPresetData (const JuceQuorvelLib::PresetData& preset, bool finish);

    /** Reserved data key of the controller's state: "1" when the preset was modified. */
    static const std::string kStateModifiedKey; ///< "__STATE__RESERVED__MODIFIED"

    //==============================================================================
    // Parameter objects, catalogue, preferences
    void CreateAndAddAllParameters (std::uint32_t slot, JuceQuorvelLib::InstrumentId instrument);
    void CreateVST3UnitAndProgram();
    /** Throws CException when a slot-choice item does not name its instrument. */
    void CheckSlotChoiceParameters() const;
    /** Creates the catalogue; false (logged) without a UI description or a catalogue. */
    bool LoadDatabase();
    /** (Re)creates a slot's parameter actions and samples manager from the actions file. */
    void CreateAndAddAllParamActions (std::uint32_t slot);
    bool LoadPreferences();
    /** Stores one parameter (0xFFFFFFFF: every one flagged "savedinpreffile") and writes the file. */
    void SavePreferences (std::uint32_t paramId);
    bool GetPrefGuiValue (const std::string& name, float& value) const override;
    void SetPrefGuiValue (const std::string& name, float value) override;

    //==============================================================================
    // IParamManager
    IMidiAssignmentManager* GetMidiAssignmentManager() override { return this; }
    ParamMappingMgr* GetParamMappingMgr() { return &mParamMappingMgr; }
    bool SetParamFromX (ControllerId origin, std::uint32_t paramId, const ParamValue& value) override;
    /** A widget's parameter was chosen: the macro source or destination in map
        mode, the MIDI-learn target in learn mode (clearAssignment: its controller
        is removed instead). */
    void SetLastSelectedParameterId (std::uint32_t paramId, bool clearAssignment, void* context) override;
    void SetParamEditionStart (ControllerId origin, std::uint32_t paramId) override;
    void SetParamEditionEnd (ControllerId origin, std::uint32_t paramId) override;
    ControllerId RegisterControllerAndGetId (std::uint32_t paramId, GuiParamController* controller) override;
    void UnregisterController (std::uint32_t paramId, GuiParamController* controller) override;
    ParamInterface* GetParamInterface (std::uint32_t paramId) const override;
    ParamInterface* GetParamInterfaceForOptionalParamId (OptionalParamIds::Optional which) const override;
    ParamInterface* GetParamInterfaceForReservedParamId (InternalParamIds::Reserved which) const override;
    ParamInterface* GetParamInterfaceForReservedParamId (VSTParamIds::Reserved which) const override;
    void SetParamDisplayName (std::uint32_t paramId, const std::string& name) override;
    void SetParamResetValue (std::uint32_t paramId, float value) override;
    /** Tells every listener of the slot's parameters their current value again. */
    void NotifyAllParameters (std::uint32_t slot);

    //==============================================================================
    // IControllerServices, IPresetManagerHost
    IParametersModifier& GetParametersModifier() override { return *this; }
    bool RestartComponent (std::int32_t flags) override;
    /** setDirty where the host's handler offers it; nothing while a state is restored. */
    void MarkStateChanged() override;
    void NotifySlotChanged (std::uint32_t slot, JuceQuorvelLib::InstrumentId instrument) override;
    void LoadGuiOnSlot (std::uint32_t slot) override;

    //==============================================================================
    // IMidiAssignmentManager
    bool IsMIDICCAftertouch (int controller) override { return controller == kMidiCCAftertouch; }
    bool IsMIDICCPitchBend (int controller) override { return controller == kMidiCCPitchBend; }
    bool IsChannelAndControlPerChannelOK (int channels, int controllersPerChannel) override;
    bool IsMIDIAssignModeOn() override;
    std::uint32_t GetParamIdMIDIAssignModeOn() override { return kMidiAssignId; }
    std::uint32_t GetParamIdMIDIAssignmentChanged() override { return kMidiAssignmentChangedId; }
    std::string GetParamName (int paramId) override;

    //==============================================================================
    // MIDI CC assignments: every edit of the current configuration is told to
    // the processor (the 24-byte record of "ParamIdMidiAssignmentChanged"). A
    // controller or channel outside the 130 x 16 table is refused with a log.

    /** Assigns a controller to a parameter, or with controller -1 removes the
        parameter's first assignment; a change also asks the host to read the
        MIDI mapping again. False when nothing changed. */
    bool SetMIDICCAssigned (std::uint32_t paramId, int controller, int channel) override;
    void SetMIDICCRelative (bool relative, int controller, int channel) override;
    void SetMIDICCMinMax (float min, float max, int controller, int channel) override;

    /** The parameter the entry of the current configuration drives; 0xFFFFFFFF when none. */
    std::uint32_t GetMidiCCParamId (int controller, int channel) const;

    /** The MIDI-learn target ("CurrentParamIdSelectedForMidiCCAssignment"); 0xFFFFFFFF when none. */
    std::uint32_t GetLastSelectedParamid() const;

    /** MIDI learn: a controller moved. In learn mode it becomes the selected
        parameter's only controller, taken from any other parameter. */
    virtual void MIDICCAssignmentParamChanged (int controller, int channel);

    /** Whether learn may take this controller; every one here. */
    virtual bool CanMidiCcBeAssigned (int, int) const { return true; }

    //==============================================================================
    // Own parameters and the standalone host
    void ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId origin) override;
    void SetHost (JuceQuorvelLib::IStandaloneHost* host) override;
    void HostNotification (HostToPluginNotification type, void* data) override;

    /** Shows text on the hardware controller's display ("Hardware Display", cut to its size). */
    void DisplayOnHardware (const std::string& text);

    /** Every host-visible value but the MIDI CC helpers', one per line, for diagnostics. */
    std::string toStringVstParametersExceptMidiCC();

    /** The VST2 adapter's NKS notifier (not owned); null under the VST3 entry. */
    void setNKSHostNotifier (NKSHostNotifier* notifier) override;
    NKSHostNotifier* GetNKSHostNotifier() const noexcept { return mNKSHostNotifier; }

    //==============================================================================
    // Read-only views for diagnostics and tests
    const std::string& GetParamXmlPath() const noexcept { return mParamXML; }
    const std::string& GetGuiXmlPath() const noexcept { return mGUIXML; }
    const std::string& GetActionsXmlPath() const noexcept { return mActionsXML; }
    const std::string& GetControllersXmlPath() const noexcept { return mControllersXML; }
    JuceQuorvelLib::IPresetManager* GetPresetManager() const noexcept override { return mPresetManager.get(); }
    OutputMidiManager& GetOutputMidiManager() noexcept { return mOutputMidiManager; }
    bool IsLoadingState() const noexcept { return mIsLoadingState; }
    std::string GetPreferencesFilePath() const { return mPreferences.GetPrefFile(); }
    std::int32_t GetStateSyncStatus() const noexcept { return mStateSyncStatus; }
    std::size_t GetParamActionCount (std::uint32_t slot) const;
    SamplesManager* GetSamplesManager (std::uint32_t slot) const;
    /** The slot's parameter-name lookup used by its actions: the global id, or 0xFFFFFFFF. */
    std::uint32_t GetSlotParamIdFromName (std::uint32_t slot, const std::string& name) const;

    /** The controllers between initialize and terminate, in order of initialisation. */
    static int GetActivePluginCount() noexcept { return static_cast<int> (sActivePlugins.size()); }

    /** Where the look-and-feel and image singletons of the user interface are set
        up (first controller) and destroyed (last controller). */
    static void InstallUserInterfaceSingletons();
    static void DestroyUserInterfaceSingletons();

    static constexpr std::uint32_t kMidiAssignId = 0x80000001u;
    static constexpr std::uint32_t kSelectedForMidiAssignId = 0x80000002u;
    static constexpr std::uint32_t kMidiAssignmentChangedId = 0x80000004u;
    static constexpr int kMidiCCAftertouch = 128;
    static constexpr int kMidiCCPitchBend = 129;
    static constexpr std::uint32_t kAllParameters = 0xFFFFFFFFu;

protected:
    /** Replaces the main UI's root by a new one (the previous one is destroyed). */
    virtual void InitViewComp();
    /** Makes the UI builder of a slot's tree (slot 0: the main UI) and puts it
        into the slot's view record. A product chooses the builder per slot;
        when making it throws, the record keeps what it held. */
    virtual void InitUIBuilder (std::uint32_t slot, const std::string& instrumentFolder,
                                JuceQuorvelLib::DeclarativeUI::SmartComponent* root);

    /** Puts a new builder into the slot's view record, then destroys the one
        the record held: the old builder never goes while the record still
        names it. Throws std::out_of_range for a slot without a record (the
        builder is then destroyed, the record untouched). */
    void InstallUIBuilder (std::uint32_t slot, std::unique_ptr<RuzavUIBuilder> builder);

    /** The origins whose changes mark the preset modified, and those passed on. */
    static bool MarksModified (ControllerId origin) noexcept;
    static bool IsPassedOn (ControllerId origin) noexcept;

private:
    /** Hands a host-visible value to the host: inside the gesture a widget opened,
        else as a gesture of its own when oneOff, else as a bare edit. */
    Steinberg::tresult tellHost (std::uint32_t paramId, float value, bool oneOff);

    struct SlotData
    {
        std::string mInstrumentFolderName;
        std::string mGuiInstrumentFolderName;
        std::vector<std::unique_ptr<InternalParam>> mInternalParameters;
        std::vector<Steinberg::IPtr<VstParam>> mVstParameters;
        std::vector<std::unique_ptr<IParamAction>> mParamActions;
        std::unique_ptr<SamplesManager> mSamplesManager;
        std::unique_ptr<RuzavUIBuilder> mUIBuilder;

        SlotData();
        ~SlotData();
    };

    /** Sends every slot-0 value to the NKS host once, a while after the editor
        opened, so the host's keyboard shows the colours of the state it opened on. */
    class NKSColorUpdaterTimer : public juce::Timer
    {
    public:
        explicit NKSColorUpdaterTimer (BaseController& owner)
            : mOwner (owner)
        {
        }
        void timerCallback() override;

    private:
        BaseController& mOwner;
    };

    /** Ends a synchronised restore whose other half never came. */
    class StateSyncTimeout : public juce::Timer
    {
    public:
        explicit StateSyncTimeout (BaseController& owner)
            : mOwner (owner)
        {
        }
        void timerCallback() override;

    private:
        BaseController& mOwner;
    };

    static void InitializeJuce (BaseController* controller);
    static void ShutdownJuce (BaseController* controller);

    Steinberg::tresult initializeSteps (Steinberg::FUnknown* context);
    void terminateSteps();
    /** Calls f with each parameter the controller listens to (the order of initialize). */
    void forEachListenedParameter (const std::function<void (std::uint32_t)>& f) const;
    /** Calls f with each parameter that paramId drives through its mappings and
        that the host sees as a gesture of its own: not internal, in slot 0. */
    void forEachMappedHostParameter (std::uint32_t paramId, const std::function<void (std::uint32_t)>& f);
    bool readStateChunk (Steinberg::IBStream* stream, const char* operation, JuceQuorvelLib::PresetData& preset,
                         bool& empty);
    /** The host's state call operation: reads the chunk under the message
        thread's lock and the host call guard, then gives a non-empty one to
        apply. A chunk that does not read is reported as unreadable. */
    Steinberg::tresult applyStateChunk (Steinberg::IBStream* stream, const char* operation, const char* unreadable,
                                        const std::function<Steinberg::tresult (JuceQuorvelLib::PresetData&)>& apply);
    void finishStateSynchronisation (bool timedOut);
    bool setMidiControllerParameter (const std::string& controllerName);
    /** A value of a MIDI CC helper parameter: handled on the message thread, in
        order with every other change (posted there from other threads). */
    void receiveMidiCCHelper (std::uint32_t helperId, float value);
    void applyMidiCCHelper (std::uint32_t helperId, float value);
    /** Hands an assignment edit to the processor and to the widgets' MIDI labels. */
    void postMidiAssignChanged (const MidiAssignChangedData& record);
    /** Whether the host should keep this controller from the plug-in (see getMidiControllerAssignment). */
    bool isControllerKeptFromPlugIn (int controller, int channel);
    void selectPresetViaProgramChange (float value);
    std::uint32_t slotZeroParamIdFromName (const std::string& name) const;
    /** The hardware controller chosen in the plug-in ("MIDI Controller"). */
    void changeMidiController (std::uint32_t paramId, const ParamValue& value, ControllerId origin);
    /** The editor's resolution chosen through "Size". */
    void changeResolution (std::uint32_t paramId, const ParamValue& value);
    /** The item a list parameter's value selects; empty when it has none. */
    std::string chosenItem (std::uint32_t paramId, float value) const;
    /** The hub's rows for the hardware's browsing controls, display and feedback. */
    void notifyHardwareRows (std::uint32_t paramId, const ParamValue& value, ControllerId origin);
    /** The catalogue attached to the preset manager; null when there is none. */
    JuceQuorvelLib::PresetBrowserController* presetBrowser() const;
    /** A key of the "KeyboardNote" run: tells the NKS host; false for any other parameter. */
    bool notifyNKSKeyPressed (std::uint32_t paramId, float value);
    /** Whether the VST2 entry found a host that speaks NKS. */
    bool hostSpeaksNKS() const;
    /** Starts a fresh one-shot colour refresh for the NKS host (none without one). */
    void startNKSColorRefresh();
    /** Tells the NKS host the key colours the changed parameter decides. */
    void notifyNKSKeyColours (std::uint32_t paramId, float value);
    std::string hostName() const;

    /** First member: the first instance in the process starts the logger, the last stops it. */
    InstanceLifetime mLifetime;
    /** Keeps the toolkit up while the controller lives (the initialiser cannot be derived from). */
    juce::ScopedJuceInitialiser_GUI mJuceInitialiser;

    std::string mParamXML;
    std::string mActionsXML;
    std::string mControllersXML;
    std::string mGUIXML;
    bool mIsLoadingState = false;
    std::int32_t mStateSyncStatus = 0;
    RuzavBaseView* mPlugView = nullptr;
    /** The root of the main UI, kept while the editor is closed. */
    std::unique_ptr<RuzavViewComp> mViewComp;
    /** The run loop of the open editor's plug frame. */
    std::unique_ptr<HostRunLoopAttachment> mEditorRunLoop;
    std::uint32_t mNextGuiControllerId = kFirstGuiControllerId;
    /** The edit gestures open at the host, by parameter: how many widgets hold each. */
    std::map<std::uint32_t, int> mHostGestures;
    std::array<SlotData, 3> mSlots;
    std::unique_ptr<JuceQuorvelLib::IPresetManager> mPresetManager;
    Steinberg::IPtr<Steinberg::Vst::HostAttributeList> mAttributeList;
    std::unique_ptr<BaseControllerMessageListener> mMessageListener;
    SControllerToProcessor mControllerToProcessor;
    ParamMappingMgr mParamMappingMgr;
    Preferences mPreferences;
    OutputMidiManager mOutputMidiManager;
    std::unique_ptr<HostRunLoopAttachment> mRunLoop;
    StateSyncTimeout mStateSyncTimeout{*this};
    NKSHostNotifier* mNKSHostNotifier = nullptr;
    /** Last member: gone before anything its tick reaches. */
    std::unique_ptr<NKSColorUpdaterTimer> mNKSColorUpdater;

    static std::vector<BaseController*> sActivePlugins;

public:
    /** Makes the first controller skip the look-and-feel and the last one the
        user-interface teardown (for hosts that manage the toolkit themselves). */
    static bool doNotInitOrShutdownGUI;

private:
    JUCE_DECLARE_NON_COPYABLE (BaseController)
};

} // namespace WrapperLib
} // namespace Quorvel
