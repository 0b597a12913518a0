// Feeds arbitrary UI XML to the builder as its main file. A small folder beside
// it holds files the input may include: a well-formed one, one that includes
// the first, one that includes itself and one that includes the main file.

#include "AFont.h"
#include "ALookAndFeel.h"
#include "DeclarativeUI/TestUIBuilder.h"
#include "FuzzScratchFile.h"
#include "Resources.h"
#include "widgets/containers/FA.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace
{
using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::DeclarativeUI;

/** The folder of the main file and the files it may include, written once. */
const std::string& folder()
{
    static const Quorvel::Fuzz::ScratchFolder scratch ("fuzz_ui_builder_");
    static const bool written = []
    {
        const std::pair<const char*, const char*> files[] = {
            {"inc.xml", R"(<rootnode><constants><double name="INCW" value="50"/><string name="INCT" value="t"/></constants>)"
                        R"(<predefined-styles><predefined-style title="s" h="10"/></predefined-styles>)"
                        R"(<components x="0" y="0" w="INCW" h="20"><label title="incINCT" predefined-style="s" x="0" y="0" w="PW"/>)"
                        R"(</components><actions><connect title="ic" src="incINCT" signal="IsVisible" slot="OpenComponentVoid" dest="*"/>)"
                        R"(</actions></rootnode>)"},
            {"outer.xml", R"(<rootnode><components><xmlfile_component title="o" filename="inc.xml"/></components></rootnode>)"},
            {"self.xml", R"(<rootnode><components><xmlfile_component title="s" filename="self.xml"/></components></rootnode>)"},
            {"back.xml", R"(<rootnode><components><xmlfile_component title="b" filename="main.xml"/></components></rootnode>)"},
        };
        for (const auto& [file, text] : files)
            std::ofstream (scratch.path() + "/" + file) << text;
        return true;
    }();
    (void) written;
    return scratch.path();
}

struct SServices
{
    juce::ScopedJuceInitialiser_GUI gui;
    IPresetManager presets;
    FakeAssignments midi;
    FakeParameterModel model;
};

/** Writes the input as the main file; a stream would allocate and fill a
    buffer of its own for each input. */
void writeMain (const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const int file = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    for (std::size_t done = 0; done < size;)
    {
        const ssize_t written = ::write (file, data + done, size - done);
        if (written <= 0)
            break;
        done += static_cast<std::size_t> (written);
    }
    ::close (file);
}

SServices& services()
{
    static SServices* made = new SServices();
    return *made;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    services();
    // The fonts the look-and-feel and the library's widgets ask for whatever
    // the file, looked up once from the folders every build searches (the
    // build adds the main file's folder first, as here): each input then
    // forgets only the fonts it named itself.
    CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder());
    for (const std::string& name :
         {ALookAndFeel::sPopupMenuFontFile, ALookAndFeel::sFontAwesomeFile, FA::FontFileOf (FA::kCancel)})
    {
        try
        {
            AFont::getInstance()->GetFont (name);
        }
        catch (const CException&)
        {
        }
    }
    AFont::getInstance()->KeepLookups();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& shared = services();
    static const std::string main = folder() + "/main.xml";
    writeMain (main, data, size);
    SmartComponent root ("Root");
    root.setSize (400, 300);
    {
        TestUIBuilder builder (shared.presets, shared.midi, &root, shared.model);
        builder.SetRecordUsedComponents ((size & 1u) != 0);
        builder.BuildUI (main, {}, true);
    }
    root.RemoveChildren();
    // The fonts the input named go with it, so that an input frees what it
    // allocated and libFuzzer's leak check, which runs an input again whenever
    // the two differ, only runs for a real leak.
    if (auto* fonts = AFont::getExistingInstance())
        fonts->ForgetLookups();
    return 0;
}
