/*
 * Checks that presets are written as a Boost-style text archive and read back, byte for byte where
 * the format is fixed. Most tests build a PresetData, pass it through the write and read helpers
 * and compare either the text or the fields; others feed hand-made or fixture archives of older
 * versions through read to check the migration. Two helpers turn a failed read into an error code
 * or a message, so that refusals can be compared like values. Separate tests cover the
 * identity-only reader, damaged input and the small side file that holds just the favourite flag.
 */
#include "jucequorvellib/src/Preset/PresetData.h"
#include "jucequorvellib/src/Preset/PresetDataFactoryModified.h"
#include "jucequorvellib/src/Preset/PresetDataParseHelper.h"
#include "PresetTestSupport.h"

#include <boost/archive/archive_exception.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <locale>
#include <random>
#include <sstream>

using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PresetTestSupport;
using boost::archive::archive_exception;

namespace
{
// The layout is the 22-character signature, library version 10, then "0 5" twice: the class
// information of PresetData and PresetDataId, both at version 5. Texts are stored as a length, a
// blank and the bytes, so an empty text is a 0 followed by a blank, which gives the double blanks.
// The sixteen numbers at the end are four empty containers, each with two class tags, a count and
// an item version.
const std::string kDefaultArchive = "22 serialization::archive 10 0 5 0 5 0  0  0 0  7 Unknown 0 0 0 0 0 0 0  0 0  "
                                    "0 0 0 0 -1 0 0 0  0 0 0 5 0 0 0 0 0 0 0 0 0 0 0 0\n";

std::string write (const PresetData& preset)
{
    std::ostringstream out;
    out << preset;
    return out.str();
}

// Reading also uses operator<<, with the preset on the left and the stream on the right.
PresetData read (const std::string& text)
{
    std::istringstream in (text);
    PresetData preset;
    preset << in;
    return preset;
}

std::string fixture (const std::string& name)
{
    return readWholeFile (std::string (TF_TEST_SOURCE_DIR) + "/Preset/data/" + name);
}

// Returns 0 when the read succeeds and -1 for an exception of another type, so a test that expects
// a particular archive code cannot be satisfied by the wrong kind of failure.
int archiveErrorCode (const std::string& text)
{
    try
    {
        read (text);
    }
    catch (const archive_exception& error)
    {
        return error.code;
    }
    catch (...)
    {
        return -1;
    }
    return 0;
}

// Gives back the message of a runtime_error and an empty text when nothing was thrown. An
// archive_exception becomes a fixed word, so it can never pass for one of the version messages.
std::string runtimeErrorText (const std::string& text)
{
    try
    {
        read (text);
    }
    catch (const archive_exception&)
    {
        return "archive_exception";
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return {};
}

// Fills the fields with values that differ from the defaults and adds the awkward shapes too: a
// default child, an empty group, an empty data text and a negative product id. The truncation and
// identity-only tests reuse it.
PresetData makeRichPreset()
{
    PresetData preset;
    preset.id = PresetDataId ("Pack One", "Warm Pad", "Pad", "Sam", PresetDataId::Multi);
    preset.id.instrument = kInstrumentToneField;
    preset.id.characteristics = {"Soft", "Wide"};
    preset.id.factory = true;
    preset.id.favorite = true;
    preset.id.comment = "a comment";
    preset.id.timestamp = 1700000000;
    preset.id.instrumentVersion = "2";
    preset.id.variation = 1;
    preset.id.extraValue1 = 1;
    preset.id.extraValue2 = 200;
    preset.id.extraValue3 = 255;
    preset.id.productIds = {3, -7};
    preset.id.productText = "bundle";

    PresetDataId child ("Child Pack", "Child", "Keys", "Lee", PresetDataId::Single);
    child.instrument = kInstrumentLumarch;
    child.characteristics = {"Dark"};
    preset.children = {child, PresetDataId()};
    preset.childGroups = {{child}, {}};
    preset.floatValues = {{"_Slot1_Cutoff", 0.25f}, {"_Slot1_Gain", 1.0f}, {"_Slot2_Tiny", 1e-5f}};
    preset.dataValues = {{"_Slot1_Patch", "A1"}, {"_Slot2_Empty", ""}};
    return preset;
}
} // namespace

//==============================================================================
TEST (PresetArchiveTest, DefaultPresetIsWrittenExactlyAsTheWorkedExample)
{
    EXPECT_EQ (write (PresetData()), kDefaultArchive);
    EXPECT_EQ (read (kDefaultArchive), PresetData());
}

TEST (PresetArchiveTest, ProductMultiTailMatchesTheSecondExample)
{
    PresetData preset;
    preset.children = {PresetDataId()};
    preset.childGroups = {{}};
    preset.floatValues = {{"Cutoff", 0.5f}, {"Gain", 1.0f}};
    preset.dataValues = {{"Patch", "A1"}};

    const std::string ownIdentity = "22 serialization::archive 10 0 5 0 5 0  0  0 0  7 Unknown 0 0 0 0 0 0 0  0 0  "
                                    "0 0 0 0 -1 0 0 0 ";
    // Class information is written only the first time a class occurs. The children list has tags
    // "0 0", count 1 and item version 5; the groups list has "0 0", count 1 and item version 0,
    // and its inner list is just "0 5", count and item version, because that list type was already
    // seen. Likewise the Cutoff entry carries "0 0" and Gain does not.
    const std::string tail = " 0 0 1 5"
                             " 0  0  0 0  7 Unknown 0 0 0 0 0  0 0  0 0 0 0 -1 0 0 0 "
                             " 0 0 1 0 0 5"
                             " 0 0 2 0"
                             " 0 0 6 Cutoff 0.5"
                             " 4 Gain 1"
                             " 0 0 1 0"
                             " 0 0 5 Patch 2 A1\n";
    EXPECT_EQ (write (preset), ownIdentity + tail);
    EXPECT_EQ (read (ownIdentity + tail), preset);
}

TEST (PresetArchiveTest, RichPresetRoundTripsAndKeepsEveryField)
{
    const PresetData preset = makeRichPreset();
    const std::string text = write (preset);
    const PresetData back = read (text);

    EXPECT_EQ (back, preset);
    // Fields equality does not look at.
    EXPECT_EQ (back.id.variation, 1);
    EXPECT_EQ (back.id.productIds, (std::vector<std::int32_t>{3, -7}));
    EXPECT_EQ (back.id.productText, "bundle");
    EXPECT_EQ (back.id.extraValue2, 200);
    // Writing the copy again compares the fields that equality skips as well, as long as they are
    // part of the text.
    EXPECT_EQ (write (back), text);

    // Product ids carry no class information; the first identity's tags do.
    EXPECT_NE (text.find (" 1 2 0 3 -7 6 bundle "), std::string::npos) << text;
    EXPECT_NE (text.find (" 3 Pad 0 0 2 0 4 Soft 4 Wide 1 1 "), std::string::npos) << text;
}

TEST (PresetArchiveTest, TextsKeepEveryByte)
{
    PresetData preset;
    // The explicit length carries the text past its NUL byte, where construction from a plain
    // literal would stop. The bytes added at the end include 0xff, which is not valid UTF-8, so a
    // writer that converted or checked encodings would fail here.
    const std::string awkward = std::string ("two  blanks\nline\tfeed \0nul ", 25) + "\xc3\xa9\xff";
    preset.id.name = awkward;
    preset.id.comment = " leading and trailing ";
    preset.dataValues[awkward] = awkward;
    // Digits at the start of a text must not be taken for a length; the reader has to consume
    // exactly the counted bytes.
    preset.dataValues["12 looks like a length"] = "34 too";

    const PresetData back = read (write (preset));
    EXPECT_EQ (back.id.name, awkward);
    EXPECT_EQ (back.id.comment, " leading and trailing ");
    EXPECT_EQ (back.dataValues, preset.dataValues);
}

TEST (PresetArchiveTest, FloatsAreWrittenWithEightDigitsInTheClassicLocale)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // The expected texts are the stored floats rounded to eight significant digits, not the
    // literals. The float nearest to 1e-5 lies slightly below it and prints as 9.9999997e-06,
    // while 0.1f differs from 0.1 only beyond the eighth digit and prints as 0.1.
    const Case cases[] = {
        {0.5f, "0.5"},
        {1e-5f, "9.9999997e-06"},
        {0.1f, "0.1"},
        {1.0f, "1"},
        {0.0f, "0"},
        {-0.25f, "-0.25"},
        {123456789.0f, "1.2345679e+08"},
        {0.80000001f, "0.80000001"},
        {std::numeric_limits<float>::denorm_min(), "1.4012985e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
    };

    for (const auto& c : cases)
    {
        PresetData preset;
        preset.floatValues["v"] = c.value;
        const std::string text = write (preset);
        // The name's length and the name in front, and the blank behind, pin the whole number;
        // without the blank, "0.1" would also match a longer text such as 0.12.
        EXPECT_NE (text.find (std::string (" 1 v ") + c.text + " "), std::string::npos) << c.text << " in " << text;
        EXPECT_EQ (read (text).floatValues.at ("v"), c.value) << c.text;
    }
}

TEST (PresetArchiveTest, FloatTextMatchesAClassicStreamAtPrecisionEight)
{
    std::mt19937 random (12345); // fixed seed: the same values every run
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 2000; ++i)
    {
        // Random bit patterns reach both signs, tiny denormals and huge exponents, which evenly
        // spread values would hardly touch. Infinities and NaNs are skipped.
        std::uint32_t raw = bits (random);
        float value;
        std::memcpy (&value, &raw, sizeof (value));
        if (! std::isfinite (value))
            continue;

        // The reference text comes from a standard stream in the classic locale, so the writer
        // must agree with its choice between fixed and exponent notation as well as with its
        // digits.
        std::ostringstream expected;
        expected.imbue (std::locale::classic());
        expected << std::setprecision (8) << value;

        PresetData preset;
        preset.floatValues["v"] = value;
        const std::string text = write (preset);
        ASSERT_NE (text.find (" 1 v " + expected.str() + " "), std::string::npos) << expected.str();
        // Eight digits round-trip within a relative 1e-7, not always exactly.
        const float back = read (text).floatValues.at ("v");
        ASSERT_LE (std::fabs (static_cast<double> (back) - value), std::fabs (static_cast<double> (value)) * 1e-7)
            << expected.str();
    }
}

