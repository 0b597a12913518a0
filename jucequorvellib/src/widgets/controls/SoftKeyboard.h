#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** An on-screen music keyboard drawn in code from four key images stretched
    to a layout of the component's width. Each key drives one continuous
    parameter (consecutive ids): a press sets velocity / 127 from the height of
    the click, the release 0, and a key looks pressed while its parameter is
    above 0. Notes below the first active note are shaded and do not play.
    Message thread only. */
class SoftKeyboard : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string kWhitePressed;
    static const std::string kWhiteReleased;
    static const std::string kBlackPressed;
    static const std::string kBlackReleased;

    /** A key's horizontal extent in pixels. */
    struct KeySpan
    {
        int start = 0;
        int end = 0;
    };

    SoftKeyboard (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<unsigned>& paramIds, const std::string& whitePressed,
                  const std::string& whiteReleased, const std::string& blackPressed, const std::string& blackReleased,
                  int firstMidiNote, int firstActiveMidiNote, int nbKeys, int whiteMargin);

    /** The element "soft-keyboard"; throws CException on a configuration error. */
    static DeclarativeUI::SmartComponent* Create (const void* node, const std::string& title,
                                                  const DeclarativeUI::SShared& shared);

    static bool IsWhiteKey (int note);
    bool IsActiveKey (int index) const;
    /** The key under a point, -1 for none. */
    int GetKeyIndexFromPos (juce::Point<int> point) const;
    /** 1/127 at the top edge up to 1 at the bottom edge. */
    float VelocityValueAt (int y) const;

    const std::vector<KeySpan>& GetKeySpans() const { return mKeySpans; }
    int GetBlackKeyHeight() const { return mBlackKeyHeight; }
    bool IsPressed (int index) const;
    int GetHeldKey() const { return mHeldKey; }

    void UpdateViewFromModel (unsigned paramId) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void cpaint (juce::Graphics& g) const override;

private:
    void press (int index, int y);
    void release();

    float mMarginScale = 1.0f;
    std::vector<unsigned> mParamIds;
    int mFirstMidiNote;
    int mFirstActiveMidiNote;
    int mWhiteMargin;
    int mWhiteKeyCount = 0;
    int mBlackKeyCount = 0;
    std::vector<bool> mPressed;
    std::vector<KeySpan> mKeySpans;
    int mBlackKeyHeight = 0;
    int mHeldKey = -1;

    JUCE_DECLARE_NON_COPYABLE (SoftKeyboard)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
