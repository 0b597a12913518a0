// The demo set's macros as a host and the mapping manager meet them: eight
// automatable player parameters, each with the mapping and amount parameters
// it names in both descriptions (the player's for multis, the synthesiser's for
// a single), and destinations that are parameters of the synthesiser.

#include "DemoPresetRecipes.h"
#include "ResourceCheckSupport.h"

#include "Params/MappingDescription.h"
#include "Params/ParamIdSpace.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace Quorvel;
using namespace Quorvel::ResourceCheck;
using namespace Quorvel::WrapperLib;

namespace
{
constexpr int kNbMacros = 8;
// The enum value of the synthesiser's instrument serves directly as its index into the loaded
// descriptions, while the player sits at index 0.
constexpr auto kSynthIndex = static_cast<std::uint32_t> (kSynthInstrument);

// Linear search by exact name, host parameters first and then internal ones, so a name present in
// both groups resolves to the host parameter. The pointer refers into the description passed in
// and is null when neither group has the name, which callers must check before using it.
const ParameterDescriptor* findByName (const InstrumentParamDesc& desc, const std::string& name)
{
    for (std::uint32_t i = 0; i < desc.GetVstParametersSize(); ++i)
        if (desc.GetDescriptor (i).Name() == name)
            return &desc.GetDescriptor (i);
    // Internal parameters are counted from 0 like the host ones, and the flag or-ed into the index
    // selects their group.
    for (std::uint32_t i = 0; i < desc.GetInternalParametersSize(); ++i)
        if (desc.GetDescriptor (i | ParamIdSpace::kInternalFlag).Name() == name)
            return &desc.GetDescriptor (i | ParamIdSpace::kInternalFlag);
    return nullptr;
}

// An index past the host parameters gives an empty string, which the preset test below uses as its
// sign of a bad index.
std::string synthVstName (std::uint32_t index)
{
    const auto& synth = Description (kSynthIndex);
    return index < synth.GetVstParametersSize() ? synth.GetDescriptor (index).Name() : std::string();
}
} // namespace

TEST (DemoMacros, EightAutomatableMacrosWithTheirMappingParameters)
{
    // A failed load ends the test here, before any description is searched.
    ASSERT_EQ (LoadDescriptionsOnce().productResult, 0);
    ASSERT_EQ (LoadDescriptionsOnce().synthResult, 0);
    const auto& player = Description (0);
    const auto& synth = Description (kSynthIndex);

    for (int m = 1; m <= kNbMacros; ++m)
    {
        const auto name = "Macro " + std::to_string (m);
        SCOPED_TRACE (name);
        const auto* macro = findByName (player, name);
        ASSERT_NE (macro, nullptr);
        EXPECT_TRUE (macro->mMappable);
        EXPECT_EQ (macro->mNbMapping, 2);
        EXPECT_EQ (macro->mVstFlags & 1, 1) << "automatable";
        EXPECT_EQ (macro->UnitText(), "%");
        // Searching backwards from position 0 makes this a starts-with test; macro 3 must show a
        // name that begins with "M3 ".
        EXPECT_EQ (macro->DisplayName().rfind ("M" + std::to_string (m) + " ", 0), 0u) << macro->DisplayName();
        // Passes when the transmit flag is off or the engine name is the do-not-transmit marker;
        // either one keeps the macro's own value away from the engine.
        EXPECT_FALSE (macro->mBinding.mTransmitToEngine && macro->mBinding.mProcessorParamName != SBindingInfo::DONT_TRANSMIT_TO_ENGINE);

        for (int k = 0; k < 2; ++k)
        {
            // Each macro owns two consecutive numbers: macro 1 has 1 and 2, macro 3 has 5 and 6,
            // macro 8 has 15 and 16.
            const auto index = std::to_string (2 * m - 1 + k);
            for (const auto* desc : {&player, &synth})
            {
                const auto* mapping = findByName (*desc, "MacroDest" + index);
                ASSERT_NE (mapping, nullptr) << index;
                EXPECT_TRUE (mapping->mIsMappingParam);
                // Four bytes hold one 32-bit parameter index, the form in which the preset recipes
                // store a destination.
                EXPECT_EQ (mapping->mData.GetDataSize(), 4u);
                const auto* amount = findByName (*desc, "MacroAmt" + index);
                ASSERT_NE (amount, nullptr) << index;
                EXPECT_TRUE (amount->mIsMappingAmountParam);
            }
        }
        // The macro itself names only the first number of its pair, so macro 3 answers MacroDest5
        // and MacroAmt5.
        EXPECT_EQ (macro->MappingParamName(), "MacroDest" + std::to_string (2 * m - 1));
        EXPECT_EQ (macro->AmountParamName(), "MacroAmt" + std::to_string (2 * m - 1));
    }
}

