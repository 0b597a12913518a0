// The edit controller's life: construction, the process-wide start and stop of
// the user-interface toolkit, initialize and terminate in their order.

#include "Controller/BaseController.h"

#include "CException.h"
#include "CLog.h"
#include "ModulePath.h"
#include "Preset/DefaultPreset.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "Preset/PresetManager.h"
#include "Description/ContentLoader.h"
#include "Resources.h"
#include "VST3/GuardedInstance.h"
#include "VST3/HostCallGuard.h"
#include "VST3/linux/HostRunLoopAttachment.h"
#include "VST3/linux/PluginMessageThread.h"
#include "GUI/Editor/RuzavBaseView.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "GUI/Editor/RuzavViewComp.h"
#include "actions/SamplesManager.h"
#include "ALookAndFeel.h"
#include "QuorvelImageManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

// Shared by the whole process: it holds the controllers that initialize has entered and terminate
// has not yet removed. InitializeJuce and ShutdownJuce decide from its being empty whether to
// create or destroy the toolkit singletons, so a controller has to be entered and removed through
// those two functions only.
std::vector<BaseController*> BaseController::sActivePlugins;
// Read at both ends, by InitializeJuce and by ShutdownJuce, so it has to keep one value from the
// first initialize to the last terminate for set-up and teardown to stay paired.
bool BaseController::doNotInitOrShutdownGUI = false;
const std::string BaseController::kAaxWrapperHostName = "Quorvel AAX Wrapper";
const std::string BaseController::kStateModifiedKey = "__STATE__RESERVED__MODIFIED";

namespace
{
// Opening the file tests read permission as well as existence. The stream is a temporary, so the
// file is closed again before the function returns.
bool canOpenForReading (const std::string& path)
{
    return ! path.empty() && std::ifstream (path).is_open();
}

/** folder + file when the resource folders hold file; empty otherwise. */
std::string findResource (const std::string& file, bool warn)
{
    std::string folder;
    // The folder and the file name are joined without a separator, so the folder filled in here
    // has to end with its own.
    if (CSingleton<Resources>::getInstance()->GetAbsoluteFolder (file, folder, warn))
        return folder + file;
    return {};
}
} // namespace

// Defined here and not in the header because SlotData holds unique_ptr members to SamplesManager
// and RuzavUIBuilder, which the header only forward-declares; destroying them needs the complete
// types.
BaseController::SlotData::SlotData() = default;
BaseController::SlotData::~SlotData() = default;

//==============================================================================
BaseController::BaseController()
    : BaseController (GetModuleBaseName (GetDyLibFullPath()))
{
}

// Both constructors end here. Construction only locates the description files; parsing them and
// creating parameters wait for initialize. The attribute list is created with one reference, which
// owned() takes over without adding another.
BaseController::BaseController (const std::string& moduleName)
    : mLifetime (this, "BaseController", "Last Destructor BaseController")
    , mAttributeList (owned (new Vst::HostAttributeList()))
    , mParamMappingMgr (*this, GetInstrumentParamDescProxy())
    , mOutputMidiManager (this)
{
    SetXmlFiles (moduleName);
}

// By this point terminate must have run, since it is what clears mPlugView. The timer is stopped
// before the members go because its callback reaches back into this object.
BaseController::~BaseController()
{
    logger().buildLog ("exit", eLogDebug, "In : ", QUORVEL_HERE, "~BaseController ", static_cast<const void*> (this));
    QUORVEL_ASSERT_REPORT (mPlugView == nullptr, "internal", "PlugView should have been reset in terminate");
    mStateSyncTimeout.stopTimer();
}

FUnknown* BaseController::createInstance (void*)
{
    return CreateGuardedInstance<Vst::IEditController, BaseController> ("internal", "controller");
}

