#pragma once

#include "PresetBrowser/Database.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** SQL text and the values bound to its "?", in order of appearance. The
    browser's statements are glued from such pieces, so a value typed by the user
    or read from a preset file never becomes SQL text. A plain value. */
struct BoundSql
{
    std::string text;
    std::vector<SqlValue> values;

    bool empty() const { return text.empty(); }

    /** Appends other's text and values behind this one's. */
    void append (const BoundSql& other)
    {
        text += other.text;
        values.insert (values.end(), other.values.begin(), other.values.end());
    }

    /** Appends a condition: behind " WHERE " when nothing was written yet, else
        behind " AND "; an empty condition writes nothing. */
    void addCondition (const BoundSql& condition)
    {
        if (condition.empty())
            return;
        text += text.empty() ? " WHERE " : " AND ";
        append (condition);
    }
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
