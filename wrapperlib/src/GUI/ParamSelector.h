#pragma once

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Params/MappingSelector.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
class ParamMappingMgr;

/** The "param-selector" element: shows which parameter a mappable parameter
    (a macro, for example) currently drives, and on a click offers the
    parameters it may drive in a pop-up menu; a choice maps it. On a macro's
    selector that shows the macro as a whole, a click instead toggles which
    macro is being edited. The mapping manager sets the text when mappings
    change. The selector reaches the manager only while the manager keeps it,
    so the editor may outlive the manager and the other way round.
    Message thread only. */
class ParamSelector : public JuceQuorvelLib::DeclarativeUI::SmartComponent
    , public MappingSelector
{
public:
    struct SAttributes
    {
        std::string mParamName;
        bool mShowPopup = true;
        std::int32_t mMappingIndex = -1;
        std::int32_t mIndirection = 0;
        bool mShowPrefix = false;
    };

    static const std::string sTagNode;
    static const std::string sTagAttribute_ShowPopup;
    static const std::string sTagAttribute_MappingIndex;
    static const std::string sTagAttribute_Indirection;
    static const std::string sTagAttribute_ShowPrefix;
    static const std::string sSlot_Reset;
    /** The text that stands for no mapping. */
    static const std::string sNoMapping;

    /** Reads the attributes; throws CException for a missing parameter, an
        unknown style, a bad boolean and an expression that does not evaluate.
        The caller owns the result. */
    static ParamSelector* Create (const rapidxml::xml_node<char>* node, const std::string& name,
                                  ParamMappingMgr& manager, const JuceQuorvelLib::DeclarativeUI::SShared& shared);

    /** Records itself with the manager, which keeps it when the name is a mappable of slot 0. */
    ParamSelector (const std::string& name, ParamMappingMgr& manager, const SAttributes& attributes);
    ~ParamSelector() override;

    std::int32_t GetMappingIndex() const override { return mAttributes.mMappingIndex; }
    bool ShowPrefix() const override { return mAttributes.mShowPrefix; }
    void UpdateText (const std::string& text) override;

    /** Shows "-" and asks the manager to map nothing; answers the manager's reply
        (whether the name it was given names a parameter), false when no manager keeps the selector. */
    bool Reset();

    /** The macro toggle or the menu; see the class comment. */
    void mouseDown (const juce::MouseEvent& event) override;

    const SAttributes& GetAttributes() const { return mAttributes; }

private:
    /** Maps entry of the list offered; false when the manager refuses or is gone. */
    void choose (const std::pair<std::string, std::string>& entry);

    SAttributes mAttributes;

    JUCE_DECLARE_NON_COPYABLE (ParamSelector)
};

} // namespace WrapperLib
} // namespace Quorvel
