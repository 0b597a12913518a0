#pragma once

// What the tests of the instrument panel widgets share: parameters whose
// controllers write down every gesture, and mouse events with any modifiers.

#include "WidgetFakes.h"
#include "WidgetTestSupport.h"

#include "DeclarativeUI/SShared.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/MouseEvents.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace PanelWidgetTests
{
/** Controllers over one fake model (default of parameter id is id / 100) that
    record "begin <id>", "end <id>" and selections in journal; writes land in
    model.writes as "<id>=<value>". */
class RecordingParameters : public DeclarativeUI::FakeGeneratorOf
{
public:
    RecordingParameters()
        : FakeGeneratorOf ([this] (unsigned id, DeclarativeUI::IViewControlled*) -> IParameterController*
                           { return new WidgetTests::RecordingController (id, model, journal, data, assignMode); })
    {
    }

    float& operator[] (unsigned id) { return model.values[id]; }

    DeclarativeUI::FakeParameterModel model;
    std::vector<std::string> journal;
    std::map<unsigned, std::vector<std::uint8_t>> data;
    bool assignMode = false;

    JUCE_DECLARE_NON_COPYABLE (RecordingParameters)
};

/** A widget test over recording parameters, whose elements name parameters by
    their plain numbers. */
class PanelWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        shared.mParamControllerGenerator = &parameters;
        shared.mConvertParamStringToId = WidgetTesting::NumberedParameter;
    }

    RecordingParameters parameters;
    DeclarativeUI::SShared shared;
};

using TestSupport::DragThrough;
using TestSupport::MouseAt;
using TestSupport::Render;

} // namespace PanelWidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
