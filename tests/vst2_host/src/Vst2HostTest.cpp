// The installed module as a VST2 host drives it: open, prepare, play, chunks,
// parameters, programs and close, over and over; and as an NKS host sees it:
// the capability, the property tables and the key colours.

#include "Vst2TestHost.h"

#include "TestSupport/AllocationCounter.h"
#include "TestSupport/StdoutCapture.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/X11HostWindow.h"

#include <public.sdk/source/common/memorystream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

using namespace Quorvel::Vst2Test;

namespace
{
// Loads one plug-in module for the whole process and drives it through its VST2 entry, dispatcher
// and audio calls, with a few detours through its VST3 factory. The module calls back into a host
// record that tests read under hostLock; the fixture empties it before each test, and a test that
// wants NKS answers switches them on before it opens an effect. Results that may arrive late are
// polled for, with waitFor or, while an editor is open, with the effect's idle calls. main must
// store the paths from the command line before the first test touches the module.
constexpr int kBlock = 512;
constexpr float kRate = 48000.0f;

/** An object of the factory's class cid, as Interface; null when the factory
    makes none. */
template <class Interface>
Steinberg::IPtr<Interface> createFromFactory (Steinberg::IPluginFactory& factory, const Steinberg::TUID cid)
{
    // createInstance hands the object out through a void pointer, with one reference already
    // counted. owned takes that reference over without adding another, so the last IPtr to go
    // releases the object.
    Interface* object = nullptr;
    if (factory.createInstance (cid, Interface::iid, reinterpret_cast<void**> (&object)) != Steinberg::kResultOk)
        return nullptr;
    return Steinberg::owned (object);
}

/** A stream to read bytes from, as a host hands a saved state back. */
Steinberg::IPtr<Steinberg::MemoryStream> streamOf (std::vector<char>& bytes)
{
    // The stream works on the vector's own memory and doesn't copy it, so the vector has to
    // outlive the stream and keep its size meanwhile.
    return Steinberg::owned (new Steinberg::MemoryStream (bytes.data(), static_cast<Steinberg::TSize> (bytes.size())));
}

/** What a stream holds. */
std::vector<char> bytesOf (Steinberg::MemoryStream& stream)
{
    return std::vector<char> (stream.getData(), stream.getData() + stream.getSize());
}

// Filled in by main from the command line. module() reads it once, at its first call.
std::string gModulePath;
/** Where the reference pictures are, and where a rendering that differs is written. */
std::string gReferenceFolder;
std::string gScreenshotFolder;

// Both statics are initialised at the first call, so the module is loaded once and shared by all
// the tests. A load that fails is reported only in the test that came first; later tests get the
// same object back without another attempt.
Vst2Module& module()
{
    static Vst2Module loaded;
    static const bool ok = [&]
    {
        const bool done = loaded.load (gModulePath);
        if (! done)
            ADD_FAILURE() << "the module does not load: " << loaded.error;
        return done;
    }();
    (void) ok;
    return loaded;
}

// Checks every 10 ms until the condition holds or the time is up. The condition is called with no
// lock held, so one that reads the host record takes hostLock itself and frees it again before
// each sleep.
template <typename Condition>
bool waitFor (Condition condition, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! condition())
    {
        // One last look after the deadline, for a condition that came true during the final sleep.
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return true;
}

/** The chunk's two VST3 states (processor, controller), or false when it is not one. */
bool splitChunk (const std::vector<char>& chunk, std::vector<char>& processor, std::vector<char>& controller)
{
    // Reads four bytes, lowest first: 2C 01 00 00 gives 44 + 256 = 300. The step through unsigned
    // char matters, since a byte from 80 up would otherwise be sign-extended and set all the
    // higher bits.
    const auto readSize = [&chunk] (std::size_t at, std::uint32_t& size)
    {
        if (at + 4 > chunk.size())
            return false;
        size = 0;
        for (int i = 0; i < 4; ++i)
            size |= static_cast<std::uint32_t> (static_cast<unsigned char> (chunk[at + static_cast<std::size_t> (i)])) << (8 * i);
        return true;
    };
    std::uint32_t processorSize = 0;
    std::uint32_t controllerSize = 0;
    // The layout is the tag, four bytes not looked at here, the processor's size at 8 and its
    // state at 12, then the controller's size and state. With states of 100 and 20 bytes the
    // second size is at 112, the controller's state at 116 and the end at 136. The last test is an
    // equality, so surplus bytes are refused as well as missing ones.
    if (chunk.size() < 12 || std::memcmp (chunk.data(), "TF2S", 4) != 0 || ! readSize (8, processorSize)
        || 12 + processorSize > chunk.size() || ! readSize (12 + processorSize, controllerSize)
        || 16 + processorSize + controllerSize != chunk.size())
        return false;
    processor.assign (chunk.begin() + 12, chunk.begin() + 12 + processorSize);
    controller.assign (chunk.begin() + 16 + processorSize, chunk.end());
    return true;
}

// The record outlives a single test just as the module does. Without the reset a test would see
// its predecessor's calls, size requests and NKS setting.
class Vst2HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock (hostLock());
        hostRecord() = HostRecord();
    }

    /** The host answers the NKS capability from now on (effects opened later see it). */
    static void actAsAnNksHost()
    {
        std::lock_guard<std::mutex> lock (hostLock());
        hostRecord().speaksNks = true;
    }
};

