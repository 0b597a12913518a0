#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"

#include <rapidxml/rapidxml.hpp>

#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Combobox;

/** The "exclusive_combobox" action: keeps several discrete parameters off each
    other's items. The item a watched parameter moves to is disabled in every
    target combobox, the one it left is enabled again; no parameter is written.
    Items are disabled only as changes are reported, one parameter at a time.
    Message thread only. */
class ExclusiveComboboxValue : public DeclarativeUI::IViewControlled
    , public DeclarativeUI::ISmartComponentListener
{
public:
    static const std::string sTagNode;

    /** Throws CException for parameters of differing item counts, an unknown
        child element and a "combobox" child that names no combobox; the caller
        owns the result. */
    static ExclusiveComboboxValue* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                           const DeclarativeUI::SShared& shared);

    /** Throws CException when the parameters' item counts differ from the first's. */
    ExclusiveComboboxValue (const std::string& title, const DeclarativeUI::IParameterControllerGenerator* generator,
                            const std::vector<unsigned>& paramIds);
    ~ExclusiveComboboxValue() override;

    /** Listens to the combobox and disables items in it from now on; null is ignored. */
    void AddTarget (Combobox* combobox);
    /** In document order; a deleted combobox leaves a null entry in its place. */
    const std::vector<Combobox*>& GetTargets() const { return mTargets; }

    void UpdateViewFromModel (unsigned paramId) override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* component) override;

private:
    /** Item per parameter, -1 before its first reported change. */
    std::map<unsigned, int> mLastItems;
    std::vector<Combobox*> mTargets;
    /** The same targets as the components that announce their deletion: a
        combobox being destroyed is no longer one, so it is matched by its base. */
    std::vector<DeclarativeUI::SmartComponent*> mTargetComponents;

    JUCE_DECLARE_NON_COPYABLE (ExclusiveComboboxValue)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
