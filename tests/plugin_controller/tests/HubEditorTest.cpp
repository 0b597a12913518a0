// What the controller's own parameters do to the editor: "Size" picks the
// editor's resolution, with the editor open or not yet built, and an NKS host
// is told once more of every key colour a while after the editor opened, and
// its capability reaches the editor's builder. The product here declares the
// parameter the demo product leaves out: a "Size" list matching the editor's
// resolutions. The keyboard layout an NKS host colours keys by is the demo's.

#include "ControllerTestSupport.h"
#include "RecordingFrame.h"

#include "DeclarativeUI/DisplayInfo.h"
#include "GUI/Editor/RuzavBaseView.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "GUI/Editor/RuzavViewComp.h"
#include "TestSupport/LogCapture.h"
#include "Vst2/NKSHostNotifier.h"

#include <pluginterfaces/gui/iplugview.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
using namespace Quorvel::WrapperLib;

namespace
{
/** The private resources' product description with extra parameters while it
    lives: vst ones at the end of "vst", internal ones at the end of "internal". */
class ScopedProductParameters
{
public:
    ScopedProductParameters (const std::string& vst, const std::string& internal)
        : mPath (std::filesystem::path (privateResources()) / "tonefield2.xml")
    {
        std::ifstream in (mPath);
        std::stringstream text;
        text << in.rdbuf();
        mOriginal = text.str();
        auto xml = mOriginal;
        xml.insert (xml.find ("</vst>"), vst);
        xml.insert (xml.find ("</internal>"), internal);
        std::ofstream (mPath, std::ios::trunc) << xml;
    }

    ~ScopedProductParameters() { std::ofstream (mPath, std::ios::trunc) << mOriginal; }

private:
    const std::filesystem::path mPath;
    std::string mOriginal;

    ScopedProductParameters (const ScopedProductParameters&) = delete;
    ScopedProductParameters& operator= (const ScopedProductParameters&) = delete;
};

const std::string kSizeParameter =
    R"(<param name="Size" processor_instance="refmain" processor_paramname="DONT_TRANSMIT_TO_ENGINE" notsetmodified="1" default_item="0">
      <item text="Small"/>
      <item text="Medium"/>
      <item text="Large"/>
    </param>
)";

/** An editor whose resolutions are the items of "Size". */
const std::string kSizedEditor = R"(<rootnode>
  <constants><string name="__SIZE__" param="Size"/></constants>
  <resolutions>
    <resolution name="Small" w="600" h="400"/>
    <resolution name="Medium" w="700" h="500"/>
    <resolution name="Large" w="800" h="600"/>
  </resolutions>
  <components x="0" y="0" w="600" h="400"/>
</rootnode>)";

/** A display every resolution fits, at scale 1, whatever screen the test runs on. */
class RoomyDisplay : public JuceQuorvelLib::DeclarativeUI::IDisplayInfo
{
public:
    float GetMainDisplayScale() const override { return 1.0f; }
    juce::Rectangle<int> GetMainDisplayArea() const override { return {0, 0, 1920, 1200}; }
};

/** A VST2 host that may speak NKS, as the notifier reaches it: the capability
    question and the vendor-specific key colour notifications. One per process,
    as a VST2 host callback has no context of its own. */
struct FakeNksHost
{
    static constexpr int kVendorSpecific = 35;

    bool speaksNks = true;
    int colourCalls = 0;
    std::array<int, 128> colours{};

    static FakeNksHost& get()
    {
        static FakeNksHost host;
        return host;
    }

    void clear()
    {
        colourCalls = 0;
        colours.fill (-1);
    }

    static long callback (_fstEffect*, int opcode, int index, long, void* ptr, float)
    {
        auto& host = get();
        if (opcode == kVendorSpecific)
        {
            if (index == (NKSHostNotifier::kNotificationBase | NKSHostNotifier::kNoteColor) && ptr != nullptr)
            {
                const auto* payload = static_cast<const std::uint8_t*> (ptr);
                host.colours[payload[0] & 0x7F] = payload[1];
                ++host.colourCalls;
            }
            return host.speaksNks ? 1 : 0;
        }
        // The capability question is the only other call the notifier makes.
        return host.speaksNks && ptr != nullptr && std::strcmp (static_cast<const char*> (ptr), NKSHostNotifier::kHostCapability) == 0
            ? 1
            : 0;
    }
};

class HubEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FakeNksHost::get().clear();
        FakeNksHost::get().speaksNks = true;
        ASSERT_TRUE (plugin.start()) << errors.GetText();
    }

    IPtr<RuzavBaseView> openView()
    {
        auto* view = plugin.controller->createView (Vst::ViewType::kEditor);
        EXPECT_NE (view, nullptr);
        return IPtr<RuzavBaseView> (dynamic_cast<RuzavBaseView*> (view), false);
    }

    void setSize (float value)
    {
        // The editor's size selector changes it as any widget does: with its own origin.
        plugin.controller->postMessage (IPresetManagerHost::kParamMessageSetFromOutside, ControllerId (10),
                                        plugin.optionalId (OptionalParamIds::kSize), ParamValue (value));
        plugin.pump.runPending();
    }

    RoomyDisplay display;
    JuceQuorvelLib::DeclarativeUI::DisplayInfo::ScopedOverride displayInstalled{display};
    ScopedProductParameters parameters{"", kSizeParameter};
    ScopedUserInterfaceDescription editor{kSizedEditor};
    TestSupport::LogCapture errors;
    // Any address stands for the adapter's effect: the notifier only hands it to
    // the host. It outlives the plug-in, as the adapter's does.
    std::array<char, 8> effect{};
    NKSHostNotifier notifier{reinterpret_cast<_fstEffect*> (effect.data()), &FakeNksHost::callback};
    LinkedPlugin plugin;
};
} // namespace

