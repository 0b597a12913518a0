/*
 * Converts a preset to and from a versioned text archive. Fields are written without names, so the
 * write and read functions must handle them in the same order, and reading skips a field when the
 * stored class version is older than the first one that had it. Reading goes through ReadHead,
 * which yields the identity, and then ReadBody, which needs the version ReadHead returned. Version
 * 0 presets are converted to the present shape on the way in, and a version above the supported
 * one is refused with an exception.
 */
#include "jucequorvellib/src/Preset/PresetArchive.h"

#include "jucequorvellib/src/Preset/TextArchiveFormat.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// The child groups number is compared with the version of PresetData, the others with that of
// PresetDataId; both classes write the same kClassVersion. A new field needs a raised
// kClassVersion, a constant here and a guarded read at the position where it is written.
constexpr std::uint32_t kFirstVersionWithPack = 1;
constexpr std::uint32_t kFirstVersionWithExtraValues = 2;
constexpr std::uint32_t kFirstVersionWithChildGroups = 3;
constexpr std::uint32_t kFirstVersionWithVariation = 4;
constexpr std::uint32_t kFirstVersionWithProducts = 5;

constexpr std::uint32_t kCollectionClassVersion = 0;

/** The head of a collection: its class, its item count and the version its items are written in. */
void writeCollectionHead (TextArchiveWriter& writer, unsigned classKey, std::size_t count,
                          std::uint32_t itemVersion = kCollectionClassVersion)
{
    writer.WriteClassInfo (classKey, kCollectionClassVersion);
    writer.WriteUnsigned (count);
    // Id lists pass kClassVersion because their items are versioned objects; the items of the
    // other collections are written as version 0.
    writer.WriteUnsigned (itemVersion);
}

/** The standard text-to-float conversion in the classic locale, whatever the
        host set: leading blanks skipped, the longest number prefix taken. */
bool convertTextToFloat (const std::string& text, float& value)
{
    // Created on the first call and kept from then on, so the host's locale, where the decimal
    // sign may be a comma, does not affect the result.
    static const locale_t classic = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    if (classic == static_cast<locale_t> (nullptr))
        return false;

    const char* begin = text.c_str();
    char* end = nullptr;
    // strtof_l sets errno on a range error but does not clear it on success, so an old ERANGE
    // would reject a good number. "0.5 dB" gives 0.5, "Sine" stops at begin and fails, and "1e60"
    // overflows and fails.
    errno = 0;
    const float converted = strtof_l (begin, &end, classic);
    if (end == begin || errno == ERANGE)
        return false;

    // A text such as "Infinite" or "nan" is not a parameter value: turned into a
    // float it could never be written back, since archives refuse non-finite numbers.
    if (! std::isfinite (converted))
        return false;

    value = converted;
    return true;
}
} // namespace

//==============================================================================
void PresetArchive::writeId (TextArchiveWriter& writer, const PresetDataId& id)
{
    writer.WriteClassInfo (kArchiveClassPresetDataId, kClassVersion);
    writer.WriteString (id.name);
    writer.WriteString (id.pack);
    writer.WriteInt (static_cast<std::int32_t> (id.instrument));
    writer.WriteString (id.soundDesigner);
    writer.WriteString (id.type);

    writeCollectionHead (writer, kArchiveClassStringList, id.characteristics.size());
    for (const auto& characteristic : id.characteristics)
        writer.WriteString (characteristic);

    writer.WriteBool (id.factory);
    writer.WriteBool (id.favorite);
    writer.WriteString (id.comment);
    writer.WriteUnsigned (id.timestamp);
    writer.WriteString (id.instrumentVersion);
    writer.WriteUnsigned (id.extraValue1);
    writer.WriteUnsigned (id.extraValue2);
    writer.WriteUnsigned (id.extraValue3);
    writer.WriteInt (static_cast<std::int32_t> (id.mode));
    writer.WriteInt (id.variation);

    // A list of plain numbers carries no class information.
    writer.WriteUnsigned (id.productIds.size());
    writer.WriteUnsigned (kCollectionClassVersion);
    for (const auto productId : id.productIds)
        writer.WriteInt (productId);

    writer.WriteString (id.productText);
}

