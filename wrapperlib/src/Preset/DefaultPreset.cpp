/*
 * Finds and reads the preset the parameter model starts with, registers extra resource folders,
 * dumps states for debugging and asks the host for its name. InitDefaultPreset runs the preset
 * chain: GetDefaultPreset picks a path relative to the presets root, first from the featured file
 * and then from the factory folder, and LoadDefaultPresetIntoPresetData joins it to the root and
 * reads it. An empty path stands for "nothing found" along that chain and ends in a logged
 * failure. The functions keep no state between calls; folders and the running product are asked
 * for each time.
 */
#include "Preset/DefaultPreset.h"

#include "CLog.h"
#include "ModulePath.h"
#include "Params/IParametersModifier.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "Preset/XMLReader.h"
#include "Resources.h"
#include "stlutils.h"

#include <base/source/fstring.h>
#include <pluginterfaces/vst/ivsthostapplication.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
using JuceQuorvelLib::PresetData;

const std::string kDefaultPresetProduct = "Tone Field 2";

namespace
{
bool isProductRunning()
{
    return JuceQuorvelLib::GetInstrumentIdFromApplicationName() == JuceQuorvelLib::kInstrumentToneField;
}

std::string resourcesFolderOrLog()
{
    auto folder = CSingleton<Resources>::getInstance()->GetResourcesFolder();
    if (folder.empty())
        logger().buildLog ("description", eLogError, "Resources Folder not yet defined");
    return folder;
}

// Returns the path of the first matching item. An empty result, from an unreadable file or no
// match, sends GetDefaultPreset on to the factory folder. For the product itself the first item
// wins whatever its path; for another name the first folder decides: with product "A", "A/Bank/x"
// matches, while "B/A/x" and a bare "A" do not.
std::string findInFeaturedFile (const std::string& product, const std::string& featuredFile)
{
    const XMLReader reader (featuredFile);
    if (! reader.ok)
        return {};

    const bool productItself = product == JuceQuorvelLib::GetStandardFolderName (JuceQuorvelLib::kInstrumentToneField);

    for (auto item = xml_tools::BeginNodes (*reader.root, "item"); item != xml_tools::EndNodes<char>(); ++item)
    {
        const std::string path = GetXmlMandatoryAttrAsStr (*item, "path");
        if (productItself)
            return path;

        std::vector<std::string> parts;
        stlutils::tokenize (path, parts, "/", false);
        if (parts.size() >= 2 && parts.front() == product)
            return path;
    }

    return {};
}

/** The name of the folder's first entry, in the order its listing yields,
    when that entry is a visible regular file; empty otherwise, whatever the
    entries after it are. */
std::string firstEntryWhenPresetFile (const std::string& folder)
{
    std::error_code error;
    const std::filesystem::directory_iterator first (folder, error);
    if (error || first == std::filesystem::directory_iterator())
        return {};
    const auto name = first->path().filename().string();
    // Emptiness is tested first because front() needs at least one character, and error last
    // because is_regular_file sets it.
    if (name.empty() || name.front() == '.' || ! first->is_regular_file (error) || error)
        return {};
    return name;
}
} // namespace

bool InitDefaultPreset (PresetData& preset)
{
    const std::string root = JuceQuorvelLib::GetPresetsDatabaseFolder();
    const std::string featured = root + "/" + JuceQuorvelLib::GetPresetFeaturedFilename();
    // The result is relative to root, so the same root must go to the load below.
    const std::string path = GetDefaultPreset (kDefaultPresetProduct, featured, root);
    return LoadDefaultPresetIntoPresetData (path, root, preset);
}

std::string GetDefaultPreset (const std::string& product, const std::string& featuredFile)
{
    if (product.empty())
        return {};
    return GetDefaultPreset (product, featuredFile, JuceQuorvelLib::GetPresetsDatabaseFolder());
}

std::string GetDefaultPreset (const std::string& product, const std::string& featuredFile,
                              const std::string& presetsRoot)
{
    if (product.empty())
        return {};

    const std::string featured = findInFeaturedFile (product, featuredFile);
    if (! featured.empty())
        return featured;

    const std::string factoryFolder = product + "/Factory/Factory/";
    const std::string file = firstEntryWhenPresetFile (presetsRoot + "/" + factoryFolder);
    // The bare folder is never returned: without a file the answer is empty, which the loader
    // treats as no preset.
    return file.empty() ? std::string() : factoryFolder + file;
}

