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
/** The rows of a builder's registry, one per element name: the lookup and the
    two ways of adding a row, accidental and deliberate. kind names a row's
    element in error messages ("action", "element"). */
template <typename Row>
class NamedRegistry
{
public:
    /** The row of a name, null when unknown. */
    const Row* Find (const std::string& name) const
    {
        const auto found = mEntries.find (name);
        return found == mEntries.end() ? nullptr : &found->second;
    }

    /** Adds a row; throws CException for an empty name or one that already has
        a row, so that nothing is replaced by accident. */
    void Register (const std::string& name, Row row)
    {
        checkName (name);
        if (! mEntries.emplace (name, std::move (row)).second)
        {
            std::string kind = mKind;
            kind[0] = static_cast<char> (std::toupper (static_cast<unsigned char> (kind[0])));
            throw CException (kind + " " + name + " is already registered", __FILE__, __LINE__);
        }
    }

    /** Adds a row or deliberately replaces the one of that name (a builder's
        own override). */
    void Replace (const std::string& name, Row row)
    {
        checkName (name);
        mEntries[name] = std::move (row);
    }

protected:
    explicit NamedRegistry (std::string kind)
        : mKind (std::move (kind))
    {
    }

private:
    void checkName (const std::string& name) const
    {
        if (name.empty())
            throw CException ("An " + mKind + " factory needs a name", __FILE__, __LINE__);
    }

    const std::string mKind;
    std::map<std::string, Row> mEntries;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
