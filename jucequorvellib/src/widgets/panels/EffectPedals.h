#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A chain of effect pedals between an input and an output: position 0 holds
    the pedal chosen by one parameter, positions 1 to N the effects chosen by N
    slot parameters, and bitmap cables run from the input through every active
    position to the output. Effect slots stay exclusive: choosing in one slot
    the effect another slot holds empties the other slot.
    Parameters in order: output routing, pedal, slot 1, slot 2, ...
    Message thread only. */
class EffectPedals : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::IViewControlled
{
public:
    static const std::string sTagNode;

    /** The cable images and the slot width as read from the XML. */
    struct SEffectsAttribute
    {
        int nbSlots = 0;
        int slotWidth = 0;
        std::string inCable;
        std::vector<std::string> outCables;
        std::vector<std::string> directOutCables;
        /** Indexed by the distance between the linked positions minus one. */
        std::vector<std::string> linkCables;
        std::string noStompCable;
        std::string noStompDirectCable;
    };

    static EffectPedals* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);
    /** Throws CException for a missing "nb-slots" or "slot-width"; a "nb-slots"
        that is not a number throws the standard conversion's exception. */
    static SEffectsAttribute GetEffectsAttribute (const void* node, const DeclarativeUI::SShared& shared);

    /** Throws CException for fewer than two parameters: the routing and the pedal are always read. */
    EffectPedals (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<unsigned>& paramIds, const SEffectsAttribute& attributes);
    ~EffectPedals() override;

    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;
    /** Shows the cables of the active chain and hides the others. */
    void UpdateCables();

    const std::vector<int>& GetActiveChain() const { return mActiveChain; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetPedals() const { return mPedals; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetEffects() const { return mEffects; }
    DeclarativeUI::SmartComponent* GetInCable (int position) const;
    DeclarativeUI::SmartComponent* GetLinkCable (int from, int index) const;
    DeclarativeUI::SmartComponent* GetOutCable (int position) const;
    DeclarativeUI::SmartComponent* GetDirectOutCable (int position) const;
    DeclarativeUI::SmartComponent* GetNoStompCable() const { return mNoStomp; }
    DeclarativeUI::SmartComponent* GetNoStompDirectCable() const { return mNoStompDirect; }

private:
    int discreteValue (std::size_t entry) const;
    int positions() const { return static_cast<int> (mParamIds.size()) - 1; }
    /** Loads the image into a new cable element; null (logged) when it does not load. */
    DeclarativeUI::SmartComponent* makeCable (std::unique_ptr<DeclarativeUI::SmartComponent> cable,
                                              const std::string& path, const char* what);
    void place (DeclarativeUI::SmartComponent& cable, int x, int y, int w, int h, bool atBack);
    void buildCables();

    std::vector<unsigned> mParamIds;
    SEffectsAttribute mAttributes;
    float mRelativeSlotWidth = 0.0f;
    std::vector<DeclarativeUI::SmartComponent*> mPedals;
    std::vector<DeclarativeUI::SmartComponent*> mEffects;
    std::vector<DeclarativeUI::SmartComponent*> mInCables;
    std::vector<std::vector<DeclarativeUI::SmartComponent*>> mLinkCables;
    std::vector<DeclarativeUI::SmartComponent*> mOutCables;
    std::vector<DeclarativeUI::SmartComponent*> mDirectOutCables;
    DeclarativeUI::SmartComponent* mNoStomp = nullptr;
    DeclarativeUI::SmartComponent* mNoStompDirect = nullptr;
    /** The no-effect cables until they are placed as children. */
    std::unique_ptr<DeclarativeUI::SmartComponent> mNoStompOwned;
    std::unique_ptr<DeclarativeUI::SmartComponent> mNoStompDirectOwned;
    /** The cables that loaded their image. They are not in the element's
        child map, so that resizing leaves them where they were first put. */
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mCableElements;
    std::vector<int> mActiveChain;

    JUCE_DECLARE_NON_COPYABLE (EffectPedals)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