//==============================================================================
void BaseController::SetXmlFiles (const std::string& name)
{
    auto base = name;
    // The directory is cut first, so a dot in a folder name cannot be taken for the extension.
    // Example: "/opt/my.plugins/tonefield2.so" becomes "tonefield2.so", then "tonefield2", which
    // gives tonefield2.xml, tonefield2_actions.xml and tonefield2_gui.xml.
    if (const auto slash = base.find_last_of ('/'); slash != std::string::npos)
        base = base.substr (slash + 1);
    // Only the last dot counts: "tone.field.so" gives "tone.field". A name passed without an
    // extension must therefore contain no dot, or its tail is lost.
    if (const auto dot = base.find_last_of ('.'); dot != std::string::npos)
        base = base.substr (0, dot);

    const auto filename = base + ".xml";
    mParamXML = findResource (filename, true);
    if (mParamXML.empty())
        QUORVEL_ASSERT_REPORT (! mParamXML.empty(), "description", "[XML] File not found, unlock and exit.",
                               QUORVEL_VAR (filename), QUORVEL_VAR (mParamXML));

    // The actions file is optional: the lookup does not warn and an absence is only a notice,
    // while the parameter and GUI files are looked up with a warning and reported when absent.
    mActionsXML = findResource (base + "_actions.xml", false);
    if (mActionsXML.empty())
        logger().buildLog ("description", eLogNotice, "There's no parameter actions XML.");

    // The other three paths are assigned on each call, but this one only when a candidate opens,
    // so it is cleared first; otherwise a second call could keep the path found for an earlier
    // name.
    mControllersXML.clear();
    if (! mParamXML.empty())
    {
        const auto folder = GetFolder (mParamXML);
        // The order is the priority: the first file that opens wins and the common one is only the
        // fallback. With neither, the path stays empty and initialize skips the
        // hardware-controller set-up.
        for (const char* candidate : {"/controllers/controllers.prefmidi.xml", "/controllers/controllers-common.prefmidi.xml"})
        {
            if (canOpenForReading (folder + candidate))
            {
                mControllersXML = folder + candidate;
                break;
            }
        }
    }

    const auto filename_gui = base + "_gui.xml";
    mGUIXML = findResource (filename_gui, true);
    if (mGUIXML.empty())
        QUORVEL_ASSERT_REPORT (! mGUIXML.empty(), "description", "[XML] File not found, unlock and exit.",
                               QUORVEL_VAR (filename_gui), QUORVEL_VAR (mGUIXML));
}

//==============================================================================
void BaseController::InstallUserInterfaceSingletons()
{
    // Naming a default look-and-feel creates the toolkit's desktop; on Linux that
    // asks for the dark mode once, which a cold open pays for.
    juce::LookAndFeel::setDefaultLookAndFeel (JuceQuorvelLib::ALookAndFeel::getInstance());
}

// Runs from ShutdownJuce once no controller is left. It asks for the existing look-and-feel rather
// than getInstance(), which would create one merely to destroy it.
void BaseController::DestroyUserInterfaceSingletons()
{
    // The desktop lets go of the look-and-feel before it is deleted, so that no
    // component is left drawing with a destroyed one. The desktop still exists:
    // it was made when the look-and-feel was installed, and this controller's
    // toolkit initialiser keeps it.
    if (JuceQuorvelLib::ALookAndFeel::getExistingInstance() != nullptr)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    JuceQuorvelLib::ALookAndFeel::destroyInstance();
    JuceQuorvelLib::QuorvelImageManager::destroyInstance();
}

// Tests the list before adding itself, so only the first controller installs the singletons.
// Example: A finds the list empty and installs, B finds one entry and only logs; when A terminates
// one entry remains and nothing happens, and when B terminates the list is empty and the
// singletons go.
void BaseController::InitializeJuce (BaseController* controller)
{
    if (! sActivePlugins.empty() || doNotInitOrShutdownGUI)
    {
        logger().buildLog ("gui", eLogError, "JUCE already initialized, ", sActivePlugins.size(), " running.");
    }
    else
    {
        logger().buildLog ("gui", eLogNotice, "JUCE INITIALIZE GUI");
        InstallUserInterfaceSingletons();
    }
    // Entered in both branches, also when the flag suppresses the set-up, so that
    // GetActivePluginCount stays right and ShutdownJuce finds the entry.
    sActivePlugins.push_back (controller);
}

