/*
 * Tests the parameter objects and the widget controllers that listen to them. VstParam converts
 * between normalised values, plain values and text for the host, while InternalParam is created
 * from a descriptor. The listener tests fix the order of notifications, duplicates and removal
 * during a pass. The last group lets several widgets share one parameter of a fake controller and
 * checks who hears a change, and by which path. The recording types above the tests store what
 * arrives, so the tests can compare whole histories.
 */
#include "Params/GuiParamController.h"
#include "Params/InternalParam.h"
#include "Params/VstParam.h"
#include "support/DescriptionBuilder.h"
#include "support/FakeController.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <base/source/fstring.h>
#include <pluginterfaces/base/ustring.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::DescriptionBuilder;
using Quorvel::TestSupport::FakeController;
using Quorvel::TestSupport::LogCapture;

namespace
{
/** Owns a VstParam the way the SDK expects: through its reference count. */
struct VstParamReleaser
{
    // Drops the reference that creation gave; the object deletes itself when its count reaches
    // zero. A plain delete would ignore references held elsewhere.
    void operator() (VstParam* parameter) const { parameter->release(); }
};

using VstParamPtr = std::unique_ptr<VstParam, VstParamReleaser>;

// The items alone decide the number of steps: three items give a step count of 2.
VstParamPtr makeList (const std::vector<std::string>& items, float defaultValue = 0.0f)
{
    return VstParamPtr (new VstParam (7, true, "Mode", "", defaultValue, 1, items, 0,
                                      MappingTools::Mapping (0.0f, 1.0f, "linear", -1)));
}

// With no items the parameter is continuous, and its plain value and text come from the given law
// between min and max.
VstParamPtr makeContinuous (const std::string& law, float min, float max)
{
    return VstParamPtr (
        new VstParam (8, false, "Cutoff", "Hz", 0.5f, 1, {}, 3, MappingTools::Mapping (min, max, law, -1)));
}

std::string hostText (const VstParam& parameter, double normalized)
{
    Steinberg::Vst::String128 text;
    parameter.toString (normalized, text);
    Steinberg::String result (text);
    result.toMultiByte (Steinberg::kCP_Utf8);
    // The returned std::string copies the characters before the local Steinberg::String that owns
    // them is destroyed.
    return result.text8();
}

// Widens byte by byte, which is correct for ASCII text and would garble any longer UTF-8 sequence.
std::u16string utf16 (const std::string& text)
{
    return std::u16string (text.begin(), text.end());
}

/** Records every change it hears. */
struct RecordingListener : IParamListener
{
    void ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId origin) override
    {
        // A block is noted as -1, because asking it for a number would log an error and give 0,
        // which looks like a real value.
        calls.push_back ({paramId, value.GetType() == kType_Float ? value.GetValue() : -1.0f, origin});
    }

    struct Call
    {
        std::uint32_t id;
        float value;
        ControllerId origin;
    };

    std::vector<Call> calls;
};

/** A widget's controller that records which path each update took. */
struct RecordingGuiController : GuiParamController
{
    using GuiParamController::GuiParamController;

    // The two paths fill separate lists, so a value sent down the wrong one shows up. Both read a
    // float and expect a non-null value.
    void UpdateControllerFromModel (const ParamValue* value) override { model.push_back (value->GetValue()); }
    void UpdateControllerFromHardwareValue (const ParamValue* value) override { hardware.push_back (value->GetValue()); }

    std::vector<float> model;
    std::vector<float> hardware;
};
} // namespace

