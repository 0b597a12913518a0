/*
 * Turns a JSON definition file into sorted product records plus one set of version finders per
 * key, then runs those finders on request. Loading goes from Load through LoadText and
 * loadDefinitions to AddProduct, which combines an entry with its macro, expands tokens in its
 * paths and rules, and fills the finder map. The records and the map share the product key: a scan
 * takes a record, looks up its set and writes the version back into the record. The record list
 * must be sorted before FindProduct is used, which loadDefinitions sees to after the last entry.
 */
#include "scanner/Scanner.h"

#include "resources/JsonReader.h"
#include "scanner/FileVersionFinder.h"
#include "scanner/JsonVersionFinder.h"
#include "scanner/RegKeyVersionFinder.h"
#include "scanner/ScannerProperties.h"

#include "CLog.h"
#include "CTiming.h"

#include <utf8.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Quorvel
{
namespace UpdateManager
{
namespace
{
constexpr const char* kCategory = "update_manager";

/** An entry naming a macro the file does not define. */
struct UnknownMacro : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// An empty path or a file system error counts as "does not exist". The error_code overload keeps
// exists from throwing on, for example, a directory that may not be read.
bool pathExists (const std::string& path)
{
    std::error_code error;
    return ! path.empty() && std::filesystem::exists (path, error) && ! error;
}

// A tree node can hold text, children or both; it is empty when it has neither, as with "" or {}
// in the JSON.
bool isEmptyTree (const Scanner::Tree& tree)
{
    return tree.data().empty() && tree.empty();
}

std::wstring widen (const std::string& text)
{
    std::string valid;
    // Invalid byte sequences are replaced by a marker character first, because utf8to32 throws on
    // malformed input.
    utf8::replace_invalid (text.begin(), text.end(), std::back_inserter (valid));
    std::wstring wide;
    utf8::utf8to32 (valid.begin(), valid.end(), std::back_inserter (wide));
    return wide;
}
} // namespace

// An empty path leaves the object without products and uninitialized until Reload is called.
Scanner::Scanner (const std::string& path, const std::string& platform)
    : mPlatform (platform)
{
    if (! path.empty())
        mInitialized = Load (path);
}

Scanner::~Scanner() = default;

bool Scanner::Reload (const std::string& path)
{
    // Cleared before the path check, so a call with an empty path also ends uninitialized,
    // although the products loaded earlier stay in place.
    mInitialized = false;
    if (path.empty())
        return false;
    mInitialized = Load (path);
    return mInitialized;
}

bool Scanner::HasDefinition (const ProductKey& key) const
{
    // AddProduct creates a finder set even for an entry without rules, so the map answers for such
    // products too.
    return mFinders.count (key) != 0;
}

// Leaves the platform and the initialized flag alone; the platform is fixed by the constructor and
// the flag is set by the constructor and Reload.
void Scanner::clear()
{
    mProducts.clear();
    mFinders.clear();
    mFileKey = ProductKey();
    mFileVersion.clear();
    mMacros.clear();
}

bool Scanner::Load (const std::string& path)
{
    if (! path.empty())
    {
        std::error_code error;
        const bool exists = std::filesystem::exists (path, error);
        // This return and the one for a missing file come before any clear, so the previous
        // definitions survive them. A failed read or parse, in contrast, leaves the scanner empty.
        if (error)
            return false;
        if (! exists)
        {
            logger().buildLog (kCategory, eLogWarning, "Could not find scanner definition file: ", path);
            return false;
        }
    }

    std::string text;
    try
    {
        text = JsonReader::ReadFile (path);
    }
    catch (const std::exception& error)
    {
        clear();
        logger().buildLog (kCategory, eLogError, " Caught exception while parsing json file ", path, ": ",
                           error.what());
        return false;
    }
    return LoadText (text, path);
}

bool Scanner::LoadText (const std::string& text, const std::string& sourceName)
{
    // Must come before loadDefinitions, which adds to the lists and would otherwise mix the old
    // file's products with the new ones.
    clear();

    Tree root;
    try
    {
        JsonReader::Parse (text, root, sourceName);
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, " Caught exception while parsing json file ", sourceName, ": ",
                           error.what());
        return false;
    }
    loadDefinitions (root);
    return true;
}

void Scanner::loadDefinitions (const Tree& root)
{
    try
    {
        const auto version = root.find ("version");
        mFileVersion = version != root.not_found() ? version->second.data() : std::string();

        const auto self = root.find ("self");
        if (self != root.not_found())
            mFileKey = GetProductKey (self->second, Tree());

        // Macros are gathered before the products because AddProduct looks them up by name, so
        // their place in the file does not matter. If a macro name occurs twice, the later one
        // wins.
        const auto macros = root.find ("macros");
        if (macros != root.not_found())
            for (const auto& [name, macro] : macros->second)
                mMacros[name] = macro;

        // get_child throws when "scanner" is absent, which the outer handler logs. The inner try
        // limits a bad entry's damage to that entry, and the loop goes on with the next one.
        for (const auto& [unused, entry] : root.get_child ("scanner"))
        {
            try
            {
                AddProduct (entry);
            }
            catch (const UnknownMacro& error)
            {
                logger().buildLog (kCategory, eLogError, "Scanner definition file: Unknown macro ", error.what());
            }
            catch (const boost::property_tree::ptree_error& error)
            {
                const auto name = entry.find ("name");
                logger().buildLog (kCategory, eLogWarning, "Bad scanner definition for product '",
                                   name != entry.not_found() ? name->second.data() : std::string(), "': ",
                                   error.what());
            }
        }
    }
    catch (const boost::property_tree::ptree_error& error)
    {
        logger().buildLog (kCategory, eLogError, "'scanner' node not found in scanner definition file: ",
                           error.what());
    }

    // FindProduct does a binary search and needs this order. The sort is stable, so records with
    // equal keys keep their file order and a lookup by key finds the one listed first.
    std::stable_sort (mProducts.begin(), mProducts.end(),
                      [] (const LocalProduct& a, const LocalProduct& b)
                      { return a.key < b.key; });

    // Equal keys are neighbours after the sort, so comparing each record with the one before it is
    // enough. Only the first pair is logged, and both records stay in the list.
    for (std::size_t i = 1; i < mProducts.size(); ++i)
    {
        if (mProducts[i - 1].key == mProducts[i].key)
        {
            logger().buildLog (kCategory, eLogError, "Duplicate product in scanner file! ", "sku: ",
                               mProducts[i].key.id, " type: ", mProducts[i].key.type);
            break;
        }
    }
}

ProductKey Scanner::GetProductKey (const Tree& entry, const Tree& macro)
{
    const auto id = GetPropertyOptional<int> ("product_id", entry, macro);
    const auto sku = GetPropertyOptional<std::string> ("sku", entry, macro);
    // True when both are present or both are missing. The lookups fall back to the macro, so an
    // entry with "sku" whose macro has "product_id" is refused too, while a "product_id" that is
    // not a number counts as missing.
    if (id.has_value() == sku.has_value())
        throw boost::property_tree::ptree_bad_data ("product requires product_id (int) OR sku (string).",
                                                    std::string());
    // The numeric id is stored as text, so product_id 42 and sku "42" of the same type give equal
    // keys. The type is "soft" when neither tree names one.
    return ProductKey (id ? std::to_string (*id) : *sku,
                       GetProperty<std::string> ("type", entry, macro, std::string ("soft")));
}

void Scanner::AddProduct (const Tree& entry)
{
    const auto macroName = entry.get<std::string> ("macro", std::string());
    // An empty tree stands in when the entry names no macro, so the lookups below need no null
    // check.
    static const Tree noMacro;
    const Tree* macro = &noMacro;
    if (! macroName.empty())
    {
        const auto found = mMacros.find (macroName);
        if (found == mMacros.end())
            throw UnknownMacro (macroName);
        macro = &found->second;
    }

    // The key and the name are required and throw when missing. Nothing has been added to the
    // scanner at this point, so a refused entry leaves no half-built product behind.
    LocalProduct record (GetProductKey (entry, *macro), "", "");
    record.name = GetProperty<std::string> ("name", entry, *macro);
    record.getResources = GetProperty<bool> ("get_resources", entry, *macro, true);
    record.version = VersionFinder::kNotInstalled;

    const auto macroProperties = macro->find ("properties");
    if (macroProperties != macro->not_found())
        record.properties = macroProperties->second;
    const auto entryProperties = entry.find ("properties");
    if (entryProperties != entry.not_found())
    {
        // An entry's property replaces the macro's one of the same name. The erase matters because
        // a tree may hold a name twice, and ReplaceProductProperties substitutes a property only
        // when it occurs exactly once.
        for (const auto& [name, value] : entryProperties->second)
        {
            record.properties.erase (name);
            record.properties.push_back ({name, value});
        }
    }

    // The paths may contain tokens such as <name>, so the name and the merged properties must
    // already be in the record.
    record.installDir = platformPath ("install_dir", entry, *macro, record);
    record.uninstaller = platformPath ("uninstaller", entry, *macro, record);
    record.hasUninstaller = pathExists (record.uninstaller);

    // Entries with the same key share one set: a second one adds its rules behind those of the
    // first.
    auto& set = mFinders[record.key];
    if (set == nullptr)
        set = std::make_unique<VersionFinderSet>();

    // Takes the whole rule list from the entry, or from the macro when the entry has none; the two
    // lists are not merged. The tree is remembered because an iterator may only be compared with
    // not_found() of the tree it came from.
    const auto addRules = [&] (const std::string& name)
    {
        const Tree* tree = &entry;
        auto rules = entry.find (name);
        if (rules == entry.not_found())
        {
            tree = macro;
            rules = macro->find (name);
        }
        if (rules == tree->not_found())
            return;
        for (const auto& [unused, rule] : rules->second)
            AddVersionFinder (*set, rule, record);
    };
    // The set stops at the first version found, so the platform's own rules take precedence. With
    // platform "linux", the "rules_linux" list is tried first and then "rules".
    if (! mPlatform.empty())
        addRules ("rules_" + mPlatform);
    addRules ("rules");

    logger().buildLog (kCategory, eLogInfo, set->Size(), " scan rules to find (", record.key.id, ",",
                       record.key.type, ")");
    mProducts.push_back (std::move (record));
}

// The member is either plain text or an object with one text per platform. For platform "linux"
// and product name "Foo", {"linux": "/opt/<name>"} gives "/opt/Foo"; a platform not listed falls
// back to the member's own text.
std::string Scanner::platformPath (const std::string& name, const Tree& entry, const Tree& macro,
                                   const LocalProduct& product) const
{
    auto member = entry.find (name);
    const Tree* owner = &entry;
    if (member == entry.not_found())
    {
        owner = &macro;
        member = macro.find (name);
    }
    // An entry can switch off a macro's path with an empty value, since the macro is consulted
    // only when the entry lacks the member altogether.
    if (member == owner->not_found() || isEmptyTree (member->second))
        return {};

    const auto& value = member->second;
    std::string text;
    const auto platformMember = value.find (mPlatform);
    if (platformMember != value.not_found() && ! isEmptyTree (platformMember->second))
        text = platformMember->second.data();
    else
        text = value.data();

    // Known locations are replaced first, so text that comes from the product's own values does
    // not pass through that step.
    return ReplaceProductProperties (FileVersionFinder::ReplaceKnownLocation (text), product);
}

void Scanner::AddVersionFinder (VersionFinderSet& set, const Tree& rule, const LocalProduct& product)
{
    if (rule.empty())
        return;

    // A rule is an object whose first member gives the kind and the argument; further members are
    // ignored.
    const auto& [kind, argument] = rule.front();
    if (kind == "file")
        set.Add (std::make_unique<FileVersionFinder> (ReplaceProductProperties (argument.data(), product)));
    else if (kind == "json")
        set.Add (std::make_unique<JsonVersionFinder> (ReplaceProductProperties (argument.data(), product)));
    else if (kind == "regkey")
    {
        if (argument.size() != 2 && argument.size() != 3)
        {
            logger().buildLog (kCategory, eLogWarning, "Missing a string in RegkeyVersionFinder definition in json '",
                               kind, "'");
            return;
        }
        std::vector<std::wstring> parts;
        for (const auto& [unused, value] : argument)
            parts.push_back (widen (value.data()));
        // The third string is optional: with two given, the finder receives an empty one in its
        // place.
        parts.resize (3);
        set.Add (std::make_unique<RegKeyVersionFinder> (parts[0], parts[1], parts[2]));
    }
    else
        logger().buildLog (kCategory, eLogWarning, "Could not add Unknown Rule '", kind, "'");
}

// Works from left to right and ends when no complete <...> pair is left. The built-in names are
// checked first, so a property called "name" cannot override the product's name.
std::string Scanner::ReplaceProductProperties (const std::string& text, const LocalProduct& product)
{
    std::string result = text;
    std::size_t position = 0;
    while (true)
    {
        const auto open = result.find ('<', position);
        if (open == std::string::npos)
            break;
        const auto close = result.find ('>', open + 1);
        if (close == std::string::npos)
            break;

        const auto token = result.substr (open + 1, close - open - 1);
        bool replaced = true;
        std::string value;
        if (token == "name")
            value = product.name;
        else if (token == "sku" || token == "product_id")
            value = product.key.id;
        else if (token == "type")
            value = product.key.type;
        else if (product.properties.count (token) == 1)
            value = product.properties.find (token)->second.data();
        else
            replaced = false;

        if (replaced)
        {
            result.replace (open, close - open + 1, value);
            // Continues behind the inserted value, so a value that itself contains "<name>" is not
            // expanded again and cannot loop forever. In "<name>/bin" with name "Foo", six
            // characters become three and the search resumes at index 3.
            position = open + value.size();
        }
        else
            position = close + 1;
    }
    return result;
}

Scanner::Products& Scanner::Scan()
{
    CTiming timing ("Complete Scan");
    logger().buildLog (kCategory, eLogInfo, "Complete Scan");
    for (auto& record : mProducts)
    {
        // Results of an earlier scan are reset first, so a product removed since then does not
        // keep its old version.
        record.version = VersionFinder::kNotInstalled;
        record.hasUninstaller = pathExists (record.uninstaller);
        const auto set = mFinders.find (record.key);
        if (set != mFinders.end())
        {
            bool found = false;
            set->second->Get (record.version, found);
        }
    }
    // This is the scanner's own list, not a copy; loading another file changes it under the
    // caller.
    return mProducts;
}

LocalProduct Scanner::Scan (const ProductKey& key)
{
    logger().buildLog (kCategory, eLogInfo, "Searching for (", key.id, ", ", key.type, ")");
    const auto record = FindProduct (mProducts, key);
    // An unknown key is answered with a temporary record and is not added to the list.
    if (record == mProducts.end())
        return LocalProduct (key, "", VersionFinder::kNotInstalled);

    record->version = VersionFinder::kNotInstalled;
    record->hasUninstaller = pathExists (record->uninstaller);
    const auto set = mFinders.find (key);
    if (set != mFinders.end())
    {
        bool found = false;
        set->second->Get (record->version, found);
        logger().buildLog (kCategory, eLogInfo, "Searching for ", key.id, ", Found ", record->name, "/",
                           record->version);
    }
    // The caller gets a copy, but the stored record has been updated as well and shows the result
    // in GetScannedProducts.
    return *record;
}

// Needs products sorted by key. lower_bound gives the first record not less than the key, so the
// equality test is required: searching B among A and C lands on C, which must be reported as not
// found.
Scanner::Products::iterator Scanner::FindProduct (Products& products, const ProductKey& key)
{
    const auto found = std::lower_bound (products.begin(), products.end(), key,
                                         [] (const LocalProduct& product, const ProductKey& k)
                                         { return product.key < k; });
    return (found != products.end() && found->key == key) ? found : products.end();
}

Scanner::Products::const_iterator Scanner::FindProduct (const Products& products, const ProductKey& key)
{
    const auto found = std::lower_bound (products.begin(), products.end(), key,
                                         [] (const LocalProduct& product, const ProductKey& k)
                                         { return product.key < k; });
    return (found != products.end() && found->key == key) ? found : products.end();
}

} // namespace UpdateManager
} // namespace Quorvel
