#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace Harmonelle
{
/** A strip across the 128 MIDI keys that shows one value per key as a soft
    glow, the key being edited, and thin markers where the keys of different
    parameters meet or adjoin; drawn over a keyboard or, in the velocity
    style, over key numbers. It ignores the mouse. Message thread only. */
class KeyboardRuler : public JuceQuorvelLib::DeclarativeUI::SmartComponent
    , public JuceQuorvelLib::DeclarativeUI::IViewControlled
{
public:
    enum Style
    {
        kKeyboard = 0,
        kVelocity = 1
    };

    static const std::string sTagNode;
    static const std::string sTagStyle;
    static const std::string sTagAttribute_KeyboardHeight;
    static const std::string sSlot_BeginEdit;
    static const std::string sSlot_EndEdit;
    static const std::string sSlot_EndEditAll;
    static constexpr int kKeyCount = 128;

    /** Throws CException for a binding of fewer than 128 parameters or a malformed "keyboard_height". */
    static KeyboardRuler* Create (const void* node, const std::string& title,
                                  const JuceQuorvelLib::DeclarativeUI::SShared& shared);

    /** paramIds: one parameter per key, then the key-number parameters. */
    KeyboardRuler (const std::string& title, const JuceQuorvelLib::DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<unsigned>& paramIds, Style style, float keyboardHeight);

    bool hitTest (int, int) override { return false; }
    void cpaint (juce::Graphics& g) const override;
    void UpdateViewFromModel (unsigned paramId) override;

    void BeginEdit (unsigned paramId);
    void EndEdit (unsigned paramId);

    Style GetStyle() const { return mStyle; }
    float GetKeyboardHeight() const { return mKeyboardHeight; }
    int GetEditedKey() const { return mEditedKey; }
    const std::map<unsigned, bool>& GetMarkers() const { return mMarkers; }
    float GetKeyValue (int key) const { return mKeyValues[static_cast<std::size_t> (key)]; }

private:
    void paintGlow (juce::Graphics& g, int centre, juce::Colour colour, float keyWidth, int strip) const;
    int extraPosition (unsigned paramId) const;

    std::vector<unsigned> mKeyIds;
    std::vector<float> mKeyValues;
    std::vector<unsigned> mExtraIds;
    std::map<unsigned, int> mDiscreteValues;
    std::map<unsigned, bool> mMarkers;
    float mKeyboardHeight;
    int mEditedKey = -1;
    unsigned mEditedParamId = 0;
    Style mStyle;

    JUCE_DECLARE_NON_COPYABLE (KeyboardRuler)
};

} // namespace Harmonelle
} // namespace Quorvel
