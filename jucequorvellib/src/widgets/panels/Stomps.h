#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Shows which effect picture each of N slots holds, one parameter per slot.
    Slots stay exclusive by swapping: choosing in one slot the effect another
    slot holds gives the other slot the first slot's previous effect. The
    pictures are children named "Effect...<slot digit>". Message thread only. */
class Stomps : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;

    /** Throws CException for a missing "nb-effects" or no parameter. */
    static Stomps* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    Stomps (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
            const std::vector<unsigned>& paramIds, int nbEffects);

    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    const std::vector<std::vector<DeclarativeUI::SmartComponent*>>& GetGroups() const { return mGroups; }
    bool IsReady() const { return mReady; }

private:
    int discreteValue (unsigned paramId) const;

    int mNbEffects;
    std::vector<unsigned> mParamIds;
    std::vector<std::vector<DeclarativeUI::SmartComponent*>> mGroups;
    std::map<unsigned, float> mLastValues;
    bool mReady = false;

    JUCE_DECLARE_NON_COPYABLE (Stomps)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
