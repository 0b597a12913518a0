#pragma once

#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/SmartComponent.h"
#include "PresetManager/IPresetManager.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** What a builder test needs around the builder: a folder for its files, the log, the fakes it talks to and
    a 400 x 300 root component. */
class UIBuilderFixture : public ::testing::Test
{
protected:
    explicit UIBuilderFixture (bool logGuiNotices = false)
        : mLogGuiNotices (logGuiNotices)
    {
    }

    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        if (mLogGuiNotices)
            TestSupport::LogCapture::EnableCategory ("gui", eLogNotice);
        root.setSize (400, 300);
    }

    TestSupport::TemporaryFolder folder;
    TestSupport::LogCapture log;
    IPresetManager presets;
    FakeAssignments midi;
    FakeParameterModel model;
    SmartComponent root{"Root"};

private:
    bool mLogGuiNotices;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