TEST_F (Vst2HostTest, BothEntryNamesOpenAnInstrumentThatPlaysAMidiNote)
{
    auto& loaded = module();
    ASSERT_NE (loaded.entry, nullptr);
    ASSERT_NE (loaded.oldEntry, nullptr) << "older hosts look for \"main\"";
    EXPECT_EQ (loaded.entry (nullptr), nullptr) << "no host callback, no effect";

    Vst2Effect plugin (loaded);
    ASSERT_TRUE (plugin.isOpen());
    const auto& effect = *plugin.effect;
    EXPECT_EQ (effect.magic, kEffectMagic);
    // Hosts tell plug-ins apart by this number and store it in their projects, so it has to stay
    // as it is.
    EXPECT_EQ (effect.uniqueID, 0x54666932);
    EXPECT_EQ (effect.numOutputs, 2);
    EXPECT_NE (effect.flags & effFlagsIsSynth, 0);
    EXPECT_NE (effect.flags & effFlagsCanReplacing, 0);
    EXPECT_NE (effect.flags & effFlagsProgramChunks, 0);
    EXPECT_GT (effect.numParams, 0);
    EXPECT_EQ (plugin.dispatch (effGetPlugCategory), kPlugCategSynth);
    EXPECT_EQ (plugin.dispatch (effCanDo, 0, 0, const_cast<char*> ("receiveVstMidiEvent")), 1);

    char name[64] = {};
    EXPECT_EQ (plugin.dispatch (effGetEffectName, 0, 0, name), 1);
    EXPECT_STREQ (name, "Tone Field 2");
    EXPECT_EQ (plugin.dispatch (effGetVendorString, 0, 0, name), 1);
    EXPECT_STREQ (name, "Quorvel");

    plugin.start (kRate, kBlock);
    EXPECT_TRUE (plugin.sounds (kBlock)) << "the default preset sounds on both channels";

    // The old name opens a second, independent instance.
    AEffect* second = loaded.oldEntry (&hostCallback);
    ASSERT_NE (second, nullptr);
    // This instance has no Vst2Effect around it, so the test closes it by hand, through its own
    // dispatcher and while the first one is still open.
    second->dispatcher (second, effClose, 0, 0, nullptr, 0.0f);
}

TEST_F (Vst2HostTest, ParametersStayFiniteAndClamped)
{
    Vst2Effect plugin (module());
    ASSERT_TRUE (plugin.isOpen());
    plugin.start (kRate, kBlock);
    const auto& effect = *plugin.effect;
    const int gain = plugin.parameterIndex ("Master");
    ASSERT_GE (gain, 0);

    // The order counts, because each case starts from the value the one before it left: 2.0 is
    // clamped to 1.0, and NaN must then leave that 1.0 in place. The closing 0.75 is what the text
    // conversion further down has to leave untouched.
    const struct
    {
        float value;
        float expected;
    } cases[] = {
        {0.25f, 0.25f},
        {-1.0f, 0.0f},
        {2.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f}, // refused: the value stays
        {std::numeric_limits<float>::infinity(), 1.0f},
        {0.75f, 0.75f},
    };
    for (const auto& c : cases)
    {
        effect.setParameter (plugin.effect, gain, c.value);
        EXPECT_EQ (effect.getParameter (plugin.effect, gain), c.expected) << c.value;
    }
    // One below the first index, one past the last, and far beyond. A write is ignored, a read
    // gives 0 and the name request is answered with 0.
    for (const int index : {-1, effect.numParams, effect.numParams + 1000, std::numeric_limits<int>::max()})
    {
        effect.setParameter (plugin.effect, index, 0.5f);
        EXPECT_EQ (effect.getParameter (plugin.effect, index), 0.0f) << index;
        char text[64] = {};
        EXPECT_EQ (plugin.dispatch (effGetParamName, index, 0, text), 0) << index;
    }

    for (int i = 0; i < effect.numParams; ++i)
    {
        const auto value = effect.getParameter (plugin.effect, i);
        ASSERT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << i << ": " << value;
    }

    // The x filling keeps a zeroed buffer from supplying the terminator: the length is right only
    // if the effect ended the text itself. The 64 bytes leave room to measure a text that is
    // longer than the 8 it may take.
    char text[64];
    std::memset (text, 'x', sizeof text);
    EXPECT_EQ (plugin.dispatch (effGetParamDisplay, gain, 0, text), 1);
    EXPECT_LT (std::strlen (text), 8u) << "the host's buffer is 8 bytes";
    EXPECT_EQ (plugin.dispatch (effString2Parameter, gain, 0, const_cast<char*> ("nan")), 0);
    EXPECT_EQ (effect.getParameter (plugin.effect, gain), 0.75f);
    EXPECT_TRUE (plugin.sounds (kBlock));
}

