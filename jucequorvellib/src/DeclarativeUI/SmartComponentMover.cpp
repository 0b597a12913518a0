/*
 * Shows five text fields and keeps them in step with one element being moved. A press with Alt
 * held makes an attached element the mLastMovedComponent, an Alt-drag repositions it, and both
 * refresh the fields; Return in a field goes the other way and writes the numbers back as bounds.
 * The handlers share that pointer, which may be null, and mAttached, which records the elements to
 * leave on destruction. Neither owns the elements, so a deletion notice has to clear both.
 */
#include "DeclarativeUI/SmartComponentMover.h"

#include "AColour.h"
#include "graphics/ADrawable.h"

#include "CException.h"
#include "CLog.h"
#include "math/ArithmeticExpression.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
ComponentAttributeEditor::ComponentAttributeEditor (const std::string& name)
    : SmartComponent (name)
    , mLabel (name + "_label")
{
    mLabel.setBounds (0, 0, 30, 30);
    mLabel.SetText (name);
    mLabel.SetTextColour (AColour::getInstance()->GetColour (AColour::sPopupMenuText));
    mEditor.setBounds (30, 5, 50, 20);
    addAndMakeVisible (mLabel);
    addAndMakeVisible (mEditor);
}

ComponentAttributeEditor::~ComponentAttributeEditor() = default;

//==============================================================================
SmartComponentMover::SmartComponentMover (const std::string& name)
    : ISmartComponentListener (name)
    , SmartComponent (name)
{
    const std::string names[] = {ADrawable::sTagAttribute_title, ADrawable::sTagAttribute_x, ADrawable::sTagAttribute_y,
                                 ADrawable::sTagAttribute_width, ADrawable::sTagAttribute_height};
    for (const auto& field : names)
        mAttributeEditors.push_back (std::make_unique<ComponentAttributeEditor> (field));
    // Relies on the title being first in the list above. Its 180 pixels are the 30 of the label
    // plus 150 of editor.
    auto& title = *mAttributeEditors.front();
    title.GetEditor().setSize (150, title.GetEditor().getHeight());
    title.setSize (180, 30);
    int p = 0;
    for (auto& field : mAttributeEditors)
    {
        // Lays the fields side by side: the title takes 0 to 180, and if the other four are
        // narrower than 80 they start at 180, 260, 340 and 420, which makes the strip 500 wide.
        field->setBounds (p, 0, std::max (field->getWidth(), 80), 30);
        addAndMakeVisible (field.get());
        field->GetEditor().addListener (this);
        p += field->getWidth();
    }
    setSize (p, 30);
}

SmartComponentMover::~SmartComponentMover()
{
    // Elements outlive the mover in a designer's session: no notification may
    // reach it once it is gone.
    const auto attached = mAttached;
    for (auto* element : attached)
        element->RemoveListener (this);
    for (auto& field : mAttributeEditors)
        field->GetEditor().removeListener (this);
}

void SmartComponentMover::Attach (SmartComponent* element)
{
    if (element == nullptr || element == this)
        return;
    element->AddListener (this);
    mAttached.insert (element);
}

void SmartComponentMover::Detach (SmartComponent* element)
{
    // The erase doubles as the test for attachment, so detaching an element twice is harmless.
    if (element == nullptr || mAttached.erase (element) == 0)
        return;
    element->RemoveListener (this);
}

ComponentAttributeEditor* SmartComponentMover::GetAttribute (const std::string& name) const
{
    for (const auto& field : mAttributeEditors)
        if (field->getName().toStdString() == name)
            return field.get();
    return nullptr;
}

void SmartComponentMover::SetAttributeValue (const std::string& name, const std::string& value)
{
    // Passing true announces the change, which ends in the empty textEditorTextChanged and so does
    // not write any bounds back. An unknown name is ignored.
    if (auto* field = GetAttribute (name))
        field->GetEditor().setText (value, true);
}

