// The attributes that UI descriptions write the C library's way ("250ms",
// "no", "  2.5xyz"): each element reads them as atoi/atof would, or as the
// standard conversions do where only trailing text is forgiven, and the
// attributes that must be exact keep refusing.

#include "DeclarativeUI/ActionsTestSupport.h"

#include "DeclarativeUI/Animation.h"
#include "DeclarativeUI/FunctionGenerator.h"
#include "DeclarativeUI/KnobMover.h"
#include "DeclarativeUI/Layout.h"
#include "DeclarativeUI/LinkedComponentParamDispatcher.h"
#include "DeclarativeUI/ParamCopier.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponentTestSupport.h"
#include "widgets/controls/Slider.h"

#include "CException.h"

#include <functional>
#include <list>
#include <set>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
using Node = rapidxml::xml_node<char>;

// Adds two ways of looking at descriptions to the build helpers of ActionsFixture. element()
// parses one element by itself, so that an attribute reader can be called on it with a hand-filled
// SShared and without a build; connectionsOf() lists what a finished build has wired up. The tests
// that go through Build check the same kind of reading from the outside, by the objects made and
// the text logged.
class LenientAttributesTest : public ActionsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, then the gui category is opened at warning level, because
        // tests below search the log for messages such as "is not wholly a number, read as 2.5".
        ActionsFixture::SetUp();
        TestSupport::LogCapture::EnableCategory ("gui", eLogWarning);
    }

    /** One element parsed from text, kept alive for the test. */
    const Node* element (const std::string& xml)
    {
        // The copy is needed because rapidxml parses in place: it writes terminators into the
        // buffer, and the nodes point into it instead of holding their own strings.
        mTexts.push_back (xml);
        // The document owns the memory of its nodes, so it has to live as long as the returned
        // pointer is used. It is built inside the list and never moved.
        auto& document = mDocuments.emplace_back();
        document.parse<0> (mTexts.back().data());
        // The root element of the text. It is null for a text without an element, so callers pass
        // exactly one.
        return document.first_node();
    }

    /** The signal connections the source element holds, as "signal->slot of destination". */
    std::set<std::string> connectionsOf (const std::string& source) const
    {
        // A set makes the comparison independent of the order in which the connections were made,
        // and a connection made twice shows up once.
        std::set<std::string> all;
        // Receivers that are not SmartComponents fail the cast and are left out, so the result
        // speaks only of connections between components. One entry looks like
        // "IsVisible->Osc.Void".
        for (const auto& [from, signal, to, slot] : Component (source)->GetConnections())
            if (auto* destination = dynamic_cast<const SmartComponent*> (to))
                all.insert (signal + "->" + destination->getName().toStdString() + "." + slot);
        return all;
    }

    // Handed straight to the readers in place of the shared data of a builder. A test must fill in
    // the constants and the root component that its elements refer to before it calls a reader.
    SShared shared;

private:
    // A list and not a vector: growing a vector would move the strings, and a short string keeps
    // its characters inside the object, so nodes parsed earlier would point at dead memory.
    std::list<std::string> mTexts;
    std::list<rapidxml::xml_document<char>> mDocuments;
};

