/*
 * Drives the plug-in's editor from one-line text commands and keeps a transcript of what followed.
 * The constructor prepares the resource files, starts the controller against a test host and opens
 * the editor; Run then turns a line into mouse, key, signal, slot or parameter calls on a
 * component found by name. The recorders for parameter changes and menus append to the same
 * mOutput as the commands, so those lines stand in the order things happened. Host calls and log
 * lines are gathered after a command's pending messages have run. A command that fails returns
 * false, usually with an "error:" line.
 */
#include "UiHarness/UiHarness.h"

#include "GUI/Editor/RuzavBaseView.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "GUI/Editor/RuzavViewComp.h"
#include "Params/BaseParameter.h"
#include "Params/IParamListener.h"
#include "Params/ParamValue.h"
#include "Resources.h"
#include "TonefieldController.h"
#include "Controller/BaseController.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "dialogs/FileChooserRunner.h"
#include "widgets/containers/PopupMenuRunner.h"
#include "dialogs/OkCancelDialog.h"
#include "dialogs/ParamMidiAssignDialog.h"
#include "widgets/containers/QuorvelToolbarMidiConfig.h"

#include <boost/any.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <map>
#include <sstream>

namespace Quorvel
{
namespace UiHarness
{
using JuceQuorvelLib::DeclarativeUI::SignalInfo;
using JuceQuorvelLib::DeclarativeUI::SignalOf;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;
using WrapperLib::BaseController;

/** Writes every change of the product's parameters with its origin. */
class Harness::ChangeRecorder : public WrapperLib::IParamListener
{
public:
    // Registers with the controller's parameters by plain pointer, so the recorder has to be
    // destroyed while the controller is still alive.
    ChangeRecorder (BaseController& controller, std::vector<std::string>& output)
        : mController (controller)
        , mOutput (output)
    {
        auto& proxy = controller.GetInstrumentParamDescProxy();
        for (std::uint32_t i = 0; i < proxy.GetVstParametersSize (0); ++i)
            mIds.push_back (i);
        // Internal parameters are numbered from 0 again and told apart by the top bit: internal
        // index 3 becomes id 0x80000003.
        for (std::uint32_t i = 0; i < proxy.GetInternalParametersSize (0); ++i)
            mIds.push_back (i | 0x80000000u);
        for (const auto id : mIds)
            if (auto* parameter = controller.GetBaseParameter (id))
                parameter->AddListener (this);
    }

    ~ChangeRecorder() override
    {
        // Looks each parameter up again instead of keeping pointers; an id without a parameter is
        // skipped here just as in the constructor.
        for (const auto id : mIds)
            if (auto* parameter = mController.GetBaseParameter (id))
                parameter->RemoveListener (this);
    }

    // Builds one line per notification, such as "change Level = 0.5 origin 1". A value that is not
    // a float shows its size in place of the number, followed by its first bytes.
    void ParamChangedNotification (std::uint32_t paramId, const WrapperLib::ParamValue& value,
                                   WrapperLib::ControllerId origin) override
    {
        std::ostringstream line;
        line << "change " << mController.GetParamName (static_cast<int> (paramId)) << " = ";
        if (value.GetType() == WrapperLib::kType_Float)
            line << value.GetFloat();
        else
            line << "<" << value.GetDataSize() << " bytes>";
        line << " origin " << static_cast<std::uint32_t> (origin);
        // The first bytes of a data block, so that a script can check what was stored.
        if (value.GetType() != WrapperLib::kType_Float && value.GetData() != nullptr && value.GetDataSize() > 0)
        {
            const auto* bytes = static_cast<const std::uint8_t*> (value.GetData());
            line << " data";
            for (std::size_t i = 0; i < std::min<std::size_t> (value.GetDataSize(), 32); ++i)
                line << (i == 0 ? " " : ".") << std::hex << std::setw (2) << std::setfill ('0')
                     << static_cast<unsigned> (bytes[i]) << std::dec;
        }
        mOutput.push_back (line.str());
    }

private:
    BaseController& mController;
    std::vector<std::string>& mOutput;
    std::vector<std::uint32_t> mIds;
};

/** Answers every pop-up menu at once with the queued choice and writes down what it offered. */
class Harness::MenuRecorder : public JuceQuorvelLib::IPopupMenuRunner
{
public:
    explicit MenuRecorder (std::vector<std::string>& output)
        : mOutput (output)
    {
    }

