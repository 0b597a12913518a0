#pragma once

#include <iostream>
#include <sstream>
#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** Sends std::cout into a string for its lifetime, then gives the stream back
    the buffer it had. A module loaded into the process shares the stream, so
    its writes are caught too. */
class StdoutCapture
{
public:
    StdoutCapture()
        : mPrevious (std::cout.rdbuf (mBuffer.rdbuf()))
    {
    }
    ~StdoutCapture() { std::cout.rdbuf (mPrevious); }

    std::string text() const { return mBuffer.str(); }

    StdoutCapture (const StdoutCapture&) = delete;
    StdoutCapture& operator= (const StdoutCapture&) = delete;

private:
    std::ostringstream mBuffer;
    std::streambuf* mPrevious;
};

} // namespace TestSupport
} // namespace Quorvel
