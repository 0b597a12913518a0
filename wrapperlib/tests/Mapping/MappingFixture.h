#pragma once

#include <unistd.h>

#include "CLog.h"
#include "Params/MappingSelector.h"
#include "Params/ParamIdSpace.h"
#include "Params/ParamMappingMgr.h"
#include "Params/ParamValue.h"
#include "PresetManager/IPresetManager.h"
#include "Resources.h"
#include "support/DescriptionBuilder.h"
#include "support/FakeController.h"
#include "support/MappingController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Quorvel
{
namespace MappingTests
{
using namespace WrapperLib;
using TestSupport::DescriptionBuilder;
using TestSupport::FakeController;
using TestSupport::MappingController;

/** A preset manager whose mode and loading flag the test sets. */
class TestPresetManager : public JuceQuorvelLib::IPresetManager
{
public:
    bool IsLoadingPreset() const override { return mLoading; }

    void SetMode (JuceQuorvelLib::PresetDataId::Mode mode) { GetState().mCurrentPreset.id.mode = mode; }

    bool mLoading = false;
};

/** A selector widget that records the texts it is given. */
class RecordingSelector : public MappingSelector
{
public:
    RecordingSelector (std::int32_t index, bool prefix)
        : mIndex (index)
        , mPrefix (prefix)
    {
    }

    std::int32_t GetMappingIndex() const override { return mIndex; }
    bool ShowPrefix() const override { return mPrefix; }
    void UpdateText (const std::string& text) override { mText = text; }

    std::int32_t mIndex;
    bool mPrefix;
    std::string mText = "<none>";
};

/** Resources folder pointed at a folder of the test's own for its lifetime. */
class ScopedResourcesFolder
{
public:
    explicit ScopedResourcesFolder (const std::string& folder)
        : mPrevious (CSingleton<Resources>::getInstance()->GetResourcesFolder())
    {
        CSingleton<Resources>::getInstance()->SetResourcesFolder (folder);
    }

    ~ScopedResourcesFolder() { CSingleton<Resources>::getInstance()->SetResourcesFolder (mPrevious); }

private:
    std::string mPrevious;
};

/** Lets the mapping messages of levels 1 to 3 reach a LogCapture. */
inline void EnableMappingLogs()
{
    static const bool done = []
    {
        // One file per process: ctest runs test processes in parallel.
        const auto path = std::string (TF_TEST_BINARY_DIR) + "/mapping-log-" + std::to_string (::getpid()) + ".conf";
        std::ofstream (path, std::ios::trunc) << "gui debug\nparameters debug\n";
        logger().parseConfFile (path);
        return true;
    }();
    (void) done;
}

inline ParameterDescriptor Mappable (const std::string& name, const std::string& mapping, const std::string& amount,
                                     std::int32_t nbMapping, std::int32_t mappedSlot)
{
    auto d = DescriptionBuilder::Float (name, 0.0f);
    d.mMappable = true;
    d.SetMacroTargets (mapping, amount);
    d.mNbMapping = nbMapping;
    d.mMappedSlot = mappedSlot;
    d.mMapAssignable = true;
    return d;
}

inline ParameterDescriptor MappingParam (const std::string& name)
{
    auto d = DescriptionBuilder::Data (name, 4);
    const std::uint32_t none = 0xFFFFFFFFu;
    std::memcpy (d.mData.GetMutableData(), &none, 4);
    d.mIsMappingParam = true;
    return d;
}

inline ParameterDescriptor AmountParam (const std::string& name)
{
    auto d = DescriptionBuilder::Float (name, 0.5f);
    d.mIsMappingAmountParam = true;
    return d;
}

/** Slot 0: two macros (two mappings each), a map-assignable knob, three
    destinations and the mode parameters. Slots 1 and 2: an instrument with the
    destinations "Tone" and "Level" and the knob's mapping parameter. The
    mapping description is data/mapping.pref.xml; the current preset is a Multi. */
class MappingFixture : public ::testing::Test
{
protected:
    static constexpr std::uint32_t kInstrumentIndex = 2;

    MappingFixture()
        : mResources (std::string (TF_TEST_SOURCE_DIR) + "/Mapping/data")
    {
        EnableMappingLogs();

        DescriptionBuilder player (true);
        player.AddVst (Mappable ("Macro 1", "MacroDest1", "MacroAmt1", 2, 0))
            .AddVst (Mappable ("Macro 2", "MacroDest3", "MacroAmt3", 2, 0))
            .AddVst (Mappable ("Knob A", "KnobDest1", "", 1, -1))
            .AddVst (DescriptionBuilder::Float ("Cutoff", 0.5f))
            .AddVst (DescriptionBuilder::Float ("Reso", 0.5f))
            .AddVst (DescriptionBuilder::Float ("Drive", 0.5f))
            .AddVst (DescriptionBuilder::Float ("MapAssignModeOn", 0.0f))
            .AddVst (DescriptionBuilder::Float ("MapControllerTab", 0.0f))
            .AddVst (DescriptionBuilder::List ("Macro Edited", {"None", "M1", "M2"}))
            .AddVst (DescriptionBuilder::List ("MacroAssignIndex", {"Off", "1", "2"}))
            .AddVst (DescriptionBuilder::Float ("ControllerTabSelect1", 0.0f))
            .AddVst (DescriptionBuilder::Float ("ControllerTabSelect2", 0.0f))
            .AddVst (DescriptionBuilder::Float ("ControllerTabSelect3", 0.0f));
        for (int i = 1; i <= 4; ++i)
            player.AddInternal (MappingParam ("MacroDest" + std::to_string (i)));
        for (int i = 1; i <= 4; ++i)
            player.AddInternal (AmountParam ("MacroAmt" + std::to_string (i)));
        player.AddInternal (MappingParam ("KnobDest1"));
        // Holds a parameter id as a plain number, so it is not a host-visible (clamped) value.
        player.AddInternal (DescriptionBuilder::Float ("CurrentMapAssignTargetParamId", 0.0f));
        for (int i = 1; i <= 2; ++i)
        {
            auto name = DescriptionBuilder::Data ("MacroName" + std::to_string (i), 16);
            name.mIsMacroNameParam = true;
            player.AddInternal (name);
        }

        DescriptionBuilder instrument (false);
        instrument.AddVst (DescriptionBuilder::Float ("Tone", 0.5f))
            .AddVst (DescriptionBuilder::Float ("Level", 0.5f))
            .AddInternal (MappingParam ("KnobDest1"));

        mStore.Resize (kInstrumentIndex + 1);
        player.BuildInto (mStore.At (0));
        instrument.BuildInto (mStore.At (kInstrumentIndex));

        mController = std::make_unique<MappingController> (mStore);
        mController->SetSlotInstrument (1, kInstrumentIndex);
        mController->SetSlotInstrument (2, kInstrumentIndex);

        mManager = std::make_unique<ParamMappingMgr> (*mController, mController->GetInstrumentParamDescProxy());
        mController->mManager = mManager.get();
        mPresets.SetMode (JuceQuorvelLib::PresetDataId::Multi);
    }

    ~MappingFixture() override
    {
        mManager->Terminate();
        mController->mManager = nullptr;
    }

    /** What the edit controller does at initialise and for the instruments of slots 1 and 2. */
    void StartManager()
    {
        mManager->Init (&mPresets);
        mManager->InitializeSlot (0, JuceQuorvelLib::kInstrumentToneField);
        mManager->InitializeSlot (1, static_cast<JuceQuorvelLib::InstrumentId> (kInstrumentIndex));
        mManager->InitializeSlot (2, static_cast<JuceQuorvelLib::InstrumentId> (kInstrumentIndex));
    }

    std::uint32_t Id (const std::string& name, std::uint32_t slot = 0) const
    {
        std::uint32_t id = 0xFFFFFFFFu;
        EXPECT_TRUE (mController->GetInstrumentParamDescProxy().GetParamIdFromName (slot, name, id)) << name;
        return id;
    }

    float Value (const std::string& name, std::uint32_t slot = 0) const
    {
        return mController->FindParameter (Id (name, slot))->GetParamValue().GetValue();
    }

    /** A user's edit of a parameter (host origin). */
    void Set (const std::string& name, float value, std::uint32_t slot = 0)
    {
        mController->SetParamFromX (kControllerIdHost, Id (name, slot), ParamValue (value));
    }

    /** Writes a mapping parameter's stored destination as a preset load does. */
    void StoreMapping (const std::string& mappingParam, std::uint32_t stored, std::uint32_t slot = 0)
    {
        ParamValue value;
        value.InitData (4);
        std::memcpy (value.GetMutableData(), &stored, 4);
        mController->SetParamFromX (kControllerIdPreset, Id (mappingParam, slot), value);
    }

    std::uint32_t Stored (const std::string& mappingParam, std::uint32_t slot = 0) const
    {
        std::uint32_t stored = 0;
        std::memcpy (&stored, mController->FindParameter (Id (mappingParam, slot))->GetParamValue().GetData(), 4);
        return stored;
    }

    /** The VST index of a parameter in its slot. */
    std::uint32_t Index (const std::string& name, std::uint32_t slot = 0) const
    {
        return ParamIdSpace::GetSlotParamIndex (Id (name, slot));
    }

    ScopedResourcesFolder mResources;
    InstrumentParamDescArray mStore;
    std::unique_ptr<MappingController> mController;
    TestPresetManager mPresets;
    std::unique_ptr<ParamMappingMgr> mManager;
};

} // namespace MappingTests
} // namespace Quorvel
