#pragma once

#include <pluginterfaces/base/funknown.h>

namespace Quorvel
{
/** The queryInterface answer of an object that offers one interface: itself,
    counted once more, for that interface and for FUnknown; no interface (and a
    null obj) for any other iid. */
template <typename Interface>
Steinberg::tresult QuerySingleInterface (Interface& object, const Steinberg::TUID iid, void** obj)
{
    if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid)
        || Steinberg::FUnknownPrivate::iidEqual (iid, Interface::iid))
    {
        object.addRef();
        *obj = &object;
        return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
}

} // namespace Quorvel
