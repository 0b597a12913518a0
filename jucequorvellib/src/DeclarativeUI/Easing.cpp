/*
 * Turns a curve name into its EasingType and evaluates the curve as a plain polynomial, with no
 * state between calls. Each curve runs from 0 at x = 0 to 1 at x = 1.
 */
#include "DeclarativeUI/Easing.h"

#include <array>

namespace Quorvel
{
namespace Easing
{
const std::string kLinear = "Linear";
const std::string kEaseInQuad = "InQuad";
const std::string kEaseOutQuad = "OutQuad";
const std::string kEaseInOutQuad = "InOutQuad";
const std::string kEaseInCubic = "InCubic";
const std::string kEaseOutCubic = "OutCubic";
const std::string kEaseInOutCubic = "InOutCubic";
const std::string kEaseInQuart = "InQuart";
const std::string kEaseOutQuart = "OutQuart";
const std::string kEaseInOutQuart = "InOutQuart";
const std::string kEaseInQuint = "InQuint";
const std::string kEaseOutQuint = "OutQuint";
const std::string kEaseInOutQuint = "InOutQuint";

EasingType GetEasingType (const std::string& name)
{
    // The position in this table is cast to EasingType below, so it must follow the order of the
    // enumeration: "OutQuad" sits at index 2, which is EaseOutQuad.
    const std::array<const std::string*, 13> names = {
        &kLinear, &kEaseInQuad, &kEaseOutQuad, &kEaseInOutQuad, &kEaseInCubic, &kEaseOutCubic, &kEaseInOutCubic,
        &kEaseInQuart, &kEaseOutQuart, &kEaseInOutQuart, &kEaseInQuint, &kEaseOutQuint, &kEaseInOutQuint};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (*names[i] == name)
            return static_cast<EasingType> (i);
    return Linear;
}

float ApplyEasing (EasingType type, float x)
{
    const float m = x - 1.0f;
    switch (type)
    {
        case EaseInQuad:
            return x * x;
        case EaseOutQuad:
            return x * (2.0f - x);
        case EaseInOutQuad:
            return x < 0.5f ? 2.0f * x * x : -1.0f + (4.0f - 2.0f * x) * x;
        case EaseInCubic:
            return x * x * x;
        case EaseOutCubic:
            // With m = x - 1 the curve arrives flat at 1: x = 0.5 gives m = -0.5 and the value
            // 0.875.
            return m * m * m + 1.0f;
        case EaseInOutCubic:
            // The two halves meet at x = 0.5: the left one tends to 4 * 0.125 = 0.5 and the right
            // one gives -0.5 * -1 * -1 + 1 = 0.5.
            return x < 0.5f ? 4.0f * x * x * x : m * (2.0f * x - 2.0f) * (2.0f * x - 2.0f) + 1.0f;
        case EaseInQuart:
            return x * x * x * x;
        case EaseOutQuart:
            // The even power loses the sign of m, so it is subtracted here, where the odd powers
            // are added.
            return 1.0f - m * m * m * m;
        case EaseInOutQuart:
            return x < 0.5f ? 8.0f * x * x * x * x : 1.0f - 8.0f * m * m * m * m;
        case EaseInQuint:
            return x * x * x * x * x;
        case EaseOutQuint:
            return 1.0f + m * m * m * m * m;
        case EaseInOutQuint:
            return x < 0.5f ? 16.0f * x * x * x * x * x : 1.0f + 16.0f * m * m * m * m * m;
        case Linear:
        default:
            return x;
    }
}

} // namespace Easing
} // namespace Quorvel
