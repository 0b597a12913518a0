// Every host call with an index or id out of range, a missing argument or a
// value that is not a number is answered with an error, whichever class the
// host asks; nothing it makes the SDK throw reaches the host, and the instance
// renders on afterwards.

#include "ControllerTestSupport.h"

#include <pluginterfaces/base/ustring.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;

namespace
{
// Starts a linked controller and processor in each test and calls their host interface directly.
// The first test renders, queues 135 bad calls as named closures, runs them through one loop that
// demands a refusal without an exception, and renders again. The other two check what the
// controller says about values: how typed texts for one gain parameter convert or are refused, and
// which default each listed parameter reports. Each test has its own plug-in instance, so no state
// passes between them, but within the first test all calls hit the same instance in the order they
// were queued.
constexpr int kBlock = 256;

// Only these two codes count as a refusal. Any other answer, kNotImplemented or kInternalError
// included, fails the test just as kResultOk does.
bool isRefusal (tresult result)
{
    return result == kInvalidArgument || result == kResultFalse;
}

/** The indexes a careless or hostile host passes for a list of count entries. */
std::vector<int32> badIndexes (int32 count)
{
    // With count 10 this gives -1, the lowest int32, 10, 1010 and the highest int32. The entry
    // equal to count is the first one past the end and catches a check written with > instead of
    // >=. The addition needs a count at least 1000 below the int32 maximum.
    return {-1, std::numeric_limits<int32>::min(), count, count + 1000, std::numeric_limits<int32>::max()};
}

/** Renders blocks with a note, running the message loop between them as a
    host does; false when a block fails or holds anything not finite. (The
    sound itself is the real-host scenario's: the test's presets folder is
    empty, so no preset puts an instrument into a slot here.) */
bool renders (LinkedPlugin& plugin)
{
    plugin.events.addNoteOn (0, 60, 1.0f);
    for (int block = 0; block < 8; ++block)
    {
        // Eight blocks of 256 make 2048 frames per channel, and the note is added once, before the
        // first. A failed block ends the check at once, so output is read only after a successful
        // render.
        if (plugin.render (kBlock) != kResultOk)
            return false;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < kBlock; ++i)
                if (! std::isfinite (plugin.host->outputChannel (0, channel)[i]))
                    return false;
        plugin.pump.runPending();
    }
    return true;
}

std::u16string utf16 (const char* text)
{
    // Each char is widened on its own, which is right for ASCII texts only; a multi-byte character
    // would become several wrong units. The result is a string of its own because
    // getParamValueByString takes a pointer to writable UTF-16 text.
    std::u16string wide;
    for (const char* c = text; *c != 0; ++c)
        wide.push_back (static_cast<char16_t> (*c));
    return wide;
}

