/*
 * Checks that a hosted plug-in refuses nonsensical VST3 calls while it keeps playing, and that it
 * leaves the process's standard streams to the host. runGuestScenario picks the scenario by name,
 * and each run opens and starts the instrument through startInstrument and records its failures in
 * Checks. The bad-calls run takes the component from the playing instance, makes a controller of
 * its own through ModuleReference and fires the list built by badCalls. The host-streams run
 * starts this executable again as host-streams-child with its output and error sent to files, and
 * judges those files once the child has ended.
 */
#include "GuestScenarios.h"

#include <juce_events/juce_events.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <regex>
#include <sstream>
#include <vector>

// Handed to posix_spawn so that the child runs in this process's environment, with the same
// XDG_STATE_HOME when one is set.
extern char** environ;

namespace Quorvel
{
namespace RealHost
{
namespace
{
using namespace Steinberg;

constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr int kSoundTimeoutMs = 5000;

// The null at the end is the only mark of the list's length, since guestScenarioNames hands out
// the bare pointer. The names must be kept equal to the strings compared in runGuestScenario,
// which does not read this list.
const char* const kNames[] = {"bad-calls", "host-streams", "host-streams-child", nullptr};

bool isRefusal (tresult result)
{
    // Other error codes, such as kNotImplemented, do not count as a refusal, and neither does
    // kResultOk.
    return result == kInvalidArgument || result == kResultFalse;
}

/** The bundle's instrument, opened through formats (which must outlive it,
    and gets the VST3 format) and playing; null when it does not open. */
std::unique_ptr<HostedInstrument> startInstrument (juce::AudioPluginFormatManager& formats, const std::string& bundle,
                                                   Checks& checks)
{
    // The manager takes ownership of the format, so nothing here deletes it.
    formats.addFormat (new juce::VST3PluginFormat());
    auto hosted = openSoleInstrument (formats, bundle, checks, kSampleRate, kBlockSize);
    if (hosted != nullptr)
        hosted->startAudio();
    return hosted;
}

bool playsANote (HostedInstrument& hosted, Checks& checks, const std::string& when)
{
    // The peaks only rise between resets, so without this an earlier note would satisfy
    // waitForSound at once.
    hosted.resetLevels();
    hosted.noteOn (60);
    const bool sounds = hosted.waitForSound (kSoundTimeoutMs);
    checks.expect (sounds, "a note sounds on both channels " + when);
    // The flag covers the blocks rendered since the reset above, so a bad sample in an earlier
    // phase is not blamed on this one.
    checks.expect (! hosted.sawNonFinite(), "no NaN or infinity " + when);
    hosted.noteOff (60);
    return sounds;
}

/** The installed module as a second host object would load it: the same
    mapping the host's plug-in format holds, entered once more. */
class ModuleReference
{
public:
    explicit ModuleReference (const std::string& bundle)
    {
        // The library is named after the bundle: /tmp/Foo.vst3 gives the stem Foo and the path
        // /tmp/Foo.vst3/Contents/x86_64-linux/Foo.so. A trailing slash would leave the stem empty,
        // so the bundle path must come without one.
        const auto name = std::filesystem::path (bundle).stem().string();
        const auto path = bundle + "/Contents/x86_64-linux/" + name + ".so";
        // For a library that is already loaded, dlopen raises its reference count, so the dlclose
        // in the destructor gives back this use only and the host's own stays.
        mHandle = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (mHandle == nullptr)
            return;
        auto entry = reinterpret_cast<bool (*) (void*)> (::dlsym (mHandle, "ModuleEntry"));
        mExit = reinterpret_cast<bool (*)()> (::dlsym (mHandle, "ModuleExit"));
        auto getFactory = reinterpret_cast<IPluginFactory* (*) ()> (::dlsym (mHandle, "GetPluginFactory"));
        if (entry == nullptr || mExit == nullptr || getFactory == nullptr || ! entry (mHandle))
        {
            // ModuleExit may only follow a successful ModuleEntry. Clearing the pointer makes the
            // destructor skip it and just close the handle.
            mExit = nullptr;
            return;
        }
        // GetPluginFactory returns a reference the caller owns. owned adopts it without adding
        // another, so one release balances it.
        mFactory = owned (getFactory());
    }

