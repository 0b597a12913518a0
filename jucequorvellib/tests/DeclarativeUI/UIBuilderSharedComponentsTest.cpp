#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"

#include "DeclarativeUI/MultiModulationsCache.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/controls/ColorSelector.h"
#include "widgets/containers/ParamTooltipManager.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// Puts the name of its display before each record, so the trace tells whether a tooltip went to
// the bubble or to the message manager.
class FakeTooltips : public ITextTooltipRecorder
{
public:
    FakeTooltips (std::string display, std::vector<std::string>& trace)
        : mDisplay (std::move (display))
        , mTrace (trace)
    {
    }
    void RecordComponent (SmartComponent* component, SmartComponent*) override
    {
        mTrace.push_back (mDisplay + " records " + component->getName().toStdString());
    }

private:
    std::string mDisplay;
    // Refers to the factory's trace, so the factory has to outlive the recorders.
    std::vector<std::string>& mTrace;
};

class MessageManagerStandIn : public SmartComponent
{
public:
    explicit MessageManagerStandIn (std::vector<std::string>& trace)
        : SmartComponent ("Message Manager")
        , mTrace (trace)
    {
    }
    // Notes the parent at the moment of the call, which shows whether the component already sits
    // in the one its parent attribute names. With no parent the line reads "placed in nothing".
    void UpdateAfterChildrenLoading() override
    {
        mTrace.push_back ("placed in " + (getParentComponent() != nullptr ? getParentComponent()->getName().toStdString() : std::string ("nothing")));
    }

private:
    std::vector<std::string>& mTrace;
};

class FakeSharedFactory : public ISharedComponentsFactory
{
public:
    std::shared_ptr<ITextTooltipRecorder> CreateTextTooltip() override
    {
        trace.push_back ("bubble");
        return std::make_shared<FakeTooltips> ("bubble", trace);
    }
    std::unique_ptr<SmartComponent> CreateMessageManager (const rapidxml::xml_node<char>*, const SShared&) override
    {
        trace.push_back ("message manager");
        return std::make_unique<MessageManagerStandIn> (trace);
    }
    std::shared_ptr<ParamTooltipManager> CreateParamTooltipManager (SmartComponent* messageManager) override
    {
        // A real manager, so a test can compare its display with the message manager it was made
        // on.
        return std::make_shared<ParamTooltipManager> (messageManager);
    }
    std::shared_ptr<ITextTooltipRecorder> CreateTextTooltipOn (SmartComponent*) override
    {
        // Creating this recorder leaves no line in the trace; it shows up there once it records a
        // component.
        return std::make_shared<FakeTooltips> ("message manager", trace);
    }
    std::shared_ptr<MultiModulationsCache> CreateModulationsCache (const rapidxml::xml_node<char>* node,
                                                                   IPresetManager& presets,
                                                                   const SShared& shared) override
    {
        // The cache is the real one, so a test has to give a multimodulations node that
        // MultiModulationsCache can read.
        trace.push_back ("modulations");
        return std::shared_ptr<MultiModulationsCache> (
            MultiModulationsCache::Create (node, "MultiModulations", presets, shared));
    }
    std::unique_ptr<SmartComponent> CreateMidiAssignDialog (const rapidxml::xml_node<char>*, IMidiAssignmentLookup&,
                                                            const SShared&) override
    {
        return std::make_unique<SmartComponent> ("ParamMidiAssignDialog");
    }
    std::vector<std::string> trace;
};

