#pragma once

#include <exception>
#include <string>

namespace Quorvel
{
/** The one exception type of the plug-in: a message plus the place it was thrown
    from, in one text. Malformed files and XML elements are reported with it. */
class CException : public std::exception
{
public:
    /** what() answers message + "(" + file + "::Line " + line + ")". */
    CException (std::string message, const char* file, int line);
    ~CException() override;

    const char* what() const noexcept override;

private:
    std::string mText;
};

} // namespace Quorvel

/** Throws a CException located at the throwing statement. */
#define QUORVEL_THROW(message) throw ::Quorvel::CException ((message), __FILE__, __LINE__)