    // Returns at once without putting a menu on the screen, so code that waits for a choice
    // carries on within the same command.
    int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        std::string header, entries;
        // Walks the top level only; entries of submenus are not listed. With several section
        // headers the last one names the menu.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSectionHeader)
            {
                header = item.text.toStdString();
                continue;
            }
            // An entry reads like "3 Sine [ticked]" and is joined to the next by a comma. Items
            // drawn by a custom component are listed under that component's name.
            entries += (entries.empty() ? "" : ", ") + std::to_string (item.itemID) + " "
                + (item.customComponent != nullptr ? item.customComponent->getName() : item.text).toStdString()
                + (item.isTicked ? " [ticked]" : "") + (item.isEnabled ? "" : " [disabled]");
        }
        mOutput.push_back ("menu " + header + ": " + entries);
        // The queued answer serves one menu only. Afterwards it is 0 again, which JUCE uses for a
        // menu dismissed without a choice, so an unexpected second menu picks nothing.
        const int answer = mAnswer;
        mAnswer = 0;
        return answer;
    }

    // Set by the "choose" command, which must therefore come before the command that opens the
    // menu.
    int mAnswer = 0;

private:
    std::vector<std::string>& mOutput;
    // Declared last, so that the answer and the output reference are ready before a menu can reach
    // this object, and the override ends before they go.
    JuceQuorvelLib::PopupMenuSeam::ScopedOverride mSeam{*this};
};

namespace
{
/** The text editor a text box shows, or null. */
juce::TextEditor* editorOf (juce::Component& component)
{
    // Looks at direct children only and takes the first text editor, whether or not it is visible.
    for (auto* child : component.getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            return editor;
    return nullptr;
}

// The folder is fixed by the build. Without that definition the path is empty, and the copy in
// processResources fails with a message unless the options name a folder.
std::string demoResources()
{
#ifdef TF_UI_HARNESS_RESOURCES
    return TF_UI_HARNESS_RESOURCES;
#else
    return {};
#endif
}

/** The resource set of this process: the product description is read once per
    process (the engine tables are shared), so every harness of a process uses
    the copy the first one made, with the first one's description. */
std::string processResources (const Harness::Options& options, std::string& problem)
{
    namespace fs = std::filesystem;
    // Static, so the folder stays until the process ends and later harnesses can go on using the
    // path.
    static TestSupport::TemporaryFolder folder;
    static std::string made;
    if (! made.empty())
        return made;
    const auto source = options.resources.empty() ? demoResources() : options.resources;
    const auto resources = fs::path (folder.path()) / "resources";
    // One error code serves all the copies: each step runs only if the ones before it succeeded,
    // and the first failure is the one reported.
    std::error_code error;
    fs::copy (source, resources, fs::copy_options::recursive, error);
    if (! error && ! options.description.empty())
        fs::copy_file (options.description, resources / "tonefield2.xml", fs::copy_options::overwrite_existing, error);
    // Keeps an untouched copy of the UI description, because each harness writes its own choice
    // over tonefield2_gui.xml. Without it, a harness with default options would inherit the
    // description of the one before.
    if (! error)
        fs::copy_file (resources / "tonefield2_gui.xml", resources / "tonefield2_gui.xml.shipped", error);
    if (error)
    {
        problem = "cannot prepare the resources from " + source + ": " + error.message();
        return {};
    }
    // Set only when every copy has succeeded, so after a failure the next harness tries again
    // instead of using half a folder.
    made = resources.string();
    return made;
}

/** The OK/Cancel dialog showing modally now, or null. */
JuceQuorvelLib::OkCancelDialog* showingDialog()
{
    // Index 0 is the modal component in front. Both the window and its content must be of the
    // expected type; any other modal window counts as no dialog.
    auto* window = dynamic_cast<juce::DialogWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    return window != nullptr ? dynamic_cast<JuceQuorvelLib::OkCancelDialog*> (window->getContentComponent()) : nullptr;
}

/** Acts the answers in turn on the dialog that shows. An answer that needs
    what an earlier one brings about (the "Overwrite" button appears once OK was
    refused) waits for it through later messages, a bounded number of times. */
void answerDialogs (std::vector<std::string> answers, std::vector<std::string>& output, int patience = 500)
{
    if (answers.empty())
        return;
    // Posted as a message so that it runs inside the dialog's own modal loop, when the caller may
    // be stuck waiting for that dialog. The lambda owns its copy of the answers, but output is
    // held by reference and must outlive the queued messages.
    juce::MessageManager::callAsync ([answers, &output, patience]() mutable
                                     {
                                         auto* dialog = showingDialog();
                                         const auto answer = answers.front();
                                         // "overwrite" needs a third button; the other answers
                                         // need only a dialog.
                                         const bool ready = dialog != nullptr
                                                         && (answer != "overwrite" || dialog->GetTextButtonCount() > 2);
                                         // Posts itself again with one try fewer. When the tries
                                         // are used up it goes on unready: with no dialog that
                                         // gives an error line, and "overwrite" without its button
                                         // falls through to "cannot answer".
                                         if (! ready && patience > 0)
                                         {
                                             answerDialogs (answers, output, patience - 1);
                                             return;
                                         }
                                         answers.erase (answers.begin());
                                         if (dialog == nullptr)
                                         {
                                             output.push_back ("error: no dialog for " + answer);
                                             return;
                                         }
                                         output.push_back ("dialog " + dialog->getName().toStdString() + " " + answer);
                                         // The search is tied to position 0, so this tests for a
                                         // prefix. "type:My map" enters "My map", and the Return
                                         // key then commits it as a user would.
                                         if (answer.rfind ("type:", 0) == 0 && dialog->GetTextEntry (0) != nullptr)
                                         {
                                             dialog->GetTextEntry (0)->setText (answer.substr (5), true);
                                             dialog->GetTextEntry (0)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
                                         }
                                         else if (answer == "ok")
                                             dialog->GetOkButton()->triggerClick();
                                         else if (answer == "cancel")
                                             dialog->GetCancelButton()->triggerClick();
                                         else if (answer == "escape")
                                             static_cast<juce::Component*> (dialog->GetWindow())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
                                         else if (answer == "close")
                                             dialog->GetWindow()->closeButtonPressed();
                                         else if (answer == "overwrite" && dialog->GetTextButtonCount() > 2)
                                             dialog->GetTextButton (dialog->GetTextButtonCount() - 1)->triggerClick();
                                         else
                                         {
                                             // Closes the dialog, since a modal loop left
                                             // unanswered would hold up the script. The remaining
                                             // answers are dropped.
                                             output.push_back ("error: cannot answer " + answer);
                                             dialog->GetWindow()->closeButtonPressed();
                                             return;
                                         }
                                         // The next answer travels in a message of its own, so the
                                         // dialog can handle this one first, and it starts with
                                         // the full number of tries again.
                                         answerDialogs (answers, output); });
}

// Both points are in the target's own coordinates, because target is passed as event component and
// originator alike. The event counts as a drag as soon as at differs from start.
juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> start, juce::Point<float> at,
                             juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, start, now, 1, at != start);
}
} // namespace

