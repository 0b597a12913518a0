/*
 * Turns a text list of tokens into a set of boolean switches. FromEnvironment fetches the text and
 * hands it to Parse, which walks it once and looks each token up in a table pairing token text
 * with a member pointer. A match sets its flag; other tokens raise a counter.
 */
#include "common/EngineSwitches.h"

#include <cstdlib>
#include <cstring>

namespace Quorvel
{
namespace RefEngines
{
namespace
{
struct SwitchName
{
    const char* mToken;
    bool EngineSwitches::*mFlag;
};

// A new switch needs a row here besides its field, or its token counts as unknown.
constexpr SwitchName kSwitchNames[] = {
    {"factory", &EngineSwitches::mFailFactory},
    {"create", &EngineSwitches::mFailCreate},
    {"init", &EngineSwitches::mFailInit},
    {"paraminfo", &EngineSwitches::mFailParamInfo},
    {"noparams", &EngineSwitches::mNoParameters},
    {"emptyname", &EngineSwitches::mEmptyName},
    {"setup", &EngineSwitches::mFailSetUp},
    {"setparam", &EngineSwitches::mFailSetParameter},
    {"terminate", &EngineSwitches::mFailTerminate},
    {"getstate", &EngineSwitches::mFailGetState},
    {"setstate", &EngineSwitches::mFailSetState},
    {"process", &EngineSwitches::mFailProcess},
    {"stereoinput", &EngineSwitches::mStereoInput},
};

bool IsSeparator (char c)
{
    return c == ',' || c == ' ' || c == ';' || c == '\t';
}
} // namespace

EngineSwitches EngineSwitches::Parse (const char* text)
{
    EngineSwitches switches;
    if (text == nullptr)
        return switches;

    const char* cursor = text;
    while (*cursor != '\0')
    {
        while (IsSeparator (*cursor))
            ++cursor;
        const char* end = cursor;
        while (*end != '\0' && ! IsSeparator (*end))
            ++end;

        const auto length = static_cast<size_t> (end - cursor);
        // Empty tokens vanish: "init,,bogus" sets mFailInit and leaves mUnknownTokens at 1.
        if (length > 0)
        {
            bool known = false;
            for (const auto& name : kSwitchNames)
            {
                // The token has no terminator of its own, hence strncmp; comparing lengths first
                // keeps "set" from matching "setup".
                if (std::strlen (name.mToken) == length && std::strncmp (name.mToken, cursor, length) == 0)
                {
                    switches.*(name.mFlag) = true;
                    known = true;
                }
            }
            if (! known)
                ++switches.mUnknownTokens;
        }
        cursor = end;
    }
    return switches;
}

EngineSwitches EngineSwitches::FromEnvironment (const char* variableName)
{
    // getenv answers null for an unset variable, which Parse turns into no switches.
    return Parse (std::getenv (variableName));
}

} // namespace RefEngines
} // namespace Quorvel