//==============================================================================
TEST_F (LenientAttributesTest, ElementReadersTakeTheLeadingNumber)
{
    // Both names occur in rows below. With 64 put in for $FRAMES, the image-nb text "$FRAMES
    // frames" becomes "64 frames" and is then read as 64, so the substitution has to come before
    // the number is read.
    shared.mStringConstants = {{"PARAM_IDX", "0"}, {"$FRAMES", "64"}};
    // Layout items are looked up among the root's children.
    shared.mRootComponent = &root;
    // The layout rows name this child by the title "item"; its name here and the title there must
    // stay the same.
    AddChild (root, "item", {0, 0, 40, 30});
    // Shared by the four layout rows. min-length, min-width in a horizontal layout and min-height
    // in a vertical one all end up in mMinLength. at (0) throws if the layout came out without an
    // item, instead of reading past the end.
    const auto minLength = [] (const Node* n, const SShared& s)
    { return static_cast<double> (Layout::GetLayoutAttribute (n, "layout", s).mItems.at (0).mMinLength); };
    // Results are compared as double so that times, counts, flags and fractions fit one table. The
    // rows cover the cases of atoi and atof: leading blanks are skipped ("  250ms" gives 250), an
    // integer stops at the point ("3.9px" gives 3), a sign is taken ("+8 rows" gives 8) and a word
    // gives 0 ("opaque", "none"). A flag written "yes" is therefore off. "-5px" ends as 0 because
    // a minimum length does not go below nothing, and "1st" to "3rd" spans three ids, both ends
    // included.
    const struct
    {
        const char* attribute;
        const char* xml;
        // The std::function converts whatever the lambda returns to double, so a row can return an
        // int, a float or a bool field directly.
        std::function<double (const Node*, const SShared&)> read;
        // The fractions used (0.25, 0.5, 0.75) are exact in binary, so they survive a float field
        // unchanged. A value such as 0.1 would come back from a float too far off for the
        // comparison below.
        double expected;
    } cases[] = {
        {"animation time-ms", R"(<animation type="show" time-ms="  250ms" nb-step="10"/>)",
         [] (const Node* n, const SShared& s)
         { return Animation::GetAnimationAttributes (n, s).time; },
         250},
        {"animation nb-step", R"(<animation type="show" time-ms="250" nb-step="10 frames"/>)",
         [] (const Node* n, const SShared& s)
         { return Animation::GetAnimationAttributes (n, s).steps; },
         10},
        {"animation alpha-begin", R"(<animation type="show" time-ms="250" nb-step="10" alpha-begin="0.25x"/>)",
         [] (const Node* n, const SShared& s)
         { return Animation::GetAnimationAttributes (n, s).alphaBegin; },
         0.25},
        {"animation alpha-end", R"(<animation type="show" time-ms="250" nb-step="10" alpha-end="opaque"/>)",
         [] (const Node* n, const SShared& s)
         { return Animation::GetAnimationAttributes (n, s).alphaEnd; },
         0},
        {"knob-mover time-ms", R"(<knob-mover time-ms="100 ms" nb-step="4"/>)",
         [] (const Node* n, const SShared& s)
         { return KnobMover::GetAttributes (n, s).first; },
         100},
        {"knob-mover nb-step", R"(<knob-mover time-ms="100" nb-step="4x"/>)",
         [] (const Node* n, const SShared& s)
         { return KnobMover::GetAttributes (n, s).second; },
         4},
        {"function-generator increment-time",
         R"(<function-generator increment-time="10ms" function-time="100" function-type="sine"/>)",
         [] (const Node* n, const SShared&)
         { return FunctionGenerator::GetFunctionGeneratorAttributes (n).incrementTime; },
         10},
        {"function-generator function-time",
         R"(<function-generator increment-time="10" function-time="100 ms" function-type="sine"/>)",
         [] (const Node* n, const SShared&)
         { return FunctionGenerator::GetFunctionGeneratorAttributes (n).functionTime; },
         100},
        {"function-generator max-time",
         R"(<function-generator increment-time="10" function-time="100" function-type="sine" max-time="5000ms"/>)",
         [] (const Node* n, const SShared&)
         { return FunctionGenerator::GetFunctionGeneratorAttributes (n).maxTime; },
         5000},
        {"function-generator min-val",
         R"(<function-generator increment-time="10" function-time="100" function-type="sine" min-val="0.25a" max-val="1"/>)",
         [] (const Node* n, const SShared&)
         { return FunctionGenerator::GetFunctionGeneratorAttributes (n).minValue; },
         0.25},
        {"function-generator max-val",
         R"(<function-generator increment-time="10" function-time="100" function-type="sine" min-val="0" max-val="0.75b"/>)",
         [] (const Node* n, const SShared&)
         { return FunctionGenerator::GetFunctionGeneratorAttributes (n).maxValue; },
         0.75},
        {"knob inner-width", R"(<knob inner-width="0.5 of it"/>)",
         [] (const Node* n, const SShared& s)
         { return Slider::GetSliderAttribute (n, s).innerWidth; },
         0.5},
        {"knob shift-px", R"(<knob shift-px="3.9px"/>)",
         [] (const Node* n, const SShared& s)
         { return Slider::GetSliderAttribute (n, s).shiftPx; },
         3},
        {"knob mapping-min", R"(<knob mapping-min="20Hz" mapping-max="20000"/>)",
         [] (const Node* n, const SShared& s)
         { return Slider::GetSliderAttribute (n, s).mapping.ScaleNormalized (0.0f); },
         20},
        {"knob mapping-max", R"(<knob mapping-min="20" mapping-max="20000 Hz"/>)",
         [] (const Node* n, const SShared& s)
         { return Slider::GetSliderAttribute (n, s).mapping.ScaleNormalized (1.0f); },
         20000},
        {"knob mapping-precision", R"(<knob mapping-precision="2 digits"/>)",
         [] (const Node* n, const SShared& s)
         { return Slider::GetSliderAttribute (n, s).precision; },
         2},
        {"knob mapping-precision-finetune", R"(<knob mapping-precision-finetune="none"/>)",
         [] (const Node* n, const SShared& s)
         { return Slider::GetSliderAttribute (n, s).fineTunePrecision; },
         0},
        {"knob image-nb", R"(<knob image="knob.png" image-nb="$FRAMES frames"/>)",
         [] (const Node* n, const SShared& s)
         { return Slider::GetSliderAttribute (n, s).frameCount; },
         64},
        {"parameter internal", R"(<knob param="P1" internal="1 yes"/>)",
         [] (const Node* n, const SShared& s)
         { return GetParameterAttribute (n, "k", s).internal; },
         1},
        {"parameter internal as a word", R"(<knob param="P1" internal="yes"/>)",
         [] (const Node* n, const SShared& s)
         { return GetParameterAttribute (n, "k", s).internal; },
         0},
        {"parameter param-tooltip", R"(<knob param="P1" param-tooltip="0 off"/>)",
         [] (const Node* n, const SShared& s)
         { return GetParameterAttribute (n, "k", s).tooltip; },
         0},
        {"parameter param-idx-min and -max", R"(<knob multi-param="OscPARAM_IDX" param-idx-min="1st" param-idx-max="3rd"/>)",
         [] (const Node* n, const SShared& s)
         { return static_cast<double> (GetParameterAttribute (n, "k", s).ids.size()); },
         3},
        {"layout min-length", R"(<layout><smartcomponent title="item" min-length="12px"/></layout>)", minLength, 12},
        {"layout min-width", R"(<layout horizontal="1"><smartcomponent title="item" min-width=" 30 px"/></layout>)",
         minLength, 30},
        {"layout min-height", R"(<layout><smartcomponent title="item" min-height="+8 rows"/></layout>)", minLength, 8},
        {"layout min-length below nothing", R"(<layout><smartcomponent title="item" min-length="-5px"/></layout>)",
         minLength, 0},
    };
    // The rows are independent of each other; the shared data set up above is the same for all of
    // them.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attribute);
        // A reader that refuses its text throws. Catching the exception here turns it into a
        // failure of this row, and the rows after it still run.
        try
        {
            EXPECT_DOUBLE_EQ (c.read (element (c.xml), shared), c.expected);
        }
        catch (const CException& error)
        {
            ADD_FAILURE() << error.what();
        }
    }
}

