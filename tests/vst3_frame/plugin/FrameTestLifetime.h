#pragma once

namespace Quorvel
{
namespace FrameTest
{

/** Objects of the module that are alive; the module refuses to exit while any is. */
void objectCreated();
void objectDestroyed();

} // namespace FrameTest
} // namespace Quorvel