TEST (PresetArchiveTest, StreamLocaleAndFormattingNeitherChangeNorSuffer)
{
    // A locale with a decimal comma and dots between groups of three digits. If it leaked into the
    // archive together with the fixed format and precision 2 set below, 12345.5 would come out as
    // 12.345,50.
    struct CommaDecimals : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    PresetData preset;
    preset.floatValues["v"] = 12345.5f;
    preset.id.timestamp = 1234567890;

    std::ostringstream out;
    // The locale takes ownership of the facet, so the bare new needs no matching delete.
    out.imbue (std::locale (std::locale::classic(), new CommaDecimals));
    out << std::fixed << std::setprecision (2) << std::hex;
    out << preset;

    EXPECT_NE (out.str().find (" 1 v 12345.5 "), std::string::npos) << out.str();
    // With the stream's hex flag in effect, the timestamp would read 499602d2 instead of its
    // decimal digits.
    EXPECT_NE (out.str().find (" 1234567890 "), std::string::npos) << out.str();
    // The caller's formatting must also survive the write, so the writer may not leave its own
    // precision or flags behind.
    EXPECT_EQ (out.precision(), 2);
    EXPECT_TRUE (out.flags() & std::ios::hex);

    std::istringstream in (out.str());
    in.imbue (std::locale (std::locale::classic(), new CommaDecimals));
    PresetData back;
    back << in;
    EXPECT_EQ (back, preset);
    EXPECT_TRUE (in.good()) << "the reader leaves the stream's own flags alone";
}