void BaseController::ShutdownJuce (BaseController* controller)
{
    // The entry is removed before the emptiness test below, otherwise the last controller would
    // count itself and the singletons would never go. A controller that is not in the list is
    // simply not erased.
    if (const auto found = std::find (sActivePlugins.begin(), sActivePlugins.end(), controller);
        found != sActivePlugins.end())
        sActivePlugins.erase (found);

    if (! sActivePlugins.empty() || doNotInitOrShutdownGUI)
    {
        logger().buildLog ("gui", eLogError, "JUCE shutdowned asked, still ", sActivePlugins.size(), " running.");
        return;
    }

    logger().buildLog ("gui", eLogNotice, "JUCE SHUTDOWN GUI ", sActivePlugins.size(), " instance");
    DestroyUserInterfaceSingletons();
}

//==============================================================================
std::string BaseController::hostName() const
{
    // The SDK base class stores hostContext in its initialize and releases it in its terminate, so
    // the host can only be asked for its name between the two.
    return GetHostName (hostContext);
}

std::uint32_t BaseController::slotZeroParamIdFromName (const std::string& name) const
{
    return GetSlotParamIdFromName (0, name);
}

std::uint32_t BaseController::GetSlotParamIdFromName (std::uint32_t slot, const std::string& name) const
{
    // The global id: for slots 1 and 2 the slot's own index alone would name slot 0's parameter.
    std::uint32_t id = 0;
    if (GetInstrumentParamDescProxy().GetParamIdFromName (slot, name, id))
        return id;
    // Not found is reported as 0xFFFFFFFF. SavePreferences reads the same value as "every
    // parameter", so a caller has to test the result before passing it on.
    return kAllParameters;
}

// Walks three families of ids and skips those the description does not define. Optional and
// internal ids can stand for a run of consecutive parameters: a first id of 40 with 3 instances
// calls f with 40, 41 and 42. initialize adds listeners and terminate removes them through this
// same walk, which keeps the two matched.
void BaseController::forEachListenedParameter (const std::function<void (std::uint32_t)>& f) const
{
    for (std::uint32_t i = 0; i < OptionalParamIds::kNbOptional; ++i)
    {
        const auto which = static_cast<OptionalParamIds::Optional> (i);
        std::uint32_t id = 0;
        if (GetOptionalParamId (which, id, 0))
            for (std::uint32_t n = 0; n < OptionalParamIds::GetNbInstances (which); ++n)
                f (id + n);
    }

    for (std::uint32_t i = 0; i < VSTParamIds::kNbReserved; ++i)
    {
        std::uint32_t id = 0;
        if (GetReservedParamId (static_cast<VSTParamIds::Reserved> (i), id, 0))
            f (id);
    }

    for (std::uint32_t i = 0; i < InternalParamIds::kNbReserved; ++i)
    {
        const auto which = static_cast<InternalParamIds::Reserved> (i);
        std::uint32_t id = 0;
        if (GetReservedParamId (which, id, 0))
            for (std::uint32_t n = 0; n < InternalParamIds::GetNbInstances (which); ++n)
                f (id + n);
    }
}

//==============================================================================
tresult PLUGIN_API BaseController::initialize (FUnknown* context)
{
    logger().buildLog ("init", eLogDebug, "In : ", QUORVEL_HERE, "initialize");
    logger().buildLog ("description", eLogNotice, "VST3 32 bits");
    // The steps can throw, CheckSlotChoiceParameters for one, so they run inside the guard with
    // kResultFalse as the answer for a failed call.
    return HostCallGuard::run ("init", "initialize", kResultFalse, [&]() -> tresult
                               {
        // First, outside the access: it may start or stop the plug-in's message thread.
        mRunLoop = std::make_unique<HostRunLoopAttachment> (context);

        const PluginMessageThread::ScopedAccess access;
        return initializeSteps (context); });
}

