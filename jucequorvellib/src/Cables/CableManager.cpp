/*
 * Connects input jacks to output jacks with simulated cables, where each input's discrete
 * parameter holds the index of the output it is plugged into. The parameters are the record of
 * what is connected: drags and hidden jacks write them, and ResetCable derives a cable's colour,
 * place and visibility from them. One index k addresses an input's parameter, jack and cable
 * alike, while the outputs table is indexed by parameter value. UpdateAfterChildrenLoading must
 * fill these tables before cables can be shown. A timer then steps the visible cables and a
 * separate drag cable, which stands in for a connection while the user is pulling it.
 */
#include "Cables/CableManager.h"

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/ShownInWindow.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "Cables/CableInput.h"
#include "Cables/CableOutput.h"
#include "widgets/ParameterIds.h"

#include "CException.h"
#include "CLog.h"
#include "CSingleton.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string CableManager::sTagNode = "cablemanager";
const std::string CableManager::sSlot_SetInputMenuItemEnabled = "SetInputMenuItemEnabled";
const std::string CableManager::sSlot_SetInputSubMenuEnabled = "SetInputSubMenuEnabled";
const std::string CableManager::sSlot_SetOutputMenuItemEnabled = "SetOutputMenuItemEnabled";
const std::string CableManager::sSlot_SetOutputSubMenuEnabled = "SetOutputSubMenuEnabled";


CableManager* CableManager::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto* style = GetElementStyle (element, shared);
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto ids = ParameterIds (parameters);

    ElementAttributes read (element, title, shared);
    read.NameBooleanNodeAs (title);
    // The counts and the index are the leading integers of their texts (0 when none).
    const auto lenient = read.Leniently();
    const int nbInputs = lenient.Int ("nb-inputs");
    const int nbOutputs = lenient.Int ("nb-outputs");
    const int noneIndex = lenient.Int ("none-index");
    const int bypassIndex = lenient.Int ("bypass-index", -1);
    // The simulation runs in 32-bit floats: a value is the leading number of its text, read as
    // one; a text that does not begin with a number is refused.
    const auto physicsValue = [&lenient] (const rapidxml::xml_attribute<char>* attribute, const std::string&)
    { return static_cast<double> (lenient.FloatAtStart (attribute)); };
    Physics physics;
    const std::pair<const char*, double Physics::*> values[] = {
        {"gravity", &Physics::gravity}, {"spring_damping", &Physics::springDamping}, {"air_damping", &Physics::airDamping}, {"spring_strength", &Physics::springStrength}, {"delta_time", &Physics::deltaTime}};
    // An attribute that is missing leaves the default from Physics in place.
    for (const auto& [name, value] : values)
        if (const auto* attribute = element->first_attribute (name))
            physics.*value = physicsValue (attribute, title);
    if (const auto* finger = element->first_attribute ("finger_active"))
        physics.fingerActive = read.Bool (finger);
    const std::pair<const char*, double Physics::*> laterValues[] = {
        {"finger_size", &Physics::fingerSize}, {"finger_strength", &Physics::fingerStrength}, {"cable_tension", &Physics::cableTension}, {"mass", &Physics::mass}};
    for (const auto& [name, value] : laterValues)
        if (const auto* attribute = element->first_attribute (name))
            physics.*value = physicsValue (attribute, title);

    // The unique_ptr owns the manager while the submenus are read, so an exception there does not
    // leak it; release hands it to the caller at the end.
    auto manager = std::make_unique<CableManager> (title, shared.mParamControllerGenerator, ids, nbInputs, nbOutputs,
                                                   noneIndex, bypassIndex, physics);
    for (const char* kind : {"input-submenu", "output-submenu"})
        for (auto* child = element->first_node (kind); child != nullptr; child = child->next_sibling (kind))
        {
            const auto* name = GetFirstAttribute ("title", child, style);
            const auto* order = GetFirstAttribute ("display-order", child, style);
            // A submenu needs both its title and its display order; one that lacks either is
            // skipped without an error.
            if (name == nullptr || order == nullptr)
                continue;
            if (kind[0] == 'i')
                manager->AddInputSubMenu (AttributeText (name), AttributeText (order));
            else
                manager->AddOutputSubMenu (AttributeText (name), AttributeText (order));
        }
    return manager.release();
}

