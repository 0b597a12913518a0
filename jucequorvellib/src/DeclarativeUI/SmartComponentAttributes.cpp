// The common attributes every element of the UI XML carries.

#include "DeclarativeUI/SmartComponent.h"

#include "AColour.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "QuorvelImageManager.h"
#include "graphics/DrawableImage.h"
#include "graphics/DrawableLine.h"

#include "CException.h"
#include "xml/xml_tools.h"

#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// As the value of w or h, this asks for that side to be worked out from the other one and the
// image's proportions.
const std::string kScale = "scale";

// Searches without inserting, so asking for a macro never adds it to the map. A missing macro
// counts as 0: with no PXE defined, an offset-x of 10 gives x = 10.
double constantOr0 (const std::map<std::string, double>& constants, const std::string& name)
{
    const auto found = constants.find (name);
    return found == constants.end() ? 0.0 : found->second;
}

/** The element's attribute, else its style's. */
struct Lookup
{
    const Node* node;
    const Node* style;
    const Attribute* operator() (const std::string& name) const { return GetFirstAttribute (name, node, style); }
};

/** The child the parent added last, or null when the parent holds none. */
const SmartComponent* previousSibling (const SmartComponent& parent, const std::string& name)
{
    // Without this return, the count minus one below would wrap to a huge index when the parent is
    // empty.
    if (parent.GetChildCount() == 0)
        return nullptr;
    const std::string& last = parent.GetLastChildName();
    // The last entry is the last one added unless a child was released since.
    const SmartComponent* candidate = parent.GetChildByIdx (static_cast<unsigned> (parent.GetChildCount() - 1));
    if (candidate == nullptr || candidate->getName().toStdString() != last)
        candidate = parent.GetChild (last, false, 0);
    // Reached when the parent reports children but neither its last entry nor a search by name
    // yields one. The name parameter serves just this message; it is the element being placed, not
    // the sibling.
    if (candidate == nullptr)
        QUORVEL_THROW ("Error when getting previous component of component " + name);
    return candidate;
}

// Builds one child of the graphics node and hands ownership to the caller. Width and height are
// those of the owning element, and each branch sets them as parent bounds before it reads the
// attributes, so the size is already in place during that read.
std::unique_ptr<IDrawable> readDrawable (const Node* child, const SShared& context, int width, int height)
{
    const auto* titleAttribute = child->first_attribute (ADrawable::sTagAttribute_title.c_str());
    check_required_attribute (titleAttribute, __FILE__, __LINE__, ADrawable::sTagAttribute_title, std::string());
    const std::string title = SubstituteText (AttributeText (titleAttribute), context);
    const std::string type = NodeName (child);
    if (type == ADrawable::sTagNode)
    {
        auto drawable = std::make_unique<ADrawable> (title);
        drawable->SetParentBounds (width, height);
        ADrawable::GetDrawableAttribute (child, *drawable, context, false);
        return drawable;
    }
    if (type == DrawableLine::sTagNode)
    {
        auto line = std::make_unique<DrawableLine> (title);
        line->SetParentBounds (width, height);
        DrawableLine::GetDrawableLineAttribute (child, *line, context);
        return line;
    }
    if (type == DrawableImage::sTagNode)
    {
        auto image = std::make_unique<DrawableImage> (title);
        image->SetParentBounds (width, height);
        DrawableImage::GetDrawableImageAttribute (child, *image, context);
        return image;
    }
    // An unknown node name stops the build instead of being skipped. The title is read before the
    // type is compared, so a missing title is reported first.
    QUORVEL_THROW ("Unknown drawable type : " + type + " for drawable " + title);
}
} // namespace

