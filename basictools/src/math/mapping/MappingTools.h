#pragma once

#include <string>

#include "math/mapping/IPotardMapping.h"
#include "math/mapping/Mapping.h"

/*  Value-mapping laws: a kind text such as "linear", "X(3)",
    "BipolarVariableCenterInvPow(2,0.3)" or "HarmonelleTable(Harm50Herz)" names
    a curve between normalised and displayed values. One law object exists per
    distinct kind text, created on first use and kept while the module is
    loaded; Mapping objects point to them. */

namespace Quorvel
{
namespace MappingTools
{
/** The law names a kind text may start with. */
namespace MappingType
{
inline constexpr const char* sLinear = "linear";
inline constexpr const char* sX = "X";
inline constexpr const char* sInvX = "InvX";
inline constexpr const char* sExp = "Exp";
inline constexpr const char* sBipolarExp = "BipolarExp";
inline constexpr const char* sBipolarX = "BipolarX";
inline constexpr const char* sBipolarVariableCenterInvPow = "BipolarVariableCenterInvPow";
inline constexpr const char* sHarmonelleTable = "HarmonelleTable";
inline constexpr const char* sPotA = "PotA";
inline constexpr const char* sEnveloppeTime = "EnveloppeTime";
inline constexpr const char* sMixerTime = "MixerTime";
} // namespace MappingType

/** The law for kind, created on first use. The pointer stays valid while the
    module is loaded. Safe to call from several threads at once. Throws
    CException when kind names no law or its parameters do not read as numbers;
    nothing is cached then. */
IPotardMapping* GetMapping (const std::string& kind);

/** Reads "Type(order)" or "Type(order,center)": order 1 and centre 0.5 when
    kind has no parentheses, centre 0.5 when it has no comma. Throws CException
    when a parameter does not start with a number or is out of float range. */
void GetOrderAndCenter (const std::string& kind, float& order, float& center);

} // namespace MappingTools
} // namespace Quorvel