TEST (VstParam, ListParameterConversions)
{
    auto mode = makeList ({"Low", "Mid", "High"});
    EXPECT_EQ (2, mode->getInfo().stepCount);

    struct Case
    {
        double normalized;
        double plain;
        const char* text;
    };
    // The range is split into three equal parts, n * 3 rounded down and capped at 2: 0.34 gives
    // 1.02 and so 1, 0.66 gives 1.98 and still 1, 0.67 gives 2.01 and so 2. At 1.0 the cap keeps
    // the index at 2 instead of 3.
    const Case cases[] = {{0.0, 0, "Low"}, {0.34, 1, "Mid"}, {0.66, 1, "Mid"}, {0.67, 2, "High"}, {1.0, 2, "High"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.normalized);
        EXPECT_EQ (c.plain, mode->toPlain (c.normalized));
        EXPECT_EQ (c.text, hostText (*mode, c.normalized));
    }

    // The way back divides by the step count: 1 / 2 = 0.5. That value lies in the middle third, so
    // it reads as the same item again.
    EXPECT_EQ (0.5, mode->toNormalized (1.0));
    EXPECT_EQ ("Mid", hostText (*mode, 0.5));

    // One item means a step count of 0, so the division has to be avoided; any plain value, even
    // 3, gives 0.
    auto single = makeList ({"Only"});
    EXPECT_EQ (0, single->getInfo().stepCount);
    EXPECT_EQ (0.0, single->toNormalized (0.0));
    EXPECT_EQ (0.0, single->toNormalized (3.0));

    // An empty list must still answer: empty text and a normalised value of 0.
    auto none = makeList ({});
    EXPECT_EQ ("", hostText (*none, 0.7));
    EXPECT_EQ (0.0, none->toNormalized (2.0));
}

