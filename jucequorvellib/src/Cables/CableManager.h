#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Cables/Cable.h"
#include "Cables/Physics.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class CableInput;
class CableOutput;

/** The patch area of a panel: input and output jacks among its descendants,
    a swinging cable for every connection, drag and drop and jack menus to
    connect and disconnect. Each input is bound to one discrete parameter whose
    value index names the output it is connected to; a value index at or below
    the none index draws no cable. Every change is a parameter write, so
    connections are saved, restored and automated like any parameter.
    Message thread only: jack events arrive through the listener interface,
    simulation steps from a 25 ms timer. */
class CableManager : public DeclarativeUI::SmartComponent
    , public DeclarativeUI::ISmartComponentListener
    , public DeclarativeUI::IViewControlled
    , public juce::Timer
{
public:
    static const std::string sTagNode;
    static const std::string sSlot_SetInputMenuItemEnabled;
    static const std::string sSlot_SetInputSubMenuEnabled;
    static const std::string sSlot_SetOutputMenuItemEnabled;
    static const std::string sSlot_SetOutputSubMenuEnabled;

    /** One submenu of a jack menu: (index, enabled) items in menu order. */
    struct SSubMenu
    {
        std::string name;
        std::vector<std::pair<int, bool>> items;
        bool enabled = true;
    };

    /** Reads the counts, the physics and the submenus; throws CException for a
        missing count, a bad "finger_active" or a malformed "display-order". */
    static CableManager* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Throws CException when nbInputs differs from the number of ids or a
        parameter is not discrete. The bypass index is not used. */
    CableManager (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<unsigned>& paramIds, int nbInputs, int nbOutputs, int noneIndex, int bypassIndex,
                  const Physics& physics);
    ~CableManager() override;

    /** Finds the jacks ("<title> In n", "<title> Out n"), makes the cables and starts the timer;
        throws CException for a missing jack, an unknown parameter or out-target. */
    void UpdateAfterChildrenLoading() override;
    void BoundsChanged() override;
    void UpdateViewFromModel (unsigned paramId) override;

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& event) override;
    void onSmartComponentReleased (DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& event) override;
    void onSmartComponentDrag (DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& event) override;
    void onSmartComponentSetShown (DeclarativeUI::SmartComponent* jack, bool shown) override;
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* jack) override;
    void timerCallback() override;

    /** Redraws cable k from input k's parameter: shown between the jacks'
        centres when connected to a visible output from a visible input. */
    void ResetCable (int k);
    void SetCablesTransparent (bool transparent);

    /** Throw CException (located in the operation) for a malformed display order. */
    void AddInputSubMenu (const std::string& title, const std::string& displayOrder);
    void AddOutputSubMenu (const std::string& title, const std::string& displayOrder);
    void SetInputMenuItemEnabled (int index, bool enabled);
    void SetInputSubMenuEnabled (int index, bool enabled);
    void SetOutputMenuItemEnabled (int index, bool enabled);
    void SetOutputSubMenuEnabled (int index, bool enabled);

    /** The current value index of input k's parameter. */
    int GetValueIndex (int k) const;
    int GetNoneIndex() const { return mNoneIndex; }
    int GetDragState() const { return mDragState; }
    Physics& GetPhysics() { return mPhysics; }
    Cable* GetCable (int k) const;
    Cable& GetDragCable() { return *mDragCable; }
    const std::vector<SSubMenu>& GetInputSubMenus() const { return mInputSubMenus; }
    const std::vector<SSubMenu>& GetOutputSubMenus() const { return mOutputSubMenus; }

private:
    /** Writes value index v to input k as a complete edit, clamped into the parameter's range. */
    void writeValueIndex (int k, int valueIndex);
    /** The output of value index v; null (reported once per index) when no jack stands for it. */
    CableOutput* outputFor (int valueIndex);
    int inputIndexOf (const juce::Component* component) const;
    int outputIndexOf (const juce::Component* component) const;
    /** The jack at a point of the manager, looking through the elements inside jacks. */
    juce::Component* jackAt (juce::Point<int> point);
    juce::Point<int> centreOf (const juce::Component& jack) const;
    void highlight (bool inputs, bool outputs);
    std::vector<std::string> valueTexts() const;
    void showInputMenu (int k, CableInput& jack);
    void showOutputMenu (int j, CableOutput& jack);
    static void setItemEnabled (std::vector<SSubMenu>& menus, int index, bool enabled);
    static void setSubMenuEnabled (std::vector<SSubMenu>& menus, int index, bool enabled);

    std::vector<unsigned> mParamIds;
    int mNbInputs;
    int mNbOutputs;
    int mNoneIndex;
    int mHeldOutput;
    Physics mPhysics;
    std::unique_ptr<Cable> mDragCable;
    std::vector<std::unique_ptr<Cable>> mCables;
    std::vector<CableInput*> mInputs;
    std::vector<CableOutput*> mOutputs;
    int mDragState = 0;
    std::vector<SSubMenu> mInputSubMenus;
    std::vector<SSubMenu> mOutputSubMenus;
    std::set<int> mReportedMissingOutputs;

    JUCE_DECLARE_NON_COPYABLE (CableManager)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
