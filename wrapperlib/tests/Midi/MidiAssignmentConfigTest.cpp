/*
 * Checks MidiAssignmentConfig, a named table with one entry for each pair of controller and
 * channel, and the free functions for its index and take-over names. The tests move from the
 * table's shape to assigning entries, storing names and rejecting bad positions. Rejected calls
 * must both throw and log, and must leave the table as it was, which sameEntries verifies against
 * a copy taken beforehand.
 */
#include "Midi/MidiAssignmentConfig.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::LogCapture;

namespace
{
// Compares the entries field by field, since a byte comparison could also see padding. It looks at
// raw entries, so a difference in a free entry counts as well.
bool sameEntries (const MidiAssignmentConfig& a, const MidiAssignmentConfig& b)
{
    for (std::size_t i = 0; i < a.mAssignments.size(); ++i)
    {
        const auto& x = a.mAssignments[i];
        const auto& y = b.mAssignments[i];
        if (x.mAssigned != y.mAssigned || x.mParamId != y.mParamId || x.mRelative != y.mRelative || x.mMin != y.mMin
            || x.mMax != y.mMax || x.mTakeOver != y.mTakeOver)
            return false;
    }
    return a.GetName() == b.GetName();
}
} // namespace

TEST (MidiAssignmentConfig, TableShapeAndIndex)
{
    EXPECT_EQ (16, MidiAssignmentConfig::kNbChannels);
    EXPECT_EQ (130, MidiAssignmentConfig::kNbControllersPerChannel);
    EXPECT_EQ (2080, MidiAssignmentConfig::kNbAssignableControllers);

    EXPECT_EQ (0, GetIndex (0, 0));
    EXPECT_EQ (129, GetIndex (129, 0));
    EXPECT_EQ (130, GetIndex (0, 1));
    // The index is channel × 130 + controller: 15 × 130 + 129 = 2079, the last of the 2080
    // entries. Controller 129 of channel 0 and controller 0 of channel 1 are neighbours, so a
    // controller number that is too high would reach into the next channel.
    EXPECT_EQ (2079, GetIndex (129, 15));
}

TEST (MidiAssignmentConfig, NewConfigurationIsAllZero)
{
    const auto config = std::make_unique<MidiAssignmentConfig>();
    EXPECT_EQ ("", config->GetName());
    for (const auto& entry : config->mAssignments)
    {
        EXPECT_FALSE (entry.mAssigned);
        EXPECT_EQ (0u, entry.mParamId);
        EXPECT_EQ (0, entry.mRelative);
        EXPECT_EQ (0, entry.mMin);
        EXPECT_EQ (0, entry.mMax);
        EXPECT_EQ (MidiTakeOver::none, entry.mTakeOver);
    }
    // The raw parameter id of a free entry is 0, but the getter answers kNoParamId. Code that
    // reads mParamId directly has to look at mAssigned too.
    EXPECT_EQ (MidiAssignmentConfig::kNoParamId, config->GetMidiCcAssignment (7, 3));
}

TEST (MidiAssignmentConfig, AssignKeepsTheTakeOverMode)
{
    auto config = std::make_unique<MidiAssignmentConfig>();
    // The pointer stays valid across AssignMidiCC, which changes the entry in place; the checks
    // below read through it.
    auto* entry = config->GetEntry (74, 9);
    entry->mTakeOver = MidiTakeOver::scale;
    entry->mRelative = 1;
    entry->mMin = 10;

    config->AssignMidiCC (74, 9, 0x80000004u);
    EXPECT_EQ (0x80000004u, config->GetMidiCcAssignment (74, 9));
    EXPECT_TRUE (entry->mAssigned);
    // Assigning puts the entry back to absolute mode and the full range 0 to 127, replacing the 1
    // and 10 set above. The take-over mode alone outlives a new assignment.
    EXPECT_EQ (0, entry->mRelative);
    EXPECT_EQ (0, entry->mMin);
    EXPECT_EQ (127, entry->mMax);
    EXPECT_EQ (MidiTakeOver::scale, entry->mTakeOver);

    // An entry assigned to "no parameter" reads as not assigned.
    config->AssignMidiCC (1, 0, MidiAssignmentConfig::kNoParamId);
    EXPECT_EQ (MidiAssignmentConfig::kNoParamId, config->GetMidiCcAssignment (1, 0));
}

TEST (MidiAssignmentConfig, NamesCompareByteForByte)
{
    MidiAssignmentConfig config;
    config.SetName ("Keys");
    EXPECT_TRUE (config.NameIs ("Keys"));
    EXPECT_FALSE (config.NameIs ("keys"));
    EXPECT_FALSE (config.NameIs ("Keys "));
    EXPECT_FALSE (config.NameIs ("Key"));
    EXPECT_FALSE (config.NameIs (""));
}