// Three groups of full builds: connections chosen by the subname flag, dispatchers with a flag and
// a count, and constants that feed a size expression.
TEST_F (LenientAttributesTest, DescriptionsWrittenWithWordsAndUnitsBuild)
{
    // The second title begins with the first. A match on part of the name finds both recorders, a
    // match on the whole name finds just Osc, and that makes the two readings of subname visible.
    const std::string recorders = R"(<recorder title="Osc" x="0" y="0" w="10" h="10"/>)"
                                  R"(<recorder title="Osc2" x="20" y="0" w="10" h="10"/>)";
    const std::set<std::string> exact{"IsVisible->Osc.Void"};
    const std::set<std::string> byName{"IsVisible->Osc.Void", "IsVisible->Osc2.Void"};
    // "no" reads as 0 and behaves like "0" or a missing attribute, while " 2 or more" reads as 2
    // and turns the flag on like "1": any non-zero number will do here, unlike absolute_link
    // further down.
    const struct
    {
        // The whole attribute and not just its value, so that the empty row can leave it out
        // altogether.
        const char* subname;
        std::set<std::string> connections;
    } connections[] = {
        {R"(subname="no")", exact},
        {R"(subname="0")", exact},
        {"", exact},
        {R"(subname="1")", byName},
        {R"(subname=" 2 or more")", byName},
    };
    for (const auto& c : connections)
    {
        SCOPED_TRACE (c.subname);
        // An assertion and not an expectation, since connectionsOf() below dereferences the
        // component that the build has to provide.
        ASSERT_TRUE (Build (recorders, std::string (R"(<connect title="c" src="Osc" signal="IsVisible" slot="Void" dest="Osc" )") + c.subname + "/>"))
            << log.GetText();
        // Whole sets are compared, so one connection too many fails as surely as a missing one.
        EXPECT_EQ (connectionsOf ("Osc"), c.connections);
    }

    // "true" reads as 0 and leaves the link relative; "1 " and "1.5" both read as 1 and make it
    // absolute. The counts accept a unit ("2 params" gives 2) and a sign ("+1" gives 1).
    const struct
    {
        const char* attributes;
        bool absolute;
        std::size_t count;
    } dispatchers[] = {
        {R"(absolute_link="true" params_count="3")", false, 3},
        {R"(absolute_link="1 " params_count="2 params")", true, 2},
        {R"(absolute_link="1.5" params_count="+1")", true, 1},
    };
    for (const auto& d : dispatchers)
    {
        SCOPED_TRACE (d.attributes);
        ASSERT_TRUE (Build ({}, std::string (R"(<linkedcompparamdispatcher title="D" param_prefix="P" )") + d.attributes + "/>"))
            << log.GetText();
        auto* dispatcher = Action<LinkedComponentParamDispatcher> ("D");
        // Stops the test before the checks below use a null pointer.
        ASSERT_NE (dispatcher, nullptr);
        EXPECT_EQ (dispatcher->IsAbsoluteLink(), d.absolute);
        EXPECT_EQ (dispatcher->GetParamCount(), d.count);
    }

    // The constants must be read before the label, whose width is RATIO*10, that is 2.5 * 10 = 25.
    // "none" has no leading number and becomes 0 without stopping the build.
    ASSERT_TRUE (Build (R"(<label title="L" x="0" y="0" w="RATIO*10" h="ONE*10"/>)", {},
                        R"(<constants><double name="RATIO" value="  2.5xyz"/><double name="ONE" value="1e0"/>)"
                        R"(<double name="ZERO" value="none"/></constants>)"))
        << log.GetText();
    // A reference into the data of the current builder, to be used before anything builds again.
    const auto& numbers = builder->GetShared().mDoubleConstants;
    EXPECT_EQ (numbers.at ("RATIO"), 2.5);
    EXPECT_EQ (numbers.at ("ONE"), 1.0);
    EXPECT_EQ (numbers.at ("ZERO"), 0.0);
    EXPECT_EQ (Component ("L")->getWidth(), 25);
    // The message quotes the text as written, with its leading blanks, followed by the number that
    // was taken from it.
    EXPECT_TRUE (log.Contains (R"(double "RATIO": attribute value: "  2.5xyz" is not wholly a number, read as 2.5)"))
        << log.GetText();
}

