/*
 * Picks preset and bank names that the catalogue does not hold yet and answers small questions
 * about presets and instruments. Both name searches share one loop and differ only in the
 * catalogue query they pass to it. A null catalogue is accepted throughout and holds no names.
 */
#include "jucequorvellib/src/Preset/PresetNames.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** Whether text starts with an int the way the standard string-to-int
        conversion reads one: blanks and a sign allowed, trailing text ignored. */
bool startsWithInt (const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno only on failure, so an old ERANGE would otherwise reject a good number.
    errno = 0;
    const long value = std::strtol (begin, &end, 10);
    return end != begin && errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
}

template <class IsTaken>
std::string makeUnique (std::string name, const IPresetCatalogue* catalogue, IsTaken isTaken)
{
    // The bare base is tried first, then numbers after the full name: "Pad_3" tries "Pad",
    // "Pad_3_1", "Pad_3_2". Without a catalogue the base is returned at once.
    std::string candidate = GetNameBase (name);
    for (unsigned long long n = 1; catalogue != nullptr && isTaken (*catalogue, candidate); ++n)
        candidate = name + "_" + std::to_string (n);
    return candidate;
}
} // namespace

std::string GetNameBase (std::string name)
{
    const auto underscore = name.rfind ('_');
    // Only the last suffix goes: "Pad_1_2" gives "Pad_1". "Pad_2b" gives "Pad", as text after the
    // digits is ignored, while "Pad_b" stays whole.
    if (underscore == std::string::npos || ! startsWithInt (name.substr (underscore + 1)))
        return name;
    name.erase (underscore);
    return name;
}

std::string GetNewPresetName (const IPresetCatalogue* catalogue, std::string name)
{
    return makeUnique (std::move (name), catalogue,
                       [] (const IPresetCatalogue& c, const std::string& candidate)
                       { return c.findPresetName (candidate); });
}

std::string GetNewBankName (const IPresetCatalogue* catalogue, std::string name)
{
    return makeUnique (std::move (name), catalogue,
                       [] (const IPresetCatalogue& c, const std::string& candidate)
                       { return c.findPackName (candidate); });
}

bool IsPresetOnDB (const IPresetCatalogue* catalogue, const PresetDataId& id)
{
    return catalogue != nullptr && ! catalogue->getPresetPath (id).empty();
}

std::string GetInstrumentVersion (InstrumentId id)
{
    if (id == GetInstrumentIdFromVersionedInstrument ("Tone Field 2"))
        return "2.1.2.80";
    return std::to_string (GetInstrumentMajorVersion (id));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
