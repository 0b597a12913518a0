#pragma once

#include "../widgets/WidgetTestSupport.h"
#include "UiSupport/MessageLoop.h"
#include "widgets/PresetBrowser/PlaylistComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace PlaylistsWidgetSupport
{
/** Creates a playlist through the widget's add entry, as a user types its name
    and ends the edit with Return. */
inline void createThroughAddEntry (PlaylistComponent& playlists, const std::string& name)
{
    auto& add = *playlists.GetEntry (playlists.GetComponentsNumber() - 1);
    WidgetTests::click (add);
    ASSERT_TRUE (add.IsEditorOpen());
    add.GetTextBox().GetEditor().insertTextAtCaret (juce::String::fromUTF8 (name.c_str()));
    add.GetTextBox().GetEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    TestSupport::pumpUntil ([&add]
                            { return ! add.IsEditorOpen(); });
}
} // namespace PlaylistsWidgetSupport
} // namespace JuceQuorvelLib
} // namespace Quorvel
