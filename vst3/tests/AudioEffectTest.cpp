/*
 * Checks the AudioEffect base class through a small effect with a fixed set of buses. The tests
 * read the buses back through the component calls, change their speaker arrangements, offer
 * processing setups and ask for interfaces. Every test builds its own effect in an EffectHolder,
 * so changes to the buses do not carry over to the next one. The expected counts, indices and
 * channel numbers all follow from the order and arguments of the add calls in TwoInOneOutEffect's
 * constructor.
 */
#include "Vst3Sdk/AudioEffect.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// An effect with a stereo input, a stereo output, a mono side-chain and one
// event input, as an instrument with an audio input would have.
class TwoInOneOutEffect : public AudioEffect
{
public:
    TwoInOneOutEffect()
    {
        addAudioInput (STR16 ("Stereo In"), SpeakerArr::kStereo);
        // The order of the calls sets the bus index, so the side-chain is audio input 1. The final
        // 0 clears its flags, which the bus information test looks for.
        addAudioInput (STR16 ("Side"), SpeakerArr::kMono, kAux, 0);
        addAudioOutput (STR16 ("Stereo Out"), SpeakerArr::kStereo);
        // The 1 is the channel count; no flags are passed, so this bus shows the default ones.
        addEventInput (STR16 ("Midi In"), 1);
    }
};

// Created the way a factory creates it: one reference, released at the end.
struct EffectHolder
{
    // A new effect starts with one reference, and the release() in the destructor gives it back
    // even when an ASSERT leaves the test early.
    TwoInOneOutEffect* effect = new TwoInOneOutEffect();
    ~EffectHolder() { effect->release(); }
};

TEST (AudioEffectTest, BusesAreReportedThroughIComponent)
{
    EffectHolder holder;
    auto& effect = *holder.effect;

    EXPECT_EQ (effect.getBusCount (kAudio, kInput), 2);
    EXPECT_EQ (effect.getBusCount (kAudio, kOutput), 1);
    EXPECT_EQ (effect.getBusCount (kEvent, kInput), 1);
    EXPECT_EQ (effect.getBusCount (kEvent, kOutput), 0);

    BusInfo info{};
    // Index 1 is the side-chain: one channel for kMono, and flags 0 because the constructor passed
    // 0.
    ASSERT_EQ (effect.getBusInfo (kAudio, kInput, 1, info), kResultTrue);
    EXPECT_EQ (info.channelCount, 1);
    EXPECT_EQ (info.busType, kAux);
    EXPECT_EQ (info.flags, 0u);

    ASSERT_EQ (effect.getBusInfo (kEvent, kInput, 0, info), kResultTrue);
    EXPECT_EQ (info.channelCount, 1);
    EXPECT_EQ (info.flags, static_cast<uint32> (BusInfo::kDefaultActive));

    // Audio and event lookups never hand out a bus of the other kind.
    EXPECT_NE (effect.getAudioInput (1), nullptr);
    // There are two audio inputs, so 2 is the first index past the end.
    EXPECT_EQ (effect.getAudioInput (2), nullptr);
    EXPECT_EQ (effect.getAudioInput (-1), nullptr);
    EXPECT_NE (effect.getEventInput (0), nullptr);
    EXPECT_EQ (effect.getEventOutput (0), nullptr);
    // Buses start inactive whatever their default flag says: the host activates them.
    EXPECT_FALSE (effect.getAudioOutput (0)->isActive());
    EXPECT_EQ (effect.activateBus (kAudio, kOutput, 0, true), kResultTrue);
    EXPECT_TRUE (effect.getAudioOutput (0)->isActive());
}

