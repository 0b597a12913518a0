/*
 * Surrounds the base preset manager's loading, saving and slot changes with what the edit
 * controller must hear: loading flags, preset mode, panels and restart requests. A product preset
 * takes two stages. PreLoad remembers it, announces its instruments and returns false until the
 * engine loading parameter is back at 0; asked again for the same instruments, it returns true and
 * clears the way for Load, which runs the base load between raising and clearing the loading
 * parameters. mLoadingEngine and mLoadingPreset carry this progress between calls. The controller
 * may be null, and then the notifications are left out.
 */
#include "Preset/PresetManager.h"

#include "CLog.h"
#include "Params/ParamIdSpace.h"
#include "Preset/PresetParamWrapper.h"
#include "Resources.h"

#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
using JuceQuorvelLib::InstrumentId;
using JuceQuorvelLib::PresetData;
using JuceQuorvelLib::PresetDataId;

namespace
{
constexpr const char* kCategory = "audio_engine";

bool isProductRunning()
{
    return JuceQuorvelLib::GetInstrumentIdFromApplicationName() == JuceQuorvelLib::kInstrumentToneField;
}

bool findSoundDesignMarker()
{
    std::string folder;
    return CSingleton<Resources>::getInstance()->GetAbsoluteFolder (PresetManager::kSoundDesignModeFile, folder,
                                                                    false);
}
} // namespace

const std::string PresetManager::kSoundDesignModeFile = "sounddesignmode.txt";

PresetManager::PresetManager (IParametersModifier& modifier, IPresetManagerHost* controller)
    : mModifier (modifier)
    , mController (controller)
{
    mPresetParamWrapper = std::make_unique<PresetParamWrapper> (modifier, this);
    mSoundDesignMode = findSoundDesignMarker();
    GetState().mCurrentPreset.id.instrument = JuceQuorvelLib::GetInstrumentIdFromApplicationName();
}

PresetManager::~PresetManager()
{
    // The wrapper refers to this manager: it goes first.
    mPresetParamWrapper.reset();
}

// Needs a controller: its callers test mController first, since this does not. The change goes out
// as an edit with the controller's side effects, not as a plain value.
void PresetManager::postFloat (std::uint32_t paramId, float value, ControllerId origin)
{
    mController->postMessage (IPresetManagerHost::kParamMessageSetFromOutside, origin, paramId, ParamValue (value));
}

bool PresetManager::getEngineLoadingId (std::uint32_t& id) const
{
    return mModifier.GetOptionalParamId (OptionalParamIds::kEngineLoading, id, 0);
}

//==============================================================================
bool PresetManager::PreLoad (const PresetData& data, std::uint32_t slot)
{
    if (mController == nullptr)
        return true;

    std::uint32_t engineLoadingId = 0;
    if (! getEngineLoadingId (engineLoadingId) || data.id.instrument != JuceQuorvelLib::kInstrumentToneField)
        return true;

    // A preload was announced earlier and its end is still to be read from the parameter, which
    // was posted as 1 or 2 and counts as finished at 0.
    if (mLoadingEngine)
    {
        std::uint32_t size = 0;
        const void* bytes = nullptr;
        mModifier.GetInternalParamDataAndSize (engineLoadingId, size, bytes);
        if (bytes == nullptr || size != sizeof (float))
            return false;

        float value = 0.0f;
        std::memcpy (&value, bytes, sizeof (float));
        // Written as a negated equality so that NaN also counts as still loading.
        if (! (value == 0.0f))
            return false;

        mLoadingEngine = false;
        logger().buildLog (kCategory, eLogNotice, "[Controller] Preload done.");

        // The engine is ready, but for the instruments asked for back then. If data now needs
        // others, a new preload starts below, even though mLoadingPreset is still set.
        if (hasSameInstrumentsAsPresetToLoad (data, slot))
            return true;

        logger().buildLog (kCategory, eLogNotice, "[Controller] Another preload has been asked.");
    }
    else if (mLoadingPreset)
    {
        logger().buildLog (kCategory, eLogNotice, "[Controller] Preset loading in progress, waiting...");
        return false;
    }

    startPreload (data, slot, engineLoadingId);
    return false;
}

// Compares instruments, not whole presets, so another preset with the same instruments needs no
// second preload. For slot 0 the order of the children counts: A, B differs from B, A, and from A
// alone.
bool PresetManager::hasSameInstrumentsAsPresetToLoad (const PresetData& data, std::uint32_t slot) const
{
    if (slot > 0)
        return mPresetToLoad.GetInstrumentId (slot) == data.GetInstrumentId (slot);

    const auto& asked = mPresetToLoad.children;
    const auto& wanted = data.children;
    if (asked.size() != wanted.size())
        return false;

    for (std::size_t i = 0; i < asked.size(); ++i)
        if (asked[i].instrument != wanted[i].instrument)
            return false;

    return true;
}

