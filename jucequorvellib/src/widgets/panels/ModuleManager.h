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
/** A row of slots, each bound to a discrete parameter whose value picks the
    module (a child element, by index) the slot shows. A module sits in at
    most one slot: choosing it in one slot empties the other. Every time a
    module is shown or hidden, "ModuleChanged" (module index, 1 shown / 0
    hidden) lets the rest of the panel follow. Message thread only. */
class ModuleManager : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;
    static const std::string sSignal_ModuleChanged;

    static ModuleManager* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Throws CException for fewer than two slot parameters. */
    ModuleManager (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<unsigned>& paramIds, int emptyIndex);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded (DeclarativeUI::SmartComponent* root) override;
    void UpdateViewFromModel (unsigned paramId) override;

    const std::vector<DeclarativeUI::SmartComponent*>& GetModules() const { return mModules; }
    const std::vector<int>& GetSlotContents() const { return mSlotContents; }

private:
    int discreteValue (unsigned paramId) const;
    bool isSelected (int module) const;

    int mEmptyIndex;
    float mSlotFraction = 0.0f;
    std::vector<unsigned> mParamIds;
    std::vector<DeclarativeUI::SmartComponent*> mModules;
    std::vector<int> mSlotContents;
    DeclarativeUI::SignalOf<void (int, int)> mSignalModuleChanged;

    JUCE_DECLARE_NON_COPYABLE (ModuleManager)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
