/*
 * Presents a VST3 processor and controller, made from a plug-in factory, to a host as one VST2
 * effect. The host's C callbacks find the adapter through the effect's object pointer and end in
 * dispatch(), processReplacing(), setParameter() or getParameter(). Parameter values wait in
 * arrays of atomics: one slot per parameter for the audio processor, emptied at the start of a
 * block, and one for the controller, emptied by feedController(). That runs on the adapter's own
 * thread, or on the host's UI thread while an editor is open in the process. init() must succeed
 * before the effect is handed out, and shutdown() undoes it in a fixed order, also after a partial
 * init().
 */
#include "Vst2/Vst2Wrapper.h"

#include "CLog.h"
#include "Vst2/INKSHostNotifierUser.h"
#include "Vst2/Vst2Abi.h"
#include "Vst3Sdk/SingleInterface.h"

#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>
#include <pluginterfaces/base/ustring.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

namespace Quorvel
{
using namespace Steinberg;

namespace
{
constexpr int kMidiChannels = 16;
// Also the row length of the flat MIDI table: an entry sits at channel * 130 + number, so pitch
// bend (129) on channel 2 is at 2 * 130 + 129 = 389, out of 2080 entries.
constexpr int kControllersPerChannel = 130; // 128 controllers, channel aftertouch, pitch bend
constexpr int kChannelAftertouch = 128;
constexpr int kPitchBend = 129;
// The longest a host value waits for the controller while no editor is open, apart from the time a
// feed itself takes.
constexpr auto kFeedPeriod = std::chrono::milliseconds (20);
// Marks an empty slot in mToProcessor and mToController. NaN can stand for "nothing waiting"
// because setParameter() and performEdit() turn away values that are not finite. Test it with
// std::isnan, as NaN compares unequal even to itself.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

/** The chunk: a tag, a format number, then the processor's and the controller's
    VST3 states, each after its byte count (32 bits, little-endian like the host). */
constexpr char kChunkTag[4] = {'T', 'F', '2', 'S'};
constexpr std::uint32_t kChunkFormat = 1;

/** Copies text into a host buffer of size bytes, cut and terminated. */
void copyText (const std::string& text, char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return;
    // One byte is kept for the terminator: with size 8, a text of 10 characters is cut to 7.
    const auto length = std::min (text.size(), size - 1);
    std::memcpy (out, text.data(), length);
    out[length] = '\0';
}

std::string toAscii (const Vst::TChar* text)
{
    // Reads at most the 128 units of a String128, so a text without a terminator still ends. A
    // unit of 0x80 or above becomes a question mark, which keeps one byte out for each unit in.
    std::string result;
    for (std::size_t i = 0; i < 128 && text[i] != 0; ++i)
        result.push_back (text[i] < 0x80 ? static_cast<char> (text[i]) : '?');
    return result;
}

/** Writes value little-endian at out; answers the byte after it. */
char* writeUint32 (char* out, std::uint32_t value)
{
    // The lowest byte goes first whatever the machine's own order: 0x01020304 is written as 04 03
    // 02 01.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char> ((value >> (8 * i)) & 0xFF);
    return out + 4;
}

bool readUint32 (const char*& at, const char* end, std::uint32_t& value)
{
    // Needs four bytes left before end. On failure neither at nor value changes; on success at
    // moves past the number, so calls can be chained.
    if (end - at < 4)
        return false;
    value = 0;
    // The step through unsigned char matters: where char is signed, a byte of 0xFF would widen to
    // 0xFFFFFFFF and set all the higher bits.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t> (static_cast<unsigned char> (at[i])) << (8 * i);
    at += 4;
    return true;
}

/** The host's name, as its VST3 context tells the plug-in. */
class Vst2HostApplication : public Vst::HostApplication
{
public:
    explicit Vst2HostApplication (std::string name)
        : mName (std::move (name))
    {
    }

    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        if (name == nullptr)
            return kInvalidArgument;
        // The whole String128 is zeroed and at most 127 units are written, so the name is
        // terminated however long it is.
        std::fill (name, name + 128, Vst::TChar (0));
        for (std::size_t i = 0; i < mName.size() && i < 127; ++i)
            name[i] = static_cast<Vst::TChar> (static_cast<unsigned char> (mName[i]));
        return kResultOk;
    }

    // The SDK's host application counts no references (a host keeps one for its whole
    // life); one per adapter must, or every closed instance leaves its own behind.
    uint32 PLUGIN_API addRef() override { return ++mReferences; }
    uint32 PLUGIN_API release() override
    {
        // The count is kept in a local, because after the delete the member is gone and must not
        // be read for the return value.
        const uint32 left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::string mName;
    // Starts at one for the creator; init() hands that reference to owned(), which takes it over
    // without adding another.
    std::atomic<uint32> mReferences{1};
};

/** The process's adapters and how many of their editors are open: while one
    is, the host's UI thread is the message thread of every instance. Recursive,
    as a host may call an adapter again from inside a call it gets from one. */
struct AdapterRegistry
{
    // Guards adapters. openEditors is atomic, so feedController() can read it without taking this
    // lock.
    std::recursive_mutex lock;
    std::vector<Vst2Wrapper*> adapters;
    std::atomic<int> openEditors{0};
};

AdapterRegistry& registry()
{
    // Built on first use, with thread-safe initialisation, and shared by the adapters of this
    // process.
    static AdapterRegistry adapters;
    return adapters;
}

/** An object of the factory's class cid, as Interface; null when the factory
    makes none. */
template <class Interface>
IPtr<Interface> createFromFactory (IPluginFactory& factory, const TUID cid)
{
    // A null object counts as failure even if the factory reports success. owned() takes over the
    // reference that createInstance already added, so the count stays right.
    Interface* object = nullptr;
    if (factory.createInstance (cid, Interface::iid, reinterpret_cast<void**> (&object)) != kResultOk
        || object == nullptr)
        return nullptr;
    return owned (object);
}
} // namespace

//==============================================================================
/** The controller's edits, as a VST3 host's component handler takes them.
    Owned by the adapter, which outlives the controller's use of it. */
class Vst2Wrapper::ComponentHandler : public OwnedSingleInterface<Vst::IComponentHandler>
{
public:
    explicit ComponentHandler (Vst2Wrapper& owner)
        : mOwner (owner)
    {
    }
    virtual ~ComponentHandler() = default;

