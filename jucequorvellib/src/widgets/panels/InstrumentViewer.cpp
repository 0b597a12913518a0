/*
 * Moves one named child out of the viewer's own children into a scrolling viewport and sizes it to
 * what it shows. UpdateAfterChildrenLoading makes the transfer, subscribes the viewer to the
 * panel's direct children and does a first fit; their resize and visibility notices then trigger
 * further fits. From the transfer on, the viewer owns the panel and the viewport merely displays
 * it, which the destructor's order has to respect.
 */
#include "widgets/panels/InstrumentViewer.h"

#include "DeclarativeUI/UIBuilderUtils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string InstrumentViewer::sTagNode = "instrument-viewer";

InstrumentViewer* InstrumentViewer::Create (const void* handle, const std::string& title)
{
    const auto* node = AsXmlNode (handle);
    std::string attached;
    if (const auto* a = node->first_attribute ("attached_comp"))
        attached = AttributeText (a);
    const SConstants noConstants;
    const bool fit = ElementAttributes (node, title, noConstants).NameBooleanNodeAs (title).Bool ("fit-instrument", true);
    return new InstrumentViewer (title, attached, fit);
}

InstrumentViewer::InstrumentViewer (const std::string& title, const std::string& attachedName, bool fitInstrument)
    : SmartComponent (title)
    , ISmartComponentListener (title + "_Listener")
    , mAttachedName (attachedName)
    , mFitInstrument (fitInstrument)
{
}

InstrumentViewer::~InstrumentViewer()
{
    // The panel goes while this viewer can still hear its children leave.
    mViewport.setViewedComponent (nullptr, false);
    if (mAttached != nullptr)
        for (std::size_t i = 0; i < mAttached->GetChildCount(); ++i)
            mAttached->GetChildByIdx (static_cast<unsigned> (i))->RemoveListener (this);
    mAttached.reset();
    // Children that listen to this viewer leave while it is still whole.
    RemoveChildren();
}

void InstrumentViewer::UpdateAfterChildrenLoading()
{
    if (mAttachedName.empty())
        return;
    auto* found = GetChild (mAttachedName, false, 0);
    if (found == nullptr)
        return;
    removeChildComponent (found);
    // The line above ended the JUCE parenthood; releasing the map entry hands over ownership, so
    // the panel has a single owner.
    mAttached.reset (ReleaseChildInMap (mAttachedName));
    for (std::size_t i = 0; i < mAttached->GetChildCount(); ++i)
        mAttached->GetChildByIdx (static_cast<unsigned> (i))->AddListener (this);
    // False leaves deletion to mAttached; with true the viewport would delete the panel as well.
    mViewport.setViewedComponent (mAttached.get(), false);
    addAndMakeVisible (mViewport);
    // Children that remain with the viewer stay in front of the viewport.
    mViewport.toBack();
    FitInstrumentViewToChildren (nullptr);
}

void InstrumentViewer::BoundsChanged()
{
    mViewport.setBounds (0, 0, getWidth(), getHeight());
    SmartComponent::BoundsChanged();
}

void InstrumentViewer::onSmartComponentResized (SmartComponent*)
{
    FitInstrumentViewToChildren (nullptr);
}

bool InstrumentViewer::onSmartComponentSetVisible (SmartComponent* component, bool visible)
{
    // A child being shown may still report itself invisible at this point, so it is passed along
    // to be counted.
    FitInstrumentViewToChildren (visible ? component : nullptr);
    return true;
}

void InstrumentViewer::FitInstrumentViewToChildren (SmartComponent* component)
{
    if (mFitting || mAttached == nullptr || ! mFitInstrument || mAttached->GetChildCount() == 0)
        return;
    // The extent runs from the panel's origin, so empty space left of or above the children is
    // kept. Children at 0,0 sized 300 by 200 and at 320,50 sized 100 by 250 give a panel of 420 by
    // 300.
    int right = 0;
    int bottom = 0;
    for (std::size_t i = 0; i < mAttached->GetChildCount(); ++i)
    {
        const auto* child = mAttached->GetChildByIdx (static_cast<unsigned> (i));
        if (child != component && ! child->isVisible())
            continue;
        right = std::max (right, child->getRight());
        bottom = std::max (bottom, child->getBottom());
    }
    // With nothing visible the panel keeps its last size instead of collapsing.
    if (right <= 0 || bottom <= 0 || (right == mAttached->getWidth() && bottom == mAttached->getHeight()))
        return;

    // Resizing the panel would scale its children by their fractions, which
    // resizes them, which refits the panel, without end: the children keep
    // their pixels, and the refits they cause meanwhile are ignored.
    const juce::ScopedValueSetter<bool> fitting (mFitting, true);
    std::vector<juce::Rectangle<int>> kept;
    for (std::size_t i = 0; i < mAttached->GetChildCount(); ++i)
        kept.push_back (mAttached->GetChildByIdx (static_cast<unsigned> (i))->getBounds());
    mAttached->setSize (right, bottom);
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        auto* child = mAttached->GetChildByIdx (static_cast<unsigned> (i));
        const auto& b = kept[i];
        child->setBounds (b);
        // The stored fractions are rewritten against the new panel size, so a later scaling starts
        // from these pixels.
        mAttached->UpdateChildRelBounds (child, b.getX(), b.getY(), b.getWidth(), b.getHeight());
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
