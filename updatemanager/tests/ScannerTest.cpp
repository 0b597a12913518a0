/*
 * Runs a Scanner over a definition file kept in a temporary folder that also serves as HOME, so
 * that paths starting with <user> lead to bundles the fixture has written. The fixture tests start
 * from that one definition and read the records back through product(). Loading and scanning are
 * two steps: loading fills in names, folders and rules but leaves the version at "not_installed",
 * and only Scan() looks for what is on disk. The last test needs no files and calls the token
 * replacement directly.
 */
#include "scanner/Scanner.h"

#include "UpdateTestSupport.h"

#include "TestSupport/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using Quorvel::TestSupport::LogCapture;
using Quorvel::TestSupport::ScopedEnvironment;
using Quorvel::TestSupport::TemporaryFolder;

namespace
{
// Of the 14 scanner entries ten load; both, the one without an id, nameless and unknown-macro are
// dropped. An entry's own value wins over its macro's, but properties merge key by key: foo gets
// folder "Tools" and keeps vendor "Quorvel". install_dir is replaced whole, so nodir, which names
// only "win", ends with no folder instead of the macro's "mac" path.
const char* const kDefinition = R"({
  "version": "3.1",
  "self": {"sku": "scanner-file", "type": "manual"},
  "macros": {
    "app": {
      "name": "Macro Name",
      "install_dir": {"mac": "<user>Applications/<name>.app", "win": "C:/<name>"},
      "uninstaller": "<user>Uninstall <name>.app",
      "rules_mac": [{"file": "<user>Applications/<name>.app"}],
      "properties": {"vendor": "Quorvel", "folder": "Apps"}
    },
    "json": {"rules": [{"json": "<user>versions/<sku>.json"}]}
  },
  "scanner": [
    {"sku": "foo", "macro": "app", "name": "Foo", "properties": {"folder": "Tools"}},
    {"sku": "bar", "macro": "app", "name": "Bar"},
    {"sku": "baz", "macro": "app", "name": "Baz"},
    {"sku": "hide", "macro": "app", "name": "Foo", "rules_mac": [{"file": "<user>Applications/Other.app"}]},
    {"sku": "nodir", "macro": "app", "name": "Foo", "install_dir": {"win": "C:/x"}},
    {"sku": "macroname", "macro": "app"},
    {"product_id": 12, "name": "Twelve", "macro": "json", "get_resources": "false"},
    {"sku": "12", "name": "Also twelve"},
    {"sku": "both", "product_id": 3, "name": "Both"},
    {"name": "Neither"},
    {"sku": "nameless", "macro": "json"},
    {"sku": "unknown-macro", "macro": "nope", "name": "X"},
    {"sku": "rules", "name": "R", "type": "firmware", "get_resources": false,
     "rules": [{"regkey": ["only one"]}, {"zzz": "1"}, {}, {"regkey": ["HKLM/Soft/Key", "v"]}]},
    {"sku": "data", "name": "D", "install_dir": "<data>Foo/<name>.app", "uninstaller": {"win": "x"},
     "rules": [{"file": "<data>Foo/<vendor>/<name>.app"}]}
  ],
  "aliases": [{"alias": "old", "dest": "foo"}]
})";

class ScannerTest : public ::testing::Test
{
protected:
    // HOME must point at the folder before a Scanner is built, because <user> is already expanded
    // when the definition loads: the tests read finished paths before the first scan.
    ScannerTest()
        : mHome ("HOME", mFolder.path())
    {
        // The padded "1.02.0003" is deliberate: a scan must report it as "1.2.3".
        writeBundle ("Applications/Foo.app", "1.02.0003");
        writeBundle ("Applications/Other.app", "4.5.6");
        // A bundle folder without an Info.plist gives "unknown" for baz, whereas bar has no bundle
        // at all and gives "not_installed".
        mFolder.write ("Applications/Baz.app/Contents/MacOS/baz", "");
        mFolder.write ("Uninstall Foo.app", "");
        // Named after the key, since the json macro's rule is "<user>versions/<sku>.json" and the
        // entry with product_id 12 gets the id "12".
        mFolder.write ("versions/12.json", R"({"version": "2.0.1"})");
        mFolder.write ("scanner.json", kDefinition);
    }

