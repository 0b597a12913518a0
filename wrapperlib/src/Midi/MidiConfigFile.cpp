/*
 * Turns MIDI assignment tables into XML text and back. On reading, LoadText parses the text, fills
 * a fresh configuration from each element, hands it to the manager once all its assignments are
 * accepted, and sets the current name last. On writing, Print builds the whole document in memory
 * and Save then puts it on disk. Helpers stop the work by returning false or by raising, and
 * LoadText and Print turn exceptions into a logged false.
 */
#include "Midi/MidiConfigFile.h"

#include "CException.h"
#include "CLog.h"
#include "Midi/MIDIUtils.h"
#include "files/AtomicFileWriter.h"
#include "xml/XmlPrinter.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
// Reader and writer share these words, so changing one also stops existing files from being
// understood. The "param" attribute is only read; saved entries carry "paramid".
constexpr const char* kRootNode = "rootnode";
constexpr const char* kDefaultConfigNode = "defaultmidiconfig";
constexpr const char* kConfigNode = "midiconfig";
constexpr const char* kAssignmentNode = "assignment";
constexpr const char* kNameAttribute = "name";
constexpr const char* kControllerAttribute = "controller";
constexpr const char* kChannelAttribute = "channel";
constexpr const char* kParamIdAttribute = "paramid";
constexpr const char* kParamAttribute = "param";
constexpr const char* kMinAttribute = "min";
constexpr const char* kMaxAttribute = "max";
constexpr const char* kRelativeAttribute = "isrelative";
constexpr const char* kTakeOverAttribute = "takeover";

template <class... Values>
void logError (const char* category, const Values&... values)
{
    logger().buildLog (category, eLogError, values...);
}

std::string valueOf (const XmlAttribute& attribute)
{
    // Copying by length gives the number parsers below a terminated string, whatever follows the
    // value in its buffer.
    return std::string (attribute.value(), attribute.value_size());
}

