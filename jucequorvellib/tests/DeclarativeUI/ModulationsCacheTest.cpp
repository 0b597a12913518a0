// Modulation matrices kept in ordinary parameters: one matrix's reads, writes
// and signals, and several matrices kept in step by their links.

#include "DeclarativeUI/ActionsTestSupport.h"
#include "DeclarativeUI/MultiModulationsCache.h"
#include "DeclarativeUI/ViewLinked.h"

#include "CException.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// Works on the parameter model of ActionsFixture: a test writes values or sends changes there,
// then reads the matrices' answers, the recorded writes and the signals collected in heard.
class ModulationsCacheTest : public ActionsFixture
{
protected:
    /** Builds the "multimodulations" element (with the text constant K for arrays). */
    MultiModulationsCache* Modulations (const std::string& body)
    {
        // The wrapping elements are the same for each test, so body holds only what goes inside
        // "multimodulations". The string constant K must be declared here because the array's
        // replace element names it.
        const bool built = Build ({}, {},
                                  R"(<constants><string name="K" value=""/></constants><sharedcomponents><multimodulations>)" + body + "</multimodulations></sharedcomponents>");
        // An EXPECT is used because a gtest ASSERT cannot return from a function that has a
        // result. A failed build gives nullptr instead, which callers stop on with ASSERT_NE.
        EXPECT_TRUE (built) << log.GetText();
        return built ? builder->GetShared().mModulationsCache : nullptr;
    }

    /** Two matrices of 8 slots, from P100 and P200, each destination list 11 items long. */
    MultiModulationsCache* TwoMatrices()
    {
        // A slot takes three consecutive ids: source, destination, amount. Slot 3 of the first
        // matrix is therefore 109, 110 and 111, and its twin in the second matrix is 209, 210 and
        // 211. Five source items lie 0.25 apart and eleven destination items 0.1 apart, which is
        // where the values in the tests come from.
        for (const unsigned first : {100u, 200u})
            for (unsigned slot = 0; slot < 8; ++slot)
            {
                model.items[first + slot * 3] = 5;
                model.items[first + slot * 3 + 1] = 11;
            }
        // The array repeats its body with K replaced by 1 and then by 2, so "PK00" becomes P100
        // and P200.
        return Modulations (R"(<array><replace src="K" from="1" to="2"/><modulations nb-slots="8" param="PK00"/></array>)");
    }

    /** Records the slots a matrix signals as "source 3" / "destination 3". */
    void Listen (ModulationsCache& cache, const std::string& who)
    {
        for (const auto& [signal, what] : {std::pair<std::string, std::string>{"OneSourceChanged", "source"},
                                           {"OneDestinationChanged", "destination"}})
        {
            SignalInfo info;
            // A missing signal ends only Listen, not the test that called it; the failure is still
            // reported.
            ASSERT_TRUE (cache.GetSignal (signal, info));
            // The cast has to name the exact pointer type held in the value, otherwise boost
            // throws bad_any_cast. The label is built into the lambda's own copy because who and
            // what are gone by the time a signal arrives.
            boost::any_cast<SignalOf<void (int)>*> (info.value)
                ->connect ([this, label = who + " " + what] (int slot)
                           { heard.push_back (label + " " + std::to_string (slot)); });
        }
    }

    // Grows in the order the signals arrive, so comparing it checks order as well as content;
    // tests clear it between steps.
    std::vector<std::string> heard;
};