tresult BaseController::initializeSteps (FUnknown* context)
{
    // Comes before everything else so that the look-and-feel is in place before any later step can
    // create something that draws.
    InitializeJuce (this);
    mMessageListener = std::make_unique<BaseControllerMessageListener> (this);

    const auto sdkResult = EditControllerEx1::initialize (context);
    if (sdkResult != kResultOk)
        return sdkResult;

    const auto controllerNames = mControllersXML.empty() ? std::vector<std::string>()
                                                         : OutputMidiManager::ParseControllerNames (mControllersXML);
    ContentLoader loader (0, controllerNames);
    // An empty path is caught before the loader sees it. The parameters below are created from the
    // description read here, so nothing after this point can run without it.
    if (mParamXML.empty() || loader.CheckAndGetContent (mParamXML) == MultiThreadLoader::kLoadFailed)
    {
        logger().buildLog ("init", eLogError, QUORVEL_HERE, "the product description could not be read: ", mParamXML);
        return kResultFalse;
    }

    InitDefaultPreset();
    CreateAndAddAllParameters (0, JuceQuorvelLib::InstrumentId (0));
    CreateVST3UnitAndProgram();
    CheckSlotChoiceParameters();

    auto& resources = *CSingleton<Resources>::getInstance();
    const auto paramFolder = GetFolder (mParamXML);
    logger().buildLog ("description", eLogNotice, "Set Resources Folder to : ", paramFolder);
    resources.SetResourcesFolder (paramFolder);
    // Read back from the resource singleton rather than reusing paramFolder, so that the paths
    // below rest on the same value terminateSteps asks for when it saves.
    const auto resourcesFolder = resources.GetResourcesFolder();
    if (resourcesFolder.empty())
        logger().buildLog ("description", eLogError, "Resources Folder not yet defined");

    const auto userFolder = GetFolder (resourcesFolder);
    {
        // The error_code overloads do not throw: a folder that cannot be created is tolerated and
        // initialize carries on. terminateSteps later writes the MIDI configuration into this
        // folder.
        std::error_code error;
        const auto tmpFolder = std::filesystem::path (userFolder) / "tmp";
        if (! std::filesystem::exists (tmpFolder, error) || error)
            std::filesystem::create_directories (tmpFolder, error);
    }

    LoadExtraProductResourcesPath();

    // The local variable keeps the concrete type until the root folder is set, so the member never
    // holds a manager without one. The manager has to exist before LoadDatabase, which attaches
    // the catalogue to it.
    auto presetManager = std::make_unique<PresetManager> (*this, this);
    presetManager->SetPresetsRoot (JuceQuorvelLib::GetPresetsDatabaseFolder());
    mPresetManager = std::move (presetManager);

    LoadDatabase();
    CreateAndAddAllParamActions (0);

    // Two optional files: the one in the resources folder first, then the one terminateSteps wrote
    // in an earlier session. Each is tested before loading, so a first start without the second is
    // normal.
    if (canOpenForReading (resourcesFolder + "/plugin.prefmidi.xml"))
        LoadMIDIConfigs (resourcesFolder + "/plugin.prefmidi.xml");
    if (canOpenForReading (userFolder + "/tmp/plugin.prefmidi.xml"))
        LoadMIDIConfigs (userFolder + "/tmp/plugin.prefmidi.xml");

    // The mapping manager receives a plain pointer to the preset manager, so it must be
    // initialised after that exists; terminateSteps ends it before the preset manager is
    // destroyed.
    mParamMappingMgr.Init (mPresetManager.get());
    mParamMappingMgr.InitializeSlot (0, mPresetManager->GetCurrentPreset().GetInstrumentId (0));

    const auto& defaultPreset = GetDefaultPreset();
    // A default preset needs both a name and a pack. Passing true finishes the restore at once
    // instead of leaving the state loading until the processor reports back.
    if (! defaultPreset.id.name.empty() && ! defaultPreset.id.pack.empty())
    {
        logger().buildLog ("description", eLogNotice, "[Controller] Preset Initialization");
        setStateFromPresetData (defaultPreset, true);
    }

    // The record below is addressed to this parameter, so a description without it ends initialize
    // here. SetInitialised(true) is then not reached, and a later terminate does not save
    // preferences.
    if (GetBaseParameter (kMidiAssignmentChangedId) == nullptr)
    {
        logger().buildLog ("internal", eLogError,
                           "The parameter kParamIdMidiAssignmentChanged could not be retrieved. param file = ",
                           mParamXML);
        return kResultFalse;
    }

    {
        // The buffer is zeroed before it is filled, so any byte the fill leaves alone has a
        // defined value when the record is sent. The record names no parameter and passes -1
        // twice, with the range 0 to 1.
        ParamValue record;
        record.InitData (MidiAssignChangedData::kDataSize);
        auto* bytes = static_cast<std::uint8_t*> (record.GetMutableData());
        std::fill (bytes, bytes + MidiAssignChangedData::kDataSize, std::uint8_t (0));
        CreateMidiAssignChangedData (MidiAssignmentConfig::kNoParamId, -1, -1, 0.0f, 1.0f, false, bytes);
        postMessage (kParamMessageSetFromOutside, kControllerIdPlugIn, kMidiAssignmentChangedId, record);
    }

    // Read before the AddListener calls below, so the values applied here do not come back to the
    // controller through those registrations.
    LoadPreferences();

    forEachListenedParameter ([this] (std::uint32_t id)
                              {
                                  if (auto* parameter = GetBaseParameter (id))
                                      parameter->AddListener (this); });
    if (auto* midiAssign = GetBaseParameter (kMidiAssignId))
        midiAssign->AddListener (this);

    if (! mControllersXML.empty())
    {
        // The controller files refer to parameters by name; this resolves the names among slot 0's
        // parameters, so an unknown name yields 0xFFFFFFFF.
        const auto nameToId = [this] (const std::string& name)
        { return slotZeroParamIdFromName (name); };
        LoadFallbackMIDIConfigs (mControllersXML, nameToId);
        mOutputMidiManager.LoadMIDIControllers (mControllersXML, nameToId);

        mOutputMidiManager.RegisterAsParamListener();
        // A controller found on the MIDI ports takes precedence; without one the manager's current
        // controller is used. If the description's list lacks that name,
        // setMidiControllerParameter changes nothing, and its result is deliberately not an error
        // here.
        auto controllerName = mOutputMidiManager.FindControllerInMidiPorts();
        if (controllerName.empty())
            controllerName = mOutputMidiManager.GetCurrentControllerName();
        setMidiControllerParameter (controllerName);
    }

    if (auto* manager = dynamic_cast<PresetManager*> (mPresetManager.get()))
        manager->ResetEngineLoadingParameter();
    // Set as the last step. Until then MarkStateChanged returns early, so applying the default
    // preset and the preferences does not tell the host there is something to save.
    SetInitialised (true);
    return kResultOk;
}