    tresult PLUGIN_API beginEdit (Vst::ParamID id) override
    {
        mOwner.beginEdit (id);
        return kResultOk;
    }
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
    {
        mOwner.performEdit (id, value);
        return kResultOk;
    }
    tresult PLUGIN_API endEdit (Vst::ParamID id) override
    {
        mOwner.endEdit (id);
        return kResultOk;
    }
    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        // Only changed values are acted on: the cached values that getParameter() answers from are
        // read again. The id and index tables are built once, in init().
        if ((flags & Vst::kParamValuesChanged) != 0)
            mOwner.refreshValuesFromController();
        return kResultOk;
    }

private:
    // A plain reference without ownership: shutdown() takes the handler away from the controller
    // before the adapter goes.
    Vst2Wrapper& mOwner;
};

//==============================================================================
void Vst2Wrapper::EffectDeleter::operator() (_fstEffect* effect) const
{
    delete effect;
}

_fstEffect* Vst2Wrapper::create (IPluginFactory* factory, const TUID processorClass, std::int32_t uniqueId,
                                 Vst2HostCallback host)
{
    // Without a callback there is no host to serve, so no adapter is made.
    if (factory == nullptr || host == nullptr)
        return nullptr;
    try
    {
        // Until release() the unique_ptr owns the adapter, so a failed init() or an exception
        // destroys it, and shutdown() cleans up as much as had been set up.
        std::unique_ptr<Vst2Wrapper> wrapper (new Vst2Wrapper (factory, processorClass, uniqueId, host));
        if (! wrapper->init())
        {
            logger().buildLog ("init", eLogError, "the VST2 adapter could not set up the plug-in's classes");
            return nullptr;
        }
        // Ownership now rests with the host: the adapter owns the effect, and the effect points
        // back to the adapter. The host ends both with effClose.
        return wrapper.release()->mEffect.get();
    }
    catch (const std::exception& e)
    {
        logger().buildLog ("init", eLogError, "the VST2 adapter could not be created: ", e.what());
    }
    catch (...)
    {
        logger().buildLog ("init", eLogError, "the VST2 adapter could not be created");
    }
    return nullptr;
}

Vst2Wrapper* Vst2Wrapper::fromEffect (_fstEffect* effect)
{
    // The magic number is checked before object is used, so a null pointer or a structure that is
    // not one of these effects gives null, and the callbacks then do nothing or answer zero.
    if (effect == nullptr || effect->magic != kEffectMagic)
        return nullptr;
    return static_cast<Vst2Wrapper*> (effect->object);
}

Vst2Wrapper::Vst2Wrapper (IPluginFactory* factory, const TUID processorClass, std::int32_t uniqueId,
                          Vst2HostCallback host)
    : mEffect (new _fstEffect{})
    , mHost (host)
    , mNotifier (mEffect.get(), host)
    , mFactory (factory)
{
    // The class id is copied, so the caller's array need not outlive this call; init() and
    // vendorSpecific() read the copy.
    std::memcpy (mProcessorClass, processorClass, sizeof (TUID));

    // The effect was created zeroed, so fields not set here are zero. The callbacks and object
    // must be in place before init(), which calls the host with this effect and may be called
    // back.
    auto& effect = *mEffect;
    effect.magic = kEffectMagic;
    effect.dispatcher = &Vst2Wrapper::dispatcherCallback;
    effect.process = &Vst2Wrapper::processCallback;
    effect.setParameter = &Vst2Wrapper::setParameterCallback;
    effect.getParameter = &Vst2Wrapper::getParameterCallback;
    effect.processReplacing = &Vst2Wrapper::processReplacingCallback;
    effect.processDoubleReplacing = nullptr;
    effect.flags = effFlagsIsSynth | effFlagsCanReplacing | effFlagsProgramChunks;
    effect.object = this;
    effect.uniqueID = uniqueId;
    effect.version = 1;
    // Starting values: init() replaces both channel counts with those of the first audio buses, if
    // the processor reports them.
    effect.numInputs = 0;
    effect.numOutputs = 2;
}

Vst2Wrapper::~Vst2Wrapper()
{
    // Runs for a half-built adapter too, so shutdown() has to cope with whatever step init()
    // stopped at.
    shutdown();
}

long Vst2Wrapper::callHost (int opcode, int index, long value, void* ptr, float opt) const
{
    return mHost != nullptr ? mHost (mEffect.get(), opcode, index, value, ptr, opt) : 0;
}

