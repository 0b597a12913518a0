// The browser's filter grids on a filled catalogue: the catalogue's query run
// with the real grids, filling, greying and hiding, clicks and the editable
// grid's add entry, the layout rules and the refusal of foreign identifiers.

#include "FilterViewsFixture.h"

#include "CException.h"
#include "DeclarativeUI/SShared.h"
#include "UiSupport/MessageLoop.h"
#include "../../widgets/WidgetTestSupport.h"

#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace FilterViewsTesting;

class FilterGridsCatalogue : public FilledCatalogue
{
protected:
    void SetUp() override
    {
        // The base comes first because the grids are built on its controller.
        FilledCatalogue::SetUp();
        grids = std::make_unique<RealFilterGrids> (*controller, Grid::kObscure);
        grids->registerWith (*controller);
        grids->fill();
    }

    void TearDown() override
    {
        // The controller must forget the grids before they are destroyed, and the grids go before
        // the base ends the controller they were built with.
        controller->ClearUglyUIData();
        grids.reset();
        FilledCatalogue::TearDown();
    }

    /** Clicks the entry of grid that shows text. */
    static void clickEntry (Grid& grid, const std::string& text)
    {
        // Clicks the first entry with that text and returns. A missing text fails the test but
        // doesn't stop it, so later checks may fail as a result.
        for (int i = 0; i < grid.GetComponentsNumber(); ++i)
            if (grid.GetEntry (i)->GetText() == text)
                return WidgetTests::click (*grid.GetEntry (i));
        ADD_FAILURE() << "no entry " << text;
    }

    std::unique_ptr<RealFilterGrids> grids;
};

TEST_F (FilterGridsCatalogue, RealGridsGiveTheSelectionsPresetsAndEveryFacetItsMatchingNames)
{
    for (const auto& c : FilledCatalogueFacetCases())
    {
        SCOPED_TRACE (c.what);
        // All five grids are set in each case, with empty lists too, so no selection is left over
        // from the case before.
        grids->characteristics->SetSelected (c.characteristics);
        grids->types->SetSelected (c.types);
        grids->factoryPacks->SetSelected (c.factoryPacks);
        grids->userPacks->SetSelected (c.userPacks);
        grids->instruments->SetSelected (c.instruments);

        queryByName (c.search);

        EXPECT_EQ (resultNames (*controller), c.presets);
        // Facets are sorted on both sides, so only their content counts. The presets above are
        // compared in the order the query gives them.
        EXPECT_EQ (sortedNames (grids->characteristics->GetMatchingNames()), sorted (c.characteristicsFacet));
        EXPECT_EQ (sortedNames (grids->types->GetMatchingNames()), sorted (c.typesFacet));
        EXPECT_EQ (sortedNames (grids->factoryPacks->GetMatchingNames()), sorted (c.factoryFacet));
        EXPECT_EQ (sortedNames (grids->userPacks->GetMatchingNames()), sorted (c.userFacet));
        EXPECT_EQ (sortedNames (grids->instruments->GetMatchingNames()), sorted (c.instrumentsFacet));
    }
}

TEST_F (FilterGridsCatalogue, GridsFillFromTheirMatchingQueries)
{
    // A name without a mark in front stands for an entry that is shown and enabled. The names come
    // in alphabetical order, on which the fixed GetEntry indexes of later tests rely.
    EXPECT_EQ (entryStates (*grids->types), (Names{"Bass", "Keys", "Lead", "Pad"}));
    EXPECT_EQ (entryStates (*grids->factoryPacks), (Names{"Core", "Vintage"}));
    EXPECT_EQ (entryStates (*grids->userPacks), (Names{"Mine", "Rock'n"}));
    EXPECT_EQ (entryStates (*grids->characteristics), (Names{"Bright", "Dark", "Hard", "Soft"}));
    // No playlist yet: the playlists widget holds its add entry only.
    EXPECT_EQ (entryStates (*grids->playlists), (Names{" + "}));
}