    // Writes just enough of a bundle for the version lookup: a property list whose single key is
    // CFBundleVersion. The version goes in unescaped, so it must hold no XML characters.
    void writeBundle (const std::string& bundle, const std::string& version)
    {
        mFolder.write (bundle + "/Contents/Info.plist",
                       "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleVersion</key><string>" + version
                           + "</string></dict></plist>");
    }

    // Throws for an unknown key, so that a test fails with the id in the message instead of
    // reading through end(). The result refers into the scanner's own list, so use it at once and
    // do not keep it across a Reload().
    const LocalProduct& product (const Scanner& scanner, const std::string& id, const std::string& type = "soft")
    {
        const auto found = Scanner::FindProduct (scanner.GetScannedProducts(), ProductKey (id, type));
        // Comparing with a second call's end() relies on GetScannedProducts() returning the same
        // container each time, not a copy.
        if (found == scanner.GetScannedProducts().end())
            throw std::runtime_error ("no product " + id);
        return *found;
    }

    // Must stay above mHome: members are built in the order of declaration, and mHome's
    // initializer reads mFolder.path().
    TemporaryFolder mFolder;
    ScopedEnvironment mHome;
};
} // namespace

// One bad entry must not cost the others. The test checks the surviving keys first, then a log
// line for each kind of fault, then the values that macros and tokens produced.
TEST_F (ScannerTest, DefinitionFileLoadsWithItsErrorsLoggedAndSkipped)
{
    LogCapture capture;
    Scanner scanner (mFolder.file ("scanner.json"), kNativePlatform);
    ASSERT_TRUE (scanner.IsInitialized());
    EXPECT_EQ (scanner.GetScannerFileVersion(), "3.1");
    EXPECT_EQ (scanner.GetScannerFileProductKey(), ProductKey ("scanner-file", "manual"));

    std::vector<std::string> keys;
    for (const auto& record : scanner.GetScannedProducts())
        keys.push_back (record.key.id + "/" + record.key.type);
    // The list is ordered by id and not as in the file: foo comes first there but sixth here. Both
    // entries for "12" stay in, one written as the number 12 and the other as the text "12".
    const std::vector<std::string> expected{"12/soft", "12/soft", "bar/soft", "baz/soft", "data/soft",
                                            "foo/soft", "hide/soft", "macroname/soft", "nodir/soft",
                                            "rules/firmware"};
    EXPECT_EQ (keys, expected);

    EXPECT_TRUE (capture.Contains ("update_manager", "warning",
                                   "Bad scanner definition for product 'Both': product requires product_id (int) OR sku (string)."));
    EXPECT_TRUE (capture.Contains ("update_manager", "warning",
                                   "Bad scanner definition for product 'Neither': product requires product_id (int) OR sku (string)."));
    // This is nameless: its macro supplies rules but no name, and the message quotes the missing
    // name as ''.
    EXPECT_TRUE (capture.Contains ("update_manager", "warning", "Bad scanner definition for product '': "));
    EXPECT_TRUE (capture.Contains ("update_manager", "error", "Scanner definition file: Unknown macro nope"));
    // A duplicate is reported once and still kept, as the key list above shows.
    EXPECT_EQ (capture.Count ("Duplicate product in scanner file! sku: 12 type: soft"), 1u);
    // This and the next message come from single rules inside the "rules" entry. A faulty rule is
    // dropped alone; the product itself still loads.
    EXPECT_TRUE (capture.Contains ("update_manager", "warning",
                                   "Missing a string in RegkeyVersionFinder definition in json 'regkey'"));
    EXPECT_TRUE (capture.Contains ("update_manager", "warning", "Could not add Unknown Rule 'zzz'"));

    const auto& foo = product (scanner, "foo");
    // <name> becomes the entry's "Foo" and not the macro's "Macro Name", so the entry is merged
    // over the macro before tokens are replaced.
    EXPECT_EQ (foo.installDir, mFolder.path() + "/Applications/Foo.app");
    EXPECT_EQ (foo.uninstaller, mFolder.path() + "/Uninstall Foo.app");
    EXPECT_TRUE (foo.hasUninstaller);
    EXPECT_EQ (foo.GetStringProperty ("vendor"), "Quorvel");
    EXPECT_EQ (foo.GetStringProperty ("folder"), "Tools");
    EXPECT_TRUE (foo.getResources);
    EXPECT_EQ (foo.version, "not_installed"); // before the first scan

    EXPECT_EQ (product (scanner, "macroname").name, "Macro Name");
    EXPECT_EQ (product (scanner, "nodir").installDir, "");
    // The macro gives bar an uninstaller path too, but no "Uninstall Bar.app" exists. The flag
    // follows the disk, not the definition.
    EXPECT_FALSE (product (scanner, "bar").hasUninstaller);
    EXPECT_FALSE (product (scanner, "rules", "firmware").getResources);
    EXPECT_EQ (product (scanner, "data").installDir, "/Library/Foo/D.app");
    // The uninstaller is given for "win" only, which leaves the path empty on this platform.
    EXPECT_EQ (product (scanner, "data").uninstaller, "");
    // Id and type both have to match; the type of this entry is "firmware".
    EXPECT_TRUE (scanner.HasDefinition (ProductKey ("rules", "firmware")));
    EXPECT_FALSE (scanner.HasDefinition (ProductKey ("rules", "soft")));
}

