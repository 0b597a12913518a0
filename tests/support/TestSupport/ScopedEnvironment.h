#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** Sets (or, with std::nullopt, removes) an environment variable for a scope
    and puts the previous state back afterwards. */
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* name, const std::optional<std::string>& value)
        : mName (name)
    {
        if (const char* previous = std::getenv (name))
            mPrevious = previous;
        if (value)
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    ~ScopedEnvironment()
    {
        if (mPrevious)
            ::setenv (mName.c_str(), mPrevious->c_str(), 1);
        else
            ::unsetenv (mName.c_str());
    }

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    std::string mName;
    std::optional<std::string> mPrevious;
};

} // namespace TestSupport
} // namespace Quorvel
