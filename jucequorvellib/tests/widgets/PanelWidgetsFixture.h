#pragma once

// A builder test for the instrument panel widgets: the real UI builder over
// controllers that keep their values and item texts in a ParameterTable and
// answer back to their element the way the editor's controllers do.

#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"
#include "WidgetFakes.h"

#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTesting
{
using TableBuilder = DeclarativeUI::TestUIBuilderOver<Controller, ParameterTable>;

class PanelWidgetsFixture : public DeclarativeUI::UIBuilderFixture
{
protected:
    /** The actions go first (they listen to elements), then the elements, while the table still exists. */
    void TearDown() override
    {
        builder.reset();
        root.RemoveChildren();
    }

    /** Builds the components (and actions) into the root, emptied first; false when the build failed. */
    bool Build (const std::string& components, const std::string& actions = {}, int width = 400, int height = 300)
    {
        builder.reset();
        root.RemoveChildren();
        root.setSize (width, height);
        folder.write ("main.xml", "<rootnode><components x=\"0\" y=\"0\" w=\"" + std::to_string (width) + "\" h=\"" + std::to_string (height) + "\">" + components + "</components><actions>" + actions + "</actions></rootnode>");
        builder = std::make_unique<TableBuilder> (presets, midi, &root, model, table);
        return builder->BuildUI (folder.file ("main.xml"), {}, true);
    }

    template <class T>
    T* Find (const std::string& name) const
    {
        return dynamic_cast<T*> (root.GetChild (name, true, 0));
    }

    /** Item texts "t0" ... for a discrete parameter of count items. */
    void Items (unsigned id, int count)
    {
        auto& items = table.items[id];
        items.clear();
        for (int i = 0; i < count; ++i)
            items.push_back ("t" + std::to_string (i));
    }

    /** The normalised value of value index i of a parameter of count items. */
    static float Normalised (int i, int count) { return count > 1 ? static_cast<float> (i) / static_cast<float> (count - 1) : 0.0f; }

    ParameterTable table;
    std::unique_ptr<TableBuilder> builder;
};

} // namespace WidgetTesting
} // namespace JuceQuorvelLib
} // namespace Quorvel