    ~ModuleReference()
    {
        // The factory's code lives in the library, so it must be released before ModuleExit, and
        // the library closed last.
        mFactory = nullptr;
        if (mExit != nullptr)
            mExit();
        if (mHandle != nullptr)
            ::dlclose (mHandle);
    }

    // Null when the library, an entry point or ModuleEntry failed. The pointer is borrowed and
    // ends with this object.
    IPluginFactory* factory() const { return mFactory; }

private:
    void* mHandle = nullptr;
    // Non-null after construction only when ModuleEntry succeeded, so it also records that
    // ModuleExit is owed.
    bool (*mExit)() = nullptr;
    IPtr<IPluginFactory> mFactory;
};

using Call = std::pair<std::string, std::function<tresult()>>;

/** Index and id calls no host should make, on the processor of the playing
    instance and on a controller of the same module. */
std::vector<Call> badCalls (Vst::IComponent& component, Vst::IAudioProcessor& processor,
                            Vst::IEditController& controller, Vst::IUnitInfo* units, Vst::IMidiMapping* mapping)
{
    // The entries capture references and raw pointers to the interfaces, so they must be run
    // before the controller is terminated and released.
    std::vector<Call> calls;
    // Valid parameter indexes end at count - 1, so with 40 parameters the loop tries -1, the
    // lowest int32, 40, 1040 and the highest int32. The same values serve as bus, unit, program
    // list and program indexes, so count must lie past the end of those as well.
    const auto count = controller.getParameterCount();
    for (const int32 index : {-1, std::numeric_limits<int32>::min(), count, count + 1000, std::numeric_limits<int32>::max()})
    {
        const auto at = " " + std::to_string (index);
        calls.emplace_back ("getParameterInfo" + at, [&controller, index]
                            {
            Vst::ParameterInfo info{};
            return controller.getParameterInfo (index, info); });
        // Two media types and two directions give four pairs, so each index adds four getBusInfo
        // and four activateBus entries. The entry's name shows the index but not the pair.
        for (const auto type : {Vst::kAudio, Vst::kEvent})
            for (const auto dir : {Vst::kInput, Vst::kOutput})
            {
                calls.emplace_back ("getBusInfo" + at, [&component, type, dir, index]
                                    {
                    Vst::BusInfo info{};
                    return component.getBusInfo (type, dir, index, info); });
                calls.emplace_back ("activateBus" + at, [&component, type, dir, index]
                                    { return component.activateBus (type, dir, index, true); });
            }
        calls.emplace_back ("getBusArrangement" + at, [&processor, index]
                            {
            Vst::SpeakerArrangement arrangement = 0;
            return processor.getBusArrangement (Vst::kOutput, index, arrangement); });
        // A controller need not offer unit information. Without it these three entries per index
        // are left out and the rest still run.
        if (units != nullptr)
        {
            calls.emplace_back ("getUnitInfo" + at, [units, index]
                                {
                Vst::UnitInfo info{};
                return units->getUnitInfo (index, info); });
            calls.emplace_back ("getProgramListInfo" + at, [units, index]
                                {
                Vst::ProgramListInfo info{};
                return units->getProgramListInfo (index, info); });
            // The list id stays 0 here, and the index is passed as the program number.
            calls.emplace_back ("getProgramName" + at, [units, index]
                                {
                Vst::String128 name{};
                return units->getProgramName (0, index, name); });
        }
    }
    // These must be ids that no parameter of the plug-in uses. The value 0.5 is within the
    // normalised range, so the id is the only thing to refuse.
    for (const Vst::ParamID id : {0x7FFFFFF0u, 0xFFFFFFFFu})
    {
        const auto at = " " + std::to_string (id);
        calls.emplace_back ("getParamStringByValue" + at, [&controller, id]
                            {
            Vst::String128 text{};
            return controller.getParamStringByValue (id, 0.5, text); });
        calls.emplace_back ("setParamNormalized" + at, [&controller, id]
                            { return controller.setParamNormalized (id, 0.5); });
    }
    calls.emplace_back ("getParamValueByString nan", [&controller]
                        {
        // The id comes from the controller's first parameter, so that the id is valid and the text
        // is what has to be refused. A parser that accepts "nan" would let a non-finite value into
        // the parameter.
        Vst::ParameterInfo info{};
        controller.getParameterInfo (0, info);
        Vst::String128 text{'n', 'a', 'n', 0};
        Vst::ParamValue value = 0.0;
        return controller.getParamValueByString (info.id, text, value); });
    // The bus is an ordinary 0, while the channel is negative and the controller number is far
    // above MIDI's 127.
    if (mapping != nullptr)
        calls.emplace_back ("getMidiControllerAssignment", [mapping]
                            {
            Vst::ParamID id = 0;
            return mapping->getMidiControllerAssignment (0, -1, 300, id); });
    // Passes a null destination, which the component must notice before it writes the class id.
    calls.emplace_back ("getControllerClassId", [&component]
                        { return component.getControllerClassId (nullptr); });
    return calls;
}

void badCallsScenario (const std::string& bundle, Checks& checks)
{
    juce::AudioPluginFormatManager formats;
    auto hosted = startInstrument (formats, bundle, checks);
    if (hosted == nullptr)
        return;
    // A silent instrument ends the scenario here, since silence after the calls could then not be
    // put down to them.
    if (! playsANote (*hosted, checks, "before the calls"))
        return;

    // The host's own handle on the instance's component, as JUCE lends it.
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        // The pointer is borrowed from the hosted instance, so it may be used only while hosted
        // lives. It stays null when the plug-in is not a VST3 client.
        void visitVST3Client (const VST3Client& client) override { found = client.getIComponentPtr(); }
        Vst::IComponent* found = nullptr;
    } finder;
    hosted->plugin().getExtensions (finder);
    auto* component = finder.found;
    // FUnknownPtr asks the component for its processor interface and stays null when the component
    // is null or lacks it, so the check below covers both.
    FUnknownPtr<Vst::IAudioProcessor> processor (component);
    if (! checks.expect (component != nullptr && processor, "the host reaches the instance's component"))
        return;

