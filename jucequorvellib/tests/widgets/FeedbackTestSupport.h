#pragma once

// The plug-in side of the feedback widget tests: parameters with a value, a
// display text, a data text and a reset value, controllers that answer back as
// the editor's do, and a resource folder of images drawn by the tests.

#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "QuorvelImageManager.h"
#include "Resources.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"
#include "WidgetFakes.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace FeedbackTests
{
/** Every parameter by id; writes are kept in order as "<id>=<value>". */
struct Parameters
{
    std::map<unsigned, float> values;
    std::map<unsigned, std::string> texts;
    std::map<unsigned, std::string> dataTexts;
    std::map<unsigned, float> resets;
    std::vector<std::string> writes;
};

class Controller : public DeclarativeUI::FakeControllerOver<Parameters>
{
public:
    using FakeControllerOver::FakeControllerOver;

    std::string GetDataAsString() const override { return mTable.dataTexts[GetParamId()]; }
    float GetResetValue() const override
    {
        const auto found = mTable.resets.find (GetParamId());
        return found == mTable.resets.end() ? 0.0f : found->second;
    }
    std::string GetParamText() const override { return mTable.texts[GetParamId()]; }
    using FakeControllerOver::NotifyController;
    void NotifyController (float value, bool respond) override
    {
        WidgetTesting::StoreValue (GetParamId(), value, respond, mTable.values, mTable.writes, mView);
    }
};

using Generator = DeclarativeUI::GeneratorOver<Controller, Parameters>;
using WidgetTesting::Element;

/** A left-button event on target at `at`, of a gesture that began at `downAt`,
    with further modifier keys (Command, Shift) held. */
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> at, juce::Point<float> downAt,
                                    int modifiers = 0, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | modifiers), 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &target, &target, now, downAt, now, clicks, at != downAt);
}

/** A test with a resource folder of its own, found before any earlier one's. */
class FeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        QuorvelImageManager::destroyInstance();
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder.path());
        shared.mParamControllerGenerator = &generator;
    }
    void TearDown() override { QuorvelImageManager::destroyInstance(); }

    /** A PNG of one colour in the resource folder. */
    void writeImage (const std::string& relative, int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        ASSERT_TRUE (TestSupport::ImageCompare::WritePng (image, folder.file (relative)));
    }

    /** What a component paints on its own (no children), on black. */
    static juce::Image render (const DeclarativeUI::SmartComponent& component)
    {
        juce::Image image (juce::Image::ARGB, std::max (1, component.getWidth()), std::max (1, component.getHeight()), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        component.cpaint (g);
        return image;
    }

    TestSupport::TemporaryFolder folder;
    Parameters parameters;
    Generator generator{parameters};
    DeclarativeUI::SShared shared;
};

} // namespace FeedbackTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
