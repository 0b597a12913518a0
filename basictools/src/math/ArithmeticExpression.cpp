/*
 * Computes the value of a formula while reading it once from left to right, without building a
 * tree. Each level of precedence has its own method: expression() adds and subtracts what term()
 * yields, term() multiplies and divides what factor() yields, and factor() handles signs, numbers,
 * constants and parentheses, calling expression() again for the latter. They share the read
 * position and the nesting depth, which evaluate() resets. Errors leave as CException.
 */
#include "math/ArithmeticExpression.h"

#include "CException.h"
#include "stlutils.h"

namespace Quorvel
{
// Failures are located by the step that found them rather than by source line,
// so that the messages read the same whatever this file looks like.
namespace
{
/** The fixed line each failure is thrown with, beside the step's name. */
enum ThrowLine : int
{
    kLineTrailingCharacter = 27,
    kLineUnknownConstantCharacter = 82,
    kLineNestedTooDeeply = 91,
    kLineMismatchingParenthesis = 99,
    kLineUnexpectedEnd = 107
};
} // namespace

ArithmeticExpression::ArithmeticExpression (const std::string& text)
    : mText (stlutils::replace_all (text, " ", ""))
{
}

double ArithmeticExpression::evaluate (const std::map<std::string, double>& constants)
{
    // Resetting here lets one object be evaluated repeatedly, even after a call that threw halfway
    // through the text.
    mPosition = 0;
    mDepth = 0;
    const double value = expression (constants);
    // expression() stops at the first character it cannot use, so "2)" yields 2 and is refused
    // here for the ")" left over.
    if (! atEnd())
        throw CException ("Unknown character in expression " + mText, "evaluate", kLineTrailingCharacter);
    return value;
}

// Folds each right operand in as soon as it is read, which makes equal operators group from the
// left: "8-3-2" gives 5, then 3.
double ArithmeticExpression::expression (const std::map<std::string, double>& constants)
{
    double value = term (constants);
    for (;;)
    {
        const char c = current();
        if (c != '+' && c != '-')
            return value;
        advance();
        const double right = term (constants);
        value = c == '+' ? value + right : value - right;
    }
}

double ArithmeticExpression::term (const std::map<std::string, double>& constants)
{
    double value = factor (constants);
    for (;;)
    {
        const char c = current();
        if (c != '*' && c != '/')
            return value;
        advance();
        const double right = factor (constants);
        value = c == '*' ? value * right : value / right;
    }
}

namespace
{
/** Counts one level of nesting for as long as it lives. */
class NestingLevel
{
public:
    NestingLevel (int32_t& depth, const std::string& text)
        : mDepth (depth)
    {
        if (++mDepth > ArithmeticExpression::kMaxNesting)
        {
            // The destructor does not run for an object whose constructor throws, so the count is
            // taken back by hand.
            --mDepth;
            throw CException ("Expression nested too deeply " + text, "factor", kLineNestedTooDeeply);
        }
    }
    ~NestingLevel() { --mDepth; }

private:
    // Refers to the parser's own counter, so all open levels add up, and unwinding from an
    // exception lowers it again.
    int32_t& mDepth;
    NestingLevel (const NestingLevel&) = delete;
    NestingLevel& operator= (const NestingLevel&) = delete;
};
} // namespace

double ArithmeticExpression::factor (const std::map<std::string, double>& constants)
{
    if (current() == '-')
    {
        advance();
        // A sign recurses just as a parenthesis does, so "--2" uses two levels; without the count
        // a long run of signs could exhaust the stack.
        NestingLevel level (mDepth, mText);
        return -factor (constants);
    }
    // Tested before constants, so a name starting with a digit or "." is never looked up.
    if (isNumber())
        return number();
    if (current() == '(')
    {
        advance();
        NestingLevel level (mDepth, mText);
        const double value = expression (constants);
        if (current() != ')')
            throw CException ("Mismatching parenthesis in expression" + mText, "factor", kLineMismatchingParenthesis);
        advance();
        return value;
    }
    if (! atEnd())
        return constant (constants);
    throw CException ("Unexpected end of expression " + mText, "factor", kLineUnexpectedEnd);
}

double ArithmeticExpression::constant (const std::map<std::string, double>& constants)
{
    const std::size_t remaining = mText.size() - static_cast<std::size_t> (mPosition);
    for (const auto& [name, value] : constants)
    {
        // An empty name would match anywhere and return its value without moving the position.
        if (name.empty() || name.size() > remaining)
            continue;
        if (mText.compare (static_cast<std::size_t> (mPosition), name.size(), name) == 0)
        {
            mPosition += static_cast<int32_t> (name.size());
            return value;
        }
    }
    throw CException ("Unknown character in expression " + mText, "constant", kLineUnknownConstantCharacter);
}

bool ArithmeticExpression::isNumber() const
{
    const char c = current();
    return (c >= '0' && c <= '9') || c == '.';
}

double ArithmeticExpression::number()
{
    // The running sum, not a correctly rounded conversion (0.3 is 3 * 0.1), so
    // existing descriptions keep computing exactly the positions they always did.
    double value = 0.0;
    while (current() >= '0' && current() <= '9')
    {
        // For "12.5" the sum goes 1, 12, and then 12 + 5 * 0.1 = 12.5. A second "." ends the
        // number.
        value = value * 10.0 + (current() - '0');
        advance();
    }
    if (current() == '.')
    {
        advance();
        double weight = 0.1;
        while (current() >= '0' && current() <= '9')
        {
            value += (current() - '0') * weight;
            weight *= 0.1;
            advance();
        }
    }
    return value;
}

char ArithmeticExpression::current() const
{
    return atEnd() ? mEnd : mText[static_cast<std::size_t> (mPosition)];
}

void ArithmeticExpression::advance()
{
    if (! atEnd())
        ++mPosition;
}

bool ArithmeticExpression::atEnd() const
{
    return static_cast<std::size_t> (mPosition) >= mText.size();
}

} // namespace Quorvel