// Turns a controller name into the list parameter's value and posts it. False means the
// description has no such parameter or its list does not contain the name exactly as given.
bool BaseController::setMidiControllerParameter (const std::string& controllerName)
{
    std::uint32_t id = 0;
    if (! GetReservedParamId (InternalParamIds::kMidiController, id, 0))
        return false;

    const auto& items = GetDescriptor (id).Items();
    const auto found = std::find (items.begin(), items.end(), controllerName);
    if (found == items.end())
        return false;

    const auto index = static_cast<float> (found - items.begin());
    // Items are spread evenly over 0 to 1: with 5 items, index 2 gives 2 / 4 = 0.5 and index 4
    // gives 1. A single item gives 0, which avoids dividing by zero.
    const float value = items.size() > 1 ? index / static_cast<float> (items.size() - 1) : 0.0f;
    postMessage (kParamMessageSetValue, kControllerIdPlugIn, id, ParamValue (value));
    return true;
}

//==============================================================================
tresult PLUGIN_API BaseController::terminate()
{
    logger().buildLog ("exit", eLogDebug, "In : ", QUORVEL_HERE, "terminate");
    // The result is kept in a variable because the run loop may only be released after the lambda
    // has ended and given up its access.
    const auto result = HostCallGuard::run ("internal", "terminate", kResultFalse, [this]() -> tresult
                                            {
        const PluginMessageThread::ScopedAccess access;
        terminateSteps();
        logger().buildLog ("exit", eLogDebug, "Out : ", QUORVEL_HERE_AS ("terminate"), "terminate");
        const auto sdkResult = EditControllerEx1::terminate();
        // Cleared only after terminateSteps, which tests IsInitialised to decide whether to save
        // the preferences.
        SetInitialised (false);
        // The editor's component tree was destroyed in terminateSteps, so the look-and-feel that
        // may be deleted here has no component of this controller left using it.
        ShutdownJuce (this);
        // Changes still queued for this controller are dropped: it is being torn down.
        mMessageListener.reset();
        return sdkResult; });

    // Last, outside the access: the last instance stops the plug-in's message thread.
    mRunLoop.reset();
    return result;
}