TEST (AudioEffectTest, BusArrangementsAreTakenOnlyWhenTheCountsMatch)
{
    EffectHolder holder;
    auto& effect = *holder.effect;

    // Each entry differs from what the constructor set (5.1 for stereo, stereo for mono, mono for
    // stereo), so a change that took effect can be told from one that did not.
    SpeakerArrangement inputs[] = {SpeakerArr::k51, SpeakerArr::kStereo};
    SpeakerArrangement outputs[] = {SpeakerArr::kMono};

    struct Case
    {
        const char* name;
        int32 numIns;
        int32 numOuts;
        tresult expected;
    };
    const Case cases[] = {
        {"one input too few", 1, 1, kResultFalse},
        {"no output", 2, 0, kResultFalse},
        {"negative count", -1, 1, kInvalidArgument},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Counts that do not match the two inputs and one output answer kResultFalse; a negative
        // count is an invalid argument.
        EXPECT_EQ (effect.setBusArrangements (inputs, c.numIns, outputs, c.numOuts), c.expected);

        SpeakerArrangement arrangement = 0;
        // A refused call must leave the buses as they were. Input 0 would read k51 here if the
        // first entry had been applied before the counts were checked.
        ASSERT_EQ (effect.getBusArrangement (kInput, 0, arrangement), kResultTrue);
        EXPECT_EQ (arrangement, SpeakerArr::kStereo);
    }

    // The counts match this time, so it is the null array alone that is refused.
    EXPECT_EQ (effect.setBusArrangements (nullptr, 2, outputs, 1), kInvalidArgument);

    ASSERT_EQ (effect.setBusArrangements (inputs, 2, outputs, 1), kResultTrue);

    SpeakerArrangement arrangement = 0;
    ASSERT_EQ (effect.getBusArrangement (kInput, 0, arrangement), kResultTrue);
    EXPECT_EQ (arrangement, SpeakerArr::k51);
    ASSERT_EQ (effect.getBusArrangement (kOutput, 0, arrangement), kResultTrue);
    EXPECT_EQ (arrangement, SpeakerArr::kMono);
    EXPECT_EQ (effect.getBusArrangement (kOutput, 1, arrangement), kInvalidArgument);

    // The component's bus information follows the new arrangement.
    BusInfo info{};
    ASSERT_EQ (effect.getBusInfo (kAudio, kInput, 0, info), kResultTrue);
    // 5.1 is five full-range channels and one low-frequency channel, hence 6 where the stereo bus
    // had 2.
    EXPECT_EQ (info.channelCount, 6);
}

TEST (AudioEffectTest, ProcessingSetupAcceptsOnly32BitSamples)
{
    EffectHolder holder;
    auto& effect = *holder.effect;

    EXPECT_EQ (effect.canProcessSampleSize (kSample32), kResultTrue);
    EXPECT_EQ (effect.canProcessSampleSize (kSample64), kResultFalse);

    ProcessSetup setup{kOffline, kSample32, 512, 96000.0};
    EXPECT_EQ (effect.setupProcessing (setup), kResultOk);

    ProcessSetup doubleSetup{kRealtime, kSample64, 64, 48000.0};
    // The sample size is the reason for the refusal; mode, block size and rate are ordinary
    // values.
    EXPECT_EQ (effect.setupProcessing (doubleSetup), kResultFalse);

    EXPECT_EQ (effect.getLatencySamples(), 0u);
    EXPECT_EQ (effect.getTailSamples(), kNoTail);
    EXPECT_EQ (effect.getProcessContextRequirements(), 0u);

    // The test effect does not override process(), so this reaches the base class's answer.
    ProcessData data;
    EXPECT_EQ (effect.process (data), kNotImplemented);
}

TEST (AudioEffectTest, AnswersTheProcessorAndComponentInterfaces)
{
    EffectHolder holder;
    // Going through IAudioProcessor settles which FUnknown base is meant.
    FUnknown* unknown = static_cast<IAudioProcessor*> (holder.effect);

    for (const auto* iid : {IAudioProcessor::iid.toTUID(), IComponent::iid.toTUID(),
                            IProcessContextRequirements::iid.toTUID(), IPluginBase::iid.toTUID(),
                            FUnknown::iid.toTUID()})
    {
        void* obj = nullptr;
        EXPECT_EQ (unknown->queryInterface (iid, &obj), kResultOk);
        ASSERT_NE (obj, nullptr);
        // Pairs the reference a successful queryInterface() adds; without it the effect would
        // outlive the holder's release().
        static_cast<FUnknown*> (obj)->release();
    }

    // Starts as a non-null address, so the null check below proves that the failed query wrote to
    // obj.
    void* obj = &holder;
    EXPECT_EQ (unknown->queryInterface (IPluginFactory::iid.toTUID(), &obj), kNoInterface);
    EXPECT_EQ (obj, nullptr);
}

} // namespace
