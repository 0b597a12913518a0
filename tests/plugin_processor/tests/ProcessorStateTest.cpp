// The processor's component state: what it writes, what it restores, and the
// synchronisation with the controller that keeps a restore silent.

#include "ProcessorTestSupport.h"

#include "QuorvelProcessor/PlugInsManager.h"
#include "VST3/PluginFactoryIds.h"

#include "TestHost/PluginInstance.h"
#include "TestHost/PluginModule.h"

#include <pluginterfaces/vst/ivstmessage.h>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ProcessorTest;
namespace OptionalParamIds = WrapperLib::OptionalParamIds;

namespace
{
constexpr int kBlock = 256;
const auto kNoInstrument = JuceQuorvelLib::InstrumentId (0);

// Rewinds the stream before returning it, since getState leaves the position behind the bytes it
// wrote; a caller could otherwise read nothing from it.
IPtr<MemoryStream> stateOf (DirectProcessor& p)
{
    auto stream = owned (new MemoryStream());
    EXPECT_EQ (p.processor->getState (stream), kResultOk);
    stream->seek (0, IBStream::kIBSeekSet, nullptr);
    return stream;
}

// Rewinds again after reading, so that the same stream can still be handed to setState, as the
// first test does with its saved state.
JuceQuorvelLib::PresetData read (IBStream& stream)
{
    JuceQuorvelLib::PresetData preset;
    EXPECT_TRUE (WrapperLib::ReadPresetState (stream, preset));
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    return preset;
}

// Only the second block is judged: the first carries the note, and render() empties the event list
// after it. No note-off is sent, so the note is still held when the second block is rendered.
bool rendersSilence (DirectProcessor& p)
{
    // The outputs start at 1, so that zeros found afterwards are not merely what the buffers held
    // before.
    p.host->fillOutputs (1.0f);
    p.events.addNoteOn (0, 60, 1.0f);
    p.render (kBlock);
    p.render (kBlock);
    return isSilent (*p.host, kBlock);
}

TEST (ProcessorStateTest, GetStateThenSetStateRestoresSlotsAndValues)
{
    IPtr<MemoryStream> saved;
    {
        // The source lives in a scope of its own and is gone before the restored processor exists,
        // so the values checked below can only have travelled through the stream.
        DirectProcessor source;
        ASSERT_TRUE (source.start());
        source.loadParts (kSynthInstrument, kNoInstrument);
        // Set after loadParts, whose setState restores a whole preset and could replace values set
        // earlier.
        source.processor->SetVstValue (source.paramId ("Gain"), 0.8f, WrapperLib::kControllerIdHost);
        source.processor->SetVstValue (source.paramId ("Cutoff", 1), 0.25f, WrapperLib::kControllerIdHost);
        saved = stateOf (source);
    }

    const auto written = read (*saved);
    // An assertion rather than an expectation, because the next lines index both entries:
    // children[0] is slot 1 and children[1] is slot 2.
    ASSERT_EQ (written.children.size(), 2u) << "one entry per slot after slot 0";
    EXPECT_EQ (written.children[0].instrument, kSynthInstrument);
    EXPECT_EQ (written.children[1].instrument, kNoInstrument);

    DirectProcessor restored;
    ASSERT_TRUE (restored.start());
    ASSERT_EQ (restored.processor->setState (saved), kResultOk);
    // Stands in for the controller's "done"; without it the processor would still count as
    // loading.
    restored.setInternalFloat (restored.optionalId (OptionalParamIds::kStateSynchronisation), 0.2f);

    auto* slots = restored.processor->GetPlugInsManager();
    // -1 is the id of a slot without a processor, so slot 1 must be filled and slot 2 empty.
    EXPECT_NE (slots->GetProcessorIdFromSlot (1), -1);
    EXPECT_EQ (slots->GetProcessorIdFromSlot (2), -1);
    EXPECT_FLOAT_EQ (restored.processor->GetVstParameterValue (restored.paramId ("Gain")), 0.8f);
    EXPECT_FLOAT_EQ (restored.processor->GetVstParameterValue (restored.paramId ("Cutoff", 1)), 0.25f);

    // Writing the restored state again gives the same state.
    EXPECT_EQ (read (*stateOf (restored)), written);
}

TEST (ProcessorStateTest, SynchronisedRestoreIsSilentUntilTheControllerIsDone)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    const auto synchro = p.optionalId (OptionalParamIds::kStateSynchronisation);

    // The controller's "done" before any state: nothing to release yet.
    p.setInternalFloat (synchro, 0.2f);
    // An early "done" must not be remembered either: the setState below still has to wait for one
    // of its own.
    EXPECT_EQ (p.processor->GetSynchroState(), WrapperLib::IParametersModifier::kSynchroIdle);

    // makeProductPreset adds an audible velocity curve for the synthesiser. With the default of
    // zeros the final check would hear silence even after the release.
    ASSERT_EQ (p.processor->setState (makeStateStream (makeProductPreset (kSynthInstrument, kNoInstrument))), kResultOk);
    EXPECT_EQ (p.processor->GetSynchroState(), WrapperLib::IParametersModifier::kSynchroStep4);
    EXPECT_TRUE (p.processor->IsLoadingState());
    EXPECT_TRUE (rendersSilence (p));