//==============================================================================
// Feedback widgets: the desktop's file chooser, answered by the script.

/** Answers every file chooser with the path the script's "file" command set,
    while the harness lives. */
class Harness::ChooserAnswer : public JuceQuorvelLib::IFileChooserRunner
{
public:
    // Holds a reference to the harness's next path, not a copy, so a later "file" command takes
    // effect without installing anything again.
    explicit ChooserAnswer (const std::string& next)
        : mNext (next)
    {
    }
    // Ignores what was asked for and returns the path as it stands, which is empty until a script
    // has set one.
    std::string Choose (const std::string&, const juce::File&, const std::string&, bool) override { return mNext; }

private:
    const std::string& mNext;
    JuceQuorvelLib::FileChooserSeam::ScopedOverride mInstalled{*this};
};

// Each failed step writes an "error:" line and returns early, so later members may stay null and
// the other methods have to allow for that. mReady gets its value only on the last line.
Harness::Harness (const Options& options)
    : mLog (TestSupport::LogCapture::Attach::toLogger)
    , mMenus (std::make_unique<MenuRecorder> (mOutput))
    , mChooser (std::make_unique<ChooserAnswer> (mNextFile))
{
    namespace fs = std::filesystem;
    std::string problem;
    const auto resources = fs::path (processResources (options, problem));
    if (! problem.empty())
    {
        mOutput.push_back ("error: " + problem);
        return;
    }
    // The UI description is read at every build: each harness puts its own in place.
    std::error_code error;
    // Without a UI description in the options, the untouched copy saved by processResources is put
    // back.
    const auto ui = options.ui.empty() ? resources / "tonefield2_gui.xml.shipped" : fs::path (options.ui);
    fs::copy_file (ui, resources / "tonefield2_gui.xml", fs::copy_options::overwrite_existing, error);
    if (error)
    {
        mOutput.push_back ("error: cannot place the UI description " + ui.string() + ": " + error.message());
        return;
    }

    for (const auto& [file, name] : options.files)
    {
        // A name may contain folders, such as "bitmap/knob.png". An error from making them is
        // replaced by the result of the copy, which fails too when its folder is missing.
        fs::create_directories ((resources / name).parent_path(), error);
        fs::copy_file (file, resources / name, fs::copy_options::overwrite_existing, error);
        if (error)
        {
            mOutput.push_back ("error: cannot copy " + file + " into the resources: " + error.message());
            return;
        }
    }

    // Set before the controller is created, so that what it loads comes from the prepared copy.
    CSingleton<Resources>::getInstance()->SetResourcesFolder (resources.string());
    mHostApplication.setRunLoop (&mRunLoop);
    // owned() takes over the reference that new already holds, without adding a second one.
    mController = Steinberg::owned (new Tonefield::TonefieldController ("tonefield2"));
    if (mController->initialize (&mHostApplication) != Steinberg::kResultOk)
    {
        mOutput.push_back ("error: the controller did not start");
        collectLog();
        return;
    }
    // Connected before the view is created, so that edits made while the editor opens are caught
    // as well.
    mController->setComponentHandler (&mHandler);
    mView = Steinberg::owned (dynamic_cast<WrapperLib::RuzavBaseView*> (mController->createView ("editor")));
    if (mView == nullptr)
    {
        mOutput.push_back ("error: no editor");
        collectLog();
        return;
    }
    // Attached only once the view exists: parameter changes made while it was being created are
    // not in the transcript, while those made during the wait that follows are.
    mRecorder = std::make_unique<ChangeRecorder> (*mController, mOutput);
    mPump.runFor (20);
    // A failed build still writes this line and keeps the view, so commands can be run on what is
    // there, but mReady becomes false.
    mOutput.push_back (std::string ("editor ") + std::to_string (mView->GetComponent().getWidth()) + " x "
                       + std::to_string (mView->GetComponent().getHeight()) + (mView->IsGuiBuilt() ? "" : " (build failed)"));
    collectLog();
    mReady = mView->IsGuiBuilt();
}

