#pragma once

// The plug-in side as the widget tests see it: parameters with item texts and
// data blocks, controllers that answer back as the editor's do, a menu runner
// that answers at once, and a parser for element snippets.

#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SignalInfo.h"
#include "DeclarativeUI/Signals.h"
#include "widgets/containers/PopupMenuRunner.h"

#include "CException.h"
#include "CSingleton.h"
#include "Resources.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/JuceGui.h"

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
/** The parameter reference of elements that name their parameters by plain
    numbers ("7" is parameter 7), for SShared::mConvertParamStringToId. */
inline unsigned NumberedParameter (const std::string&, const std::string& text, bool&)
{
    return static_cast<unsigned> (std::stoul (text));
}

/** A widget test over controllers of one ParameterTable, whose resources (the
    images it writes) are found first in a folder of its own. */
class TableWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder.path() + "/");
        shared.mParamControllerGenerator = &generator;
    }

    TestSupport::TemporaryFolder folder;
    ParameterTable table;
    Generator generator{table};
    DeclarativeUI::SShared shared;
    TestSupport::LogCapture log;
};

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

/** The message (as MessageOf gives it) of the CException that action throws,
    "(accepted)" when it throws none, so that a check of the message also fails
    for an action that should have been refused. */
template <class Action>
std::string RefusalOf (Action action)
{
    try
    {
        action();
    }
    catch (const CException& error)
    {
        return MessageOf (error);
    }
    return "(accepted)";
}

/** Each case's attributes make a widget that is refused with the case's message. */
template <class Make, class Cases>
void ExpectRefused (Make make, const Cases& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (RefusalOf ([&]
                              { make (c.attributes); }),
                   c.message)
            << c.attributes;
}

} // namespace WidgetTesting
} // namespace JuceQuorvelLib
} // namespace Quorvel
