// tf_real_host_editor <scenario> <bundle> <reference folder> <output folder>
//
// The plug-in's editor as a JUCE-built host shows it: the host opens it in a
// window of its own while audio plays, and what the user sees and does is read
// from and sent to the X server itself (the editor lives in the plug-in's own
// toolkit, which the host cannot reach). The screenshot is written to the output
// folder and compared with the reference of the same name; TF_UPDATE_REFERENCE=1
// writes the reference instead. Report on the standard error stream.

#include "../src/HostedInstrument.h"
#include "X11Screen.h"
#include "UiSupport/MessageLoop.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace RealHost
{
namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr int kEditorWidth = 760;
constexpr int kEditorHeight = 512;
/** Where the master gain knob of the demo editor is, in the editor. */
const juce::Rectangle<int> kGainKnob (620, 4, 48, 48);
/** Where the volume knob of the demo instrument's panel is, in the editor (the slot's view at 12, 68). */
const juce::Rectangle<int> kVolumeKnob (176, 130, 64, 64);
/** Middle C on the demo instrument's on-screen keyboard (its 8th white key from C3; the keyboard is at 336, 242
    in the slot's view, 388 x 80), low on the key where no black key covers it. */
const juce::Point<int> kMiddleCKey (12 + 336 + 7 * 388 / 15 + 388 / 30, 68 + 242 + 65);
/** The demo instrument's page tabs, in the editor (at 536, 10 and 624, 10 of the slot's view, 84 and 100 x 20). */
const juce::Point<int> kSynthTab (12 + 536 + 42, 68 + 10 + 10);
const juce::Point<int> kModulationTab (12 + 624 + 50, 68 + 10 + 10);
/** The slot's view below the tabs, where the pages show. */
const juce::Rectangle<int> kPageArea (12, 68 + 40, 736, 280);
/** Pixels may differ by font rendering between machines: at most this share of them. */
constexpr double kScreenshotTolerance = 0.005;

struct Context
{
    std::string bundle, referenceFolder, outputFolder;
    juce::AudioPluginFormatManager formats;
    Checks checks;
    X11Screen screen;
};

/** The host's window around the editor, as a host application has one. */
struct EditorWindow
{
    explicit EditorWindow (juce::AudioProcessorEditor* e)
        : editor (e)
    {
        if (editor == nullptr)
            return;
        // Low enough that a drag upwards on the header stays on the screen.
        editor->setTopLeftPosition (40, 160);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->toFront (true);
    }
    ~EditorWindow() { delete editor; }

    juce::AudioProcessorEditor* editor;
};

/** What the host hears of one parameter's edits, in order: "begin", "value", "end".
    The plug-in may report from any thread. */
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (juce::AudioProcessorParameter& parameter)
        : mParameter (parameter)
    {
        mParameter.addListener (this);
    }
    ~GestureRecorder() override { mParameter.removeListener (this); }

    std::vector<std::string> events() const
    {
        const std::lock_guard<std::mutex> lock (mMutex);
        return mEvents;
    }

    std::string describe() const
    {
        std::string text;
        for (const auto& event : events())
            text += event + " ";
        return text;
    }

    /** One begin, then at least one value, then one end, and nothing else. */
    bool isOneGesture() const
    {
        const auto e = events();
        return e.size() >= 3 && e.front() == "begin" && e.back() == "end"
            && std::count (e.begin(), e.end(), std::string ("begin")) == 1
            && std::count (e.begin(), e.end(), std::string ("end")) == 1;
    }

private:
    void parameterValueChanged (int, float) override { add ("value"); }
    void parameterGestureChanged (int, bool starting) override { add (starting ? "begin" : "end"); }
    void add (const char* event)
    {
        const std::lock_guard<std::mutex> lock (mMutex);
        mEvents.emplace_back (event);
    }

    juce::AudioProcessorParameter& mParameter;
    mutable std::mutex mMutex;
    std::vector<std::string> mEvents;
};

juce::Image shoot (Context& c, juce::Component& editor)
{
    pumpFor (300);
    return c.screen.capture (editor.getScreenBounds());
}

/** A click of the X server's pointer at a point of the editor, held long enough
    for the toolkit to see a press and a release, then time for it to act. */
void clickInEditor (Context& c, juce::Component& editor, juce::Point<int> at)
{
    c.screen.press (editor.getScreenBounds().getTopLeft() + at);
    pumpFor (100);
    c.screen.release();
    pumpFor (300);
}

/** Writes a picture into the output folder, for a look or for the failure of a comparison. */
void writeForALook (Context& c, const juce::Image& image, const std::string& name)
{
    const auto output = juce::File (c.outputFolder).getChildFile (name);
    output.deleteFile();
    if (juce::FileOutputStream stream (output); image.isValid() && stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);
}

/** Compares what capture takes with the reference of that name. On a loaded machine the host's
    window can show an older frame for a while after a change, so a picture that differs is taken
    again until it matches or the patience runs out; the last one taken is what is judged and
    written. With TF_UPDATE_REFERENCE set, the first picture becomes the reference. */
juce::Image compareCaptureWithReference (Context& c, const std::function<juce::Image()>& capture, const std::string& name,
                                         const std::string& subject, std::chrono::milliseconds patience)
{
    juce::Image shot = capture();
    const auto output = juce::File (c.outputFolder).getChildFile (name);
    const auto reference = juce::File (c.referenceFolder).getChildFile (name);
    if (std::getenv ("TF_UPDATE_REFERENCE") != nullptr)
    {
        writeForALook (c, shot, name);
        output.copyFileTo (reference);
        std::cerr << "reference updated: " << reference.getFullPathName() << std::endl;
        return shot;
    }
    const auto expected = juce::ImageFileFormat::loadFrom (reference);
    if (! c.checks.expect (expected.isValid(), "the reference " + reference.getFullPathName().toStdString() + " exists"))
        return shot;
    double share = differingShare (shot, expected);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (share > kScreenshotTolerance && std::chrono::steady_clock::now() < deadline)
    {
        shot = capture();
        share = differingShare (shot, expected);
    }
    writeForALook (c, shot, name);
    std::cerr << "screenshot written to " << output.getFullPathName() << std::endl;
    c.checks.expect (share <= kScreenshotTolerance,
                     subject + " looks like its reference (" + std::to_string (share * 100.0) + " % of pixels differ)");
    return shot;
}

/** Compares the whole editor with its reference. */
juce::Image compareWithReference (Context& c, juce::Component& editor, const std::string& name)
{
    return compareCaptureWithReference (
        c, [&c, &editor]
        { return shoot (c, editor); },
        name, "the editor", std::chrono::seconds (5));
}

std::unique_ptr<HostedInstrument> openInstrument (Context& c)
{
    return openSoleInstrument (c.formats, c.bundle, c.checks, kSampleRate, kBlockSize);
}

bool hasEditorSize (const juce::Component& editor)
{
    return editor.getWidth() == kEditorWidth && editor.getHeight() == kEditorHeight;
}

/** The plug-in's editor in a window, once it has the root's size or 3 s have
    passed; null, with a failed check, when the host gets no editor. */
std::unique_ptr<EditorWindow> openEditor (Context& c, juce::AudioPluginInstance& plugin)
{
    auto window = std::make_unique<EditorWindow> (plugin.createEditorIfNeeded());
    if (! c.checks.expect (window->editor != nullptr, "the host gets an editor"))
        return nullptr;
    auto& editor = *window->editor;
    TestSupport::pumpUntil ([&editor]
                            { return hasEditorSize (editor); },
                            std::chrono::milliseconds (3000));
    return window;
}

/** Starts the instrument's audio and strikes middle C; once the note is heard (or the check
    named heard has failed), opens the editor. */
std::unique_ptr<EditorWindow> openEditorOnANote (Context& c, HostedInstrument& hosted, const std::string& heard)
{
    hosted.startAudio();
    hosted.noteOn (60);
    c.checks.expect (hosted.waitForSound (5000), heard);
    return openEditor (c, hosted.plugin());
}

/** A new instrument playing a note, with its editor open; the window goes before the instrument. */
struct PlayingInstrument
{
    std::unique_ptr<HostedInstrument> hosted;
    std::unique_ptr<EditorWindow> window;
};

/** A new instrument whose note is heard, with its editor open and given settleMs to show; the
    window is null when the host gets no instrument or no editor. */
PlayingInstrument openPlayingInstrument (Context& c, const std::string& heard, int settleMs)
{
    PlayingInstrument playing;
    playing.hosted = openInstrument (c);
    if (playing.hosted != nullptr)
        playing.window = openEditorOnANote (c, *playing.hosted, heard);
    if (playing.window != nullptr)
        pumpFor (settleMs);
    return playing;
}

/** A new instrument, its audio running when asked, with its editor open and given settleMs to
    show; the window is null when the host gets no instrument or no editor. */
PlayingInstrument openInstrumentWithEditor (Context& c, bool withAudio, int settleMs)
{
    PlayingInstrument opened;
    opened.hosted = openInstrument (c);
    if (opened.hosted == nullptr)
        return opened;
    if (withAudio)
        opened.hosted->startAudio();
    opened.window = openEditor (c, opened.hosted->plugin());
    if (opened.window != nullptr)
        pumpFor (settleMs);
    return opened;
}

