/*
 * Obtains the same parameter description twice, once by loading description text and once by
 * building it in code, and compares the two lists position by position. It does so for a player
 * and for an instrument, which take different routes through the loader. Other tests that rely on
 * DescriptionBuilder depend on this match, so a change in the order of either side has to be made
 * in both.
 */
#include "DescriptionTestSupport.h"

#include "support/DescriptionBuilder.h"

namespace Quorvel::WrapperLib::DescriptionTesting
{
namespace
{
using ReaderOrder = DescriptionTest;

/** The test builder lays descriptions out by hand for tests that need no file;
    the reader must produce the same lists, in the same order, from the same parameters. */
TEST_F (ReaderOrder, MatchesTheTestBuilder)
{
    for (const bool isPlayer : {true, false})
    {
        SCOPED_TRACE (isPlayer ? "player" : "instrument");
        DocumentParts parts;
        parts.vst = R"(<param name="Gain" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>
<param name="VST3_CtrlModWheel" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";
        parts.internal += R"(<param name="Scratch" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>)";
        const std::vector<std::string> controllers{"Keys 49"};

        const std::uint32_t index = isPlayer ? 0 : 2;
        if (isPlayer)
        {
            ASSERT_EQ (load (parts.text(), index, controllers), 0);
        }
        else
        {
            // This document names no processors, so "main", which the parameters refer to, is
            // registered by hand. That has to follow the reset, which empties the registry.
            parts.processors.clear();
            ResetDescriptionState();
            ProcessorDescriptors::getInstance()->AddDescriptor ("engines/libmainengine.so", "main", true);
            mPath = WriteDescription (parts.text());
            ContentLoader loader (index, controllers);
            ASSERT_EQ (loader.CheckAndGetContent (mPath), 0);
        }
        const auto& read = entry (index);

        InstrumentParamDesc built;
        // Parameters are added in the order in which the document lists them, with the same
        // controllers as the loader was given.
        TestSupport::DescriptionBuilder (isPlayer)
            .AddVst (TestSupport::DescriptionBuilder::Float ("Gain"))
            .AddVst (TestSupport::DescriptionBuilder::Float ("VST3_CtrlModWheel"))
            .AddInternal (TestSupport::DescriptionBuilder::Float ("Scratch"))
            .WithHardwareControllers (controllers)
            .BuildInto (built);

        // Sizes are asserted first because the loops run to the size of the read list and use the
        // same index on the built one.
        ASSERT_EQ (read.GetVstParametersSize(), built.GetVstParametersSize());
        ASSERT_EQ (read.GetInternalParametersSize(), built.GetInternalParametersSize());
        for (std::uint32_t i = 0; i < read.GetVstParametersSize(); ++i)
            ASSERT_EQ (read.GetDescriptor (i).Name(), built.GetDescriptor (i).Name()) << "vst " << i;
        // Internal parameters are addressed with the top bit set: index 2 becomes 0x80000002.
        for (std::uint32_t i = 0; i < read.GetInternalParametersSize(); ++i)
            ASSERT_EQ (read.GetDescriptor (i | 0x80000000u).Name(), built.GetDescriptor (i | 0x80000000u).Name())
                << "internal " << i;
        if (isPlayer)
        {
            EXPECT_EQ (read.GetFirstMIDICCHelperVstIndex(), built.GetFirstMIDICCHelperVstIndex());
        }
    }
}

} // namespace
} // namespace Quorvel::WrapperLib::DescriptionTesting
