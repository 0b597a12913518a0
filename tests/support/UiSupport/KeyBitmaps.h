#pragma once

#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** Writes a key image folder of an image keyboard: "info.txt" and, per note,
    key_up_<note>_bounds_<x>_<x + width>.png and the same "down", drawn here:
    white keys 40 x 120 with transparent notches where black keys overlap
    them, black keys 24 x 50 centred on the boundary of their white
    neighbours. A click at half height on a white key therefore meets the
    white key itself. */
struct KeyBitmaps
{
    static constexpr int kWhiteWidth = 40;
    static constexpr int kWhiteHeight = 120;
    static constexpr int kBlackWidth = 24;
    static constexpr int kBlackHeight = 50;

    /** False when a file cannot be written. */
    static bool Write (const std::string& folder, int firstNote, int count);

    /** The left edge of a note's key in the keyboard picture. */
    static int LeftEdge (int firstNote, int note);
};

} // namespace TestSupport
} // namespace Quorvel
