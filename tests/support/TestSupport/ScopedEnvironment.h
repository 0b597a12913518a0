#pragma once

#include <optional>
#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** Sets (or unsets) one environment variable for the life of the object and
    puts the previous value back afterwards. Tests point HOME and the XDG
    folders at temporary folders with it, never at the real ones. The
    environment is process-wide: use it only while no other thread reads it.
*/
class ScopedEnvironment
{
public:
    /** Sets name to value, or unsets it when value is std::nullopt. */
    ScopedEnvironment (const std::string& name, const std::optional<std::string>& value);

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