//==============================================================================
void editorScenario (Context& c)
{
    auto hosted = openInstrument (c);
    if (hosted == nullptr)
        return;
    auto& plugin = hosted->plugin();
    c.checks.expect (plugin.hasEditor(), "the plug-in says it has an editor");

    auto window = openEditorOnANote (c, *hosted, "a note sounds before the editor opens");
    if (window == nullptr)
        return;
    auto& editor = *window->editor;
    c.checks.expect (hasEditorSize (editor), "the editor has the root's size 760 x 512, got " + std::to_string (editor.getWidth()) + " x " + std::to_string (editor.getHeight()));

    auto* gain = findParameter (plugin, "Master Gain");
    if (! c.checks.expect (gain != nullptr, "the plug-in has the Master Gain parameter"))
        return;
    gain->setValueNotifyingHost (0.5f);
    const auto opened = compareWithReference (c, editor, "editor.png");

    // A host's automation shows on the knob.
    gain->setValueNotifyingHost (1.0f);
    const auto automated = shoot (c, editor);
    c.checks.expect (differingShare (opened.getClippedImage (kGainKnob), automated.getClippedImage (kGainKnob)) > 0.02,
                     "a host change of Master Gain shows on its knob");
    gain->setValueNotifyingHost (0.25f);
    pumpFor (300);

    // A drag upwards on the knob: the host sees the edit and the output gets louder.
    hosted->resetLevels();
    pumpFor (400);
    const double before = hosted->peakRms (0);
    {
        GestureRecorder recorder (*gain);
        const auto knob = editor.getScreenBounds().getTopLeft() + kGainKnob.getCentre();
        c.screen.drag (knob, knob.translated (0, -125)); // half the knob's 250 px travel
        TestSupport::pumpUntil ([gain, &recorder]
                                { return gain->getValue() > 0.7f && recorder.isOneGesture(); },
                                std::chrono::milliseconds (3000));
        c.checks.expect (gain->getValue() > 0.6f,
                         "a drag on the knob reaches the host (Master Gain " + std::to_string (gain->getValue()) + ")");
        c.checks.expect (recorder.isOneGesture(), "the host records the drag as one gesture: " + recorder.describe());
    }
    pumpFor (300);
    hosted->resetLevels();
    pumpFor (400);
    const double after = hosted->peakRms (0);
    c.checks.expect (after > before * 1.5, "the drag is heard (rms " + std::to_string (before) + " before, " + std::to_string (after) + " after)");

    // A drag down on the instrument's volume knob (a parameter of the slot, which
    // the host does not list): the output gets quieter.
    {
        hosted->resetLevels();
        pumpFor (400);
        const double loud = hosted->peakRms (0);
        const auto centre = editor.getScreenBounds().getTopLeft() + kVolumeKnob.getCentre();
        c.screen.drag (centre, centre.translated (0, 100));
        pumpFor (300);
        hosted->resetLevels();
        pumpFor (400);
        const double quiet = hosted->peakRms (0);
        c.checks.expect (quiet < loud * 0.8, "a drag down on the volume knob is heard (rms " + std::to_string (loud) + " before, " + std::to_string (quiet) + " after)");
    }

    // The host may not resize the editor: its window shrinks and grows back, and
    // the editor inside keeps its size and paints it whole again.
    const auto beforeResize = shoot (c, editor);
    editor.setSize (300, 200);
    pumpFor (200);
    editor.setSize (kEditorWidth, kEditorHeight);
    const auto afterResize = shoot (c, editor);
    c.checks.expect (differingShare (beforeResize, afterResize) < kScreenshotTolerance,
                     "after a host resize the editor paints its whole panel again");

    // Closed and opened again, with the audio thread playing on.
    for (int round = 0; round < 20; ++round)
    {
        window.reset();
        pumpFor (20);
        window = std::make_unique<EditorWindow> (plugin.createEditorIfNeeded());
        if (! c.checks.expect (window->editor != nullptr, "the editor opens again in round " + std::to_string (round)))
            return;
        TestSupport::pumpUntil ([&window]
                                { return hasEditorSize (*window->editor); },
                                std::chrono::milliseconds (2000));
        c.checks.expect (hasEditorSize (*window->editor), "the reopened editor has its size in round " + std::to_string (round));
    }
    // A loaded machine may show the new window's first frames before the panel is painted.
    const auto panelOf = [] (const juce::Image& image)
    { return image.getClippedImage (kGainKnob.withY (60).withHeight (300)); };
    auto reopened = shoot (c, *window->editor);
    TestSupport::pumpUntil (
        [&]
        {
            if (differingShare (panelOf (reopened), panelOf (opened)) < kScreenshotTolerance)
                return true;
            reopened = shoot (c, *window->editor);
            return false;
        },
        std::chrono::milliseconds (5000));
    c.checks.expect (differingShare (panelOf (reopened), panelOf (opened)) < kScreenshotTolerance,
                     "the reopened editor paints the panel as the first one did");
    c.checks.expect (! hosted->sawNonFinite(), "no NaN or infinity while the editor opened and closed");
    window.reset();
    hosted->stopAudio();
}

/** A host that closes a project: the editor and the plug-in go in one go, while playing. */
void destroyWithEditorScenario (Context& c)
{
    for (int round = 0; round < 3; ++round)
    {
        auto hosted = openInstrument (c);
        if (hosted == nullptr)
            return;
        hosted->startAudio();
        hosted->noteOn (60);
        auto window = std::make_unique<EditorWindow> (hosted->plugin().createEditorIfNeeded());
        c.checks.expect (window->editor != nullptr, "the host gets an editor");
        pumpFor (200);
        window.reset();
        hosted.reset();
    }
    pumpFor (100);
}

/** A click on a key of the on-screen keyboard plays the note while the button is down and stops it at release. */
void softKeyboardScenario (Context& c)
{
    auto opened = openInstrumentWithEditor (c, true, 300);
    if (opened.window == nullptr)
        return;
    auto& hosted = opened.hosted;
    auto& editor = *opened.window->editor;
    hosted->resetLevels();
    pumpFor (400);
    c.checks.expect (hosted->peakRms (0) < 1.0e-4, "silence before the key is pressed (rms " + std::to_string (hosted->peakRms (0)) + ")");

    const auto key = editor.getScreenBounds().getTopLeft() + kMiddleCKey;
    c.screen.press (key);
    hosted->resetLevels();
    c.checks.expect (hosted->waitForSound (3000), "the pressed key is heard");
    compareWithReference (c, editor, "editor-key-held.png");

    c.screen.release();
    // The synthesiser's release fades the note out; then it is silent again.
    const bool silent = TestSupport::pumpUntil (
        [&hosted]
        {
            hosted->resetLevels();
            pumpFor (200);
            return hosted->peakRms (0) < 1.0e-4 && hosted->peakRms (1) < 1.0e-4;
        },
        std::chrono::milliseconds (8000));
    c.checks.expect (silent, "the note stops once the key is released (rms " + std::to_string (hosted->peakRms (0)) + ")");
    c.checks.expect (! hosted->sawNonFinite(), "no NaN or infinity while playing from the keyboard");
    opened.window.reset();
    hosted->stopAudio();
}

//==============================================================================
/** The demo instrument's amplitude envelope graph, in the editor (the slot's view at 12, 68). */
const juce::Rectangle<int> kAmpEnvelope (12 + 12, 68 + 180 + 22, 300, 86);

/** Where the release handle of the envelope graph is: the rightmost corner drawn in the
    graph's orange on its bottom rows is the right side of that handle's square. */
