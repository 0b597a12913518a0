#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** One labelled number field of the component mover; its name is the
    attribute it edits. */
class ComponentAttributeEditor : public SmartComponent
{
public:
    explicit ComponentAttributeEditor (const std::string& name);
    ~ComponentAttributeEditor() override;

    juce::TextEditor& GetEditor() { return mEditor; }
    const juce::TextEditor& GetEditor() const { return mEditor; }
    SmartComponent& GetLabel() { return mLabel; }

private:
    SmartComponent mLabel;
    juce::TextEditor mEditor;
};

/** The designer's strip of five fields (title, x, y, w, h): an Alt-click on a
    named element puts it into move mode, an Alt-drag moves it inside its
    parent, and Return in a field sets its bounds from the fields. The builder
    attaches it to every named element; it detaches itself from those still
    alive when it is destroyed. Message thread only. */
class SmartComponentMover : public ISmartComponentListener
    , public SmartComponent
    , public juce::TextEditor::Listener
{
public:
    explicit SmartComponentMover (const std::string& name);
    ~SmartComponentMover() override;

    /** Starts (or stops) listening to an element. */
    void Attach (SmartComponent* element);
    void Detach (SmartComponent* element);

    ComponentAttributeEditor* GetAttribute (const std::string& name) const;
    void SetAttributeValue (const std::string& name, const std::string& value);
    /** The field's text as an expression without constants, truncated; 0
        without such a field. Throws CException for a malformed text. */
    int GetAttributeValue (const std::string& name) const;
    void UpdateComponentAttributes();
    /** Sets the moved element's bounds from the four number fields. */
    void SetComponentAttributes();
    SmartComponent* GetLastMovedComponent() const { return mLastMovedComponent; }

    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentPressed (SmartComponent* element, const juce::MouseEvent& event) override;
    void onSmartComponentDrag (SmartComponent* element, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted (SmartComponent* element) override;

    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override {}
    void textEditorFocusLost (juce::TextEditor&) override {}

private:
    SmartComponent* mLastMovedComponent = nullptr;
    std::vector<std::unique_ptr<ComponentAttributeEditor>> mAttributeEditors;
    std::set<SmartComponent*> mAttached;

    JUCE_DECLARE_NON_COPYABLE (SmartComponentMover)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
