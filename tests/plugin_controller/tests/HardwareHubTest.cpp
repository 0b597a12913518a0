// What the controller shows on a hardware keyboard's display: any text cut to
// the display parameter's size, the preset just loaded when the "Validate
// Preset" button is released or a load ends, and nothing while it is pressed.

#include "ControllerTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <cstring>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;

namespace
{
class HardwareHubTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.start()) << errors.GetText();
        ASSERT_TRUE (plugin.controller->GetReservedParamId (WrapperLib::InternalParamIds::kHardwareDisplay, display, 0));
        plugin.pump.runPending();
    }

    /** The display's text as the hardware would receive it. */
    std::string shown()
    {
        plugin.pump.runPending();
        std::uint32_t size = 0;
        const void* data = nullptr;
        plugin.controller->GetInternalParamDataAndSize (display, size, data);
        return data != nullptr ? std::string (static_cast<const char*> (data), size) : std::string();
    }

    TestSupport::LogCapture errors;
    LinkedPlugin plugin;
    std::uint32_t display = 0;
};

TEST_F (HardwareHubTest, DisplayTextIsCutToTheDisplaysSize)
{
    plugin.controller->DisplayOnHardware ("short");
    EXPECT_EQ (shown(), "short");

    const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    plugin.controller->DisplayOnHardware (forty);
    EXPECT_EQ (shown(), forty.substr (0, 32));
}

TEST_F (HardwareHubTest, ReleasingValidatePresetShowsThePresetLoaded)
{
    auto preset = plugin.controller->GetPresetManager()->GetCurrentPreset();
    preset.id.name = "Warm Pad";
    preset.id.pack = "Factory Pack";
    plugin.controller->setStateFromPresetData (preset, true);
    plugin.pump.runPending();
    ASSERT_EQ (plugin.controller->GetPresetManager()->GetCurrentPreset().id.name, "Warm Pad");

    plugin.controller->DisplayOnHardware ("before");
    const auto validate = plugin.idOf ("Validate Preset");
    ASSERT_NE (validate, BaseController::kAllParameters);

    // Pressing selects the highlighted preset (the browser's part): the display stays.
    ASSERT_EQ (plugin.controller->setParamNormalized (validate, 1.0), kResultOk);
    EXPECT_EQ (shown(), "before");

    ASSERT_EQ (plugin.controller->setParamNormalized (validate, 0.0), kResultOk);
    EXPECT_EQ (shown(), "Preset loaded:\nWarm Pad");
}

TEST_F (HardwareHubTest, TheEndOfALoadShowsThePresetLoaded)
{
    auto preset = plugin.controller->GetPresetManager()->GetCurrentPreset();
    preset.id.name = "Glass Keys";
    preset.id.pack = "Factory Pack";
    plugin.controller->setStateFromPresetData (preset, true);
    plugin.pump.runPending();
    plugin.controller->DisplayOnHardware ("before");

    const auto loading = plugin.optionalId (WrapperLib::OptionalParamIds::kPresetLoading);
    plugin.controller->postMessage (WrapperLib::IPresetManagerHost::kParamMessageSetValue, WrapperLib::kControllerIdPlugIn, loading,
                                    WrapperLib::ParamValue (1.0f));
    EXPECT_EQ (shown(), "before") << "a load that starts shows nothing";
    plugin.controller->postMessage (WrapperLib::IPresetManagerHost::kParamMessageSetValue, WrapperLib::kControllerIdPlugIn, loading,
                                    WrapperLib::ParamValue (0.0f));
    EXPECT_EQ (shown(), "Preset loaded:\nGlass Keys");
}
} // namespace
