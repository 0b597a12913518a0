#pragma once

#include "DeclarativeUI/IDiscreteConverter.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;

/** The "discrete_signal_converter" action: turns an item number received on
    its slot "Convert" into the text, colour text, integer or text and integer
    of that item's "child" element, emitted under the signal of its type. So a
    label or a colour follows a selector without code of its own. Message
    thread only; emitting is synchronous. */
class DiscreteSignalConverter : public Signals
    , public Slots
    , public ISmartComponentListener
    , public IDiscreteConverter
{
public:
    enum EType
    {
        kString = 0,
        kColor = 1,
        kInt = 2,
        kStringInt = 3
    };

    /** One item's output. */
    struct SChildInfo
    {
        std::string text;
        std::string colour;
        std::int32_t value = 0;
    };

    static const std::string sTagNode;
    static const std::string sTagAttribute_Type;
    static const std::string sTagNode_Child;
    static const std::string sTagAttribute_Child_string;
    static const std::string sTagAttribute_Child_string_int;
    static const std::string sTagAttribute_Child_color;
    static const std::string sTagAttribute_Child_int;
    static const std::string sSlot_Convert;
    static const std::string sSignal_StringChanged;
    static const std::string sSignal_StringIntChanged;
    static const std::string sSignal_ColorChanged;
    static const std::string sSignal_IntChanged;

    /** Throws CException (or the number conversion's exception) when the
        element does not parse; the caller owns the result. */
    static DiscreteSignalConverter* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                            const SShared& shared);
    /** Reads "type" and the "child" elements. */
    static void GetTypeAndChildrenInfo (const rapidxml::xml_node<char>* node, const SShared& shared, EType& type,
                                        std::vector<SChildInfo>& children);

    DiscreteSignalConverter (const std::string& title, EType type, std::vector<SChildInfo> children);
    ~DiscreteSignalConverter() override;

    /** Emits the output of item index; an index outside the items emits nothing. */
    void ConvertAndSignalDiscreteValue (int index);
    /** The name of the signal of the converter's type. */
    const std::string& GetSignalName() const;

    bool ConnectSrc (Signals& source, const std::string& signal) override;
    bool ConnectDest (Slots& destination, const std::string& slot) override;

    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}

    EType GetType() const { return mType; }
    const std::vector<SChildInfo>& GetChildren() const { return mChildren; }

protected:
    /** The element name, for messages. */
    virtual const std::string& GetTagNode() const { return sTagNode; }

    EType mType;
    std::vector<SChildInfo> mChildren;

private:
    SignalOf<void (const std::string&, int)> mStringIntChanged;
    SignalOf<void (const std::string&)> mStringChanged;
    SignalOf<void (const std::string&)> mColorChanged;
    SignalOf<void (int)> mIntChanged;

    JUCE_DECLARE_NON_COPYABLE (DiscreteSignalConverter)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
