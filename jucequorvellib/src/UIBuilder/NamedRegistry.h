#pragma once

#include "CException.h"

#include <cctype>
#include <map>
#include <string>
#include <utility>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The rows of a builder's registry, one per element name: the built-in rows
    that every registry of its kind shares, the rows a builder adds or replaces
    (looked up first), and the two ways of adding a row, accidental and
    deliberate. kind names a row's element in error messages ("action",
    "element"). */
template <typename Row>
class NamedRegistry
{
public:
    using Table = std::map<std::string, Row>;

    /** The row of a name, null when unknown. */
    const Row* Find (const std::string& name) const
    {
        if (const auto own = mOwn.find (name); own != mOwn.end())
            return &own->second;
        const auto found = mBuiltIn.find (name);
        return found == mBuiltIn.end() ? nullptr : &found->second;
    }

    /** Adds a row; throws CException for an empty name or one that already has
        a row, so that nothing is replaced by accident. */
    void Register (const std::string& name, Row row)
    {
        checkName (mKind, name);
        if (mBuiltIn.count (name) != 0)
            throwDuplicate (mKind, name);
        add (mOwn, mKind, name, std::move (row));
    }

    /** Adds a row or deliberately replaces the one of that name (a builder's
        own override). */
    void Replace (const std::string& name, Row row)
    {
        checkName (mKind, name);
        mOwn[name] = std::move (row);
    }

protected:
    NamedRegistry (std::string kind, const Table& builtIn)
        : mKind (std::move (kind))
        , mBuiltIn (builtIn)
    {
    }

    /** The built-in rows of one kind: fill (add) is called once, on
        first use, with a function that adds a row as Register does, so that no
        builder pays for the rows again. The table goes with the module that
        holds it: a plug-in module is unloaded by its host, and a table left
        behind would be memory the host can never get back. */
    template <typename Fill>
    static const Table& BuiltIn (const char* kind, Fill fill)
    {
        static const Table table = [kind, &fill]
        {
            Table made;
            fill ([&made, kind] (const std::string& name, Row row)
                  { add (made, kind, name, std::move (row)); });
            return made;
        }();
        return table;
    }

private:
    static void add (Table& table, const std::string& kind, const std::string& name, Row row)
    {
        checkName (kind, name);
        if (! table.emplace (name, std::move (row)).second)
            throwDuplicate (kind, name);
    }

    static void checkName (const std::string& kind, const std::string& name)
    {
        if (name.empty())
            throw CException ("An " + kind + " factory needs a name", __FILE__, __LINE__);
    }

    [[noreturn]] static void throwDuplicate (std::string kind, const std::string& name)
    {
        kind[0] = static_cast<char> (std::toupper (static_cast<unsigned char> (kind[0])));
        throw CException (kind + " " + name + " is already registered", __FILE__, __LINE__);
    }

    const std::string mKind;
    const Table& mBuiltIn;
    Table mOwn;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