TEST (MidiAssignmentConfig, StoredNamesAreCutToFit)
{
    struct Case
    {
        std::string name;
        std::string stored;
    };
    const std::string a127 (127, 'a');
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    // The limit is 127 bytes, not characters. 126 letters and the three-byte euro sign make 129,
    // and cutting at 127 would split the sign, so it goes entirely. 124 + 3 fits exactly and loses
    // just the "z". The last name is built with its length so that the zero byte inside it reaches
    // the function, which stops there.
    const Case cases[] = {
        {"Keys", "Keys"},
        {a127, a127},
        {a127 + "bcd", a127},
        {std::string (126, 'a') + euro, std::string (126, 'a')}, // never half a character
        {std::string (124, 'a') + euro + "z", std::string (124, 'a') + euro},
        {std::string ("Ke\0ys", 5), "Ke"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.stored, MidiAssignmentConfig::ToStoredName (c.name)) << c.name.size();
        MidiAssignmentConfig config;
        config.SetName (c.name);
        EXPECT_EQ (c.stored, config.GetName());
        EXPECT_TRUE (config.NameIs (c.stored));
    }
}

TEST (MidiAssignmentConfig, OutOfRangeEntriesAssertAndChangeNothing)
{
    LogCapture logs;
    auto config = std::make_unique<MidiAssignmentConfig>();
    const auto before = std::make_unique<MidiAssignmentConfig> (*config);

    struct Case
    {
        int controller;
        int channel;
        const char* condition;
        const char* message;
    };
    // Upper limits are checked for controller and channel separately, while negative numbers are
    // caught by the resulting index: controller 5 on channel -1 gives 5 - 130 = -125. For channel
    // -2000000000 the product with 130 exceeds a 32-bit int, and the outcome must still be the
    // same assertion.
    const Case cases[] = {
        {130, 0, "inMidiCC < kNbControllersPerChannel", "out of range CC"},
        {0, 16, "channel < kNbChannels", "out of range channel"},
        {-1, 0, "result>=0 && result<kNbAssignableControllers", "out of range controller index"},
        {5, -1, "result>=0 && result<kNbAssignableControllers", "out of range controller index"},
        {0, -2000000000, "result>=0 && result<kNbAssignableControllers", "out of range controller index"},
    };
    for (const auto& c : cases)
    {
        // Three cases share one message, so lines left from the previous case could satisfy the
        // checks below.
        logs.Clear();
        try
        {
            config->AssignMidiCC (c.controller, c.channel, 12);
            // Reached when nothing was thrown. ADD_FAILURE records this and lets the remaining
            // cases run.
            ADD_FAILURE() << "no exception for " << c.controller << "/" << c.channel;
        }
        catch (const std::logic_error& error)
        {
            EXPECT_STREQ (c.condition, error.what());
        }
        EXPECT_TRUE (logs.Contains (std::string ("assert fail  => ") + c.condition));
        EXPECT_TRUE (logs.Contains (c.message));
        // Reading is held to the same limits as writing.
        EXPECT_THROW (config->GetMidiCcAssignment (c.controller, c.channel), std::logic_error);
    }
    EXPECT_TRUE (sameEntries (*before, *config));

    // The take-over tables' accessor names its own table.
    logs.Clear();
    EXPECT_THROW (GetIndex (130, 0), std::logic_error);
    // The free GetIndex spells its conditions with the class name in front, so these texts tell
    // its assertions from those of the member functions.
    EXPECT_TRUE (logs.Contains ("inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel"));
    EXPECT_THROW (GetIndex (-1, 0), std::logic_error);
    EXPECT_TRUE (logs.Contains ("result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers"));
}

TEST (MidiAssignmentConfig, TakeOverNames)
{
    const std::pair<const char*, MidiTakeOver> names[] = {{"none", MidiTakeOver::none},
                                                          {"hook", MidiTakeOver::hook},
                                                          {"scale", MidiTakeOver::scale},
                                                          {"legacy_relative", MidiTakeOver::legacy_relative}};
    for (const auto& [name, mode] : names)
    {
        auto read = MidiTakeOver::none;
        EXPECT_TRUE (GetTakeOverFromName (name, read));
        EXPECT_EQ (mode, read);
        EXPECT_STREQ (name, GetTakeOverName (mode));
    }
    // Starting from hook, not the default none, makes it visible if a failed lookup overwrites its
    // output. Names are case-sensitive, so "Hook" is unknown.
    auto read = MidiTakeOver::hook;
    EXPECT_FALSE (GetTakeOverFromName ("Hook", read));
    EXPECT_FALSE (GetTakeOverFromName ("", read));
    EXPECT_EQ (MidiTakeOver::hook, read);
    // A number outside the four named modes gives a null pointer, which a caller must test for
    // before using the name as text.
    EXPECT_EQ (nullptr, GetTakeOverName (static_cast<MidiTakeOver> (4)));
}