// A text may be an item's exact name or its index. "1" selects the second item, while "2" and "-1"
// lie outside the list and are refused.
TEST (VstParam, ListParameterFromString)
{
    auto onOff = makeList ({"Off", "On"});

    struct Case
    {
        const char* text;
        bool accepted;
        double normalized;
    };

    // "on" names no item and the integer reader finds no number in it, so nothing changes.
    const Case cases[] = {{"On", true, 1.0}, {"Off", true, 0.0}, {"1", true, 1.0}, {"0", true, 0.0}, {"2", false, 0}, {"-1", false, 0}, {"", false, 0}, {"on", false, 0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto text = utf16 (c.text);
        // Neither item maps to 0.25, so it shows whether a refused text left the output untouched.
        double normalized = 0.25;
        EXPECT_EQ (c.accepted, onOff->fromString (text.c_str(), normalized));
        EXPECT_EQ (c.accepted ? c.normalized : 0.25, normalized);
    }

    double untouched = 0.25;
    EXPECT_FALSE (onOff->fromString (nullptr, untouched));
}

// The law X(3) cubes the normalised value before scaling: 20 + 19980 * 0.5^3 = 20 + 2497.5 =
// 2517.5. The text shows this with four decimals.
TEST (VstParam, ContinuousParameterShowsItsLaw)
{
    auto cutoff = makeContinuous ("X(3)", 20.0f, 20000.0f);
    EXPECT_EQ ("2517.5000", hostText (*cutoff, 0.5));
    EXPECT_DOUBLE_EQ (2517.5, cutoff->toPlain (0.5));

    double normalized = 0.0;
    const auto text = utf16 ("2517.5");
    ASSERT_TRUE (cutoff->fromString (text.c_str(), normalized));
    // Reading inverts the law: (2517.5 - 20) / 19980 = 0.125, and its cube root is 0.5.
    EXPECT_NEAR (0.5, normalized, 1e-6);

    // Every text the parameter shows reads back to (nearly) the same value.
    for (const double value : {0.0, 0.1, 0.33, 0.75, 1.0})
    {
        SCOPED_TRACE (value);
        const auto shown = utf16 (hostText (*cutoff, value));
        double back = -1.0;
        ASSERT_TRUE (cutoff->fromString (shown.c_str(), back));
        // The text is rounded to four decimals, so the value comes back close but not exactly
        // equal.
        EXPECT_NEAR (value, back, 1e-4);
    }

    const auto notANumber = utf16 ("abc");
    EXPECT_FALSE (cutoff->fromString (notANumber.c_str(), normalized));
}

TEST (VstParam, ConstructionFillsTheHostInfo)
{
    auto cutoff = makeContinuous ("linear", 0.0f, 1.0f);
    // A reference, so the title set further down is visible through it without asking again.
    const auto& info = cutoff->getInfo();
    EXPECT_EQ (8u, info.id);
    EXPECT_EQ (u"Cutoff", std::u16string (reinterpret_cast<const char16_t*> (info.title)));
    EXPECT_EQ (u"Cutoff", std::u16string (reinterpret_cast<const char16_t*> (info.shortTitle)));
    EXPECT_EQ (u"Hz", std::u16string (reinterpret_cast<const char16_t*> (info.units)));
    EXPECT_EQ (3, info.unitId);
    EXPECT_EQ (0.5, cutoff->getNormalized());
    // The default has to reach both the SDK's normalised value and the wrapper's own ParamValue.
    EXPECT_EQ (0.5f, cutoff->GetParamValue().GetValue());

    // A long title is cut to 127 units with a terminating zero.
    cutoff->SetTitle (std::string (300, 'x'));
    // The host's title field holds 128 units including the zero, while GetTitle keeps all 300
    // characters.
    EXPECT_EQ (127u, std::u16string (reinterpret_cast<const char16_t*> (info.title)).size());
    EXPECT_EQ (std::string (300, 'x'), cutoff->GetTitle());
}

TEST (VstParam, SetValueClampsExceptForHostAndState)
{
    LogCapture logs;
    auto cutoff = makeContinuous ("linear", 0.0f, 1.0f);

    cutoff->SetValue (ParamValue (1.5f), kControllerIdHost);
    EXPECT_EQ (1.5f, cutoff->GetParamValue().GetValue());

    cutoff->SetValue (ParamValue (1.5f), kControllerIdPlugIn);
    EXPECT_EQ (1.0f, cutoff->GetParamValue().GetValue());

    ParamValue block;
    block.InitData (4);
    // A block has no number, so it is read as 0 with a log entry, and that 0 replaces the old
    // value.
    cutoff->SetValue (block, kControllerIdPlugIn);
    EXPECT_EQ (0.0f, cutoff->GetParamValue().GetValue());
    EXPECT_TRUE (logs.Contains ("type is wrong"));
}

TEST (BaseParameter, ListenersInOrderWithDuplicates)
{
    LogCapture logs;
    InternalParam parameter (0x80000001u, "Hidden", false, {}, "", 0.0f);
    RecordingListener first;
    RecordingListener second;

    parameter.AddListener (&first);
    parameter.AddListener (&second);
    // The second registration is kept, so one change calls this listener twice.
    parameter.AddListener (&first);

    parameter.SetValue (ParamValue (0.25f), kControllerIdPreset);
    EXPECT_EQ (2u, first.calls.size());
    ASSERT_EQ (1u, second.calls.size());
    EXPECT_EQ (0x80000001u, second.calls[0].id);
    EXPECT_EQ (0.25f, second.calls[0].value);
    EXPECT_EQ (kControllerIdPreset, second.calls[0].origin);

    // Each removal takes away one registration: two succeed, and the third finds nothing left and
    // logs it.
    EXPECT_TRUE (parameter.RemoveListener (&first));
    EXPECT_TRUE (parameter.RemoveListener (&first));
    EXPECT_FALSE (parameter.RemoveListener (&first));
    EXPECT_TRUE (logs.Contains ("could not find listener to remove "));
    EXPECT_TRUE (logs.Contains ("[ RemoveListener ]"));

    // Listeners hear 0.9, but the parameter keeps its stored 0.25.
    parameter.NotifyFakeValue (ParamValue (0.9f), kControllerIdHardwareDisplay);
    EXPECT_EQ (0.9f, second.calls.back().value);
    EXPECT_EQ (0.25f, parameter.GetParamValue().GetValue());
}

TEST (BaseParameter, ListenerRemovingItselfSkipsTheNextOneInThatPass)
{
    InternalParam parameter (0x80000001u, "Hidden", false, {}, "", 0.0f);

    struct SelfRemover : IParamListener
    {
        InternalParam* parameter = nullptr;
        int calls = 0;
        void ParamChangedNotification (std::uint32_t, const ParamValue&, ControllerId) override
        {
            ++calls;
            // Removal during the pass shortens the list: the next listener moves from place 1 to
            // place 0, while the pass goes on to place 1 and finds the end.
            parameter->RemoveListener (this);
        }
    } remover;
    remover.parameter = &parameter;

    RecordingListener next;
    parameter.AddListener (&remover);
    parameter.AddListener (&next);

    parameter.Notify (kControllerIdPlugIn);
    EXPECT_EQ (1, remover.calls);
    EXPECT_TRUE (next.calls.empty());

    // With the remover gone, the second pass starts at the remaining listener and reaches it.
    parameter.Notify (kControllerIdPlugIn);
    EXPECT_EQ (1u, next.calls.size());
}

// A data descriptor yields a block of its declared size and a reset value of 0. A list descriptor
// yields a discrete parameter whose reset value is its default, here 1.
TEST (InternalParam, BuiltFromItsDescriptor)
{
    const auto data = DescriptionBuilder::Data ("Table", 8);
    InternalParam table (0x80000009u, data);
    EXPECT_EQ (kType_Data, table.GetParamValue().GetType());
    EXPECT_EQ (8u, table.GetParamValue().GetDataSize());
    EXPECT_EQ (0.0f, table.GetResetValue());

    InternalParam list (0x8000000Au, DescriptionBuilder::List ("Mode", {"A", "B"}, {}, 1.0f));
    EXPECT_TRUE (list.IsDiscrete());
    EXPECT_EQ (1.0f, list.GetResetValue());
    EXPECT_EQ ("Mode", list.GetTitle());
}

class GuiParamControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.Resize (1);
        DescriptionBuilder (true).AddVstFloats ("Knob ", 4).BuildInto (store[0]);
    }

    InstrumentParamDescArray store;
    std::unique_ptr<FakeController> controller;

    // Creates the controller on first use, after SetUp has filled the store. It belongs to the
    // fixture, so it outlives the widget controllers that the tests create as locals, and it is
    // destroyed before the store.
    FakeController& fake()
    {
        if (controller == nullptr)
            controller = std::make_unique<FakeController> (store);
        return *controller;
    }
};