TEST (DemoMacros, DefaultDestinationsAreParametersOfTheSynthesiser)
{
    ASSERT_EQ (LoadDescriptionsOnce().synthResult, 0);
    std::ifstream file (ResourcePath ("mapping.pref.xml"), std::ios::binary);
    ASSERT_TRUE (file.good());
    std::stringstream text;
    text << file.rdbuf();
    // The parser works in place: it writes into this buffer and its nodes point into it, so the
    // text must be mutable and outlive the document.
    auto content = text.str();
    rapidxml::xml_document<> document;
    document.parse<0> (content.data());
    const auto* root = document.first_node ("rootnode");
    ASSERT_NE (root, nullptr);

    std::vector<SMappingParamInfo> families;
    ASSERT_TRUE (MappingDescription::LoadMappedParams (*root, std::string(), families));
    ASSERT_EQ (families.size(), 1u);
    const auto& family = families[0];
    EXPECT_EQ (family.mName, "MacroDest");
    EXPECT_TRUE (family.mDefaultMapping);
    EXPECT_EQ (family.mDestSlot, 1);
    // One page per controller tab, the multi's (0) and the single's (1): in a
    // multi the synthesiser's own mapping parameters must not add the macro again.
    EXPECT_EQ (family.mMappingType, SMappingParamInfo::kMappingSlot);
    ASSERT_EQ (family.mPages.size(), 2u);
    // Because both pages are equal, the checks below need to look only at page 0.
    EXPECT_EQ (family.mPages[0], family.mPages[1]) << "a macro does the same in a single and in a multi";
    // Two per macro, taken in order by MacroDest1..16.
    ASSERT_EQ (family.mPages[0].size(), 2u * kNbMacros);
    EXPECT_EQ (family.mPages[0][0].first, "Cutoff") << "macro 1 opens with the filter";

    for (const auto& [destination, selectable] : family.mPages[0])
    {
        // The lookup also accepts internal parameters, so finding the name is not enough; the
        // identifier check after it requires a host parameter.
        const auto* descriptor = findByName (Description (kSynthIndex), destination);
        ASSERT_NE (descriptor, nullptr) << destination;
        EXPECT_FALSE (ParamIdSpace::IsInternal (ParamIdFromName (kSynthIndex, destination))) << destination;
        EXPECT_FALSE (descriptor->mIsDiscrete) << destination << ": a macro glides, a list would jump";
    }
}

TEST (DemoMacros, APresetThatMapsMacroOneElsewhereNamesASynthesiserParameter)
{
    ASSERT_EQ (LoadDescriptionsOnce().synthResult, 0);
    // The recipes store a bare number, 6, so inserting or reordering synthesiser parameters would
    // silently move the mapping to another one. This ties the number to its name.
    EXPECT_EQ (synthVstName (static_cast<std::uint32_t> (kPluckBassMacro1Index)), "Decay");

    int mapped = 0;
    for (const auto& preset : MakeDemoPresets())
        for (const auto& [name, bytes] : preset.data.dataValues)
            if (name.find ("MacroDest") != std::string::npos)
            {
                SCOPED_TRACE (preset.data.id.name + ": " + name);
                ASSERT_EQ (bytes.size(), 4u);
                // The size check above makes the four-byte copy valid. The recipe writes the
                // lowest byte first, so 6 is stored as 06 00 00 00 and reads back as 6 on a
                // little-endian host.
                std::int32_t index = -1;
                std::memcpy (&index, bytes.data(), 4);
                // A negative index turns into a huge unsigned one, falls outside the host
                // parameters and fails here as an empty name.
                EXPECT_FALSE (synthVstName (static_cast<std::uint32_t> (index)).empty());
                ++mapped;
            }
    // Without a minimum the test would pass when no preset stored a mapping at all.
    EXPECT_GE (mapped, 2) << "the bass alone and in the layer";
}
