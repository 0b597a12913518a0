// The "exclusive_combobox" action over comboboxes built from a description:
// which items it disables and frees as the watched parameters move, the
// descriptions it refuses, and a target deleted before the action.

#include "DeclarativeUI/ActionsTestSupport.h"

#include "widgets/controls/Combobox.h"
#include "actions/ExclusiveComboboxValue.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
constexpr int kItems = 4;

const std::string kBoxes = R"(<combobox title="B1" param="P1" x="0" y="0" w="80" h="20"/>)"
                           R"(<combobox title="B2" param="P2" x="0" y="30" w="80" h="20"/>)"
                           R"(<combobox title="B3" param="P3" x="0" y="60" w="80" h="20"/>)"
                           R"(<recorder title="NotABox" x="0" y="90" w="10" h="10"/>)";

const std::string kWatchAll = R"(<multiple_params param="P1"/><multiple_params param="P2"/>)"
                              R"(<multiple_params param="P3"/>)";

const std::string kExclusive = R"(<exclusive_combobox title="X">)" + kWatchAll
    + R"(<combobox title="B1"/><combobox title="B2"/><combobox title="B3"/>)"
      R"(</exclusive_combobox>)";

class ExclusiveComboboxTest : public ActionsFixture
{
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        for (unsigned id = 1; id <= 4; ++id)
            model.items[id] = kItems;
    }

    /** Moves parameter id to item as the model does, telling every view. */
    void Move (unsigned id, int item) { model.Set (id, ActionModel::Item (item, kItems)); }


    /** A box's items as "-" for enabled and "x" for disabled. */
    std::string Disabled (const std::string& title) const
    {
        auto* box = dynamic_cast<Combobox*> (Component (title));
        if (box == nullptr)
            return "(no box)";
        std::string marks;
        for (int i = 0; i < kItems; ++i)
            marks += box->IsItemDisabled (i) ? "x" : "-";
        return marks;
    }
};

TEST_F (ExclusiveComboboxTest, AnItemTakenInOneBoxIsDisabledInAllAndFreedWhenLeft)
{
    ASSERT_TRUE (Build (kBoxes, kExclusive)) << log.GetText();
    auto* exclusive = Action<ExclusiveComboboxValue> ("X");
    ASSERT_NE (exclusive, nullptr);
    EXPECT_EQ (exclusive->GetTargets().size(), 3u);

    // Nothing is disabled before a change is reported.
    EXPECT_EQ (Disabled ("B1"), "----");

    Move (1, 0);
    Move (2, 1);
    Move (3, 2);
    // Every box, its own parameter's item included.
    for (const auto* box : {"B1", "B2", "B3"})
        EXPECT_EQ (Disabled (box), "xxx-") << box;

    Move (2, 3);
    for (const auto* box : {"B1", "B2", "B3"})
        EXPECT_EQ (Disabled (box), "x-xx") << box;

    // A full-scale value is the last item, not one past it.
    model.Set (1, 1.0f);
    EXPECT_EQ (Disabled ("B1"), "--xx");

    // The action writes no parameter of its own.
    EXPECT_EQ (Writes(), "1=0.125 2=0.375 3=0.625 2=0.875 1=1");
}

TEST_F (ExclusiveComboboxTest, TwoParametersOnOneItemFreeItWhenOneLeaves)
{
    ASSERT_TRUE (Build (kBoxes, kExclusive)) << log.GetText();
    Move (1, 2);
    Move (2, 2);
    Move (1, 0);
    // The item is enabled again although parameter 2 still holds it.
    EXPECT_EQ (Disabled ("B3"), "x---");
}

TEST_F (ExclusiveComboboxTest, WithoutTargetsNothingIsDisabled)
{
    ASSERT_TRUE (Build (kBoxes, R"(<exclusive_combobox title="X">)" + kWatchAll + "</exclusive_combobox>"))
        << log.GetText();
    Move (1, 1);
    for (const auto* box : {"B1", "B2", "B3"})
        EXPECT_EQ (Disabled (box), "----") << box;
}

TEST_F (ExclusiveComboboxTest, ADeletedTargetIsSkippedAndTheActionOutlivesIt)
{
    ASSERT_TRUE (Build (kBoxes, kExclusive)) << log.GetText();
    auto* exclusive = Action<ExclusiveComboboxValue> ("X");
    ASSERT_NE (exclusive, nullptr);

    DeleteComponent ("B2");
    ASSERT_EQ (exclusive->GetTargets().size(), 3u);
    EXPECT_EQ (exclusive->GetTargets()[1], nullptr);

    Move (1, 3);
    EXPECT_EQ (Disabled ("B1"), "---x");
    EXPECT_EQ (Disabled ("B3"), "---x");

    // The action's end unregisters from the boxes still there only.
    builder.reset();
}

TEST_F (ExclusiveComboboxTest, DescriptionsThatDoNotBuild)
{
    model.items[4] = kItems + 1;
    ExpectBuildErrors (kBoxes,
                       {
                           {R"(<exclusive_combobox title="X"><multiple_params param="P1"/><multiple_params param="P4"/></exclusive_combobox>)",
                            "[ExclusiveComboboxValue] Not all the parameters have the same number of items"},
                           {R"(<exclusive_combobox title="X">)" + kWatchAll + R"(<combobox title="NotABox"/></exclusive_combobox>)",
                            "The ExclusiveComboboxValue target component NotABox has not been found."},
                           {R"(<exclusive_combobox title="X">)" + kWatchAll + R"(<combobox title="Nobody"/></exclusive_combobox>)",
                            "The ExclusiveComboboxValue target component Nobody has not been found."},
                           {R"(<exclusive_combobox title="X">)" + kWatchAll + R"(<slider title="B1"/></exclusive_combobox>)",
                            "[ExclusiveComboboxValue] Unknown node slider"},
                           {R"(<exclusive_combobox title="X">)" + kWatchAll + R"(<combobox/></exclusive_combobox>)",
                            "title"},
                       },
                       "[XML] Error on parse file");
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