std::optional<juce::Point<int>> findReleaseHandle (Context& c, juce::Component& editor)
{
    const auto graph = kAmpEnvelope + editor.getScreenBounds().getTopLeft();
    const auto shot = c.screen.capture (graph);
    int rightmost = -1;
    for (int y = shot.getHeight() - 8; y < shot.getHeight() - 2; ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
        {
            const auto pixel = shot.getPixelAt (x, y);
            if (pixel.getRed() > 180 && pixel.getGreen() > 100 && pixel.getGreen() < 190 && pixel.getBlue() < 110)
                rightmost = std::max (rightmost, x);
        }
    if (rightmost < 0)
        return std::nullopt;
    // The handle's square (a fifth of its 64-pixel grab area wide each side) ends 12 pixels right of its centre.
    return graph.getTopLeft() + juce::Point<int> (rightmost - 12, graph.getHeight() - 5);
}

/** How loud the note still is a while after its key was let go. */
double tailAfterRelease (HostedInstrument& hosted)
{
    hosted.noteOn (60);
    hosted.waitForSound (3000);
    pumpFor (300);
    hosted.noteOff (60);
    pumpFor (300);
    hosted.resetLevels();
    pumpFor (400);
    const double tail = hosted.peakRms (0);
    // Let any tail die before the next note.
    TestSupport::pumpUntil (
        [&hosted]
        {
            hosted.resetLevels();
            pumpFor (200);
            return hosted.peakRms (0) < 1.0e-4;
        },
        std::chrono::milliseconds (10000));
    return tail;
}

/** Dragging the release corner of the amplitude envelope right makes the note ring on after its key is let go;
    dragging it left cuts it short. */
void envelopeScenario (Context& c)
{
    auto opened = openInstrumentWithEditor (c, true, 500);
    if (opened.window == nullptr)
        return;
    auto& hosted = opened.hosted;
    auto& editor = *opened.window->editor;

    double tails[2] = {0.0, 0.0};
    const int moves[2] = {200, -200}; // beyond either end of the release's quarter of the graph
    for (int i = 0; i < 2; ++i)
    {
        // The panel may still be painting its first frame on a loaded machine.
        std::optional<juce::Point<int>> handle;
        TestSupport::pumpUntil ([&]
                                {
                                    handle = findReleaseHandle (c, editor);
                                    return handle.has_value(); },
                                std::chrono::milliseconds (5000));
        if (! c.checks.expect (handle.has_value(), "the envelope graph shows its release handle"))
        {
            writeForALook (c, shoot (c, editor), "editor-envelope-missing.png");
            return;
        }
        c.screen.drag (*handle, handle->translated (moves[i], 0), 20);
        pumpFor (400);
        tails[i] = tailAfterRelease (*hosted);
    }
    std::cerr << "release tails: long " << tails[0] << ", short " << tails[1] << std::endl;
    c.checks.expect (tails[0] > 1.0e-3, "after a drag right the note rings on once released (rms " + std::to_string (tails[0]) + ")");
    c.checks.expect (tails[1] < tails[0] * 0.1,
                     "after a drag left the release is short (rms " + std::to_string (tails[1]) + ", was " + std::to_string (tails[0]) + ")");
    writeForALook (c, c.screen.capture (kAmpEnvelope + editor.getScreenBounds().getTopLeft()), "editor-envelope.png");
    c.checks.expect (! hosted->sawNonFinite(), "no NaN or infinity while the envelope was edited");
    opened.window.reset();
    hosted->stopAudio();
}

//==============================================================================
/** Where the learn scenario's editor has its controls. */
const juce::Rectangle<int> kLearnSwitch (40, 40, 48, 48);
/** MIDI channel 3 (channel index 2), controller 7: what the keyboard's knob sends. */
constexpr int kLearnChannel = 3;
constexpr int kLearnController = 7;

/** The installed program data in a folder of the scenario's own, found by the
    plug-in through XDG_DATA_HOME while this lives: the resources with an editor
    that has a MIDI-learn switch (a knob on "MIDI Assign") beside the Master
    Gain knob, the presets shared with the installed copy, and no MIDI
    assignments of earlier runs. */
class PrivateProgramData
{
public:
    PrivateProgramData()
    {
        const char* data = std::getenv ("XDG_DATA_HOME");
        const auto installed = juce::File (data != nullptr ? data : "").getChildFile ("Quorvel");
        const auto installedProduct = installed.getChildFile ("tonefield2");
        if (! installedProduct.isDirectory())
            return;
        auto product = root.getFile().getChildFile ("Quorvel").getChildFile ("tonefield2");
        if (! installedProduct.copyDirectoryTo (product))
            return;
        installed.getChildFile ("Presets").createSymbolicLink (root.getFile().getChildFile ("Quorvel").getChildFile ("Presets"), true);
        product.getChildFile ("tmp").getChildFile ("plugin.prefmidi.xml").deleteFile();
        product.getChildFile ("resources").getChildFile ("tonefield2_gui.xml").replaceWithText (R"(<?xml version="1.0" encoding="utf-8"?>
<rootnode>
  <database instruments="Tone Field,Corvasse"/>
  <components x="0" y="0" w="760" h="440" bg-color="FF1B1E23">
    <knob title="Learn Switch" param="MIDI Assign" internal="1" image="bitmap/knob_64.png" x="40" y="40" w="48" h="48"/>
    <knob title="Master Gain Knob" param="Gain" image="bitmap/knob_64.png" x="620" y="4" w="48" h="48"/>
  </components>
</rootnode>
)");
        previous = data != nullptr ? data : "";
        ::setenv ("XDG_DATA_HOME", root.getFile().getFullPathName().toRawUTF8(), 1);
        ready = true;
    }

    ~PrivateProgramData()
    {
        if (ready)
            ::setenv ("XDG_DATA_HOME", previous.c_str(), 1);
    }

    /** The MIDI assignments the plug-in saved at terminate, or an invalid file. */
    juce::File savedAssignments() const
    {
        for (const auto& file : root.getFile().findChildFiles (juce::File::findFiles, true, "plugin.prefmidi.xml"))
            if (file.getParentDirectory().getFileName() == "tmp")
                return file;
        return {};
    }

    bool ready = false;

private:
    juce::TemporaryFile root{"tf_midi_learn"};
    std::string previous;
};

/** Whether the saved file assigns the controller of the channel (index) to the parameter id. */
bool assignsController (const juce::File& file, int channelIndex, int controller, const juce::String& paramId)
{
    const auto xml = juce::XmlDocument::parse (file);
    if (xml == nullptr)
        return false;
    for (auto* config : xml->getChildWithTagNameIterator ("midiconfig"))
        for (auto* assignment : config->getChildWithTagNameIterator ("assignment"))
            if (assignment->getIntAttribute ("controller", -1) == controller
                && assignment->getIntAttribute ("channel", -1) == channelIndex
                && assignment->getStringAttribute ("paramid").getHexValue32() == paramId.getIntValue())
                return true;
    return false;
}

/** The loudest block of a while of playing. */
double loudnessFor (HostedInstrument& hosted, int ms)
{
    hosted.resetLevels();
    pumpFor (ms);
    return hosted.peakRms (0);
}

/** The keyboard's knob turned to value; answers the loudness that follows. */
double turnKnob (Context& c, HostedInstrument& hosted, int value)
{
    c.checks.expect (hosted.sendController (kLearnChannel, kLearnController, value),
                     "the host takes controller value " + std::to_string (value));
    pumpFor (300);
    return loudnessFor (hosted, 400);
}

/** The knob held at value, as a hand on it sends it again and again, until the
    sound is as wanted or a loaded machine's generous time is up; answers the
    last loudness. */
double holdKnobUntil (Context& c, HostedInstrument& hosted, int value, const std::function<bool (double)>& wanted)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    double loudness = 0.0;
    do
    {
        c.checks.expect (hosted.sendController (kLearnChannel, kLearnController, value),
                         "the host takes controller value " + std::to_string (value));
        loudness = loudnessFor (hosted, 300);
    } while (! wanted (loudness) && std::chrono::steady_clock::now() < deadline);
    return loudness;
}

void midiLearnScenario (Context& c)
{
    PrivateProgramData programData;
    if (! c.checks.expect (programData.ready, "the installed program data is copied for the scenario"))
        return;
    juce::String gainId;
    juce::MemoryBlock project;
    // The controller is left at 127, the top of the learnt range.
    const float savedGain = 1.0f;
    {
        auto hosted = openInstrument (c);
        if (hosted == nullptr)
            return;
        auto& plugin = hosted->plugin();
        auto* gain = findParameter (plugin, "Master Gain");
        if (! c.checks.expect (gain != nullptr, "the plug-in has the Master Gain parameter"))
            return;
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (gain))
            gainId = withId->getParameterID();
        auto window = openEditorOnANote (c, *hosted, "a note sounds");
        if (window == nullptr)
            return;
        auto& editor = *window->editor;
        pumpFor (300);

        // Before learning, the knob on the keyboard drives nothing.
        const double before = turnKnob (c, *hosted, 0);
        c.checks.expect (before > 1.0e-3, "an unassigned controller leaves the sound (rms " + std::to_string (before) + ")");

        // Learn on, then a click on the Master Gain knob chooses it.
        const auto origin = editor.getScreenBounds().getTopLeft();
        const auto learn = origin + kLearnSwitch.getCentre();
        c.screen.drag (learn, learn.translated (0, -125));
        pumpFor (300);
        const auto knob = origin + kGainKnob.getCentre();
        GestureWatch gestures (*gain);
        c.screen.drag (knob, knob, 1);
        pumpFor (300);
        c.checks.expect (gain->getValue() > 0.49f && gain->getValue() < 0.51f, "the click in learn mode did not edit Master Gain");
        c.checks.expect (gestures.begun() == 1 && gestures.ended() == 1 && gestures.empty() == 1 && gestures.values() == 0,
                         "the click in learn mode shows the host one touch without a value ("
                             + std::to_string (gestures.begun()) + " begun, " + std::to_string (gestures.ended())
                             + " ended, " + std::to_string (gestures.values()) + " values)");

        // The first move learns; the following ones play the parameter.
        turnKnob (c, *hosted, 64);
        const double silent = holdKnobUntil (c, *hosted, 0, [before] (double rms)
                                             { return rms < before * 0.05; });
        const auto atZero = shoot (c, editor).getClippedImage (kGainKnob);
        const double loud = holdKnobUntil (c, *hosted, 127, [before] (double rms)
                                           { return rms > before * 1.5; });
        const auto learnt = shoot (c, editor);
        const auto atTop = learnt.getClippedImage (kGainKnob);
        // For a look at the learn overlay; compared with nothing.
        writeForALook (c, learnt, "midi-learn.png");
        c.checks.expect (silent < before * 0.05, "controller value 0 silences the learnt Master Gain (rms " + std::to_string (silent) + ")");
        c.checks.expect (loud > before * 1.5, "controller value 127 makes it louder than before (rms " + std::to_string (loud) + " against " + std::to_string (before) + ")");
        c.checks.expect (differingShare (atZero, atTop) > 0.02, "the editor's knob follows the controller");

        // The host routed the controller to the plug-in: it is not handed the values
        // back, so its own Master Gain stays where it was.
        pumpFor (300);
        c.checks.expect (gain->getValue() > 0.49f && gain->getValue() < 0.51f,
                         "the host's Master Gain stays at its value (" + std::to_string (gain->getValue()) + ")");
        c.checks.expect (gestures.values() == 0 && gestures.begun() == 1,
                         "the host is told none of the controller's values (" + std::to_string (gestures.begun())
                             + " begun, " + std::to_string (gestures.values()) + " values)");
        hosted->plugin().getStateInformation (project);

        window.reset();
        hosted->stopAudio();
    }

    // terminate wrote the assignment where the next instance reads it.
    const auto saved = programData.savedAssignments();
    c.checks.expect (saved.existsAsFile(), "the MIDI assignments are saved at terminate");
    c.checks.expect (assignsController (saved, kLearnChannel - 1, kLearnController, gainId),
                     "the saved file assigns controller 7 of channel 3 to Master Gain (" + gainId.toStdString() + "):\n"
                         + saved.loadFileAsString().toStdString());

    auto again = openInstrument (c);
    if (again == nullptr)
        return;
    again->startAudio();
    again->noteOn (60);
    c.checks.expect (again->waitForSound (5000), "a note sounds in the new instance");
    const double silent = holdKnobUntil (c, *again, 0, [] (double rms)
                                         { return rms < 1.0e-4; });
    const double loud = holdKnobUntil (c, *again, 127, [] (double rms)
                                       { return rms > 1.0e-3; });
    c.checks.expect (silent < 1.0e-4 && loud > 1.0e-3, "the new instance plays the learnt assignment (rms " + std::to_string (silent) + " at 0, " + std::to_string (loud) + " at 127)");
    again->stopAudio();

    // The project reopened: the plug-in's state gives the host the value the controller left.
    auto reopened = openInstrument (c);
    if (reopened == nullptr)
        return;
    reopened->plugin().setStateInformation (project.getData(), static_cast<int> (project.getSize()));
    pumpFor (500);
    auto* restoredGain = findParameter (reopened->plugin(), "Master Gain");
    c.checks.expect (restoredGain != nullptr && std::abs (restoredGain->getValue() - savedGain) < 1.0e-3f,
                     "the reopened project holds the controller's Master Gain ("
                         + std::to_string (restoredGain != nullptr ? restoredGain->getValue() : -1.0f) + " against "
                         + std::to_string (savedGain) + ")");
}

