// Loading the frame test module from its bundle the way a Linux host does.

#include "ElfExports.h"
#include "FrameTestIds.h"

#include "TestHost/PluginInstance.h"
#include "TestHost/PluginModule.h"
#include "TestHost/TestHostApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <dlfcn.h>
#include <string>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::TestHost;

namespace
{

const std::string bundlePath = TF_FRAME_TEST_BUNDLE;

// Both builds of the test plug-in: plain, and carrying its own JUCE as the product does.
const std::string everyBundle[] = {TF_FRAME_TEST_BUNDLE, TF_FRAME_JUCE_TEST_BUNDLE};

// Keeps the low byte of each unit, which is right for ASCII text only. Null gives an empty string.
std::string fromUtf16 (const char16* text)
{
    std::string result;
    for (; text != nullptr && *text != 0; ++text)
        result += static_cast<char> (*text);
    return result;
}

TEST (FrameModuleTest, BundleLayoutNamesTheModuleAfterTheBundle)
{
    EXPECT_EQ (PluginModule::modulePathFor ("/a/b/Tone.vst3"), "/a/b/Tone.vst3/Contents/x86_64-linux/Tone.so");
    // A trailing slash must not leave the module with an empty name.
    EXPECT_EQ (PluginModule::modulePathFor ("/a/b/Tone.vst3/"), "/a/b/Tone.vst3/Contents/x86_64-linux/Tone.so");
    // A path without the bundle suffix is taken as the module file itself.
    EXPECT_EQ (PluginModule::modulePathFor ("/a/b/plain.so"), "/a/b/plain.so");

    // Tells a bundle that was never built apart from one that fails to load in the tests below.
    std::ifstream module (PluginModule::modulePathFor (bundlePath));
    EXPECT_TRUE (module.good()) << "the test plug-in was not built into " << bundlePath;
}

TEST (FrameModuleTest, ExportsOnlyTheThreeEntryPoints)
{
    for (const auto& bundle : everyBundle)
    {
        SCOPED_TRACE (bundle);
        const auto exports = FrameTest::exportedSymbols (PluginModule::modulePathFor (bundle));
        // The whole list is compared, so an extra export fails as surely as a lacking one.
        // exportedSymbols sorts its result, so these names must stay in alphabetical order.
        EXPECT_EQ (exports, (std::vector<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit"}));

        PluginModule module;
        ASSERT_TRUE (module.load (bundle)) << module.error();

        // Names the module defines but keeps to itself.
        for (const auto* hidden : {"InitModule", "_Z10InitModulev", "_ZN9Steinberg14gPluginFactoryE",
                                   "_ZN9Steinberg3Vst11AudioEffect7processERNS0_11ProcessDataE",
                                   "_ZN4juce14MessageManager11getInstanceEv"})
            EXPECT_EQ (module.findSymbol (hidden), nullptr) << hidden;

        // Proves that findSymbol can find a name at all, or the nulls above would say nothing
        // about visibility.
        EXPECT_NE (module.findSymbol ("ModuleEntry"), nullptr);
    }
}

TEST (FrameModuleTest, FactoryListsTheProcessorAndItsController)
{
    PluginModule module;
    ASSERT_TRUE (module.load (bundlePath)) << module.error();
    auto* factory = module.factory();
    ASSERT_NE (factory, nullptr);

    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Quorvel");
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);

    // Holds a reference to the factory until the test ends. It is declared after module, so it is
    // released before module is destroyed.
    FUnknownPtr<IPluginFactory3> factory3 (factory);
    ASSERT_NE (factory3, nullptr);
    ASSERT_EQ (factory3->countClasses(), 2);

    PClassInfoW processor;
    ASSERT_EQ (factory3->getClassInfoUnicode (0, &processor), kResultOk);
    EXPECT_EQ (FUID::fromTUID (processor.cid), FrameTest::processorUid);
    EXPECT_STREQ (processor.category, "Audio Module Class");
    EXPECT_EQ (fromUtf16 (processor.sdkVersion), "VST 3.5.2");

    PClassInfo2 controller;
    ASSERT_EQ (factory3->getClassInfo2 (1, &controller), kResultOk);
    EXPECT_EQ (FUID::fromTUID (controller.cid), FrameTest::controllerUid);
    EXPECT_STREQ (controller.category, "Component Controller Class");

    // A second GetPluginFactory answers the same factory with one more reference.
    auto* getFactory = reinterpret_cast<GetFactoryProc> (module.findSymbol ("GetPluginFactory"));
    ASSERT_NE (getFactory, nullptr);
    auto* again = getFactory();
    EXPECT_EQ (again, factory);
    // Gives back the reference the second call added, so that the factory is not still held when
    // the module exits.
    again->release();

    EXPECT_EQ (factory3->setHostContext (nullptr), kResultOk);
}

TEST (FrameModuleTest, ModuleExitLeavesNothingBehindAndTheModuleLoadsAgain)
{
    for (const auto& bundle : everyBundle)
    {
        const auto modulePath = PluginModule::modulePathFor (bundle);
        // One host serves both rounds, so a reference leaked in the first round would still show
        // in the count of the second.
        TestHostApplication host;

        // The second round loads the bundle again in the same process, after the first has exited
        // and unmapped it. State that was not torn down or cannot be set up twice would show here.
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (bundle + (round == 0 ? ", first load" : ", second load"));
            PluginModule module;
            ASSERT_TRUE (module.load (bundle)) << module.error();
            EXPECT_TRUE (PluginModule::isMappedInProcess (modulePath));

            {
                // The inner scope ends the instance before the host's references are counted and
                // the module is asked to exit.
                PluginInstance instance;
                ASSERT_TRUE (instance.create (*module.factory(), FrameTest::processorUid, &host)) << instance.error();
            }

            // The module refuses its exit while anything of it is alive or its factory is held.
            EXPECT_EQ (host.outstandingReferences(), 0);
            EXPECT_TRUE (module.unload());
            // A successful unload is not enough: dlclose only drops a reference, and a library may
            // stay mapped after it, in which case the second round would not be a fresh load.
            EXPECT_FALSE (PluginModule::isMappedInProcess (modulePath)) << "dlclose did not unmap the module";
        }
    }
}

TEST (FrameModuleTest, ModuleExitReportsAnObjectStillAlive)
{
    TestHostApplication host;
    PluginModule module;
    ASSERT_TRUE (module.load (bundlePath)) << module.error();

    // The entry points are called directly here, past the loader, so each exit made by hand has to
    // be paired with an entry before unload makes its own.
    auto* moduleEntry = reinterpret_cast<bool (*) (void*)> (module.findSymbol ("ModuleEntry"));
    auto* moduleExit = reinterpret_cast<bool (*)()> (module.findSymbol ("ModuleExit"));
    ASSERT_NE (moduleEntry, nullptr);
    ASSERT_NE (moduleExit, nullptr);

    {
        // This scope has to end after the module has been entered again, so that the instance is
        // released in a module that is set up. Then nothing is alive and the final unload
        // succeeds.
        PluginInstance instance;
        ASSERT_TRUE (instance.create (*module.factory(), FrameTest::processorUid, &host)) << instance.error();

        // Leave the module (balancing the loader's entry) with the instance alive, then enter again.
        EXPECT_FALSE (moduleExit());
        EXPECT_TRUE (moduleEntry (nullptr));
    }

    EXPECT_TRUE (module.unload());
}

TEST (FrameModuleTest, LoadFailuresAreReportedAndLeaveNothingOpen)
{
    namespace fs = std::filesystem;
    const auto folder = fs::path (TF_TEST_BINARY_DIR) / "load-failures";
    const auto garbageBundle = (folder / "Garbage.vst3").string();
    // Builds the full bundle layout around the garbage file, so that the load gets past the search
    // for the module file and fails in dlopen.
    fs::create_directories (fs::path (PluginModule::modulePathFor (garbageBundle)).parent_path());
    std::ofstream (PluginModule::modulePathFor (garbageBundle)) << "not an ELF object";

    // A real shared object that is no plug-in: the one that holds cos().
    Dl_info mathLibrary{};
    // The cast picks the double overload of cos, whose address would otherwise be ambiguous.
    // dladdr returns 0 when it finds no object for an address, and dli_fname is then not set.
    ASSERT_NE (::dladdr (reinterpret_cast<void*> (static_cast<double (*) (double)> (&::cos)), &mathLibrary), 0);

    // errorStart is only the beginning of the expected message, since what follows it, such as a
    // path or the text from dlopen, varies.
    struct Case
    {
        const char* name;
        std::string path;
        const char* errorStart;
    };
    const Case cases[] = {
        {"no such bundle", (folder / "Missing.vst3").string(), "no module file at"},
        {"a folder, no file", folder.string(), "no module file at"},
        {"not a shared object", garbageBundle, "dlopen failed"},
        {"no entry points", mathLibrary.dli_fname, "the module lacks"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PluginModule module;
        EXPECT_FALSE (module.load (c.path));
        // rfind with position 0 can match only at the start, so this is a prefix test: it gives 0
        // when the error begins with errorStart and npos otherwise.
        EXPECT_EQ (module.error().rfind (c.errorStart, 0), 0u) << module.error();
        EXPECT_FALSE (module.isLoaded());
        EXPECT_EQ (module.factory(), nullptr);
        // Unloading after a failed load counts as success, as nothing is left to exit or close.
        EXPECT_TRUE (module.unload());
    }

    // A loaded module is not replaced by a second load.
    PluginModule module;
    ASSERT_TRUE (module.load (bundlePath)) << module.error();
    // The refused call must leave the first load as it was: the module is still loaded and still
    // unloads in the normal way.
    EXPECT_FALSE (module.load (bundlePath));
    EXPECT_TRUE (module.isLoaded());
    EXPECT_TRUE (module.unload());
}

} // namespace
