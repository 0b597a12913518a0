#pragma once

// The plug-in side as the widget tests see it: parameters with item texts and
// data blocks, controllers that answer back as the editor's do, a menu runner
// that answers at once, and a parser for element snippets.

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/IParameterControllerGenerator.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SignalInfo.h"
#include "DeclarativeUI/Signals.h"
#include "widgets/containers/PopupMenuRunner.h"

#include "CException.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTesting
{
/** Every parameter by id: a value, optional item texts, optional bytes. Edits
    are written down in order: "begin <id>", "<id>=<value>", "<id>:<hex bytes>", "end <id>". */
struct ParameterTable
{
    std::map<unsigned, float> values;
    std::map<unsigned, std::vector<std::string>> items;
    std::map<unsigned, std::string> data;
    std::vector<std::string> edits;
    /** While true, a click only selects the parameter (MIDI learn). */
    bool learning = false;
};

/** A controller's write of value to parameter id: kept in values, written down
    in lines as "<id>=<value>", and shown back in view when asked to respond. */
inline void StoreValue (unsigned id, float value, bool respond, std::map<unsigned, float>& values,
                        std::vector<std::string>& lines, DeclarativeUI::IViewControlled* view)
{
    values[id] = value;
    char line[48];
    std::snprintf (line, sizeof (line), "%u=%.4f", id, static_cast<double> (value));
    lines.emplace_back (line);
    if (respond && view != nullptr)
        view->UpdateViewFromModel (id);
}

class Controller : public IParameterController
{
public:
    Controller (unsigned id, ParameterTable& table, DeclarativeUI::IViewControlled* view)
        : IParameterController (id)
        , mTable (table)
        , mView (view)
    {
    }

    float GetValue() const override { return mTable.values[GetParamId()]; }
    Data GetData() const override
    {
        const auto& bytes = mTable.data[GetParamId()];
        return {reinterpret_cast<const std::uint8_t*> (bytes.data()), static_cast<unsigned> (bytes.size())};
    }
    std::string GetDataAsString() const override
    {
        // As the editor's controller does: the block up to its first NUL.
        const auto& bytes = mTable.data[GetParamId()];
        return bytes.substr (0, bytes.find ('\0'));
    }
    bool IsValid() const override { return true; }
    bool IsDiscrete() const override { return GetNbDiscreteValue() != 0; }
    int GetNbDiscreteValue() const override
    {
        const auto found = mTable.items.find (GetParamId());
        return found == mTable.items.end() ? 0 : static_cast<int> (found->second.size());
    }
    int GetDiscreteValue() const override { return 0; }
    bool IsResetable() const override { return true; }
    float GetResetValue() const override { return 0.0f; }
    unsigned GetProcessorParamId() const override { return GetParamId(); }
    std::string GetName() const override { return "P" + std::to_string (GetParamId()); }
    std::string GetDisplayName() const override { return "Parameter " + std::to_string (GetParamId()); }
    std::string GetParamText() const override { return {}; }
    std::string GetMeasurementUnit() const override { return {}; }
    std::vector<std::string> GetTextArray() const override
    {
        const auto found = mTable.items.find (GetParamId());
        return found == mTable.items.end() ? std::vector<std::string>() : found->second;
    }
    MappingTools::Mapping GetMapping() const override { return MappingTools::Mapping (0.0f, 1.0f, "linear", -1); }
    bool IsMidiAssignable() const override { return true; }
    bool IsMappable() const override { return false; }
    bool CanBeMapTarget() const override { return false; }
    bool IsData() const override { return mTable.data.count (GetParamId()) != 0; }
    bool StartEditing() override
    {
        mTable.edits.push_back ("begin " + std::to_string (GetParamId()));
        return true;
    }
    bool StopEditing() override
    {
        mTable.edits.push_back ("end " + std::to_string (GetParamId()));
        return true;
    }
    bool SelectController (bool) override { return mTable.learning; }
    void NotifyController (const Data& data, bool respond) override
    {
        mTable.data[GetParamId()].assign (reinterpret_cast<const char*> (data.first), data.second);
        std::string line = std::to_string (GetParamId()) + ":";
        for (unsigned i = 0; i < data.second; ++i)
        {
            char hex[4];
            std::snprintf (hex, sizeof (hex), " %02x", static_cast<unsigned> (data.first[i]));
            line += hex;
        }
        mTable.edits.push_back (line);
        if (respond && mView != nullptr)
            mView->UpdateViewFromModel (GetParamId());
    }
    void NotifyController (float value, bool respond) override
    {
        StoreValue (GetParamId(), value, respond, mTable.values, mTable.edits, mView);
    }

private:
    ParameterTable& mTable;
    DeclarativeUI::IViewControlled* mView;
};

/** Makes controllers of type C over one table of values. */
template <class C, class Table>
class GeneratorOver : public DeclarativeUI::IParameterControllerGenerator
{
public:
    explicit GeneratorOver (Table& table)
        : mTable (table)
    {
    }
    IParameterController* CreateParameterController (unsigned id, DeclarativeUI::SmartComponent*,
                                                     DeclarativeUI::IViewControlled* view) const override
    {
        return new C (id, mTable, view);
    }

private:
    Table& mTable;
};

using Generator = GeneratorOver<Controller, ParameterTable>;

/** Answers every menu at once with a chosen id and keeps what the menus offered. */
class MenuAnswer : public IPopupMenuRunner
{
public:
    struct Entry
    {
        int id;
        std::string text;
        bool enabled;
        bool ticked;
        bool custom;
    };

    int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        ++shown;
        entries.clear();
        header.clear();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSectionHeader)
                header = item.text.toStdString();
            else
                entries.push_back ({item.itemID, item.text.toStdString(), item.isEnabled, item.isTicked,
                                    item.customComponent != nullptr});
        }
        return answer;
    }

    int answer = 0;
    int shown = 0;
    std::string header;
    std::vector<Entry> entries;
};

