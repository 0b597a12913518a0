#pragma once

#include "Params/BaseParameter.h"
#include "math/mapping/Mapping.h"

#include <public.sdk/source/vst/vstparameters.h>

namespace Quorvel
{
namespace WrapperLib
{
/** A host-visible parameter: a VST3 parameter whose normalised value is the one
    truth, plus the BaseParameter side the rest of the plug-in talks to. Host
    texts go through the parameter's items (list parameters) or its mapping law.

    It is a reference-counted SDK object: the controller keeps it in the host's
    parameter container or releases it; it is never copied. */
class VstParam : public Steinberg::Vst::Parameter
    , public BaseParameter
{
public:
    VstParam (const std::uint32_t& paramId, bool discrete, const std::string& title, const std::string& unit,
              float defaultNormalized, Steinberg::int32 flags, const std::vector<std::string>& itemNames,
              Steinberg::int32 unitId, const MappingTools::Mapping& mapping);
    ~VstParam() override;

    // VST3 conversions used by the host and the edit controller.
    void toString (Steinberg::Vst::ParamValue normalized, Steinberg::Vst::String128 text) const override;
    bool fromString (const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& normalized) const override;
    Steinberg::Vst::ParamValue toPlain (Steinberg::Vst::ParamValue normalized) const override;
    Steinberg::Vst::ParamValue toNormalized (Steinberg::Vst::ParamValue plain) const override;

    /** The float of the VST3 normalised value (refreshes the stored copy). */
    const ParamValue& GetParamValue() const override;

    /** Origins 0 and 1 (host and state) store the value as given, without
        clamping or telling the SDK's dependents; others go through setNormalized. */
    void SetValueSpecialized (const ParamValue& value, ControllerId origin) override;

    /** Renames the parameter for the plug-in and the host (title and short title). */
    void SetTitle (const std::string& title) override;

    const MappingTools::Mapping& GetMapping() const noexcept { return mMapping; }

private:
    std::size_t nbItems() const noexcept { return mItemNames.size(); }

    MappingTools::Mapping mMapping;

    // The stored value is a cache of the VST3 normalised value, refreshed on read.
    mutable ParamValue mCachedValue;

    VstParam (const VstParam&) = delete;
    VstParam& operator= (const VstParam&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