// Covers the three outcomes of a full scan (a version, "not_installed" and "unknown"), then scans
// by key, which returns the refreshed record.
TEST_F (ScannerTest, ScanFindsVersionsNotInstalledAndUnknown)
{
    Scanner scanner (mFolder.file ("scanner.json"), kNativePlatform);
    scanner.Scan();
    EXPECT_EQ (product (scanner, "foo").version, "1.2.3");
    EXPECT_EQ (product (scanner, "bar").version, "not_installed");
    EXPECT_EQ (product (scanner, "baz").version, "unknown");
    EXPECT_EQ (product (scanner, "hide").version, "4.5.6"); // the entry's rules hide the macro's
    EXPECT_EQ (product (scanner, "data").version, "not_installed");
    // The one well-formed rule left in this entry is a registry key, which finds nothing here.
    EXPECT_EQ (product (scanner, "rules", "firmware").version, "not_installed");

    // Only the first "12" entry has a rule, through the json macro. Its get_resources is the
    // string "false", which counts the same as the bare false in the "rules" entry.
    const auto twelve = scanner.Scan (ProductKey ("12", "soft"));
    EXPECT_EQ (twelve.version, "2.0.1"); // both duplicates share one finder set
    EXPECT_FALSE (twelve.getResources);

    // A key that is not in the definition yields a blank record; it does not throw.
    const auto unknown = scanner.Scan (ProductKey ("absent", "soft"));
    EXPECT_EQ (unknown.name, "");
    EXPECT_EQ (unknown.version, "not_installed");

    // The uninstaller flag is looked up again by a scan and is not kept from loading.
    std::filesystem::remove (mFolder.file ("Uninstall Foo.app"));
    EXPECT_FALSE (scanner.Scan (ProductKey ("foo", "soft")).hasUninstaller);
}