// Covers elements whose values are hard to reach from outside. Success of the build is the main
// evidence, and where a row names a warning, the number quoted in it shows what was read.
TEST_F (LenientAttributesTest, ElementsWithLeadingNumbersBuildAndWarn)
{
    // Each element builds only when its attribute is read the C library's way.
    const struct
    {
        const char* name;
        const char* components;
        const char* actions;
        // Null where the row checks the build alone. Where several attributes of an element are
        // read in part, as with the line and its arrows, one of the messages stands for the rest.
        const char* warning;
    } cases[] = {
        {"alpha-hit-test-threshold", R"(<label title="a" x="0" y="0" w="10" h="10" alpha-hit-test-threshold="0.5x"/>)", "",
         R"(label "a": attribute alpha-hit-test-threshold: "0.5x" is not wholly a number, read as 0.5)"},
        {"text-rotate", R"(<label title="a" x="0" y="0" w="10" h="10" text-rotate="90deg"/>)", "",
         R"(label "a": attribute text-rotate: "90deg" is not wholly a number, read as 90)"},
        {"line-thickness and arrows",
         R"(<label title="a" x="0" y="0" w="100" h="100"><graphics><line title="l" x1="0" x2="10" y1="0" y2="10")"
         R"( line-thickness="2px" arrow-width="4px" arrow-length="six"/></graphics></label>)",
         "", R"(attribute arrow-length: "six" is not wholly a number, read as 0)"},
        {"animated layout slides", R"(<recorder title="a" x="0" y="0" w="10" h="10"/>)",
         R"(<animated-layout title="l"><smartcomponent title="a" time-ms="300ms" nb-step="ten"/></animated-layout>)",
         R"(attribute nb-step: "ten" is not wholly a number, read as 0)"},
        {"component animator slides", R"(<recorder title="a" x="0" y="0" w="10" h="10"/>)",
         R"(<component-animator title="l"><smartcomponent title="a" time-ms="300 ms" nb-step="5"/></component-animator>)",
         nullptr},
        {"multiple-step animator", R"(<recorder title="a" x="0" y="0" w="10" h="10"/>)",
         R"(<ms-component-animator title="m" param="P1"><smartcomponent title="a"><step time-ms="150.5ms"/></smartcomponent>)"
         R"(</ms-component-animator>)",
         nullptr},
        {"signal dispatcher slots", "",
         R"(<signal_dispatcher title="s" slot_transfered="Void_AddIdx" nb-generated-slots="2 slots"/>)", nullptr},
        {"data dispatcher sizes", "",
         R"(<data_dispatcher title="d" param="P1"><data_block skip="4 bytes"/>)"
         R"(<data_block forward_to="P2" block_size="4B"/></data_dispatcher>)",
         nullptr},
        {"data dispatcher condition", "", R"(<data_dispatcher title="d" param="P1" forward_to="P2" if_dest_equals="2 steps" dest_offset="-1x"/>)",
         nullptr},
        {"discrete converter integer", "",
         R"(<discrete_param_converter title="c" param="P1" type="int"><child int="3rd"/></discrete_param_converter>)",
         nullptr},
        {"param copier flags", "",
         R"(<param_copier title="p" selectors_count="0 selectors" is_data="true" reset="no">)"
         R"(<multiple_params param="P1"/><multiple_params param="P2"/><multiple_params param="P3"/></param_copier>)",
         nullptr},
    };
    // Set before the loop so that the builds below find an item entry for parameter 1.
    model.items[1] = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Without this a message left by an earlier row could satisfy the check of this one.
        log.Clear();
        EXPECT_TRUE (Build (c.components, c.actions)) << log.GetText();
        if (c.warning != nullptr)
        {
            EXPECT_TRUE (log.Contains (c.warning)) << log.GetText();
        }
    }
    // Looks at what the last row built, so the param copier row has to stay at the end of the
    // table.
    EXPECT_NE (Action<ParamCopier> ("p"), nullptr);

    // Built once more on its own, because the loop has gone on to other elements since and the
    // slots have to be inspected on a live object.
    ASSERT_TRUE (Build ({}, R"(<signal_dispatcher title="s" slot_transfered="Void_AddIdx" nb-generated-slots="2 slots"/>)"));
    auto* slots = dynamic_cast<Slots*> (builder->GetComponentListener ("s"));
    ASSERT_NE (slots, nullptr);
    // "2 slots" gives two generated slots. The suffix counts from 0, so _1 is the last that exists
    // and _2 is one past it.
    EXPECT_TRUE (slots->IsExisting ("Void_AddIdx_1"));
    EXPECT_FALSE (slots->IsExisting ("Void_AddIdx_2"));
}