// The physics settings are copied into the manager, and each cable keeps a reference to that copy.
// This is how the finger position written by the timer reaches all of them, and why the copy must
// be initialised before the drag cable and outlive the cables.
CableManager::CableManager (const std::string& name, const IParameterControllerGenerator* generator,
                            const std::vector<unsigned>& paramIds, int nbInputs, int nbOutputs, int noneIndex, int,
                            const Physics& physics)
    : SmartComponent (name)
    , ISmartComponentListener (name + "_Listener")
    , IViewControlled (generator, paramIds, this)
    , mParamIds (paramIds)
    , mNbInputs (nbInputs)
    , mNbOutputs (nbOutputs)
    , mNoneIndex (noneIndex)
    , mHeldOutput (noneIndex)
    , mPhysics (physics)
    , mDragCable (std::make_unique<Cable> ("Current Cable", 0.0, 0.0, 0.0, 0.0, mPhysics))
{
    // Each input needs a parameter of its own, because the position in the id list serves as the
    // input's index everywhere else.
    if (nbInputs != static_cast<int> (paramIds.size()))
        QUORVEL_THROW ("Cable Manager - The number of cable inputs does not match the number of parameters");
    for (const unsigned id : paramIds)
        EnsureParamIsDiscrete (id);
    addChildComponent (mDragCable->GetStyle());
    mDragCable->SetDragging (true);

    // The slots carry plain integers, so each wrapper turns the second argument into a flag: 0
    // disables, any other value enables.
    RegisterSlot (sSlot_SetInputMenuItemEnabled, std::function<void (int, int)> ([this] (int index, int on)
                                                                                 { SetInputMenuItemEnabled (index, on != 0); }));
    RegisterSlot (sSlot_SetInputSubMenuEnabled, std::function<void (int, int)> ([this] (int index, int on)
                                                                                { SetInputSubMenuEnabled (index, on != 0); }));
    RegisterSlot (sSlot_SetOutputMenuItemEnabled, std::function<void (int, int)> ([this] (int index, int on)
                                                                                  { SetOutputMenuItemEnabled (index, on != 0); }));
    RegisterSlot (sSlot_SetOutputSubMenuEnabled, std::function<void (int, int)> ([this] (int index, int on)
                                                                                 { SetOutputSubMenuEnabled (index, on != 0); }));
}

CableManager::~CableManager()
{
    stopTimer();
    // The jacks usually outlive this part of the manager (they are children
    // of its base), so they must stop calling back into it now.
    for (auto* jack : mInputs)
        if (jack != nullptr)
            jack->RemoveListener (this);
    for (auto* jack : mOutputs)
        if (jack != nullptr)
            jack->RemoveListener (this);
}

// Finds the jacks by name among the loaded children and fills the tables the other methods index.
// It throws when a jack is missing, when an input's parameter is not in the manager's list, or
// when an output's target is not among the value texts.
void CableManager::UpdateAfterChildrenLoading()
{
    startTimer (25);
    // A negative count is treated as zero, since casting it straight to size_t would ask for an
    // enormous table.
    const auto inputs = static_cast<std::size_t> (std::max (0, mNbInputs));
    mInputs.assign (inputs, nullptr);
    mCables.clear();
    mCables.resize (inputs);
    // The outputs table is sized once every output jack has been found, so that a count far
    // beyond the element's children fails on the first missing jack, not in the allocation.
    mOutputs.clear();

    const std::string title = getName().toStdString();
    for (int n = 1; n <= mNbInputs; ++n)
    {
        // Jack names count from 1, so a manager titled "Patch" looks for "Patch In 1", "Patch In
        // 2" and so on.
        const std::string name = title + " In " + std::to_string (n);
        auto* jack = dynamic_cast<CableInput*> (GetChild (name, true, 0));
        if (jack == nullptr)
            QUORVEL_THROW ("Cable Manager - Cable input not found: " + name);
        const auto found = std::find (mParamIds.begin(), mParamIds.end(), jack->GetParamId());
        if (found == mParamIds.end())
            QUORVEL_THROW ("Cable Manager - Param id for cable input: " + name + " not found in the cable manager param list");
        // The slot follows the parameter's place in the list, not the number in the jack's name.
        // With ids 7 and 9, a jack "In 1" bound to 9 lands in slot 1.
        const auto k = static_cast<std::size_t> (found - mParamIds.begin());
        // When two jacks share a parameter the later one takes the slot, and the earlier one must
        // stop reporting to the manager.
        if (mInputs[k] != nullptr)
            mInputs[k]->RemoveListener (this);
        mInputs[k] = jack;
        jack->AddListener (this);
        // The cable starts with both ends on the same point; the BoundsChanged call at the end of
        // this method places it properly.
        mCables[k] = std::make_unique<Cable> ("Cable Input " + std::to_string (n), jack->getX(), jack->getY(),
                                              jack->getX(), jack->getY(), mPhysics);
        addChildComponent (mCables[k]->GetStyle());
        mCables[k]->GetStyle().toFront (false);
    }
    // Raised after the input cables so that the cable being dragged is drawn above them.
    mDragCable->GetStyle().toFront (false);

    const auto texts = valueTexts();
    for (int n = 1; n <= mNbOutputs; ++n)
    {
        const std::string name = title + " Out " + std::to_string (n);
        auto* jack = dynamic_cast<CableOutput*> (GetChild (name, true, 0));
        if (jack == nullptr)
            QUORVEL_THROW ("Cable Manager - Cable output not found: " + name);
        const auto found = std::find (texts.begin(), texts.end(), jack->GetOutTarget());
        if (found == texts.end())
            QUORVEL_THROW ("Cable Manager - Target : " + jack->GetOutTarget() + ", for cable ouput: " + name
                           + " not found in the cable manager out target list");
        // The output's slot is the position of its target in the value texts, which lets a
        // parameter value index the table directly. With texts "None", "A", "B", the jack whose
        // target is "B" goes to slot 2 and slot 0 stays null.
        const auto v = static_cast<std::size_t> (found - texts.begin());
        // More value texts than outputs leaves entries beyond the table unused.
        if (v >= mOutputs.size())
            mOutputs.resize (v + 1, nullptr);
        mOutputs[v] = jack;
        jack->AddListener (this);
    }
    if (mOutputs.size() < static_cast<std::size_t> (std::max (0, mNbOutputs)))
        mOutputs.resize (static_cast<std::size_t> (mNbOutputs), nullptr);
    highlight (false, false);
    // Runs last because it sets the cable widths from the first input jack and lays out every
    // cable, which needs both tables filled.
    BoundsChanged();
}

