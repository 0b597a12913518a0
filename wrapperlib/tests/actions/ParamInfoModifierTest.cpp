/*
 * Runs a modifier built from XML against a fake controller. A change of the source parameter
 * selects one of the child elements, whose name and default become the title and reset value of
 * the destination parameter. The fixture describes the parameters, parses the XML and resolves
 * names to ids; the tests then change the source and read the destination. Bad XML has to fail
 * during creation and leave nothing registered.
 */
#include "actions/ParamInfoModifier.h"
#include "CException.h"
#include "Params/ParamIdSpace.h"
#include "support/DescriptionBuilder.h"
#include "support/FakeController.h"
#include "TestSupport/LogCapture.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::DescriptionBuilder;
using Quorvel::TestSupport::FakeController;
using Quorvel::TestSupport::LogCapture;

namespace
{
/** A mode selector with three items and a knob it renames, in the player's description. */
class ParamInfoModifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One slot has to exist before store[0] can be filled.
        store.Resize (1);
        // The host-visible parameters get their ids in this order, Mode 0 and Amount 1, which
        // kMode and kAmount rely on.
        DescriptionBuilder (true)
            .AddVst (DescriptionBuilder::List ("Mode", {"Filter", "Drive", "Echo"}))
            .AddVst (DescriptionBuilder::Float ("Amount"))
            .AddInternal (DescriptionBuilder::List ("Hidden Mode", {"A", "B"}))
            .AddInternal (DescriptionBuilder::Float ("Hidden Knob"))
            .BuildInto (store[0]);
        controller = std::make_unique<FakeController> (store);
    }

    // Parses the XML and hands the caller a modifier it owns. If creation throws, the exception
    // passes straight through to the test.
    std::unique_ptr<ParamInfoModifier> create (const std::string& xml)
    {
        // The parser works on these characters in place and its nodes point into them, so both
        // text and document are members that outlive this call. The next call replaces them.
        text = xml;
        document = std::make_unique<XmlDocument>();
        document->parse<0> (text.data());
        // An unknown name becomes the invalid id instead of an error here; refusing it is left to
        // Create, as the malformed cases show.
        const auto resolver = [this] (const std::string& name) -> unsigned int
        {
            std::uint32_t id = 0;
            return controller->GetInstrumentParamDescProxy().GetSlotParamIdFromName (0, name, id)
                ? id
                : ParamIdSpace::kInvalidParamId;
        };
        return std::unique_ptr<ParamInfoModifier> (
            ParamInfoModifier::Create (document->first_node(), "param_info_modifier", resolver, controller.get()));
    }

    void setMode (float value, ControllerId origin = kControllerIdHost)
    {
        controller->SetVstValue (kMode, value, origin);
    }

    const std::string& amountTitle() const { return controller->FindParameter (kAmount)->GetTitle(); }
    float amountReset() const { return controller->FindParameter (kAmount)->GetResetValue(); }

    static constexpr std::uint32_t kMode = 0;
    static constexpr std::uint32_t kAmount = 1;

    // Members are destroyed in reverse order: the document goes before the text it points into,
    // and the controller before the store it was built on.
    InstrumentParamDescArray store;
    std::unique_ptr<FakeController> controller;
    std::string text;
    std::unique_ptr<XmlDocument> document;
};

// One child for each item of Mode, in the same order. The second default is not a number and gives
// 0, the third is absent and gives 0.5. The type attribute can hold any text, and other tests
// leave it out.
const char* const kModeXml = "<param_info_modifier type=\"anything\" src=\"Mode\" dest=\"Amount\">"
                             "<child name=\"Cutoff\" defaultvalnorm=\"0.25\"/>"
                             "<child name=\"Gain\" defaultvalnorm=\"not a number\"/>"
                             "<child name=\"Time\"/>"
                             "</param_info_modifier>";
} // namespace

TEST_F (ParamInfoModifierTest, ModeSelectorRenamesTheKnob)
{
    auto modifier = create (kModeXml);
    ASSERT_EQ (3u, modifier->GetChildren().size());
    // The source comes first, then the destination.
    EXPECT_EQ ((std::vector<std::uint32_t>{kMode, kAmount}), modifier->GetIds());
    EXPECT_EQ ("Amount", amountTitle()); // nothing is written at creation

    struct Case
    {
        float value;
        const char* title;
        float reset;
    };
    // With three items the step fits the value times 2, rounded down: 0.49 gives 0.98 and step 0,
    // 0.5 gives step 1, 0.999 gives 1.998 and still step 1. Only 1.0 reaches step 2.
    const Case cases[] = {{0.0f, "Cutoff", 0.25f}, {0.49f, "Cutoff", 0.25f}, {0.5f, "Gain", 0.0f}, {0.999f, "Gain", 0.0f}, {1.0f, "Time", 0.5f}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        setMode (c.value);
        EXPECT_EQ (c.title, amountTitle());
        EXPECT_EQ (c.reset, amountReset());
    }

    // Each change of title told the host once; 0.49 and 0.999 changed nothing.
    EXPECT_EQ ((std::vector<std::int32_t>{16, 16, 16}), controller->mRestartFlags);

    // A value only shown to listeners renames all the same.
    controller->FindParameter (kMode)->NotifyFakeValue (ParamValue (0.0f), kControllerIdHardwareDisplay);
    EXPECT_EQ ("Cutoff", amountTitle());
}