void PresetManager::startPreload (const PresetData& data, std::uint32_t slot, std::uint32_t engineLoadingId)
{
    logger().buildLog (kCategory, eLogNotice, "[Controller] Preload on preset ", data.id.ToString());

    // data may be the preset to load itself: take what is needed before replacing it.
    const PresetData preset = data;
    SetPresetToLoad (preset);
    // Both flags go up before the first message: the controller may handle it at once, and a
    // PreLoad reached from there must find the loading under way.
    mLoadingPreset = true;
    mLoadingEngine = true;

    if (slot > 0)
    {
        const float value = 1.0f;
        logger().buildLog (kCategory, eLogNotice, "[Controller] set param EngineLoading to ", value, " on slot ",
                           slot);
        // The parameter leaves 0 before the slot change is announced, since PreLoad reads 0 as
        // finished.
        postFloat (engineLoadingId, value, kControllerIdPlugIn);
        mController->NotifySlotChanged (slot, preset.GetInstrumentId (slot));
        return;
    }

    const float value = 2.0f;
    logger().buildLog (kCategory, eLogNotice, "[Controller] set param EngineLoading to ", value);
    postFloat (engineLoadingId, value, kControllerIdPlugIn);

    if (preset.children.size() > 0)
        mController->NotifySlotChanged (1, preset.children[0].instrument);
    if (preset.children.size() > 1)
        mController->NotifySlotChanged (2, preset.children[1].instrument);
}

// Drops the wait for the engine, even without a controller, and writes 0 directly with
// SetInternalValue instead of posting an edit.
void PresetManager::ResetEngineLoadingParameter()
{
    mLoadingEngine = false;

    std::uint32_t engineLoadingId = 0;
    if (mController == nullptr || ! getEngineLoadingId (engineLoadingId))
        return;

    logger().buildLog (kCategory, eLogNotice, "[Controller] reset param EngineLoading to 0");
    const float zero = 0.0f;
    mController->SetInternalValue (engineLoadingId, sizeof (float), &zero, kControllerIdEngine);
}

// Tells the reserved host parameter, the internal parameter of slot 0 and those of the slots
// concerned: slot 0 reaches slots 1 to kNbSlots - 1, slot 2 only itself. A parameter the modifier
// does not find is skipped.
void PresetManager::SetLoadingPreset (bool loading, std::uint32_t slot)
{
    mLoadingPreset = loading;
    if (mController == nullptr)
        return;

    const float value = loading ? 1.0f : 0.0f;
    std::uint32_t id = 0;

    if (mModifier.GetReservedParamId (VSTParamIds::kPresetLoading, id, 0))
    {
        logger().buildLog (kCategory, eLogNotice, "[Controller] set param VST_PresetLoading to ", loading);
        postFloat (id, value, kControllerIdPlugIn);
    }

    if (mModifier.GetOptionalParamId (OptionalParamIds::kPresetLoading, id, 0))
    {
        logger().buildLog (kCategory, eLogNotice, "[Controller] set param internal PresetLoading to ", loading);
        postFloat (id, value, kControllerIdPlugIn);
    }

    // This empty range, first above last, remains for a slot of kNbSlots or more, so the loop does
    // not run.
    std::uint32_t first = 1, last = 0;
    if (slot == 0)
        first = 1, last = ParamIdSpace::kNbSlots - 1;
    else if (slot >= 1 && slot < ParamIdSpace::kNbSlots)
        first = slot, last = slot;

    for (std::uint32_t s = first; s <= last; ++s)
    {
        if (! mModifier.GetOptionalParamId (OptionalParamIds::kPresetLoading, id, s))
            continue;

        logger().buildLog (kCategory, eLogNotice, "[Controller] set param internal PresetLoading to ", loading,
                           " on slot ", s);
        postFloat (id, value, kControllerIdPlugIn);
    }
}

// Raises and clears the loading parameters with the same slot, so that those raised are the ones
// cleared. A base load that returns false clears them too, but neither marks the state changed nor
// touches the panels.
bool PresetManager::Load (const PresetData& data, std::uint32_t slot)
{
    if (mController != nullptr)
        SetLoadingPreset (true, slot);

    const bool result = IPresetManager::Load (data, slot);

    if (mController != nullptr)
    {
        if (isProductRunning())
            mController->RestartComponent (IPresetManagerHost::kMidiCCAssignmentChanged);
        SetLoadingPreset (false, slot);
        if (result)
            mController->MarkStateChanged();
        // A load that changed a slot's instrument took that slot's panel down;
        // the panel of the instrument now there goes up once the load is over.
        if (result)
            for (std::uint32_t shown = 1; shown <= 2; ++shown)
                mController->LoadGuiOnSlot (shown);
    }

    return result;
}

