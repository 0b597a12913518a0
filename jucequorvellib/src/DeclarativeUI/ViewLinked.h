#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;

namespace DeclarativeUI
{
struct SShared;

/** The "view_linked" action: keeps several parameters in step. When one of
    them changes, whatever moved it, the others follow: all to the same value
    (notified mode, among the entries that take part), or so that values or
    item indexes never decrease along the list. Values that arrive with a
    preset are left as they come. The link can be switched off and on; each
    switch on re-synchronises at once. The multi-modulations cache also makes
    one per matrix slot parameter. Message thread only. */
class ViewLinked : public ISmartComponentListener
    , public IViewControlled
    , public Slots
{
public:
    enum SynchronousMode
    {
        kNotified = 0,
        kIncreasing = 1,
        kDiscreteIncreasing = 2
    };

    /** The order in which a re-link re-synchronises the parameters. */
    enum Affinity
    {
        kAffinityMin = 0,
        kAffinityListOrder = 1
    };

    static const std::string sTagAttribute_StartAsUnlinked;
    static const std::string sTagAttribute_LinkAffinity;
    static const std::string sSlot_ToggleLinkedViewActive;

    /** Throws CException for a missing binding, an unknown "mode" or
        "link-affinity", a bad "start-as-unlinked" and a continuous parameter in
        discrete-increasing mode; nothing stays allocated then. The caller owns
        the result. */
    static ViewLinked* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                               IPresetManager& presetManager, const SShared& shared);

    /** Every entry starts notified and the link active. */
    ViewLinked (const std::string& name, IPresetManager& presetManager, const IParameterControllerGenerator* generator,
                const std::vector<unsigned>& paramIds, SynchronousMode mode);
    ~ViewLinked() override;

    /** Links (value > 0) or unlinks; a move to linked re-synchronises. */
    void setActiveState (int value);
    void SetAffinity (Affinity affinity) { mAffinity = affinity; }

    /** The linking law, run for every change of a linked parameter. */
    void UpdateViewFromModel (unsigned paramId) override;
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}

    bool IsActive() const { return mIsActive; }
    SynchronousMode GetMode() const { return mMode; }
    Affinity GetAffinity() const { return mAffinity; }
    const std::vector<unsigned>& GetParamIds() const { return mParamIds; }

private:
    void propagate (int changed, unsigned changedId);

    IPresetManager& mPresetManager;
    /** Set while a propagation writes: the edits it sends come straight back
        here through the controllers and must not start another one. */
    bool mIsUpdating = false;
    SynchronousMode mMode;
    bool mIsActive = true;
    std::vector<unsigned> mParamIds;
    Affinity mAffinity = kAffinityListOrder;

    JUCE_DECLARE_NON_COPYABLE (ViewLinked)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
