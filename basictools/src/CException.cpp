/*
 * Builds the whole located text in the constructor, so what() only hands out a pointer, valid
 * while the exception lives unchanged.
 */
#include "CException.h"

namespace Quorvel
{
CException::CException (std::string message, const char* file, int line)
    : mText (std::move (message))
{
    mText += "(";
    mText += (file != nullptr ? file : "");
    mText += "::Line ";
    mText += std::to_string (line);
    mText += ")";
}

CException::~CException() = default;

const char* CException::what() const noexcept
{
    return mText.c_str();
}

} // namespace Quorvel
