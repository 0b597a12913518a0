#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class IParameterControllerGenerator;
}
class KeyboardKey;

/** An on-screen keyboard drawn from a folder of key bitmaps, one key button
    per note placed where its file name says. A click plays the key with a
    velocity from the height of the click, a drag slides from key to key and
    the release stops the note; each key drives one continuous parameter.
    Message thread only. */
class Keyboard : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
{
public:
    static const std::string sTagNode;
    static const std::string sAttribute_ImgPath;
    static const std::string sAttribute_MidiFirst;
    static const std::string sAttribute_NbKeys;
    static const std::string sAttribute_ScaleKeysPosX;
    static const std::string sAttribute_Transparency;

    /** What the image folder says of one note. */
    struct KeysInfos
    {
        std::string downImagePath;
        int downX = -1;
        std::string upImagePath;
        int upX = -1;
        KeyboardKey* key = nullptr;
    };

    /** Reads and checks the image folder (found through the resource folders
        by its "info.txt"); throws CException when it does not match. */
    Keyboard (const std::string& name, const std::string& imgPath, int firstParamId, int midiFirst, int nbKeys,
              float scaleKeysPosX, const DeclarativeUI::IParameterControllerGenerator* generator, bool transparency);
    ~Keyboard() override;

    /** The element "keyboard"; throws CException on a configuration error. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);

    /** The notes of folder within [midiFirst, midiFirst + nbKeys); throws
        CException for a file whose name is not a key name. */
    void FillMapKeysInfos (const std::string& folder, int nbKeys, int midiFirst);
    void LoadKeysImages();
    void RescaleKey (int note);
    void SetKeySize (int note);
    void ResizeKey (int note, bool pressed);
    void NoteOnMouse (int note, unsigned velocity);
    void NoteOffMouse();

    const std::map<int, KeysInfos>& GetKeys() const { return mKeys; }
    int GetCurrentKey() const { return mCurrentKey; }
    /** The velocity a pointer at y plays on a key of that height: 1 at the top, 127 at the bottom. */
    static unsigned VelocityFromPosition (float y, int keyHeight);

    void InitAsynchronouslyAtTheEnd() override;
    void BoundsChanged() override;

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentReleased (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDrag (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentChanged (DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* component) override;

private:
    KeysInfos* find (int note);

    const DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<int, KeysInfos> mKeys;
    int mCurrentKey = -1;
    int mFirstParamId;
    int mMidiFirst;
    int mLeftOffset = 0;
    bool mTransparency;
    float mScaleKeysPosX;

    JUCE_DECLARE_NON_COPYABLE (Keyboard)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