Harness::~Harness()
{
    // The order matters: the recorder takes its listeners off through the controller, and the view
    // is released before the controller terminates.
    mRecorder.reset();
    mView = nullptr;
    // Null when the constructor gave up before creating the controller.
    if (mController != nullptr)
    {
        mController->setComponentHandler (nullptr);
        mController->terminate();
    }
    // Runs the messages left over from closing while the harness's members still exist.
    mPump.runPending();
}

// The root is compared separately because GetChild is asked about what lies below it. Null means
// either no view yet or no such name.
SmartComponent* Harness::Find (const std::string& name) const
{
    if (mController == nullptr || mController->GetViewComp() == nullptr)
        return nullptr;
    auto* root = mController->GetViewComp();
    return root->getName().toStdString() == name ? root : root->GetChild (name, true, 0);
}

// Needs a harness whose controller has started, since the pointer is used unchecked.
void Harness::ShowSynthesiserInSlot1()
{
    mController->NotifySlotChanged (1, JuceQuorvelLib::InstrumentId (2));
    Run ("wait 50");
    // Builds the slot's interface by name only if the notification has not already given the slot
    // a folder; the waits let posted work finish before each look.
    if (mController->GetGuiInstrumentFolderName (1).empty())
        mController->BuildSlotUI (1, "Corvasse V3");
    Run ("wait 20");
}