void CableManager::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // The width of the first input jack sets the thickness of the cables, so there is nothing to
    // do until that jack is known.
    if (mInputs.empty() || mInputs.front() == nullptr)
        return;
    const int width = mInputs.front()->getWidth();
    for (auto& cable : mCables)
        if (cable != nullptr)
            cable->GetStyle().SetWidth (width);
    mDragCable->GetStyle().SetWidth (width);
    // The jacks may have moved with the new bounds, so each cable is laid out again from its
    // parameter.
    for (int k = 0; k < static_cast<int> (mCables.size()); ++k)
        ResetCable (k);
}

std::vector<std::string> CableManager::valueTexts() const
{
    // The first parameter's texts stand for all inputs, so the parameters are expected to share
    // one list of values in the same order.
    return mParamIds.empty() ? std::vector<std::string>() : GetParameterController (mParamIds.front())->GetTextArray();
}

int CableManager::GetValueIndex (int k) const
{
    // An index out of range reads as "not connected", so callers need no check of their own.
    if (k < 0 || k >= static_cast<int> (mParamIds.size()))
        return mNoneIndex;
    return DeclarativeUI::ItemOf (*GetParameterController (mParamIds[static_cast<std::size_t> (k)]));
}

void CableManager::writeValueIndex (int k, int valueIndex)
{
    if (k < 0 || k >= static_cast<int> (mParamIds.size()))
        return;
    const unsigned id = mParamIds[static_cast<std::size_t> (k)];
    // The parameter takes a float, so the item index is converted using the number of discrete
    // values that this parameter has.
    const float value = DeclarativeUI::ValueOfItem (valueIndex, GetParameterController (id)->GetNbDiscreteValue());
    NotifyControllerThatOneParameterChange (id, value, true);
}

CableOutput* CableManager::outputFor (int valueIndex)
{
    if (valueIndex >= 0 && valueIndex < static_cast<int> (mOutputs.size()) && mOutputs[static_cast<std::size_t> (valueIndex)] != nullptr)
        return mOutputs[static_cast<std::size_t> (valueIndex)];
    // The insert succeeds only the first time an index is seen, so a missing output is logged once
    // rather than on each layout or drag.
    if (mReportedMissingOutputs.insert (valueIndex).second)
        CSingleton<CLog>::getInstance()->buildLog ("gui", 4, __FILE__, ":", __LINE__, " [ outputFor ] ",
                                                   "Cable Manager - No cable output for value index ", valueIndex,
                                                   " on component ", getName().toStdString());
    return nullptr;
}

Cable* CableManager::GetCable (int k) const
{
    return k >= 0 && k < static_cast<int> (mCables.size()) ? mCables[static_cast<std::size_t> (k)].get() : nullptr;
}