TEST (PresetArchiveTest, WritingToAFailedStreamRaisesTheOutputError)
{
    std::ostringstream out;
    out.setstate (std::ios::badbit);
    try
    {
        out << PresetData();
        FAIL() << "no exception";
    }
    catch (const archive_exception& error)
    {
        EXPECT_EQ (error.code, archive_exception::output_stream_error);
    }
}

TEST (PresetArchiveTest, HeaderAndVersionChecks)
{
    std::string version9 = kDefaultArchive;
    // Offset 26 is where the library version starts: "22 " takes 3 characters, the signature 22
    // and the blank after it 1. An older library version is accepted, while one above 10 is
    // refused.
    version9.replace (26, 2, "9");
    EXPECT_EQ (archiveErrorCode (version9), 0);

    std::string version11 = kDefaultArchive;
    version11.replace (26, 2, "11");
    EXPECT_EQ (archiveErrorCode (version11), archive_exception::unsupported_version);

    std::string badSignature = kDefaultArchive;
    badSignature[3] = 'S';
    EXPECT_EQ (archiveErrorCode (badSignature), archive_exception::invalid_signature);
    // A signature of the wrong length is reported as a bad signature, the same as one with a wrong
    // character.
    EXPECT_EQ (archiveErrorCode ("5 seria 10 0 5"), archive_exception::invalid_signature);

    // A too new class is refused before anything after its class information is read.
    EXPECT_EQ (runtimeErrorText ("22 serialization::archive 10 0 6 this is never read"),
               "PresetData version 6 is too high. Can't read preset.");
    // PresetData passes here with version 5; it is the second pair, the identity's class
    // information, that is too new.
    EXPECT_EQ (runtimeErrorText ("22 serialization::archive 10 0 5 0 6 never read"),
               "PresetDataId version 6 is too high. Can't read preset.");
}