TEST_F (Vst2HostTest, ProgramsHaveNamesThatFitTheHostsBuffer)
{
    Vst2Effect plugin (module());
    ASSERT_TRUE (plugin.isOpen());
    const auto programs = plugin.effect->numPrograms;
    ASSERT_GE (programs, 1);
    for (int i = 0; i < programs; ++i)
    {
        // Filled with x for the same reason as the parameter text: the effect has to write the
        // terminator. At most 23 characters and the zero fit into 24 bytes.
        char name[64];
        std::memset (name, 'x', sizeof name);
        ASSERT_EQ (plugin.dispatch (effGetProgramNameIndexed, i, 0, name), 1) << i;
        EXPECT_GT (std::strlen (name), 0u) << i;
        EXPECT_LT (std::strlen (name), 24u) << i;
    }
    char name[64] = {};
    // With valid indices running from 0 to programs - 1, these two lie just outside either end.
    EXPECT_EQ (plugin.dispatch (effGetProgramNameIndexed, programs, 0, name), 0);
    EXPECT_EQ (plugin.dispatch (effGetProgramNameIndexed, -1, 0, name), 0);

    // effSetProgram carries the program in the value argument, not in the index.
    plugin.dispatch (effSetProgram, 0, programs - 1);
    EXPECT_EQ (plugin.dispatch (effGetProgram), programs - 1);
    plugin.dispatch (effSetProgram, 0, programs + 5);
    EXPECT_EQ (plugin.dispatch (effGetProgram), programs - 1) << "a program that does not exist changes nothing";
}

TEST_F (Vst2HostTest, TheChunkIsTheVst3StateAndRestoresIntoAnotherInstance)
{
    std::vector<char> saved;
    int gain = -1;
    {
        Vst2Effect plugin (module());
        ASSERT_TRUE (plugin.isOpen());
        plugin.start (kRate, kBlock);
        gain = plugin.parameterIndex ("Master");
        ASSERT_GE (gain, 0);
        plugin.effect->setParameter (plugin.effect, gain, 0.3f);
        ASSERT_TRUE (plugin.sounds (kBlock));
        // Asks for the chunk until it splits cleanly and holds more than its 16 bytes of framing,
        // that is, some actual state. The last chunk taken stays in saved for the rest of the
        // test.
        ASSERT_TRUE (waitFor ([&]
                              {
            saved = plugin.chunk();
            std::vector<char> processor, controller;
            return splitChunk (saved, processor, controller) && saved.size() > 16; }));
    }

    // Another instance takes it and gives back the same chunk.
    {
        Vst2Effect plugin (module());
        ASSERT_TRUE (plugin.isOpen());
        // The first instance is closed by now, so the gain of 0.3 can only come out of the chunk.
        EXPECT_EQ (plugin.dispatch (effSetChunk, 0, static_cast<long> (saved.size()), saved.data()), 1);
        EXPECT_TRUE (waitFor ([&]
                              { return plugin.effect->getParameter (plugin.effect, gain) == 0.3f; }));
        // Equality byte for byte: saving what was just restored must reproduce the chunk, not
        // merely something equivalent.
        EXPECT_TRUE (waitFor ([&]
                              { return plugin.chunk() == saved; }));

        // A damaged chunk changes nothing.
        auto damaged = saved;
        // Byte 9 is the second byte of the processor's size, so the sizes no longer add up to the
        // chunk's length. A size of 300, bytes 2C 01, would turn into 2C 7E, which is 32300.
        damaged[9] ^= 0x7F;
        EXPECT_EQ (plugin.dispatch (effSetChunk, 0, static_cast<long> (damaged.size()), damaged.data()), 0);
        // Three bytes are too short even for the tag.
        EXPECT_EQ (plugin.dispatch (effSetChunk, 0, 3, saved.data()), 0);
        EXPECT_EQ (plugin.dispatch (effSetChunk, 0, 0, nullptr), 0);
        EXPECT_FLOAT_EQ (plugin.effect->getParameter (plugin.effect, gain), 0.3f);
    }

    // A VST3 host reads the same bytes as the processor's and the controller's states.
    std::vector<char> processorState, controllerState;
    ASSERT_TRUE (splitChunk (saved, processorState, controllerState));
    using namespace Steinberg;
    // The same loaded binary exports the VST3 factory beside the VST2 entries, so the two kinds of
    // state can be compared within one process.
    auto getFactory = reinterpret_cast<IPluginFactory* (*) ()> (::dlsym (module().handle, "GetPluginFactory"));
    ASSERT_NE (getFactory, nullptr);
    IPtr<IPluginFactory> factory = owned (getFactory());
    PClassInfo processorClass{};
    ASSERT_EQ (factory->getClassInfo (0, &processorClass), kResultOk);
    auto component = createFromFactory<Vst::IComponent> (*factory, processorClass.cid);
    ASSERT_TRUE (component);
    ASSERT_EQ (component->initialize (nullptr), kResultOk);
    // The temporary stream lives until the end of the full expression, hence through the whole
    // setState call.
    EXPECT_EQ (component->setState (streamOf (processorState)), kResultOk);
    auto out = owned (new MemoryStream());
    ASSERT_EQ (component->getState (out), kResultOk);
    EXPECT_EQ (bytesOf (*out), processorState);
    // Balances initialize, and has to come before the component's last reference goes.
    component->terminate();

    // And the controller's, given the processor's state first as a VST3 host does.
    PClassInfo controllerClass{};
    ASSERT_EQ (factory->getClassInfo (1, &controllerClass), kResultOk);
    // The classes are picked by position, 0 for the processor and 1 for the controller. This check
    // makes a changed order in the factory show up here and not as a puzzling failure below.
    ASSERT_STREQ (controllerClass.category, kVstComponentControllerClass);
    auto controller = createFromFactory<Vst::IEditController> (*factory, controllerClass.cid);
    ASSERT_TRUE (controller);
    ASSERT_EQ (controller->initialize (nullptr), kResultOk);
    EXPECT_EQ (controller->setComponentState (streamOf (processorState)), kResultOk);
    // Comes second so that the controller's own state has the last word; getState must then return
    // exactly these bytes.
    EXPECT_EQ (controller->setState (streamOf (controllerState)), kResultOk);
    auto controllerOut = owned (new MemoryStream());
    ASSERT_EQ (controller->getState (controllerOut), kResultOk);
    EXPECT_EQ (bytesOf (*controllerOut), controllerState);
    controller->terminate();
}

