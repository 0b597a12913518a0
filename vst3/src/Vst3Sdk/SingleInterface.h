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

/** Base of an object that offers one interface and belongs to whoever made it:
    queryInterface answers as QuerySingleInterface does, and reference counting
    is answered but never deletes. */
template <typename Interface>
class OwnedSingleInterface : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        return QuerySingleInterface<Interface> (*this, iid, obj);
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

} // namespace Quorvel
