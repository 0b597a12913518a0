#pragma once

#include <pluginterfaces/base/funknown.h>

namespace Quorvel
{
namespace WrapperLib
{
/*  The class ids the factory announces. Each is four 32-bit words whose bytes,
    most significant first, read as ASCII: "Quor", "YMEX", "Tfi2" and the role.
    The processor names the controller's id as its controller class, which is how
    a host pairs the two; both ids are stored in hosts' projects, so they never change. */

/** The audio processor class: Quor YMEX Tfi2 Proc. */
inline const Steinberg::FUID BaseProcessorUID (0x51756F72, 0x594D4558, 0x54666932, 0x50726F63);

/** The edit controller class: Quor YMEX Tfi2 Ctrl. */
inline const Steinberg::FUID BaseControllerUID (0x51756F72, 0x594D4558, 0x54666932, 0x4374726C);

} // namespace WrapperLib
} // namespace Quorvel
