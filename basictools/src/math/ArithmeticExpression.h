#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Quorvel
{
/** Evaluates the arithmetic expressions that numeric attributes of the UI
    description may hold: decimal numbers, names of the description's numeric
    constants, + - * /, unary minus and parentheses, in double precision.

    Blanks are ignored. Malformed text, or nesting deeper than
    kMaxNesting, throws CException naming the step that
    found it. Division by zero is no error: it gives an infinity or
    not-a-number. An object keeps its reading position while evaluating, so it
    is used by one thread at a time; it may be evaluated again afterwards. */
class ArithmeticExpression
{
public:
    /** Deeper nesting of parentheses and unary minus than any layout needs. */
    static constexpr int32_t kMaxNesting = 256;

    /** Keeps text without its blanks. */
    explicit ArithmeticExpression (const std::string& text);

    /** The value of the whole text, names looked up in constants. */
    double evaluate (const std::map<std::string, double>& constants);

private:
    double expression (const std::map<std::string, double>& constants);
    double term (const std::map<std::string, double>& constants);
    double factor (const std::map<std::string, double>& constants);
    double constant (const std::map<std::string, double>& constants);
    bool isNumber() const;
    double number();

    /** The character at the reading position, the end marker past the end. */
    char current() const;
    void advance();
    bool atEnd() const;

    const char mEnd = '$';
    std::string mText;
    int32_t mPosition = 0;
    /** Nesting of parentheses and unary minus being read: bounded so that a
        hostile text cannot exhaust the stack. */
    int32_t mDepth = 0;
};

} // namespace Quorvel