TEST_F (ModulationsCacheTest, AMatrixBindsItsSlotsConsecutively)
{
    auto* multi = Modulations (R"(<modulations nb-slots="8" param="P10"/>)");
    ASSERT_NE (multi, nullptr);
    auto* cache = multi->GetCurrentModulationCache();
    ASSERT_NE (cache, nullptr);
    EXPECT_EQ (cache->GetParamCount(), 24u);
    // Eight slots of three give 24 ids from 10 on, so index 23 is 10 + 23 = 33.
    EXPECT_EQ (cache->GetParamIdFromIdx (23), 33u);
    EXPECT_EQ (multi->GetViewLinks().size(), 24u);

    // Quantize adds a fourth parameter to each slot, so the same eight slots now bind 8 × 4 = 32
    // ids.
    multi = Modulations (R"(<modulations nb-slots="8" quantize="1" param="P10"/>)");
    ASSERT_NE (multi, nullptr);
    EXPECT_EQ (multi->GetCurrentModulationCache()->GetParamCount(), 32u);
    EXPECT_EQ (multi->GetCurrentModulationCache()->GetNbParamsPerSlot(), 4);
    // Only the first "modulations" child counts.
    multi = Modulations (R"(<modulations nb-slots="2" param="P10"/><modulations nb-slots="5" param="P50"/>)");
    ASSERT_NE (multi, nullptr);
    EXPECT_EQ (multi->GetModulationsCache().size(), 1u);
    EXPECT_EQ (multi->GetCurrentModulationCache()->GetNbSlots(), 2);

    // A matrix without slots binds nothing and answers as empty.
    multi = Modulations (R"(<modulations nb-slots="0" param="P10"/>)");
    ASSERT_NE (multi, nullptr);
    cache = multi->GetCurrentModulationCache();
    ASSERT_NE (cache, nullptr);
    EXPECT_EQ (cache->GetParamCount(), 0u);
    EXPECT_EQ (cache->GetNbSlots(), 0);
    EXPECT_EQ (cache->GetNbDestination(), -1);
    EXPECT_EQ (cache->GetFirstSlotAvailable(), -1);
    EXPECT_TRUE (multi->GetViewLinks().empty());
    // An id the matrix has not bound raises an exception; callers do not get a null controller to
    // test for.
    EXPECT_THROW (cache->GetParameterController (10), CException);
}

TEST_F (ModulationsCacheTest, SlotsAreFoundAddedAndRemoved)
{
    auto* multi = TwoMatrices();
    ASSERT_NE (multi, nullptr);
    auto* cache = multi->GetModulationsCache().front();
    EXPECT_EQ (cache->GetNbDestination(), 11);
    EXPECT_EQ (cache->GetFirstSlotAvailable(), 0);

    // Slot 0 in use by its destination alone, slot 1 by its source.
    model.values[101] = 0.1f;
    // Id 103 is 100 + 1 × 3, the source of slot 1. Either a source or a destination above 0 makes
    // a slot count as used, so the first free one is slot 2.
    model.values[103] = 0.5f;
    EXPECT_TRUE (cache->IsModulationActive (0));
    EXPECT_EQ (cache->GetFirstSlotAvailable(), 2);

    model.writes.clear();
    // Slot 2 starts at 100 + 2 × 3 = 106. Source item 0 is written as 0 and destination item 5 of
    // 11 as 5 / 10 = 0.5, the source first.
    EXPECT_TRUE (cache->AddSlot (2, 0, 5));
    ASSERT_GE (model.writes.size(), 2u);
    EXPECT_EQ (model.writes[0], "106=0");
    EXPECT_EQ (model.writes[1], "107=0.5");
    EXPECT_EQ (cache->GetModulationDestIdx (2), 5);
    EXPECT_EQ (cache->GetModulationSrcIdx (1), 2);
    EXPECT_EQ (cache->GetFirstSlotAvailable(), 3) << "a destination of 0.5 is in use";

    // Giving slots 3 to 7 a source fills the matrix, as slots 0 to 2 are already in use; -1 then
    // stands for "no free slot".
    for (unsigned slot = 3; slot < 8; ++slot)
        model.values[100 + slot * 3] = 1.0f;
    EXPECT_EQ (cache->GetFirstSlotAvailable(), -1);
    EXPECT_EQ (cache->GetModulationSrcIdx (7), 4) << "1.0 is the last item";

    // Slot 2 was held by its destination alone, since its source is item 0, so setting 107 back to
    // 0 is enough to free it.
    EXPECT_TRUE (cache->RemoveSlot (2));
    EXPECT_EQ (model.values[107], 0.0f);
    EXPECT_EQ (cache->GetFirstSlotAvailable(), 2);

    model.writes.clear();
    // These are the two indexes next to the valid range 0 to 7. Unchecked, the id arithmetic would
    // give 97 for slot -1 and 124 for slot 8, ids that are not the matrix's own.
    for (const int slot : {-1, 8})
    {
        EXPECT_FALSE (cache->AddSlot (slot, 1, 1));
        EXPECT_FALSE (cache->RemoveSlot (slot));
        cache->SetModulationSrcValue (slot, 1);
        EXPECT_FALSE (cache->IsModulationActive (slot));
    }
    EXPECT_TRUE (model.writes.empty()) << "a slot outside the matrix writes no other slot";
}