// Takes apart what initializeSteps and the editor built, users before what they use: timers,
// listeners, mappings and actions, the editor, then the files are saved, and only then do the
// preset manager and the parameters go.
void BaseController::terminateSteps()
{
    mStateSyncTimeout.stopTimer();
    // A colour refresh still to come would read the parameters that go here.
    mNKSColorUpdater.reset();

    // Has to happen while the parameter objects still exist. The null test covers an id the
    // description defines but for which no object was created, for instance after an initialize
    // that stopped early.
    forEachListenedParameter ([this] (std::uint32_t id)
                              {
                                  if (auto* parameter = GetBaseParameter (id))
                                      parameter->RemoveListener (this); });

    mOutputMidiManager.UnregisterAsParamListener();
    mParamMappingMgr.Terminate();

    for (auto& slot : mSlots)
        slot.mParamActions.clear();

    // The editor's tree goes with the controller's parameters; the host owns its
    // references to the view, which shows nothing from here on.
    for (std::uint32_t slot = 1; slot < mSlots.size(); ++slot)
        DeleteSlotUI (slot);
    // The view and the tree point at each other's side, so both links are cut before either
    // builder or root is destroyed; a view the host still holds then has no builder to call.
    if (mViewComp != nullptr)
        mViewComp->SetBaseView (nullptr);
    if (mPlugView != nullptr)
        mPlugView->SetBuilder (nullptr);
    // Only the pointer is dropped, since the controller does not own the view. The destructor
    // checks that this has happened.
    mPlugView = nullptr;
    // Builders are made over a root component, so they are destroyed before mViewComp, which is
    // the main UI's root.
    for (auto& slot : mSlots)
        slot.mUIBuilder.reset();
    mViewComp.reset();

    const auto resourcesFolder = CSingleton<Resources>::getInstance()->GetResourcesFolder();
    if (resourcesFolder.empty())
        logger().buildLog ("description", eLogError, "Resources Folder not yet defined");
    else
        SaveMIDIConfigs (GetFolder (resourcesFolder) + "/tmp/plugin.prefmidi.xml", "");

    // Skipped when initialize did not complete, so a half-built set of parameters cannot overwrite
    // the stored preferences. It must precede the clearing of the parameters below, whose values
    // it stores.
    if (IsInitialised())
        SavePreferences (kAllParameters);

    for (auto& slot : mSlots)
        slot.mSamplesManager.reset();
    mPresetManager.reset();

    for (auto& slot : mSlots)
    {
        slot.mParamActions.clear();
        slot.mVstParameters.clear();
        slot.mInternalParameters.clear();
    }
    // Slot 0's host-visible parameters are also held by the SDK's container. The slots' vectors
    // released their references above; this releases the container's.
    parameters.removeAll();
}

//==============================================================================
tresult PLUGIN_API BaseController::setComponentHandler (Vst::IComponentHandler* handler)
{
    // The SDK base stores the handler and also asks it for its second interface. RestartComponent
    // and MarkStateChanged use these two pointers, and either can be null.
    return HostCallGuard::run ("init", "setComponentHandler", tresult (kResultFalse), [&]
                               {
        // The message thread hands edits to the handler: it changes under the access only.
        const PluginMessageThread::ScopedAccess access;
        return EditControllerEx1::setComponentHandler (handler); });
}

tresult PLUGIN_API BaseController::getParameterInfo (int32 paramIndex, Vst::ParameterInfo& info)
{
    return HostCallGuard::run ("parameters", "getParameterInfo", tresult (kResultFalse), [&]() -> tresult
                               {
        // Titles change on the message thread (SetParamDisplayName).
        const PluginMessageThread::ScopedAccess access;
        // The SDK's container indexes with at(): an index out of range would throw.
        if (paramIndex < 0 || paramIndex >= parameters.getParameterCount())
            return kInvalidArgument;
        return EditControllerEx1::getParameterInfo (paramIndex, info); });
}

tresult PLUGIN_API BaseController::openAboutBox (TBool)
{
    return kResultOk;
}

// Every bus and channel belongs to the root unit, so the arguments are ignored and the call cannot
// fail.
tresult PLUGIN_API BaseController::getUnitByBus (Vst::MediaType, Vst::BusDirection, int32, int32, Vst::UnitID& unitId)
{
    unitId = Vst::kRootUnitId;
    return kResultOk;
}