TEST_F (ScannerTest, FilesThatCannotBeLoaded)
{
    mFolder.write ("noscanner.json", R"({"version": "1"})");
    mFolder.write ("broken.json", R"({"scanner": [)");
    // Correctly paired brackets, 5000 levels deep. Such a file must end in the same logged parse
    // failure as a broken one.
    mFolder.write ("deep.json", std::string (5000, '[') + std::string (5000, ']'));

    const struct
    {
        const char* file;
        // A file without a "scanner" node still counts as loaded, though it yields no products and
        // logs a message.
        bool loads;
        const char* log;
    } cases[] = {
        {"noscanner.json", true, "'scanner' node not found in scanner definition file: "},
        {"broken.json", false, " Caught exception while parsing json file "},
        {"deep.json", false, " Caught exception while parsing json file "},
        {"missing.json", false, "Could not find scanner definition file: "},
    };
    for (const auto& c : cases)
    {
        LogCapture capture;
        // A new scanner for each case starts with a full list, so an empty list afterwards can
        // only come from the Reload().
        Scanner scanner (mFolder.file ("scanner.json"), kNativePlatform);
        ASSERT_FALSE (scanner.GetScannedProducts().empty());
        EXPECT_EQ (scanner.Reload (mFolder.file (c.file)), c.loads) << c.file;
        EXPECT_EQ (capture.Count (c.log), 1u) << c.file;
        // For a missing file only the result and the log are checked, not what becomes of the
        // earlier products.
        if (std::string (c.file) != "missing.json")
        {
            EXPECT_TRUE (scanner.GetScannedProducts().empty()) << c.file;
        }
    }
    // With an empty path nothing is loaded, yet Scan() stays usable and answers "not_installed".
    Scanner empty ("", kNativePlatform);
    EXPECT_FALSE (empty.IsInitialized());
    EXPECT_EQ (empty.Scan (ProductKey ("x", "soft")).version, "not_installed");
    EXPECT_FALSE (empty.Reload (""));
}

TEST_F (ScannerTest, AFileLoadsThroughTheTextEntry)
{
    // The same products from the path and from its bytes; a text that is not
    // JSON is refused the way the file is, naming the source given.
    Scanner fromFile (mFolder.file ("scanner.json"), kNativePlatform);
    // Starts without a definition, so everything compared below came in through LoadText().
    Scanner fromText ("", kNativePlatform);
    ASSERT_TRUE (fromText.LoadText (kDefinition, "in memory"));

    ASSERT_EQ (fromFile.GetScannedProducts().size(), fromText.GetScannedProducts().size());
    // Pairing by index works because both lists come out in the same order.
    for (std::size_t i = 0; i < fromFile.GetScannedProducts().size(); ++i)
    {
        const auto& a = fromFile.GetScannedProducts()[i];
        const auto& b = fromText.GetScannedProducts()[i];
        EXPECT_EQ (a.key, b.key);
        EXPECT_EQ (a.name, b.name);
        EXPECT_EQ (a.installDir, b.installDir);
    }
    EXPECT_EQ (fromText.GetScannerFileVersion(), "3.1");
    // Shows that the version rules were built from the text as well, not only the records.
    EXPECT_EQ (fromText.Scan (ProductKey ("12", "soft")).version, "2.0.1");

    LogCapture capture;
    // A failed load discards what was loaded before: the products from the first LoadText() are
    // gone.
    EXPECT_FALSE (fromText.LoadText (R"({"scanner": [)", "in memory"));
    EXPECT_TRUE (fromText.GetScannedProducts().empty());
    EXPECT_EQ (capture.Count (" Caught exception while parsing json file in memory: "), 1u);
}

TEST (ScannerTokenTest, ProductTokensAreReplacedOnce)
{
    LocalProduct product (ProductKey ("SKU", "soft"), "X", "");
    product.properties.put ("vendor", "<name>");
    // add() appends where put() would overwrite, so "twice" exists two times and has no single
    // value to insert.
    product.properties.add ("twice", "a");
    product.properties.add ("twice", "b");

    const struct
    {
        const char* text;
        const char* replaced;
    } cases[] = {
        {"<data>Foo/<name>.app", "<data>Foo/X.app"},
        {"<sku>-<product_id>-<type>", "SKU-SKU-soft"},
        {"<vendor>/<name>", "<name>/X"}, // inserted text is not scanned again
        {"<missing>/<name>", "<missing>/X"},
        {"<twice>", "<twice>"},
        {"a<b", "a<b"},
        {"<>", "<>"},
    };
    // A token with no single matching property stays as written, and <sku> and <product_id> both
    // give the key's id. <data> is not a product property, so it passes through untouched.
    for (const auto& c : cases)
        EXPECT_EQ (Scanner::ReplaceProductProperties (c.text, product), c.replaced) << c.text;
}
