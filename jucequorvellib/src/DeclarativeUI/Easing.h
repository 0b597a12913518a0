#pragma once

#include <string>

namespace Quorvel
{
namespace Easing
{
/** The easing curves the animations of the UI XML may name. */
enum EasingType
{
    Linear = 0,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint
};

/** The names the UI XML uses for the curves, in the order of EasingType. */
extern const std::string kLinear;
extern const std::string kEaseInQuad;
extern const std::string kEaseOutQuad;
extern const std::string kEaseInOutQuad;
extern const std::string kEaseInCubic;
extern const std::string kEaseOutCubic;
extern const std::string kEaseInOutCubic;
extern const std::string kEaseInQuart;
extern const std::string kEaseOutQuart;
extern const std::string kEaseInOutQuart;
extern const std::string kEaseInQuint;
extern const std::string kEaseOutQuint;
extern const std::string kEaseInOutQuint;

/** The curve of that exact (case-sensitive) name; any other text is Linear. */
EasingType GetEasingType (const std::string& name);

/** The curve's value at x, in single precision; x is not clamped, so a late
    last tick may read past 1. A value outside the enumeration is Linear. */
float ApplyEasing (EasingType type, float x);

} // namespace Easing
} // namespace Quorvel