void PresetArchive::writeIdList (TextArchiveWriter& writer, const std::vector<PresetDataId>& ids)
{
    writeCollectionHead (writer, kArchiveClassIdList, ids.size(), kClassVersion);
    for (const auto& id : ids)
        writeId (writer, id);
}

void PresetArchive::Write (TextArchiveWriter& writer, const PresetData& preset)
{
    writer.WriteClassInfo (kArchiveClassPresetData, kClassVersion);
    writeId (writer, preset.id);
    writeIdList (writer, preset.children);

    writeCollectionHead (writer, kArchiveClassIdListList, preset.childGroups.size());
    for (const auto& group : preset.childGroups)
        writeIdList (writer, group);

    writeCollectionHead (writer, kArchiveClassFloatMap, preset.floatValues.size());
    for (const auto& [name, value] : preset.floatValues)
    {
        writer.WriteClassInfo (kArchiveClassFloatEntry, kCollectionClassVersion);
        writer.WriteString (name);
        writer.WriteFloat (value);
    }

    writeCollectionHead (writer, kArchiveClassDataMap, preset.dataValues.size());
    for (const auto& [name, text] : preset.dataValues)
    {
        writer.WriteClassInfo (kArchiveClassDataEntry, kCollectionClassVersion);
        writer.WriteString (name);
        writer.WriteString (text);
    }
}

//==============================================================================
void PresetArchive::readId (TextArchiveReader& reader, PresetDataId& id)
{
    // Each guard below leaves the member as it was when the stored version lacks it, so a reused
    // id would keep old values where a fresh one has its defaults. Version 0 holds just the name,
    // sound designer, type and factory flag.
    const std::uint32_t version = reader.ReadClassInfo (kArchiveClassPresetDataId);
    if (version > kClassVersion)
        throw std::runtime_error ("PresetDataId version " + std::to_string (version) + " is too high. Can't read preset.");

    reader.ReadString (id.name);
    if (version >= kFirstVersionWithPack)
    {
        reader.ReadString (id.pack);
        id.instrument = static_cast<InstrumentId> (static_cast<std::uint32_t> (reader.ReadInt32()));
    }
    reader.ReadString (id.soundDesigner);
    reader.ReadString (id.type);

    if (version >= kFirstVersionWithPack)
    {
        reader.ReadClassInfo (kArchiveClassStringList);
        id.characteristics.clear();
        for (std::uint64_t count = reader.ReadCollectionSize(); count > 0; --count)
            id.characteristics.push_back (reader.ReadString());
    }

    id.factory = reader.ReadBool();

    if (version >= kFirstVersionWithPack)
    {
        id.favorite = reader.ReadBool();
        reader.ReadString (id.comment);
        id.timestamp = reader.ReadUInt64();
        reader.ReadString (id.instrumentVersion);
    }

    if (version >= kFirstVersionWithExtraValues)
    {
        id.extraValue1 = reader.ReadUInt8();
        id.extraValue2 = reader.ReadUInt8();
        id.extraValue3 = reader.ReadUInt8();
        id.mode = static_cast<PresetDataId::Mode> (reader.ReadInt32());
    }

    if (version >= kFirstVersionWithVariation)
        id.variation = reader.ReadInt32();

    if (version >= kFirstVersionWithProducts)
    {
        id.productIds.clear();
        for (std::uint64_t count = reader.ReadCollectionSize(); count > 0; --count)
            id.productIds.push_back (reader.ReadInt32());
        reader.ReadString (id.productText);
    }

    // Version 0 stored no pack, so the factory flag chooses between "Factory" and "User". This has
    // to wait until the flag has been read.
    if (version == 0)
        id.pack = id.factory ? kPresetFactoryFolder : kPresetUserFolder;
}

void PresetArchive::readIdList (TextArchiveReader& reader, std::vector<PresetDataId>& ids)
{
    reader.ReadClassInfo (kArchiveClassIdList);
    ids.clear();
    for (std::uint64_t count = reader.ReadCollectionSize(); count > 0; --count)
    {
        // Built in place so that each id starts from its defaults, which matter for the fields an
        // old version does not store.
        ids.emplace_back();
        readId (reader, ids.back());
    }
}

