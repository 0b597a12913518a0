#include "install/ZipExtractor.h"

#include <Poco/Delegate.h>
#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/Zip/Decompress.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipLocalFileHeader.h>
#include <Poco/Zip/ZipUtil.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Quorvel
{
namespace UpdateManager
{
namespace
{
/** Collects the entry errors Decompress reports instead of throwing. */
class ErrorCollector
{
public:
    void onError (const void*, std::pair<const Poco::Zip::ZipLocalFileHeader, const std::string>& error)
    {
        if (mFirst.empty())
            mFirst = error.first.getFileName() + ": " + error.second;
        ++mCount;
    }

    int count() const { return mCount; }
    const std::string& first() const { return mFirst; }

private:
    int mCount = 0;
    std::string mFirst;
};

/** The name refused by our own rule or by the zip library's, with the reason. */
bool checkEntryName (const std::string& name, std::string& error)
{
    if (! ZipExtractor::IsSafeEntryName (name))
    {
        error = "refused entry name \"" + name + "\"";
        return false;
    }
    try
    {
        Poco::Zip::ZipUtil::verifyZipEntryFileName (name);
    }
    catch (const Poco::Exception& refused)
    {
        error = "refused entry name \"" + name + "\": " + refused.displayText();
        return false;
    }
    return true;
}
} // namespace

bool ZipExtractor::IsSafeEntryName (const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    if (name.find ('\0') != std::string::npos)
        return false;

    std::size_t start = 0;
    while (start <= name.size())
    {
        const auto end = name.find_first_of ("/\\", start);
        const auto part = name.substr (start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

bool ZipExtractor::Extract (const std::string& archive, const std::string& target, std::string& error)
{
    try
    {
        // Every name is checked first, local headers and central directory
        // alike, so a refused archive leaves the target untouched.
        std::ifstream listed (archive, std::ios::binary);
        if (! listed)
        {
            error = "cannot open " + archive;
            return false;
        }
        const Poco::Zip::ZipArchive listing (listed);

        // A damaged or cut archive lacks its central directory, or lists other
        // entries there than it holds.
        if (listing.fileInfoBegin() == listing.fileInfoEnd()
            || std::distance (listing.fileInfoBegin(), listing.fileInfoEnd())
                != std::distance (listing.headerBegin(), listing.headerEnd()))
        {
            error = "no complete zip archive in " + archive;
            return false;
        }
        for (auto entry = listing.headerBegin(); entry != listing.headerEnd(); ++entry)
            if (! checkEntryName (entry->second.getFileName(), error))
                return false;
        for (auto entry = listing.fileInfoBegin(); entry != listing.fileInfoEnd(); ++entry)
            if (! checkEntryName (entry->second.getFileName(), error))
                return false;

        std::filesystem::create_directories (target);
        std::ifstream in (archive, std::ios::binary);
        if (! in)
        {
            error = "cannot open " + archive;
            return false;
        }
        Poco::Path folder (target);
        folder.makeDirectory();
        Poco::Zip::Decompress decompress (in, folder, false, false);
        ErrorCollector errors;
        decompress.EError += Poco::Delegate<ErrorCollector, std::pair<const Poco::Zip::ZipLocalFileHeader, const std::string>> (
            &errors, &ErrorCollector::onError);
        decompress.decompressAllFiles();
        decompress.EError -= Poco::Delegate<ErrorCollector, std::pair<const Poco::Zip::ZipLocalFileHeader, const std::string>> (
            &errors, &ErrorCollector::onError);
        if (errors.count() > 0)
        {
            error = std::to_string (errors.count()) + " entries failed, first " + errors.first();
            return false;
        }
        for (auto entry = listing.headerBegin(); entry != listing.headerEnd(); ++entry)
        {
            if (! entry->second.isDirectory() && decompress.mapping().count (entry->first) == 0)
            {
                error = "entry " + entry->first + " was not extracted";
                return false;
            }
        }
        return true;
    }
    catch (const Poco::Exception& failure)
    {
        error = failure.displayText();
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
    }
    return false;
}

} // namespace UpdateManager
} // namespace Quorvel