TEST_F (Vst2HostTest, TheAudioThreadsCallsAllocateNothing)
{
    Vst2Effect plugin (module());
    ASSERT_TRUE (plugin.isOpen());
    plugin.start (kRate, kBlock);
    // Sounding once before the counter exists keeps whatever the first blocks allocate out of the
    // count.
    ASSERT_TRUE (plugin.sounds (kBlock));
    const int gain = plugin.parameterIndex ("Master");
    ASSERT_GE (gain, 0);

    // Twice the prepared block, since the loop also asks for 1024 frames in one call.
    std::vector<float> left (2 * kBlock), right (2 * kBlock);
    float* outputs[2] = {left.data(), right.data()};
    VstMidiEvent midi[3] = {};
    // Note on for key 64, controller 1 at 64, and note off for key 64. They fall on frames 0, 100
    // and 200, all inside the 512 of the block.
    const unsigned char messages[3][3] = {{0x90, 64, 90}, {0xB0, 1, 64}, {0x80, 64, 0}};
    for (int i = 0; i < 3; ++i)
    {
        midi[i].type = kVstMidiType;
        midi[i].byteSize = sizeof (VstMidiEvent);
        midi[i].deltaFrames = i * 100;
        std::memcpy (midi[i].midiData, messages[i], 3);
    }
    // Has the members of a VstEvents in the same order, a count, a reserved word and the pointers,
    // but with room for three events.
    struct
    {
        int numEvents;
        long pad;
        VstEvent* events[3];
    } events{3, 0, {reinterpret_cast<VstEvent*> (&midi[0]), reinterpret_cast<VstEvent*> (&midi[1]), reinterpret_cast<VstEvent*> (&midi[2])}};

    // Starts after the vectors, the events and the parameter lookup are done. The loop below holds
    // no assertions, so the test adds no allocations of its own through them.
    Quorvel::TestSupport::AllocationCounter counter;
    for (int block = 0; block < 50; ++block)
    {
        // The gain runs through 0.0 to 0.9 and starts over, block 13 giving 0.3, so it changes
        // with every block after the first.
        plugin.effect->setParameter (plugin.effect, gain, static_cast<float> (block % 10) / 10.0f);
        plugin.dispatch (effProcessEvents, 0, 0, &events);
        plugin.effect->processReplacing (plugin.effect, nullptr, outputs, kBlock);
        // A host's block longer than the prepared one is rendered in parts.
        plugin.effect->processReplacing (plugin.effect, nullptr, outputs, 2 * kBlock);
        (void) plugin.effect->getParameter (plugin.effect, gain);
    }
    EXPECT_EQ (counter.allocations(), 0);
    for (const auto sample : left)
        ASSERT_TRUE (std::isfinite (sample));

    Quorvel::TestSupport::AllocationCounter seen;
    plugin.chunk();
    EXPECT_GT (seen.allocations(), 0) << "the counter sees what the module allocates";
}

/** How many entries a folder of /proc/self has (open files, threads). */
std::size_t entriesOf (const char* folder)
{
    // With an error code the iterator reports failure without throwing, which ends the loop: a
    // folder that can't be opened counts as 0. For the open files the count includes the
    // descriptor of this very listing, but it does so each time, so comparisons hold.
    std::error_code error;
    std::size_t count = 0;
    for (auto it = std::filesystem::directory_iterator (folder, error); ! error && it != std::filesystem::directory_iterator();
         it.increment (error))
        ++count;
    return count;
}

TEST_F (Vst2HostTest, TwentyOpenAndCloseRoundsPlayEachTime)
{
    // What the first instance starts once per process (the toolkit, the logger)
    // is counted after the first round; every round after it gives back its own.
    std::size_t files = 0;
    std::size_t threads = 0;
    // The inner braces close the instance before anything is counted.
    for (int round = 0; round < 20; ++round)
    {
        {
            Vst2Effect plugin (module());
            ASSERT_TRUE (plugin.isOpen()) << round;
            plugin.start (kRate, kBlock);
            ASSERT_TRUE (plugin.sounds (kBlock)) << "round " << round;
        }
        // Rounds count from 0, so the baseline is taken once the second instance is closed, and
        // the 18 rounds that follow must not raise it.
        if (round == 1)
        {
            files = entriesOf ("/proc/self/fd");
            threads = entriesOf ("/proc/self/task");
        }
    }
    EXPECT_LE (entriesOf ("/proc/self/fd"), files) << "a closed instance keeps no file open";
    // A thread that has ended may linger in the list for a moment, so this count is waited for,
    // while the files are compared at once.
    EXPECT_TRUE (waitFor ([&]
                          { return entriesOf ("/proc/self/task") <= threads; }))
        << "nor a thread running";
}

