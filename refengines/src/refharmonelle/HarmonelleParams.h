#pragma once

#include "common/EngineProcessorBase.h"

namespace Quorvel
{
namespace RefEngines
{
/** The additive engine's parameter table, in the order of HarmonelleLayout,
    with its numbered names ("Slice Used1" ... "Slice Block612") and the default
    spectra. Made once, on first use, by the thread that creates the first
    engine; read-only afterwards. */
const EngineProcessorBase::ParamSpec* GetHarmonelleParams() noexcept;

} // namespace RefEngines
} // namespace Quorvel
