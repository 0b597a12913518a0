#pragma once

#include "resources/LocalProduct.h"
#include "scanner/VersionFinderSet.h"

#include <boost/property_tree/ptree.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace UpdateManager
{
/** Loads the scanner definition file (the products that may be installed
    here, where, and how their versions are found) and scans: runs each
    product's version finders and records the installed version. Used on one
    thread. */
class Scanner
{
public:
    using Tree = boost::property_tree::ptree;
    using Products = std::vector<LocalProduct>;

    /** Loads path unless it is empty. */
    Scanner (const std::string& path, const std::string& platform);
    ~Scanner();

    /** Loads path afresh; false for an empty path or a failed load. */
    bool Reload (const std::string& path);

    bool IsInitialized() const { return mInitialized; }

    /** Whether an entry with this key was loaded. */
    bool HasDefinition (const ProductKey& key) const;

    /** Replaces the content with the definition file at path; false only when
        the file is missing or is not JSON. Problems inside it are logged and
        skipped. */
    bool Load (const std::string& path);

    /** The same from the file's bytes already in memory; sourceName stands for
        the path in messages. False only when the text is not JSON. */
    bool LoadText (const std::string& text, const std::string& sourceName);

    /** Scans every product and answers the updated list. */
    Products& Scan();

    /** Scans one product; a key not in the file gives an unnamed record with
        version "not_installed". */
    LocalProduct Scan (const ProductKey& key);

    const Products& GetScannedProducts() const { return mProducts; }

    static Products::iterator FindProduct (Products& products, const ProductKey& key);
    static Products::const_iterator FindProduct (const Products& products, const ProductKey& key);

    const std::string& GetScannerFileVersion() const { return mFileVersion; }
    const ProductKey& GetScannerFileProductKey() const { return mFileKey; }

    /** The key of an entry ("product_id" or "sku", and "type"); throws the
        property tree's error unless exactly one of the two is found. */
    static ProductKey GetProductKey (const Tree& entry, const Tree& macro);

    /** Replaces "<name>", "<sku>", "<product_id>", "<type>" and "<property>"
        tokens by the record's values; unknown tokens stay. */
    static std::string ReplaceProductProperties (const std::string& text, const LocalProduct& product);

    /** Adds the finder a rule describes; unknown or incomplete rules are
        logged and dropped. */
    static void AddVersionFinder (VersionFinderSet& set, const Tree& rule, const LocalProduct& product);

private:
    /** Fills the content from a parsed definition file (after clear). */
    void loadDefinitions (const Tree& root);
    void AddProduct (const Tree& entry);
    std::string platformPath (const std::string& name, const Tree& entry, const Tree& macro,
                              const LocalProduct& product) const;
    void clear();

    std::string mPlatform;
    Products mProducts;
    std::map<ProductKey, std::unique_ptr<VersionFinderSet>> mFinders;
    bool mInitialized = false;
    ProductKey mFileKey;
    std::string mFileVersion;
    std::map<std::string, Tree> mMacros;

    Scanner (const Scanner&) = delete;
    Scanner& operator= (const Scanner&) = delete;
};

} // namespace UpdateManager
} // namespace Quorvel
