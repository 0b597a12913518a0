#pragma once

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A field in which the user picks one of the catalogue's pack or type names or
    types a new one. The catalogue side reads it and, once it added a new name,
    asks it to reload; the field itself is a widget, which this layer never sees. */
class ICatalogueNameChoice
{
public:
    virtual ~ICatalogueNameChoice() = default;

    /** The chosen item's index while its text is still shown, else 0. */
    virtual int GetSelectedIdx() const = 0;
    /** The text shown now, chosen or typed. */
    virtual std::string GetSelectedText() const = 0;
    /** The names offered, as last read from the catalogue. */
    virtual const std::vector<std::string>& GetItems() const = 0;
    /** Reloads the names from the catalogue, every pack included. */
    virtual void RefreshAll() = 0;
    /** Shows text and matches it against the names. */
    virtual void SetText (const std::string& text) = 0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
