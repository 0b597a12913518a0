#pragma once

#include "TestHost/ComponentHandler.h"
#include "TestHost/HostRunLoop.h"
#include "TestHost/MessagePump.h"
#include "TestHost/TestHostApplication.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"

#include <pluginterfaces/base/smartpointer.h>

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
class BaseController;
class RuzavBaseView;
} // namespace WrapperLib

namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class SmartComponent;
}
} // namespace JuceQuorvelLib

namespace UiHarness
{
/** Interns the window-manager atoms of the X server before the toolkit reads
    them: the toolkit takes them only if they exist and a desktop window (a
    dialog) then sets properties named by atom 0. On a desktop the window
    manager has named them; on the bare X server of a test nobody has, and
    inside a plug-in no toolkit error handler forgives the bad request. False
    without a display. */
bool NameWindowManagerAtoms();

/** The real edit controller and UI builder around a UI description, driven the
    way a user drives the editor, with everything that comes out written down.

    It copies a resource set (the demo's by default) into a temporary folder
    with the given product description (the first harness of a process decides:
    a process reads its product description once), puts the given UI XML in
    place of the product's,
    initialises the controller with a test host and opens the editor. A script
    (one command a line, "#" comments) then clicks, drags, types and emits
    signals; Output() holds, in order, the host-side edits (begin/perform/end),
    every parameter change with its origin, the signals emitted by the script
    and the log lines of level warning and above. Message thread: the caller's. */
class Harness
{
public:
    struct Options
    {
        std::string resources; ///< the resource set to copy; the demo's when empty
        std::string description; ///< replaces tonefield2.xml when set
        std::string ui; ///< replaces tonefield2_gui.xml when set
        /** Files copied into the resource set before the UI is built: (file, name inside the set). */
        std::vector<std::pair<std::string, std::string>> files = {};
    };

    explicit Harness (const Options& options);
    ~Harness();

    /** Whether the controller started and the editor was built. */
    bool IsReady() const { return mReady; }

    /** Puts the reference synthesiser into slot 1 with its panel, as choosing it
        there does. There is no processor here, so no preset load brings the
        panel: it is built as that load would build it. */
    void ShowSynthesiserInSlot1();

    /** Runs one command; false (and a line in the output) when it failed.
        Commands:
          click <component>              mouse down and up in its centre
          drag <component> <dx> <dy> [ctrl] [shift] [right] [steps <n>]
                                         a drag from its centre (left button
                                         unless right), with those keys held,
                                         in n equal moves (4 unless given)
          doubleclick <component> [ctrl] two clicks in its centre, then the double click
          type <component> <text>        types into its open value editor and presses Return
          key <component> <character>    a key press sent to it
          signal <component> <name> [n]  emits its signal (no argument or one int)
          slot <element or action> <name> [<n>...]
                                         calls its slot with int (or int, float) arguments
          host <parameter> <value>       the host sets a parameter (normalised)
          param <parameter> <value>      the plug-in side sets any parameter (normalised)
          data <parameter> <f> [<f>...]  the plug-in side sets a data parameter to those floats
          show <component>               writes its text, text colour, visibility and size
          wait <ms>                      lets messages and timers run
          png <file>                     writes what the editor shows
          file <path>                    the file the next file chooser answers ("" cancels)
          menu <toolbar> <id> [answers]  chooses a menu id of a MIDI configuration toolbar;
                                         each answer acts in turn on the dialog it opens:
                                         type:<text> (entry, then Return), ok, cancel,
                                         escape, close, overwrite
          assign <component> <param>     shows the MIDI-assign dialog for param beside the
                                         component, as the controller does in learn mode
          assigned <param>               writes the assign dialog's texts for param
          choose <id>                    the next pop-up menu answers item id (0: dismissed)
          keys <component> <text>        types into its text editor key by key, as a user does
          key <component> return|escape  Return or Escape into its text editor
          hover <component>              the mouse comes to rest on it
          leave <component>              the mouse leaves it
          escape <component>             Escape pressed while it has the focus
                                         ("escape <name>: used" or "passed on")
        Feedback widgets (level meters, ribbon, wave drawer, file navigator):
          press <component> <x> <y> [ctrl] [shift]
                                         mouse down and up at a point inside it
          drag-from <component> <x> <y> <dx> <dy> [ctrl] [shift]
                                         a drag from a point inside it, in 4 equal moves
          tick <component> [n]           n periods of its timer pass (1 unless given)
        The desktop's file chooser answers what "file" set, for any widget that asks.
        A change of a data parameter ends with " data " and its first bytes in hexadecimal.
        Every pop-up menu is written down ("menu <header>: <id> <text> [ticked] [disabled], ...")
        and answered at once, as nobody can click a real menu in a script. */
    bool Run (const std::string& command);