bool PresetManager::Save (const PresetData& data, std::uint32_t slot)
{
    // Product ids and texts are cleared in a copy, for the preset and each child, so the caller's
    // data keeps them.
    PresetData copy = data;

    std::uint32_t buildNumberId = 0;
    if (mController != nullptr && mModifier.GetOptionalParamId (OptionalParamIds::kBuildNumber, buildNumberId, slot))
        postFloat (buildNumberId, kBuildNumberValue, kControllerIdPlugIn);

    copy.id.productIds.clear();
    copy.id.productText.clear();
    for (auto& child : copy.children)
    {
        child.productIds.clear();
        child.productText.clear();
    }

    return IPresetManager::Save (copy, slot);
}

void PresetManager::SetPresetMode (std::uint32_t slot)
{
    std::uint32_t id = 0;
    if (mController == nullptr || ! mModifier.GetOptionalParamId (OptionalParamIds::kPresetMode, id, slot))
        return;

    const auto& current = GetCurrentPreset();
    auto mode = current.id.mode;
    // Slot 1 is children[0]. Slot 0 is ruled out first because slot - 1 would wrap round; a slot
    // without a child keeps the mode of the whole preset.
    if (slot > 0 && slot - 1 < current.children.size())
        mode = current.children[slot - 1].mode;

    postFloat (id, mode == PresetDataId::Multi ? 1.0f : 0.0f, kControllerIdPreset);
}

void PresetManager::SetCurrentPreset (const PresetData& data, std::uint32_t slot)
{
    IPresetManager::SetCurrentPreset (data, slot);

    const auto& current = GetCurrentPreset();
    const bool productSingle =
        current.id.instrument == JuceQuorvelLib::kInstrumentToneField && current.id.mode == PresetDataId::Single;
    // A product Single set as a whole reports its mode on slot 1; a whole Multi reports it on slot
    // 0.
    SetPresetMode (slot == 0 && productSingle ? 1u : slot);
}

void PresetManager::ConvertSingleToMultiUsingSlots()
{
    IPresetManager::ConvertSingleToMultiUsingSlots();

    if (mController != nullptr && isProductRunning())
        mController->RestartComponent (IPresetManagerHost::kMidiCCAssignmentChanged);
}

void PresetManager::SetSlotEdited (std::uint32_t slot)
{
    // Compared before the base call, because afterwards the former slot could no longer be told.
    const bool chosen = slot != GetSlotEdited();
    IPresetManager::SetSlotEdited (slot);

    if (mController != nullptr && chosen)
        mController->MarkStateChanged();
    if (slot != 0 && mController != nullptr)
        mController->LoadGuiOnSlot (slot);
}

void PresetManager::ConvertCurrentEditedPresetFromSingleToMulti (bool copyValues)
{
    IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti (copyValues);
    SetPresetMode (GetSlotEdited());
}

void PresetManager::ResetSlot (std::uint32_t slot)
{
    auto& current = GetState().mCurrentPreset;
    // A current preset lacking a name or a pack is left as it is.
    if (! current.id.name.empty() && ! current.id.pack.empty())
        PresetData::RemoveSlot (current, slot);
}

std::string PresetManager::GetInstrumentVersion (InstrumentId id)
{
    // While the product runs, another instrument's version comes from its own parameter
    // description; without one the base class answers.
    if (isProductRunning() && id != JuceQuorvelLib::kInstrumentToneField && mController != nullptr)
        if (const auto* description = mModifier.GetInstrumentParamDescProxy().GetInstrumentParamDescFromInstId (id))
            return description->GetInstrumentVersionString();

    return IPresetManager::GetInstrumentVersion (id);
}

bool PresetManager::GetPrefGuiValue (const std::string& name, float& value) const
{
    return mController != nullptr && mController->GetPrefGuiValue (name, value);
}

void PresetManager::SetPrefGuiValue (const std::string& name, float value)
{
    if (mController != nullptr)
        mController->SetPrefGuiValue (name, value);
}

// Replaces only the children and their groups: the current preset's id, with its name and mode,
// stays, and nothing is posted to the controller.
void PresetManager::PushOnCurrentState (const PresetData& data)
{
    auto& current = GetState().mCurrentPreset;
    current.children = data.children;
    current.childGroups = data.childGroups;
}

} // namespace WrapperLib
} // namespace Quorvel