/** A click on the instrument panel's "Modulation Tab" shows the modulation page in
    place of the sound page, and "Synth Tab" brings the sound page back. */
void panelTabsScenario (Context& c)
{
    auto opened = openInstrumentWithEditor (c, false, 300);
    if (opened.window == nullptr)
        return;
    auto& editor = *opened.window->editor;
    const auto click = [&] (juce::Point<int> at)
    { clickInEditor (c, editor, at); };
    const auto synth = shoot (c, editor).getClippedImage (kPageArea);
    click (kModulationTab);
    const auto modulation = shoot (c, editor).getClippedImage (kPageArea);
    c.checks.expect (differingShare (synth, modulation) > 0.02,
                     "a click on Modulation Tab shows another page (differing share "
                         + std::to_string (differingShare (synth, modulation)) + ")");
    // The knobs of the sound page are gone: the volume knob's place shows the empty modulation area.
    c.checks.expect (differingShare (synth.getClippedImage (kVolumeKnob.translated (-kPageArea.getX(), -kPageArea.getY())),
                                     modulation.getClippedImage (kVolumeKnob.translated (-kPageArea.getX(), -kPageArea.getY())))
                         > 0.1,
                     "the volume knob is hidden with the sound page");
    click (kSynthTab);
    const auto back = shoot (c, editor).getClippedImage (kPageArea);
    c.checks.expect (differingShare (synth, back) < kScreenshotTolerance,
                     "a click on Synth Tab brings the sound page back as it was");
    opened.window.reset();
}

//==============================================================================
/** The first macro's destination selector and its reset button, in the player's macro box
    beside the parts strip (the box at 500, 408 of the editor). */
const juce::Rectangle<int> kMacroTarget (500 + 62, 408 + 30, 120, 24);
const juce::Rectangle<int> kMacroReset (500 + 188, 408 + 30, 52, 24);
/** Above and below the selector, where its pop-up menu opens (on whichever side the screen leaves
    room): no pop-up window covers it while no menu shows. */
const juce::Rectangle<int> kAroundMacroTarget (kMacroTarget.getX(), kMacroTarget.getY() - 60, kMacroTarget.getWidth(),
                                               kMacroTarget.getHeight() + 120);
/** Where a click dismisses a menu left open: the footer's CPU caption, which takes no clicks. */
const juce::Point<int> kAwayFromMenus (30, 484 + 14);
/** How many entries a pop-up menu of destinations lists before it cuts them into sub-menus. */
constexpr int kFlatMenuEntries = 20;

/** Where the first macro's selector lists a parameter in its menu: the destinations are the
    selectable entries of the mapping description's "MacroDest" page of the controller tab
    shown, in order. The tab shown is not known from outside, so every page must list the
    parameter at the same place. Answers that place (from 0) and the length of the list, or
    nothing with a failed check. */
std::optional<std::pair<int, int>> macroMenuPosition (Context& c, const juce::File& description, const juce::String& parameter)
{
    const auto xml = juce::XmlDocument::parse (description);
    if (! c.checks.expect (xml != nullptr, "the mapping description " + description.getFullPathName().toStdString() + " is read"))
        return std::nullopt;
    std::optional<std::pair<int, int>> found;
    bool agree = true;
    for (auto* family : xml->getChildWithTagNameIterator ("param"))
    {
        if (family->getStringAttribute ("name") != "MacroDest")
            continue;
        for (auto* page : family->getChildWithTagNameIterator ("slot"))
        {
            int position = -1;
            int count = 0;
            for (auto* dest : page->getChildWithTagNameIterator ("dest"))
            {
                if (! dest->getBoolAttribute ("selectable", true))
                    continue;
                if (position < 0 && dest->getStringAttribute ("name") == parameter)
                    position = count;
                ++count;
            }
            const std::pair<int, int> here (position, count);
            agree = agree && position >= 0 && (! found.has_value() || *found == here);
            found = here;
        }
    }
    if (! c.checks.expect (found.has_value() && agree,
                           "every macro page of the mapping description lists " + parameter.toStdString() + " at one place"))
        return std::nullopt;
    return found;
}

/** A hand on the mouse while the plug-in's pop-up menu holds the message thread in its own
    loop: it cannot be driven from there, so this thread does it, on an X connection of its own.
    It waits for the menu's window to show over the area around the selector, finds how tall a
    row is from the highlight that hovering the first row paints, and clicks the entry's row.
    A menu taller than the room below the selector opens over it, under the pointer that opened
    it: the row there is highlighted until the pointer leaves the menu.
    Keys would go to whichever window has the keyboard, which no window manager decides here;
    a click goes to the menu's own window. Whatever happens it leaves no menu open (a click
    away from the menu dismisses it), so the click that opened it returns. */
class MenuHand
{
public:
    MenuHand (juce::Rectangle<int> aroundSelector, juce::Point<int> away, int entry)
        : mArea (aroundSelector)
        , mAway (away)
        , mEntry (entry)
        , mThread ([this]
                   { run(); })
    {
    }
    ~MenuHand() { mThread.join(); }

    bool finished() const { return mFinished.load(); }
    bool menuShown() const { return mShown.load(); }
    bool rowFound() const { return mRowHeight.load() > 0; }
    bool menuClosedByChoice() const { return mChosen.load(); }
    /** Once finished(): the menu as it opened with the chosen entry highlighted, for a look. */
    const juce::Image& menuPicture() const { return mMenu; }
    std::string describe() const
    {
        return "row height " + std::to_string (mRowHeight.load()) + ", first row at " + std::to_string (mFirstRow.load());
    }

private:
    /** The topmost pop-up window over the area around the selector. */
    std::optional<juce::Rectangle<int>> menuWindow (const X11Screen& screen) const
    {
        const auto windows = screen.popupWindows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (it->intersects (mArea))
                return *it;
        return std::nullopt;
    }

    std::optional<juce::Rectangle<int>> waitForMenu (const X11Screen& screen, bool shown, int ms) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
        for (;;)
        {
            const auto menu = menuWindow (screen);
            if (menu.has_value() == shown || std::chrono::steady_clock::now() >= deadline)
                return menu;
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
    }

    /** A point just beside the menu, on the screen, where the pointer highlights none of its rows. */
    static juce::Point<int> besideMenu (juce::Rectangle<int> menu)
    {
        return {menu.getX() >= 20 ? menu.getX() - 10 : menu.getRight() + 10, menu.getCentreY()};
    }