TEST_F (ParamInfoModifierTest, OtherParametersAndDeletionLeaveTheKnobAlone)
{
    auto modifier = create (kModeXml);
    setMode (1.0f);
    // Amount is one of the modifier's ids, but only a change of the source may rename; a value of
    // 0 taken for the mode would bring "Cutoff".
    controller->SetVstValue (kAmount, 0.0f, kControllerIdHost);
    EXPECT_EQ ("Time", amountTitle());

    // Deleting the modifier ends its reaction to Mode. The last title stays and is not set back to
    // "Amount".
    modifier.reset();
    setMode (0.0f);
    EXPECT_EQ ("Time", amountTitle());
}

TEST_F (ParamInfoModifierTest, StepIsLimitedToTheChildrenGiven)
{
    // Three items but one child: every step writes that child, nothing is read past it.
    auto modifier = create ("<param_info_modifier src=\"Mode\" dest=\"Amount\"><child name=\"Only\"/></param_info_modifier>");
    // 1.0 means step 2 of the three items, which has to be brought down to index 0, the only
    // child.
    setMode (1.0f);
    EXPECT_EQ ("Only", amountTitle());

    // 5.0 lies outside the normalized range of 0 to 1 and would give a step far beyond both items
    // and children.
    controller->FindParameter (kMode)->NotifyFakeValue (ParamValue (5.0f), kControllerIdHardwareDisplay);
    EXPECT_EQ ("Only", amountTitle());

    // No child at all: nothing to write.
    auto empty = create ("<param_info_modifier src=\"Mode\" dest=\"Amount\"></param_info_modifier>");
    // An element without children is accepted at creation, unlike one with a wrong child, so the
    // change of value has to cope with an empty list.
    setMode (0.0f);
    EXPECT_EQ ("Only", amountTitle());
}

TEST_F (ParamInfoModifierTest, InternalDestinationIsRenamedWithoutTellingTheHost)
{
    auto modifier = create ("<param_info_modifier src=\"Hidden Mode\" dest=\"Hidden Knob\">"
                            "<child name=\"One\"/><child name=\"Two\"/></param_info_modifier>");
    // The fixed ids of the fixture cover only the host-visible parameters, so the internal ones
    // are looked up by name.
    std::uint32_t source = 0;
    std::uint32_t destination = 0;
    ASSERT_TRUE (controller->GetInstrumentParamDescProxy().GetParamIdFromName (0, "Hidden Mode", source));
    ASSERT_TRUE (controller->GetInstrumentParamDescProxy().GetParamIdFromName (0, "Hidden Knob", destination));

    const float one = 1.0f;
    // The value goes in as raw bytes, 4 for one float. With two items 1.0 is step 1, the second
    // child.
    controller->SetInternalValue (source, 4, &one, kControllerIdPlugIn);
    EXPECT_EQ ("Two", controller->FindParameter (destination)->GetTitle());
    // The host does not know internal parameters, so the flag 16 seen for Amount must not appear.
    EXPECT_TRUE (controller->mRestartFlags.empty());
}

TEST_F (ParamInfoModifierTest, MalformedElementsAreRefused)
{
    LogCapture logs;
    // In order: no source, no destination, unknown source, unknown destination, a child element
    // with the wrong name, a child without a name.
    const char* const refused[] = {
        "<param_info_modifier dest=\"Amount\"><child name=\"A\"/></param_info_modifier>",
        "<param_info_modifier src=\"Mode\"><child name=\"A\"/></param_info_modifier>",
        "<param_info_modifier src=\"Nothing\" dest=\"Amount\"><child name=\"A\"/></param_info_modifier>",
        "<param_info_modifier src=\"Mode\" dest=\"Nothing\"><child name=\"A\"/></param_info_modifier>",
        "<param_info_modifier src=\"Mode\" dest=\"Amount\"><kid name=\"A\"/></param_info_modifier>",
        "<param_info_modifier src=\"Mode\" dest=\"Amount\"><child/></param_info_modifier>",
    };

    for (const auto* xml : refused)
    {
        SCOPED_TRACE (xml);
        EXPECT_THROW (create (xml), CException);
    }

    // Nothing stayed registered: changing the mode renames nothing.
    setMode (1.0f);
    // A modifier left behind by any of the refused elements would have written "A" here.
    EXPECT_EQ ("Amount", amountTitle());

    try
    {
        create ("<param_info_modifier src=\"Mode\" dest=\"Amount\"><kid/></param_info_modifier>");
        // Reached only if create returns, so a missing exception cannot pass unnoticed.
        FAIL();
    }
    catch (const CException& e)
    {
        // The message has to name the offending element. Searching for the part allows other text
        // around it.
        EXPECT_NE (std::string::npos, std::string (e.what()).find ("[DISCRETE PARAM CONVERTER] Unknown node kid"));
    }
}

TEST_F (ParamInfoModifierTest, SourceWithoutParameterObjectLeavesCreate)
{
    // A name the resolver knows but the controller has no object for (an emptied slot, say).
    text = "<param_info_modifier src=\"Mode\" dest=\"Amount\"><child name=\"A\"/></param_info_modifier>";
    // Parsed by hand because create always uses the controller's own names, and this test needs a
    // resolver that gives out an id without a parameter.
    document = std::make_unique<XmlDocument>();
    document->parse<0> (text.data());
    const auto resolver = [] (const std::string&) -> unsigned int
    { return 59999; };
    // The id itself looks valid, so the failure comes from looking up the parameter and is a
    // std::out_of_range, not the CException of malformed XML.
    EXPECT_THROW (ParamInfoModifier::Create (document->first_node(), "", resolver, controller.get()), std::out_of_range);
}