// Reads the attributes in dependency order: macros from the parent and sibling, then the image
// size, x and y, w and h, the bounds check, and last the drawables, which need the final size. The
// element must already have its name, used in the errors, and its parent, or PW, PH and the
// sibling macros are not set here. xmlNode is cast unchecked, so it must point to a rapidxml
// element node.
void SmartComponent::GetSmartComponentAttribute (const void* xmlNode, SmartComponent& element, const SShared& context)
{
    const auto* node = static_cast<const Node*> (xmlNode);
    const std::string name = element.getName().toStdString();
    const Lookup find{node, GetElementStyle (node, context)};
    // A copy, so the macros written below don't leak into the caller's context or on to other
    // elements. The evaluate lambda holds a reference to this map and therefore sees each later
    // change, such as the two values of FILL.
    SShared shared = context;
    auto& constants = shared.mDoubleConstants;
    const auto evaluate = [&constants] (const Attribute* attribute)
    { return EvaluateExpression (AttributeText (attribute), constants); };
    ElementAttributes read (node, name, shared, GetElementStyle (node, context));
    read.NameBooleanNodeAs (name);
    const auto readBool = [&read] (const Attribute* attribute)
    { return read.Bool (attribute); };

    // Parent and previous sibling.
    auto* parent = element.getParentComponent();
    // A parent that is not a SmartComponent still supplies PW and PH, but no sibling macros. A
    // previous sibling at x 10 with width 30 gives PXB 10 and PXE 40; PYB and PYE are its top and
    // bottom.
    if (parent != nullptr)
    {
        constants["PW"] = parent->getWidth();
        constants["PH"] = parent->getHeight();
        if (const auto* smartParent = dynamic_cast<const SmartComponent*> (parent))
            if (const auto* previous = previousSibling (*smartParent, name))
            {
                constants["PXB"] = previous->getX();
                constants["PXE"] = previous->getRight();
                constants["PYB"] = previous->getY();
                constants["PYE"] = previous->getBottom();
            }
    }

    // Background image and the size it gives.
    double imageWidth = element.getWidth();
    // The element's current size is the starting value, so without bg-image, offsets, w or h it
    // keeps that size, provided both sides are above 0.
    double imageHeight = element.getHeight();
    if (const auto* image = find ("bg-image"))
    {
        const std::string path = SubstituteText (AttributeText (image), shared);
        if (! element.AddImage (sImageKey_Background, path, true))
            QUORVEL_THROW ("Can't find background image " + AttributeText (image) + " for component " + name);
        element.InitBoundsFromImage (sImageKey_Background);
        // The hover key gets the same picture, so the element looks unchanged under the mouse
        // unless bg-image-hover supplies another one further down.
        element.AddImage (sImageKey_BackgroundHover, path, true);
        auto* manager = QuorvelImageManager::GetInstance();
        int w = -1, h = -1;
        // A drawable has no pixel size to ask for, so its own bounds are used. If neither source
        // knows a size, both sides become -1, which makes w and h required below unless an offset
        // supplies them.
        if (QuorvelImageManager::IsDrawable (path) && manager->GetDrawable (path) != nullptr)
        {
            const auto bounds = manager->GetDrawable (path)->getDrawableBounds();
            imageWidth = bounds.getWidth();
            imageHeight = bounds.getHeight();
        }
        else if (element.GetImageSize (sImageKey_Background, w, h))
        {
            imageWidth = w;
            imageHeight = h;
        }
        else
            imageWidth = imageHeight = -1.0;
    }

    // Geometry.
    double x = -1.0, y = -1.0, w = imageWidth, h = imageHeight;
    const auto* offsetX = find ("offset-x");
    const auto* offsetY = find ("offset-y");
    // One offset is enough: the axis without one lines up with the sibling's start, and the size
    // is copied from the sibling. With a sibling spanning 10 to 40 across and 5 to 25 down,
    // offset-x 4 alone gives x 44, y 5, w 30 and h 20.
    if (offsetX != nullptr || offsetY != nullptr)
    {
        x = offsetX != nullptr ? evaluate (offsetX) + constantOr0 (constants, "PXE") : constantOr0 (constants, "PXB");
        y = offsetY != nullptr ? evaluate (offsetY) + constantOr0 (constants, "PYE") : constantOr0 (constants, "PYB");
        w = constantOr0 (constants, "PXE") - constantOr0 (constants, "PXB");
        h = constantOr0 (constants, "PYE") - constantOr0 (constants, "PYB");
    }
    const auto* xAttribute = find ("x");
    // -1 stands for a value nobody has supplied yet, so the attribute is demanded just in that
    // case. The same test guards y, w and h.
    if (x == -1.0)
        check_required_attribute (xAttribute, __FILE__, __LINE__, "x", name);
    // An explicit x is read after the offsets and replaces what they gave; y, w and h take
    // precedence in the same way.
    if (xAttribute != nullptr)
        x = evaluate (xAttribute);
    const auto* yAttribute = find ("y");
    if (y == -1.0)
        check_required_attribute (yAttribute, __FILE__, __LINE__, "y", name);
    if (yAttribute != nullptr)
        y = evaluate (yAttribute);

    // FILL is the room left to the right of x, so it can be set only once x is final and must be
    // set before w is evaluated. With PW 200 and x 50 it is 150.
    constants["FILL"] = constantOr0 (constants, "PW") - x;
    const auto* wAttribute = find ("w");
    if (w == -1.0)
        check_required_attribute (wAttribute, __FILE__, __LINE__, "w", name);
    // A scaled width needs the final height, so it is just noted here and computed after h.
    const bool widthScaled = wAttribute != nullptr && AttributeText (wAttribute) == kScale;
    if (wAttribute != nullptr && ! widthScaled)
        w = evaluate (wAttribute);

    // The same macro now means the room below y. It keeps this vertical value for the rest of the
    // function, up to the drawables, where it is erased.
    constants["FILL"] = constantOr0 (constants, "PH") - y;
    const auto* hAttribute = find ("h");
    if (h == -1.0)
        check_required_attribute (hAttribute, __FILE__, __LINE__, "h", name);
    const std::string scaleMissing = name + ": '" + kScale + "' is available only when using an image to deduce the size.";
    if (hAttribute != nullptr)
    {
        if (AttributeText (hAttribute) == kScale)
        {
            if (imageHeight <= 0.0 || imageWidth <= 0.0)
                QUORVEL_THROW (scaleMissing);
            // Each side would wait for the other, so no size could be derived.
            if (widthScaled)
                QUORVEL_THROW (name + ": can't use '" + kScale + "' for both w and h.");
            // Keeps the image's proportions: an image of 200 by 100 with w 50 gives h = 100 * 50 /
            // 200 = 25. The test above rules out a division by zero.
            h = imageHeight * w / imageWidth;
        }
        else
            h = evaluate (hAttribute);
    }
    // Written as a negated comparison so that a NaN from an expression is refused as well. It has
    // to come before the scaled width, which is computed from h.
    if (! (h > 0.0))
        QUORVEL_THROW ("Height is negative or null for component " + name);
    if (widthScaled)
    {
        if (imageHeight <= 0.0 || imageWidth <= 0.0)
            QUORVEL_THROW (scaleMissing);
        // The reverse case: an image of 200 by 100 with h 30 gives w = 200 * 30 / 100 = 60.
        w = imageWidth * h / imageHeight;
    }
    if (! (w > 0.0))
        QUORVEL_THROW ("Width is negative or null for component " + name);

    // Has to be read before the bounds check below, which it can switch off for this element.
    if (const auto* value = find ("check-bounds"))
        element.mCheckBounds = readBool (value);
    if (const auto* value = find ("should-save-bounds"))
        element.SetShouldSaveBounds (readBool (value));
    if (const auto* value = find ("is-resizing"))
        element.SetResizing (readBool (value));
    if (const auto* value = find ("save-buffer-to-image"))
        element.setBufferedToImage (readBool (value));
    if (const auto* value = find ("is-opaque"))
        element.setOpaque (readBool (value));

    // The check runs when both the context and the element ask for it and there is a parent to
    // compare with. It uses the values before TruncateToInt: in a parent 100 wide, x 60 with w 40
    // just fits, while x 60.5 with w 40 throws.
    if (context.mCheckBounds && element.mCheckBounds && parent != nullptr)
    {
        if (x < 0.0)
            QUORVEL_THROW ("Position X is negative for component " + name);
        if (y < 0.0)
            QUORVEL_THROW ("Position Y is negative for component " + name);
        const std::string parentName = parent->getName().toStdString();
        if (x + w > parent->getWidth())
            QUORVEL_THROW ("Horizontal Bounds Failure: " + name + " (x:" + std::to_string (x) + ",w:"
                           + std::to_string (w) + ")" + " Parent : " + parentName + " (w:"
                           + std::to_string (parent->getWidth()) + ")\n");
        if (y + h > parent->getHeight())
            QUORVEL_THROW ("Vertical Bounds Failure: " + name + " (y:" + std::to_string (y) + ",h:"
                           + std::to_string (h) + ")" + " Parent : " + parentName + " (h:"
                           + std::to_string (parent->getHeight()) + ")\n");
    }
    element.setBounds (TruncateToInt (x, "x of " + name), TruncateToInt (y, "y of " + name),
                       TruncateToInt (w, "w of " + name), TruncateToInt (h, "h of " + name));

    // The member holds the opposite of the attribute: alpha-hit-test true stores false here.
    if (const auto* value = find ("alpha-hit-test"))
        element.mAlphaHitTestDisabled = ! readBool (value);
    if (const auto* value = find ("alpha-hit-test-threshold"))
        element.mAlphaHitTestThreshold = read.Leniently().Float (value);
    // allow-click-on-children counts only when intercept-mouse is present and false; an
    // intercept-mouse of true leaves the element's mouse setting as it was.
    if (const auto* value = find ("intercept-mouse"))
    {
        const auto* children = find ("allow-click-on-children");
        const bool intercept = readBool (value);
        const bool allowChildren = children != nullptr && readBool (children);
        if (! intercept)
            element.setInterceptsMouseClicks (false, allowChildren);
    }
    if (const auto* value = find ("bg-image-hover"))
        if (! element.AddImage (sImageKey_BackgroundHover, SubstituteText (AttributeText (value), shared), true))
            QUORVEL_THROW ("Can't find background image hover " + AttributeText (value) + " for component " + name);
    if (const auto* value = find ("fg-color"))
        element.mForegroundColour = read.Colour (value);
    if (const auto* value = find ("hover-color"))
    {
        element.mHoverColour = read.Colour (value);
        // A fully transparent hover colour shows nothing, so it asks for no repaint when the mouse
        // enters or leaves.
        element.setRepaintsOnMouseActivity (element.mHoverColour.getAlpha() != 0);
    }
    if (const auto* value = find ("disable-color"))
        element.mDisableColour = read.Colour (value);
    // This can disable but not enable: a value of false leaves the state alone. Likewise hide and
    // hide-if-hosted can close the element but never show it.
    if (const auto* value = find ("disable"))
        if (readBool (value))
            element.setEnabled (false);
    if (const auto* value = find ("url"))
        element.SetUrl (AttributeText (value));
    if (const auto* value = find ("tooltip"))
        element.SetTextTooltip (AttributeText (value));
    if (const auto* value = find ("hide"))
        if (readBool (value))
            element.Close ({});
    if (const auto* value = find ("hide-if-hosted"))
        if (context.mHosted && readBool (value))
            element.Close ({});
    if (const auto* value = find ("dropshadow"))
        if (readBool (value))
        {
            // The new effect is installed before the one it replaces is deleted.
            auto shadow = std::make_unique<juce::DropShadowEffect>();
            shadow->setShadowProperties (juce::DropShadow());
            element.setComponentEffect (shadow.get());
            // The component keeps a bare pointer to its effect, so this member has to own the
            // shadow for as long as it is installed.
            element.mDropShadow = std::move (shadow);
        }

    // Uses the size setBounds has just applied, because the element's own drawable part is laid
    // out inside the element, not inside its parent.
    element.ADrawable::SetParentBounds (element.getWidth(), element.getHeight());
    ADrawable::GetDrawableAttribute (node, element, shared, true);

    // Looked up in the element's own node, not in its style, unlike the attributes fetched through
    // find.
    if (const auto* graphics = node->first_node (ADrawable::sTagNode_Graphics.c_str()))
    {
        // Inside graphics the element itself is the parent: for an element 80 wide in a panel 200
        // wide, PW is 80 here. The sibling macros and FILL describe the outer layout and are
        // removed so that they can't be mistaken for positions within the element.
        SShared local = shared;
        local.mDoubleConstants["PW"] = element.getWidth();
        local.mDoubleConstants["PH"] = element.getHeight();
        for (const char* macro : {"PXB", "PXE", "PYB", "PYE", "FILL"})
            local.mDoubleConstants.erase (macro);
        // rapidxml also lists text and, if parsed, comments among the children; those are passed
        // over rather than rejected as unknown drawables.
        for (auto* child = graphics->first_node(); child != nullptr; child = child->next_sibling())
            if (child->type() == rapidxml::node_element)
                element.AddDrawable (readDrawable (child, local, element.getWidth(), element.getHeight()));
    }
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