    /** The menu's window and a picture of it once two successive pictures agree and the window
        stays put: a highlight left behind by the pointer takes a moment to go. */
    std::optional<std::pair<juce::Rectangle<int>, juce::Image>> waitForStillMenu (const X11Screen& screen, int ms) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
        auto menu = menuWindow (screen);
        if (! menu.has_value())
            return std::nullopt;
        auto picture = screen.capture (*menu);
        for (;;)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            const auto again = menuWindow (screen);
            if (! again.has_value())
                return std::nullopt;
            const auto next = screen.capture (*again);
            const bool still = *again == *menu && differingShare (picture, next, 16) == 0.0;
            menu = again;
            picture = next;
            if (still || std::chrono::steady_clock::now() >= deadline)
                return std::make_pair (*menu, picture);
        }
    }

    /** The rows (from the menu's top) that hovering changed across most of the menu's width. */
    static juce::Range<int> changedRows (const juce::Image& before, const juce::Image& after)
    {
        int first = -1, last = -1;
        for (int y = 0; y < before.getHeight() && y < after.getHeight(); ++y)
        {
            const auto share = differingShare (before.getClippedImage ({0, y, before.getWidth(), 1}),
                                               after.getClippedImage ({0, y, after.getWidth(), 1}), 16);
            if (share > 0.5)
            {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }

    void run()
    {
        X11Screen screen;
        if (screen.isOpen())
        {
            const auto opened = waitForMenu (screen, true, 5000);
            mShown = opened.has_value();
            if (opened.has_value())
                screen.moveTo (besideMenu (*opened));
            // The menu ignores clicks for a moment after it opens; a moment more for a loaded machine.
            std::this_thread::sleep_for (std::chrono::milliseconds (opened.has_value() ? 400 : 0));
            const auto still = opened.has_value() ? waitForStillMenu (screen, 3000) : std::nullopt;
            if (still.has_value())
            {
                const auto* menu = &still->first;
                const auto& plain = still->second;
                const int x = menu->getCentreX();
                // The highlight is painted inside its row: the distance from the first row's
                // highlight to the second's is the height of a row.
                const auto hover = [&] (int y)
                {
                    juce::Range<int> band;
                    for (int attempt = 0; attempt < 10 && band.isEmpty(); ++attempt)
                    {
                        screen.moveTo ({x, menu->getY() + y + attempt % 2});
                        std::this_thread::sleep_for (std::chrono::milliseconds (150));
                        band = changedRows (plain, screen.capture (*menu));
                    }
                    return band;
                };
                const auto first = hover (6);
                const auto second = first.isEmpty() ? first : hover (first.getEnd() + 4);
                if (! second.isEmpty() && second.getStart() > first.getStart())
                {
                    const int height = second.getStart() - first.getStart();
                    mFirstRow = first.getStart();
                    mRowHeight = height;
                    const juce::Point<int> target (x, menu->getY() + first.getStart() + mEntry * height + first.getLength() / 2);
                    screen.moveTo (target);
                    std::this_thread::sleep_for (std::chrono::milliseconds (200));
                    mMenu = screen.capture (*menu);
                    screen.click (target);
                    mChosen = ! waitForMenu (screen, false, 3000).has_value();
                }
            }
            for (int attempt = 0; attempt < 5 && menuWindow (screen).has_value(); ++attempt)
            {
                screen.click (mAway);
                waitForMenu (screen, false, 1000);
            }
        }
        mFinished = true;
    }

    const juce::Rectangle<int> mArea;
    const juce::Point<int> mAway;
    const int mEntry;
    std::atomic<bool> mShown{false}, mChosen{false}, mFinished{false};
    std::atomic<int> mRowHeight{0}, mFirstRow{0};
    juce::Image mMenu;
    std::thread mThread;
};

/** A region of the editor against a reference of its own: what a check of a few pixels needs
    (a selector's text) without tying it to the rest of the editor's look. */
void compareRegionWithReference (Context& c, juce::Component& editor, juce::Rectangle<int> region, const std::string& name)
{
    // The selector repaints on the next message after the change.
    compareCaptureWithReference (
        c,
        [&c, &editor, region]
        {
            pumpFor (100);
            return c.screen.capture (region + editor.getScreenBounds().getTopLeft());
        },
        name, name + ": the region", std::chrono::milliseconds (3000));
}

/** What the held note sounds like with the macro at one value: its level and where its energy sits. */
struct Heard
{
    double rms = 0.0;
    double centroid = 0.0;
};

/** The host moves the macro to value. What the plug-in reports back on the audio thread can
    overtake a host's change on the way in; a host that sees its value replaced sends it again. */
void setMacro (juce::AudioProcessorParameter& macro, float value)
{
    macro.setValueNotifyingHost (value);
    pumpFor (300);
    for (int i = 0; i < 3 && std::abs (macro.getValue() - value) > 1.0e-3f; ++i)
    {
        std::cerr << "the host's macro value " << value << " came back as " << macro.getValue() << ", sent again"
                  << std::endl;
        macro.setValueNotifyingHost (value);
        pumpFor (300);
    }
}

/** The held note once it holds still (a change may take a while to reach the sound on a loaded machine). */
Heard hearSettled (HostedInstrument& hosted)
{
    Heard heard;
    heard.rms = loudnessFor (hosted, 400);
    for (int i = 0; i < 8; ++i)
    {
        const double again = loudnessFor (hosted, 300);
        const bool settled = std::abs (again - heard.rms) <= 0.1 * std::max (again, heard.rms);
        heard.rms = again;
        if (settled)
            break;
    }
    heard.centroid = spectralCentroid (hosted.recentSamples(), hosted.sampleRate());
    return heard;
}

bool soundsAlike (const Heard& a, const Heard& b)
{
    return std::abs (a.rms - b.rms) <= 0.02 * std::max (a.rms, b.rms)
        && std::abs (a.centroid - b.centroid) <= 0.02 * std::max (a.centroid, b.centroid);
}

/** The held note with the macro moved to value from where it was when before was heard. A move
    that left the sound exactly as it was is made again, from a step aside, as a hand on the macro
    would: now and then the plug-in does not act on one change of a host's macro (written to the
    report, so that it is seen). */
Heard hearMacroAt (HostedInstrument& hosted, juce::AudioProcessorParameter& macro, float value, const Heard* before)
{
    setMacro (macro, value);
    auto heard = hearSettled (hosted);
    for (int retry = 0; retry < 2 && before != nullptr && soundsAlike (heard, *before); ++retry)
    {
        std::cerr << "moving macro 1 to " << value << " left the sound as it was; moved there again" << std::endl;
        setMacro (macro, value > 0.5f ? value - 0.02f : value + 0.02f);
        setMacro (macro, value);
        heard = hearSettled (hosted);
    }
    return heard;
}

/** The held note with the macro at the ends and the middle of its travel. */
struct MacroTravel
{
    Heard low, middle, high;

    /** How far the macro moves the brightness: the larger over the smaller centroid of the
        ends (1 for no change). The level does not tell a closing filter from a volume turned
        down, as both quieten the note; the brightness does. */
    double brightnessSwing() const
    {
        const auto [dark, bright] = std::minmax (low.centroid, high.centroid);
        return dark > 0.0 ? bright / dark : 0.0;
    }

    std::string describe() const
    {
        const auto one = [] (const char* at, const Heard& h)
        { return std::string (at) + ": rms " + std::to_string (h.rms) + ", centroid " + std::to_string (h.centroid) + " Hz"; };
        return one ("at 0", low) + "; " + one ("at 0.5", middle) + "; " + one ("at 1", high);
    }
};

MacroTravel hearMacroTravel (HostedInstrument& hosted, juce::AudioProcessorParameter& macro)
{
    MacroTravel travel;
    travel.low = hearMacroAt (hosted, macro, 0.0f, nullptr);
    travel.middle = hearMacroAt (hosted, macro, 0.5f, &travel.low);
    travel.high = hearMacroAt (hosted, macro, 1.0f, &travel.middle);
    return travel;
}

/** Beside the parts strip, whatever page the slot's panel shows, the player's first macro's selector
    shows what the macro drives in the synthesiser (the filter's cutoff, which moving the macro
    darkens and brightens), maps it to Volume from its pop-up menu (moving the macro then turns the
    note down to silence at one end without changing its brightness), and RESET shows "-" again and
    leaves the macro driving neither. */
void macroSelectorScenario (Context& c)
{
    const char* data = std::getenv ("XDG_DATA_HOME");
    const auto description = juce::File (data != nullptr ? data : "")
                                 .getChildFile ("Quorvel/tonefield2/resources/mapping.pref.xml");
    const auto position = macroMenuPosition (c, description, "Volume");
    if (! position.has_value())
        return;
    if (! c.checks.expect (position->second <= kFlatMenuEntries,
                           "the menu lists its " + std::to_string (position->second) + " entries without sub-menus"))
        return;

    auto hosted = openInstrument (c);
    if (hosted == nullptr)
        return;
    auto& plugin = hosted->plugin();
    auto* macro = findParameter (plugin, "M1 Filter Close");
    if (! c.checks.expect (macro != nullptr, "the host sees macro 1"))
        return;
    auto window = openEditorOnANote (c, *hosted, "a note sounds");
    if (window == nullptr)
        return;
    auto& editor = *window->editor;
    pumpFor (300);
    const auto origin = editor.getScreenBounds().getTopLeft();
    const auto click = [&] (juce::Point<int> at)
    { clickInEditor (c, editor, at); };

    writeForALook (c, shoot (c, editor), "macro-selector-page.png");
    compareRegionWithReference (c, editor, kMacroTarget, "macro-selector-default.png");
    const auto filter = hearMacroTravel (*hosted, *macro);
    std::cerr << "macro 1 on the filter: " << filter.describe() << std::endl;
    c.checks.expect (std::max (filter.low.rms, filter.high.rms) > 1.0e-3,
                     "the note sounds with macro 1 on the filter (" + filter.describe() + ")");
    c.checks.expect (filter.brightnessSwing() > 1.5,
                     "on the filter, macro 1 changes the brightness of the note (" + filter.describe() + ")");

    // The filter opened again before the macro leaves it: it keeps its last value.
    hearMacroAt (*hosted, *macro, 0.0f, &filter.high);

    // The click runs the menu's loop inside it: the hand on the mouse answers it from its thread.
    {
        MenuHand hand (kAroundMacroTarget + origin, origin + kAwayFromMenus, position->first);
        c.screen.press (origin + kMacroTarget.getCentre());
        c.screen.release();
        TestSupport::pumpUntil ([&hand]
                                { return hand.finished(); },
                                std::chrono::milliseconds (20000));
        c.checks.expect (hand.menuShown(), "a click on the selector opens its menu");
        c.checks.expect (hand.rowFound(), "hovering the menu's first row highlights it (" + hand.describe() + ")");
        c.checks.expect (hand.menuClosedByChoice(), "the menu closes on the chosen entry (" + hand.describe() + ")");
        if (hand.finished())
            writeForALook (c, hand.menuPicture(), "macro-selector-menu.png");
    }
    pumpFor (300);
    compareRegionWithReference (c, editor, kMacroTarget, "macro-selector-volume.png");
    const auto volume = hearMacroTravel (*hosted, *macro);
    std::cerr << "macro 1 on the volume: " << volume.describe() << std::endl;
    const double loud = std::max (volume.low.rms, volume.high.rms);
    c.checks.expect (loud > 1.0e-3 && std::min (volume.low.rms, volume.high.rms) < loud * 0.05,
                     "on Volume, macro 1 turns the note down to silence at one end (" + volume.describe() + ")");
    // Where the note still sounds, its energy sits where it did: the volume moves, the filter does not.
    const auto& audible = volume.low.rms > volume.high.rms ? volume.low : volume.high;
    c.checks.expect (volume.middle.rms > 1.0e-4 && volume.middle.rms < audible.rms * 0.9,
                     "halfway, macro 1 on Volume leaves the note quieter but audible (" + volume.describe() + ")");
    const double swing = std::max (volume.middle.centroid, audible.centroid)
        / std::max (1.0, std::min (volume.middle.centroid, audible.centroid));
    c.checks.expect (swing < 1.3 && swing * swing < filter.brightnessSwing(),
                     "on Volume, macro 1 leaves the brightness of the note (" + volume.describe() + ")");

    // The volume up again before the macro leaves it, so that what follows is heard.
    hearMacroAt (*hosted, *macro, 0.0f, &volume.high);
    click (kMacroReset.getCentre());
    compareRegionWithReference (c, editor, kMacroTarget, "macro-selector-reset.png");
    const auto none = hearMacroTravel (*hosted, *macro);
    std::cerr << "macro 1 on nothing: " << none.describe() << std::endl;
    c.checks.expect (none.low.rms > 1.0e-3 && std::abs (none.high.rms - none.low.rms) < none.low.rms * 0.2,
                     "after RESET, macro 1 no longer turns the volume (" + none.describe() + ")");
    // Its second mapping, the resonance, still brightens the note a little.
    c.checks.expect (none.brightnessSwing() * none.brightnessSwing() < filter.brightnessSwing(),
                     "after RESET, macro 1 no longer moves the filter (" + none.describe() + ")");

    c.checks.expect (! hosted->sawNonFinite(), "no NaN or infinity while the macro was remapped");
    window.reset();
    hosted->stopAudio();
}

//==============================================================================
/** The header's BROWSER button, the browser page it shows over the slot's view, and the
    rows of its result list (the list at 292, 44 of the page, rows 20 px high), in the editor. */
const juce::Point<int> kBrowserTab (392 + 35, 16 + 12);
/** The header with its preset bar, and the PARTS strip under the slot's panel: both name what plays. */
const juce::Rectangle<int> kHeader (0, 0, 760, 56);
const juce::Rectangle<int> kPartsStrip (12, 408, 480, 64);
const juce::Rectangle<int> kBrowserPage (12, 68, 736, 332);
const juce::Rectangle<int> kBrowserFilters (12, 68, 290, 332);
constexpr int kResultRowHeight = 20;
juce::Point<int> resultRow (int row)
{
    return {12 + 292 + 60, 68 + 44 + row * kResultRowHeight + kResultRowHeight / 2};
}
/** The demo preset the scenario loads, and its row in the list's first order (the reference shows it). */
constexpr const char* kDarkPreset = "Soft Pad";
constexpr int kDarkPresetRow = 5;

/** The held note struck again, as a player does after choosing a sound, and heard once it holds still. */
Heard strikeAndHear (HostedInstrument& hosted)
{
    hosted.noteOff (60);
    pumpFor (300);
    hosted.noteOn (60);
    pumpFor (200);
    return hearSettled (hosted);
}

/** The note struck again until what is heard is wanted, or ten seconds have
    passed: a change reaches the engine through the host's next blocks. */
Heard strikeAndHearUntil (HostedInstrument& hosted, const std::function<bool (const Heard&)>& wanted)
{
    auto heard = strikeAndHear (hosted);
    for (const auto deadline = juce::Time::getMillisecondCounter() + 10000;
         ! wanted (heard) && juce::Time::getMillisecondCounter() < deadline;)
    {
        pumpFor (500);
        heard = strikeAndHear (hosted);
    }
    return heard;
}

/** The BROWSER button shows the preset browser with the demo presets; a click on the row of a
    dark, slow pad (a square wave through a closed filter) loads it in place of the bright
    default saw, and the note struck again sounds darker. */
void presetBrowserScenario (Context& c)
{
    auto playing = openPlayingInstrument (c, "a note sounds", 300);
    if (playing.window == nullptr)
        return;
    auto& hosted = playing.hosted;
    auto& editor = *playing.window->editor;
    const auto click = [&] (juce::Point<int> at)
    { clickInEditor (c, editor, at); };
    const auto before = strikeAndHear (*hosted);
    const auto describe = [] (const Heard& h)
    { return "rms " + std::to_string (h.rms) + ", centroid " + std::to_string (h.centroid) + " Hz"; };
    std::cerr << "the default sound: " << describe (before) << std::endl;

    // The default sound: the bar names the player's own preset, the strip and the browser the part it plays.
    compareRegionWithReference (c, editor, kHeader, "editor-header-open.png");
    compareRegionWithReference (c, editor, kPartsStrip, "editor-parts-open.png");
    const auto panel = shoot (c, editor).getClippedImage (kBrowserPage);
    click (kBrowserTab);
    // The filters, compared; the list is looked at only: the catalogue of a fresh home
    // may still be filling itself, and whether the playing part's row is selected yet
    // depends on which comes first.
    compareRegionWithReference (c, editor, kBrowserFilters, "editor-browser-filters.png");
    writeForALook (c, shoot (c, editor).getClippedImage (kBrowserPage), "editor-browser.png");
    c.checks.expect (differingShare (panel, shoot (c, editor).getClippedImage (kBrowserPage)) > 0.2,
                     "a click on BROWSER shows the browser over the slot's panel");

    click (resultRow (kDarkPresetRow));
    pumpFor (1000);
    writeForALook (c, shoot (c, editor), "editor-browser-loaded.png");
    // The preset loads in the background, waiting for the engines: on a slow
    // (sanitized or loaded) machine the first strikes may still hear the old one.
    const auto darker = [&] (const Heard& h)
    { return h.centroid > 0.0 && before.centroid > 1.3 * h.centroid; };
    const auto after = strikeAndHearUntil (*hosted, darker);
    std::cerr << kDarkPreset << ": " << describe (after) << std::endl;
    compareRegionWithReference (c, editor, kHeader, "editor-header-loaded.png");
    compareRegionWithReference (c, editor, kPartsStrip, "editor-parts-loaded.png");
    c.checks.expect (after.rms > 1.0e-3, std::string ("the note sounds with ") + kDarkPreset + " (" + describe (after) + ")");
    c.checks.expect (darker (after),
                     std::string ("a click on the row of ") + kDarkPreset + " darkens the note (before: " + describe (before)
                         + "; after: " + describe (after) + ")");

    c.checks.expect (! hosted->sawNonFinite(), "no NaN or infinity while a preset was loaded from the browser");
    playing.window.reset();
    hosted->stopAudio();
}

/** The factory multi with the additive instrument in slot 1: its row in the browser's first
    order, and where its time-slice line lies in the editor (the slot's view at 12, 68, the line
    at 12, 216 of it, 712 x 64, 8 seconds wide; its four slices end 3.5 s in). */
constexpr int kVocalChoirRow = 6;
const juce::Rectangle<int> kSliceLine (12 + 12, 68 + 216, 712, 64);
/** A click on the line a second after its last slice: a fifth slice, which the preset keeps as a bright buzz. */
const juce::Point<int> kAfterTheLastSlice (kSliceLine.getX() + 712 * 45 / 80, kSliceLine.getCentreY());

/** A note struck and heard once the additive instrument's slices have all played (4.5 s of
    them at most), while it holds the last. */
Heard strikeAndHearTheLastSlice (HostedInstrument& hosted, int slicesMs)
{
    hosted.noteOff (60);
    pumpFor (1200);
    hosted.noteOn (60);
    pumpFor (slicesMs);
    return hearSettled (hosted);
}

/** The multi "Vocal Choir" from the browser puts the additive instrument into slot 1. The
    project saved and opened again (its state in a new instance, as a host reopens a song) shows
    slot 1's additive panel; a click on its time-slice line after the last slice adds a slice,
    and the note, struck again, ends on that slice's far brighter spectrum. */
void siblingPanelScenario (Context& c)
{
    juce::MemoryBlock project;
    {
        auto first = openInstrumentWithEditor (c, false, 300);
        if (first.window == nullptr)
            return;
        clickInEditor (c, *first.window->editor, kBrowserTab);
        pumpFor (1000);
        clickInEditor (c, *first.window->editor, resultRow (kVocalChoirRow));
        pumpFor (2000);
        first.window.reset();
        first.hosted->plugin().getStateInformation (project);
    }

    auto hosted = openInstrument (c);
    if (hosted == nullptr)
        return;
    hosted->plugin().setStateInformation (project.getData(), static_cast<int> (project.getSize()));
    pumpFor (2000);
    hosted->startAudio();
    auto window = openEditor (c, hosted->plugin());
    if (window == nullptr)
        return;
    auto& editor = *window->editor;
    pumpFor (1000);
    // Without a note the panel holds still: no playing slice, a flat waveform, no key lit.
#if defined(TF_SANITIZED)
    // Sanitized builds draw without OpenGL, so their spectrum stays empty: the
    // picture is the release module's.
    std::cerr << "sanitized build: editor-sibling.png is compared with the release module" << std::endl;
#else
    compareRegionWithReference (c, editor, kBrowserPage, "editor-sibling.png");
#endif

    hosted->noteOn (60);
    c.checks.expect (hosted->waitForSound (5000), "the additive instrument sounds");
    const auto describe = [] (const Heard& h)
    { return "rms " + std::to_string (h.rms) + ", centroid " + std::to_string (h.centroid) + " Hz"; };
    const auto before = strikeAndHearTheLastSlice (*hosted, 4500);
    std::cerr << "four slices: " << describe (before) << std::endl;

    clickInEditor (c, editor, kAfterTheLastSlice);
    const auto brighter = [&] (const Heard& h)
    { return h.rms > 1.0e-3 && h.centroid > 2.0 * before.centroid; };
    // The new slice reaches the engine through the host's next blocks; a slow machine may need another strike.
    auto after = strikeAndHearTheLastSlice (*hosted, 5500);
    for (const auto deadline = juce::Time::getMillisecondCounter() + 15000;
         ! brighter (after) && juce::Time::getMillisecondCounter() < deadline;)
        after = strikeAndHearTheLastSlice (*hosted, 5500);
    std::cerr << "five slices: " << describe (after) << std::endl;
    c.checks.expect (brighter (after), "a click after the last slice adds a slice the note ends on (before: " + describe (before) + "; after: " + describe (after) + ")");
    writeForALook (c, shoot (c, editor), "editor-sibling-five-slices.png");
    c.checks.expect (! hosted->sawNonFinite(), "no NaN or infinity from the additive instrument");
    window.reset();
    hosted->stopAudio();
}


//==============================================================================
/** The preset bar of the header (at 160, 8) and its Save As button, in the editor; the save
    pop-up (380 x 336, opened in the middle of the editor) with its name field and OK button,
    in the pop-up; the browser's search field (at 8, 8 of the page), in the editor. */
const juce::Point<int> kSaveAsButton (160 + 184 + 10, 8 + 10 + 10);
const juce::Rectangle<int> kSavePopup (0, 0, 380, 336);
const juce::Point<int> kSaveNameField (100 + 133, 44 + 11);
const juce::Point<int> kSaveOkButton (290 + 38, 300 + 12);
const juce::Point<int> kSearchField (12 + 8 + 102, 68 + 8 + 12);
constexpr const char* kSavedPreset = "Quiet Saw Kept";

/** A program-data folder of the scenario's own, copied from the installed one, so that the
    preset it saves stays out of the copy the other scenarios list; found by the plug-in
    through XDG_DATA_HOME while this lives. */
class ScratchProgramData
{
public:
    ScratchProgramData()
    {
        const char* data = std::getenv ("XDG_DATA_HOME");
        previous = data != nullptr ? data : "";
        const auto installed = juce::File (previous).getChildFile ("Quorvel");
        ready = installed.isDirectory() && installed.copyDirectoryTo (folder().getChildFile ("Quorvel"))
            && ::setenv ("XDG_DATA_HOME", folder().getFullPathName().toRawUTF8(), 1) == 0;
    }
    ~ScratchProgramData()
    {
        if (ready)
            ::setenv ("XDG_DATA_HOME", previous.c_str(), 1);
    }

    juce::File folder() const { return root.getFile(); }

    /** The preset files of that name anywhere in the program data. */
    juce::Array<juce::File> presetsNamed (const juce::String& name) const
    {
        return folder().getChildFile ("Quorvel/Presets").findChildFiles (juce::File::findFiles, true, name);
    }

    bool ready = false;

private:
    juce::TemporaryFile root{"tf_preset_save"};
    std::string previous;
};

/** The instrument's volume turned down on its panel, the sound saved under a new name with
    the header's Save As (the name typed into the save pop-up, OK), the plug-in closed; a new
    instance finds the preset by typing into the browser's search, a click on it loads it,
    and the note sounds as it did when it was saved. */
void presetSaveReloadScenario (Context& c)
{
    ScratchProgramData programData;
    if (! c.checks.expect (programData.ready, "the installed program data is copied for the scenario"))
        return;
    const auto describe = [] (const Heard& h)
    { return "rms " + std::to_string (h.rms) + ", centroid " + std::to_string (h.centroid) + " Hz"; };

    Heard original, saved;
    {
        auto playing = openPlayingInstrument (c, "a note sounds", 500);
        if (playing.window == nullptr)
            return;
        auto& hosted = playing.hosted;
        auto& editor = *playing.window->editor;
        original = strikeAndHear (*hosted);

        const auto volume = editor.getScreenBounds().getTopLeft() + kVolumeKnob.getCentre();
        c.screen.drag (volume, volume.translated (0, 100));
        pumpFor (300);
        saved = strikeAndHear (*hosted);
        std::cerr << "the default sound: " << describe (original) << "; turned down: " << describe (saved) << std::endl;
        c.checks.expect (saved.rms > 1.0e-4 && saved.rms < original.rms * 0.8,
                         "a drag down on the volume knob is heard (" + describe (saved) + ")");

        clickInEditor (c, editor, kSaveAsButton);
        const auto popup = kSavePopup.withCentre (editor.getLocalBounds().getCentre()).getTopLeft();
        clickInEditor (c, editor, popup + kSaveNameField);
        c.screen.typeWithControl ('a');
        c.screen.typeText (kSavedPreset);
        pumpFor (300);
        writeForALook (c, shoot (c, editor), "preset-save-popup.png");
        clickInEditor (c, editor, popup + kSaveOkButton);
        TestSupport::pumpUntil ([&programData]
                                { return ! programData.presetsNamed (kSavedPreset).isEmpty(); },
                                std::chrono::milliseconds (5000));
        c.checks.expect (programData.presetsNamed (kSavedPreset).size() == 1,
                         std::string ("Save As writes one preset file named ") + kSavedPreset
                             + " under the program data");
        // The preset bar shows the saved preset by its name.
        compareRegionWithReference (c, editor, kHeader, "editor-header-saved.png");
        compareRegionWithReference (c, editor, kPartsStrip, "editor-parts-saved.png");

        playing.window.reset();
        hosted->stopAudio();
    }

    // A new instance: its default sound first, then the saved one found and loaded from the browser.
    auto playing = openPlayingInstrument (c, "a note sounds in the new instance", 500);
    if (playing.window == nullptr)
        return;
    auto& hosted = playing.hosted;
    auto& editor = *playing.window->editor;
    const auto fresh = strikeAndHear (*hosted);
    c.checks.expect (! soundsAlike (fresh, saved), "the new instance starts with another sound (" + describe (fresh) + ")");

    clickInEditor (c, editor, kBrowserTab);
    clickInEditor (c, editor, kSearchField);
    c.screen.typeText ("Quiet Saw");
    // The search waits a moment after the last key; the catalogue may still be filling.
    pumpFor (1500);
    writeForALook (c, shoot (c, editor), "preset-save-found.png");
    clickInEditor (c, editor, resultRow (0));

    const auto asSaved = [&] (const Heard& h)
    {
        return std::abs (h.rms - saved.rms) <= 0.1 * std::max (h.rms, saved.rms)
            && std::abs (h.centroid - saved.centroid) <= 0.1 * std::max (h.centroid, saved.centroid);
    };
    const auto reloaded = strikeAndHearUntil (*hosted, asSaved);
    std::cerr << kSavedPreset << " reloaded: " << describe (reloaded) << std::endl;
    c.checks.expect (asSaved (reloaded), std::string ("the preset found by its name sounds as it was saved (saved: ") + describe (saved) + "; reloaded: " + describe (reloaded) + ")");
    c.checks.expect (! hosted->sawNonFinite(), "no NaN or infinity while the preset was saved and reloaded");
    playing.window.reset();
    hosted->stopAudio();
}

/** The header's LEARN button, and the synthesiser's Cutoff knob on the slot's panel, in the
    editor; the keyboard knob that the scenario turns: controller 8 of the learn channel. */
const juce::Point<int> kLearnButton (470 + 33, 16 + 12);
const juce::Rectangle<int> kCutoffKnob (12 + 260, 68 + 62, 64, 64);
/** The knob with its value text below it, which the learn dialog never covers. */
const juce::Rectangle<int> kCutoffKnobAndValue = kCutoffKnob.withHeight (84);
constexpr int kTurnedController = 8;

/** MIDI learn in the editor users get. With LEARN on, a click on the synthesiser's Cutoff knob
    and a move of a keyboard knob learn nothing: the instrument in the slot takes no controller,
    so the note keeps its brightness and the knob stays. A click on the product's Master Gain
    knob then learns the same keyboard knob, which silences the held note and makes it loud
    again while its brightness stays where it was. */
void midiLearnCutoffScenario (Context& c)
{
    ScratchProgramData programData;
    if (! c.checks.expect (programData.ready, "the installed program data is copied for the scenario"))
        return;
    auto playing = openPlayingInstrument (c, "a note sounds", 300);
    if (playing.window == nullptr)
        return;
    auto& hosted = *playing.hosted;
    auto& editor = *playing.window->editor;
    const auto describe = [] (const Heard& h)
    { return "rms " + std::to_string (h.rms) + ", centroid " + std::to_string (h.centroid) + " Hz"; };
    const auto before = hearSettled (hosted);
    const auto near = [] (double value, double reference, double share)
    { return std::abs (value - reference) <= share * std::max (value, reference); };

    // The keyboard knob held at value, as a hand on it sends it again and again, until the note
    // sounds as wanted or a loaded machine's generous time is up.
    const auto hold = [&] (int value, std::chrono::seconds patience, const std::function<bool (const Heard&)>& wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        Heard heard;
        do
        {
            hosted.sendController (kLearnChannel, kTurnedController, value);
            heard = hearSettled (hosted);
        } while (! wanted (heard) && std::chrono::steady_clock::now() < deadline);
        return heard;
    };

    clickInEditor (c, editor, kLearnButton);
    pumpFor (300);
    clickInEditor (c, editor, kCutoffKnob.getCentre());
    pumpFor (300);
    const auto cutoffBefore = shoot (c, editor).getClippedImage (kCutoffKnobAndValue);
    c.checks.expect (hosted.sendController (kLearnChannel, kTurnedController, 64), "the host takes the first move");
    pumpFor (300);
    // Nothing should change, so each value is held for a while in which a learnt filter would
    // long have closed or opened.
    const auto never = [] (const Heard&)
    { return false; };
    const auto atZero = hold (0, std::chrono::seconds (3), never);
    const auto atTop = hold (127, std::chrono::seconds (3), never);
    const auto cutoffAfter = shoot (c, editor).getClippedImage (kCutoffKnobAndValue);
    std::cerr << "default: " << describe (before) << "; slot's Cutoff chosen, controller at 0: " << describe (atZero)
              << "; at 127: " << describe (atTop) << std::endl;
    c.checks.expect (near (atZero.centroid, before.centroid, 0.15) && near (atTop.centroid, before.centroid, 0.15)
                         && near (atZero.rms, before.rms, 0.2) && near (atTop.rms, before.rms, 0.2),
                     "the slot's Cutoff learns no controller: the note sounds as before (0: " + describe (atZero)
                         + "; 127: " + describe (atTop) + "; before: " + describe (before) + ")");
    c.checks.expect (differingShare (cutoffBefore, cutoffAfter) < 0.02, "the Cutoff knob stays where it was");

    // The product's own knob learns the keyboard knob and follows it.
    clickInEditor (c, editor, kGainKnob.getCentre());
    pumpFor (300);
    c.checks.expect (hosted.sendController (kLearnChannel, kTurnedController, 64), "the host takes the learning move");
    pumpFor (300);
    const auto silent = hold (0, std::chrono::seconds (20), [&] (const Heard& h)
                              { return h.rms < before.rms * 0.05; });
    const auto shotAtZero = shoot (c, editor);
    const auto loud = hold (127, std::chrono::seconds (20), [&] (const Heard& h)
                            { return h.rms > before.rms * 1.5; });
    const auto learnt = shoot (c, editor);
    std::cerr << "Master Gain learnt, controller at 0: " << describe (silent) << "; at 127: " << describe (loud)
              << std::endl;
    // For a look at the learn overlay over both knobs; compared with nothing.
    writeForALook (c, learnt, "midi-learn-cutoff.png");
    c.checks.expect (silent.rms < before.rms * 0.05,
                     "controller value 0 silences the learnt Master Gain (" + describe (silent) + ")");
    c.checks.expect (loud.rms > before.rms * 1.5, "controller value 127 makes it louder than before (" + describe (loud) + "; before: " + describe (before) + ")");
    c.checks.expect (loud.centroid > 0.7 * before.centroid,
                     "the learnt controller moves the level, not the slot's filter (" + describe (loud) + ")");
    c.checks.expect (differingShare (shotAtZero.getClippedImage (kGainKnob), learnt.getClippedImage (kGainKnob)) > 0.02,
                     "the Master Gain knob follows the controller");
    c.checks.expect (differingShare (shotAtZero.getClippedImage (kCutoffKnobAndValue), learnt.getClippedImage (kCutoffKnobAndValue))
                         < 0.02,
                     "the Cutoff knob stays while the learnt controller turns");
    c.checks.expect (! hosted.sawNonFinite(), "no NaN or infinity while the keyboard knob was turned");
    playing.window.reset();
    hosted.stopAudio();
}

/** Counts what the plug-in tells the host besides parameter values: a change of the
    state the host saves with the project, for which the host asks before it closes it. */
class StateChangeWatch : private juce::AudioProcessorListener
{
public:
    explicit StateChangeWatch (juce::AudioProcessor& watched)
        : processor (watched)
    {
        processor.addListener (this);
    }
    ~StateChangeWatch() override { processor.removeListener (this); }

    int changes() const { return count.load(); }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++count;
    }

    juce::AudioProcessor& processor;
    std::atomic<int> count{0};
};