bool Vst2Wrapper::init()
{
    // Zeroed first, and the last byte is set again after the call, so the name ends inside the
    // buffer whether the host writes nothing or fills it.
    char product[Vst2Abi::kNameSize * 2] = {};
    callHost (audioMasterGetProductString, 0, 0, product, 0.0f);
    product[sizeof product - 1] = '\0';
    mHostContext = owned (static_cast<FUnknown*> (new Vst2HostApplication (product)));
    mHandler = std::make_unique<ComponentHandler> (*this);

    mComponent = createFromFactory<Vst::IComponent> (*mFactory, mProcessorClass);
    if (! mComponent)
        return false;
    // Processor and component are two interfaces of one object, queried here, whereas the
    // controller is a separate object made from its own class id.
    mProcessor = FUnknownPtr<Vst::IAudioProcessor> (mComponent);
    if (! mProcessor)
        return false;

    TUID controllerClass{};
    if (mComponent->getControllerClassId (controllerClass) != kResultOk)
        return false;
    mController = createFromFactory<Vst::IEditController> (*mFactory, controllerClass);
    if (! mController)
        return false;
    mUnitInfo = FUnknownPtr<Vst::IUnitInfo> (mController);
    mMidiMapping = FUnknownPtr<Vst::IMidiMapping> (mController);

    // The controller learns of its NKS host before anything initialises.
    if (auto* user = dynamic_cast<INKSHostNotifierUser*> (mController.get()))
        user->setNKSHostNotifier (&mNotifier);

    if (mComponent->initialize (mHostContext) != kResultOk)
        return false;
    // Set only after success, as shutdown() may call terminate() only on what was initialised.
    mComponentInitialised = true;
    if (mController->initialize (mHostContext) != kResultOk)
        return false;
    mControllerInitialised = true;
    mController->setComponentHandler (mHandler.get());

    mProcessorConnection = FUnknownPtr<Vst::IConnectionPoint> (mComponent);
    mControllerConnection = FUnknownPtr<Vst::IConnectionPoint> (mController);
    // Both ends must offer a connection point; mConnected records that, so shutdown() disconnects
    // just what was joined.
    if (mProcessorConnection && mControllerConnection)
    {
        mProcessorConnection->connect (mControllerConnection);
        mControllerConnection->connect (mProcessorConnection);
        mConnected = true;
    }

    // The controller starts from the processor's state, as under a VST3 host.
    {
        auto state = owned (new MemoryStream());
        if (mComponent->getState (state) == kResultOk)
        {
            // getState() leaves the stream at its end; without the rewind the controller would
            // find nothing to read.
            state->seek (0, IBStream::kIBSeekSet, nullptr);
            mController->setComponentState (state);
        }
    }

    // Buses: the host sees the first audio output (and input) bus.
    Vst::BusInfo bus{};
    if (mComponent->getBusInfo (Vst::kAudio, Vst::kOutput, 0, bus) == kResultOk)
        mEffect->numOutputs = bus.channelCount;
    if (mComponent->getBusCount (Vst::kAudio, Vst::kInput) > 0
        && mComponent->getBusInfo (Vst::kAudio, Vst::kInput, 0, bus) == kResultOk)
        mEffect->numInputs = bus.channelCount;

    const auto count = mController->getParameterCount();
    mParamIds.resize (static_cast<std::size_t> (std::max (count, 0)));
    // Arrays on the heap, since atomics can be neither copied nor moved, as a resized vector would
    // require. All three share the index of mParamIds, which is also the VST2 parameter number.
    mValues = std::make_unique<std::atomic<float>[]> (mParamIds.size());
    mToProcessor = std::make_unique<std::atomic<float>[]> (mParamIds.size());
    mToController = std::make_unique<std::atomic<float>[]> (mParamIds.size());
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info{};
        mController->getParameterInfo (i, info);
        mParamIds[static_cast<std::size_t> (i)] = info.id;
        mValues[i].store (static_cast<float> (mController->getParamNormalized (info.id)));
        mToProcessor[i].store (kNone);
        mToController[i].store (kNone);
        // The first parameter flagged as a program change stands for the VST2 program. Its steps
        // give the count: a stepCount of 127 means values 0 to 127, so 128 programs.
        if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0 && mProgramParameterIndex < 0)
        {
            mProgramParameterIndex = i;
            mProgramCount = std::max (1, info.stepCount + 1);
        }
    }
    mEffect->numParams = count;
    // The queue is filled from processEvents() and processReplacing() and emptied after each
    // rendered call. It is sized for at least one parameter even when the controller lists none.
    mChanges = std::make_unique<Vst2ParameterChanges> (std::max<int32> (count, 1), 16);

    if (mUnitInfo && mUnitInfo->getProgramListCount() > 0)
    {
        Vst::ProgramListInfo list{};
        if (mUnitInfo->getProgramListInfo (0, list) == kResultOk)
            mProgramListId = list.id;
    }
    mEffect->numPrograms = mProgramCount;

    // The mapping is asked once, here, so processEvents() can turn a controller number into a
    // parameter id by a table read, without calling the controller. Pairs without an assignment
    // keep kNoParamId.
    mMidiControllerIds.assign (kMidiChannels * kControllersPerChannel, Vst::kNoParamId);
    if (mMidiMapping)
        for (int channel = 0; channel < kMidiChannels; ++channel)
            for (int number = 0; number < kControllersPerChannel; ++number)
            {
                Vst::ParamID id = Vst::kNoParamId;
                if (mMidiMapping->getMidiControllerAssignment (0, static_cast<int16> (channel),
                                                               static_cast<Vst::CtrlNumber> (number), id)
                    == kResultOk)
                    mMidiControllerIds[static_cast<std::size_t> (channel * kControllersPerChannel + number)] = id;
            }

    mEditor = std::make_unique<Vst2Editor> (*mController, mEffect.get(), mHost);
    mEffect->flags |= effFlagsHasEditor;

    // The thread starts only once the controller, the id list and the value arrays exist, as its
    // first feed may read them all.
    mControllerFeeder = std::thread ([this]
                                     { controllerFeederLoop(); });
    {
        // Registered last: from here another instance with an open editor may feed this controller
        // from its idleEditor().
        auto& shared = registry();
        const std::lock_guard<std::recursive_mutex> lock (shared.lock);
        shared.adapters.push_back (this);
    }
    return true;
}

void Vst2Wrapper::shutdown()
{
    {
        // Leaves the registry first, so no other instance's idleEditor() can feed this controller
        // while it is taken down. If init() never got as far as registering, the erase removes
        // nothing.
        auto& shared = registry();
        const std::lock_guard<std::recursive_mutex> lock (shared.lock);
        shared.adapters.erase (std::remove (shared.adapters.begin(), shared.adapters.end(), this), shared.adapters.end());
    }
    // The view goes while the controller that made it is still there.
    closeEditor();
    mEditor.reset();

    {
        // The flag changes under the mutex that the thread waits with. Otherwise it could be set
        // between the thread's test and its sleep, and the wake-up would be missed.
        std::lock_guard<std::mutex> lock (mFeederMutex);
        mStopFeeder = true;
    }
    mFeederWake.notify_all();
    // Not joinable if init() failed before the thread started. After the join this adapter's own
    // thread no longer touches the controller.
    if (mControllerFeeder.joinable())
        mControllerFeeder.join();

    // Processing has to stop before terminate(), even when the host closes the effect without
    // switching it off.
    if (mActive.load())
        suspend();
    if (mConnected)
    {
        mProcessorConnection->disconnect (mControllerConnection);
        mControllerConnection->disconnect (mProcessorConnection);
        mConnected = false;
    }
    if (mControllerInitialised)
    {
        // The handler goes first, so the controller has nothing to call back into while it
        // terminates.
        mController->setComponentHandler (nullptr);
        mController->terminate();
        mControllerInitialised = false;
    }
    if (mComponentInitialised)
    {
        mComponent->terminate();
        mComponentInitialised = false;
    }
    // The queried interfaces are dropped before the objects they came from, and all are null
    // afterwards.
    mProcessorConnection = nullptr;
    mControllerConnection = nullptr;
    mMidiMapping = nullptr;
    mUnitInfo = nullptr;
    mController = nullptr;
    mProcessor = nullptr;
    mComponent = nullptr;
}

