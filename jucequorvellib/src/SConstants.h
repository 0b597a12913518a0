#pragma once

#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The named constants of a UI build: numbers for the expressions of sizes and
    positions, texts substituted into attribute values. The colours and the
    look-and-feel read them; the UI builder's context (DeclarativeUI::SShared)
    is one of these with the rest of the build's state. */
struct SConstants
{
    std::map<std::string, double> mDoubleConstants;
    std::map<std::string, std::string> mStringConstants;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
