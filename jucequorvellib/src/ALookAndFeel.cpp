/*
 * Fills the tables that the widget drawing reads: toolkit colour ids, named float constants, the
 * toggle switch and the fonts. The constructor sets defaults; InitFromXML then walks the children
 * of one element, storing colours and skins in the shared AColour registry and numbers in
 * mConstants. Only after that walk does it copy the registry into the toolkit ids and renew the
 * menu font. A later change in the registry therefore reaches findColour only when InitColours
 * runs again. Both font getters answer a CException from the font cache with a plain font.
 */
#include "ALookAndFeel.h"

#include "AColour.h"
#include "AFont.h"
#include "SConstants.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "xml/xml_tools.h"

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string ALookAndFeel::sCombo_RoundedCorner = "combo-roundedcorner";
const std::string ALookAndFeel::sCombo_TwoTriangles = "combo-two-triangles";
const std::string ALookAndFeel::sCombo_Padding = "combo-txt-padding";
const std::string ALookAndFeel::sScrollBar_RoundedCorner = "scrollbar-roundedcorner";
const std::string ALookAndFeel::sScrollBar_ThumbIndent = "scrollbar-thumbindent";
// Despite the title in its name, the key is popupmenu-item-height, and its value becomes the point
// height of the menu font.
const std::string ALookAndFeel::sPopupmenu_TitleHeight = "popupmenu-item-height";
const std::string ALookAndFeel::sTagNode_UserToggleButton = "user_togglebutton";
const std::string ALookAndFeel::sTagNode_Constants = "constants";
const std::string ALookAndFeel::sTagNode_Skin = "skin";
const std::string ALookAndFeel::sFontAwesomeFile = "fontawesome-webfont.ttf";
const std::string ALookAndFeel::sPopupMenuFontFile = "ITCAvantGardeStd-Bk.ttf";

ALookAndFeel::ALookAndFeel()
{
    // Native alert windows do not exist everywhere; the toolkit then draws its
    // own with drawAlertBox below.
    setUsingNativeAlertWindows (true);
    InitColours();
    // The names entered here are the ones a constants element may change; InitFromXML throws for
    // others, so a new constant starts with a default in this list.
    mConstants = {{sCombo_RoundedCorner, 5.0f}, {sCombo_TwoTriangles, 0.0f}, {sCombo_Padding, 2.0f}, {sScrollBar_RoundedCorner, 0.0f}, {sScrollBar_ThumbIndent, 2.0f}, {sPopupmenu_TitleHeight, 22.0f}};
}

ALookAndFeel::~ALookAndFeel()
{
    // mPopupMenuFont is destroyed after this body, hence after the font cache; that order works
    // because a juce::Font shares ownership of its typeface.
    AColour::destroyInstance();
    AFont::destroyInstance();
}

float ALookAndFeel::GetConstant (const std::string& name) const
{
    const auto found = mConstants.find (name);
    return found != mConstants.end() ? found->second : 0.0f;
}

bool ALookAndFeel::InitFromXML (const void* node, const SConstants& constants)
{
    // The cast from void cannot be checked, so the caller has to pass an XmlNode. With null the
    // loop is skipped, but the colours and the menu font are still set and the result is true.
    const auto* element = static_cast<const XmlNode*> (node);
    for (auto* child = element != nullptr ? element->first_node() : nullptr; child != nullptr;
         child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = child->name();
        const auto* nameAttribute = child->first_attribute ("name");
        const auto* valueAttribute = child->first_attribute ("value");
        // The element's presence is enough, no attribute is read. No branch turns the flag back
        // on, so it stays off through later calls.
        if (name == sTagNode_UserToggleButton)
            mUseDefaultToggleLook = false;
        else if (name == AColour::sTagNode_Colour)
        {
            check_required_attribute (nameAttribute, __FILE__, __LINE__, "name", "");
            check_required_attribute (valueAttribute, __FILE__, __LINE__, "value", "");
            AColour::getInstance()->SetColour (nameAttribute->value(),
                                               AColour::GetColorFromAttribute (valueAttribute, constants));
        }
        else if (name == sTagNode_Constants)
        {
            check_required_attribute (nameAttribute, __FILE__, __LINE__, "name", "");
            check_required_attribute (valueAttribute, __FILE__, __LINE__, "value", "");
            const auto found = mConstants.find (nameAttribute->value());
            if (found == mConstants.end())
                QUORVEL_THROW ("Attribute " + std::string (nameAttribute->value())
                               + " not initialized on lookandfeel CTOR");
            // Read as atof reads it; a value no float holds ("inf", "1e300") would
            // reach every drawing that uses the constant, so the default stays.
            const auto value = static_cast<float> (ReadLeadingDouble (valueAttribute->value()));
            if (std::isfinite (value))
                found->second = value;
            else
                logger().buildLog ("gui", eLogError, QUORVEL_HERE, "look and feel constant ", nameAttribute->value(),
                                   ": \"", valueAttribute->value(), "\" is out of range, the default is kept");
        }
        else if (name == sTagNode_Skin)
        {
            check_required_attribute (nameAttribute, __FILE__, __LINE__, "name", "");
            AColour::getInstance()->AddSkin (child, constants);
        }
        else
            QUORVEL_THROW ("[XML] Invalid Node in LookAndFeel: " + name);
    }
    // setColour copies values, so the colours read above show only after this second run. A child
    // that throws skips this step and the next: the registry then holds the new colours while the
    // toolkit ids still have the old ones.
    InitColours();
    // Comes after the loop because the font's height is a constant the loop may have changed.
    setPopupMenuFont (GetDefaultPopupMenuFont());
    return true;
}