    // 0.1 is a value other than "done" (0.2), so the output stays muted.
    p.setInternalFloat (synchro, 0.1f);
    EXPECT_TRUE (rendersSilence (p));

    p.setInternalFloat (synchro, 0.2f);
    EXPECT_EQ (p.processor->GetSynchroState(), WrapperLib::IParametersModifier::kSynchroDone);
    EXPECT_FALSE (p.processor->IsLoadingState());
    EXPECT_FALSE (rendersSilence (p));
}

TEST (ProcessorStateTest, EmptyOrUnreadableStatesChangeNothing)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    // Slot 1 is filled first so that a wrongly applied state would show: the preset used below
    // names no instrument and would empty it.
    p.loadParts (kSynthInstrument, kNoInstrument);
    const auto before = read (*stateOf (p));

    EXPECT_EQ (p.processor->setState (nullptr), kResultOk);

    auto atEnd = makeStateStream (makeProductPreset (kNoInstrument, kNoInstrument));
    // The stream holds a valid preset, but from its end there is nothing left to read; this counts
    // as an empty state and is answered with kResultOk, like a null stream.
    atEnd->seek (0, IBStream::kIBSeekEnd, nullptr);
    EXPECT_EQ (p.processor->setState (atEnd), kResultOk);

    auto garbage = owned (new MemoryStream());
    // Opens like a Boost text archive, 22 being the length of the signature that follows, then
    // turns into prose: a familiar header alone must not pass as a preset.
    const char text[] = "22 serialization::archive 10 this is not a preset";
    garbage->write (const_cast<char*> (text), sizeof (text) - 1, nullptr);
    garbage->seek (0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ (p.processor->setState (garbage), kResultFalse);

    EXPECT_EQ (read (*stateOf (p)), before);
    // A refused state must not start the synchronisation, as no "done" would follow here and the
    // output would stay silent.
    EXPECT_FALSE (p.processor->IsLoadingState());
    EXPECT_FALSE (rendersSilence (p));
}

/** One bundle instance as a host drives it, with the controller's "done" sent by hand. */
class BundleInstance
{
public:
    BundleInstance (TestHost::PluginModule& module, std::uint32_t synchroId)
        : mSynchroId (synchroId)
    {
        created = mInstance.create (*module.factory(), WrapperLib::BaseProcessorUID.toTUID(), &mHostApplication, nullptr, false);
    }

    ~BundleInstance() { mInstance.destroy(); }

    // Returns the result of setState alone. The "done" goes through the component's connection
    // point, because the instance is created without a controller that could send it.
    tresult restore (IBStream* stream)
    {
        const auto result = mInstance.component()->setState (stream);
        Vst::IConnectionPoint* connection = nullptr;
        if (mInstance.component()->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&connection)) == kResultOk)
        {
            connection->notify (makeValueMessage (mSynchroId, 0.2f));
            // queryInterface added a reference, which is given back here.
            connection->release();
        }
        return result;
    }

    IPtr<MemoryStream> save()
    {
        auto stream = owned (new MemoryStream());
        EXPECT_EQ (mInstance.component()->getState (stream), kResultOk);
        stream->seek (0, IBStream::kIBSeekSet, nullptr);
        return stream;
    }

    // Holds the outcome of the constructor, which cannot return one; check it before calling
    // restore or save.
    bool created = false;

private:
    std::uint32_t mSynchroId;
    // Declared before mInstance and so destroyed after it, as the instance was created with a
    // pointer to this object.
    TestHost::TestHostApplication mHostApplication;
    TestHost::PluginInstance mInstance;
};

TEST (ProcessorStateTest, StateRoundTripsBetweenBundleInstances)
{
    // The bundle is reached only through VST 3 interfaces, so the parameter id is looked up in a
    // directly linked processor of the same product, which is gone before the bundle is loaded.
    std::uint32_t synchroId = 0;
    {
        DirectProcessor direct;
        ASSERT_TRUE (direct.start());
        synchroId = direct.optionalId (OptionalParamIds::kStateSynchronisation);
    }

    TestHost::PluginModule module;
    ASSERT_TRUE (module.load (TF_TONEFIELD2_BUNDLE)) << module.error();
    {
        // Both instances live at once in one loaded module, and this inner scope destroys them
        // before the module is unloaded.
        BundleInstance first (module, synchroId);
        BundleInstance second (module, synchroId);
        ASSERT_TRUE (first.created && second.created);

        // The synthesiser sits in slot 2 behind an empty slot 1, so an empty leading slot has to
        // keep its place in the saved state.
        ASSERT_EQ (first.restore (makeStateStream (makeProductPreset (kNoInstrument, kSynthInstrument))), kResultOk);
        const auto saved = read (*first.save());
        ASSERT_EQ (saved.children.size(), 2u);
        EXPECT_EQ (saved.children[1].instrument, kSynthInstrument);

        ASSERT_EQ (second.restore (first.save()), kResultOk);
        EXPECT_EQ (read (*second.save()), saved);
    }
    EXPECT_TRUE (module.unload());
}

} // namespace