//==============================================================================
TEST_F (Vst2HostTest, AnNksHostIsAnsweredWithThePropertyTables)
{
    Vst2Effect plugin (module());
    ASSERT_TRUE (plugin.isOpen());
    EXPECT_EQ (plugin.dispatch (effCanDo, 0, 0, const_cast<char*> ("NKSCallbacks")), 1);
    // The capability is matched exactly: neither another case nor a trailing space will do.
    EXPECT_EQ (plugin.dispatch (effCanDo, 0, 0, const_cast<char*> ("nkscallbacks")), 0);
    EXPECT_EQ (plugin.dispatch (effCanDo, 0, 0, const_cast<char*> ("NKSCallbacks ")), 0);

    // The upper 16 bits choose the kind of request and the lower 16 carry the property, so reading
    // property 12 is 0x4E49000C. Describing and setting work the same way with 0x4E69 and 0x6E69.
    const auto read = [&] (int id, void* out)
    { return plugin.dispatch (effVendorSpecific, static_cast<int> (0x4E490000u | static_cast<unsigned> (id)), 0, out); };
    std::uint8_t buffer[16] = {};
    // Starts at a value no answer here has, so a reply that wrote nothing would be noticed.
    std::int32_t number = -1;
    ASSERT_EQ (read (12, &number), 1);
    EXPECT_EQ (number, 3);
    ASSERT_EQ (read (13, &number), 1);
    EXPECT_EQ (number, 0);
    for (const int flag : {28, 29})
    {
        // Cleared each time, or the 1 from the first flag would pass for the second one's answer.
        buffer[0] = 0;
        ASSERT_EQ (read (flag, buffer), 1) << flag;
        EXPECT_EQ (buffer[0], 1) << flag;
    }
    std::uint64_t version = 0;
    ASSERT_EQ (read (32, &version), 1);
    EXPECT_EQ (version, 1u);
    EXPECT_EQ (read (22, buffer), 0);
    EXPECT_EQ (read (12, nullptr), 0);

    // Describing and reading don't cover the same properties: 22 is described but answers 0 when
    // read, and 29 can be read but isn't described. 99 is in neither set.
    const struct
    {
        int id;
        long answer;
        std::uint64_t size;
        std::uint8_t settable;
    } described[] = {{12, 1, 4, 0}, {13, 1, 4, 1}, {22, 1, 1, 0}, {28, 1, 1, 0}, {32, 1, 8, 1}, {29, 0, 0, 0}, {99, 0, 0, 0}};
    for (const auto& d : described)
    {
        // Eight bytes of size followed by one byte that tells whether the property can be set.
        // memcpy takes the size out because a byte array need not be aligned for a 64-bit number.
        std::uint8_t info[9] = {};
        EXPECT_EQ (plugin.dispatch (effVendorSpecific, static_cast<int> (0x4E690000u | static_cast<unsigned> (d.id)), 0, info),
                   d.answer)
            << d.id;
        if (d.answer == 1)
        {
            std::uint64_t size = 0;
            std::memcpy (&size, info, sizeof size);
            EXPECT_EQ (size, d.size) << d.id;
            EXPECT_EQ (info[8], d.settable) << d.id;
        }
    }
    EXPECT_EQ (plugin.dispatch (effVendorSpecific, static_cast<int> (0x4E690000u | 13u), 0, nullptr), 1)
        << "a known property is described as known even with nowhere to write";

    // The number of bytes behind data travels in the value argument, and the effect checks it:
    // property 13 takes four bytes and refuses two.
    const auto set = [&] (int id, void* data, long size)
    { return plugin.dispatch (effVendorSpecific, static_cast<int> (0x6E690000u | static_cast<unsigned> (id)), size, data); };
    std::int32_t big = 1;
    std::uint64_t hostVersion = 7;
    {
        // The view mode is told on the host's console; nothing else is.
        Quorvel::TestSupport::StdoutCapture console;
        EXPECT_EQ (set (13, &big, 2), 0) << "a view mode is four bytes";
        EXPECT_EQ (set (13, &big, 4), 1);
        EXPECT_EQ (set (32, &hostVersion, 8), 1);
        // An exact match, so the refused call and the setting of property 32 must both have
        // printed nothing.
        EXPECT_EQ (console.text(), "Set the plugin to big view\n");
    }
    // Property 12 is described above as not settable, and a known size doesn't change that.
    EXPECT_EQ (set (12, &big, 4), 0);
    EXPECT_EQ (set (13, nullptr, 4), 0);
    EXPECT_EQ (plugin.dispatch (effVendorSpecific, 0x12340000, 0, buffer), 0) << "an unknown kind";

    // The SDK adapter's own request still names the processor class.
    char fuid[16] = {};
    EXPECT_EQ (plugin.dispatch (effVendorSpecific, CCONST ('s', 't', 'C', 'A'), CCONST ('F', 'U', 'I', 'D'), fuid), 1);
    // The 16 bytes fill the array without a terminator, so the string is built with its length
    // given.
    EXPECT_EQ (std::string (fuid, 16), "QuorYMEXTfi2Proc");
}