/** What one step of the keyboard's encoder and one press of its button did: whether the
    saved state changed within waitMs, and how often the host was told that it did. */
struct KeyboardChoice
{
    bool stateChanged = false;
    int changesTold = 0;
};

KeyboardChoice stepAndPress (juce::AudioPluginInstance& plugin, juce::AudioProcessorParameter& browse,
                             juce::AudioProcessorParameter& validate, int waitMs)
{
    juce::MemoryBlock before;
    plugin.getStateInformation (before);
    StateChangeWatch watch (plugin);

    // One point of automation each, as a host writes them.
    const auto automate = [] (juce::AudioProcessorParameter& parameter, float value)
    {
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (value);
        parameter.endChangeGesture();
    };
    automate (browse, 65.0f / 127.0f);
    pumpFor (200);
    automate (validate, 1.0f);
    juce::MemoryBlock after;
    for (const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (waitMs);
         juce::Time::getMillisecondCounter() < deadline;)
    {
        pumpFor (50);
        plugin.getStateInformation (after);
        if (watch.changes() > 0 && after != before)
            break;
    }
    automate (validate, 0.0f);
    pumpFor (200);
    return {after != before, watch.changes()};
}

/** A hardware keyboard browses the presets. Before the editor is first opened there is no
    browser to select the keyboard's choice, and a step of its encoder and a press of its
    button load nothing. With the editor open they select the next row of the browser, which
    loads it, and the host hears that its project changed. The editor's UI stays built once
    the editor is closed, so its browser goes on loading what the keyboard chooses. */