// The limits of the leniency: text without any leading number where a number is required, flags
// that accept just 0 or 1, a missing attribute, and a number too large for its type.
TEST_F (LenientAttributesTest, AttributesThatMustBeExactStillRefuse)
{
    // The first two rows are the counterparts of "2 steps" and "3rd" above, which build: trailing
    // text is forgiven, but "one" and "x" offer no digit to start from. Leaving time-ms out is an
    // error of its own, distinct from a time-ms that reads as 0.
    ExpectBuildErrors (
        R"(<recorder title="a" x="0" y="0" w="10" h="10"/>)",
        {
            {R"(<data_dispatcher title="d" param="P1" forward_to="P2" if_dest_equals="one"/>)",
             R"(attribute if_dest_equals: "one" is not a number)"},
            {R"(<discrete_param_converter title="c" param="P1" type="int"><child int="x"/></discrete_param_converter>)",
             R"(attribute int: "x" is not a whole number)"},
            {R"(<animation title="n" component="a" type="show" time-ms="10" nb-step="2" reverse="yes"/>)",
             "Invalid argument for attribute reverse in node animation: required 0 or 1"},
            {R"(<animation title="n" component="a" type="show" nb-step="2"/>)", "Attribute (time-ms) required not defined"},
            {R"(<tabbed_group title="g" set-active-on-show="true"/>)",
             "Invalid argument for attribute set-active-on-show in node g: required 0 or 1"},
        });

    // Drops the messages of the builds above, so that the text found next must come from the build
    // of BIG.
    log.Clear();
    // 1e999 is a well-formed number, but a double ends near 1.8e308. Overflow fails the build
    // instead of yielding infinity.
    EXPECT_FALSE (Build ({}, {}, R"(<constants><double name="BIG" value="1e999"/></constants>)"));
    EXPECT_TRUE (log.Contains (R"(double "BIG": attribute value: "1e999" is out of range)")) << log.GetText();

    // The same limits for widgets, which are passed as components. The "12 keys" row is the
    // accepted case among them: its error has to be about the image, which shows that nb-keys was
    // passed without complaint.
    const struct
    {
        const char* components;
        const char* message;
    } widgets[] = {
        {R"(<soft-keyboard title="s" param="P1" nb-keys="keys" x="0" y="0" w="10" h="10"/>)",
         R"(attribute nb-keys: "keys" is not a whole number)"},
        // Read as 12: the build goes on to the images, which this folder lacks.
        {R"(<soft-keyboard title="s" param="P1" nb-keys="12 keys" first-midi-note="48" white-pressed="none.png")"
         R"( x="0" y="0" w="10" h="10"/>)",
         "Can't find image none.png for soft-keyboard s"},
        {R"(<circularbutton title="b" param="P1" step="next" x="0" y="0" w="10" h="10"/>)",
         R"(attribute step: "next" is not a whole number)"},
        {R"(<buttoncontrolled title="b" param="P1" automatic-reset-ms="soon" x="0" y="0" w="10" h="10"/>)",
         R"(attribute automatic-reset-ms: "soon" is not a whole number)"},
        {R"(<knob title="k" param="P1" image="knob.png" image-nb="many" x="0" y="0" w="10" h="10"/>)",
         R"(attribute image-nb: "many" is not a whole number)"},
        {R"(<knob title="k" param="P1" circular="true" x="0" y="0" w="10" h="10"/>)",
         "Invalid argument for attribute circular"},
    };
    for (const auto& w : widgets)
    {
        const auto error = BuildError (w.components, {});
        // Searches for a part of the text, since the error may carry more around the message. On
        // failure the element and the full error are printed, as there is no trace for the row.
        EXPECT_NE (error.find (w.message), std::string::npos) << w.components << "\n"
                                                              << error;
    }
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