//==============================================================================
long Vst2Wrapper::dispatcherCallback (_fstEffect* effect, int opcode, int index, long value, void* ptr, float opt)
{
    auto* wrapper = fromEffect (effect);
    if (wrapper == nullptr)
        return 0;
    try
    {
        // Handled here rather than in dispatch(), so that no member function is still running on
        // the deleted adapter. The effect itself dies with the adapter, so the host's pointer is
        // dead after this call.
        if (opcode == effClose)
        {
            delete wrapper;
            return 1;
        }
        return wrapper->dispatch (opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        // The host is foreign code: nothing may unwind into it.
        return 0;
    }
}

void Vst2Wrapper::processReplacingCallback (_fstEffect* effect, float** inputs, float** outputs, int frames)
{
    if (auto* wrapper = fromEffect (effect))
        wrapper->processReplacing (inputs, outputs, frames);
}

void Vst2Wrapper::processCallback (_fstEffect* effect, float** inputs, float** outputs, int frames)
{
    // The accumulating call of old hosts: rendered the same way, as no host mixes into our outputs.
    processReplacingCallback (effect, inputs, outputs, frames);
}

void Vst2Wrapper::setParameterCallback (_fstEffect* effect, int index, float value)
{
    // An exception-free path matters for these callbacks, which, unlike the dispatcher, have no
    // catch around them.
    if (auto* wrapper = fromEffect (effect))
        wrapper->setParameter (index, value);
}

float Vst2Wrapper::getParameterCallback (_fstEffect* effect, int index)
{
    auto* wrapper = fromEffect (effect);
    return wrapper != nullptr ? wrapper->getParameter (index) : 0.0f;
}

long Vst2Wrapper::dispatch (int opcode, int index, long value, void* ptr, float opt)
{
    switch (opcode)
    {
        case effOpen:
            return 0;
        case effSetSampleRate:
            // NaN, infinity, zero and negative rates are ignored, and the last good rate stays.
            // The processor is told at the next resume().
            if (std::isfinite (opt) && opt > 0.0f)
                mSampleRate = opt;
            return 0;
        case effSetBlockSize:
            // Accepts 1 to 1048576 frames. The value must stay above zero, because
            // processReplacing() cuts long calls by it and would never advance with zero.
            if (value > 0 && value <= (1 << 20))
                mMaxBlock = static_cast<int> (value);
            return 0;
        case effMainsChanged:
            value != 0 ? resume() : suspend();
            return 0;
        case effProcessEvents:
            return processEvents (ptr);
        case effGetChunk:
            // The index is not looked at: a request for a bank and one for a single program both
            // get the whole state.
            return getChunk (static_cast<void**> (ptr));
        case effSetChunk:
            return setChunk (ptr, value);
        case effSetProgram:
            setProgram (static_cast<int> (value));
            return 0;
        case effGetProgram:
            return mCurrentProgram.load();
        case effGetProgramName:
            // The answer tells the host whether the name was written; a null buffer or a program
            // out of range gives 0.
            return programName (mCurrentProgram.load(), static_cast<char*> (ptr)) ? 1 : 0;
        case effGetProgramNameIndexed:
            return programName (index, static_cast<char*> (ptr)) ? 1 : 0;
        case effGetParamName:
        case effGetParamLabel:
        case effGetParamDisplay:
            return parameterText (opcode, index, static_cast<char*> (ptr));
        case effString2Parameter:
            return stringToParameter (index, static_cast<const char*> (ptr));
        case effCanBeAutomated:
        {
            if (index < 0 || index >= static_cast<int> (mParamIds.size()))
                return 0;
            Vst::ParameterInfo info{};
            return mController->getParameterInfo (index, info) == kResultOk
                    && (info.flags & Vst::ParameterInfo::kCanAutomate) != 0
                ? 1
                : 0;
        }
        case effEditGetRect:
            return mEditor != nullptr ? mEditor->getRect (ptr) : 0;
        case effEditOpen:
            return openEditor (ptr);
        case effEditClose:
            closeEditor();
            return 0;
        case effEditIdle:
            idleEditor();
            return 0;
        case effGetPlugCategory:
            return kPlugCategSynth;
        case effGetEffectName:
        case effGetProductString:
        {
            PClassInfo info{};
            if (mFactory->getClassInfo (0, &info) != kResultOk)
                return 0;
            copyText (info.name, static_cast<char*> (ptr), Vst2Abi::kNameSize);
            return ptr != nullptr ? 1 : 0;
        }
        case effGetVendorString:
        {
            PFactoryInfo info{};
            if (mFactory->getFactoryInfo (&info) != kResultOk)
                return 0;
            copyText (info.vendor, static_cast<char*> (ptr), Vst2Abi::kNameSize);
            return ptr != nullptr ? 1 : 0;
        }
        case effGetVendorVersion:
            return mEffect->version;
        case effGetVstVersion:
            return kVstVersion;
        case effVendorSpecific:
            return vendorSpecific (index, value, ptr, opt);
        case effCanDo:
            return canDo (static_cast<const char*> (ptr));
        default:
            return 0;
    }
}

//==============================================================================
void Vst2Wrapper::resume()
{
    // A second switch-on is ignored, so the processor is not set up again while it is active.
    if (mActive.load())
        return;
    // VST3 wants the setup while the component is inactive, then the buses, then setActive, then
    // setProcessing; suspend() goes back in reverse.
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, mMaxBlock, mSampleRate};
    mProcessor->setupProcessing (setup);
    for (const auto dir : {Vst::kInput, Vst::kOutput})
        for (int32 i = 0; i < mComponent->getBusCount (Vst::kAudio, dir); ++i)
            mComponent->activateBus (Vst::kAudio, dir, i, i == 0);
    if (mComponent->getBusCount (Vst::kEvent, Vst::kInput) > 0)
        mComponent->activateBus (Vst::kEvent, Vst::kInput, 0, true);
    mComponent->setActive (true);
    mProcessor->setProcessing (true);
    mSamplePosition = 0;
    // Stored last: until then processReplacing() sees an inactive adapter and writes silence
    // instead of calling a half-started processor.
    mActive.store (true);
}

