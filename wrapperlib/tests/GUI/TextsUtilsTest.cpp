/*
 * Checks name validation, integer recognition and time formatting through static calls that need
 * no fixture. The name rows share one loop that compares both verdict and error text, so the order
 * of the checks shows in which message wins. The other tests compare literal inputs with literal
 * results.
 */
#include "GUI/Editor/RuzavGuiParamController.h"
#include "dialogs/TextsUtils.h"
#include "dialogs/UITexts.h"

#include <gtest/gtest.h>

using namespace Quorvel::JuceQuorvelLib;

namespace
{
struct SNameCase
{
    const char* name;
    std::string text;
    // Signed, so that -1 makes even an empty text too long and the length message must win over
    // the emptiness one.
    int maxLength;
    bool valid;
    std::string error;
};
} // namespace

TEST (TextsUtilsTest, NamesAreCheckedForLengthThenEmptinessThenCharacters)
{
    const std::string tooLong8 = "The name's length cannot exceed 8 characters";
    const std::string onlyAllowed = EditorTexts::kUseAlphanumericOnly;
    const SNameCase cases[] = {
        {"exactly the maximum", "Abc_1234", 8, true, ""},
        {"one byte more", "Abc_12345", 8, false, tooLong8},
        {"every kind of allowed character", "My Config (2) [a]{b} & Co's.x-y_z", 64, true, ""},
        {"empty", "", 8, false, EditorTexts::kNameIsEmpty},
        {"length before emptiness", "", -1, false, "The name's length cannot exceed -1 characters"},
        {"slash", "a/b", 8, false, onlyAllowed},
        {"colon", "a:b", 8, false, onlyAllowed},
        {"number sign", "a#b", 8, false, onlyAllowed},
        {"tab", "a\tb", 8, false, onlyAllowed},
        {"accented letter", "caf\xc3\xa9", 8, false, onlyAllowed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A marker that a valid name must leave in place, since the error string is written on
        // failure only.
        std::string error = "untouched";
        EXPECT_EQ (TextsUtils::IsTxtValid (c.text, c.maxLength, error), c.valid);
        EXPECT_EQ (error, c.valid ? "untouched" : c.error);
    }
    EXPECT_FALSE (TextsUtils::HasInvalidCharacter (""));
    EXPECT_TRUE (TextsUtils::HasInvalidCharacter ("\t"));
}

TEST (TextsUtilsTest, IntegersAreWholeDecimalTextsWithAnOptionalSign)
{
    // The 30-digit text passes although no 64-bit integer can hold it, so true does not promise
    // that a conversion fits.
    for (const char* text : {"42", "-7", "+0", "0012", "123456789012345678901234567890"})
        EXPECT_TRUE (TextsUtils::IsInteger (text)) << text;
    for (const char* text : {"", "-", "+", " 1", "1 ", "1.5", "1e3", "0x1F", "1-"})
        EXPECT_FALSE (TextsUtils::IsInteger (text)) << text;
}

TEST (TextsUtilsTest, SecondsShowAsMillisecondsBelowOneSecond)
{
    using Quorvel::WrapperLib::RuzavGuiParamController;
    // 0.25 s times 1000 gives 250 ms, while exactly 1.0 already takes the seconds form.
    EXPECT_EQ (RuzavGuiParamController::FormatSecondsOrMilliseconds (0.25f), "250 ms");
    EXPECT_EQ (RuzavGuiParamController::FormatSecondsOrMilliseconds (1.5f), "1.500 s");
    EXPECT_EQ (RuzavGuiParamController::FormatSecondsOrMilliseconds (1.0f), "1.000 s");
}