juce::Font ALookAndFeel::GetFontForIcons() const
{
    try
    {
        return AFont::getInstance()->GetFont (sFontAwesomeFile);
    }
    catch (const CException& e)
    {
        // The font cache remembers no failure, so while the font is missing each call searches the
        // folders and logs again.
        logger().buildLog ("description", 4, e.what());
        return juce::Font (15.0f);
    }
}

juce::Font ALookAndFeel::GetDefaultPopupMenuFont() const
{
    const float height = GetConstant (sPopupmenu_TitleHeight);
    try
    {
        return AFont::getInstance()->GetFont (sPopupMenuFontFile).withPointHeight (height);
    }
    catch (const CException& e)
    {
        logger().buildLog ("description", 4, e.what());
        return juce::Font().withPointHeight (height);
    }
}

void ALookAndFeel::StrokePathWithGlow (juce::Graphics& g, juce::Path path, float lineThickness, float glowWidth,
                                       juce::Colour colour)
{
    const juce::PathStrokeType::JointStyle curved = juce::PathStrokeType::curved;
    const juce::PathStrokeType::EndCapStyle rounded = juce::PathStrokeType::rounded;
    // Pairs of alpha and width factor, widest first. With glowWidth 10 the strokes are 10, 8, 6.5
    // and 4 wide; where all four overlap they combine to an alpha of about 0.2 (1 - 0.98 * 0.96 *
    // 0.94 * 0.9), so the halo grows stronger towards the line.
    const std::pair<float, float> halo[] = {{0.02f, 1.0f}, {0.04f, 0.8f}, {0.06f, 0.65f}, {0.1f, 0.4f}};
    for (const auto& [alpha, width] : halo)
    {
        // withAlpha replaces the colour's own alpha, so a translucent colour gets the same halo;
        // the final line keeps its alpha.
        g.setColour (colour.withAlpha (alpha));
        g.strokePath (path, juce::PathStrokeType (width * glowWidth, curved, rounded));
    }
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (lineThickness));
}

// The pop-up menu ids and the combo box ids other than the outline follow the registry; the rest
// are literals, and each run puts them back over whatever was set on this object meanwhile.
void ALookAndFeel::InitColours()
{
    auto* colours = AColour::getInstance();
    const auto named = [colours] (const std::string& name)
    { return colours->GetColour (name); };
    setColour (juce::PopupMenu::backgroundColourId, named (AColour::sPopupMenuBg));
    setColour (juce::PopupMenu::headerTextColourId, named (AColour::sPopupMenuText));
    setColour (juce::PopupMenu::textColourId, named (AColour::sPopupMenuText));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, named (AColour::sPopupMenuActiveBg));
    setColour (juce::PopupMenu::highlightedTextColourId, named (AColour::sPopupMenuActiveText));
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF111111));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFFFFFF));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF99B9E7));
    // Literals are ARGB: a top byte of 0xFF is opaque and 0x00 invisible, which hides this
    // outline.
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
    setColour (juce::ComboBox::backgroundColourId, named (AColour::sComboBoxBg));
    setColour (juce::ComboBox::textColourId, named (AColour::sComboBoxText));
    setColour (juce::ComboBox::buttonColourId, named (AColour::sComboBoxText));
    setColour (juce::ComboBox::arrowColourId, named (AColour::sComboBoxText));
    setColour (juce::Label::textColourId, juce::Colour (0xFFD3D3D3));
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF000000));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0xFF808080));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xFFD3D3D3));
    setColour (juce::TextEditor::shadowColourId, juce::Colour (0xFF555555));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0xFFFFFFFF));
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xFF000000));
    setColour (juce::TextEditor::textColourId, juce::Colour (0xFFFFFFFF));
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xFFFFFFFF));
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xFF103D6A));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (0xFFD3D3D3));
    setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xFF9AE6FF));
    setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xFF0A0A0A));
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xFF5A5A5A));
    setColour (juce::ScrollBar::trackColourId, juce::Colour (0xFF000000));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
