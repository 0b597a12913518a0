/*
 * Changes one environment variable for the life of an object and restores it in the destructor.
 * The old value is read in the initializer list, before the constructor body overwrites it.
 */
#include "TestSupport/ScopedEnvironment.h"

#include <cstdlib>

namespace Quorvel
{
namespace TestSupport
{
namespace
{
std::optional<std::string> currentValue (const std::string& name)
{
    // Copied into a string because a later setenv or unsetenv may invalidate the pointer getenv
    // returns.
    if (const char* value = std::getenv (name.c_str()))
        return std::string (value);
    return std::nullopt;
}
} // namespace

ScopedEnvironment::ScopedEnvironment (const std::string& name, const std::optional<std::string>& value)
    : mName (name)
    , mPrevious (currentValue (name))
{
    if (value)
        ::setenv (mName.c_str(), value->c_str(), 1);
    else
        ::unsetenv (mName.c_str());
}

ScopedEnvironment::ScopedEnvironment (const std::string& name)
    : mName (name)
    , mPrevious (currentValue (name))
{
    ::unsetenv (mName.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (mPrevious)
        ::setenv (mName.c_str(), mPrevious->c_str(), 1);
    else
        ::unsetenv (mName.c_str());
}

} // namespace TestSupport
} // namespace Quorvel