TEST_F (Vst2HostTest, ASplitPointChangeColoursTheKeysForAnNksHost)
{
    actAsAnNksHost();
    Vst2Effect plugin (module());
    ASSERT_TRUE (plugin.isOpen());
    plugin.start (kRate, kBlock);
    // Parameter names are cut to seven characters to fit the host's 8 bytes, which leaves "Split
    // P" of "Split Point".
    const int split = plugin.parameterIndex ("Split P");
    ASSERT_GE (split, 0) << "the demo declares \"Split Point\"";

    plugin.effect->setParameter (plugin.effect, split, 0.5f);
    // Locks for one look at a time. Holding the lock across the whole wait would shut out the
    // callback that fills the record.
    const auto coloured = []
    {
        std::lock_guard<std::mutex> lock (hostLock());
        return hostRecord().keysColouredAs ([] (int key)
                                            { return key < 64 ? 1 : 6; });
    };
    EXPECT_TRUE (waitFor (coloured)) << "keys 0 to 63 colour 1, 64 to 127 colour 6";

    // Declared after the plugin, the lock is released before the plugin closes.
    std::lock_guard<std::mutex> lock (hostLock());
    // The lower 16 bits hold the notification's number, so masking them off leaves the part that
    // all NKS notifications share.
    for (const auto& call : hostRecord().vendorCalls)
        EXPECT_EQ (call.index & 0xFFFF0000, 0x4B490000) << "only NKS notifications";
}

TEST_F (Vst2HostTest, TheMidiModesColourTheirKeyRanges)
{
    actAsAnNksHost();
    Vst2Effect plugin (module());
    ASSERT_TRUE (plugin.isOpen());
    plugin.start (kRate, kBlock);
    const int mode = plugin.parameterIndex ("MIDI Mo");
    const int lower = plugin.parameterIndex ("Lower S");
    const int upper = plugin.parameterIndex ("Upper S");
    ASSERT_TRUE (mode >= 0 && lower >= 0 && upper >= 0);

    // Takes a plain function pointer, which a lambda without captures converts to, so each
    // expectation can be written where it is used.
    const auto colouredAs = [] (int (*expected) (int))
    {
        return waitFor ([expected]
                        {
            std::lock_guard<std::mutex> lock (hostLock());
            return hostRecord().keysColouredAs (expected); });
    };

    // Mode 2 (0.5): keys 36 to 48 colour 10, every other key 17.
    plugin.effect->setParameter (plugin.effect, mode, 0.5f);
    // This wait is also the groundwork for the next step: mode 1 leaves keys 49 to 63 alone, and
    // their 17 comes from here.
    EXPECT_TRUE (colouredAs ([] (int key)
                             { return key >= 36 && key <= 48 ? 10 : 17; }));

    // Mode 1 (0.25) with splits 0.5 and 0.75: L = 65, U = 97; keys 36 to 48
    // colour 10, 64 to 84 colour 1, no key 6, and 49 to 63 keep 17.
    plugin.effect->setParameter (plugin.effect, lower, 0.5f);
    plugin.effect->setParameter (plugin.effect, upper, 0.75f);
    plugin.effect->setParameter (plugin.effect, mode, 0.25f);
    EXPECT_TRUE (colouredAs ([] (int key)
                             { return key >= 36 && key <= 48 ? 10 : key >= 64 && key <= 84 ? 1
                                                                                           : 17; }));
}

TEST_F (Vst2HostTest, AHostThatDoesNotSpeakNksHearsNothing)
{
    Vst2Effect plugin (module());
    ASSERT_TRUE (plugin.isOpen());
    plugin.start (kRate, kBlock);
    const int split = plugin.parameterIndex ("Split P");
    ASSERT_GE (split, 0);
    plugin.effect->setParameter (plugin.effect, split, 0.25f);
    // Silence can't be polled for, so the test allows a fixed time in which an unwanted
    // notification could arrive.
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    std::lock_guard<std::mutex> lock (hostLock());
    EXPECT_TRUE (hostRecord().vendorCalls.empty());
}


//==============================================================================
constexpr int kEditorWidth = 760;
constexpr int kEditorHeight = 512;

// VST2 passes the parent window as a pointer, but an X11 window is a number. It is widened to
// pointer size first and then reinterpreted; nothing may dereference the result.
void* windowHandle (const Quorvel::TestSupport::X11HostWindow& window)
{
    return reinterpret_cast<void*> (static_cast<std::uintptr_t> (window.windowId()));
}

/** One MIDI message for the effect, delivered before the next block. */
void sendMidi (Vst2Effect& plugin, unsigned char status, unsigned char data1, unsigned char data2)
{
    // The zero initialisation leaves deltaFrames at 0, so the message falls on the first frame of
    // the block.
    VstMidiEvent midi{};
    midi.type = kVstMidiType;
    midi.byteSize = sizeof midi;
    midi.midiData[0] = static_cast<char> (status);
    midi.midiData[1] = static_cast<char> (data1);
    midi.midiData[2] = static_cast<char> (data2);
    struct
    {
        int numEvents;
        long pad;
        VstEvent* events[1];
    } events{1, 0, {reinterpret_cast<VstEvent*> (&midi)}};
    plugin.dispatch (effProcessEvents, 0, 0, &events);
}

