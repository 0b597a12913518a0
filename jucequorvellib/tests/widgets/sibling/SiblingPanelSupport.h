#pragma once

// The sibling instrument's panels under the real UI builder: a parameter
// table with item counts, display ranges and data blocks, whose controllers
// tell every other element bound to a parameter of its change (as the
// parameter model does) and answer their own element only when asked.

#include "../WidgetFakes.h"
#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"

#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace SiblingTests
{
struct SiblingTable : WidgetTesting::ParameterTable
{
    /** Display ranges (min, max) of linear parameters; others show 0 to 1. */
    std::map<unsigned, std::pair<float, float>> ranges;
    /** Every element bound to each parameter, in binding order. */
    std::multimap<unsigned, DeclarativeUI::IViewControlled*> views;
};

class SiblingController : public WidgetTesting::Controller
{
public:
    SiblingController (unsigned id, SiblingTable& table, DeclarativeUI::IViewControlled* view)
        : Controller (id, table, view)
        , mTable (table)
        , mView (view)
    {
        mTable.views.emplace (id, view);
    }
    ~SiblingController() override
    {
        auto range = mTable.views.equal_range (GetParamId());
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == mView)
            {
                mTable.views.erase (it);
                break;
            }
    }

    /** As the editor's controller: the step under the value, at most the last. */
    int GetDiscreteValue() const override
    {
        const int n = GetNbDiscreteValue();
        return n == 0 ? 0 : std::min (static_cast<int> (GetValue() * static_cast<float> (n)), n - 1);
    }
    MappingTools::Mapping GetMapping() const override
    {
        const auto found = mTable.ranges.find (GetParamId());
        return found == mTable.ranges.end() ? MappingTools::Mapping (0.0f, 1.0f, "linear", -1)
                                            : MappingTools::Mapping (found->second.first, found->second.second, "linear", -1);
    }
    void NotifyController (float value, bool respond) override
    {
        Controller::NotifyController (value, respond);
        tellOthers();
    }
    void NotifyController (const Data& data, bool respond) override
    {
        Controller::NotifyController (data, respond);
        tellOthers();
    }

private:
    void tellOthers()
    {
        std::vector<DeclarativeUI::IViewControlled*> others;
        auto range = mTable.views.equal_range (GetParamId());
        for (auto it = range.first; it != range.second; ++it)
            if (it->second != mView && it->second != nullptr)
                others.push_back (it->second);
        for (auto* view : others)
            view->UpdateViewFromModel (GetParamId());
    }

    SiblingTable& mTable;
    DeclarativeUI::IViewControlled* mView;
};

/** The test builder over the sibling table; parameters are named by their decimal ids. */
class SiblingBuilder : public DeclarativeUI::TestUIBuilder
{
public:
    SiblingBuilder (IPresetManager& presets, DeclarativeUI::FakeAssignments& midi, DeclarativeUI::SmartComponent* root,
                    DeclarativeUI::FakeParameterModel& model, SiblingTable& table)
        : TestUIBuilder (presets, midi, root, model)
        , mTable (table)
    {
    }
    IParameterController* CreateParameterController (unsigned paramId, DeclarativeUI::SmartComponent*,
                                                     DeclarativeUI::IViewControlled* view) const override
    {
        return new SiblingController (paramId, mTable, view);
    }
    unsigned ConvertParamStringToId (const std::string&, const std::string& param, bool& internal) const override
    {
        internal = false;
        return static_cast<unsigned> (std::stoul (param));
    }

private:
    SiblingTable& mTable;
};

/** Compares image with references/<name>.png beside these tests (TF_UPDATE_REFERENCES=1 rewrites it). */
inline void ExpectLooksLike (const juce::Image& image, const std::string& name)
{
    const auto result = TestSupport::ImageCompare::CompareWithFile (
        image, std::string (TF_TEST_SOURCE_DIR) + "/widgets/sibling/references/" + name + ".png",
        std::string (TF_TEST_BINARY_DIR) + "/rendered/sibling/" + name + ".png");
    EXPECT_TRUE (result.matches) << name << ": " << result.message;
}

} // namespace SiblingTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
