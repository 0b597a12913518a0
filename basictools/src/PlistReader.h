#pragma once

#include "xml/xml_tools.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quorvel
{
/** Reads the top-level dictionary of an XML property list (an application
    bundle's Info.plist) and answers string entries and the bundle version.
    A file that cannot be read or parsed, or that holds no plist/dict, leaves
    the reader without a dictionary: every query then answers its default. */
class PlistReader
{
public:
    /** Reads path when it is a regular file of at most kMaxFileSize bytes. */
    explicit PlistReader (const std::string& path);

    static constexpr std::uintmax_t kMaxFileSize = 4 * 1024 * 1024;

    /** A reader of a property list held in memory (a file's bytes), read as
        the constructor reads a file; texts over kMaxFileSize are refused too. */
    static std::unique_ptr<PlistReader> FromText (const std::string& text);

    ~PlistReader();

    /** True when the file held a usable dictionary. */
    bool HasDictionary() const { return mDictionary != nullptr; }

    /** The element that follows the first "key" element whose text equals key,
        or null. */
    const XmlNode* GetPropertyNode (const std::string& key) const;

    /** The text of key's value when that value is a "string" element, else
        defaultValue. */
    std::string GetStringProperty (const std::string& key, const std::string& defaultValue) const;

    /** CFBundleVersion (else CFBundleShortVersionString) with its first three
        or four parts normalised to plain decimal numbers ("1.02.0003" gives
        "1.2.3"); fewer than three parts come back as written, an unreadable
        part gives the empty text. */
    std::string GetBundleVersion() const;

    /** The normalisation of GetBundleVersion on a given text. */
    static std::string NormaliseBundleVersion (const std::string& version);

private:
    PlistReader() = default;
    /** Finds the top-level dictionary of the parsed document. */
    void findDictionary();

    std::string mBuffer;
    std::unique_ptr<XmlDocument> mDocument;
    const XmlNode* mDictionary = nullptr;

    PlistReader (const PlistReader&) = delete;
    PlistReader& operator= (const PlistReader&) = delete;
};

} // namespace Quorvel
