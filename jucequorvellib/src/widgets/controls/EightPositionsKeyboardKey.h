#pragma once

#include "widgets/controls/ButtonControlled.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Whether a MIDI note is a white key; among negative notes only the multiples of 12 count. */
bool IsWhiteKey (int note);

/** One clickable part (upper or lower) of a key of the eight-position keyboard.

    The part shows one of up to eight bitmaps chosen by three facts: this key is
    held, the black key just below is held, the nearest white key below is held.
    A click never toggles the part: its state follows its parameter, which the
    keyboard writes with the played velocity, so keys played from elsewhere
    look pressed too. Hit-testing follows the bitmap's transparency.
    Message thread only. */
class EightPositionsKeyboardKey : public ButtonControlled
{
public:
    static constexpr int kNbPositions = 8;

    /** The keyboard's record of one note: per position, the two parts' image
        paths ("" for none), placement and sizes, and the parts themselves
        (not owned: the keyboard's container owns them). */
    struct KeysInfos
    {
        std::array<std::string, kNbPositions> lowerPaths;
        std::array<std::string, kNbPositions> upperPaths;
        std::array<std::int32_t, kNbPositions> x{};
        std::array<std::int32_t, kNbPositions> width{};
        std::array<std::int32_t, kNbPositions> lowerHeight{};
        std::array<std::int32_t, kNbPositions> upperHeight{};
        EightPositionsKeyboardKey* lowerKey = nullptr;
        EightPositionsKeyboardKey* upperKey = nullptr;
    };

    /** Throws CException when the parameter is discrete: a discrete key would
        round the velocities of its upper part to off. */
    EightPositionsKeyboardKey (const std::string& name, unsigned note,
                               const DeclarativeUI::IParameterControllerGenerator* generator, int parameterId);
    ~EightPositionsKeyboardKey() override;

    /** Plays the key at a velocity (0 releases it): writes velocity / 127 as one edit. */
    void SetClicked (unsigned velocity);

    void AddKeyPositionImage (const std::string& path);
    /** The path of an image index with the resolution filled in; "" (logged) beyond the list. */
    std::string GetKeyPositionImagePath (int index) const;
    /** The image of an image index, loaded without keeping it; null when missing. */
    juce::Image GetKeyPositionImage (int index) const;

    void SetPreviousWhiteKeyPressed (bool pressed);
    void SetPreviousBlackKeyPressed (bool pressed);
    /** Recomputes the index from the three facts, reloading the image when it changed; returns it. */
    int UpdateImageIndex();
    /** Reloads the image of the current index (a new resolution takes effect) and repaints. */
    void UpdatePositionImage();

    unsigned GetNote() const { return mNote; }
    int GetImageIndex() const { return mImageIndex; }
    bool IsPreviousWhiteKeyPressed() const { return mPreviousWhiteKeyPressed; }
    bool IsPreviousBlackKeyPressed() const { return mPreviousBlackKeyPressed; }
    const std::vector<std::string>& GetPositionPaths() const { return mPositionPaths; }
    const juce::Image& GetCurrentImage() const { return mCurrentImage; }

    bool hitTest (int x, int y) override;
    void cpaint (juce::Graphics& g) const override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool ShouldSaveBounds() const override { return false; }

private:
    int computeImageIndex() const;
    /** Stores a recomputed index and reloads when it changed or nothing is shown yet. */
    void refreshImage();

    unsigned mNote;
    int mImageIndex = 0;
    bool mPreviousWhiteKeyPressed = false;
    bool mPreviousBlackKeyPressed = false;
    std::vector<std::string> mPositionPaths;
    juce::Image mCurrentImage;
    int mParameterId;

    JUCE_DECLARE_NON_COPYABLE (EightPositionsKeyboardKey)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
