#include "DemoPresetRecipes.h"
#include "ResourceCheckSupport.h"

#include "Params/ParamValueType.h"
#include "Preset/DefaultPreset.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <unistd.h>

namespace Quorvel::ResourceCheck
{
namespace
{
namespace fs = std::filesystem;
using JuceQuorvelLib::PresetData;

std::string fileBytes (const fs::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return {std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>()};
}

/** A copy of the committed presets: reading repairs a name that disagrees with its
    file by rewriting the file, and that must never touch the source tree. */
class DemoPresets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = fs::path (TF_TEST_BINARY_DIR) / ("demo-presets-" + std::to_string (::getpid()));
        copyCommittedPresets();
    }

    void copyCommittedPresets()
    {
        fs::remove_all (mFolder);
        fs::copy (DemoPresetsFolder(), mFolder, fs::copy_options::recursive);
    }

    void TearDown() override { fs::remove_all (mFolder); }

    std::string pathOf (const DemoPreset& preset) const
    {
        return preset.data.id.GetFilePath ((mFolder / preset.instrumentFolder).string());
    }

    fs::path mFolder;
};

// Regenerating the files after a recipe changed (then commit them):
//   TF_WRITE_DEMO_PRESETS=<source>/resources/presets resources_check_tests --gtest_filter='DemoPresets.*'
TEST_F (DemoPresets, CommittedFilesReadBackAsTheirRecipes)
{
    const auto recipes = MakeDemoPresets();

    if (const char* target = std::getenv ("TF_WRITE_DEMO_PRESETS"))
    {
        for (const auto& recipe : recipes)
            ASSERT_TRUE (recipe.data.SaveToFile (std::string (target) + "/" + recipe.instrumentFolder));
        copyCommittedPresets();
    }

    std::set<std::string> expectedFiles;
    for (const auto& recipe : recipes)
    {
        SCOPED_TRACE (recipe.data.id.name);
        const auto path = pathOf (recipe);
        expectedFiles.insert (path);

        const auto before = fileBytes (path);
        PresetData read;
        ASSERT_TRUE (PresetData::ReadPresetFile (path, read, true)) << path;
        EXPECT_EQ (read, recipe.data);
        EXPECT_EQ (read.floatValues.size(), recipe.data.floatValues.size());
        EXPECT_EQ (read.dataValues, recipe.data.dataValues);
        EXPECT_EQ (fileBytes (path), before) << "the file's name or pack disagrees with its content";
    }

    // Nothing in the folder that no recipe accounts for, besides the featured list.
    expectedFiles.insert ((mFolder / JuceQuorvelLib::GetPresetFeaturedFilename()).string());
    for (const auto& entry : fs::recursive_directory_iterator (mFolder))
    {
        if (entry.is_regular_file())
        {
            EXPECT_EQ (expectedFiles.count (entry.path().string()), 1u) << entry.path();
        }
    }
}

// A fresh instance loads the product's default preset; the set's featured list
// names a player preset that plays the synthesiser, and one for the synthesiser.
TEST_F (DemoPresets, FeaturedListNamesPlayingDefaultPresets)
{
    const auto featured = (mFolder / JuceQuorvelLib::GetPresetFeaturedFilename()).string();
    const auto player = WrapperLib::GetDefaultPreset (WrapperLib::kDefaultPresetProduct, featured, mFolder.string());
    EXPECT_EQ (player, "Tone Field 2/Factory/Demo/Saw Lead");

    PresetData read;
    ASSERT_TRUE (WrapperLib::LoadDefaultPresetIntoPresetData (player, mFolder.string(), read));
    EXPECT_EQ (read.id.instrument, JuceQuorvelLib::kInstrumentToneField);
    EXPECT_EQ (read.GetInstrumentId (1), kSynthInstrument);

    const auto synth = JuceQuorvelLib::GetStandardFolderName (kSynthInstrument);
    EXPECT_EQ (WrapperLib::GetDefaultPreset (synth, featured, mFolder.string()), synth + "/Factory/Demo/Bright Saw");
}

/** The description that holds a stored value name, and the name inside it. */
std::pair<std::uint32_t, std::string> ownerOf (const PresetData& preset, const std::string& valueName)
{
    if (preset.id.instrument != JuceQuorvelLib::kInstrumentToneField)
        return {static_cast<std::uint32_t> (preset.id.instrument), valueName};

    for (std::uint32_t slot = 1; slot <= 2; ++slot)
    {
        const auto prefix = JuceQuorvelLib::GetSlotPrefix (slot);
        if (valueName.compare (0, prefix.size(), prefix) == 0)
            return {static_cast<std::uint32_t> (preset.GetInstrumentId (slot)), valueName.substr (prefix.size())};
    }
    return {0, valueName};
}

/** The descriptor of a value a preset stores under name, checked to be a
    preset parameter of its instrument and of the given type; null (a failure)
    when the instrument has no such parameter. */
const WrapperLib::ParameterDescriptor* storedDescriptor (const PresetData& preset, const std::string& name,
                                                         WrapperLib::ParamValueType type)
{
    const auto [instrument, parameter] = ownerOf (preset, name);
    const auto id = ParamIdFromName (instrument, parameter);
    if (id == 0xFFFFFFFFu)
    {
        ADD_FAILURE() << name << " is no parameter of its instrument";
        return nullptr;
    }
    const auto& descriptor = Description (instrument).GetDescriptor (id);
    EXPECT_EQ (descriptor.mData.GetType(), type) << name;
    EXPECT_TRUE (descriptor.HasFlags (WrapperLib::ParameterDescriptor::kFlagSavedInPreset)) << name;
    return &descriptor;
}

TEST (DemoPresetValues, EveryStoredValueIsAPresetParameterOfItsInstrumentWithTheRightSize)
{
    LoadDescriptionsOnce();
    for (const auto& recipe : MakeDemoPresets())
    {
        SCOPED_TRACE (recipe.data.id.name);
        for (const auto& [name, value] : recipe.data.floatValues)
        {
            storedDescriptor (recipe.data, name, WrapperLib::kType_Float);
            EXPECT_GE (value, 0.0f) << name;
            EXPECT_LE (value, 1.0f) << name;
        }
        for (const auto& [name, bytes] : recipe.data.dataValues)
        {
            if (const auto* descriptor = storedDescriptor (recipe.data, name, WrapperLib::kType_Data))
            {
                EXPECT_EQ (descriptor->mData.GetDataSize(), bytes.size()) << name;
            }
        }
    }
}

} // namespace
} // namespace Quorvel::ResourceCheck
