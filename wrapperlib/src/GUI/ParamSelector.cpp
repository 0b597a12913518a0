/*
 * Shows and changes the mapping of one mappable parameter, with the mapping manager holding the
 * actual state. Construction records the selector with the manager, and from then on the manager
 * is reached through GetRecordingManager, which may answer null and is checked at each use. A
 * click either toggles the edited macro or runs a menu whose result goes to choose. Reset and
 * choose both write the text first and then ask the manager, which may set another text through
 * UpdateText.
 */
#include "GUI/ParamSelector.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "Params/MappingMenuLayout.h"
#include "Params/ParamMappingMgr.h"
#include "widgets/containers/PopupMenuRunner.h"

#include "CLog.h"
#include "xml/xml_tools.h"

namespace Quorvel
{
namespace WrapperLib
{
using JuceQuorvelLib::DeclarativeUI::SShared;

const std::string ParamSelector::sTagNode = "param-selector";
const std::string ParamSelector::sTagAttribute_ShowPopup = "show-popup";
const std::string ParamSelector::sTagAttribute_MappingIndex = "mapping-index";
const std::string ParamSelector::sTagAttribute_Indirection = "indirection";
const std::string ParamSelector::sTagAttribute_ShowPrefix = "show-prefix";
const std::string ParamSelector::sSlot_Reset = "Reset";
const std::string ParamSelector::sNoMapping = "-";

ParamSelector* ParamSelector::Create (const rapidxml::xml_node<char>* node, const std::string& name,
                                      ParamMappingMgr& manager, const SShared& shared)
{
    using namespace JuceQuorvelLib;
    const auto* style = GetElementStyle (node, shared);

    SAttributes attributes;
    // The mappable is a parameter of slot 0, which the manager looks up by name:
    // the tree being built (a slot's panel, say) need not know it.
    SShared byName = shared;
    // Changed on the copy only; the remaining attributes are read with the caller's shared, whose
    // converter and strictness stay as they were.
    byName.mConvertParamStringToId = nullptr;
    byName.mStrictParamIds = false;
    attributes.mParamName = GetParameterAttribute (node, name, byName).name;

    ElementAttributes read (node, name, shared, style);
    read.NameBooleanNodeAs (name);
    attributes.mShowPopup = read.Bool (sTagAttribute_ShowPopup, attributes.mShowPopup);
    attributes.mMappingIndex = read.IntExpression (sTagAttribute_MappingIndex, attributes.mMappingIndex);
    attributes.mIndirection = read.IntExpression (sTagAttribute_Indirection, attributes.mIndirection);
    attributes.mShowPrefix = read.Bool (sTagAttribute_ShowPrefix, attributes.mShowPrefix);

    return new ParamSelector (name, manager, attributes);
}

ParamSelector::ParamSelector (const std::string& name, ParamMappingMgr& manager, const SAttributes& attributes)
    : SmartComponent (name)
    , mAttributes (attributes)
{
    RegisterSlot (sSlot_Reset, JuceQuorvelLib::DeclarativeUI::e_void_void, std::function<void()> ([this]
                                                                                                  { Reset(); }));
    // The manager is handed a pointer to this object and no reference to the manager is stored
    // here, so later calls have to ask GetRecordingManager again.
    manager.RecordParamSelector (mAttributes.mParamName, this);
}

ParamSelector::~ParamSelector() = default;

void ParamSelector::UpdateText (const std::string& text)
{
    SetText (text);
    repaint();
}

// The text turns to "-" even when no manager is there to ask; the answer is then false.
bool ParamSelector::Reset()
{
    logger().buildLog ("gui", eLogNotice, "[param selector] reset");
    UpdateText (sNoMapping);
    auto* manager = GetRecordingManager();
    const bool answer = manager != nullptr
        && manager->SetMappedParameterNameFromGui (mAttributes.mParamName, sNoMapping,
                                                   mAttributes.mMappingIndex,
                                                   static_cast<std::uint32_t> (mAttributes.mIndirection));
    // The manager names no destination for an empty mapping; the selector says so with "-".
    if (GetText().empty())
        UpdateText (sNoMapping);
    return answer;
}

void ParamSelector::mouseDown (const juce::MouseEvent&)
{
    const auto shownBefore = GetText();
    auto* manager = GetRecordingManager();
    if (manager == nullptr)
        return;

    std::uint32_t macro = 0;
    // A negative index stands for the macro as a whole. With macro 3 assigned, a click while 3 is
    // edited passes 0, and a click while anything else is edited passes 3. This comes before the
    // mShowPopup test, so the toggle also works on selectors that offer no menu.
    if (mAttributes.mMappingIndex < 0 && manager->IsAssignedToAMacro (mAttributes.mParamName, macro))
    {
        const auto edited = manager->GetMacroEdited();
        manager->SetMacroEdited (edited == static_cast<std::int32_t> (macro) ? 0u : macro);
        return;
    }
    if (! mAttributes.mShowPopup)
    {
        logger().buildLog ("gui", eLogNotice, "[param selector] do not show popup");
        return;
    }

    // Built before the menu opens: the choice is taken from this list whatever
    // happens to the mappings while the menu is up.
    const auto entries = manager->GetAvailablesParamNames (mAttributes.mParamName, mAttributes.mShowPrefix,
                                                           mAttributes.mMappingIndex, mAttributes.mIndirection);
    if (entries.empty())
        return;

    auto menu = MappingMenuLayout::BuildPopupMenu (entries, shownBefore);
    menu.setLookAndFeel (&getLookAndFeel());
    const juce::Component::SafePointer<ParamSelector> self (this);
    const int result = JuceQuorvelLib::PopupMenuSeam::Get().Show (
        menu, juce::PopupMenu::Options().withTargetComponent (this));
    // The editor may have closed while the menu was up.
    if (self == nullptr || result <= 0 || static_cast<std::size_t> (result) > entries.size())
        return;
    choose (entries[static_cast<std::size_t> (result - 1)]);
}

// The first string of the pair is the name given to the manager, the second the text shown.
// Writing the text before the call lets a text the manager sets during it stand; only a refusal or
// a lost manager replaces it with "-".
void ParamSelector::choose (const std::pair<std::string, std::string>& entry)
{
    UpdateText (entry.second);
    // Fetched anew because the manager seen in mouseDown may have gone while the menu was open.
    auto* manager = GetRecordingManager();
    const bool mapped = manager != nullptr
        && manager->SetMappedParameterNameFromGui (mAttributes.mParamName, entry.first,
                                                   mAttributes.mMappingIndex,
                                                   static_cast<std::uint32_t> (mAttributes.mIndirection));
    if (! mapped)
        UpdateText (sNoMapping);
    logger().buildLog ("gui", eLogNotice, "[param selector] update text to  ", GetText());
}

} // namespace WrapperLib
} // namespace Quorvel
