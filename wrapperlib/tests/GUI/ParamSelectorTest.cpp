// The "param-selector" element over the mapping fixture's manager: choosing a
// destination from its menu, the macro-edit toggle, "Reset", the attributes
// read from XML, and selectors and managers that go away in either order.

#include "GUI/ParamSelector.h"
#include "Mapping/MappingFixture.h"

#include "DeclarativeUI/SShared.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "widgets/containers/PopupMenuRunner.h"

#include "CException.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace Quorvel
{
namespace MappingTests
{
namespace
{
using TestSupport::LogCapture;

/** Answers every menu at once and keeps what it offered: "Title[ids]" per
    sub-menu, or the ids of a flat menu, with "*" after a ticked item. */
class AnsweringMenu : public JuceQuorvelLib::IPopupMenuRunner
{
public:
    int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        ++shown;
        offered.clear();
        texts.clear();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
            {
                offered += item.text.toStdString() + "[";
                for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
                    offered += std::to_string (sub.getItem().itemID) + " ";
                offered += "]";
                continue;
            }
            offered += std::to_string (item.itemID) + (item.isTicked ? "* " : " ");
            texts.push_back (item.text.toStdString());
        }
        if (whileOpen)
            whileOpen();
        return answer;
    }

    /** The result id of the entry with that text in a flat menu; 0 when none. */
    int IdOf (const std::string& text) const
    {
        for (std::size_t k = 0; k < texts.size(); ++k)
            if (texts[k] == text)
                return static_cast<int> (k + 1);
        return 0;
    }

    int answer = 0;
    int shown = 0;
    std::string offered;
    std::vector<std::string> texts;
    std::function<void()> whileOpen;
};

class ParamSelectorTest : public MappingFixture
{
protected:
    void SetUp() override { StartManager(); }

    std::unique_ptr<WrapperLib::ParamSelector> Selector (const std::string& param, std::int32_t mappingIndex,
                                                         bool showPopup = true)
    {
        WrapperLib::ParamSelector::SAttributes attributes;
        attributes.mParamName = param;
        attributes.mMappingIndex = mappingIndex;
        attributes.mShowPopup = showPopup;
        return std::make_unique<WrapperLib::ParamSelector> (param + " selector", *mManager, attributes);
    }

    static void Click (WrapperLib::ParamSelector& selector)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at (2.0f, 2.0f);
        selector.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                              juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                              &selector, &selector, now, at, now, 1, false));
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    AnsweringMenu mMenu;
    JuceQuorvelLib::PopupMenuSeam::ScopedOverride mSeam{mMenu};
};

TEST_F (ParamSelectorTest, ChoosingAnEntryMapsTheMacro)
{
    auto selector = Selector ("Macro 1", 0);
    Click (*selector);
    ASSERT_EQ (mMenu.shown, 1);
    const int drive = mMenu.IdOf ("Drive");
    ASSERT_GT (drive, 0) << mMenu.offered;

    // Dismissed: nothing changes.
    const auto before = Stored ("MacroDest1");
    Click (*selector);
    EXPECT_EQ (before, Stored ("MacroDest1"));

    mMenu.answer = drive;
    LogCapture log;
    Click (*selector);
    EXPECT_EQ ("Drive", selector->GetText());
    EXPECT_EQ (Index ("Drive"), Stored ("MacroDest1"));
    EXPECT_TRUE (log.Contains ("[param selector] update text to  Drive")) << log.GetText();

    // The shown text is ticked next time.
    mMenu.answer = 0;
    Click (*selector);
    EXPECT_NE (mMenu.offered.find (std::to_string (drive) + "*"), std::string::npos) << mMenu.offered;

    // The macro now moves Drive.
    Set ("MacroAmt1", 1.0f);
    Set ("Drive", 0.2f);
    Set ("Macro 1", 0.5f);
    EXPECT_NE (Value ("Drive"), 0.2f);
}

