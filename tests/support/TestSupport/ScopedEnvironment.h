#pragma once

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Quorvel
{
namespace TestSupport
{
/** Sets (or unsets) an environment variable for the life of the object, then
    gives it back the value it had, or removes it when it had none. Tests use it
    to point HOME and the XDG folders at their own folders and to switch the
    reference engines' failure modes. The environment is process-wide: use it
    only while no other thread reads it. Header-only, so that benchmarks and
    fuzz targets, which link no test library, can use it too. */
class ScopedEnvironment
{
public:
    /** Sets name to value, or unsets it when value is std::nullopt. */
    ScopedEnvironment (std::string name, const std::optional<std::string>& value)
        : mName (std::move (name))
    {
        if (const char* previous = std::getenv (mName.c_str()))
            mPrevious = previous;
        const int result = value ? ::setenv (mName.c_str(), value->c_str(), 1) : ::unsetenv (mName.c_str());
        if (result != 0)
            throw std::runtime_error ("cannot change the environment variable " + mName);
    }

    /** Unsets name. */
    explicit ScopedEnvironment (std::string name)
        : ScopedEnvironment (std::move (name), std::nullopt)
    {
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