TEST_F (FilterGridsCatalogue, ClickingATypeGreysOrHidesThePacksThatDoNotMatch)
{
    struct Case
    {
        Grid::NotMatchingMode mode;
        Names factory, user;
    };
    // In these states "~" marks a greyed entry and "-" a hidden one. The type Pad leaves Gamma,
    // which is in Vintage, and O'Neil, which is in Rock'n, so Core and Mine are the packs without
    // a match.
    const Case cases[] = {
        {Grid::kObscure, {"~Core", "Vintage"}, {"~Mine", "Rock'n"}},
        {Grid::kHide, {"-Core", "Vintage"}, {"-Mine", "Rock'n"}},
        {Grid::kShow, {"Core", "Vintage"}, {"Mine", "Rock'n"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        // Replacing the grids destroys the old ones, so the controller has to drop them first.
        controller->ClearUglyUIData();
        grids = std::make_unique<RealFilterGrids> (*controller, c.mode);
        grids->registerWith (*controller);
        grids->fill();

        clickEntry (*grids->types, "Pad");
        EXPECT_EQ (grids->types->GetSelectedNames(), (Names{"Pad"}));
        // Watching starts after the fill and the click, so the events can only come from the query
        // that follows.
        WidgetTests::SignalRecorder sizes;
        for (const auto* signal : {&Grid::sSignal_HeightChanged, &Grid::sSignal_WidthChanged})
            sizes.Watch (*grids->userPacks, *signal);
        queryByName();

        EXPECT_EQ (resultNames (*controller), (Names{"Gamma", "O'Neil"}));
        EXPECT_EQ (entryStates (*grids->factoryPacks), c.factory);
        EXPECT_EQ (entryStates (*grids->userPacks), c.user);
        // The clicked grid shows every type: its own selection is left out of its facet.
        EXPECT_EQ (entryStates (*grids->types), (Names{"Bass", "Keys", "Lead", "Pad"}));
        // Whatever the mode, the grid given its matching names tells its size, laid out anew.
        const auto& grid = *grids->userPacks;
        // One height and one width signal are expected, in that order, carrying the size the grid
        // has after its new layout.
        EXPECT_EQ (sizes.events, (Names{"HeightChanged(" + std::to_string (grid.getHeight()) + ")", "WidthChanged(" + std::to_string (grid.getWidth()) + ")"}));
    }

    // Obscure greys the text of what does not match; a selected name stays usable.
    controller->ClearUglyUIData();
    grids = std::make_unique<RealFilterGrids> (*controller, Grid::kObscure);
    grids->registerWith (*controller);
    grids->fill();
    // Core doesn't match Pad but is selected. Greying it would leave the user unable to click it
    // off, so it stays enabled while the unselected Mine is greyed.
    grids->factoryPacks->SetSelected ({"Core"});
    clickEntry (*grids->types, "Pad");
    queryByName();
    const auto* core = grids->factoryPacks->GetEntry (0);
    EXPECT_TRUE (core->isEnabled());
    EXPECT_TRUE (core->GetToggleState());
    const auto* mine = grids->userPacks->GetEntry (0);
    EXPECT_FALSE (mine->isEnabled());
    EXPECT_EQ (mine->GetTextColour(), kText.withAlpha (0.4f));
}

TEST_F (FilterGridsCatalogue, PlainClicksSelectOneEntryAndAClickOnItAgainSelectsNothing)
{
    WidgetTests::SignalRecorder signals;
    signals.Watch (*grids->types, Grid::sSignal_SelectionChanged);

    clickEntry (*grids->types, "Lead");
    clickEntry (*grids->types, "Pad");
    EXPECT_EQ (grids->types->GetSelectedNames(), (Names{"Pad"}));
    // Entry 2 is Lead in the order Bass, Keys, Lead, Pad. Clicking Pad must switch its toggle off
    // as well as drop its name.
    EXPECT_FALSE (grids->types->GetEntry (2)->GetToggleState());
    clickEntry (*grids->types, "Pad");
    EXPECT_TRUE (grids->types->GetSelectedNames().empty());
    // Moving from Lead to Pad gives one signal, not one for the loss and one for the gain. The
    // argument drops to 0 once nothing is selected.
    EXPECT_EQ (signals.events, (Names{"SelectionChanged(1)", "SelectionChanged(1)", "SelectionChanged(0)"}));
}

TEST_F (FilterGridsCatalogue, ConditionsCarryCatalogueKeysNeverTheNames)
{
    // The quote, the bracket and the comment mark would change any statement this text was pasted
    // into, so it must never turn up in a condition.
    const std::string hostile = "x') OR 1=1 --";
    std::string condition, joins;

    grids->userPacks->SetSelected ({"Rock'n"});
    grids->userPacks->buildFilter (" OR ", condition, joins);
    // The condition is built from the pack's key, looked up here with the name as a bound
    // parameter because of its quote.
    EXPECT_EQ (condition, "(pi.pack=" + cell (controller->getDatabase(), "SELECT key_id FROM Packs WHERE name = ?", {SqlValue (std::string ("Rock'n"))}) + ")");

    // A name the catalogue does not hold restricts nothing and is never spelled into SQL.
    grids->types->SetSelected ({hostile});
    grids->types->buildFilter (" OR ", condition, joins);
    // The string still held the pack's condition before this call, so buildFilter has to overwrite
    // it even when it has nothing to say.
    EXPECT_EQ (condition, "");

    // Characteristics: their keys, behind the link table's join; an unknown name matches no preset.
    grids->characteristics->SetSelected ({"Soft", hostile});
    grids->characteristics->buildFilter (" AND ", condition, joins);
    // Only Soft has a key, so the unknown name drops out of the list and doesn't void the whole
    // condition.
    EXPECT_EQ (condition, "c0.key_id IN ( " + cell (controller->getDatabase(), "SELECT key_id FROM Characteristics WHERE name = 'Soft'") + " )");
    EXPECT_EQ (joins, FilterWidgetQueries::sCharacteristicsJoin);
    grids->characteristics->SetSelected ({hostile});
    // The string still holds the join from the call above. Emptying it lets the next call start
    // from the same state as the first.
    joins.clear();
    grids->characteristics->buildFilter (" AND ", condition, joins);
    // In SQL, IN ( NULL ) is never true, so the condition stays valid without any key and lets no
    // row through. An empty condition would lift the restriction and show every preset.
    EXPECT_EQ (condition, "c0.key_id IN ( NULL )");

    // The other two grids are emptied so that the characteristic alone decides the result. Once it
    // is cleared too, all seven presets come back.
    grids->types->SetSelected ({});
    grids->userPacks->SetSelected ({});
    grids->characteristics->SetSelected ({hostile});
    queryByName();
    EXPECT_TRUE (resultNames (*controller).empty());
    grids->characteristics->clearSelection();
    queryByName();
    EXPECT_EQ (resultNames (*controller).size(), 7u);
}

TEST_F (FilterGridsCatalogue, RefillsHideSurplusEntriesAndDropSelectionsOfGoneNames)
{
    auto& types = *grids->types;
    WidgetTests::SignalRecorder signals;
    signals.Watch (types, Grid::sSignal_SelectionChanged);
    signals.Watch (types, Grid::sSignal_IsEmpty);
    types.SetSelected ({"Lead", "Pad"});
    // SetSelected sends signals of its own, which would mix with those of the refill.
    signals.events.clear();

    // The four entries made earlier are used again: the first two show Lead and Solo, the other
    // two are hidden but not destroyed. Lead moves from entry 2 to entry 0 and stays selected
    // because a selection follows the name, not the position. Pad is no longer offered, so it is
    // dropped.
    types.fillWithComponents ({"Lead", "Solo"}, true, true);
    EXPECT_EQ (entryStates (types), (Names{"Lead", "Solo"}));
    EXPECT_EQ (types.GetCreatedComponentsNumber(), 4u);
    EXPECT_FALSE (types.GetEntry (2)->isVisible());
    EXPECT_EQ (types.GetSelectedNames(), (Names{"Lead"}));
    // Losing a name through a refill doesn't count as the user touching the selection.
    EXPECT_TRUE (types.IsSelectionUntouched());
    EXPECT_EQ (signals.events, (Names{"IsEmpty(0)", "SelectionChanged(1)"}));

    signals.events.clear();
    types.fillWithComponents ({}, true, false);
    EXPECT_EQ (signals.events, (Names{"IsEmpty(1)", "SelectionChanged(0)"}));
    // With no entry to choose, SelectFirst returns an empty name and doesn't fail.
    EXPECT_EQ (types.SelectFirst(), "");

    // A header is one greyed, disabled first entry.
    types.SetHeaderName ("Tone");
    signals.events.clear();
    types.fillWithComponents ({}, true, false);
    EXPECT_EQ (entryStates (types), (Names{"~Tone"}));
    // The header counts as an entry, so the grid reports that it isn't empty although it was given
    // no names.
    EXPECT_EQ (signals.events.front(), "IsEmpty(0)");

    // The index is one past the last created entry. Hidden entries count as created, so the limit
    // is not the number of visible ones.
    EXPECT_THROW (types.updateComponent (static_cast<int> (types.GetCreatedComponentsNumber())), std::out_of_range);
}

TEST_F (FilterGridsCatalogue, AnAliasShowsItsTextAndSelectsItsName)
{
    auto& instruments = *grids->instruments;
    const std::string toneField = GetInstrumentName (kInstrumentToneField);
    instruments.SetAlias (toneField, "MULTI");
    // -1 stands for "not found". The assertion after the loop stops the test before it could be
    // used as an index.
    int shown = -1;
    for (int i = 0; i < instruments.GetComponentsNumber(); ++i)
        if (instruments.GetEntry (i)->GetText() == "MULTI")
            shown = i;
    ASSERT_GE (shown, 0);
    WidgetTests::click (*instruments.GetEntry (shown));
    // The selection holds the catalogue's name and not the alias, because filters look their keys
    // up by that name.
    EXPECT_EQ (instruments.GetSelectedNames(), (Names{toneField}));
    instruments.SetHighlightedIndex (shown);
    const auto info = instruments.GetHighlightedFilterInfo();
    EXPECT_EQ (info.itemName, "MULTI");
    EXPECT_TRUE (info.isSelected);
    // The message shows the alias after the filter's name, with a star in front because the entry
    // is selected.
    EXPECT_EQ (info.toHwMsg(), info.filterName + ":\n*MULTI");
}

TEST_F (FilterGridsCatalogue, FixedRowsSpreadTheRoundingOverTheGaps)
{
    auto data = gridData ("Types", "pi.type");
    data.entriesPerRow = 3;
    data.padding = 1;
    auto grid = readied (std::make_unique<Grid> ("Fixed", data, *controller), 100);
    grid->fillWithComponents ({"A", "B", "C", "D"}, true, false);
    std::vector<juce::Rectangle<int>> bounds;
    for (int i = 0; i < 4; ++i)
        bounds.push_back (grid->GetEntry (i)->getBounds());
    // Three entries of 32 pixels and two gaps of 2, twice the padding, fill the width: 96 + 4 =
    // 100. The fourth entry starts a new row at y = 20 + 2 = 22.
    EXPECT_EQ (bounds, (std::vector<juce::Rectangle<int>>{{0, 0, 32, 20}, {34, 0, 32, 20}, {68, 0, 32, 20}, {0, 22, 32, 20}}));
    EXPECT_EQ (grid->getHeight(), 41);

    grid->fillWithComponents ({}, true, false);
    // A grid without entries keeps a height of 1 and doesn't shrink to 0.
    EXPECT_EQ (grid->getHeight(), 1);
}

//==============================================================================
TEST_F (FilterGridsCatalogue, TheAddEntryTakesATypedNameAsANewSelectedEntry)
{
    auto grid = readied (std::make_unique<EditableSmartFilledComponent> ("Tags", gridData ("Characteristics", ""),
                                                                         *controller));
    grid->SetEditableInfo ({90});
    // The caller passes the add entry's text as the last name, and the grid recognises it there as
    // the entry that opens an editor.
    grid->fillWithComponents ({"Warm", Grid::kEditableCompText}, true, false);

    auto& add = *grid->GetEntry (1);
    WidgetTests::click (add);
    EXPECT_TRUE (add.IsEditorOpen());
    EXPECT_EQ (add.getWidth(), 90);
    // Clicking the add entry only opens its editor; its " + " must not become a selected name.
    EXPECT_TRUE (grid->GetSelectedNames().empty());

    add.GetTextBox().GetEditor().insertTextAtCaret ("Airy");
    add.GetTextBox().GetEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Return closes the editor through the message loop, so the entry list is checked only once
    // that has happened.
    TestSupport::pumpUntil ([&add]
                            { return ! add.IsEditorOpen(); });

    // The typed name takes the place of the former add entry, and a new add entry follows it at
    // the end. That is why the next edit uses entry 2.
    EXPECT_EQ (entryStates (*grid), (Names{"Warm", "Airy", " + "}));
    EXPECT_EQ (grid->GetSelectedNames(), (Names{"Airy"}));

    // Ended empty, the add entry shows " + " again and nothing is added.
    auto& next = *grid->GetEntry (2);
    WidgetTests::click (next);
    next.GetTextBox().GetEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    TestSupport::pumpUntil ([&next]
                            { return ! next.IsEditorOpen(); });
    EXPECT_EQ (entryStates (*grid), (Names{"Warm", "Airy", " + "}));

    // Every click in an editable grid adds or removes that entry alone.
    WidgetTests::click (*grid->GetEntry (0));
    // Airy stays selected when Warm is clicked. In the plain grid above, a second click replaced
    // the first name.
    EXPECT_EQ (grid->GetSelectedNames(), (Names{"Airy", "Warm"}));
}

//==============================================================================
class FilterGridElement : public ::testing::Test
{
protected:
    /** The CException text CreateComponentData gives for the element, or "" when it builds. */
    static std::string refusal (std::string xml)
    {
        // The text is taken by value because rapidxml parses in place: it changes the buffer, and
        // the nodes point into it. The buffer therefore has to live as long as the document.
        // Parsing lies outside the try block, so malformed XML isn't reported as a refusal.
        rapidxml::xml_document<char> document;
        document.parse<0> (xml.data());
        DeclarativeUI::SShared shared;
        try
        {
            SmartFilledComponent::CreateComponentData (document.first_node(), shared);
        }
        catch (const CException& e)
        {
            return e.what();
        }
        return {};
    }
};

TEST_F (FilterGridElement, RefusesIdentifiersTheCatalogueDoesNotHaveAndIncompleteElements)
{
    struct Case
    {
        const char* attributes;
        const char* expected;
    };
    // The first element is complete and has to build; its expected text is empty. The others each
    // spoil or omit something, and their text need only be part of the message. A filter column
    // and a filter value are accepted only as a pair.
    const Case cases[] = {
        {R"(table="Packs" column="pi.pack" filter-column="factory" filter-value="1" item-h="20")", ""},
        {R"(table="Packs; DROP TABLE Packs" column="pi.pack" item-h="20")", "attribute table (Packs; DROP TABLE Packs) is not a catalogue table"},
        {R"(table="Packs" column="pi.pack) OR (1=1" item-h="20")", "attribute column (pi.pack) OR (1=1) is not a column of Preset_Id"},
        {R"(table="Packs" column="pi.pack" filter-column="nothere" filter-value="1" item-h="20")", "attribute filter-column (nothere) is not a column"},
        {R"(table="Packs" column="pi.pack" filter-column="factory" filter-value="1 OR 1=1" item-h="20")", "attribute filter-value (1 OR 1=1) is not an integer"},
        {R"(table="Packs" column="pi.pack" filter-column="factory" item-h="20")", "SmartFilledComponent: attribute filter-value is required if attribute filter-column is present (and vice-versa)"},
        {R"(table="Packs" column="pi.pack")", "Attribute (item-h) required not defined"},
        {R"(table="Packs" item-h="20" multiple-selection="yes")", "multiple-selection"},
    };
    for (const auto& c : cases)
    {
        const std::string text = refusal (std::string ("<smartfilledcomponent title=\"Packs grid\" ") + c.attributes + "/>");
        // The empty text needs a check of its own, because find("") succeeds in any string and
        // would let a refused element pass as built.
        if (std::string (c.expected).empty())
            EXPECT_EQ (text, "") << c.attributes;
        else
            EXPECT_NE (text.find (c.expected), std::string::npos) << c.attributes << " gave " << text;
    }
    // The message has to carry the element's title too, so that the faulty grid can be found among
    // several.
    EXPECT_NE (refusal (R"(<smartfilledcomponent title="Packs grid" table="Nope" item-h="20"/>)").find ("Packs grid"),
               std::string::npos);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