void Vst2Wrapper::suspend()
{
    // The exchange does two things: new audio calls find the adapter inactive before the processor
    // stops, and a repeated suspend() does nothing.
    if (! mActive.exchange (false))
        return;
    mProcessor->setProcessing (false);
    mComponent->setActive (false);
}

long Vst2Wrapper::processEvents (const void* events)
{
    if (events == nullptr)
        return 0;
    // Events are only collected here; they reach the processor in the next processReplacing(),
    // which then empties the queue.
    const auto& list = *static_cast<const VstEvents*> (events);
    for (int i = 0; i < list.numEvents; ++i)
    {
        const auto* event = list.events[i];
        if (event == nullptr || event->type != kVstMidiType)
            continue;
        const auto& midi = *reinterpret_cast<const VstMidiEvent*> (event);
        // The status byte holds the kind in its upper half and the channel in its lower: 0x93
        // splits into 0x90, a note-on, and channel 3. The data bytes are masked to 7 bits, so they
        // stay within 0 to 127.
        const auto status = static_cast<unsigned char> (midi.midiData[0]) & 0xF0;
        const auto channel = static_cast<int16> (static_cast<unsigned char> (midi.midiData[0]) & 0x0F);
        const auto data1 = static_cast<unsigned char> (midi.midiData[1]) & 0x7F;
        const auto data2 = static_cast<unsigned char> (midi.midiData[2]) & 0x7F;
        // A negative frame offset is raised to the start of the block.
        const auto offset = std::max (0, midi.deltaFrames);

        Vst::Event out{};
        out.busIndex = 0;
        out.sampleOffset = offset;
        // MIDI lets a note-on with velocity 0 stand for a note-off, so it falls through to the
        // next branch. A velocity of 127 becomes 1.0. The note id of -1 means none is given, so
        // notes are matched by channel and pitch.
        if (status == 0x90 && data2 > 0)
        {
            out.type = Vst::Event::kNoteOnEvent;
            out.noteOn = {channel, static_cast<int16> (data1), 0.0f, data2 / 127.0f, 0, -1};
            mEvents.addEvent (out);
        }
        else if (status == 0x80 || (status == 0x90 && data2 == 0))
        {
            out.type = Vst::Event::kNoteOffEvent;
            out.noteOff = {channel, static_cast<int16> (data1), data2 / 127.0f, -1, 0.0f};
            mEvents.addEvent (out);
        }
        else if (status == 0xA0)
        {
            out.type = Vst::Event::kPolyPressureEvent;
            out.polyPressure = {channel, static_cast<int16> (data1), data2 / 127.0f, -1};
            mEvents.addEvent (out);
        }
        else if (status == 0xB0 || status == 0xD0 || status == 0xE0)
        {
            // Controllers reach a VST3 plug-in as the values of the parameters it maps them to.
            const int number = status == 0xB0 ? data1 : status == 0xD0 ? kChannelAftertouch
                                                                       : kPitchBend;
            // Channel aftertouch has a single data byte, hence data1. Pitch bend joins two 7-bit
            // parts, low part first: at rest they are 0 and 64, giving 8192 / 16383, about
            // 0.50003, and full up gives 16383 / 16383 = 1.
            const double normalised = status == 0xB0 ? data2 / 127.0
                : status == 0xD0                     ? data1 / 127.0
                                                     : ((data2 << 7) | data1) / 16383.0;
            const auto id = mMidiControllerIds[static_cast<std::size_t> (channel * kControllersPerChannel + number)];
            // An unmapped controller is dropped, and the loop goes on with the next event.
            if (id == Vst::kNoParamId)
                continue;
            const auto parameter = indexOf (id);
            if (parameter >= 0)
            {
                // The processor gets the value at its exact offset in the block. The controller
                // gets it later through its slot, where only the latest value survives, so a fast
                // sweep may skip steps there.
                mChanges->add (parameter, id, offset, normalised);
                mToController[parameter].store (static_cast<float> (normalised), std::memory_order_relaxed);
                mControllerPending.store (true, std::memory_order_release);
            }
        }
    }
    return 1;
}

