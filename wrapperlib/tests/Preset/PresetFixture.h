/*
 * Gives each test a working preset manager: a configured logger with its output captured, a small
 * store of parameter descriptions, a fake controller over that store and a temporary presets root.
 * SetUp builds them in order of need, store before host before manager, and TearDown lets go of
 * manager, host and capture in reverse. The helpers build single and product presets and save them
 * below the same root. A derived fixture with its own SetUp or TearDown must call the ones here
 * too.
 */
#pragma once

#include "CLog.h"
#include "FakePresetManagerHost.h"
#include "Params/InstrumentParamDescArray.h"
#include "Preset/PresetManager.h"
#include "support/DescriptionBuilder.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace Quorvel
{
namespace TestSupport
{
/** The plug-in preset manager over a fake controller, with JUCE's message
    manager (this thread is the message thread) and every log line of the
    preset categories captured. The store holds the player (index 0) and the
    instruments 2 (Corvasse: "Cutoff"), 3 (Pellane: "Drive", a 32-byte "Wave")
    and 13 (Gredle: "Voice1_Cut" .. "Voice12_Cut" of parts 0 .. 11). */
class PresetManagerFixture : public ::testing::Test
{
protected:
    static WrapperLib::ParameterDescriptor loadingParameter (const std::string& name)
    {
        auto descriptor = DescriptionBuilder::Float (name, 0.0f);
        // Assigned, not combined, so this replaces whatever flags the builder had set.
        descriptor.mFlags = WrapperLib::ParameterDescriptor::kFlagTransmittedToProcessor;
        return descriptor;
    }

    void SetUp() override
    {
        // The logger is one instance for the whole process, so what an earlier test left is
        // dropped before this test's levels are read.
        CSingleton<CLog>::destroyInstance();
        mConf.write ("log.conf", "preset debug\naudio_engine debug\ninit debug\ngui debug\n");
        logger().parseConfFile (mConf.file ("log.conf"));
        mLog = std::make_unique<LogCapture>();

        // The instrument id is the index into the store, so 14 entries are needed to reach 13.
        // Indices not built below stay as Resize leaves them.
        mStore.Resize (14);
        DescriptionBuilder (true)
            .AddVst (DescriptionBuilder::Float ("Volume", 0.5f))
            .AddInternal (loadingParameter ("PresetLoading"))
            .AddInternal (loadingParameter ("BuildNumber"))
            .AddInternal (loadingParameter ("PresetMode"))
            .AddInternal (loadingParameter ("EngineLoading"))
            .BuildInto (mStore[0]);
        DescriptionBuilder (false)
            .AddVst (DescriptionBuilder::Float ("Cutoff", 0.5f))
            .AddInternal (loadingParameter ("PresetLoading"))
            .AddInternal (loadingParameter ("PresetMode"))
            .BuildInto (mStore[2]);
        DescriptionBuilder (false)
            .AddVst (DescriptionBuilder::Float ("Drive", 0.5f))
            .AddInternal (DescriptionBuilder::Data ("Wave", 32))
            .BuildInto (mStore[3]);

        DescriptionBuilder gredle (false);
        for (int part = 0; part < 12; ++part)
        {
            auto descriptor = DescriptionBuilder::Float ("Voice" + std::to_string (part + 1) + "_Cut", 0.5f);
            descriptor.mSingleId = part;
            gredle.AddVst (descriptor);
        }
        gredle.BuildInto (mStore[13]);

        mHost = std::make_unique<FakePresetManagerHost> (mStore);
        mManager = std::make_unique<WrapperLib::PresetManager> (*mHost, mHost.get());
        mManager->SetPresetsRoot (mRoot.path());
    }

    void TearDown() override
    {
        // The manager was given the host by reference and by pointer, so it must go while the host
        // still exists.
        mManager.reset();
        mHost.reset();
        mLog.reset();
        CSingleton<CLog>::destroyInstance();
    }

    /** The global id of a parameter name in a slot (fails the test when unknown). */
    std::uint32_t id (std::uint32_t slot, const std::string& name) const
    {
        std::uint32_t paramId = 0;
        // ASSERT would not compile in a function that returns a value, so an unknown name records
        // a failure and the id stays 0.
        EXPECT_TRUE (mHost->GetInstrumentParamDescProxy().GetParamIdFromName (slot, name, paramId)) << name;
        return paramId;
    }

    std::uint32_t optionalId (WrapperLib::OptionalParamIds::Optional which, std::uint32_t slot = 0) const
    {
        std::uint32_t paramId = 0;
        EXPECT_TRUE (mHost->GetOptionalParamId (which, paramId, slot));
        return paramId;
    }

    /** A single-instrument preset with one float value. */
    static JuceQuorvelLib::PresetData makeSingle (const std::string& pack, const std::string& name,
                                                  JuceQuorvelLib::InstrumentId instrument,
                                                  const std::string& valueName, float value)
    {
        JuceQuorvelLib::PresetData preset;
        preset.id = JuceQuorvelLib::PresetDataId (pack, name, "Lead", "Ann", JuceQuorvelLib::PresetDataId::Single);
        preset.id.instrument = instrument;
        // The name has no slot prefix here; converting the preset to a slot adds it.
        preset.floatValues[valueName] = value;
        return preset;
    }

    /** A product Multi holding a in slot 1 and b in slot 2, with a slot-0 value. */
    static JuceQuorvelLib::PresetData makeProduct (const JuceQuorvelLib::PresetData& a,
                                                   const JuceQuorvelLib::PresetData& b)
    {
        using JuceQuorvelLib::PresetData;
        // Works on copies, so a and b stay as they were. After conversion "Cutoff" in slot 1 is
        // "_Slot1_Cutoff" and "Drive" in slot 2 is "_Slot2_Drive", so the values merge without
        // clashing even when both presets use the same instrument.
        PresetData product = a;
        PresetData::ConvertPresetToTonefieldSlot (product, 1, JuceQuorvelLib::PresetDataId::Multi);
        PresetData second = b;
        PresetData::ConvertPresetToTonefieldSlot (second, 2, JuceQuorvelLib::PresetDataId::Multi);
        // Children are indexed from 0 and slots from 1, so slot 2 is children[1]. The merge below
        // is for values, so the child and its group are copied separately.
        product.children[1] = second.children[1];
        product.childGroups[1] = second.childGroups[1];
        PresetData::AddFloatAndDataValues (product, second);
        // Slot 0 is the player itself, whose value names carry no prefix.
        product.floatValues["Volume"] = 0.9f;
        product.id.name = "Both";
        product.id.pack = "Products";
        return product;
    }

    /** Saves preset below the presets root and answers its file. */
    std::string store (const JuceQuorvelLib::PresetData& preset) const
    {
        const std::string folder = mRoot.path() + "/" + JuceQuorvelLib::GetStandardFolderName (preset.id.instrument);
        EXPECT_TRUE (preset.SaveToFile (folder));
        return preset.id.GetFilePath (folder);
    }

    // Declared first, so it is built before and destroyed after the other members; JUCE timers
    // need its message manager.
    juce::ScopedJuceInitialiser_GUI mJuce;
    TemporaryFolder mConf;
    TemporaryFolder mRoot;
    std::unique_ptr<LogCapture> mLog;
    WrapperLib::InstrumentParamDescArray mStore;
    std::unique_ptr<FakePresetManagerHost> mHost;
    std::unique_ptr<WrapperLib::PresetManager> mManager;
};

} // namespace TestSupport
} // namespace Quorvel