TEST (PresetArchiveTest, VersionZeroMigratesPacksPrefixValuesAndNumbers)
{
    const PresetData factory = read (fixture ("preset_v0_factory.txt"));
    EXPECT_EQ (factory.id.name, "Old Bass");
    EXPECT_EQ (factory.id.soundDesigner, "Alice");
    EXPECT_EQ (factory.id.type, "Bass");
    EXPECT_TRUE (factory.id.factory);
    EXPECT_EQ (factory.id.pack, "Factory");
    EXPECT_EQ (factory.id.extraValue2, 7);
    EXPECT_EQ (factory.id.extraValue1, 9);
    EXPECT_EQ (factory.id.extraValue3, 11);
    // Only stored modes above 1 are changed: 2 becomes Multi here, and the user preset below keeps
    // its -4.
    EXPECT_EQ (factory.id.mode, PresetDataId::Multi) << "a stored mode of 2 reads as Multi";
    EXPECT_EQ (factory.id.variation, PresetDataId::kUndefinedVariation);
    // Version 0 values that read as numbers end up in floatValues, while a text such as "warm"
    // stays in dataValues.
    EXPECT_EQ (factory.floatValues, (std::map<std::string, float>{{"Beta", 0.75f}, {"Zeta", 1.5f}}));
    EXPECT_EQ (factory.dataValues, (std::map<std::string, std::string>{{"Cut", "warm"}}));

    const PresetData user = read (fixture ("preset_v0_user.txt"));
    EXPECT_EQ (user.id.name, "Mine");
    EXPECT_EQ (user.id.pack, "User");
    EXPECT_EQ (static_cast<int> (user.id.mode), -4) << "modes up to 1 are kept as stored";
    ASSERT_EQ (user.children.size(), 1u);
    EXPECT_EQ (user.children[0].name, "Little");
    EXPECT_EQ (user.children[0].pack, "Factory");
    EXPECT_EQ (user.children[0].variation, -1);
}

TEST (PresetArchiveTest, VersionZeroKeepsTextsThatAreNoFiniteNumbers)
{
    // Turned into floats, these could never be written again.
    PresetData preset;
    // Class versions are 0 for both the preset and its identity, and the closing "5 0 0 0"
    // announces five text entries, which follow in the next string.
    const std::string head = "22 serialization::archive 10 0 0 0 0 0 0 0 0 0 1 n 0  0  0 0 0 0 5 0 0 0 0 0 0 5 0 0 0";
    // The text 1e999 is a number but too large for a float, so it stays text. Hexadecimal 0x10
    // converts to 16, and the three-character text " -2" converts to -2 in spite of its leading
    // blank.
    const std::string entries = " 1 a 8 Infinite 1 b 3 nan 1 c 5 1e999 1 d 4 0x10 1 e 3  -2\n";
    preset = read (head + entries);
    EXPECT_EQ (preset.dataValues,
               (std::map<std::string, std::string>{{"a", "Infinite"}, {"b", "nan"}, {"c", "1e999"}}));
    EXPECT_EQ (preset.floatValues, (std::map<std::string, float>{{"d", 16.0f}, {"e", -2.0f}}));
}

