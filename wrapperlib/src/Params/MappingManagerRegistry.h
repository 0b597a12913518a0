#pragma once

namespace Quorvel
{
namespace WrapperLib
{
class ParamMappingMgr;

/** The mapping managers alive in this process.

    A processor receives its controller's mapping manager as a raw address in a
    message; it keeps and dereferences that address on the audio thread. The
    registry lets the receiver accept only an address that belongs to a mapping
    manager that exists now, so a forged or stale message cannot plant a wild
    pointer. Each manager registers itself in its constructor and unregisters in
    its destructor.

    Message-thread only (construction, destruction and message reading); never
    called from the audio thread. */
class MappingManagerRegistry
{
public:
    /** Adds a live manager; registering the same address twice counts once. */
    static void Register (const ParamMappingMgr* manager);

    /** Removes a manager that is going away; an unknown address is ignored. */
    static void Unregister (const ParamMappingMgr* manager);

    /** True when the address is a registered, live manager (never for null). */
    static bool IsRegistered (const ParamMappingMgr* manager);

    MappingManagerRegistry() = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