void Vst2Wrapper::processReplacing (float** inputs, float** outputs, int frames)
{
    const auto outputCount = mEffect->numOutputs;
    const auto clear = [&]
    {
        for (int c = 0; c < outputCount && outputs != nullptr; ++c)
            if (outputs[c] != nullptr)
                std::fill (outputs[c], outputs[c] + frames, 0.0f);
    };
    // Must come before any use of clear(), which fills frames samples. Queued events and changes
    // are kept for the next call that has frames.
    if (frames <= 0)
        return;
    // Whatever was queued while inactive is thrown away with the silence; otherwise old notes
    // would sound at the next start.
    if (! mActive.load (std::memory_order_acquire) || outputs == nullptr)
    {
        clear();
        mEvents.clear();
        mChanges->clear();
        return;
    }

    // The flag is lowered before the slots are read. A value stored during the loop raises it
    // again, so it is picked up now or in the next call; lowering it afterwards could lose that
    // value.
    if (mProcessorPending.exchange (false, std::memory_order_acq_rel))
    {
        for (std::size_t i = 0; i < mParamIds.size(); ++i)
        {
            // Taking the value and emptying the slot is one step, so a value written in between is
            // not wiped out. Several writes since the last block leave only the newest.
            const auto value = mToProcessor[i].exchange (kNone, std::memory_order_acq_rel);
            if (! std::isnan (value))
                mChanges->add (static_cast<int> (i), mParamIds[i], 0, value);
        }
    }

    // Room for eight channels per bus; the channel counts below are cut to 8 so the loops stay
    // inside these arrays.
    float* outputPointers[8] = {};
    float* inputPointers[8] = {};
    Vst::AudioBusBuffers outputBus{};
    Vst::AudioBusBuffers inputBus{};
    Vst::ProcessContext context{};
    // Tempo and time signature are constants, not asked from the host, and the state flags declare
    // just these two valid.
    context.sampleRate = mSampleRate;
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    context.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid;

    for (int done = 0; done < frames;)
    {
        // The processor was promised at most mMaxBlock frames, so a longer call is cut: with a
        // maximum of 512, a call for 1000 frames becomes 512 and then 488, with the channel
        // pointers moved on by done.
        const int n = std::min (frames - done, mMaxBlock);
        outputBus.numChannels = std::min (outputCount, 8);
        for (int c = 0; c < outputBus.numChannels; ++c)
            outputPointers[c] = outputs[c] != nullptr ? outputs[c] + done : nullptr;
        outputBus.channelBuffers32 = outputPointers;
        inputBus.numChannels = inputs != nullptr ? std::min (mEffect->numInputs, 8) : 0;
        for (int c = 0; c < inputBus.numChannels; ++c)
            inputPointers[c] = inputs[c] != nullptr ? inputs[c] + done : nullptr;
        inputBus.channelBuffers32 = inputPointers;

        Vst::ProcessData data{};
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = n;
        data.numOutputs = 1;
        data.outputs = &outputBus;
        data.numInputs = inputBus.numChannels > 0 ? 1 : 0;
        data.inputs = inputBus.numChannels > 0 ? &inputBus : nullptr;
        // Events and changes belong to the first part of a long block.
        data.inputEvents = done == 0 ? &mEvents : nullptr;
        data.inputParameterChanges = done == 0 ? mChanges.get() : nullptr;
        context.projectTimeSamples = mSamplePosition;
        context.continousTimeSamples = mSamplePosition;
        data.processContext = &context;

        // When the processor fails, its part of the output is silenced, so the host does not play
        // whatever the buffers held. The position moves on all the same.
        if (mProcessor->process (data) != kResultOk)
            for (int c = 0; c < outputBus.numChannels; ++c)
                if (outputPointers[c] != nullptr)
                    std::fill (outputPointers[c], outputPointers[c] + n, 0.0f);
        mSamplePosition += n;
        done += n;
    }
    mEvents.clear();
    mChanges->clear();
}

//==============================================================================
int Vst2Wrapper::indexOf (Vst::ParamID id) const
{
    // The controller lists its own parameters first and in id order per slot:
    // a direct guess, then a search.
    const auto guess = static_cast<std::size_t> (id);
    // An id of 5 at position 5 is found at once; other ids cost a search through the list. An
    // unknown id gives -1, which callers must test before using it as an index.
    if (guess < mParamIds.size() && mParamIds[guess] == id)
        return static_cast<int> (guess);
    const auto found = std::find (mParamIds.begin(), mParamIds.end(), id);
    return found == mParamIds.end() ? -1 : static_cast<int> (found - mParamIds.begin());
}

void Vst2Wrapper::setParameter (int index, float value)
{
    if (index < 0 || index >= static_cast<int> (mParamIds.size()) || ! std::isfinite (value))
        return;
    // Non-finite values were turned away above, as clamping NaN would leave it NaN and the slots
    // would read as empty.
    value = std::clamp (value, 0.0f, 1.0f);
    // getParameter() answers from here at once, before either half of the plug-in has seen the
    // value. Each slot is written before its flag is raised, so a reader that sees the flag also
    // sees the value.
    mValues[index].store (value, std::memory_order_relaxed);
    mToProcessor[index].store (value, std::memory_order_relaxed);
    mProcessorPending.store (true, std::memory_order_release);
    mToController[index].store (value, std::memory_order_relaxed);
    mControllerPending.store (true, std::memory_order_release);
    // Keeps the program number in step when the host moves the program parameter directly: with
    // 128 programs, 0.5 * 127 = 63.5 rounds to program 64.
    if (index == mProgramParameterIndex && mProgramCount > 1)
        mCurrentProgram.store (static_cast<int> (std::lround (value * static_cast<float> (mProgramCount - 1))));
}

float Vst2Wrapper::getParameter (int index) const
{
    if (index < 0 || index >= static_cast<int> (mParamIds.size()))
        return 0.0f;
    return mValues[index].load (std::memory_order_relaxed);
}

void Vst2Wrapper::performEdit (Vst::ParamID id, Vst::ParamValue value)
{
    const auto index = indexOf (id);
    if (index < 0 || ! std::isfinite (value))
        return;
    // Unlike setParameter(), this fills no controller slot, since the edit came from the
    // controller and would only be sent back to it.
    const auto clamped = static_cast<float> (std::clamp (value, 0.0, 1.0));
    mValues[index].store (clamped, std::memory_order_relaxed);
    mToProcessor[index].store (clamped, std::memory_order_relaxed);
    mProcessorPending.store (true, std::memory_order_release);
    // Comes after the stores, so a host that reads the parameter back from inside this call gets
    // the new value.
    callHost (audioMasterAutomate, index, 0, nullptr, clamped);
}

void Vst2Wrapper::beginEdit (Vst::ParamID id)
{
    // Ids the host knows no index for are passed over without a call; beginEdit and endEdit must
    // treat them alike so that the host's gestures stay paired.
    if (const auto index = indexOf (id); index >= 0)
        callHost (audioMasterBeginEdit, index, 0, nullptr, 0.0f);
}

void Vst2Wrapper::endEdit (Vst::ParamID id)
{
    if (const auto index = indexOf (id); index >= 0)
        callHost (audioMasterEndEdit, index, 0, nullptr, 0.0f);
}