// Takes one command: a verb, then its words. Blank lines and lines starting with # succeed without
// doing anything, even when there is no editor.
bool Harness::Run (const std::string& command)
{
    std::istringstream words (command);
    std::string verb;
    words >> verb;
    if (verb.empty() || verb[0] == '#')
        return true;
    if (mView == nullptr)
    {
        mOutput.push_back ("error: no editor for: " + command);
        return false;
    }

    // Reads the next word as a component name, in quotes if it contains spaces. The word is used
    // up even when nothing is found, so the words after it can still be read, and the error line
    // is already written when null comes back.
    const auto component = [&]() -> SmartComponent*
    {
        std::string name;
        words >> std::quoted (name);
        auto* found = Find (name);
        if (found == nullptr)
            mOutput.push_back ("error: no component \"" + name + "\"");
        return found;
    };

    bool ok = true;
    if (verb == "click" || verb == "drag" || verb == "doubleclick")
    {
        auto* target = component();
        int dx = 0, dy = 0;
        if (verb == "drag")
            words >> dx >> dy;
        int keys = 0;
        int button = juce::ModifierKeys::leftButtonModifier;
        int steps = 4;
        // A missing component is dealt with only after this loop, so a line with a wrong name and
        // a wrong key reports both.
        for (std::string key; words >> key;)
        {
            // "steps 8" sets the number of drag events. A missing number or one outside 1 to 1000
            // drops through to the unknown key error below.
            if (key == "steps" && verb == "drag" && (words >> steps) && steps >= 1 && steps <= 1000)
                continue;
            if (key == "ctrl")
                keys |= juce::ModifierKeys::ctrlModifier;
            else if (key == "shift")
                keys |= juce::ModifierKeys::shiftModifier;
            else if (key == "right")
                button = juce::ModifierKeys::rightButtonModifier;
            else
            {
                mOutput.push_back ("error: unknown key " + key + " in: " + command);
                return false;
            }
        }
        if (target == nullptr)
            return false;
        // These verbs act on the centre of the component; "press" and "drag-from" take a point
        // instead.
        const auto start = target->getLocalBounds().getCentre().toFloat();
        const auto end = start.translated (static_cast<float> (dx), static_cast<float> (dy));
        const juce::ModifierKeys held (keys | button);
        target->mouseDown (mouseEvent (*target, start, start, held));
        // The path is cut into equal parts: a drag by 0 -40 in 4 steps moves to -10, -20, -30 and
        // -40 from the start, so the last event lies exactly on the end point.
        if (verb == "drag")
            for (int step = 1; step <= steps; ++step)
                target->mouseDrag (mouseEvent (*target, start,
                                               start + (end - start) * (static_cast<float> (step) / static_cast<float> (steps)),
                                               held));
        // As the toolkit does, the release carries the button that was released.
        target->mouseUp (mouseEvent (*target, start, end, held));
        if (verb == "doubleclick")
        {
            // The toolkit's order: the second press and release, then the double click.
            mPump.runPending();
            target->mouseDown (mouseEvent (*target, start, start, held));
            target->mouseUp (mouseEvent (*target, start, start, held));
            target->mouseDoubleClick (mouseEvent (*target, start, start, held));
        }
    }
    else if (verb == "type")
    {
        auto* target = component();
        std::string text;
        words >> std::quoted (text);
        if (target == nullptr)
            return false;
        juce::TextEditor* editor = nullptr;
        // Only visible editors count, and the last one found wins; a hidden editor left over from
        // earlier is passed over.
        for (auto* child : target->getChildren())
            if (auto* candidate = dynamic_cast<juce::TextEditor*> (child); candidate != nullptr && candidate->isVisible())
                editor = candidate;
        if (editor == nullptr)
        {
            mOutput.push_back ("error: no open value editor on " + target->getName().toStdString());
            return false;
        }
        // Replaces the whole text, and the Return key then commits it through the editor's normal
        // path.
        editor->setText (text);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }
    else if (verb == "key")
    {
        auto* target = component();
        std::string key;
        words >> key;
        if (target == nullptr || key.empty())
            return false;
        // "return" and "escape" go to the text editor inside the component. Any other word goes to
        // the component itself, and only its first character is sent.
        if (key == "return" || key == "escape")
        {
            auto* editor = editorOf (*target);
            if (editor == nullptr)
            {
                mOutput.push_back ("error: no text editor in " + target->getName().toStdString());
                return false;
            }
            editor->keyPressed (juce::KeyPress (key == "return" ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
        }
        else
            target->keyPressed (juce::KeyPress (static_cast<int> (key[0]), juce::ModifierKeys(), static_cast<juce::juce_wchar> (key[0])));
    }
    else if (verb == "keys")
    {
        auto* target = component();
        std::string text;
        words >> std::quoted (text);
        // An unknown component also ends here, so it leaves two error lines.
        auto* editor = target != nullptr ? editorOf (*target) : nullptr;
        if (editor == nullptr)
        {
            mOutput.push_back ("error: no text editor to type into");
            return false;
        }
        // Sends one key press per character and no Return: the text stays uncommitted until a
        // "key" command sends one.
        for (const char c : text)
            editor->keyPressed (juce::KeyPress (static_cast<int> (c), juce::ModifierKeys(), static_cast<juce::juce_wchar> (c)));
    }
    else if (verb == "choose")
    {
        // Only stores the choice; the next menu that opens uses it up.
        words >> mMenus->mAnswer;
    }
    else if (verb == "signal")
    {
        auto* target = component();
        std::string name;
        words >> name;
        SignalInfo info;
        if (target == nullptr || ! target->GetSignal (name, info))
        {
            mOutput.push_back ("error: no signal " + name);
            return false;
        }
        int argument = 0;
        // Whether a number could be read decides which signature is tried: "signal Knob Changed 3"
        // emits with an int, the same line without the 3 emits with nothing.
        const bool withArgument = static_cast<bool> (words >> argument);
        // Written before emitting, so that the changes the signal causes appear below it.
        mOutput.push_back ("signal " + target->getName().toStdString() + "." + name
                           + (withArgument ? " " + std::to_string (argument) : ""));
        try
        {
            // The cast needs the exact signal type. With another signature it throws before
            // anything is emitted, and the command reports an error.
            if (withArgument)
                (*boost::any_cast<SignalOf<void (int)>*> (info.value)) (argument);
            else
                (*boost::any_cast<SignalOf<void()>*> (info.value))();
        }
        catch (const boost::bad_any_cast&)
        {
            mOutput.push_back ("error: signal " + name + " takes other arguments");
            ok = false;
        }
    }
    else if (verb == "slot")
    {
        // Actions have slots but no place in the component tree: the builder
        // knows them by title.
        std::string name, slotName;
        words >> std::quoted (name) >> slotName;
        // A component of that name is preferred; the builder is asked only when there is none.
        JuceQuorvelLib::DeclarativeUI::Slots* slots = Find (name);
        if (slots == nullptr && mView->GetBuilder() != nullptr)
            slots = dynamic_cast<JuceQuorvelLib::DeclarativeUI::Slots*> (mView->GetBuilder()->GetComponentListener (name));
        SignalInfo info;
        if (slots == nullptr || ! slots->GetSlot (slotName, info))
        {
            mOutput.push_back ("error: no slot " + slotName + " on \"" + name + "\"");
            return false;
        }
        std::vector<std::string> arguments;
        std::string all;
        // Kept as text for now, because how each word is to be read depends on the slot's type,
        // checked below.
        for (std::string argument; words >> argument;)
        {
            arguments.push_back (argument);
            all += " " + argument;
        }
        mOutput.push_back ("slot " + name + "." + slotName + all);
        using JuceQuorvelLib::DeclarativeUI::FunctionType;
        // The number of arguments for each supported type. A type that is not listed is refused
        // along with a wrong count, so a new type needs a line here and a case in the switch.
        const std::map<FunctionType, std::size_t> counts{{JuceQuorvelLib::DeclarativeUI::e_void_void, 0},
                                                         {JuceQuorvelLib::DeclarativeUI::e_void_int, 1},
                                                         {JuceQuorvelLib::DeclarativeUI::e_void_int_int, 2},
                                                         {JuceQuorvelLib::DeclarativeUI::e_void_int_float, 2}};
        const auto count = counts.find (info.type);
        if (count == counts.end() || count->second != arguments.size())
        {
            mOutput.push_back ("error: slot " + slotName + " takes other arguments");
            return false;
        }
        try
        {
            switch (info.type)
            {
                case JuceQuorvelLib::DeclarativeUI::e_void_void:
                    boost::any_cast<std::function<void()>> (info.value)();
                    break;
                case JuceQuorvelLib::DeclarativeUI::e_void_int:
                    boost::any_cast<std::function<void (int)>> (info.value) (std::stoi (arguments[0]));
                    break;
                case JuceQuorvelLib::DeclarativeUI::e_void_int_int:
                    boost::any_cast<std::function<void (int, int)>> (info.value) (std::stoi (arguments[0]),
                                                                                  std::stoi (arguments[1]));
                    break;
                // Only e_void_int_float can get here, as the table above has let no other type
                // through.
                default:
                    boost::any_cast<std::function<void (int, float)>> (info.value) (std::stoi (arguments[0]),
                                                                                    std::stof (arguments[1]));
                    break;
            }
        }
        catch (const std::exception& error)
        {
            mOutput.push_back ("error: slot " + slotName + ": " + error.what());
            ok = false;
        }
    }
    else if (verb == "host")
    {
        std::string name;
        double value = 0.0;
        words >> std::quoted (name) >> value;
        const auto id = mController->GetSlotParamIdFromName (0, name);
        // All bits set is the answer for an unknown name.
        if (id == 0xFFFFFFFFu)
        {
            mOutput.push_back ("error: no parameter " + name);
            return false;
        }
        // Goes through the entry point a VST3 host uses, so the value is the normalised one from 0
        // to 1.
        mController->setParamNormalized (id, value);
    }
    else if (verb == "file")
    {
        // Stays in force for each later chooser until another "file" command replaces it.
        words >> std::quoted (mNextFile);
    }
    else if (verb == "menu")
    {
        auto* toolbar = dynamic_cast<JuceQuorvelLib::QuorvelToolbarMidiConfig*> (component());
        int id = 0;
        words >> id;
        std::vector<std::string> answers;
        for (std::string answer; words >> answer;)
            answers.push_back (answer);
        if (toolbar == nullptr)
            return false;
        // Replaces the pop-up by a function that returns the wanted id at once, so no menu opens.
        toolbar->SetMenuShower ([id] (juce::PopupMenu&, juce::Component&, int)
                                { return id; });
        // Copied by value because the function stays with the toolbar after this command, and a
        // later "file" command must not alter it.
        const auto file = mNextFile;
        toolbar->SetFileAsker ([file] (bool, const juce::String&, const juce::String&)
                               { return file.empty() ? juce::File() : juce::File (file); });
        // Queued before the click: the handler may open a modal dialog and not return until it has
        // been answered.
        answerDialogs (answers, mOutput);
        const int result = toolbar->onMidiConfigsButtonClicked();
        mOutput.push_back ("menu " + toolbar->getName().toStdString() + " " + std::to_string (id) + " answered "
                           + std::to_string (result));
    }
    else if (verb == "assign" || verb == "assigned")
    {
        // "assign" names a component and then a parameter and opens the dialog for them.
        // "assigned" names only the parameter and refreshes the dialog where it is.
        SmartComponent* target = verb == "assign" ? component() : nullptr;
        std::string name;
        words >> std::quoted (name);
        const auto id = mController->GetSlotParamIdFromName (0, name);
        auto* builder = mController->GetMainUIBuilder();
        auto* dialog = builder != nullptr ? dynamic_cast<JuceQuorvelLib::ParamMidiAssignDialog*> (builder->GetMidiAssignDialog())
                                          : nullptr;
        if ((verb == "assign" && target == nullptr) || id == 0xFFFFFFFFu || dialog == nullptr)
        {
            mOutput.push_back ("error: no assign dialog or parameter " + name);
            return false;
        }
        if (target != nullptr)
            mController->ShowParamMidiConfigDialog (id, target);
        else
        {
            dialog->SetParamId (id);
            dialog->Update();
        }
        mOutput.push_back ("assign dialog " + name + (dialog->isVisible() ? " shown" : " hidden") + " at "
                           + dialog->getPosition().toString().toStdString() + ": "
                           + dialog->GetStatusLabel().getText().toStdString() + " "
                           + dialog->GetAssignmentLabel().getText().toStdString());
    }
    else if (verb == "param" || verb == "data")
    {
        // Internal parameters are not the host's to set: these come from the
        // plug-in side, as an engine's or a preset's values would.
        std::string name;
        words >> std::quoted (name);
        const auto id = mController->GetSlotParamIdFromName (0, name);
        if (id == 0xFFFFFFFFu)
        {
            mOutput.push_back ("error: no parameter " + name);
            return false;
        }
        WrapperLib::ParamValue value;
        if (verb == "param")
        {
            float number = 0.0f;
            words >> number;
            value = WrapperLib::ParamValue (number);
        }
        else
        {
            std::vector<float> floats;
            // Reads numbers until the first word that is not one. Two numbers make a block of 8
            // bytes, which the recorder then shows as "<8 bytes>" with its hex digits.
            for (float number = 0.0f; words >> number;)
                floats.push_back (number);
            value.InitData (floats.size() * sizeof (float));
            // With no numbers the block is empty and there is nothing to copy.
            if (! floats.empty())
                std::memcpy (value.GetMutableData(), floats.data(), floats.size() * sizeof (float));
        }
        // Its answer is also false when the processor, which the harness does
        // not connect, was not told: the "change" lines show what landed.
        mController->SetParamFromX (WrapperLib::kControllerIdPlugIn, id, value);
    }
    else if (verb == "show")
    {
        auto* target = component();
        if (target == nullptr)
            return false;
        // The colour is written with its alpha, so opaque white reads FFFFFFFF.
        mOutput.push_back ("show " + target->getName().toStdString() + ": \"" + target->GetText() + "\" colour "
                           + target->GetTextColour().toDisplayString (true).toStdString() + " "
                           + (target->isVisible() ? "shown " : "hidden ") + std::to_string (target->getWidth()) + " x "
                           + std::to_string (target->getHeight()));
    }
    else if (verb == "wait")
    {
        // Without a number the wait is 0 ms.
        int ms = 0;
        words >> ms;
        mPump.runFor (ms);
    }
    else if (verb == "png")
    {
        std::string file;
        words >> std::quoted (file);
        auto& view = mView->GetComponent();
        const auto image = view.createComponentSnapshot (view.getLocalBounds());
        juce::File out (file);
        // A JUCE output stream appends to a file that already exists, so an older picture has to
        // be removed first.
        out.deleteFile();
        juce::FileOutputStream stream (out);
        ok = stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
        mOutput.push_back (ok ? "png " + file : "error: cannot write " + file);
    }
    // Overlays and tooltips: the mouse resting on an element and leaving it,
    // and Escape pressed while an element has the focus.
    else if (verb == "hover" || verb == "leave" || verb == "escape")
    {
        auto* target = component();
        if (target == nullptr)
            return false;
        // The events carry no modifiers, as the mouse only rests there with no button held.
        const auto centre = target->getLocalBounds().getCentre().toFloat();
        if (verb == "hover")
            target->mouseEnter (mouseEvent (*target, centre, centre, juce::ModifierKeys()));
        else if (verb == "leave")
            target->mouseExit (mouseEvent (*target, centre, centre, juce::ModifierKeys()));
        else
            mOutput.push_back ("escape " + target->getName().toStdString() + ": "
                               + (target->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)) ? "used" : "passed on"));
    }
    //==========================================================================
    // Feedback widgets: points inside a component and the periods of its timer.
    else if (verb == "press" || verb == "drag-from")
    {
        auto* target = component();
        float x = 0.0f, y = 0.0f, dx = 0.0f, dy = 0.0f;
        // The point is counted from the component's top left corner.
        words >> x >> y;
        if (verb == "drag-from")
            words >> dx >> dy;
        int keys = 0;
        for (std::string key; words >> key;)
        {
            if (key == "ctrl")
                keys |= juce::ModifierKeys::ctrlModifier;
            else if (key == "shift")
                keys |= juce::ModifierKeys::shiftModifier;
            else
            {
                mOutput.push_back ("error: unknown key " + key + " in: " + command);
                return false;
            }
        }
        if (target == nullptr)
            return false;
        const juce::Point<float> start (x, y);
        // For "press" the offsets are 0, so the release falls on the start point and does not
        // count as a drag.
        const auto end = start.translated (dx, dy);
        const juce::ModifierKeys held (keys | juce::ModifierKeys::leftButtonModifier);
        target->mouseDown (mouseEvent (*target, start, start, held));
        if (verb == "drag-from")
            for (int step = 1; step <= 4; ++step)
                target->mouseDrag (mouseEvent (*target, start, start + (end - start) * (static_cast<float> (step) / 4.0f), held));
        target->mouseUp (mouseEvent (*target, start, end, held));
    }
    else if (verb == "tick")
    {
        auto* target = component();
        int periods = 1;
        // A failed read can leave 0 behind, so the default of one period is set again.
        if (! (words >> periods))
            periods = 1;
        // Calls the timer's callback directly, so the periods pass without real time. The cast of
        // a null target is null too, and a count of 0 is accepted and does nothing.
        auto* timer = dynamic_cast<juce::Timer*> (target);
        if (target == nullptr || timer == nullptr || periods < 0 || periods > 100000)
        {
            mOutput.push_back ("error: no timer to tick in: " + command);
            return false;
        }
        for (int period = 0; period < periods; ++period)
            timer->timerCallback();
    }
    else
    {
        mOutput.push_back ("error: unknown command: " + command);
        return false;
    }
    // Posted messages run first, so that the host calls and log lines they cause are listed under
    // this command. A command that returned early skips this, and its lines are picked up by the
    // next one that gets here.
    mPump.runPending();
    collectHostCalls();
    collectLog();
    return ok;
}