TEST_F (ParamSelectorTest, AMacroShownWholeTogglesTheEditedMacro)
{
    auto first = Selector ("Macro 1", -1), second = Selector ("Macro 2", -1), mapping = Selector ("Macro 1", 0);
    Click (*first);
    EXPECT_EQ (1, mManager->GetMacroEdited());
    Click (*second);
    EXPECT_EQ (2, mManager->GetMacroEdited());
    Click (*second);
    EXPECT_EQ (0, mManager->GetMacroEdited());
    EXPECT_EQ (mMenu.shown, 0);

    // A selector of one mapping never toggles: it opens its menu.
    Click (*mapping);
    EXPECT_EQ (0, mManager->GetMacroEdited());
    EXPECT_EQ (mMenu.shown, 1);

    // Without a pop-up a click only says so.
    auto quiet = Selector ("Macro 1", 0, false);
    LogCapture log;
    Click (*quiet);
    EXPECT_TRUE (log.Contains ("[param selector] do not show popup")) << log.GetText();
    EXPECT_EQ (mMenu.shown, 1);
}

TEST_F (ParamSelectorTest, ResetMapsNothing)
{
    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Reso"), 0);
    auto selector = Selector ("Macro 1", 0);
    ASSERT_EQ (Index ("Reso"), Stored ("MacroDest1"));

    // The slot, as a connected signal calls it.
    JuceQuorvelLib::DeclarativeUI::SignalInfo slot;
    ASSERT_TRUE (selector->GetSlot ("Reset", slot));
    boost::any_cast<std::function<void()>> (slot.value)();
    EXPECT_EQ ("-", selector->GetText());
    EXPECT_EQ (0xFFFFFFFFu, Stored ("MacroDest1"));

    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Reso"), 0);
    selector->Reset();
    EXPECT_EQ ("-", selector->GetText());
    EXPECT_EQ (0xFFFFFFFFu, Stored ("MacroDest1"));

    // A name that is no mappable offers nothing and resets nothing.
    auto stranger = Selector ("Cutoff", 0);
    Click (*stranger);
    EXPECT_EQ (mMenu.shown, 0);
    EXPECT_FALSE (stranger->Reset());
}

TEST_F (ParamSelectorTest, SelectorsAndManagersGoInEitherOrder)
{
    // The editor closes while the menu is up: the answer reaches nobody.
    auto selector = Selector ("Macro 1", 0);
    Click (*selector);
    mMenu.answer = mMenu.IdOf ("Drive");
    mMenu.whileOpen = [&selector]
    { selector.reset(); };
    const auto before = Stored ("MacroDest1");
    Click (*selector);
    EXPECT_EQ (selector, nullptr);
    EXPECT_EQ (before, Stored ("MacroDest1"));
    mMenu.whileOpen = nullptr;

    // The manager starts again, then goes before its selectors.
    auto survivor = Selector ("Macro 1", 0);
    mManager->Init (&mPresets);
    auto recorded = Selector ("Macro 2", -1);
    mManager->Terminate();
    mManager.reset();
    mController->mManager = nullptr;
    Click (*survivor);
    Click (*recorded);
    EXPECT_FALSE (recorded->Reset());
    survivor.reset();
    recorded.reset();
    // The fixture ends with a manager of its own.
    mManager = std::make_unique<WrapperLib::ParamMappingMgr> (*mController, mController->GetInstrumentParamDescProxy());
    mController->mManager = mManager.get();
}

TEST_F (ParamSelectorTest, AttributesComeFromTheElementOrItsStyle)
{
    JuceQuorvelLib::DeclarativeUI::SShared shared;
    shared.mDoubleConstants["ONE"] = 1.0;
    shared.mConvertParamStringToId = [] (const std::string&, const std::string&, bool&)
    { return 7u; };

    struct Case
    {
        std::string element;
        std::string expected; // "popup index indirection prefix", or the error
    };
    const std::vector<Case> cases = {
        {R"(<param-selector param="Macro 1"/>)", "1 -1 0 0"},
        {R"(<param-selector param="Macro 1" show-popup="0" mapping-index="ONE + 0.9" indirection="2" show-prefix="ONE"/>)", "0 1 2 1"},
        {R"(<param-selector param="Macro 1" predefined-style="quiet"/>)", "0 -1 0 0"},
        {R"(<param-selector param="Macro 1" predefined-style="quiet" show-popup="1"/>)", "1 -1 0 0"},
        {R"(<param-selector param="Macro 1" show-popup="yes"/>)", "error"},
        {R"(<param-selector param="Macro 1" mapping-index="2 +"/>)", "error"},
        {R"(<param-selector param="Macro 1" predefined-style="loud"/>)", "error"},
    };
    std::string style = R"(<predefined-style title="quiet" show-popup="0"/>)";
    rapidxml::xml_document<> styles;
    styles.parse<0> (&style[0]);
    shared.mPredefinedStyles["quiet"] = styles.first_node();

    for (const auto& c : cases)
    {
        auto text = c.element;
        rapidxml::xml_document<> document;
        document.parse<0> (&text[0]);
        std::string got;
        try
        {
            std::unique_ptr<WrapperLib::ParamSelector> selector (
                WrapperLib::ParamSelector::Create (document.first_node(), "Sel", *mManager, shared));
            const auto& a = selector->GetAttributes();
            got = std::to_string (a.mShowPopup) + " " + std::to_string (a.mMappingIndex) + " "
                + std::to_string (a.mIndirection) + " " + std::to_string (a.mShowPrefix);
            EXPECT_EQ ("Macro 1", a.mParamName);
        }
        catch (const std::exception&)
        {
            got = "error";
        }
        EXPECT_EQ (c.expected, got) << c.element;
    }
}