std::size_t BaseController::GetParamActionCount (std::uint32_t slot) const
{
    return slot < mSlots.size() ? mSlots[slot].mParamActions.size() : 0;
}

// Null for a slot above 2 or one without a manager. The slot keeps ownership, so the pointer must
// not be held across a rebuild of the slot's actions or past terminate.
SamplesManager* BaseController::GetSamplesManager (std::uint32_t slot) const
{
    return slot < mSlots.size() ? mSlots[slot].mSamplesManager.get() : nullptr;
}

// False covers both a missing handler and a host that did not answer kResultOk; a caller cannot
// tell the two apart.
bool BaseController::RestartComponent (std::int32_t flags)
{
    if (componentHandler == nullptr)
        return false;
    return componentHandler->restartComponent (flags) == kResultOk;
}

void BaseController::MarkStateChanged()
{
    // A restored state is the host's own: it has nothing new to save.
    if (componentHandler2 == nullptr || mIsLoadingState || ! IsInitialised())
        return;
    componentHandler2->setDirty (true);
}

// Has two halves. The slot's panel, parameters and actions are rebuilt only when the instrument's
// folder differs from the recorded one; the slot choice is posted in either case. Slot 0 and
// numbers above 2 are ignored, which also keeps the index into mSlots in range.
void BaseController::NotifySlotChanged (std::uint32_t slot, JuceQuorvelLib::InstrumentId instrument)
{
    if (slot != 1 && slot != 2)
        return;

    const auto folder = JuceQuorvelLib::GetStandardFolderName (instrument);
    auto& data = mSlots[slot];
    if (folder != data.mInstrumentFolderName)
    {
        // The old instrument's preset data and panel go first, while the parameters they refer to
        // still exist; those are replaced further down.
        if (auto* manager = dynamic_cast<PresetManager*> (mPresetManager.get()))
            manager->ResetSlot (slot);
        DeleteSlotUI (slot);
        data.mInstrumentFolderName = folder;

        const auto file = folder + ".xml";
        std::string found;
        if (CSingleton<Resources>::getInstance()->GetAbsoluteFolder (file, found, false))
        {
            ContentLoader loader (static_cast<std::uint32_t> (instrument), {});
            if (loader.CheckAndGetContent (found + file) == MultiThreadLoader::kLoadFailed)
            {
                logger().buildLog ("param", eLogError, "The parameter file '", found + file,
                                   "' has not been parsed correctly");
                // The slot is left empty rather than with the old instrument's parameters,
                // and the slot choice still goes out so that the preset load that asked
                // for it ends; a later choice of the same instrument tries again.
                CreateAndAddAllParameters (slot, JuceQuorvelLib::InstrumentId (0));
                data.mInstrumentFolderName.clear();
            }
            else
            {
                // Done before the slot's parameters are created from this description. The proxy
                // hands out a const pointer, hence the cast, and null when it knows no such
                // instrument.
                if (auto* description = GetInstrumentParamDescProxy().GetInstrumentParamDescFromInstId (instrument))
                    const_cast<InstrumentParamDesc*> (description)->DisableMidiAssign();
                CreateAndAddAllParameters (slot, instrument);
            }
        }
        else
        {
            CreateAndAddAllParameters (slot, JuceQuorvelLib::InstrumentId (0));
        }
        // Runs after each of the three outcomes above, so the actions always match the parameters
        // the slot now has, also when it was left empty.
        CreateAndAddAllParamActions (slot);
    }

    std::uint32_t slotChoiceId = 0;
    if (GetOptionalParamId (OptionalParamIds::kSlotChoice, slotChoiceId, 0))
    {
        logger().buildLog ("audio_engine", eLogNotice, "[Controller] set param SlotChoice to ", folder, " on slot ", slot);
        // The choices for slots 1 and 2 have consecutive ids: with a first id of 100, slot 1 uses
        // 100 and slot 2 uses 101.
        const auto id = slotChoiceId + slot - 1;
        const auto value = GetSlotChoiceValueFromInstrumentId (GetDescriptor (id), instrument);
        postMessage (kParamMessageSetFromOutside, kControllerIdPreset, id, ParamValue (value));
    }
}

} // namespace WrapperLib
} // namespace Quorvel
