#pragma once

// The sibling instrument's panels under the real UI builder: a parameter
// table with item counts, display ranges and data blocks, whose controllers
// tell every other element bound to a parameter of its change (as the
// parameter model does) and answer their own element only when asked.

#include "../WidgetFakes.h"
#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"
#include "widgets/sibling/SiblingElements.h"

#include "../ReferencePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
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

/** The test builder over the sibling table, knowing the sibling elements as a
    sibling slot's builder does; parameters are named by their decimal ids. */
class SiblingBuilder : public DeclarativeUI::TestUIBuilderOver<SiblingController, SiblingTable>
{
public:
    using TestUIBuilderOver::TestUIBuilderOver;

    unsigned ConvertParamStringToId (const std::string&, const std::string& param, bool& internal) const override
    {
        internal = false;
        return static_cast<unsigned> (std::stoul (param));
    }

protected:
    DeclarativeUI::SmartComponent* BuildSpecificComponent (const void* node, const std::string& title) override
    {
        return Harmonelle::CreateSiblingElement (node, title, GetShared());
    }
};

/** The parameters of a binding as "multiple_params" children. */
inline std::string Params (const std::vector<unsigned>& ids)
{
    std::string text;
    for (unsigned id : ids)
        text += "<multiple_params param=\"" + std::to_string (id) + "\"/>";
    return text;
}

/** Consecutive ids from first. */
inline std::vector<unsigned> IdRun (unsigned first, unsigned count)
{
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < count; ++i)
        ids.push_back (first + i);
    return ids;
}

/** Builds a panel of sibling elements with the real UI builder over a SiblingTable. */
class SiblingPanelFixture : public DeclarativeUI::UIBuilderFixture
{
protected:
    void TearDown() override
    {
        builder.reset();
        root.RemoveChildren();
    }

    void Items (unsigned id, int count) { table.items[id].assign (static_cast<std::size_t> (count), "v"); }

    /** Builds the components and actions into the emptied root and tells every
        bound element each of its parameters once, as the editor does after a
        build; the edits journal starts empty. False when the build failed. */
    bool BuildPanel (const std::string& components, const std::string& actions, int width, int height)
    {
        builder.reset();
        root.RemoveChildren();
        root.setSize (width, height);
        folder.write ("main.xml", "<rootnode><components x=\"0\" y=\"0\" w=\"" + std::to_string (width) + "\" h=\"" + std::to_string (height) + "\">" + components + "</components><actions>" + actions + "</actions></rootnode>");
        builder = std::make_unique<SiblingBuilder> (presets, midi, &root, model, table);
        if (! builder->BuildUI (folder.file ("main.xml"), {}, true))
            return false;
        std::vector<std::pair<unsigned, DeclarativeUI::IViewControlled*>> bound (table.views.begin(), table.views.end());
        for (const auto& [id, view] : bound)
            view->UpdateViewFromModel (id);
        table.edits.clear();
        return true;
    }

    /** A change the host or engine makes: the value, then every bound element hears of it. */
    void Change (unsigned id, float value)
    {
        table.values[id] = value;
        std::vector<DeclarativeUI::IViewControlled*> bound;
        auto range = table.views.equal_range (id);
        for (auto it = range.first; it != range.second; ++it)
            bound.push_back (it->second);
        for (auto* view : bound)
            view->UpdateViewFromModel (id);
    }

    template <class T>
    T& Find (const std::string& name) const
    {
        auto* found = dynamic_cast<T*> (root.GetChild (name, true, 0));
        if (found == nullptr)
            throw std::runtime_error (name + " not built");
        return *found;
    }

    SiblingTable table;
    std::unique_ptr<SiblingBuilder> builder;
};

/** Compares image with references/<name>.png beside these tests (TF_UPDATE_REFERENCES=1 rewrites it). */
inline void ExpectLooksLike (const juce::Image& image, const std::string& name)
{
    WidgetTesting::ExpectMatchesReference (image, "widgets/sibling/references/" + name, "rendered/sibling/" + name);
}

} // namespace SiblingTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