TEST_F (ModulationsCacheTest, OnlyTheCurrentMatrixSignalsSourceAndDestinationChanges)
{
    auto* multi = TwoMatrices();
    ASSERT_NE (multi, nullptr);
    auto caches = multi->GetModulationsCache();
    // The first argument is the index of the matrix and the second its state; state 1 makes that
    // matrix the current one.
    multi->onChangeNotified (0, 1);
    EXPECT_EQ (multi->GetCurrentModulationCache(), caches[0]);
    Listen (*caches[0], "first");
    Listen (*caches[1], "second");

    // Id 111 is 100 + 3 × 3 + 2. An amount has no part in these two signals, even in the current
    // matrix.
    model.Set (111, 0.5f); // slot 3's amount
    EXPECT_TRUE (heard.empty());
    model.Set (110, 0.5f); // slot 3's destination, copied to the second matrix
    model.Set (109, 0.5f);
    // The link also changes 210 and 209 in the second matrix, yet nothing labelled "second" is
    // heard because that matrix is not current.
    EXPECT_EQ (heard, (std::vector<std::string>{"first destination 3", "first source 3"}));

    heard.clear();
    multi->onChangeNotified (1, 1);
    EXPECT_EQ (multi->GetCurrentModulationCache(), caches[1]);
    // The roles are now swapped: the change is made in the second matrix, and the first one, which
    // follows through its link, stays silent.
    model.Set (210, 0.2f);
    EXPECT_EQ (heard, (std::vector<std::string>{"second destination 3"}));

    // No matrix of that index: none stays current.
    heard.clear();
    // There are only matrices 0 and 1. An index past them clears the current matrix instead of
    // keeping the old one, so callers must be ready for a null result, and no matrix signals
    // afterwards.
    multi->onChangeNotified (5, 1);
    EXPECT_EQ (multi->GetCurrentModulationCache(), nullptr);
    model.Set (210, 0.4f);
    EXPECT_TRUE (heard.empty());
}

TEST_F (ModulationsCacheTest, MatricesFollowEachOtherUntilOneLeavesTheLinks)
{
    auto* multi = TwoMatrices();
    ASSERT_NE (multi, nullptr);
    auto caches = multi->GetModulationsCache();

    // Source item 2 of 5 is written as 2 / 4 = 0.5 to id 103, and the link carries it to 203. The
    // change of 205 below then goes the other way: neither matrix is the master.
    caches[0]->SetModulationSrcValue (1, 2);
    EXPECT_EQ (model.values[203], 0.5f);
    EXPECT_EQ (caches[1]->GetModulationSrcIdx (1), 2);
    model.Set (205, 0.25f); // the second matrix's slot 1 amount
    EXPECT_EQ (model.values[105], 0.25f);

    // State 0 takes matrix 1 out of the links without making it current. From here 103 and 203 may
    // differ: item 4 writes 1.0 to the first while the second keeps 0.5.
    multi->onChangeNotified (1, 0);
    EXPECT_EQ (multi->GetCurrentModulationCache(), caches[0]) << "state 0 leaves the others' flags";
    caches[0]->SetModulationSrcValue (1, 4);
    EXPECT_EQ (model.values[203], 0.5f);
    model.Set (205, 0.75f);
    EXPECT_EQ (model.values[105], 0.25f) << "the unlinked matrix's changes stay local";

    // State 1 puts matrix 1 back into the links, so the next change of slot 1's destination in the
    // first matrix, id 104, reaches 204 again.
    multi->onChangeNotified (1, 1);
    model.Set (104, 0.6f);
    EXPECT_EQ (model.values[204], 0.6f);
}

