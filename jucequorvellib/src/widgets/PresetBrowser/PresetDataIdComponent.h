#pragma once

#include "jucequorvellib/src/Preset/PresetDataId.h"
#include "widgets/controls/Button.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A button that stands for one preset and can be dragged. Code that wants a
    draggable preset creates one (there is no element for it) and fills it with
    setContent; targets read the preset back from the drag's source component.
    The browser's own drop targets accept only the result list's rows, not this
    description. Message thread only. */
class PresetDataIdComponent : public Button
    , public juce::DragAndDropContainer
{
public:
    static const std::string kPresetBrowser_Drag_Type;

    explicit PresetDataIdComponent (const std::string& name);

    void setContent (const PresetDataId& id, unsigned long catalogueKey, const std::string& path);
    const PresetDataId& getDataId() const { return mDataId; }
    unsigned long getDBId() const { return mDbId; }
    const std::string& getPresetPath() const { return mPresetPath; }

    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    PresetDataId mDataId;
    unsigned long mDbId = 0;
    std::string mPresetPath;

    JUCE_DECLARE_NON_COPYABLE (PresetDataIdComponent)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
