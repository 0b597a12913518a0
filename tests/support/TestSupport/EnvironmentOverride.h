#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** Sets or removes one environment variable for a scope and puts the previous
    state back when it ends. The environment is process-wide: use it only in
    tests that start no threads reading it meanwhile. */
class EnvironmentOverride
{
public:
    /** Sets name to value, or removes it when value is empty (std::nullopt). */
    EnvironmentOverride (const std::string& name, const std::optional<std::string>& value)
        : mName (name)
    {
        if (const char* previous = std::getenv (name.c_str()))
            mPrevious = previous;
        if (value)
            ::setenv (name.c_str(), value->c_str(), 1);
        else
            ::unsetenv (name.c_str());
    }

    ~EnvironmentOverride()
    {
        if (mPrevious)
            ::setenv (mName.c_str(), mPrevious->c_str(), 1);
        else
            ::unsetenv (mName.c_str());
    }

    EnvironmentOverride (const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator= (const EnvironmentOverride&) = delete;

private:
    std::string mName;
    std::optional<std::string> mPrevious;
};

} // namespace TestSupport
} // namespace Quorvel
