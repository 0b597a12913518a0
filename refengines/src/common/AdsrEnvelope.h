#pragma once

namespace Quorvel
{
namespace RefEngines
{
/** Attack-decay-sustain-release envelope: a linear attack, exponential decay and
    release. Times are set per block; the envelope runs per sample. */
class AdsrEnvelope
{
public:
    /** Times in seconds, sustain as a level from 0 to 1. */
    void SetParameters (float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds,
                        float sampleRate) noexcept;

    /** Starts the attack from the current level, so a retriggered voice does not click. */
    void NoteOn() noexcept;
    /** Starts the release from the current level. */
    void NoteOff() noexcept;
    /** Silences at once. */
    void Reset() noexcept;

    /** Advances one sample and answers the level. */
    float Next() noexcept;

    bool IsActive() const noexcept { return mStage != Stage::Idle; }
    bool IsReleasing() const noexcept { return mStage == Stage::Release; }

private:
    enum class Stage
    {
        Idle,
        Attack,
        Decay,
        Sustain,
        Release
    };

    Stage mStage = Stage::Idle;
    float mLevel = 0.0f;
    float mAttackStep = 1.0f;
    float mDecayCoefficient = 0.0f;
    float mReleaseCoefficient = 0.0f;
    float mSustain = 1.0f;
};

} // namespace RefEngines
} // namespace Quorvel