TEST_F (ModulationsCacheTest, APresetLoadIsNotCopiedBetweenMatrices)
{
    auto* multi = TwoMatrices();
    ASSERT_NE (multi, nullptr);
    // The flag must be up while the values arrive, since it is the change itself that would be
    // copied. One value is set in each matrix to cover both directions of the link.
    presets.loading = true;
    model.Set (100, 0.25f);
    model.Set (201, 0.5f);
    presets.loading = false;
    EXPECT_EQ (model.values[200], 0.0f);
    EXPECT_EQ (model.values[101], 0.0f);
}

TEST_F (ModulationsCacheTest, MalformedMatricesFailTheBuildWithTheirMessage)
{
    // The last case sits on the edge of the id range: two slots need six ids, 4294967290 to
    // 4294967295, and the sixth is already the largest 32-bit unsigned value, which is refused.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<modulations param="P10"/>)", "Attribute (nb-slots) required not defined"},
        {R"(<modulations nb-slots="2" quantize="yes" param="P10"/>)",
         "Invalid argument for attribute quantize in node Modulations: required 0 or 1"},
        {R"(<modulations nb-slots="2"/>)", "No parameter passed to component: Modulations"},
        {R"(<modulation nb-slots="2" param="P10"/>)", "Node (modulations) required not defined"},
        {R"(<modulations nb-slots="-1" param="P10"/>)", "[Modulations] nb-slots must be between 0 and 33333, not -1"},
        {R"(<modulations nb-slots="2" param="P4294967290"/>)", "[Modulations] the slots run past the last parameter id"},
    };
    for (const auto& [body, message] : cases)
    {
        const auto line = BuildError ({}, {}, R"(<constants><string name="K" value=""/></constants><sharedcomponents><multimodulations>)" + std::string (body) + "</multimodulations></sharedcomponents>");
        EXPECT_NE (line.find (message), std::string::npos) << body << "\n"
                                                           << line;
    }
    // The builder goes first so that anything it still holds is released before the controllers
    // are counted.
    builder.reset();
    EXPECT_TRUE (model.controllers.empty()) << "the matrices built before a failure are freed";

    // Matrices of one set must have one slot count; all of them are freed.
    ASSERT_TRUE (Build ({}, {}));
    // Makes a matrix directly, without XML, so that the test can hold matrices of different slot
    // counts and pass them on itself. With first 10 and 8 slots the ids are 10 to 33.
    const auto matrix = [this] (unsigned first, unsigned slots)
    {
        std::vector<unsigned> ids;
        for (unsigned i = 0; i < slots * 3; ++i)
            ids.push_back (first + i);
        return std::make_unique<ModulationsCache> ("Modulations", builder.get(), ids, 3);
    };
    std::vector<std::unique_ptr<ModulationsCache>> caches;
    caches.push_back (matrix (10, 8));
    caches.push_back (matrix (50, 6));
    try
    {
        // The constructor throws after the vector was handed to it. The variable caches is still
        // in scope at the final check, so the controllers can only be gone if the matrices were
        // taken out of it and freed during the throw.
        MultiModulationsCache multi ("MultiModulations", presets, builder.get(), std::move (caches));
        ADD_FAILURE() << "built";
    }
    catch (const CException& error)
    {
        // rfind with position 0 matches only at the start, so this is a prefix test; the rest of
        // the message is left open.
        EXPECT_EQ (std::string (error.what()).rfind ("All ModulationCache should have the same size(", 0), 0u)
            << error.what();
    }
    EXPECT_TRUE (model.controllers.empty());
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