    // A controller of the same module, as a host makes one for a second view.
    ModuleReference module (bundle);
    // module is declared after hosted and before the interface pointers below. Locals are
    // destroyed in reverse, so those pointers are released before the module is exited, and the
    // module before the playing instance.
    if (! checks.expect (module.factory() != nullptr, "the installed module enters a second time"))
        return;
    TUID controllerClass{};
    checks.expect (component->getControllerClassId (controllerClass) == kResultOk, "the component names its controller");
    Vst::IEditController* rawController = nullptr;
    if (! checks.expect (module.factory()->createInstance (controllerClass, Vst::IEditController::iid,
                                                           reinterpret_cast<void**> (&rawController))
                                 == kResultOk
                             && rawController != nullptr,
                         "the controller class is created"))
        return;
    // createInstance hands over one reference, which owned adopts without adding to it.
    IPtr<Vst::IEditController> controller = owned (rawController);
    // The controller gets no host context and is not connected to the component, so it is driven
    // apart from the playing instance.
    checks.expect (controller->initialize (nullptr) == kResultOk, "the controller initialises");
    // Both interfaces are optional. A null one makes badCalls leave out its entries.
    FUnknownPtr<Vst::IUnitInfo> units (controller);
    FUnknownPtr<Vst::IMidiMapping> mapping (controller);