bool LoadDefaultPresetIntoPresetData (const std::string& presetPath, const std::string& presetsRoot,
                                      PresetData& preset)
{
    const std::string path = presetsRoot + "/" + presetPath;
    const std::string initPresetPath = presetPath;

    std::ifstream in;
    // An empty path would leave just the root folder with a slash behind it, so the stream stays
    // closed and the failure branch below is taken.
    if (! presetPath.empty())
        in.open (path, std::ios::binary);

    if (! in.is_open())
    {
        logger().buildLog ("init", eLogError, "Load preset failed [File not found] ", QUORVEL_VAR (initPresetPath),
                           QUORVEL_VAR (path));
        return false;
    }

    // Into a copy: a damaged file throws and must not leave a half-read default.
    PresetData read;
    read << in;

    // A preset of another instrument is converted for slot 1 while it is still the local copy, so
    // an exception here leaves the caller's preset untouched too.
    if (isProductRunning() && read.id.instrument != JuceQuorvelLib::kInstrumentToneField)
        PresetData::ConvertPresetToTonefieldSlot (read, 1, JuceQuorvelLib::PresetDataId::Single);

    preset = std::move (read);
    return true;
}

// Adds two folders for each instrument id from 2 up, one beside the product folder and one inside
// the resources folder, and the resources folder itself last. Does nothing when another product
// runs.
void LoadExtraProductResourcesPath()
{
    if (! isProductRunning())
        return;

    auto* resources = CSingleton<Resources>::getInstance();
    const std::string resourcesFolder = resourcesFolderOrLog();
    logger().buildLog ("init", eLogNotice, "Tonefield Resources Folder : ", resourcesFolder);

    std::string productFolder;
    const bool local = Resources::GetProductFolderLocalOrInstalled (resourcesFolder, productFolder);
    logger().buildLog ("init", eLogNotice, "Tonefield Product Folder : ", productFolder);

    for (std::uint32_t i = 2; i < JuceQuorvelLib::kInstrumentIdCount; ++i)
    {
        const auto name = JuceQuorvelLib::GetStandardFolderName (static_cast<JuceQuorvelLib::InstrumentId> (i));

        // With name "X" and P as the result of GetFolder, this gives P/X/data/resources/ for a
        // local product folder and P/X/resources/ for an installed one.
        const std::string beside = GetFolder (productFolder) + "/" + name + (local ? "/data" : "") + "/resources/";
        logger().buildLog ("init", eLogNotice, "Tonefield : add new resources path : ", beside);
        resources->AddNewResourcesPath (beside);

        const std::string inside = resourcesFolder + "/" + name + "/resources/";
        logger().buildLog ("init", eLogNotice, "Tonefield : add new resources path : ", inside);
        resources->AddNewResourcesPath (inside);
    }

    resources->AddNewResourcesPath (resourcesFolder);
}

void DumpStateOnFileInDebug (const PresetData& state, const std::string& fileName)
{
    // Checked first, so that a run without debug logging neither looks up the folder nor creates a
    // file.
    if (! logger().isLevelActive ("state", eLogDebug))
        return;

    const std::string path = resourcesFolderOrLog() + "/" + fileName;
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    if (! out.is_open())
        return;

    try
    {
        out << state;
    }
    catch (const std::exception&)
    {
        // A debug aid: a dump that cannot be written is skipped.
    }
}

std::string GetHostName (Steinberg::FUnknown* hostContext)
{
    if (hostContext == nullptr)
        return {};

    // A successful queryInterface hands over a counted reference, which is why the code past this
    // test must reach release() below, even when the host gives no name.
    Steinberg::Vst::IHostApplication* host = nullptr;
    if (hostContext->queryInterface (Steinberg::Vst::IHostApplication::iid, reinterpret_cast<void**> (&host))
            != Steinberg::kResultOk
        || host == nullptr)
        return {};

    std::string name;
    Steinberg::Vst::String128 buffer{};
    if (host->getName (buffer) == Steinberg::kResultOk)
    {
        // A host that fills all 128 units leaves no terminator: cut at 127.
        buffer[127] = 0;
        Steinberg::String text (buffer);
        text.toMultiByte (Steinberg::kCP_Utf8);
        if (text.text8() != nullptr)
            name = text.text8();
    }

    host->release();
    return name;
}

// The parameter model's default preset is read here, beside the preset
// folders it comes from, so that the parameter model below knows no preset file.
bool IParametersModifier::InitDefaultPreset()
{
    // The qualified name picks the free function; unqualified, the lookup would stop at this
    // member, which takes no argument.
    return WrapperLib::InitDefaultPreset (mDefaultPreset);
}

} // namespace WrapperLib
} // namespace Quorvel