/** One element parsed from text; the text must outlive nothing: it is kept here. */
class Element
{
public:
    explicit Element (const std::string& xml)
        : mText (xml.begin(), xml.end())
    {
        mText.push_back ('\0');
        mDocument.parse<0> (mText.data());
    }
    const void* node() const { return mDocument.first_node(); }

private:
    std::vector<char> mText;
    rapidxml::xml_document<char> mDocument;
};

/** An exception's message without the location the project's exceptions append. */
inline std::string MessageOf (const std::exception& error)
{
    const std::string text = error.what();
    const auto location = text.rfind ("::Line ");
    const auto open = location == std::string::npos ? std::string::npos : text.rfind ('(', location);
    return open == std::string::npos ? text : text.substr (0, open);
}

/** Connects callback to the element's signal of that name and signature; false when it has none. */
template <class F, class Callback>
bool Listen (DeclarativeUI::Signals& source, const std::string& name, Callback callback)
{
    DeclarativeUI::SignalInfo info;
    if (! source.GetSignal (name, info))
        return false;
    boost::any_cast<DeclarativeUI::SignalOf<F>*> (info.value)->connect (callback);
    return true;
}

/** A left-button event on target at `at`, of a gesture that began at `start`
    (a drag when they differ). */
inline juce::MouseEvent LeftMouseAt (juce::Component& target, juce::Point<float> at, juce::Point<float> start)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, start, now, 1, at != start);
}

/** Each case's attributes make a widget that is refused with the case's message. */
template <class Make, class Cases>
void ExpectRefused (Make make, const Cases& cases)
{
    for (const auto& c : cases)
    {
        try
        {
            make (c.attributes);
            ADD_FAILURE() << c.attributes;
        }
        catch (const CException& error)
        {
            EXPECT_EQ (MessageOf (error), c.message);
        }
    }
}

} // namespace WidgetTesting
} // namespace JuceQuorvelLib
} // namespace Quorvel
