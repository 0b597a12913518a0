/*
 * Evaluates short texts with named constants and compares the exact result or the exact exception
 * message. The tables cover precedence, signs, number syntax and constant names, and the messages
 * name the parsing step that gave up. The remaining tests check that an expression object can be
 * used repeatedly and that deep nesting ends in an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "CException.h"
#include "math/ArithmeticExpression.h"

namespace Quorvel
{
namespace
{
using Constants = std::map<std::string, double>;

TEST (Expression, EvaluatesValues)
{
    // The table rows hold references to these maps, so the maps have to outlive the loop.
    const Constants none;
    const Constants a{{"a", 1.0}};
    const Constants widths{{"W", 10.0}, {"WIDTH", 20.0}};
    const Constants layout{{"MARGIN", 4.0}, {"SIZE", 100.0}};
    const struct
    {
        const char* text;
        const Constants& constants;
        double expected;
    } cases[] = {
        {"1+2*3", none, 7.0},
        {"(1+2)*3", none, 9.0},
        {" 1 + 2 ", none, 3.0},
        {"8-4-2", none, 2.0},
        {"8/4/2", none, 1.0},
        {"-(1+2)", none, -3.0},
        {"-2*3", none, -6.0},
        {"2*-3", none, -6.0},
        {"--2", none, 2.0},
        {"2--2", none, 4.0},
        {".5", none, 0.5},
        {"1.", none, 1.0},
        {"0.3", none, 0.30000000000000004},
        {"0.7", none, 0.7000000000000001},
        {"1.25", none, 1.25},
        {"123.456", none, 123.456},
        {"a+a", a, 2.0},
        {"W*2", widths, 20.0},
        {"SIZE-2*MARGIN", layout, 92.0},
        {"(SIZE - MARGIN) / 2", layout, 48.0},
    };
    for (const auto& c : cases)
    {
        ArithmeticExpression expression (c.text);
        // The comparison is exact on purpose. Decimals are summed digit by digit, so "0.3" is 3 *
        // 0.1 = 0.30000000000000004 and not the nearest double to 0.3; another way of reading
        // numbers would change such results.
        EXPECT_EQ (c.expected, expression.evaluate (c.constants)) << c.text;
    }
}

TEST (Expression, DivisionByZeroIsNoError)
{
    const Constants none;
    // Division follows the floating-point rules: infinity with the sign of the dividend, and NaN
    // for 0/0, which needs isnan because it equals nothing.
    EXPECT_EQ (std::numeric_limits<double>::infinity(), ArithmeticExpression ("1/0").evaluate (none));
    EXPECT_EQ (-std::numeric_limits<double>::infinity(), ArithmeticExpression ("-1/0").evaluate (none));
    EXPECT_TRUE (std::isnan (ArithmeticExpression ("0/0").evaluate (none)));
}

TEST (Expression, ReportsMalformedTextWithItsStep)
{
    const Constants none;
    const Constants a{{"a", 1.0}};
    // Names are matched as prefixes in map order. For "WIDTH" the shorter "W" is taken first, and
    // the remaining "IDTH" is then rejected as unknown.
    const Constants widths{{"W", 10.0}, {"WIDTH", 20.0}};
    const struct
    {
        const char* text;
        const Constants& constants;
        const char* message;
    } cases[] = {
        {"", none, "Unexpected end of expression (factor::Line 107)"},
        {"1+", none, "Unexpected end of expression 1+(factor::Line 107)"},
        {"2*(", none, "Unexpected end of expression 2*((factor::Line 107)"},
        {"(1+2", none, "Mismatching parenthesis in expression(1+2(factor::Line 99)"},
        {"1+2)", none, "Unknown character in expression 1+2)(evaluate::Line 27)"},
        {"+1", none, "Unknown character in expression +1(constant::Line 82)"},
        {"1\t+2", none, "Unknown character in expression 1\t+2(evaluate::Line 27)"},
        {"2(3)", none, "Unknown character in expression 2(3)(evaluate::Line 27)"},
        {"1.2.3", none, "Unknown character in expression 1.2.3(evaluate::Line 27)"},
        {"1e3", none, "Unknown character in expression 1e3(evaluate::Line 27)"},
        {"A", a, "Unknown character in expression A(constant::Line 82)"},
        {"WIDTH", widths, "Unknown character in expression WIDTH(evaluate::Line 27)"},
        {"1 + b", a, "Unknown character in expression 1+b(constant::Line 82)"},
    };
    // The messages quote the text without its blanks, "1 + b" as "1+b", but a tab is kept and
    // rejected. The step is "constant" where a value was needed and "evaluate" where text is left
    // over, as ".3" is after "1.2" in "1.2.3".
    for (const auto& c : cases)
    {
        ArithmeticExpression expression (c.text);
        try
        {
            expression.evaluate (c.constants);
            ADD_FAILURE() << "no exception for '" << c.text << "'";
        }
        catch (const CException& e)
        {
            EXPECT_STREQ (c.message, e.what()) << "text '" << c.text << "'";
        }
    }
}

TEST (Expression, CanBeEvaluatedAgainAlsoAfterAFailure)
{
    ArithmeticExpression expression ("X*2");
    EXPECT_EQ (6.0, expression.evaluate ({{"X", 3.0}}));
    EXPECT_EQ (6.0, expression.evaluate ({{"X", 3.0}}));
    // This call stops at "X", before the end of the text. The next one must start again from the
    // beginning and take its own constants.
    EXPECT_THROW (expression.evaluate ({}), CException);
    EXPECT_EQ (10.0, expression.evaluate ({{"X", 5.0}}));
}

TEST (Expression, HostileNestingThrowsInsteadOfExhaustingTheStack)
{
    const Constants none;
    // Parentheses and signs both nest, so both must count towards the limit.
    for (const std::string& text : {std::string (1000000, '('), std::string (1000000, '-') + "1"})
    {
        ArithmeticExpression expression (text);
        try
        {
            expression.evaluate (none);
            ADD_FAILURE() << "no exception";
        }
        catch (const CException& e)
        {
            EXPECT_EQ (0, std::string (e.what()).rfind ("Expression nested too deeply ", 0));
        }
    }

    // One level below the limit must still work, which keeps the limit from being tightened
    // unnoticed.
    const int depth = ArithmeticExpression::kMaxNesting - 1;
    const std::string nested = std::string (depth, '(') + "1" + std::string (depth, ')');
    EXPECT_EQ (1.0, ArithmeticExpression (nested).evaluate (none));
}

} // namespace
} // namespace Quorvel