TEST (PresetArchiveTest, VersionTwoHasNoGroupsAndNoVariation)
{
    const std::string text = fixture ("preset_v2.txt");
    const PresetData preset = read (text);
    EXPECT_EQ (preset.id.name, "Lead");
    EXPECT_EQ (preset.id.pack, "Synths");
    EXPECT_EQ (preset.id.instrument, kInstrumentPellane);
    EXPECT_EQ (preset.id.characteristics, (std::vector<std::string>{"warm", "bright"}));
    EXPECT_TRUE (preset.id.favorite);
    EXPECT_EQ (preset.id.comment, "hello");
    EXPECT_EQ (preset.id.timestamp, 1500000000u);
    EXPECT_EQ (preset.id.instrumentVersion, "3");
    EXPECT_EQ (preset.id.extraValue1, 1);
    EXPECT_EQ (preset.id.extraValue3, 3);
    EXPECT_EQ (preset.id.mode, PresetDataId::Multi);
    // Version 2 has no variation stored, so both the preset and its child report -1, the undefined
    // value.
    EXPECT_EQ (preset.id.variation, -1);
    ASSERT_EQ (preset.children.size(), 1u);
    EXPECT_EQ (preset.children[0].name, "Child");
    EXPECT_EQ (preset.children[0].instrument, kInstrumentKestrin3100);
    EXPECT_EQ (preset.children[0].variation, -1);
    EXPECT_TRUE (preset.childGroups.empty());
    EXPECT_EQ (preset.floatValues.at ("Cutoff"), 0.25f);

    // Groups the target already held stay untouched below version 3.
    PresetData target;
    target.childGroups = {{PresetDataId()}};
    std::istringstream in (text);
    target << in;
    EXPECT_EQ (target.childGroups.size(), 1u);
}

TEST (PresetArchiveTest, VersionFourReadsGroupsAndVariationAndIsRewrittenAsFive)
{
    const PresetData preset = read (fixture ("preset_v4.txt"));
    EXPECT_EQ (preset.id.name, "Duo");
    EXPECT_EQ (preset.id.pack, "My Pack");
    EXPECT_EQ (preset.id.instrument, kInstrumentToneField);
    EXPECT_EQ (preset.id.timestamp, 1600000000u);
    EXPECT_EQ (preset.id.instrumentVersion, "2");
    EXPECT_EQ (preset.id.mode, PresetDataId::Multi);
    EXPECT_EQ (preset.id.variation, 1);
    ASSERT_EQ (preset.children.size(), 1u);
    EXPECT_EQ (preset.children[0].name, "Inner");
    EXPECT_EQ (preset.children[0].variation, 2);
    ASSERT_EQ (preset.childGroups.size(), 1u);
    EXPECT_TRUE (preset.childGroups[0].empty());
    EXPECT_FLOAT_EQ (preset.floatValues.at ("_Slot1_Volume"), 0.8f);
    EXPECT_EQ (preset.dataValues.at ("_Slot1_Wave"), "saw");

    const std::string rewritten = write (preset);
    // The first 36 characters run from the signature through both class versions, so this shows
    // that a version 4 preset is saved as version 5 once it is written again.
    EXPECT_EQ (rewritten.compare (0, 36, "22 serialization::archive 10 0 5 0 5"), 0) << rewritten;
    EXPECT_EQ (read (rewritten), preset);
}

TEST (PresetArchiveTest, FirstOfTwoEqualNamesWins)
{
    // The archive lists "a" as 0.5 and then 0.75, and "t" as x and then y. The count of 2 is
    // right, but the maps keep one entry each, so the later value must be read and dropped.
    const std::string text = "22 serialization::archive 10 0 5 0 5 0  0  0 0  7 Unknown 0 0 0 0 0 0 0  0 0  "
                             "0 0 0 0 -1 0 0 0  0 0 0 5 0 0 0 0 0 0 2 0 0 0 1 a 0.5 1 a 0.75 0 0 2 0 0 0 1 t 1 x 1 t 1 y\n";
    const PresetData preset = read (text);
    EXPECT_EQ (preset.floatValues, (std::map<std::string, float>{{"a", 0.5f}}));
    EXPECT_EQ (preset.dataValues, (std::map<std::string, std::string>{{"t", "x"}}));
}