std::uint32_t PresetArchive::ReadHead (TextArchiveReader& reader, PresetData& preset)
{
    reader.ReadHeader();

    const std::uint32_t version = reader.ReadClassInfo (kArchiveClassPresetData);
    if (version > kClassVersion)
        throw std::runtime_error ("PresetData version " + std::to_string (version) + " is too high. Can't read preset.");

    std::uint8_t a = 0, b = 0, c = 0;
    std::int32_t storedMode = 0;
    if (version == 0)
    {
        a = reader.ReadUInt8();
        b = reader.ReadUInt8();
        c = reader.ReadUInt8();
        storedMode = reader.ReadInt32();
        // The flag is not used, but reading it moves the reader on to the identity.
        reader.ReadBool();
    }

    readId (reader, preset.id);

    if (version == 0)
    {
        // Version 0 kept these before the identity, in another order.
        preset.id.extraValue2 = a;
        preset.id.extraValue1 = b;
        preset.id.extraValue3 = c;
        // Set after readId, so these values win over anything it stored. Numbers up to 1 are taken
        // as they stand; 2 and above become Multi.
        preset.id.mode = storedMode <= 1 ? static_cast<PresetDataId::Mode> (storedMode) : PresetDataId::Multi;
    }
    // A caller that wants just the identity can stop here; ReadBody continues from this position
    // of the same reader.
    return version;
}

void PresetArchive::ReadBody (TextArchiveReader& reader, PresetData& preset, std::uint32_t presetVersion)
{
    readIdList (reader, preset.children);

    if (presetVersion >= kFirstVersionWithChildGroups)
    {
        reader.ReadClassInfo (kArchiveClassIdListList);
        preset.childGroups.clear();
        for (std::uint64_t count = reader.ReadCollectionSize(); count > 0; --count)
        {
            preset.childGroups.emplace_back();
            readIdList (reader, preset.childGroups.back());
        }
    }

    std::string name;
    reader.ReadClassInfo (kArchiveClassFloatMap);
    preset.floatValues.clear();
    for (std::uint64_t count = reader.ReadCollectionSize(); count > 0; --count)
    {
        reader.ReadClassInfo (kArchiveClassFloatEntry);
        reader.ReadString (name);
        const float value = reader.ReadFloat();
        // The end hint makes insertion cheap when an ordered map receives its names in rising
        // order. The move may leave name in an unspecified state; the next ReadString fills it
        // before it is used again.
        preset.floatValues.emplace_hint (preset.floatValues.end(), std::move (name), value); // first entry wins
    }

    reader.ReadClassInfo (kArchiveClassDataMap);
    preset.dataValues.clear();
    std::string text;
    for (std::uint64_t count = reader.ReadCollectionSize(); count > 0; --count)
    {
        reader.ReadClassInfo (kArchiveClassDataEntry);
        reader.ReadString (name);
        reader.ReadString (text);
        preset.dataValues.emplace_hint (preset.dataValues.end(), std::move (name), std::move (text));
    }

    // Needs both maps complete, since numbers move from one to the other.
    if (presetVersion == 0)
        moveNumbersOutOfTexts (preset);
}

void PresetArchive::moveNumbersOutOfTexts (PresetData& preset)
{
    for (auto it = preset.dataValues.begin(); it != preset.dataValues.end();)
    {
        float value = 0.0f;
        if (convertTextToFloat (it->second, value))
        {
            // Assignment, not emplace: a number found as text replaces a float already read under
            // the same name. A text "0.75" ends up as the float 0.75 and its text entry goes;
            // "Sine" stays a text.
            preset.floatValues[it->first] = value;
            it = preset.dataValues.erase (it);
        }
        else
        {
            ++it;
        }
    }
}

//==============================================================================
std::ostream& operator<< (std::ostream& out, const PresetData& preset)
{
    TextArchiveWriter writer;
    PresetArchive::Write (writer, preset);
    // The writer gets the stream only here, so an exception from Write, such as for a non-finite
    // float, leaves out untouched.
    writer.FinishTo (out);
    return out;
}

PresetData& operator<< (PresetData& preset, std::istream& in)
{
    // Reading fills preset in place, so an exception part way leaves it with the fields read so
    // far.
    TextArchiveReader reader (in);
    const std::uint32_t version = PresetArchive::ReadHead (reader, preset);
    PresetArchive::ReadBody (reader, preset, version);
    return preset;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