void Vst2Wrapper::refreshValuesFromController()
{
    // Changes only the cached values, sending nothing to the processor or the host. A value that
    // is not finite leaves the old one standing.
    for (std::size_t i = 0; i < mParamIds.size(); ++i)
    {
        const auto value = mController->getParamNormalized (mParamIds[i]);
        if (std::isfinite (value))
            mValues[i].store (static_cast<float> (std::clamp (value, 0.0, 1.0)), std::memory_order_relaxed);
    }
}

void Vst2Wrapper::feedController (bool fromFeederThread)
{
    // Lets one feed run at a time per adapter. The editor count is read under this lock, which
    // openEditor() relies on: once it has held the lock, a later feed from the adapter's own
    // thread sees the raised count and leaves.
    const std::lock_guard<std::mutex> lock (mFeedMutex);
    if (fromFeederThread && registry().openEditors.load (std::memory_order_acquire) > 0)
        return;
    // Comes after the test above, so a thread that backs off leaves the flag up for the host's
    // thread to find.
    if (! mControllerPending.exchange (false, std::memory_order_acq_rel))
        return;
    for (std::size_t i = 0; i < mParamIds.size(); ++i)
    {
        const auto value = mToController[i].exchange (kNone, std::memory_order_acq_rel);
        if (! std::isnan (value))
            mController->setParamNormalized (mParamIds[i], value);
    }
}

void Vst2Wrapper::controllerFeederLoop()
{
    std::unique_lock<std::mutex> lock (mFeederMutex);
    while (! mStopFeeder)
    {
        // Waits with a time limit because setParameter() and processEvents() only raise a flag and
        // wake nobody; the notification is used for stopping alone.
        mFeederWake.wait_for (lock, kFeedPeriod, [this]
                              { return mStopFeeder; });
        if (mStopFeeder)
            break;
        // The controller is called without this mutex, so shutdown() can set the stop flag during
        // a long feed. It is taken again before the loop tests mStopFeeder.
        lock.unlock();
        feedController (true);
        lock.lock();
    }
}

//==============================================================================
long Vst2Wrapper::openEditor (void* window)
{
    if (mEditor == nullptr || window == nullptr)
        return 0;
    // An editor still open is closed first, so that one adapter never counts twice in openEditors.
    closeEditor();

    auto& shared = registry();
    {
        const std::lock_guard<std::recursive_mutex> lock (shared.lock);
        shared.openEditors.fetch_add (1, std::memory_order_acq_rel);
        // From here the host's thread feeds every controller: a feed in progress
        // on an adapter's own thread ends before the view takes the message thread.
        for (auto* adapter : shared.adapters)
        {
            // Taken and released at once: the aim is only to wait for a running feed to end. The
            // count must already be raised, or a new feed could begin right after the wait.
            const std::lock_guard<std::mutex> feeding (adapter->mFeedMutex);
        }
    }
    if (mEditor->open (window))
        return 1;
    // Takes back the count raised above, as closeEditor() lowers it only for an editor that is
    // open. Left too high, it would keep the feeder threads of all instances idle.
    shared.openEditors.fetch_sub (1, std::memory_order_acq_rel);
    return 0;
}

void Vst2Wrapper::closeEditor()
{
    // The test keeps the count balanced: shutdown(), openEditor() and the host may all call this,
    // but only a call that finds the editor open lowers it.
    if (mEditor == nullptr || ! mEditor->isOpen())
        return;
    mEditor->close();
    registry().openEditors.fetch_sub (1, std::memory_order_acq_rel);
}

void Vst2Wrapper::idleEditor()
{
    if (mEditor == nullptr || ! mEditor->isOpen())
        return;
    mEditor->idle();
    // The host's thread is the message thread of every instance while an editor is open.
    auto& shared = registry();
    const std::lock_guard<std::recursive_mutex> lock (shared.lock);
    // Goes by index and reads the size each round, because the lock is recursive: a call back into
    // an adapter on this thread may change the list, which would invalidate iterators.
    for (std::size_t i = 0; i < shared.adapters.size(); ++i)
        shared.adapters[i]->feedController();
}

//==============================================================================
long Vst2Wrapper::getChunk (void** data)
{
    if (data == nullptr)
        return 0;
    // Values still waiting for the controller are delivered first, so that its saved state
    // includes the host's latest settings.
    feedController();

    auto processorState = owned (new MemoryStream());
    auto controllerState = owned (new MemoryStream());
    if (mComponent->getState (processorState) != kResultOk || mController->getState (controllerState) != kResultOk)
        return 0;

    const auto processorSize = static_cast<std::uint32_t> (processorState->getSize());
    const auto controllerSize = static_cast<std::uint32_t> (controllerState->getSize());
    // The 12 bytes are the format and the two sizes. States of 100 and 20 bytes make 4 + 12 + 100
    // + 20 = 136, with the processor's state at byte 12 and the controller's size at byte 112.
    mChunk.assign (sizeof kChunkTag + 12 + std::size_t (processorSize) + controllerSize, 0);
    char* at = mChunk.data();
    std::memcpy (at, kChunkTag, sizeof kChunkTag);
    at += sizeof kChunkTag;
    at = writeUint32 (at, kChunkFormat);
    at = writeUint32 (at, processorSize);
    std::memcpy (at, processorState->getData(), processorSize);
    at = writeUint32 (at + processorSize, controllerSize);
    std::memcpy (at, controllerState->getData(), controllerSize);
    *data = mChunk.data();
    // The host gets a pointer into mChunk, not a copy: it holds until the next getChunk() or the
    // end of the adapter.
    return static_cast<long> (mChunk.size());
}