TEST_F (GuiParamControllerTest, IgnoresItsOwnEchoAndRoutesHardwareValues)
{
    RecordingGuiController knob (fake(), 2, nullptr);
    RecordingGuiController other (fake(), 2, nullptr);
    EXPECT_EQ (kFirstGuiControllerId, knob.GetControllerId());
    // Both widgets sit on parameter 2, yet each needs its own id, because the id is how a widget
    // recognises its own changes.
    EXPECT_EQ (static_cast<ControllerId> (kFirstGuiControllerId + 2), other.GetControllerId());

    // The sender hears nothing back from its own change, while the other widget on the same
    // parameter is updated.
    EXPECT_TRUE (knob.SetParamValueAndNotify (ParamValue (0.75f)));
    EXPECT_TRUE (knob.model.empty());
    EXPECT_EQ (std::vector<float>{0.75f}, other.model);

    // A change from the host is nobody's echo here, so it is also the first model value the knob
    // receives.
    fake().SetVstValue (2, 0.25f, kControllerIdHost);
    EXPECT_EQ (std::vector<float>{0.25f}, knob.model);

    // A hardware position is shown, not stored, and takes the hardware path.
    EXPECT_FALSE (fake().SetParamFromX (kControllerIdHardwareDisplay, 2, ParamValue (0.9f)));
    EXPECT_EQ (std::vector<float>{0.9f}, knob.hardware);
    EXPECT_EQ (std::vector<float>{0.9f}, other.hardware);
    // The 0.25 from the host is still stored, which shows that the 0.9 was passed on without being
    // kept.
    EXPECT_EQ (0.25f, fake().GetVstParameterValue (2));

    // The start and end of an edit reach the controller as two gestures in this order, marked true
    // and then false.
    knob.SetParamEditionStart();
    knob.SetParamEditionEnd();
    ASSERT_EQ (2u, fake().mEditGestures.size());
    EXPECT_TRUE (fake().mEditGestures[0].second);
    EXPECT_FALSE (fake().mEditGestures[1].second);
}

TEST_F (GuiParamControllerTest, ChangeParamIdMovesAndShowsTheNewValue)
{
    // Set before the widget exists, so the 0.6 recorded later can only come from the change of
    // parameter.
    fake().SetVstValue (3, 0.6f, kControllerIdHost);
    RecordingGuiController knob (fake(), 2, nullptr);
    const auto firstId = knob.GetControllerId();

    knob.ChangeParamId (3);
    // The move also gives the widget a new controller id, so an id remembered from before no
    // longer matches.
    EXPECT_NE (firstId, knob.GetControllerId());
    EXPECT_EQ (3u, knob.GetParamId());
    EXPECT_EQ (std::vector<float>{0.6f}, knob.model);

    fake().SetVstValue (2, 0.1f, kControllerIdHost); // the old parameter no longer reaches it
    EXPECT_EQ (1u, knob.model.size());

    // Shows the current value again although it has not changed, hence the second entry.
    knob.UpdateFromModel();
    EXPECT_EQ (2u, knob.model.size());

    // An id the controller does not know ends in an exception rather than a silent return.
    EXPECT_THROW (knob.ChangeParamId (59999), std::out_of_range);
}
