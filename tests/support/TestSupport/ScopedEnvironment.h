#pragma once

#include <optional>
#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** Sets (or unsets) one environment variable for the life of the object and
    puts the previous value back afterwards. Tests point HOME and the XDG
    folders at temporary folders with it, never at the real ones.
*/
class ScopedEnvironment
{
public:
    /** Sets name to value. */
    ScopedEnvironment (const std::string& name, const std::string& value);

    /** Unsets name. */
    explicit ScopedEnvironment (const std::string& name);

    ~ScopedEnvironment();

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    std::string mName;
    std::optional<std::string> mPrevious;
};

} // namespace TestSupport
} // namespace Quorvel