bool Harness::RunScript (std::istream& script)
{
    bool ok = true;
    // Run stands to the left of the && so that the remaining lines are carried out even after one
    // has failed.
    for (std::string line; std::getline (script, line);)
        ok = Run (line) && ok;
    return ok;
}

Harness::Added Harness::RunAdding (const std::string& script)
{
    // Remembers where the transcript ended, so that the result holds only the lines this script
    // added.
    const auto before = mOutput.size();
    std::istringstream lines (script);
    const auto ok = RunScript (lines);
    return {ok, Transcript (before)};
}

std::string Harness::Transcript (std::size_t from) const
{
    std::string all;
    for (auto i = from; i < mOutput.size(); ++i)
        all += mOutput[i] + "\n";
    return all;
}

bool Harness::WaitUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return mPump.runUntil (
        [this, &condition]
        {
            // Gathers new lines before asking the condition, which may therefore look for them in
            // the transcript.
            collectHostCalls();
            collectLog();
            return condition();
        },
        timeout);
}

void Harness::collectHostCalls()
{
    using Kind = TestHost::ComponentHandler::Call::Kind;
    const auto calls = mHandler.calls();
    // The counter lives in the harness, so each call is reported once however often this is run.
    for (; mHostCallsSeen < calls.size(); ++mHostCallsSeen)
    {
        const auto& call = calls[mHostCallsSeen];
        const auto name = mController->GetParamName (static_cast<int> (call.id));
        switch (call.kind)
        {
            case Kind::beginEdit: mOutput.push_back ("host begin " + name); break;
            // to_string gives six decimals: 0.5 reads "0.500000" here, but "0.5" in a change line.
            case Kind::performEdit: mOutput.push_back ("host perform " + name + " = " + std::to_string (call.value)); break;
            case Kind::endEdit: mOutput.push_back ("host end " + name); break;
            default: break;
        }
    }
}

void Harness::collectLog()
{
    const auto lines = mLog.GetLines();
    // The counter also moves past lines that are not reported, so none is examined twice. Only
    // errors and warnings reach the transcript.
    for (; mLogLinesSeen < lines.size(); ++mLogLinesSeen)
        if (lines[mLogLinesSeen].find ("| error") != std::string::npos
            || lines[mLogLinesSeen].find ("| warning") != std::string::npos)
            mOutput.push_back ("log " + lines[mLogLinesSeen]);
}

TestSupport::ImageCompare::Result CompareEditorPicture (Harness& harness, const std::string& renderPath,
                                                        const std::string& referencePath, const std::string& keptPath)
{
    // The path is quoted because it may contain spaces. If the picture cannot be written, the
    // result carries the whole transcript to show why.
    if (! harness.Run ("png \"" + renderPath + "\""))
        return {false, "the editor's picture was not written:\n" + harness.Transcript()};
    return TestSupport::ImageCompare::CompareWithFile (TestSupport::ImageCompare::ReadImage (renderPath), referencePath,
                                                       keptPath, TestSupport::ImageTolerance{24, 0.005});
}

} // namespace UiHarness
} // namespace Quorvel