long Vst2Wrapper::setChunk (const void* data, long size)
{
    // The shortest chunk is 16 bytes, a tag and three numbers with both states empty. The whole
    // layout is checked before anything in the plug-in changes.
    if (data == nullptr || size < static_cast<long> (sizeof kChunkTag) + 12)
        return 0;
    const char* at = static_cast<const char*> (data);
    const char* end = at + size;
    if (std::memcmp (at, kChunkTag, sizeof kChunkTag) != 0)
        return 0;
    at += sizeof kChunkTag;

    std::uint32_t format = 0;
    std::uint32_t processorSize = 0;
    std::uint32_t controllerSize = 0;
    // The size is compared with the bytes left instead of being added to the pointer first, so a
    // huge number cannot move at beyond the end.
    if (! readUint32 (at, end, format) || format != kChunkFormat || ! readUint32 (at, end, processorSize)
        || processorSize > static_cast<std::uint32_t> (end - at))
        return 0;
    const char* processorBytes = at;
    at += processorSize;
    // The controller's state must fill the rest exactly; a chunk with bytes missing or left over
    // is refused.
    if (! readUint32 (at, end, controllerSize) || controllerSize != static_cast<std::uint32_t> (end - at))
        return 0;
    const char* controllerBytes = at;

    // Empties the controller's slots before the load; an older host value would otherwise arrive
    // afterwards and overwrite the restored one.
    feedController();
    // The streams read straight from the host's memory, hence the const_cast, so they are used
    // only within this call.
    auto processorState = owned (new MemoryStream (const_cast<char*> (processorBytes), processorSize));
    auto controllerState = owned (new MemoryStream (const_cast<char*> (controllerBytes), controllerSize));
    // If the processor refuses its state, the controller is left untouched and the host is told 0.
    if (mComponent->setState (processorState) != kResultOk)
        return 0;
    // The processor has read the stream, so it is rewound for the controller, which takes the
    // processor's state before its own. The results of the two controller calls do not change the
    // answer.
    processorState->seek (0, IBStream::kIBSeekSet, nullptr);
    mController->setComponentState (processorState);
    mController->setState (controllerState);
    // The cached values still hold the settings from before the load until this reads them again.
    refreshValuesFromController();
    return 1;
}

void Vst2Wrapper::setProgram (int program)
{
    if (program < 0 || program >= mProgramCount)
        return;
    mCurrentProgram.store (program);
    // Program 64 of 128 becomes 64 / 127, which setParameter() rounds back to 64. With a single
    // program this is skipped, as the division would be by zero.
    if (mProgramParameterIndex >= 0 && mProgramCount > 1)
        setParameter (mProgramParameterIndex, static_cast<float> (program) / static_cast<float> (mProgramCount - 1));
}

bool Vst2Wrapper::programName (int program, char* out) const
{
    if (out == nullptr || program < 0 || program >= mProgramCount)
        return false;
    Vst::String128 name{};
    // Without a program list, or if the name cannot be had, a numbered name counting from 1 is
    // used: program 0 reads "Program 1". That still counts as success.
    if (! mUnitInfo || mProgramListId < 0 || mUnitInfo->getProgramName (mProgramListId, program, name) != kResultOk)
    {
        copyText ("Program " + std::to_string (program + 1), out, Vst2Abi::kProgramNameSize);
        return true;
    }
    copyText (toAscii (name), out, Vst2Abi::kProgramNameSize);
    return true;
}

long Vst2Wrapper::parameterText (int opcode, int index, char* out)
{
    if (out == nullptr || index < 0 || index >= static_cast<int> (mParamIds.size()))
        return 0;
    Vst::ParameterInfo info{};
    if (mController->getParameterInfo (index, info) != kResultOk)
        return 0;

    std::string text;
    // The short title is preferred, since the host's text field is small; the full title steps in
    // when the short one is empty.
    if (opcode == effGetParamName)
        text = toAscii (info.shortTitle[0] != 0 ? info.shortTitle : info.title);
    else if (opcode == effGetParamLabel)
        text = toAscii (info.units);
    else
    {
        Vst::String128 display{};
        // Formats the cached value, not the controller's own, so the text matches getParameter()
        // even before the controller has been fed. If formatting fails, the host gets an empty
        // text and still the answer 1.
        if (mController->getParamStringByValue (info.id, getParameter (index), display) == kResultOk)
            text = toAscii (display);
    }
    copyText (text, out, Vst2Abi::kParamTextSize);
    return 1;
}

long Vst2Wrapper::stringToParameter (int index, const char* text)
{
    if (index < 0 || index >= static_cast<int> (mParamIds.size()))
        return 0;
    if (text == nullptr)
        return 1; // the host only asks whether the parameter takes text
    // The zeroed array and the limit of 127 keep the text terminated. Going through unsigned char
    // keeps a byte above 0x7F from turning into a large 16-bit value.
    Vst::String128 wide{};
    for (std::size_t i = 0; i < 127 && text[i] != '\0'; ++i)
        wide[i] = static_cast<Vst::TChar> (static_cast<unsigned char> (text[i]));
    Vst::ParamValue value = 0.0;
    if (mController->getParamValueByString (mParamIds[static_cast<std::size_t> (index)], wide, value) != kResultOk)
        return 0;
    // Takes the same route as a host change, so the value is checked, clamped and passed on to
    // both processor and controller.
    setParameter (index, static_cast<float> (value));
    return 1;
}

long Vst2Wrapper::vendorSpecific (int index, long value, void* ptr, float opt)
{
    // The SDK adapter's own request: which VST3 class stands behind this effect.
    if ((index == Vst2Abi::kSdkRequestUpper || index == Vst2Abi::kSdkRequestLower))
    {
        if (value == Vst2Abi::kSdkRequestFuid && ptr != nullptr)
        {
            // Writes the 16 bytes of a TUID, so the host's buffer must have room for them.
            std::memcpy (ptr, mProcessorClass, sizeof (TUID));
            return 1;
        }
        return 0;
    }
    return mNotifier.vendorSpecific (index, value, ptr, opt);
}

long Vst2Wrapper::canDo (const char* text)
{
    if (text == nullptr)
        return 0;
    // What the adapter handles itself is answered first; other questions go to mNotifier, and its
    // answer counts if it is not zero.
    for (const char* yes : {"receiveVstEvents", "receiveVstMidiEvent"})
        if (std::strcmp (text, yes) == 0)
            return 1;
    if (const auto answer = mNotifier.canDo (text); answer != 0)
        return answer;
    return 0;
}

} // namespace Quorvel