/** The first element titled title, searching the whole tree below node. */
const rapidxml::xml_node<char>* elementTitled (const rapidxml::xml_node<char>* node, const std::string& title)
{
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (const auto* attribute = child->first_attribute ("title"); attribute != nullptr && title == attribute->value())
            return child;
        if (const auto* found = elementTitled (child, title))
            return found;
    }
    return nullptr;
}

TEST_F (ParamSelectorTest, AnEditorOpenedAfterTheMappingsLoadedShowsWhatTheyDrive)
{
    // The player's selector as its editor declares it: the editor opens long after the
    // instrument's mappings were loaded, so nothing changes them while it is built.
    std::ifstream file (TF_TEST_SOURCE_DIR "/../../resources/tonefield2_gui.xml");
    std::stringstream text;
    text << file.rdbuf();
    auto buffer = text.str();
    ASSERT_FALSE (buffer.empty());
    rapidxml::xml_document<> document;
    document.parse<0> (&buffer[0]);
    const auto* element = elementTitled (&document, "Macro 1 Target");
    ASSERT_NE (element, nullptr);

    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Reso"), 0);
    mManager->SetMappedParameterModel (Id ("Macro 2"), 0xFFFFFFFFu, 0);

    JuceQuorvelLib::DeclarativeUI::SShared shared;
    shared.mConvertParamStringToId = [] (const std::string&, const std::string&, bool&)
    { return 0u; };
    // Each selector at the demo's place in a macro box of its own, as the builder places it.
    const auto build = [&] (const std::string& param)
    {
        auto page = std::make_unique<JuceQuorvelLib::DeclarativeUI::SmartComponent> ("Macro Box");
        page->setSize (248, 64);
        std::string copy = R"(<param-selector param=")" + param + R"(" mapping-index="0"/>)";
        rapidxml::xml_document<> own;
        own.parse<0> (&copy[0]);
        std::unique_ptr<WrapperLib::ParamSelector> selector (
            WrapperLib::ParamSelector::Create (own.first_node(), param + " Target", *mManager, shared));
        page->addAndMakeVisible (selector.get());
        JuceQuorvelLib::DeclarativeUI::SmartComponent::GetSmartComponentAttribute (element, *selector, shared);
        auto* placed = selector.get();
        page->AddChildInMap (selector.release());
        return std::make_pair (std::move (page), placed);
    };
    auto [mappedPage, mapped] = build ("Macro 1");
    auto [unmappedPage, unmapped] = build ("Macro 2");
    EXPECT_EQ ("Reso", mapped->GetText());
    EXPECT_EQ ("-", unmapped->GetText());
    ASSERT_EQ (juce::Rectangle<int> (62, 30, 120, 24), mapped->getBounds());

    // What the user sees: the name in the box, and the sign for no mapping.
    juce::Image picture (juce::Image::ARGB, 120, 56, true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xFF1B1E23));
        g.drawImageAt (mapped->createComponentSnapshot (mapped->getLocalBounds()), 0, 4);
        g.drawImageAt (unmapped->createComponentSnapshot (unmapped->getLocalBounds()), 0, 28);
    }
    const auto result = TestSupport::ImageCompare::CompareWithFile (
        picture, TF_TEST_SOURCE_DIR "/GUI/references/param-selector-demo.png",
        std::string (TF_TEST_BINARY_DIR) + "/param-selector-demo.png");
    EXPECT_TRUE (result.matches) << result.message;
}

} // namespace
} // namespace MappingTests
} // namespace Quorvel