TEST (PresetArchiveTest, IdentityOnlyReadingStopsAfterTheIdentity)
{
    const std::string text = write (makeRichPreset());
    // The pattern is the start of the children list: two class tags, count 2 and item version 5.
    // The cut three characters further on leaves only the first tag, so the identity is complete
    // and nothing after it is.
    const auto childrenStart = text.find (" 0 0 2 5 ");
    ASSERT_NE (childrenStart, std::string::npos);
    const std::string truncated = text.substr (0, childrenStart + 3);

    std::istringstream in (truncated);
    PresetDataParseHelper helper;
    helper.Read (in);
    EXPECT_EQ (helper.GetPresetData().id, makeRichPreset().id);
    EXPECT_TRUE (helper.GetPresetData().children.empty());

    // The same text fails in the full reader, which proves that the helper succeeded by stopping
    // early and not because the archive was still readable.
    EXPECT_EQ (archiveErrorCode (truncated), archive_exception::input_stream_error);
}

TEST (PresetArchiveTest, EveryTruncationFailsCleanly)
{
    PresetData preset = makeRichPreset();
    preset.dataValues["zz"] = "end"; // an empty last text would be complete without its blank
    const std::string text = write (preset);
    // Without its final line feed the archive is still complete.
    EXPECT_EQ (archiveErrorCode (text.substr (0, text.size() - 1)), 0);
    // Stops one short of the length checked just above, which is still complete. Adding 1 on the
    // left avoids subtracting from an unsigned size.
    for (std::size_t length = 0; length + 1 < text.size(); ++length)
    {
        // "2" is a complete but wrong signature length.
        const int expected = length == 1 ? archive_exception::invalid_signature : archive_exception::input_stream_error;
        ASSERT_EQ (archiveErrorCode (text.substr (0, length)), expected) << "length " << length;
    }
}

TEST (PresetArchiveTest, HostileArchivesAreRefusedWithoutCrashing)
{
    const std::filesystem::path folder = std::filesystem::path (TF_TEST_SOURCE_DIR) / "Preset" / "data" / "hostile";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator (folder))
    {
        const std::string text = readWholeFile (entry.path().string());
        const int code = archiveErrorCode (text);
        EXPECT_TRUE (code == archive_exception::input_stream_error || code == archive_exception::invalid_signature)
            << entry.path().filename() << " gave " << code;

        // The identity-only reader may accept a damaged archive whose identity is intact, so its
        // result is not checked; it only has to return or throw a std::exception.
        std::istringstream in (text);
        PresetDataParseHelper helper;
        try
        {
            helper.Read (in);
        }
        catch (const std::exception&)
        {
        }
        ++count;
    }
    // Guards against an empty folder, where the loop would check nothing and the test would still
    // pass.
    EXPECT_GE (count, 10);
}

TEST (PresetArchiveTest, ASideFileIsTheSixTokens)
{
    std::ostringstream out;
    out << PresetDataFactoryModified (true);
    // The six tokens are signature length, signature, library version 10, class information 0 and
    // 5, and the flag as 1 or 0.
    EXPECT_EQ (out.str(), "22 serialization::archive 10 0 5 1\n");

    std::ostringstream outFalse;
    outFalse << PresetDataFactoryModified (false);
    EXPECT_EQ (outFalse.str(), "22 serialization::archive 10 0 5 0\n");

    PresetDataFactoryModified record;
    std::istringstream in ("22 serialization::archive 10 0 5 1\n");
    record << in;
    EXPECT_TRUE (record.favorite);

    PresetDataFactoryModified newer;
    std::istringstream newerIn ("22 serialization::archive 11 0 5 1\n");
    EXPECT_THROW (newer << newerIn, archive_exception);
    // The header is checked before the flag is stored, so a refused side file leaves the record at
    // its default even though the text holds a 1.
    EXPECT_FALSE (newer.favorite);
}