TEST (EntryPointGuardTest, OutOfRangeIndexesAndIdsAreRefusedAndTheInstanceRendersOn)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    auto& controller = *plugin.controller;
    auto& processor = *plugin.processor;
    ASSERT_TRUE (renders (plugin)) << "the instance renders before the calls";

    const auto parameterCount = controller.getParameterCount();
    // The count must be above zero because badIndexes uses it as its first index past the end. The
    // same indexes also go to units, programs and buses, where 0 could be a valid entry.
    ASSERT_GT (parameterCount, 0);
    Vst::ParameterInfo first{};
    ASSERT_EQ (controller.getParameterInfo (0, first), kResultOk);
    // None of these may belong to a real parameter. They also serve as signed list and unit ids
    // below, where 0xFFFFFFFF becomes -1, 0x8FFFFFFF becomes -1879048193 and 0x7FFFFFF0 stays
    // positive, so both signs are covered.
    const Vst::ParamID unknownIds[] = {0x7FFFFFF0u, 0xFFFFFFFFu, 0x8FFFFFFFu};

    // The calls are stored first and run later, so one loop judges them all alike. Loop variables
    // must be captured by value, since they are gone by then; the controller and processor are
    // captured by reference and outlive the list. Output arguments live inside each closure, so no
    // call sees what another wrote.
    std::vector<std::pair<std::string, std::function<tresult()>>> calls;
    const auto add = [&calls] (std::string name, std::function<tresult()> call)
    { calls.emplace_back (std::move (name), std::move (call)); };

    for (const auto index : badIndexes (parameterCount))
    {
        const auto at = std::to_string (index);
        add ("getParameterInfo " + at, [&, index]
             {
            Vst::ParameterInfo info{};
            return controller.getParameterInfo (index, info); });
        add ("getUnitInfo " + at, [&, index]
             {
            Vst::UnitInfo info{};
            return controller.getUnitInfo (index, info); });
        add ("getProgramListInfo " + at, [&, index]
             {
            Vst::ProgramListInfo info{};
            return controller.getProgramListInfo (index, info); });
        add ("getProgramName " + at, [&, index]
             {
            Vst::String128 name{};
            return controller.getProgramName (0, index, name); });
        add ("getProgramInfo " + at, [&, index]
             {
            Vst::String128 value{};
            return controller.getProgramInfo (0, index, "Name", value); });
        add ("hasProgramPitchNames " + at, [&, index]
             { return controller.hasProgramPitchNames (0, index); });
        // Pitch 60 lies within MIDI's 0 to 127, so the program index is the argument out of range
        // here; the pitch has a case of its own further down.
        add ("getProgramPitchName " + at, [&, index]
             {
            Vst::String128 name{};
            return controller.getProgramPitchName (0, index, 60, name); });
        // Two media types times two directions give four combinations per index, hence 20
        // getBusInfo and 20 activateBus calls over the five indexes. The numbers in the name tell
        // them apart in a failure message.
        for (const auto type : {Vst::kAudio, Vst::kEvent})
            for (const auto dir : {Vst::kInput, Vst::kOutput})
            {
                const auto bus = at + " (" + std::to_string (type) + "/" + std::to_string (dir) + ")";
                add ("getBusInfo " + bus, [&, index, type, dir]
                     {
                    Vst::BusInfo info{};
                    return processor.getBusInfo (type, dir, index, info); });
                add ("activateBus " + bus, [&, index, type, dir]
                     { return processor.activateBus (type, dir, index, true); });
            }
        add ("getBusArrangement " + at, [&, index]
             {
            Vst::SpeakerArrangement arrangement = 0;
            return processor.getBusArrangement (Vst::kOutput, index, arrangement); });
    }

    for (const auto id : unknownIds)
    {
        const auto at = std::to_string (id);
        add ("getParamStringByValue " + at, [&, id]
             {
            Vst::String128 text{};
            return controller.getParamStringByValue (id, 0.5, text); });
        add ("getParamValueByString " + at, [&, id]
             {
            auto text = utf16 ("0.5");
            Vst::ParamValue value = 0.0;
            return controller.getParamValueByString (id, text.data(), value); });
        add ("setParamNormalized " + at, [&, id]
             { return controller.setParamNormalized (id, 0.5); });
        add ("getProgramName of list " + at, [&, id]
             {
            Vst::String128 name{};
            return controller.getProgramName (static_cast<Vst::ProgramListID> (id), 0, name); });
        add ("selectUnit " + at, [&, id]
             { return controller.selectUnit (static_cast<Vst::UnitID> (id)); });
    }

    // This id comes from the list itself, so in the calls that use it only the value or the
    // missing text can be the reason for a refusal.
    const auto firstId = first.id;
    // NaN compares false with everything, so a test such as value < 0 || value > 1 would let it
    // pass. It needs its own case beside the plainly too large 7.
    add ("getParamStringByValue NaN", [&]
         {
        Vst::String128 text{};
        return controller.getParamStringByValue (firstId, std::numeric_limits<double>::quiet_NaN(), text); });
    add ("getParamStringByValue 7", [&]
         {
        Vst::String128 text{};
        return controller.getParamStringByValue (firstId, 7.0, text); });
    add ("getParamStringByValue without text", [&]
         { return controller.getParamStringByValue (firstId, 0.5, nullptr); });
    add ("getParamValueByString without text", [&]
         {
        Vst::ParamValue value = 0.0;
        return controller.getParamValueByString (firstId, nullptr, value); });
    add ("getProgramInfo without attribute", [&]
         {
        Vst::String128 value{};
        return controller.getProgramInfo (0, 0, nullptr, value); });
    add ("getProgramPitchName pitch 128", [&]
         {
        Vst::String128 name{};
        return controller.getProgramPitchName (0, 0, 128, name); });
    add ("setUnitProgramData without data", [&]
         { return controller.setUnitProgramData (0, 0, nullptr); });
    add ("setKnobMode 99", [&]
         { return controller.setKnobMode (99); });
    // Three values for each of three arguments make 27 calls. Channel 16 is the first past MIDI's
    // 0 to 15, and 130 the first past the controller numbers 0 to 129, which include aftertouch
    // and pitch bend.
    for (const auto bus : {-1, 1, 99})
        for (const auto channel : {int16 (-1), int16 (16), std::numeric_limits<int16>::max()})
            for (const auto number : {int16 (-1), int16 (130), std::numeric_limits<int16>::max()})
                add ("getMidiControllerAssignment " + std::to_string (bus) + "/" + std::to_string (channel) + "/"
                         + std::to_string (number),
                     [&, bus, channel, number]
                     {
                         Vst::ParamID id = 0;
                         return controller.getMidiControllerAssignment (bus, channel, number, id);
                     });
    add ("getControllerClassId without buffer", [&]
         { return processor.getControllerClassId (nullptr); });
    add ("setIoMode 99", [&]
         { return processor.setIoMode (99); });
    add ("setBusArrangements with negative counts", [&]
         { return processor.setBusArrangements (nullptr, -1, nullptr, -1); });
    add ("notify without message", [&]
         { return controller.notify (nullptr); });
    add ("processor notify without message", [&]
         { return processor.notify (nullptr); });

    for (const auto& [name, call] : calls)
    {
        // Starting from kResultOk makes a call that throws fail the second check too. Both checks
        // are EXPECT, so one wrong answer does not keep the remaining calls from running.
        tresult result = kResultOk;
        EXPECT_NO_THROW (result = call()) << name;
        EXPECT_TRUE (isRefusal (result)) << name << " answered " << result;
    }

    // Queries that answer a number instead of a result stay finite and in range.
    for (const auto id : unknownIds)
    {
        EXPECT_EQ (controller.getParamNormalized (id), 0.0) << id;
        EXPECT_TRUE (std::isfinite (controller.normalizedParamToPlain (id, std::nan (""))));
        EXPECT_TRUE (std::isfinite (controller.plainParamToNormalized (id, std::numeric_limits<double>::infinity())));
    }
    // These functions have no result code to refuse with, so an unknown media type or direction
    // has to read as having no buses.
    EXPECT_EQ (processor.getBusCount (99, Vst::kOutput), 0);
    EXPECT_EQ (processor.getBusCount (Vst::kAudio, 99), 0);

    // Anything the calls posted to the message loop is handled here, so its effects are in place
    // before the second render.
    plugin.pump.runPending();
    EXPECT_TRUE (renders (plugin)) << "the instance renders after the calls";
}