juce::Point<int> CableManager::centreOf (const juce::Component& jack) const
{
    // Jacks can be nested inside other children, so the position is converted to the manager's own
    // coordinates, the space the cables are laid out in.
    const auto origin = getLocalPoint (&jack, juce::Point<int>());
    return {origin.x + jack.getWidth() / 2, origin.y + jack.getHeight() / 2};
}

// Brings one cable in line with its parameter. It is shown only when the value lies above the none
// index, an output exists for that value and both jacks are visible; otherwise it is hidden.
void CableManager::ResetCable (int k)
{
    auto* cable = GetCable (k);
    if (cable == nullptr)
        return;
    auto* input = mInputs[static_cast<std::size_t> (k)];
    const int v = GetValueIndex (k);
    // Testing the value first keeps an unconnected input from being logged as a missing output:
    // with a none index of 0, a value of 0 goes straight to hiding the cable.
    if (input != nullptr && v > mNoneIndex && input->isVisible())
        if (auto* output = outputFor (v); output != nullptr && output->isVisible())
        {
            cable->setColor (output->GetCableColour());
            const auto from = centreOf (*input);
            const auto to = centreOf (*output);
            // Init discards the old motion, so a cable that is reset starts straight and at rest,
            // then sags over the following timer ticks.
            cable->Init (from.x, from.y, to.x, to.y);
            cable->updateView ({});
            cable->GetStyle().setVisible (true);
            return;
        }
    cable->GetStyle().setVisible (false);
}

void CableManager::UpdateViewFromModel (unsigned paramId)
{
    // The loop does not stop at the first match, so an id that is listed more than once refreshes
    // each of its cables.
    for (int k = 0; k < static_cast<int> (mParamIds.size()); ++k)
        if (mParamIds[static_cast<std::size_t> (k)] == paramId)
            ResetCable (k);
}

void CableManager::SetCablesTransparent (bool transparent)
{
    for (auto& cable : mCables)
        if (cable != nullptr)
            cable->GetStyle().SetOpacity (transparent ? 0.5f : 0.8f);
}

void CableManager::timerCallback()
{
    const auto now = static_cast<std::int32_t> (juce::Time::getMillisecondCounter());
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    // The finger follows the mouse while no button drag is under way. During a drag it stays where
    // it was, unless the finger force is off and a cable is being pulled.
    if (! mouse.isDragging() || (! mPhysics.fingerActive && mDragState != 0))
    {
        const auto finger = getMouseXYRelative();
        mPhysics.fingerX = finger.x;
        mPhysics.fingerY = finger.y;
    }
    mDragCable->SetDragging (mouse.isDragging());
    mDragCable->idle (now);
    mDragCable->updateView ({});
    for (auto& cable : mCables)
        if (cable != nullptr && cable->GetStyle().isShowing())
        {
            cable->idle (now);
            cable->updateView ({});
        }
}

int CableManager::inputIndexOf (const juce::Component* component) const
{
    const auto found = std::find (mInputs.begin(), mInputs.end(), component);
    // Unused slots and deleted jacks are null entries, so a null component could match one of
    // them; it must give -1 instead.
    return found == mInputs.end() || component == nullptr ? -1 : static_cast<int> (found - mInputs.begin());
}

int CableManager::outputIndexOf (const juce::Component* component) const
{
    const auto found = std::find (mOutputs.begin(), mOutputs.end(), component);
    return found == mOutputs.end() || component == nullptr ? -1 : static_cast<int> (found - mOutputs.begin());
}

void CableManager::highlight (bool inputs, bool outputs)
{
    for (auto* jack : mInputs)
        if (jack != nullptr)
        {
            jack->SetDisplayBorder (inputs);
            jack->repaint();
        }
    for (auto* jack : mOutputs)
        if (jack != nullptr)
        {
            jack->SetDisplayBorder (outputs);
            jack->repaint();
        }
}