    int refused = 0;
    const auto calls = badCalls (*component, *processor, *controller, units.getInterface(), mapping.getInterface());
    // The calls run on this thread while the audio thread goes on rendering the instance. Each one
    // is checked, so one wrong answer does not hide the next.
    for (const auto& [name, call] : calls)
    {
        const auto result = call();
        refused += isRefusal (result) ? 1 : 0;
        checks.expect (isRefusal (result), name + " is refused (answered " + std::to_string (result) + ")");
    }
    // With both optional interfaces present there are 72 calls: 13 for each of five indexes, two
    // for each of two ids, and three single ones.
    std::cerr << refused << " of " << calls.size() << " calls refused" << std::endl;

    // A VST3 object must be terminated before its last reference goes. units and mapping still
    // hold theirs until the function returns.
    controller->terminate();
    controller = nullptr;
    // Gives messages posted during the calls and the teardown time to run before the instance is
    // tested again.
    pumpFor (100);
    playsANote (*hosted, checks, "after the calls");
    hosted->stopAudio();
}

//==============================================================================
// The host's lines, written through both C++ streams and C's stdio.
void writeHostLines (const char* when)
{
    // Each line is flushed before the next is written. Output to a file is otherwise held in a
    // buffer, and the lines could reach it late or out of the order expectedLines builds.
    std::cout << "host stdout " << when << " (stream)" << std::endl;
    std::printf ("host stdout %s (stdio)\n", when);
    std::fflush (stdout);
    std::cerr << "host stderr " << when << " (stream)" << std::endl;
    std::fprintf (stderr, "host stderr %s (stdio)\n", when);
    std::fflush (stderr);
}

std::string expectedLines (const char* stream)
{
    std::string text;
    // Six lines, from "host stdout before (stream)" to "host stdout after (stdio)". The wording
    // and order must match writeHostLines exactly.
    for (const char* when : {"before", "during", "after"})
        for (const char* how : {"stream", "stdio"})
            text += std::string ("host ") + stream + " " + when + " (" + how + ")\n";
    return text;
}

void hostStreamsChild (const std::string& bundle, Checks& checks)
{
    writeHostLines ("before");
    {
        // The inner block destroys the instance and then the format manager, so the lines written
        // "after" test the streams once the plug-in has been torn down.
        juce::AudioPluginFormatManager formats;
        auto hosted = startInstrument (formats, bundle, checks);
        if (hosted == nullptr)
            return;
        playsANote (*hosted, checks, "while the host writes");
        writeHostLines ("during");
        hosted->stopAudio();
    }
    pumpFor (100);
    writeHostLines ("after");
}

std::string readText (const std::string& path)
{
    // A file that cannot be opened reads as empty text, with no error.
    std::ifstream in (path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/** Whether a line is one the plug-in means for the console: its logger's
    start, stop and flush notices, what the logger read of its configuration
    before its file opened, and the catalogue's creation lines (the Ardour
    scenario allows the same). */
bool isPluginConsoleLine (const std::string& line)
{
    static const std::regex forms (
        "#### Log engine (initialization|destruction)\\.|LOG - START THREAD .+|LOG - STOP THREAD asked .+"
        "|LOG FLUSH DONE .+|#### Log conf file empty\\.|## Config File : .*|###################### "
        "|## Log Conf parsing ## |## (OutputFile|ExtendedFilename|DebugAllFlag) : .*|## Category : .*"
        "|## WARNING : this line is ignored as .*|Log level .* not existing\\.|Conf file .* not found\\."
        "|## Final Output File : .*|#### Output file not open \\(.*\\)|Creating table [A-Za-z_]+ : (success|fail)"
        "|Adding Instruments : success");
    // The whole line must fit one form. "Creating table Banks : success" is dropped, while the
    // same line with more words after it is kept and makes the comparison fail.
    return std::regex_match (line, forms);
}

/** The text without the plug-in's console lines. */
std::string withoutPluginConsoleLines (const std::string& text)
{
    std::istringstream lines (text);
    std::string kept;
    // A last line without a newline is still read, and is kept with one added.
    for (std::string line; std::getline (lines, line);)
        if (! isPluginConsoleLine (line))
            kept += line + "\n";
    return kept;
}

/** In a child whose standard output and error are files, the instance lives
    while the host writes; every host line must be in the host's own file. */
void hostStreamsScenario (const std::string& bundle, Checks& checks, const char* program)
{
    // The process id keeps runs at the same time out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("tf-host-streams-" + std::to_string (::getpid()));
    std::filesystem::create_directories (folder);
    const auto out = (folder / "stdout.txt").string();
    const auto err = (folder / "stderr.txt").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The files are opened as descriptors 1 and 2 in the child before its program starts, so host
    // and plug-in both inherit them and this process's own streams stay as they are.
    posix_spawn_file_actions_addopen (&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen (&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn takes pointers to mutable characters, so the arguments are copied into strings
    // that live until the call returns.
    std::string self = program;
    std::string scenario = "host-streams-child";
    std::string bundleArgument = bundle;
    char* arguments[] = {self.data(), scenario.data(), bundleArgument.data(), nullptr};
    pid_t child = 0;
    // /proc/self/exe names the running binary whatever way it was started, and program serves only
    // as the child's first argument. The result is an error number, 0 on success.
    const int spawned = ::posix_spawn (&child, "/proc/self/exe", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy (&actions);
    if (! checks.expect (spawned == 0, "the host process starts"))
        return;
    // The files are read only after the child has ended, when its output is complete.
    int status = 0;
    ::waitpid (child, &status, 0);

    const auto hostOut = readText (out);
    const auto hostErr = readText (err);
    // The child's failed checks went to its standard error, so that text is part of the message.
    checks.expect (WIFEXITED (status) && WEXITSTATUS (status) == 0, "the host process plays and ends normally:\n" + hostErr);
    checks.expect (withoutPluginConsoleLines (hostOut) == expectedLines ("stdout"),
                   "the host's standard output holds its own lines, in order, and besides them only the plug-in's "
                   "console notices:\n"
                       + hostOut);
    // A plug-in that printed nothing would also pass the comparison above. This shows that its
    // logger ran and wrote to the same stream.
    checks.expect (hostOut.find ("LOG - START THREAD ") != std::string::npos,
                   "the plug-in's logger announces itself on the standard output:\n" + hostOut);

    // Standard error is checked more loosely, since other text may stand between the host's lines.
    // Each search starts after the last hit: the first line has 27 characters, so a hit at 0 moves
    // from to 27, its newline. One missing line leaves inOrder false for good.
    std::size_t from = 0;
    bool inOrder = true;
    std::istringstream wanted (expectedLines ("stderr"));
    for (std::string line; std::getline (wanted, line);)
    {
        const auto at = hostErr.find (line + "\n", from);
        inOrder = inOrder && at != std::string::npos;
        from = at == std::string::npos ? from : at + line.size();
    }
    checks.expect (inOrder, "the host's standard error holds its own lines in order:\n" + hostErr);

    // And none of them went into the plug-in's log.
    const char* state = std::getenv ("XDG_STATE_HOME");
    const auto logs = std::filesystem::path (state != nullptr ? state : "") / "Quorvel" / "logs";
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop and no exception.
    for (const auto& entry : std::filesystem::directory_iterator (logs, error))
    {
        // "host std" begins the host's lines for both streams, so one search covers stdout and
        // stderr.
        const auto log = readText (entry.path().string());
        checks.expect (log.find ("host std") == std::string::npos, "no host line is in the log " + entry.path().string());
    }
    std::filesystem::remove_all (folder, error);
}
} // namespace

bool runGuestScenario (const std::string& name, const std::string& bundle, std::uint32_t, Checks& checks,
                       const char* program)
{
    if (name == "bad-calls")
        badCallsScenario (bundle, checks);
    else if (name == "host-streams")
        hostStreamsScenario (bundle, checks, program);
    else if (name == "host-streams-child")
        hostStreamsChild (bundle, checks);
    else
        return false;
    // True says that the name was known and its scenario ran, not that it passed.
    return true;
}

const char* const* guestScenarioNames()
{
    return kNames;
}

} // namespace RealHost
} // namespace Quorvel