TEST (EntryPointGuardTest, ValueTextsBeyondTheRangeClampAndNotANumberIsRefused)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    const auto gain = plugin.idOf ("Gain");
    ASSERT_NE (gain, BaseController::kAllParameters);

    // Lies outside 0 to 1, so it cannot be confused with an expected normalised value.
    constexpr double kRefused = -2.0;
    const struct
    {
        const char* text;
        double expected; // kRefused: the text is refused (Master Gain reads 0 to 200 %)
    } cases[] = {
        {"nan", kRefused},
        {"NaN", kRefused},
        {"-nan", kRefused},
        {"not a number", kRefused},
        {"inf", 1.0},
        {"1e999", 1.0},
        {"-inf", 0.0},
        {"-1e999", 0.0},
        {"-1", 0.0},
        {"300", 1.0},
        {"100", 0.5},
    };
    // The text is in percent and the result is normalised over 200: "100" gives 0.5, "300" would
    // give 1.5 and is clamped to 1, "-1" would give -0.005 and is clamped to 0. "1e999" exceeds
    // the range of a double and has to behave like infinity.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto text = utf16 (c.text);
        // No case expects 0.25, so a value left untouched can be told from a converted one.
        Vst::ParamValue value = 0.25;
        const auto result = plugin.controller->getParamValueByString (gain, text.data(), value);
        if (c.expected == kRefused)
        {
            EXPECT_EQ (result, kResultFalse);
            EXPECT_EQ (value, 0.25) << "a refused text leaves the value alone";
        }
        else
        {
            EXPECT_EQ (result, kResultOk);
            EXPECT_NEAR (value, c.expected, 1e-6);
        }
    }
}

TEST (EntryPointGuardTest, EveryDefaultAHostSeesIsANormalisedValueButTheHelpersHaveNone)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    auto& controller = *plugin.controller;
    const auto count = controller.getParameterCount();
    // One helper for each of 16 channels and 130 controller numbers, 2080 in all. With 2100
    // parameters, indexes 20 to 2099 would be helpers; a change to either number moves that
    // boundary.
    constexpr int32 kHelpers = 16 * 130;
    ASSERT_GT (count, kHelpers);

    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info{};
        ASSERT_EQ (controller.getParameterInfo (i, info), kResultOk) << i;
        // The MIDI CC helpers close the list: their default is "no value", which
        // a host that resets them hands back and which changes nothing.
        if (i >= count - kHelpers)
        {
            EXPECT_EQ (info.defaultNormalizedValue, -1.0) << i;
            EXPECT_EQ (controller.setParamNormalized (info.id, info.defaultNormalizedValue), kResultOk) << i;
        }
        else
        {
            // Written as two comparisons that must both hold, so a NaN default fails as well.
            EXPECT_TRUE (info.defaultNormalizedValue >= 0.0 && info.defaultNormalizedValue <= 1.0)
                << i << ": " << info.defaultNormalizedValue;
        }
    }
}
} // namespace
