/*
 * Keeps a picker, a window title and a text file in step with one entry of a colour list. Stepping
 * with the keys moves mCurrentIndex, and Update pushes that entry into the picker; an edit in the
 * picker comes back through changeListenerCallback, which stores the colour, rewrites the file and
 * emits ColorChanged. Both directions rely on mCurrentIndex, so it must name the right entry
 * before the picker is touched.
 */
#include "widgets/controls/ColorSelector.h"

#include "DeclarativeUI/SignalConnector.h"
#include "DeclarativeUI/SmartComponent.h"

#include "CException.h"
#include "files/AtomicFileWriter.h"

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string ColorSelector::sSignal_ColorChanged = "ColorChanged";

ColorSelector::ColorSelector (DeclarativeUI::SmartComponent* target)
    : juce::DocumentWindow ("Color Selector", juce::Colours::white, juce::DocumentWindow::allButtons, true)
    , mPicker (juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop
                   | juce::ColourSelector::showSliders,
               4, 7)
{
    RegisterSignal (sSignal_ColorChanged, DeclarativeUI::e_void_void, &mColorChanged);
    mPicker.addChangeListener (this);
    if (target != nullptr
        && ! DeclarativeUI::SignalConnector (this, target)
                 .Connect (sSignal_ColorChanged, DeclarativeUI::SmartComponent::sSlot_UpdateOnColorChanged))
        QUORVEL_THROW ("Cannot connect signal ColorChanged from ColorSelector to slot "
                       + DeclarativeUI::SmartComponent::sSlot_UpdateOnColorChanged + " from SmartComponent");
}

ColorSelector::~ColorSelector()
{
    // Both links are cut before the members are destroyed, so that no picker change can call into
    // a window that is going away.
    mPicker.removeChangeListener (this);
    mColorChanged.disconnect_all_slots();
    // The picker is a member: it must not stay the window's content.
    clearContentComponent();
}

void ColorSelector::Update()
{
    if (mCurrentIndex < 0 || mCurrentIndex >= static_cast<std::int32_t> (mColours.size()))
        return;
    const auto& entry = mColours[static_cast<std::size_t> (mCurrentIndex)];
    setName ("Color Selector : " + entry.second);
    // The picker notifies its listeners when the colour differs from the one it held, so merely
    // stepping to another entry can also lead to a save and a ColorChanged.
    mPicker.setCurrentColour (entry.first);
}

void ColorSelector::SelectRelative (int delta)
{
    const int n = static_cast<int> (mColours.size());
    if (n == 0)
        return;
    // % keeps the sign of its left operand, hence the added n: with 5 entries, index 0 and delta
    // -1 give -1, then 4, and the last entry is shown.
    mCurrentIndex = ((mCurrentIndex + delta) % n + n) % n;
    Update();
}

bool ColorSelector::keyStateChanged (bool)
{
    // Called for keys going down and up alike, so the two keys are polled; with both held,
    // Backspace wins.
    if (juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::backspaceKey))
        SelectRelative (-1);
    else if (juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey))
        SelectRelative (1);
    return true;
}

void ColorSelector::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Without a current entry the list stays as it is, yet the file is still written and the
    // signal still sent.
    if (source == &mPicker && mCurrentIndex >= 0 && mCurrentIndex < static_cast<std::int32_t> (mColours.size()))
        mColours[static_cast<std::size_t> (mCurrentIndex)].first = mPicker.getCurrentColour();
    SaveColorInFile();
    mColorChanged();
}

std::string ColorSelector::ColourFilePath()
{
    std::string path = "~/Desktop/";
    if (const char* home = std::getenv ("HOME"))
        path.replace (0, 1, home);
    return path + "/color.txt";
}

void ColorSelector::SaveColorInFile() const
{
    // A designer's aid: where the Desktop folder is missing or closed to us,
    // the list is simply not kept, and the writer is not asked to complain.
    const std::string path = ColourFilePath();
    const std::string folder = path.substr (0, path.find_last_of ('/') + 1);
    struct stat info
    {
    };
    if (::stat (folder.c_str(), &info) != 0 || ! S_ISDIR (info.st_mode) || ::access (folder.c_str(), W_OK) != 0)
        return;

    std::ostringstream text;
    // The colour is written as ARGB hex digits: an opaque red named Accent gives the line "Accent
    // : ffff0000".
    for (const auto& [colour, name] : mColours)
        text << name << " : " << colour.toString().toStdString() << "\n";
    // Replaced whole, so that an editor reading it never sees half a list.
    std::string error;
    AtomicFileWriter::Replace (path, text.str(), AtomicFileWriter::Check::none, error);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
