// Presets dragged out of the result list onto a slot's drop target, over a
// filled catalogue: which drags the slot accepts, the signal of a drop, the
// flash and fade at a drag's start, and the draggable preset button.

#include "BrowserListTestSupport.h"

#include "PresetBrowser/FilledCatalogueFixture.h"
#include "widgets/PresetBrowser/DropPresetComponent.h"
#include "widgets/PresetBrowser/PresetDataIdComponent.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserListTests
{
namespace
{
// Drags presets out of a list and checks what a DropPresetComponent makes of them. The fixture
// copies the controller's results into the list row for row, so a row number is also an index into
// the model's result list. The drop tests select rows through dragRows, then call the slot's
// drag-target methods directly with hand-made source details, so the answer depends on both the
// description text and the rows last dragged. The host is the list's parent and gives it a
// juce::DragAndDropContainer above it. The markup and button tests use neither the list nor a
// drop.
class DragHost : public juce::Component
    , public juce::DragAndDropContainer
{
};

PresetBrowserResultList::SStyle listStyle()
{
    PresetBrowserResultList::SStyle style;
    style.fontName = "DejaVu Sans";
    style.fontSize = 12.0f;
    // dragRows multiplies row numbers by 20, so this height and that factor must change together.
    style.lineHeight = 20.0f;
    return style;
}
} // namespace

class DragAndDropTest : public CatalogueTestSupport::FilledCatalogue
{
protected:
    void SetUp() override
    {
        FilledCatalogue::SetUp();
        queryByName();
        // The raw pointer has to be taken before the move below; afterwards the tests reach the
        // model only through catalogue.
        catalogue = controller.get();
        manager.AttachPresetBrowserController (std::move (controller));
        host.setSize (400, 300);
        host.addAndMakeVisible (list);
        list.setSize (380, 20);
        list.UpdateAfterChildrenLoading();
        // Rows keep the order of the result list, which is what lets rowOf return a list row from
        // a search of the model.
        std::vector<Row> rows;
        for (const auto& result : catalogue->getModel().getResultList())
            rows.push_back ({result.name, result.type, false, false, false});
        list.SetRows (std::move (rows));
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the list leaves its host, the manager is reset, and the base
        // fixture goes last because it was set up first.
        host.removeChildComponent (&list);
        manager.ResetDB();
        FilledCatalogue::TearDown();
    }

    // The first match wins if a name occurs twice. An unknown name records a failure and gives -1,
    // but the calling test carries on.
    int rowOf (const std::string& name) const
    {
        const auto& results = catalogue->getModel().getResultList();
        for (std::size_t i = 0; i < results.size(); ++i)
            if (results[i].name == name)
                return static_cast<int> (i);
        ADD_FAILURE() << name;
        return -1;
    }

    /** Drags the given rows out of the list: the first is where the press is. */
    void dragRows (const std::vector<int>& rows)
    {
        list.SetSelectedRows (rows, false);
        // Row 3 gives y = 3 * 20 + 10 = 70, the middle of that row. The vector must hold at least
        // one row, since front() needs an element.
        const juce::Point<float> press (60.0f, static_cast<float> (rows.front() * 20 + 10));
        // The pointer is 10 px below the press, and the press point is passed along so that the
        // event carries the distance moved.
        list.mouseDrag (MouseAt (list, press.translated (0.0f, 10.0f), 0, press));
        list.mouseUp (MouseAt (list, press.translated (0.0f, 10.0f), 0, press));
    }

    // The list is the source whatever the description, so a test can vary the text alone.
    juce::DragAndDropTarget::SourceDetails details (const std::string& description = PresetBrowserResultList::kPresetDrag)
    {
        return {juce::var (juce::String (description)), &list, {5, 5}};
    }

    // Not owned here; set in SetUp once the base fixture has made the controller.
    PresetBrowserController* catalogue = nullptr;
    DragHost host;
    PresetBrowserResultList list{"PRL Body", listStyle(), kInstrumentToneField};
};

TEST_F (DragAndDropTest, SlotOneTakesAnInstrumentPresetAndRefusesAProductPreset)
{
    DropPresetComponent slot ("Slot 1", 1, manager);
    std::vector<std::string> loads;
    // Each signal is logged as its path followed by the slot, so one string comparison checks both
    // arguments.
    WidgetTesting::Listen<void (const std::string&, int)> (
        slot, DropPresetComponent::sSignal_SlotToLoad,
        [&loads] (const std::string& path, int index)
        { loads.push_back (path + " @" + std::to_string (index)); });

    dragRows ({rowOf ("Alpha")}); // a preset of the product itself
    EXPECT_FALSE (slot.isInterestedInDragSource (details()));
    // Dropped although interest was just denied: the slot has to check the rows again itself and
    // send no signal.
    slot.itemDropped (details());
    EXPECT_TRUE (loads.empty());

    dragRows ({rowOf ("Xabc")});
    EXPECT_TRUE (slot.isInterestedInDragSource (details()));
    // The dragged row is the one accepted just above; only the description differs, so it alone
    // causes the refusal.
    EXPECT_FALSE (slot.isInterestedInDragSource (details (PresetDataIdComponent::kPresetBrowser_Drag_Type)));
    slot.itemDropped (details());
    // Exactly one entry, which also shows that the refused drop of Alpha left nothing behind.
    EXPECT_EQ (loads, std::vector<std::string> ({paths["Xabc"] + " @1"}));

    dragRows ({rowOf ("Xabc"), rowOf ("abC")});
    EXPECT_FALSE (slot.isInterestedInDragSource (details())) << "one preset per slot";

    DropPresetComponent main ("Slot 0", 0, manager);
    dragRows ({rowOf ("Alpha")});
    EXPECT_TRUE (main.isInterestedInDragSource (details())) << "the main slot takes the product's presets";

    // A row the catalogue no longer has is refused.
    catalogue->getModel().resetValidResultSize();
    // Nothing was dragged since the slot accepted Alpha, so only the reset of the model can have
    // changed the answer.
    EXPECT_FALSE (main.isInterestedInDragSource (details()));
}

TEST_F (DragAndDropTest, ADragStartFlashesTheDragColourAndFadesIt)
{
    DropPresetComponent slot ("Slot 1", 1, manager);
    // This is the rest colour that the drop at the end must bring back.
    slot.SetForegroundColour (juce::Colours::transparentBlack);
    slot.UpdateAfterChildrenLoading();
    slot.SetDragColour (juce::Colour (0xFF40A0FF));

    slot.DraggingPresetStarted (1);
    EXPECT_FALSE (slot.isTimerRunning()) << "a product multi never goes onto slot 1";
    slot.DraggingPresetStarted (0);
    EXPECT_TRUE (slot.isTimerRunning());
    // Ticks are called by hand, so the fade doesn't depend on a running message loop. The first
    // tick shows the full drag colour, the second takes about a tenth off its alpha.
    slot.timerCallback();
    EXPECT_EQ (slot.GetForegroundColour(), juce::Colour (0xFF40A0FF));
    slot.timerCallback();
    // Alpha is stored in 8 bits: 0.9 * 255 = 229.5 ends up as 229 or 230, that is 0.898 or 0.902,
    // hence the tolerance.
    EXPECT_NEAR (slot.GetForegroundColour().getFloatAlpha(), 0.9f, 0.01f);
    EXPECT_EQ (slot.getTimerInterval(), 100);

    // A drop during the fade stops it and restores the rest colour first.
    dragRows ({rowOf ("Xabc")});
    slot.itemDropped (details());
    EXPECT_FALSE (slot.isTimerRunning());
    EXPECT_EQ (slot.GetForegroundColour(), juce::Colours::transparentBlack);
}

TEST_F (DragAndDropTest, TheElementReadsItsSlotAndItsDragColourConstant)
{
    DeclarativeUI::SShared shared;
    shared.mStringConstants = {{"DRAG_BLUE", "FF40A0FF"}, {"SLOT_B", "2"}};
    WidgetTesting::Element good (R"(<droppresetcomponent slot="SLOT_B" fg_drag_color="DRAG_BLUE"/>)");
    std::unique_ptr<DropPresetComponent> made (DropPresetComponent::Create (good.node(), "Slot", manager, shared));
    // The attribute holds a constant's name: SLOT_B is looked up as "2" and then read as the
    // number.
    EXPECT_EQ (made->GetSlot(), 2u);

    struct SCase
    {
        std::string attributes;
        std::string message;
    };
    // One case for text that is no number, one for a number out of range, and one for a literal
    // colour, which is refused because the attribute takes only the name of a constant.
    const std::vector<SCase> cases{{R"(slot="two")", "droppresetcomponent Slot: slot is not 0, 1 or 2 : two"},
                                   {R"(slot="7")", "droppresetcomponent Slot: slot is not 0, 1 or 2 : 7"},
                                   {R"(fg_drag_color="FF112233")", "Color constant is missing : FF112233"}};
    WidgetTesting::ExpectRefused (
        [&] (const std::string& attributes)
        {
            WidgetTesting::Element element ("<droppresetcomponent " + attributes + "/>");
            // The caller owns what Create returns, so a component that gets built after all is
            // freed here.
            delete DropPresetComponent::Create (element.node(), "Slot", manager, shared);
        },
        cases);
}

TEST_F (DragAndDropTest, APresetButtonWithoutContainerIsAPlainButton)
{
    PresetDataIdComponent button ("Preset");
    PresetDataId id ("Core", "Alpha", "Lead", "Ann", PresetDataId::Single);
    button.setContent (id, 42, paths["Alpha"]);
    EXPECT_EQ (button.getDBId(), 42u);
    EXPECT_EQ (button.getPresetPath(), paths["Alpha"]);
    EXPECT_EQ (button.getDataId().name, "Alpha");
    EXPECT_FALSE (button.IsTriggerOnMouseDown());

    // A 40 by 20 button puts the point (20, 10) used below at its centre.
    button.setSize (40, 20);
    int clicks = 0;
    struct Counter : DeclarativeUI::ISmartComponentListener
    {
        explicit Counter (int& count)
            : ISmartComponentListener ("counter")
            , mCount (count)
        {
        }
        void onSmartComponentClicked (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { ++mCount; }
        int& mCount;
    } counter (clicks);
    button.AddListener (&counter);
    const juce::Point<float> centre (20.0f, 10.0f);
    button.mouseDown (MouseAt (button, centre));
    // The button has no parent and so no drag container; moving 5 px must neither swallow the
    // click nor add a second one.
    button.mouseDrag (MouseAt (button, centre.translated (5.0f, 0.0f), 0, centre));
    button.mouseUp (MouseAt (button, centre));
    EXPECT_EQ (clicks, 1);
    // counter is declared after button and is destroyed before it, so it must be unregistered
    // while both still exist.
    button.RemoveListener (&counter);
}

} // namespace BrowserListTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
