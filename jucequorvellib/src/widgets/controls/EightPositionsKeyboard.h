#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/controls/EightPositionsKeyboardKey.h"

#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** An on-screen keyboard drawn from pre-rendered key bitmaps
    ("eight-positions-keyboard"). Each key shows one of eight images, so that a
    key can look different while the key below it is held.

    The image folder ("img-path", holding "info.txt") has one sub-folder key_N
    per MIDI note N; each holds "[part_]pos_P_x_X" bitmaps for positions 1 to 8.
    The key of rank k (ascending notes) writes parameter first id + k: the
    velocity / 127 while played with the mouse, 0 when released; dragging slides
    from key to key. The parts are made once every element is built, so the
    keyboard's size is known, and they live in an inner container scaled to
    the keyboard's width. Message thread only. */
class EightPositionsKeyboard : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
{
public:
    static const std::string sTagNode;

    /** Throws CException for a missing attribute or an image folder that does not fit. */
    static EightPositionsKeyboard* Create (const void* node, const std::string& title,
                                           const DeclarativeUI::SShared& shared);

    /** Scans the image folder; throws CException when it is missing, holds a
        malformed name, or its keys differ from nbKeys keys from midiFirst. */
    EightPositionsKeyboard (const std::string& name, const std::string& imgPath, int firstParameterId, int midiFirst,
                            int nbKeys, const DeclarativeUI::IParameterControllerGenerator* generator, float scaleKeysPosX,
                            bool fit, bool transparency);
    ~EightPositionsKeyboard() override;

    /** Fills the key map from the key folders of notes midiFirst to midiFirst + nbKeys - 1. */
    void FillMapKeysInfos (const std::string& folder, int nbKeys, int midiFirst);
    /** Creates the key parts (owned by the container) and measures their images. */
    void LoadKeysImages();

    /** Creates, wires, places and stacks the keys; throws CException for a discrete key parameter. */
    void InitAsynchronouslyAtTheEnd() override;
    void BoundsChanged() override;

    /** Refreshes the image index of a note's parts and places them by the upper part's index. */
    void UpdateKeySize (unsigned note);

    /** The velocity (0 to 127) of a mouse height in a part, spread over both parts of a two-part key. */
    unsigned GetVelocityForMousePosition (EightPositionsKeyboardKey* part, int y) const;
    void NoteOnMouse (unsigned note, unsigned velocity);
    void NoteOffMouse();

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentReleased (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDrag (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentChanged (DeclarativeUI::SmartComponent* component) override;

    const std::map<unsigned, EightPositionsKeyboardKey::KeysInfos>& GetKeysInfos() const { return mKeysInfos; }
    unsigned GetCurrentKey() const { return mCurrentKey; }
    int GetTotalWidth() const { return mTotalWidth; }
    float GetScale() const { return mScale; }
    /** Read from "fit" and kept; nothing depends on it yet. */
    bool IsFit() const { return mFit; }
    DeclarativeUI::SmartComponent& GetContainer() { return mContainer; }

private:
    const EightPositionsKeyboardKey::KeysInfos* infosOf (unsigned note) const;
    /** The scale from container to keyboard coordinates. */
    float containerScale() const;
    void bringToFront (EightPositionsKeyboardKey* part);

    const DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<unsigned, EightPositionsKeyboardKey::KeysInfos> mKeysInfos;
    unsigned mCurrentKey = static_cast<unsigned> (-1);
    bool mFit;
    int mFirstParameterId;
    int mMidiFirst;
    bool mTransparency;
    float mScale = 1.0f;
    float mScaleKeysPosX;
    int mTotalWidth = 0;
    DeclarativeUI::SmartComponent mContainer;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    bool mKeysLoaded = false;

    JUCE_DECLARE_NON_COPYABLE (EightPositionsKeyboard)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
