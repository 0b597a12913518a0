#include "PresetManager/IPresetParamWrapper.h"

#include "PresetManager/IPresetManager.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** The value that names a single preset file rather than one part of a multi. */
constexpr std::uint32_t kWholeFile = 0xFFFFFFFFu;

/** The mode argument with which the part operations put slot prefixes back. */
constexpr auto kSlotLayoutMode = static_cast<PresetDataId::Mode> (2);
} // namespace

IPresetParamWrapper::IPresetParamWrapper (IPresetManager* manager) noexcept
    : mManager (manager)
{
}

IPresetParamWrapper::~IPresetParamWrapper() = default;

std::vector<std::uint32_t> IPresetParamWrapper::FilterParamsAssignedToSingle (std::uint32_t single,
                                                                              std::uint32_t slot) const
{
    std::vector<std::uint32_t> kept;
    for (const auto paramId : GetParamList (slot))
        if (GetParamSingleId (paramId) == static_cast<std::int32_t> (single))
            kept.push_back (paramId);
    return kept;
}

bool IPresetParamWrapper::LoadAllParametersFromPreset (const PresetData& data, std::uint32_t slot)
{
    if (data.id.instrument == kInstrumentToneField && data.id.mode == PresetDataId::Single)
        slot = 0;

    for (const auto paramId : GetParamList (slot))
        CopyValue_PresetToParam (data, paramId);

    return true;
}

PresetData IPresetParamWrapper::LoadAllParametersIntoPreset (std::uint32_t slot) const
{
    PresetData result = mManager->GetCurrentPreset();
    for (const auto paramId : GetParamList (slot))
        CopyValue_ParamToPreset (result, paramId);
    return result;
}

PresetData IPresetParamWrapper::CreatePresetDataFromModelForASingle (std::uint32_t singleId,
                                                                     std::uint32_t slot) const
{
    PresetData result;
    for (const auto paramId : FilterParamsAssignedToSingle (singleId, slot))
        CopyValue_ParamToPreset (result, paramId);
    return result;
}

bool IPresetParamWrapper::CopyDataInModelFromOneChildToAnotherChild (std::uint32_t from, std::uint32_t to,
                                                                     std::uint32_t slot)
{
    PresetData data = CreatePresetDataFromModelForASingle (from, slot);

    if (slot != 0)
    {
        // Dress the values up as a product preset so that the slot prefixes come
        // off. A product Single only lets slot 1 out, so it is a multi here.
        data.id.instrument = kInstrumentToneField;
        data.id.mode = PresetDataId::Multi;
        data.children.assign (2, PresetDataId());
        data.childGroups.assign (2, {});
        PresetData::ConvertTonefieldSlotToPluginSingle (data, slot);
    }

    data.id = mManager->GetEditedPresetDataId();
    PresetData::ConvertPresetChildXToChildY (data, from, to);
    PresetData::ConvertPresetToTonefieldSlot (data, slot, kSlotLayoutMode);

    for (const auto paramId : FilterParamsAssignedToSingle (to, slot))
        CopyValue_PresetToParam (data, paramId);

    return true;
}

bool IPresetParamWrapper::LoadSingleFromFileIntoModel (const PresetDataId& id, std::uint32_t from,
                                                       std::uint32_t to, std::uint32_t slot)
{
    // Without its file the part would silently take every default: it stays as it is.
    PresetData data;
    if (! readPresetOfCatalogue (id, data))
        return false;

    PresetData::ConvertPresetChildXToChildY (data, from == kWholeFile ? 0u : from, to);
    PresetData::ConvertPresetToTonefieldSlot (data, slot, kSlotLayoutMode);

    for (const auto paramId : FilterParamsAssignedToSingle (to, slot))
        CopyValue_PresetToParam (data, paramId);

    return true;
}

bool IPresetParamWrapper::readPresetOfCatalogue (const PresetDataId& id, PresetData& data) const
{
    const auto* catalogue = mManager->GetPresetCatalogue();
    if (catalogue == nullptr)
        return false;

    const auto path = catalogue->getPresetPath (id);
    if (path.empty())
        return false;

    PresetData read;
    if (! PresetData::ReadPresetFile (path, read, true))
        return false;
    data = std::move (read);
    return true;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
