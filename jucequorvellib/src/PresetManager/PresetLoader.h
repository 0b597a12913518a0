#pragma once

#include "jucequorvellib/src/Preset/PresetData.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;

/** Applies a chosen preset once the engines are ready. It reads the preset file,
    converts it for its slot, then polls the manager's PreLoad at once and every
    20 ms until the manager reports the engines ready, or until the wait limit,
    and then calls the manager's Load. Owned by the manager; message thread only. */
class PresetLoader : public juce::Timer
{
public:
    /** Results of InitPresetToLoad. */
    enum InitResult : std::int32_t
    {
        kReady = 0, ///< the pending preset is set
        kFileNotFound = 1, ///< a whole-preset file could not be opened
        kNotAPreset = 2 ///< the file opened but is not a readable preset
    };

    /** Polls between two PreLoad calls, in milliseconds. */
    static constexpr int kPollPeriodMs = 20;

    /** The poll that gives up waiting and loads anyway; PreLoad is called on the polls before it. */
    static constexpr std::uint64_t kGiveUpPoll = 600;

    explicit PresetLoader (IPresetManager& manager) noexcept;
    ~PresetLoader() override;

    /** Prepares the preset of path for slot (0: whole preset; n: slot n of the
        product preset; a slot with a file that does not open is emptied).
        product is the running product's instrument. A product preset bound for
        slot n gives it the sound of its own slot sourceSlot; one without that
        slot is not a preset for it (kNotAPreset). */
    InitResult InitPresetToLoad (std::uint32_t slot, const std::string& path, InstrumentId product,
                                 std::uint32_t sourceSlot = 1);

    /** Runs the first poll now when the pending preset has a name and a pack. */
    void StartLoadingPreset();

    /** The preset waiting to be applied, already converted for its slot. */
    const PresetData& GetPresetLoading() const noexcept { return mPending; }

    /** The slot the pending preset is meant for. */
    std::uint32_t GetSlot() const noexcept { return mSlot; }

    /** Whether the pending product preset changes the instruments of the slots. */
    bool HaveSlotsChanged() const noexcept { return mSlotsChanged; }

    /** Number of polls of the current wait. */
    std::uint64_t GetPollCounter() const noexcept { return mPollCounter; }

    /** Forgets the pending work; the poll counter and the timer stay as they are. */
    void Reset();

    /** Time between polls; tests shorten it. */
    void SetPollPeriod (int milliseconds) noexcept { mPollPeriodMs = milliseconds; }

    /** One poll (also called directly for the first poll). */
    void timerCallback() override;

private:
    void loadPending();

    IPresetManager& mManager;
    PresetData mPending;
    std::uint32_t mSlot = 0;
    std::string mPath;
    bool mSlotsChanged = false;
    bool mPreloadDone = false;
    std::uint64_t mPollCounter = 0;
    int mPollPeriodMs = kPollPeriodMs;

    JUCE_DECLARE_NON_COPYABLE (PresetLoader)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