TEST_F (Vst2HostTest, TheEditorOpensInTheHostsXWindowDrawsResizesAndReopens)
{
    using Quorvel::TestSupport::ImageCompare;
    // The footer's CPU meter is live: its bar may differ between two pictures.
    const Quorvel::TestSupport::ImageTolerance tolerance{24, 0.005};
    Vst2Effect plugin (module());
    ASSERT_TRUE (plugin.isOpen());
    EXPECT_NE (plugin.effect->flags & effFlagsHasEditor, 0);
    plugin.start (kRate, kBlock);

    // The effect hands out a pointer to a rectangle of its own, which is why the address of the
    // pointer is passed and nothing is freed here.
    ERect* rect = nullptr;
    ASSERT_EQ (plugin.dispatch (effEditGetRect, 0, 0, &rect), 1) << "the size is known before the editor opens";
    ASSERT_NE (rect, nullptr);
    EXPECT_EQ (rect->right - rect->left, kEditorWidth);
    EXPECT_EQ (rect->bottom - rect->top, kEditorHeight);
    EXPECT_EQ (plugin.dispatch (effEditOpen, 0, 0, nullptr), 0) << "no window, no editor";

    Quorvel::TestSupport::X11HostWindow window (kEditorWidth, kEditorHeight);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    ASSERT_EQ (plugin.dispatch (effEditOpen, 0, 0, windowHandle (window)), 1);
    plugin.idleFor (1500);
    // Kept as the yardstick for the later pictures, so that they are compared with this very
    // editor and only the first one with the reference file.
    const auto opened = window.capture();
    const auto drawn = ImageCompare::CompareWithFile (opened, gReferenceFolder + "/vst2-editor.png",
                                                      gScreenshotFolder + "/vst2-editor.png", tolerance);
    EXPECT_TRUE (drawn.matches) << drawn.message;
    {
        std::lock_guard<std::mutex> lock (hostLock());
        const auto& requests = hostRecord().sizeRequests;
        EXPECT_NE (std::find (requests.begin(), requests.end(), std::make_pair (kEditorWidth, kEditorHeight)), requests.end())
            << "the editor tells the host its size";
    }

    // The host shrinks its window and gives it its size back: the editor paints it whole again.
    window.resize (300, 200);
    plugin.idleFor (300);
    window.resize (kEditorWidth, kEditorHeight);
    plugin.idleFor (700);
    const auto resized = ImageCompare::Compare (window.capture(), opened, tolerance);
    EXPECT_TRUE (resized.matches) << "after the host's resize: " << resized.message;

    // Closed and opened again, with the audio playing on; one round with a host
    // that cannot size its window, which then hears no size request.
    std::vector<float> left (kBlock), right (kBlock);
    float* outputs[2] = {left.data(), right.data()};
    for (int round = 0; round < 20; ++round)
    {
        // Round 7 alone plays the host that can't size its window; the other 19 expect a size
        // request.
        const bool fixedWindow = round == 7;
        std::size_t requestsBefore = 0;
        {
            std::lock_guard<std::mutex> lock (hostLock());
            hostRecord().canSizeWindow = ! fixedWindow;
            // Counted before the editor is closed and reopened, so only requests made in this
            // round make a difference.
            requestsBefore = hostRecord().sizeRequests.size();
        }
        // Each round closes the editor left by the one before, the first round the one opened
        // above. Twenty rounds therefore end with the 21st editor still open. A block is rendered
        // in between, while no editor exists.
        plugin.dispatch (effEditClose);
        plugin.effect->processReplacing (plugin.effect, nullptr, outputs, kBlock);
        rect = nullptr;
        ASSERT_EQ (plugin.dispatch (effEditGetRect, 0, 0, &rect), 1) << round;
        ASSERT_EQ (plugin.dispatch (effEditOpen, 0, 0, windowHandle (window)), 1) << round;
        for (int block = 0; block < 5; ++block)
        {
            plugin.effect->processReplacing (plugin.effect, nullptr, outputs, kBlock);
            plugin.idleFor (10);
        }
        std::lock_guard<std::mutex> lock (hostLock());
        // Both sides are truth values: in the fixed round the number of requests must be
        // unchanged, and in any other it must have grown.
        EXPECT_EQ (hostRecord().sizeRequests.size() == requestsBefore, fixedWindow) << round;
        hostRecord().canSizeWindow = true;
    }
    plugin.idleFor (1000);
    const auto reopened = ImageCompare::Compare (window.capture(), opened, tolerance);
    EXPECT_TRUE (reopened.matches) << "the 21st editor: " << reopened.message;
    plugin.dispatch (effEditClose);
    plugin.dispatch (effEditClose); // a second close changes nothing
    EXPECT_TRUE (plugin.sounds (kBlock)) << "the instrument plays on after its editor";
}

