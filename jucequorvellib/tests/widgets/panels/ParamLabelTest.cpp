// The parameter label: the whole number and unit it shows for a value, and
// how it reads its element (style, constants, required bounds).

#include "../PanelWidgetTestSupport.h"

#include "widgets/panels/ParamLabel.h"

#include "CException.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;
using WidgetTesting::Element;

namespace
{
class ParamLabelTest : public PanelWidgetTest
{
protected:
    std::unique_ptr<ParamLabel> make (const std::string& attributes)
    {
        Element element ("<param-label title=\"Label\" param=\"4\" " + attributes + "/>");
        return std::unique_ptr<ParamLabel> (ParamLabel::Create (element.node(), "Label", shared));
    }
};
} // namespace

TEST_F (ParamLabelTest, ShowsTheTruncatedValueOnItsScaleAndTheUnit)
{
    struct Case
    {
        int min, max;
        const char* unit;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {20, 20000, "Hz", 0.5f, "10010 Hz"},
        {0, 100, "", 0.5f, "50 "}, // the space stays
        {100, 0, "%", 0.25f, "75 %"}, // a falling scale
        {0, 10, "dB", 0.99f, "9 dB"}, // truncated toward zero
        {-10, 10, "st", 0.49f, "0 st"},
        {-10, 10, "st", 0.0f, "-10 st"},
        {0, 10, "", 7.0f, "10 "}, // a value out of range is taken at its end
    };
    for (const auto& c : cases)
    {
        parameters[4] = c.value;
        ParamLabel label ("Label", {c.unit, c.min, c.max}, &parameters, 4);
        // The label shows the value from the start, without waiting for a change.
        EXPECT_EQ (label.GetText(), c.text) << c.min << ".." << c.max << " at " << c.value;
    }
}

TEST_F (ParamLabelTest, FollowsItsParameter)
{
    parameters[4] = 0.0f;
    auto label = make (R"(min-val="0" max-val="1000" unit="ms")");
    EXPECT_EQ (label->GetText(), "0 ms");
    parameters[4] = 0.25f;
    label->UpdateViewFromModel (4);
    EXPECT_EQ (label->GetText(), "250 ms");
}

TEST_F (ParamLabelTest, ReadsItsElementAndItsStyle)
{
    shared.mStringConstants["UNIT"] = "Hz";
    auto label = make (R"(min-val="20abc" max-val="20000" unit="k UNIT")");
    parameters[4] = 1.0f;
    label->UpdateViewFromModel (4);
    EXPECT_EQ (label->GetText(), "20000 k Hz") << "constants substituted, a number's leading part taken";

    Element style (R"(<style min-val="1" max-val="3" unit="x"/>)");
    shared.mPredefinedStyles["range"] = const_cast<rapidxml::xml_node<char>*> (AsXmlNode (style.node()));
    auto styled = make (R"(predefined-style="range" unit="y")");
    parameters[4] = 0.5f;
    styled->UpdateViewFromModel (4);
    EXPECT_EQ (styled->GetText(), "2 y") << "the element's own attribute comes first";

    for (const auto& [attributes, missing] : std::vector<std::pair<std::string, std::string>>{
             {R"(max-val="3")", "min-val"}, {R"(min-val="3")", "max-val"}})
    {
        try
        {
            make (attributes);
            ADD_FAILURE() << attributes;
        }
        catch (const CException& e)
        {
            EXPECT_NE (std::string (e.what()).find ("Attribute (" + missing + ") required not defined"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_THROW (make (R"(predefined-style="none" min-val="0" max-val="1")"), CException);
}
