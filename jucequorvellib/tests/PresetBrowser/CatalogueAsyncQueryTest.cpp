// The browser query off the message thread: the result arrives on the message
// thread, and a result overtaken by a newer query is dropped.

#include "FilledCatalogueFixture.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;
using namespace std::chrono_literals;
using Names = std::vector<std::string>;

class CatalogueAsyncQuery : public FilledCatalogue
{
protected:
    void queryAsync (const std::string& search, int& done)
    {
        controller->filterPresetListAsync (search, false, kOrderName, false, kOrderNone, false, [&done]
                                           { ++done; });
    }
};

TEST_F (CatalogueAsyncQuery, TheResultArrivesOnTheMessageThread)
{
    queryByName ("Gamma");
    int done = 0;
    queryAsync ("o'n", done);

    // Nothing changes before the message thread takes the result.
    EXPECT_EQ (resultNames (*controller), Names{"Gamma"});
    EXPECT_EQ (controller->getLastQuery().searchText, "o'n");
    ASSERT_TRUE (pumpUntil ([&done]
                            { return done == 1; }));
    EXPECT_EQ (resultNames (*controller), Names{"O'Neil"});
    EXPECT_EQ (widgets->userPacks.matching, Names{"Rock'n"});
    EXPECT_EQ (widgets->types.matching, Names{"Pad"});
    pumpFor (100ms);
    EXPECT_EQ (done, 1);
}

TEST_F (CatalogueAsyncQuery, RanksThatNoLongerHoldAreReadBesideTheQueryAndKept)
{
    LogCapture::EnableCategory ("timing", eLogNotice);
    auto rankReads = [this]
    { return mSink.GetLinesWith ("Time to rank the catalogue").size(); };
    int done = 0;
    queryAsync ("", done);
    ASSERT_TRUE (pumpUntil ([&done]
                            { return done == 1; }));
    EXPECT_EQ (resultNames (*controller), (Names{"abC", "Alpha", "Beta", "Delta", "Gamma", "O'Neil", "Xabc"}));

    // A rename after the ranks were read: the next result is in the new order,
    // and the ranks read for it serve the queries after it.
    ASSERT_EQ (controller->getDatabase().execute ("UPDATE Preset_Id SET name = 'Aaron' WHERE name = 'Xabc'"), 0);
    const auto readsBefore = rankReads();
    queryAsync ("", done);
    ASSERT_TRUE (pumpUntil ([&done]
                            { return done == 2; }));
    EXPECT_EQ (resultNames (*controller), (Names{"Aaron", "abC", "Alpha", "Beta", "Delta", "Gamma", "O'Neil"}));
    EXPECT_EQ (rankReads(), readsBefore + 1);
    queryByName();
    queryAsync ("a", done);
    ASSERT_TRUE (pumpUntil ([&done]
                            { return done == 3; }));
    EXPECT_EQ (resultNames (*controller), (Names{"Aaron", "abC", "Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ (rankReads(), readsBefore + 1);
}

TEST_F (CatalogueAsyncQuery, AnOvertakenResultIsDropped)
{
    int first = 0, second = 0, third = 0;
    queryAsync ("Alpha", first);
    queryAsync ("Beta", second);
    ASSERT_TRUE (pumpUntil ([&second]
                            { return second == 1; }));
    pumpFor (100ms);
    EXPECT_EQ (first, 0);
    EXPECT_EQ (resultNames (*controller), Names{"Beta"});

    // A query on the message thread overtakes one still on its way.
    queryAsync ("Delta", third);
    queryByName ("Gamma");
    pumpFor (300ms);
    EXPECT_EQ (third, 0);
    EXPECT_EQ (resultNames (*controller), Names{"Gamma"});

    // So does a change of the registered widgets.
    queryAsync ("Delta", third);
    controller->ClearUglyUIData();
    pumpFor (300ms);
    EXPECT_EQ (third, 0);
}

TEST_F (CatalogueAsyncQuery, AResultOnItsWayWhenTheCatalogueGoesIsDropped)
{
    int done = 0;
    queryAsync ("", done);
    widgets.reset();
    controller.reset();
    pumpFor (300ms);
    EXPECT_EQ (done, 0);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