TEST_F (Vst2HostTest, WithTheEditorOpenAnNksHostHearsEveryKeyboardNoteValueOnItsOwnThread)
{
    actAsAnNksHost();
    Vst2Effect plugin (module());
    ASSERT_TRUE (plugin.isOpen());
    plugin.start (kRate, kBlock);
    Quorvel::TestSupport::X11HostWindow window (kEditorWidth, kEditorHeight);
    ASSERT_TRUE (window.isOpen()) << "no X display";

    // Marks where the record stands before the editor opens. The thread check at the end covers
    // only the calls from here on.
    std::size_t firstCall = 0;
    {
        std::lock_guard<std::mutex> lock (hostLock());
        firstCall = hostRecord().calls.size();
    }
    // The refresh counts from the view's making, inside the opening call.
    const auto opening = std::chrono::steady_clock::now();
    ASSERT_EQ (plugin.dispatch (effEditOpen, 0, 0, windowHandle (window)), 1);
    const auto colourCalls = []
    {
        std::lock_guard<std::mutex> lock (hostLock());
        // Counts the key colour notifications, number 20, whose full index is 0x4B490014.
        return std::count_if (hostRecord().vendorCalls.begin(), hostRecord().vendorCalls.end(),
                              [] (const HostRecord::VendorCall& call)
                              { return call.index == (0x4B490000 | 20); });
    };
    // Colours already sent by the time the editor is open are set aside, so the wait below ends
    // only with a new notification.
    const auto colouredAtOpening = colourCalls();

    // Half a second after the editor opens, the demo's keyboard layout reaches
    // the host once more as key colours: its MIDI mode 0 colours keys 36 to 84
    // with 6, the others with 17.
    ASSERT_TRUE (plugin.idleUntil ([&]
                                   { return colourCalls() > colouredAtOpening; }));
    // The clock was started before the opening call, and the limit stays 50 ms under the nominal
    // half second to allow for timer inaccuracy.
    EXPECT_GE (std::chrono::steady_clock::now() - opening, std::chrono::milliseconds (450)) << "the refresh comes later";
    const auto colourOf = [] (int key)
    { return key >= 36 && key <= 84 ? 6 : 17; };
    EXPECT_TRUE (plugin.idleUntil ([&]
                                   {
        std::lock_guard<std::mutex> lock (hostLock());
        return hostRecord().keysColouredAs (colourOf); }));

    std::vector<float> left (kBlock), right (kBlock);
    float* outputs[2] = {left.data(), right.data()};
    // Sends one message for key 60 and returns how often the host heard the expected bytes as
    // notification 19. The position noted first keeps the notes played earlier out of the count.
    const auto play = [&] (unsigned char status, unsigned char velocity, std::vector<std::uint8_t> expected)
    {
        std::size_t from = 0;
        {
            std::lock_guard<std::mutex> lock (hostLock());
            from = hostRecord().vendorCalls.size();
        }
        const auto heard = [&]
        {
            std::lock_guard<std::mutex> lock (hostLock());
            // The calls since that position are copied into a record of their own, so that
            // notificationsOf searches just those.
            HostRecord since;
            since.vendorCalls.assign (hostRecord().vendorCalls.begin() + static_cast<std::ptrdiff_t> (from),
                                      hostRecord().vendorCalls.end());
            return since.notificationsOf (19, expected);
        };
        sendMidi (plugin, status, 60, velocity);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (3000);
        // Audio and editor are driven in turn: the note is handled in a rendered block, and the
        // idle calls give the editor's thread the chance to pass it on. After 3 seconds the loop
        // gives up and the count speaks for itself.
        while (heard() == 0 && std::chrono::steady_clock::now() < end)
        {
            plugin.effect->processReplacing (plugin.effect, nullptr, outputs, kBlock);
            plugin.idleFor (10);
        }
        // Later blocks and ticks, which play no key, add nothing.
        for (int block = 0; block < 20; ++block)
        {
            plugin.effect->processReplacing (plugin.effect, nullptr, outputs, kBlock);
            plugin.idleFor (10);
        }
        return heard();
    };
    // The demo's default preset plays a key in two slots, and each slot that
    // plays it tells slot 0's keyboard: the host hears every value so told.
    constexpr int kSlotsPlayingTheKey = 2;
    // The second byte is 1 for a pressed key, whatever its velocity (100 here), and 0 for a
    // released one.
    EXPECT_EQ (play (0x90, 100, {60, 1}), kSlotsPlayingTheKey) << "note on 60";
    EXPECT_EQ (play (0x80, 0, {60, 0}), kSlotsPlayingTheKey) << "note off 60";

    std::lock_guard<std::mutex> lock (hostLock());
    const auto& calls = hostRecord().calls;
    int elsewhere = 0;
    // The test's own thread opened the editor and made the idle calls, so it stands for the host's
    // thread, and a call from any other is counted.
    for (auto it = calls.begin() + static_cast<std::ptrdiff_t> (firstCall); it != calls.end(); ++it)
        elsewhere += it->thread != std::this_thread::get_id() ? 1 : 0;
    EXPECT_EQ (elsewhere, 0) << "of " << calls.size() - firstCall << " calls while the editor is open";
}
} // namespace

int main (int argc, char** argv)
{
    // Comes before everything else, ahead of the first window and the first load of the module,
    // which both happen inside the tests.
    Quorvel::TestSupport::X11HostWindow::PrepareXlibAsAHost();
    ::testing::InitGoogleTest (&argc, argv);
    // InitGoogleTest has taken its own options out of argv by now, so what remains are the module
    // and the two folders. The exit code 2 keeps wrong usage apart from failed tests, which give
    // 1.
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: vst2_host_tests <installed module> [reference folder] [screenshot folder]\n");
        return 2;
    }
    gModulePath = argv[1];
    // Either folder may be left out and is then the current one.
    gReferenceFolder = argc > 2 ? argv[2] : ".";
    gScreenshotFolder = argc > 3 ? argv[3] : ".";
    return RUN_ALL_TESTS();
}