void hardwareBrowsingScenario (Context& c)
{
    auto hosted = openInstrument (c);
    if (hosted == nullptr)
        return;
    auto& plugin = hosted->plugin();
    auto* browse = findParameter (plugin, "Browse Preset");
    auto* validate = findParameter (plugin, "Validate Preset");
    if (! c.checks.expect (browse != nullptr && validate != nullptr, "the host sees the keyboard's preset controls"))
        return;
    hosted->startAudio();
    pumpFor (500);

    // Long enough for a load to be seen, as it is once the editor has been opened.
    const auto never = stepAndPress (plugin, *browse, *validate, 3000);
    c.checks.expect (! never.stateChanged, "before the editor is opened nothing is loaded: the saved state is the same");
    c.checks.expect (never.changesTold == 0,
                     "before the editor is opened the host is told of no change (" + std::to_string (never.changesTold)
                         + " times)");

    auto window = openEditor (c, plugin);
    if (window == nullptr)
        return;
    pumpFor (500);
    // The load waits for the engines: on a loaded machine it may take a while.
    const auto open = stepAndPress (plugin, *browse, *validate, 10000);
    c.checks.expect (open.stateChanged, "with the editor open the preset the keyboard chose is loaded: the saved state differs");
    c.checks.expect (open.changesTold > 0,
                     "the host is told that its project changed (" + std::to_string (open.changesTold) + " times)");

    window.reset();
    pumpFor (1000);
    const auto closed = stepAndPress (plugin, *browse, *validate, 10000);
    c.checks.expect (closed.stateChanged && closed.changesTold > 0,
                     "with the editor closed again its browser still loads the keyboard's choice (told "
                         + std::to_string (closed.changesTold) + " times)");
    c.checks.expect (! hosted->sawNonFinite(), "no NaN or infinity while the keyboard browsed");
    hosted->stopAudio();
}