TEST_F (HubEditorTest, SizePicksTheEditorsResolutionAndTheHostFrameFollows)
{
    setSize (0.5f);
    EXPECT_EQ (plugin.controller->GetViewComp(), nullptr) << "without an editor there is nothing to size";

    RecordingFrame frame;
    auto view = openView();
    ASSERT_NE (view, nullptr);
    view->setFrame (&frame);
    auto* root = plugin.controller->GetViewComp();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getWidth(), 700) << "the editor opens at the size chosen before it was built";
    EXPECT_EQ (root->getHeight(), 500);

    // The width is the resolution's; the height never drops below the proportion
    // of the size before, so a smaller resolution can be taller than its own.
    const struct
    {
        float value;
        int width;
        int height;
    } cases[] = {{1.0f, 800, 600}, {0.0f, 600, 450}, {0.6f, 700, 525}, {0.99f, 800, 600}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "Size " << c.value);
        frame.sizes.clear();
        setSize (c.value);
        EXPECT_EQ (root->getWidth(), c.width);
        EXPECT_EQ (root->getHeight(), c.height);
        ViewRect size;
        ASSERT_EQ (view->getSize (&size), kResultOk);
        EXPECT_EQ (size.getWidth(), c.width);
        EXPECT_EQ (size.getHeight(), c.height);
        ASSERT_FALSE (frame.sizes.empty()) << "the host is told of the new size";
        EXPECT_EQ (frame.sizes.back().getWidth(), c.width);
        EXPECT_EQ (frame.sizes.back().getHeight(), c.height);
    }
    EXPECT_FALSE (errors.Contains ("not found in UIBuilder"));
    view->setFrame (nullptr);
}

TEST_F (HubEditorTest, AnNksHostHearsEveryKeyColourAgainAfterTheEditorOpens)
{
    plugin.controller->setNKSHostNotifier (&notifier);
    auto view = openView();
    ASSERT_NE (view, nullptr);
    ASSERT_NE (plugin.controller->GetMainUIBuilder(), nullptr);
    EXPECT_TRUE (plugin.controller->GetMainUIBuilder()->GetHasNksHost()) << "the editor keeps within the screen";

    // Opening showed the current values; the refresh comes on its own later.
    auto& host = FakeNksHost::get();
    host.clear();
    const auto opened = std::chrono::steady_clock::now();
    ASSERT_TRUE (plugin.pump.runUntil ([&]
                                       { return host.colourCalls > 0; }));
    EXPECT_GE (std::chrono::steady_clock::now() - opened, std::chrono::milliseconds (BaseController::kNKSColorRefreshDelayMs - 50));
    // The demo's layout: its split, then its MIDI mode 0 over it (keys 36 to 84 colour 6, the others 17).
    for (int key = 0; key < 128; ++key)
        EXPECT_EQ (host.colours[static_cast<std::size_t> (key)], key >= 36 && key <= 84 ? 6 : 17) << "key " << key;

    // Once per editor opening.
    const auto sent = host.colourCalls;
    plugin.pump.runFor (3 * BaseController::kNKSColorRefreshDelayMs);
    EXPECT_EQ (host.colourCalls, sent);
    plugin.controller->setNKSHostNotifier (nullptr);
}

TEST_F (HubEditorTest, WithoutAnNksHostTheEditorIsPlainAndNothingIsRefreshed)
{
    const struct
    {
        const char* what;
        bool notifier;
        bool speaksNks;
    } cases[] = {{"a VST3 host", false, false}, {"a VST2 host that does not speak NKS", true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FakeNksHost::get().speaksNks = c.speaksNks;
        plugin.controller->setNKSHostNotifier (c.notifier ? &notifier : nullptr);
        ASSERT_TRUE (plugin.controller->BuildUI (false));
        auto view = openView();
        ASSERT_NE (view, nullptr);
        EXPECT_FALSE (plugin.controller->GetMainUIBuilder()->GetHasNksHost());
        FakeNksHost::get().clear();
        plugin.pump.runFor (2 * BaseController::kNKSColorRefreshDelayMs);
        EXPECT_EQ (FakeNksHost::get().colourCalls, 0);
        view = nullptr;
    }
    plugin.controller->setNKSHostNotifier (nullptr);
}

TEST_F (HubEditorTest, ARefreshPendingAtTerminateNeverRuns)
{
    plugin.controller->setNKSHostNotifier (&notifier);
    auto view = openView();
    ASSERT_NE (view, nullptr);
    FakeNksHost::get().clear();
    plugin.stop();
    TestSupport::LogCapture log;
    plugin.pump.runFor (3 * BaseController::kNKSColorRefreshDelayMs);
    EXPECT_EQ (FakeNksHost::get().colourCalls, 0);
    EXPECT_FALSE (log.Contains ("Error on read parameters")) << "nothing reads the parameters that went";
}