// The first event of a drag picks the mode, and later events only move the free end. In mode 1 an
// unconnected input looks for an output, in mode 2 the cable of a connected input is unplugged and
// looks for an input, and in mode 3 an output looks for an input.
void CableManager::onSmartComponentDrag (SmartComponent* jack, const juce::MouseEvent& event)
{
    if (jack == nullptr || event.mods.isRightButtonDown())
        return;
    // The event position is relative to the jack, while the drag cable lives in the manager's
    // coordinates.
    const auto p = getLocalPoint (jack, event.getPosition());
    mSignalComponentDraggedY (p.y);

    if (mDragState != 0)
    {
        mDragCable->setEndPos (p.x, p.y);
        mDragCable->updateView ({});
        return;
    }

    if (const int k = inputIndexOf (jack); k >= 0)
    {
        const int v = GetValueIndex (k);
        // The old value must be kept here because the parameter is cleared below; the release
        // writes it to whichever input the cable is dropped on.
        mHeldOutput = v;
        auto* output = outputFor (v);
        if (output != nullptr)
            mDragCable->setColor (output->GetCableColour());
        if (v > mNoneIndex && output != nullptr)
        {
            mDragState = 2;
            // The cable stays plugged in at the output, so the drag starts there and not at the
            // jack under the mouse.
            const auto from = centreOf (*output);
            mDragCable->Init (from.x, from.y, p.x, p.y);
            highlight (true, false);
        }
        else
        {
            mDragState = 1;
            const auto from = centreOf (*jack);
            mDragCable->Init (from.x, from.y, p.x, p.y);
            highlight (false, true);
        }
        mDragCable->updateView ({});
        // The input is disconnected as soon as the drag begins, so letting go over empty space
        // leaves it unplugged.
        writeValueIndex (k, mNoneIndex);
    }
    else if (const int j = outputIndexOf (jack); j >= 0)
    {
        mDragState = 3;
        highlight (true, false);
        mDragCable->setColor (mOutputs[static_cast<std::size_t> (j)]->GetCableColour());
        const auto from = centreOf (*jack);
        mDragCable->Init (from.x, from.y, p.x, p.y);
        mDragCable->updateView ({});
    }
    else
        return;
    mDragCable->GetStyle().setVisible (true);
}

juce::Component* CableManager::jackAt (juce::Point<int> point)
{
    // The component under the point may be a child of a jack, so the search climbs through the
    // parents until it meets a jack or reaches the manager.
    for (auto* target = getComponentAt (point); target != nullptr && target != this; target = target->getParentComponent())
        if (inputIndexOf (target) >= 0 || outputIndexOf (target) >= 0)
            return target;
    return nullptr;
}

void CableManager::onSmartComponentReleased (SmartComponent* jack, const juce::MouseEvent& event)
{
    startTimer (25);
    if (mDragState != 0 && jack != nullptr)
    {
        auto* target = jackAt (getLocalPoint (jack, event.getPosition()));
        const int targetInput = inputIndexOf (target);
        const int targetOutput = outputIndexOf (target);
        // Slots in the outputs table are parameter values, so the index is written as it stands:
        // dragging from output slot 2 to input 0 sets the first parameter to item 2.
        if (mDragState == 3 && targetInput >= 0 && outputIndexOf (jack) >= 0)
            writeValueIndex (targetInput, outputIndexOf (jack));
        else if (mDragState == 2 && targetInput >= 0)
            writeValueIndex (targetInput, mHeldOutput);
        else if (mDragState == 1 && inputIndexOf (jack) >= 0 && targetOutput >= 0)
            writeValueIndex (inputIndexOf (jack), targetOutput);
    }
    // The clean-up runs whether or not a connection was made, so the next drag starts from state
    // 0.
    highlight (false, false);
    mDragCable->GetStyle().setVisible (false);
    mDragState = 0;
}

void CableManager::onSmartComponentSetShown (SmartComponent* jack, bool shown)
{
    // Only a jack that is hidden while the manager itself is on screen loses its connections;
    // hiding the whole panel must leave the parameters untouched.
    if (shown || ! isVisible() || ! DeclarativeUI::IsShownInWindow (*this))
        return;
    if (const int k = inputIndexOf (jack); k >= 0)
    {
        writeValueIndex (k, mNoneIndex);
        return;
    }
    auto* output = dynamic_cast<CableOutput*> (jack);
    if (output == nullptr || outputIndexOf (jack) < 0)
        return;
    const auto texts = valueTexts();
    const auto found = std::find (texts.begin(), texts.end(), output->GetOutTarget());
    if (found == texts.end())
        return;
    const int v = static_cast<int> (found - texts.begin());
    // Several inputs may be plugged into the same output, so each parameter holding its value is
    // set back to the none index.
    for (int k = 0; k < static_cast<int> (mParamIds.size()); ++k)
        if (GetValueIndex (k) == v)
            writeValueIndex (k, mNoneIndex);
}

// The entries are set to null and not erased, because erasing would shift the later slots away
// from their parameters and values.
void CableManager::onSmartComponentDeleted (SmartComponent* jack)
{
    for (auto& input : mInputs)
        if (input == jack)
            input = nullptr;
    for (auto& output : mOutputs)
        if (output == jack)
            output = nullptr;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
