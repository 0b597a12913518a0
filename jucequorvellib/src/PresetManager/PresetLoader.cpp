#include "PresetManager/PresetLoader.h"

#include "CLog.h"
#include "PresetManager/IPresetManager.h"

#include <exception>
#include <fstream>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
constexpr const char* kCategory = "preset";

bool canOpenForReading (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    return file.is_open();
}

/** Both presets hold two children with the same instruments, slot by slot. */
bool haveSameSlotInstruments (const PresetData& a, const PresetData& b)
{
    const auto nbSlots = GetNbChildrenInMulti (kInstrumentToneField);
    return a.children.size() == nbSlots && b.children.size() == nbSlots
        && a.children[0].instrument == b.children[0].instrument
        && a.children[1].instrument == b.children[1].instrument;
}

/** A slot holds an instrument's preset: a product preset gives the one of its
    own slot, which must name a preset. Wrapping the product preset itself
    would put the product inside a slot, its values prefixed twice. */
bool takeProductSlot (PresetData& preset, std::uint32_t sourceSlot)
{
    return PresetData::ConvertTonefieldSlotToPluginSingle (preset, sourceSlot) && ! preset.id.name.empty()
        && ! preset.id.pack.empty() && preset.id.instrument != kInstrumentToneField;
}
} // namespace

PresetLoader::PresetLoader (IPresetManager& manager) noexcept
    : mManager (manager)
{
}

PresetLoader::~PresetLoader()
{
    stopTimer();
}

PresetLoader::InitResult PresetLoader::InitPresetToLoad (std::uint32_t slot, const std::string& path,
                                                         InstrumentId product, std::uint32_t sourceSlot)
{
    Reset();
    mSlot = slot;
    mPath = path;

    const bool opened = canOpenForReading (path);

    if (slot > 0 && ! opened)
    {
        // Emptying a slot: the current preset without that slot.
        mPending = mManager.GetCurrentPreset();
        PresetData::RemoveSlot (mPending, slot);
        return kReady;
    }

    if (! opened)
    {
        // Go idle, so that a poll still scheduled by an earlier wait loads nothing.
        Reset();
        return kFileNotFound;
    }

    if (! PresetData::ReadPresetFile (path, mPending, true))
    {
        Reset();
        return kNotAPreset;
    }

    if (slot > 0 && mPending.id.instrument == kInstrumentToneField && ! takeProductSlot (mPending, sourceSlot))
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "slot ", sourceSlot, " of ", path,
                           " holds no preset for slot ", slot);
        Reset();
        return kNotAPreset;
    }

    if (slot > 0)
        PresetData::ConvertPresetToTonefieldSlot (mPending, slot, PresetDataId::Multi);
    else if (product == kInstrumentToneField && mPending.id.instrument != kInstrumentToneField)
        PresetData::ConvertPresetToTonefieldSlot (mPending, 1, PresetDataId::Single);

    if (product == kInstrumentToneField && ! haveSameSlotInstruments (mManager.GetCurrentPreset(), mPending))
    {
        mManager.SetSlotEdited (0);
        mSlotsChanged = true;
    }

    return kReady;
}

void PresetLoader::StartLoadingPreset()
{
    if (! mPending.id.name.empty() && ! mPending.id.pack.empty())
        timerCallback();
}

void PresetLoader::Reset()
{
    mPending = PresetData();
    mPath.clear();
    mSlot = 0;
    mSlotsChanged = false;
    mPreloadDone = false;
}

void PresetLoader::timerCallback()
{
    stopTimer();

    if (mSlot == 0 && mPath.empty())
        return;

    if (! mPreloadDone)
    {
        ++mPollCounter;
        if (mPollCounter < kGiveUpPoll && ! mManager.PreLoad (mPending, mSlot))
        {
            startTimer (mPollPeriodMs);
            logger().buildLog (kCategory, eLogInfo, "Waiting for preload to succeed");
            return;
        }
    }

    if (mPollCounter >= kGiveUpPoll)
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Preload takes too much time to succeed");

    loadPending();
}

void PresetLoader::loadPending()
{
    mPollCounter = 0;
    mPreloadDone = true;

    // A timer callback has no caller to hand an error to: log it and go idle.
    try
    {
        mManager.Load (mPending, mSlot);
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, QUORVEL_HERE, "Loading the preset failed: ", error.what());
    }

    Reset();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
