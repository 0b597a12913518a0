/*
 * Checks the demo's parameter and processor descriptions against one another and against the
 * parameters read from the engines. The tests share the descriptions that LoadDescriptionsOnce()
 * loads, reach them by instrument id (0 is the player) through Description(), and turn names into
 * ids with ParamIdFromName(). Two helpers walk an instrument's descriptors and pick out the
 * learnable ones; the last test follows bindings from a descriptor through its processor to the
 * engine's own parameter.
 */
#include "ResourceCheckSupport.h"

#include "Params/ParamIdSpace.h"
#include "Description/ProcessorDescriptors.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace Quorvel::ResourceCheck
{
namespace
{
using namespace WrapperLib;

const ProcessorDescriptors& processors()
{
    // The registry is filled by the load, so asking for it here first makes a test work whichever
    // runs first or alone.
    LoadDescriptionsOnce();
    return *CSingleton<ProcessorDescriptors>::getInstance();
}

/** Every descriptor of an instrument, host-visible first, with its slot parameter id. */
template <class Visit>
void forEachDescriptor (const InstrumentParamDesc& desc, Visit visit)
{
    for (std::uint32_t i = 0; i < desc.GetVstParametersSize(); ++i)
        visit (i, desc.GetDescriptor (i));
    // Internal parameters count from 0 again; kInternalFlag in the id keeps internal 0 apart from
    // host-visible 0.
    for (std::uint32_t i = 0; i < desc.GetInternalParametersSize(); ++i)
        visit (i | ParamIdSpace::kInternalFlag, desc.GetDescriptor (i | ParamIdSpace::kInternalFlag));
}

TEST (DemoDescriptions, PlayerAndSynthDescriptionsLoadWithTheRealReader)
{
    const auto& loaded = LoadDescriptionsOnce();
    EXPECT_EQ (loaded.productResult, 0);
    EXPECT_EQ (loaded.synthResult, 0);
    EXPECT_EQ (loaded.additiveResult, 0);
}

TEST (DemoDescriptions, PlayerDeclaresTheMixingEngineAsMainAndSlotsFindTheSynthesiser)
{
    const auto& registry = processors();
    // ASSERT and not EXPECT, because the lookups by name below need all three processors to be
    // registered.
    ASSERT_EQ (registry.Size(), 3u);

    const auto& main = registry.GetDescriptor (std::string ("refmain"));
    EXPECT_TRUE (main.mIsMain);
    EXPECT_EQ (main.mProcessorLibPath, "engines/librefmain.so");

    const auto& synth = registry.GetDescriptor (std::string ("refsynth"));
    EXPECT_FALSE (synth.mIsMain);

    // The processor finds a slot's engine by the instrument's folder name inside the library path.
    const auto& found = registry.GetDescriptorFromFullName (JuceQuorvelLib::GetStandardFolderName (kSynthInstrument));
    EXPECT_EQ (found.mProcessorInstanceName, "refsynth");
    EXPECT_EQ (found.mProcessorId, synth.mProcessorId);

    const auto& additive = registry.GetDescriptor (std::string ("refharmonelle"));
    EXPECT_FALSE (additive.mIsMain);
    const auto& foundAdditive =
        registry.GetDescriptorFromFullName (JuceQuorvelLib::GetStandardFolderName (kAdditiveInstrument));
    EXPECT_EQ (foundAdditive.mProcessorInstanceName, "refharmonelle");
    EXPECT_EQ (foundAdditive.mProcessorId, additive.mProcessorId);
}

TEST (DemoDescriptions, MidiControllerItemsAreTheDescribedHardwareControllers)
{
    const auto& loaded = LoadDescriptionsOnce();
    // Vectors compare element by element, so the order of the controllers counts as well as their
    // names.
    EXPECT_EQ (loaded.controllerNames, (std::vector<std::string>{"Demo Keys 49", "Demo Pads 16", "Generic Keyboard"}));

    const auto id = ParamIdFromName (0, "MIDI Controller");
    ASSERT_NE (id, 0xFFFFFFFFu);
    EXPECT_EQ (Description (0).GetDescriptor (id).Items(), loaded.controllerNames);
}

TEST (DemoDescriptions, SlotChoiceItemsNameTheInstrumentOfTheirValue)
{
    // The controller refuses to start when an item's text is not its instrument's name.
    for (const char* name : {"SlotChoice1", "SlotChoice2"})
    {
        SCOPED_TRACE (name);
        const auto id = ParamIdFromName (0, name);
        ASSERT_NE (id, 0xFFFFFFFFu);
        const auto& descriptor = Description (0).GetDescriptor (id);
        // The loop reads both lists with one index, so unequal lengths could run past the end of
        // the shorter one.
        ASSERT_EQ (descriptor.Items().size(), descriptor.ItemProcessorValues().size());
        bool offersSynth = false;
        bool offersAdditive = false;
        for (std::size_t i = 0; i < descriptor.Items().size(); ++i)
        {
            const auto instrument = static_cast<JuceQuorvelLib::InstrumentId> (descriptor.ItemProcessorValues()[i]);
            EXPECT_EQ (descriptor.Items()[i], JuceQuorvelLib::GetInstrumentName (instrument));
            offersSynth = offersSynth || instrument == kSynthInstrument;
            offersAdditive = offersAdditive || instrument == kAdditiveInstrument;
        }
        // The flags catch a list whose names all agree but which leaves out one of the two
        // instruments; an empty list would pass the loop unnoticed.
        EXPECT_TRUE (offersSynth);
        EXPECT_TRUE (offersAdditive);
    }
    // The two slot choices are consecutive ids: the processor addresses slot 2 as slot 1's id + 1.
    EXPECT_EQ (ParamIdFromName (0, "SlotChoice2"), ParamIdFromName (0, "SlotChoice1") + 1);
}

/** The names of an instrument's parameters that MIDI learn may take. */
std::set<std::string> learnableNames (const InstrumentParamDesc& desc)
{
    std::set<std::string> names;
    forEachDescriptor (desc,
                       [&] (std::uint32_t, const ParameterDescriptor& descriptor)
                       {
                           if (descriptor.mMidiAssignable)
                               names.insert (descriptor.Name());
                       });
    return names;
}

TEST (DemoDescriptions, TheProductsOwnControlsLearnAndTheSynthesiserInASlotLearnsNone)
{
    // What a musician learns in the demo: the master gain and the eight macros of the product.
    const auto product = learnableNames (Description (0));
    for (const char* name : {"Gain", "Macro 1", "Macro 2", "Macro 3", "Macro 4", "Macro 5", "Macro 6", "Macro 7",
                             "Macro 8"})
        EXPECT_EQ (product.count (name), 1u) << name;

    // The synthesiser is only ever played in a slot, where the controller takes learn away from
    // every parameter, its knobs included.
    InstrumentParamDesc synth = Description (static_cast<std::uint32_t> (kSynthInstrument));
    const auto described = learnableNames (synth);
    // Checked before learn is disabled, so the empty set at the end is the work of
    // DisableMidiAssign() and not of a description with nothing to learn.
    for (const char* name : {"Volume", "Cutoff", "Resonance", "Attack"})
        EXPECT_EQ (described.count (name), 1u) << name << " reads as any host-visible parameter does";
    synth.DisableMidiAssign();
    EXPECT_EQ (learnableNames (synth), std::set<std::string>{});
}

TEST (DemoDescriptions, TheAdditivePanelsFindEachRunFromItsFirstParameter)
{
    // The sibling panels take a run's first id and count on from it.
    const auto instrument = static_cast<std::uint32_t> (kAdditiveInstrument);
    // Names number from 1 and ids run on from the first: with 51 entries, Slice Used1 has the id
    // first and Slice Used51 has first + 50. Reordering a run, or putting another parameter in the
    // middle of it, breaks this.
    const std::pair<const char*, std::uint32_t> runs[] = {
        {"Slice Used", 51},
        {"Slice Delay", 51},
        {"Slice Span", 51},
        {"Slice Block", 612},
        {"Playing Position", 12},
        {"Playing Fraction", 12},
        {"Key Level", 128},
        {"Wave Level", 24},
        {"Wave Phase", 24},
        {"Partial Selected", 12},
        {"Partial Slice", 12},
    };
    for (const auto& [prefix, count] : runs)
    {
        SCOPED_TRACE (prefix);
        const auto first = ParamIdFromName (instrument, std::string (prefix) + "1");
        ASSERT_NE (first, 0xFFFFFFFFu);
        for (std::uint32_t i = 1; i < count; ++i)
            ASSERT_EQ (ParamIdFromName (instrument, std::string (prefix) + std::to_string (i + 1)), first + i) << i;
    }
    // Here the number counts a parameter's items, not consecutive parameters, and the names are
    // complete, so no index is appended.
    const std::pair<const char*, std::size_t> discrete[] = {
        {"Partial", 13}, {"Selected Slice", 51}, {"Slice Used1", 2}, {"Range Outer Low1", 128}, {"Range Outer High12", 128}};
    for (const auto& [name, items] : discrete)
    {
        const auto id = ParamIdFromName (instrument, name);
        ASSERT_NE (id, 0xFFFFFFFFu) << name;
        EXPECT_EQ (Description (instrument).GetDescriptor (id).Items().size(), items) << name;
    }
}

TEST (DemoDescriptions, EveryParameterSentToAnEngineMatchesThatEnginesOwnParameter)
{
    // Engine parameters by library path and then by parameter name, read up front so that the
    // visits below only have to look them up.
    std::map<std::string, std::map<std::string, EngineParam>> engines;
    for (std::uint32_t index = 0; index < processors().Size(); ++index)
    {
        const auto& path = processors().GetDescriptor (static_cast<std::int32_t> (index)).mProcessorLibPath;
        // engines/librefmain.so becomes librefmain.so. Without a slash find_last_of gives npos,
        // and npos + 1 wraps to 0, which keeps the whole name.
        const auto file = path.substr (path.find_last_of ('/') + 1);
        std::string error;
        ASSERT_TRUE (ReadEngineParameters (file, engines[path], error)) << error;
    }

    for (const std::uint32_t instrument :
         {0u, static_cast<std::uint32_t> (kSynthInstrument), static_cast<std::uint32_t> (kAdditiveInstrument)})
    {
        std::size_t bound = 0;
        forEachDescriptor (Description (instrument), [&] (std::uint32_t, const ParameterDescriptor& descriptor)
                           {
            // The player's own reserved parameters name no engine.
            if (! descriptor.mBinding.mTransmitToEngine || descriptor.mBinding.mProcessorId < 0)
                return;
            SCOPED_TRACE ("instrument " + std::to_string (instrument) + ", parameter " + descriptor.Name());
            ++bound;

            const auto& processor = processors().GetDescriptor (descriptor.mBinding.mProcessorId);
            const auto& params = engines[processor.mProcessorLibPath];
            const auto found = params.find (descriptor.mBinding.mProcessorParamName);
            // Inside the lambda ASSERT leaves only this visit, so the remaining parameters are
            // still checked, and found is not dereferenced when it is end().
            ASSERT_NE (found, params.end()) << "not a parameter of " << processor.mProcessorLibPath;

            const bool isData = descriptor.mData.GetType() == kType_Data;
            EXPECT_EQ (isData, found->second.isData);
            if (isData)
            {
                EXPECT_EQ (descriptor.mData.GetDataSize(), found->second.dataSize);
            }
            // An engine count of 0 makes no demand on the items, so only parameters with discrete
            // steps are compared.
            if (found->second.discreteCount > 0)
            {
                EXPECT_EQ (descriptor.Items().size(), found->second.discreteCount);
            } });
        // Without this an instrument with no bindings at all would pass, as the visitor would have
        // compared nothing.
        EXPECT_GT (bound, 0u) << "instrument " << instrument << " drives no engine parameter";
    }
}

} // namespace
} // namespace Quorvel::ResourceCheck
