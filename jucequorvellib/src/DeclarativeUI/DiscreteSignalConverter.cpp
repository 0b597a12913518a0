/*
 * Works as a lookup table from an index to a text, a colour, a number or a text with a number. The
 * XML fixes the type and the children once, and a child's position in the element is the index
 * that selects it. An index comes in through the "Convert" slot or from a derived class, and the
 * result leaves through the one signal that belongs to the type. ConnectSrc and ConnectDest attach
 * the two ends, so callers need not know the slot or the signal by name.
 */
#include "DeclarativeUI/DiscreteSignalConverter.h"

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SignalConnector.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "AColour.h"

#include "CException.h"
#include "xml/xml_tools.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string DiscreteSignalConverter::sTagNode = "discrete_signal_converter";
const std::string DiscreteSignalConverter::sTagAttribute_Type = "type";
const std::string DiscreteSignalConverter::sTagNode_Child = "child";
// The four names below do double duty: they are the attributes of a child and also the accepted
// values of "type". Renaming one changes both.
const std::string DiscreteSignalConverter::sTagAttribute_Child_string = "string";
const std::string DiscreteSignalConverter::sTagAttribute_Child_string_int = "string_int";
const std::string DiscreteSignalConverter::sTagAttribute_Child_color = "color";
const std::string DiscreteSignalConverter::sTagAttribute_Child_int = "int";
const std::string DiscreteSignalConverter::sSlot_Convert = "Convert";
const std::string DiscreteSignalConverter::sSignal_StringChanged = "StringChanged";
const std::string DiscreteSignalConverter::sSignal_StringIntChanged = "StringIntChanged";
const std::string DiscreteSignalConverter::sSignal_ColorChanged = "ColorChanged";
const std::string DiscreteSignalConverter::sSignal_IntChanged = "IntChanged";


DiscreteSignalConverter* DiscreteSignalConverter::Create (const rapidxml::xml_node<char>* node,
                                                          const std::string& title, const SShared& shared)
{
    EType type = kString;
    std::vector<SChildInfo> children;
    GetTypeAndChildrenInfo (node, shared, type, children);
    return new DiscreteSignalConverter (title, type, std::move (children));
}

// Shared with DiscreteParamConverter, which reads its element in the same way. Whatever the list
// held is discarded first, and after an exception it may hold only the children read so far.
void DiscreteSignalConverter::GetTypeAndChildrenInfo (const rapidxml::xml_node<char>* node, const SShared& shared,
                                                      EType& type, std::vector<SChildInfo>& children)
{
    children.clear();
    const std::string prefix = "[" + NodeName (node) + "] ";
    const std::string typeText = RequiredAttributeText (node, sTagAttribute_Type);
    if (typeText == sTagAttribute_Child_string)
        type = kString;
    else if (typeText == sTagAttribute_Child_color)
        type = kColor;
    else if (typeText == sTagAttribute_Child_int)
        type = kInt;
    else if (typeText == sTagAttribute_Child_string_int)
        type = kStringInt;
    else
        QUORVEL_THROW (prefix + "Unknown type " + typeText);

    // Document order matters here, because the first child answers to index 0, the second to 1 and
    // so on.
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string childName = NodeName (child);
        if (childName != sTagNode_Child)
            QUORVEL_THROW (prefix + "Unknown node " + childName);
        // Only the fields the type needs are filled in; the others keep their defaults and are not
        // sent.
        SChildInfo info;
        if (type == kString || type == kStringInt)
            info.text = RequiredAttributeText (child, sTagAttribute_Child_string);
        if (type == kInt || type == kStringInt)
            info.value = ElementAttributes (child, AttributeText (node->first_attribute ("title")), shared).Leniently().IntAtStart (sTagAttribute_Child_int);
        if (type == kColor)
        {
            // Substitution comes first, so the text that is checked is the very text that is
            // stored and sent later.
            info.colour = SubstituteText (RequiredAttributeText (child, sTagAttribute_Child_color), shared);
            // Read once as a check only: the signal carries the text.
            AColour::GetColorFromARGBString (info.colour);
        }
        children.push_back (std::move (info));
    }
}

DiscreteSignalConverter::DiscreteSignalConverter (const std::string& title, EType type,
                                                  std::vector<SChildInfo> children)
    : ISmartComponentListener (title)
    , mType (type)
    , mChildren (std::move (children))
{
    // All four signals are registered whatever the type is, although only the one matching mType
    // is ever emitted by this class.
    RegisterSignal<void (const std::string&, int)> (sSignal_StringIntChanged, e_void_string_int, &mStringIntChanged);
    RegisterSignal<void (const std::string&)> (sSignal_StringChanged, e_void_string, &mStringChanged);
    RegisterSignal<void (const std::string&)> (sSignal_ColorChanged, e_void_string, &mColorChanged);
    RegisterSignal<void (int)> (sSignal_IntChanged, e_void_int, &mIntChanged);
    // The slot keeps a pointer to this object, so it must not be called after the converter is
    // destroyed.
    RegisterSlot (sSlot_Convert, std::function<void (int)> ([this] (int index)
                                                            { ConvertAndSignalDiscreteValue (index); }));
}

DiscreteSignalConverter::~DiscreteSignalConverter() = default;

// An index without a child is ignored and sends nothing, so receivers keep what they last got.
// With three children, 0 to 2 are converted while -1 and 3 are dropped.
void DiscreteSignalConverter::ConvertAndSignalDiscreteValue (int index)
{
    if (index < 0 || static_cast<std::size_t> (index) >= mChildren.size())
        return;
    const auto& child = mChildren[static_cast<std::size_t> (index)];
    switch (mType)
    {
        case kString: mStringChanged (child.text); break;
        case kColor: mColorChanged (child.colour); break;
        case kInt: mIntChanged (static_cast<int> (child.value)); break;
        case kStringInt: mStringIntChanged (child.text, static_cast<int> (child.value)); break;
        default: break;
    }
}

// Must agree with the switch in ConvertAndSignalDiscreteValue: a new type needs a case in both, or
// destinations would be connected to a signal that is not the one emitted.
const std::string& DiscreteSignalConverter::GetSignalName() const
{
    switch (mType)
    {
        case kString: return sSignal_StringChanged;
        case kColor: return sSignal_ColorChanged;
        case kInt: return sSignal_IntChanged;
        case kStringInt: return sSignal_StringIntChanged;
        default: break;
    }
    // Asks the virtual GetTagNode, so a derived converter is reported under its own tag.
    QUORVEL_THROW ("[" + GetTagNode() + "] Unknown type ");
}

// The caller chooses the source's signal, while the receiving end is fixed. That slot takes one
// int, the index.
bool DiscreteSignalConverter::ConnectSrc (Signals& source, const std::string& signal)
{
    return SignalConnector (&source, this).Connect (signal, sSlot_Convert);
}

// The slot has to match what the type sends: one string for texts and colours, one int for
// numbers, or a string and an int together.
bool DiscreteSignalConverter::ConnectDest (Slots& destination, const std::string& slot)
{
    return SignalConnector (this, &destination).Connect (GetSignalName(), slot);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
