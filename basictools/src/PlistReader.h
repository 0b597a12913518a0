#pragma once

#include "xml/xml_tools.h"

#include <memory>
#include <string>

namespace Quorvel
{
/** Reads the top-level dictionary of an XML property list (an application's
    or helper's description file) and answers string properties and the
    normalised bundle version. A file that cannot be read or parsed, or that
    holds no "plist" element with a "dict" child, gives a reader without a
    dictionary, on which every query answers its default. Immutable after
    construction, so one reader may be queried from any thread.
*/
class PlistReader
{
public:
    explicit PlistReader (const std::string& path);

    /** True when the file held a property-list dictionary. */
    bool HasDictionary() const { return mDictionary != nullptr; }

    /** The element that follows the first "key" element whose text is key;
        nullptr when there is none. */
    const XmlNode* GetPropertyNode (const std::string& key) const;

    /** The text of the key's "string" element; defaultValue when the key is
        missing or holds another kind of value. */
    std::string GetStringProperty (const std::string& key, const std::string& defaultValue) const;

    /** "CFBundleVersion", or "CFBundleShortVersionString" when that is empty,
        normalised: with at least three dot-separated parts, the first three
        (and a fourth when it reads as a number) written as plain decimal
        numbers, so "1.02.0003" gives "1.2.3"; fewer parts come back as read;
        a leading part that is not a number gives the empty text. */
    std::string GetBundleVersion() const;

    /** The normalisation GetBundleVersion applies, on any text. */
    static std::string NormaliseVersion (const std::string& version);

    PlistReader (const PlistReader&) = delete;
    PlistReader& operator= (const PlistReader&) = delete;

private:
    std::string mBuffer; // the parsed document points into it
    std::unique_ptr<XmlDocument> mDocument;
    const XmlNode* mDictionary = nullptr;
};

} // namespace Quorvel