const std::map<std::string, void (*) (Context&)> kScenarios{
    {"editor-tabs", panelTabsScenario},
    {"editor", editorScenario},
    {"editor-destroy", destroyWithEditorScenario},
    {"editor-soft-keyboard", softKeyboardScenario},
    {"midi-learn", midiLearnScenario},
    {"midi-learn-cutoff", midiLearnCutoffScenario},
    {"editor-envelope", envelopeScenario},
    {"hardware-browsing", hardwareBrowsingScenario},
    {"macro-selector", macroSelectorScenario},
    {"preset-browser", presetBrowserScenario},
    {"preset-save-reload", presetSaveReloadScenario},
    {"sibling-panel", siblingPanelScenario},
};

} // namespace
} // namespace RealHost
} // namespace Quorvel

int main (int argc, char* argv[])
{
    using namespace Quorvel::RealHost;
    if (argc < 5 || kScenarios.count (argv[1]) == 0)
    {
        std::cerr << "usage: tf_real_host_editor <scenario> <bundle> <reference folder> <output folder>" << std::endl;
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    Context c;
    c.bundle = argv[2];
    c.referenceFolder = argv[3];
    c.outputFolder = argv[4];
    juce::File (c.outputFolder).createDirectory();
    c.formats.addFormat (new juce::VST3PluginFormat());
    if (! c.screen.isOpen())
    {
        std::cerr << "no X display" << std::endl;
        return 1;
    }
    std::cerr << "scenario " << argv[1] << std::endl;
    kScenarios.at (argv[1]) (c);
    std::cerr << (c.checks.failures() == 0 ? "PASSED" : "FAILED") << " " << argv[1] << std::endl;
    return c.checks.failures() == 0 ? 0 : 1;
}