/** A decimal integer read as C's atoi reads it, kept within int instead of overflowing. */
int readInt (const XmlAttribute& attribute)
{
    // Parsing stops at the first character that does not fit, so "7x" gives 7 and text without
    // digits gives 0. The clamps matter where long is wider than int: 99999999999 becomes INT_MAX,
    // which checkRange then refuses, instead of wrapping to a number that might pass.
    const long value = std::strtol (valueOf (attribute).c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int> (value);
}

/** A parameter id: written signed, so ids with bit 31 set come back from their negative form. */
std::uint32_t readParamId (const XmlAttribute& attribute)
{
    // The conversion is modulo 2^32: "-2147483647" and "2147483649" both give 0x80000001.
    return static_cast<std::uint32_t> (std::strtoll (valueOf (attribute).c_str(), nullptr, 10));
}

double readNumber (const XmlAttribute* attribute, double absent)
{
    // The absent value stands in for a missing attribute only; an attribute whose text is no
    // number reads as 0.
    return attribute != nullptr ? std::strtod (valueOf (*attribute).c_str(), nullptr) : absent;
}

/** The range checks of an entry, raised as our own exception: a bad number in a
    file is bad input, not a programming error, so it ends the read with a parse
    error and leaves the logger running. */
void checkRange (int controller, int channel)
{
    // The upper limits are tested first and IsValidEntry then catches negative values. Controller
    // 7 with channel -1 passes the first two tests and is reported as a bad controller index.
    const char* problem = nullptr;
    if (! (controller < MidiAssignmentConfig::kNbControllersPerChannel))
        problem = "out of range CC";
    else if (! (channel < MidiAssignmentConfig::kNbChannels))
        problem = "out of range channel";
    else if (! MidiAssignmentConfig::IsValidEntry (controller, channel))
        problem = "out of range controller index";

    // The exception leaves readAssignment as well and ends in LoadText's handlers, so the
    // configuration being filled is dropped.
    if (problem != nullptr)
        QUORVEL_THROW ("assignment controller=" + std::to_string (controller) + " channel=" + std::to_string (channel)
                       + ": " + problem);
}

/** Reads one "assignment" element into config; false (logged) when the element
    cannot be used, which ends the read. */
bool readAssignment (const XmlNode& node, MidiAssignmentConfig& config,
                     const MidiConfigManager::ParamIdFromName& paramIdFromName)
{
    const auto* controllerAttribute = node.first_attribute (kControllerAttribute);
    const auto* channelAttribute = node.first_attribute (kChannelAttribute);
    const auto* paramIdAttribute = node.first_attribute (kParamIdAttribute);
    const auto* paramAttribute = node.first_attribute (kParamAttribute);
    const auto* relativeAttribute = node.first_attribute (kRelativeAttribute);
    const auto* takeOverAttribute = node.first_attribute (kTakeOverAttribute);

    // With both present there would be two possible targets and no rule for choosing, so the
    // element is refused.
    if (paramIdAttribute != nullptr && paramAttribute != nullptr)
    {
        logError ("midi", QUORVEL_HERE, " Can't have both 'param' and 'paramid' attributes.");
        return false;
    }
    // An empty paramIdFromName means the caller cannot resolve names; testing it here keeps it
    // from being called empty further down.
    if (paramAttribute != nullptr && ! paramIdFromName)
    {
        logError ("midi", QUORVEL_HERE, "Can't use a param name in that context. Please use paramid instead.");
        return false;
    }

    // A missing attribute means none, which is why writeConfig can leave it out for that mode. An
    // unknown word is refused rather than taken as none.
    auto takeOver = MidiTakeOver::none;
    if (takeOverAttribute != nullptr && ! GetTakeOverFromName (valueOf (*takeOverAttribute), takeOver))
    {
        logError ("midi", QUORVEL_HERE, " Unknown takeover mode : ", valueOf (*takeOverAttribute));
        return false;
    }

    // If neither attribute is given this value stays, and GetMidiCcAssignment then reports the
    // entry as unassigned.
    std::uint32_t paramId = MidiAssignmentConfig::kNoParamId;
    if (paramAttribute != nullptr)
        paramId = paramIdFromName (valueOf (*paramAttribute));
    else if (paramIdAttribute != nullptr)
        paramId = readParamId (*paramIdAttribute);

    // Both bounds are normalised: whatever lies outside 0..1, or is no number,
    // is brought into it. A bound outside would be kept as a value beyond a
    // MIDI byte's range and saved as one that reads back differently.
    double bottom = readNumber (node.first_attribute (kMinAttribute), 0.0);
    double top = readNumber (node.first_attribute (kMaxAttribute), 1.0);
    // NaN fails both comparisons, so it gives the full range: 0 for the bottom and 1 for the top.
    // The bounds are not ordered against each other, so min 1 with max 0 stays an inverted range.
    bottom = bottom > 0.0 ? std::min (bottom, 1.0) : 0.0;
    top = top < 1.0 ? std::max (top, 0.0) : 1.0;

    // A missing attribute becomes -1, which checkRange refuses, so both attributes are required.
    const int controller = controllerAttribute != nullptr ? readInt (*controllerAttribute) : -1;
    const int channel = channelAttribute != nullptr ? readInt (*channelAttribute) : -1;
    // This must come before the table is touched: afterwards the asserting checks in AssignMidiCC
    // and GetEntry cannot fail, and the entry pointer below is not null.
    checkRange (controller, channel);

    // Assigning comes first because it resets the range and the relative flag; done later, it
    // would wipe the values read from the file.
    config.AssignMidiCC (controller, channel, paramId);
    auto* entry = config.GetEntry (controller, channel);
    entry->mMin = MIDIUtils::DenormalizeMIDINote (static_cast<float> (bottom));
    entry->mMax = MIDIUtils::DenormalizeMIDINote (static_cast<float> (top));
    // Only the number 1 switches relative mode on; 2 or "yes" leave it off.
    entry->mRelative = relativeAttribute != nullptr && readInt (*relativeAttribute) == 1 ? 1 : 0;
    entry->mTakeOver = takeOver;
    return true;
}

std::string formatBound (std::int32_t midiValue)
{
    char text[32]{};
    const auto normalised = MIDIUtils::NormalizeMIDINote (static_cast<std::uint8_t> (midiValue & 0xff));
    // Six decimals are enough to get the same MIDI value back, since neighbouring values lie about
    // 0.0079 apart: 64 is written as 0.503937, which times 127 is 63.999999 and rounds to 64.
    std::snprintf (text, sizeof (text), "%.6f", static_cast<double> (normalised));
    return text;
}

void writeConfig (XmlDocument& document, XmlNode& root, const MidiAssignmentConfig& config)
{
    auto* configNode = CreateXmlNode (&document, kConfigNode, &root, kNameAttribute, config.GetName());

    for (int channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
    {
        for (int controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        {
            // Unassigned entries and entries assigned to kNoParamId give the same answer here, so
            // neither reaches the file.
            const auto paramId = config.GetMidiCcAssignment (controller, channel);
            if (paramId == MidiAssignmentConfig::kNoParamId)
                continue;

            // The loop limits already keep the index in range, so the entry is read directly.
            const auto& entry = config.mAssignments[static_cast<std::size_t> (
                MidiAssignmentConfig::IndexOf (controller, channel))];
            // The id is written signed, the form readParamId turns back: 0xFFFFFFFE appears as
            // "-2".
            auto* node = CreateXmlNode (&document, kAssignmentNode, configNode, kControllerAttribute,
                                        std::to_string (controller), kChannelAttribute, std::to_string (channel),
                                        kParamIdAttribute, std::to_string (static_cast<std::int32_t> (paramId)),
                                        kMinAttribute, formatBound (entry.mMin), kMaxAttribute,
                                        formatBound (entry.mMax), kRelativeAttribute,
                                        entry.mRelative == 1 ? "1" : "0");

            // Without it a learned take-over mode would be lost at the next start.
            if (entry.mTakeOver != MidiTakeOver::none)
                if (const char* name = GetTakeOverName (entry.mTakeOver))
                    CreateXmlAttribute (&document, node, kTakeOverAttribute, name);
        }
    }
}

/** Logs that the file at path could not be read or written (doing: "parse",
    "write"), with the exception's text when it has one; operation names the
    caller in the line. */
void logFileFailure (const char* operation, const char* doing, const std::string& path, const char* reason)
{
    // An exception may carry an empty text; this form avoids a line ending in a bare colon.
    if (reason == nullptr || *reason == '\0')
        logError ("description", QUORVEL_HERE_AS (operation), "[XML] Error on ", doing, " midi config file ", path);
    else
        logError ("description", QUORVEL_HERE_AS (operation), "[XML] Error on ", doing, " midi config file ", path,
                  " : ", reason);
}

/** Creates the file's folder (the last level only) when it is missing. */
void createFolderOf (const std::string& path)
{
    // A bare file name has no parent path and needs no folder. Errors go into the error code and
    // are not passed on, so Save's answer depends on the write that follows.
    const auto folder = std::filesystem::path (path).parent_path();
    std::error_code error;
    if (! folder.empty() && ! std::filesystem::exists (folder, error))
        std::filesystem::create_directory (folder, error);
}
} // namespace

bool MidiConfigFile::Load (MidiConfigManager& manager, MidiConfigManager::ConfigList& list, const std::string& path,
                           bool isFallback, const MidiConfigManager::ParamIdFromName& paramIdFromName)
{
    // A file that does not open reads as an empty text, refused as a missing root.
    std::ifstream file (path, std::ios::binary);
    // Binary mode and stream-buffer iterators take every byte as it is, with no line-end
    // translation and no skipped white space.
    const std::string text ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    return LoadText (manager, list, text, path, isFallback, paramIdFromName);
}

bool MidiConfigFile::LoadText (MidiConfigManager& manager, MidiConfigManager::ConfigList& list,
                               const std::string& fileText, const std::string& path, bool isFallback,
                               const MidiConfigManager::ParamIdFromName& paramIdFromName)
{
    try
    {
        // The document owns the nodes that root and the loops below point to, so it is declared
        // here to outlive them all.
        std::unique_ptr<XmlDocument> document;
        std::string buffer;
        const XmlNode* root = nullptr;
        if (ReadXmlText (fileText, document, buffer, false))
            root = document->first_node (kRootNode);

        // Reached both when the text could not be parsed and when it parsed without a root node.
        if (root == nullptr)
        {
            logError ("midi", QUORVEL_HERE, " Error on opening XML file : filename_plug_prefmidi = ", path);
            return false;
        }

        for (auto node = xml_tools::BeginNodes (*root, kConfigNode); node != xml_tools::EndNodes(); ++node)
        {
            const auto* name = node->first_attribute (kNameAttribute);
            // An element without a name ends the read: later elements are not looked at and the
            // current name stays as it was.
            if (name == nullptr)
                return false;

            // A new object for each element keeps assignments from carrying over and lets a
            // half-read one vanish on failure. It lives on the heap because its 2080 entries take
            // roughly 50 KB.
            auto config = std::make_unique<MidiAssignmentConfig>();
            config->SetName (valueOf (*name));

            for (auto assignment = xml_tools::BeginNodes (*node, kAssignmentNode);
                 assignment != xml_tools::EndNodes(); ++assignment)
                if (! readAssignment (*assignment, *config, paramIdFromName))
                    return false;

            // Stored under the name as it is kept, so a long name replaces itself
            // at the next read instead of adding a copy every time.
            manager.UpdateOrCreateMidiConfigWithName (config->GetName(), *config, list);
        }

        // By now the configurations are already in the list, so a file that lacks this element
        // still leaves them there while the current name does not change.
        const auto* defaultConfig = root->first_node (kDefaultConfigNode);
        check_required_node (defaultConfig, __FILE__, __LINE__, kDefaultConfigNode, "");
        const auto* defaultName = defaultConfig->first_attribute (kNameAttribute);
        check_required_attribute (defaultName, __FILE__, __LINE__, kNameAttribute, "");

        // The flag alone picks the name to set, so it must agree with the list the caller passed.
        // Setting it last means the configurations it may refer to have been stored.
        if (isFallback)
            manager.SetCurrentFallbackMidiConfigName (valueOf (*defaultName));
        else
            manager.SetCurrentMidiConfigName (valueOf (*defaultName));
        return true;
    }
    catch (const std::exception& exception)
    {
        logFileFailure (__func__, "parse", path, exception.what());
    }
    catch (...)
    {
        logFileFailure (__func__, "parse", path, nullptr);
    }
    return false;
}

bool MidiConfigFile::Save (const MidiConfigManager& manager, const std::string& path, const std::string& onlyName)
{
    // The text is complete before the disk is touched, so a failure in Print neither creates a
    // folder nor disturbs the old file.
    std::string text;
    if (! Print (manager, onlyName, path, text))
        return false;

    createFolderOf (path);
    std::string error;
    if (! AtomicFileWriter::Replace (path, text, AtomicFileWriter::Check::none, error))
    {
        logError ("midi", QUORVEL_HERE, " Failed to save midi config pref on file ", path);
        return false;
    }
    return true;
}

bool MidiConfigFile::Print (const MidiConfigManager& manager, const std::string& onlyName, const std::string& path,
                            std::string& text)
{
    try
    {
        auto document = std::make_unique<XmlDocument>();
        XmlNode* root = OpenXmlGetRootNodeBeforeWrite (document);
        if (root == nullptr)
        {
            logError ("midi", QUORVEL_HERE, " Error on opening XML document.");
            return false;
        }

        // Written even when onlyName limits the configurations, because LoadText looks for this
        // element in every file.
        CreateXmlNode (document.get(), kDefaultConfigNode, root, kNameAttribute, manager.GetCurrentMidiConfigName());

        // Stored names may have been shortened, so the request is shortened the same way before
        // comparing; a 200-byte name still finds its configuration. If nothing matches, the file
        // holds no configurations.
        const std::string filter = MidiAssignmentConfig::ToStoredName (onlyName);
        for (const auto& config : manager.GetMidiConfigs())
            if (onlyName.empty() || config.NameIs (filter))
                writeConfig (*document, *root, config);

        // Clearing waits until the tree is built, so a failure before this point leaves the
        // caller's text unchanged.
        text.clear();
        XmlPrinter::print (*document, text);
        return true;
    }
    catch (const std::exception& exception)
    {
        logFileFailure (__func__, "write", path, exception.what());
    }
    catch (...)
    {
        logFileFailure (__func__, "write", path, nullptr);
    }
    return false;
}

} // namespace WrapperLib
} // namespace Quorvel
