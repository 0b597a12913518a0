#pragma once

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** One window size of the resolution list: its name, the folder fragment of
    its images and its size in physical pixels. */
struct SResolution
{
    std::string name;
    std::string path;
    std::int32_t w = 0;
    std::int32_t h = 0;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