int SmartComponentMover::GetAttributeValue (const std::string& name) const
{
    const auto* field = GetAttribute (name);
    if (field == nullptr)
        return 0;
    const double value = ArithmeticExpression (field->GetEditor().getText().toStdString()).evaluate ({});
    // Checked before the cast, because converting a double that does not fit an int is undefined.
    // The cast drops the fraction: 12.9 gives 12 and -3.7 gives -3.
    if (! std::isfinite (value) || value < -2147483648.0 || value > 2147483647.0)
        QUORVEL_THROW ("Value out of range for " + name);
    return static_cast<int> (value);
}

void SmartComponentMover::UpdateComponentAttributes()
{
    auto* c = mLastMovedComponent;
    SetAttributeValue (ADrawable::sTagAttribute_title, c != nullptr ? c->getName().toStdString() : "Undefined");
    SetAttributeValue (ADrawable::sTagAttribute_x, c != nullptr ? std::to_string (c->getX()) : "");
    SetAttributeValue (ADrawable::sTagAttribute_y, c != nullptr ? std::to_string (c->getY()) : "");
    SetAttributeValue (ADrawable::sTagAttribute_width, c != nullptr ? std::to_string (c->getWidth()) : "");
    SetAttributeValue (ADrawable::sTagAttribute_height, c != nullptr ? std::to_string (c->getHeight()) : "");
}

void SmartComponentMover::SetComponentAttributes()
{
    if (mLastMovedComponent == nullptr)
        return;
    // All four are read before anything is applied, so an exception from one field leaves the
    // element's bounds as they were. The title is not written back.
    const int x = GetAttributeValue (ADrawable::sTagAttribute_x);
    const int y = GetAttributeValue (ADrawable::sTagAttribute_y);
    const int w = GetAttributeValue (ADrawable::sTagAttribute_width);
    const int h = GetAttributeValue (ADrawable::sTagAttribute_height);
    mLastMovedComponent->setBounds (x, y, w, h);
}

void SmartComponentMover::onSmartComponentPressed (SmartComponent* element, const juce::MouseEvent& event)
{
    // Any press first releases the current element, so at most one is tracked. A press without Alt
    // therefore ends the move and leaves the title at Undefined and the numbers empty.
    if (mLastMovedComponent != nullptr)
    {
        mLastMovedComponent->StopMoving();
        mLastMovedComponent = nullptr;
    }
    if (event.mods.isAltDown())
    {
        if (element->IsMoving())
        {
            element->StopMoving();
            mLastMovedComponent = nullptr;
        }
        else
        {
            mLastMovedComponent = element;
            element->StartMoving();
        }
    }
    UpdateComponentAttributes();
}

void SmartComponentMover::onSmartComponentDrag (SmartComponent* element, const juce::MouseEvent& event)
{
    if (! event.mods.isAltDown())
        return;
    if (auto* parent = dynamic_cast<SmartComponent*> (element->getParentComponent()))
    {
        // Adds the whole distance since the drag began to the start position, so clamping in one
        // event does not shift the next.
        int x = element->GetMoveStartX() + event.getDistanceFromDragStartX();
        int y = element->GetMoveStartY() + event.getDistanceFromDragStartY();
        // The outer max wins when the element is larger than its parent. With a parent 200 wide
        // and an element 50 wide, an x of 170 becomes 150; with a parent 40 wide the limit is -10
        // and x becomes 0.
        x = std::max (0, std::min (x, parent->getWidth() - element->getWidth()));
        y = std::max (0, std::min (y, parent->getHeight() - element->getHeight()));
        element->setTopLeftPosition (x, y);
        parent->UpdateChildRelBounds (element, x, y, element->getWidth(), element->getHeight());
    }
    UpdateComponentAttributes();
}

void SmartComponentMover::onSmartComponentDeleted (SmartComponent* element)
{
    // Both places must forget the pointer: the destructor would otherwise call RemoveListener on a
    // dead element, and Return would set its bounds.
    mAttached.erase (element);
    if (element == mLastMovedComponent)
        mLastMovedComponent = nullptr;
}

void SmartComponentMover::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Nothing may escape the toolkit's key callback: a malformed field is logged and ignored.
    try
    {
        SetComponentAttributes();
    }
    catch (const std::exception& e)
    {
        logger().buildLog ("gui", 3, QUORVEL_HERE, "Bounds not applied: ", e.what());
    }
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