    /** Runs every line of a script; false when any command failed. */
    bool RunScript (std::istream& script);

    /** Lets messages and timers run until condition() holds or timeout has
        passed, collecting host calls and log lines as a command does; answers
        condition(). What a timer does in its own time is waited for this way,
        never through a fixed window, which a slow build overruns. */
    bool WaitUntil (const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = TestSupport::kWaitLimit);

    /** What a script run added to the output, and whether every command succeeded. */
    struct Added
    {
        bool ok;
        std::string lines; ///< one event a line, each ended by a newline
    };

    /** Runs every line of a script text and answers what it added. */
    Added RunAdding (const std::string& script);

    /** The output from line `from` on, each line ended by a newline. */
    std::string Transcript (std::size_t from = 0) const;

    /** What came out so far, one event a line. */
    const std::vector<std::string>& Output() const { return mOutput; }

    JuceQuorvelLib::DeclarativeUI::SmartComponent* Find (const std::string& name) const;

    /** The element of that name as the widget class a scenario expects; throws when there is none. */
    template <class Widget>
    Widget& FindAs (const std::string& name) const
    {
        auto* found = dynamic_cast<Widget*> (Find (name));
        if (found == nullptr)
            throw std::runtime_error ("no widget " + name);
        return *found;
    }
    WrapperLib::BaseController& Controller() { return *mController; }
    WrapperLib::RuzavBaseView& View() { return *mView; }

private:
    class ChangeRecorder;
    class MenuRecorder;

    void collectHostCalls();
    void collectLog();

    bool mAtomsNamed = NameWindowManagerAtoms();
    TestSupport::LogCapture mLog;
    TestHost::HostRunLoop mRunLoop;
    TestHost::MessagePump mPump{&mRunLoop};
    TestHost::TestHostApplication mHostApplication;
    TestHost::ComponentHandler mHandler;
    Steinberg::IPtr<WrapperLib::BaseController> mController;
    Steinberg::IPtr<WrapperLib::RuzavBaseView> mView;
    std::unique_ptr<ChangeRecorder> mRecorder;
    std::unique_ptr<MenuRecorder> mMenus;
    std::vector<std::string> mOutput;
    std::size_t mHostCallsSeen = 0;
    std::size_t mLogLinesSeen = 0;
    bool mReady = false;
    std::string mNextFile;
    // Feedback widgets: the file chooser that answers mNextFile (declared after it).
    class ChooserAnswer;
    std::unique_ptr<ChooserAnswer> mChooser;
};

// Picture checks shared by the scenarios.

/** Renders the editor to renderPath and compares the picture with the PNG at
    referencePath, within a tolerance for font rendering; a mismatching picture
    is kept at keptPath. A picture that could not be rendered does not match,
    and the message then holds the transcript. */
TestSupport::ImageCompare::Result CompareEditorPicture (Harness& harness, const std::string& renderPath,
                                                        const std::string& referencePath, const std::string& keptPath);

} // namespace UiHarness
} // namespace Quorvel