class SharedComponentsTest : public UIBuilderFixture
{
protected:
    // Puts the shared section ahead of the components, so a message manager is declared before the
    // component it names as its parent.
    bool Build (const std::string& shared, const std::string& components = {})
    {
        folder.write ("main.xml", "<rootnode><sharedcomponents>" + shared + "</sharedcomponents>" + "<components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + components + "</components></rootnode>");
        builder = std::make_unique<TestUIBuilder> (presets, midi, &root, model);
        builder->SetSharedComponentsFactory (&factory);
        return builder->BuildUI (folder.file ("main.xml"), "Test", false);
    }

    FakeSharedFactory factory;
    std::unique_ptr<TestUIBuilder> builder;
};

// The expected trace holds the creations in the section's order, then the tooltip of Tipped, and
// last the placing in Panel, which does not exist until the components are built.
TEST_F (SharedComponentsTest, MessageManagerThenBubble)
{
    ASSERT_TRUE (Build ("<messagemanager parent=\"Panel\"/><text_tooltip/>"
                        "<multimodulations><modulations nb-slots=\"1\" param=\"3\"/></multimodulations>"
                        "<dialog_midi_assign/>",
                        R"(<smartcomponent title="Panel" x="0" y="0" w="100" h="100"/>
                           <smartcomponent title="Tipped" x="0" y="0" w="10" h="10" tooltip="hello"/>)"))
        << log.GetText();
    const auto& shared = builder->GetShared();
    ASSERT_NE (shared.mParamTooltipManager, nullptr);
    EXPECT_EQ (shared.mParamTooltipManager->GetDisplay(), builder->GetMessageManager());
    EXPECT_NE (shared.mModulationsCache, nullptr);
    EXPECT_EQ (shared.mMessageManagerComponent, builder->GetMessageManager());
    EXPECT_EQ (builder->GetComponent ("Message Manager"), builder->GetMessageManager());
    ASSERT_NE (builder->GetMidiAssignDialog(), nullptr);
    EXPECT_EQ (builder->GetMidiAssignDialog()->getParentComponent(), &root);
    EXPECT_FALSE (builder->GetMidiAssignDialog()->isVisible());
    // Text tooltips then show in the bubble, parameter tooltips still in the message manager.
    EXPECT_EQ (factory.trace, (std::vector<std::string>{"message manager", "bubble", "modulations", "bubble records Tipped", "placed in Panel"}));
    // Until here the root also holds the dialog. The two children left are Panel and Tipped, so
    // the dialog goes with the builder while the elements stay.
    builder.reset();
    EXPECT_EQ (root.getNumChildComponents(), 2);
}

// Order matters: a message manager followed by a bubble is accepted in the test above, the reverse
// is refused. A second message manager meets the same message.
TEST_F (SharedComponentsTest, Conflicts)
{
    for (const std::string& section : {std::string ("<text_tooltip/><messagemanager/>"),
                                       std::string ("<messagemanager/><messagemanager/>")})
    {
        log.Clear();
        EXPECT_FALSE (Build (section));
        EXPECT_TRUE (log.Contains ("Can't have both \"text_tooltip\" and \"messagemanager\".")) << log.GetText();
    }
    EXPECT_FALSE (Build ("<banner/>"));
    EXPECT_TRUE (log.Contains ("sharedcomponent - Node not existing banner"));
    // A parent title that matches no component fails the build; the message manager is not left
    // without its place.
    EXPECT_FALSE (Build ("<messagemanager parent=\"Nowhere\"/>"));
    EXPECT_TRUE (log.Contains ("Couldn't find component Nowhere (parent of messagemanager)"));
}

TEST_F (SharedComponentsTest, DesignModeAloneAndEmptySection)
{
    ASSERT_TRUE (Build ("<debugtoolbar/>"));
    EXPECT_TRUE (builder->GetShared().mDesignMode);
    EXPECT_EQ (builder->GetMessageManager(), nullptr);
    // The new builder starts without design mode, so the flag of the previous build does not carry
    // over.
    ASSERT_TRUE (Build (""));
    EXPECT_FALSE (builder->GetShared().mDesignMode);
    EXPECT_EQ (builder->GetShared().mParamTooltipManager, nullptr);
    EXPECT_EQ (builder->GetShared().mModulationsCache, nullptr);
    // Covers both builds: neither section led to a bubble, a message manager or a modulations
    // cache.
    EXPECT_TRUE (factory.trace.empty());
}

TEST_F (SharedComponentsTest, ColourSelectorIsShownWithOneRedEntry)
{
    // The file gives neither a name nor a colour, so MyColor and red are what the bare element
    // yields. The width checked below equals the root's 400.
    ASSERT_TRUE (Build ("<color_selector/>"));
    auto* selector = builder->GetColorSelector();
    ASSERT_NE (selector, nullptr);
    EXPECT_TRUE (selector->isVisible());
    EXPECT_EQ (selector->getName(), "Color Selector : MyColor");
    EXPECT_EQ (selector->mPicker.getCurrentColour(), juce::Colours::red);
    EXPECT_EQ (selector->getWidth(), 400);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
