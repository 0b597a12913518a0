#pragma once

#include "CSingleton.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Quorvel
{
/** Finds the plug-in's data files: first in the resources folder the plug-in
    core set, then in a fixed, ordered list of candidate folders derived from the
    module file's location and from the program-data folder. Every search logs
    what it tried (category "description").

    Reached through CSingleton<Resources>::getInstance(); one mutex serialises
    changes and reads of the folder list, file probing runs outside it. */
class Resources : public CSingleton<Resources>
{
public:
    /** Locates the module holding this code. Normally built by getInstance(). */
    Resources();

    /** The same for a given module file path; for tests and tools. */
    explicit Resources (const std::string& modulePath);

    virtual ~Resources();

    /** Sets the folder searched first; a "/" is appended when missing. */
    void SetResourcesFolder (const std::string& folder);

    /** The folder searched first (ends in "/" unless empty). */
    std::string GetResourcesFolder() const;

    /** Looks for file in the resources folder, then in each candidate in order.
        On success writes the folder (ending in "/", or empty for the working
        directory) into folder and answers true; otherwise logs every path tried,
        as a warning when warn is true, and leaves folder alone. */
    bool GetAbsoluteFolder (const std::string& file, std::string& folder, bool warn);

    /** Appends the eleven candidate folders to the list. */
    bool FillResourcesFolderList();

    /** Moves or inserts folder at the front of the list and makes it the
        resources folder. */
    void AddNewResourcesPath (const std::string& folder);

    /** Answers through folder where a product found at path keeps its data:
        true and the folder above "data" for a working copy, false and the file's
        folder for an installed product. */
    static bool GetProductFolderLocalOrInstalled (const std::string& path, std::string& folder);

    /** The folder two levels above the module's folder, counted from the folder
        that holds the bundle when the module lies inside one. */
    static std::string GetComponentFolder();

    /** GetComponentFolder for a given module file path. */
    static std::string GetComponentFolderOf (const std::string& modulePath);

    /** The candidate list as it stands. */
    std::vector<std::string> GetResourcesFolderList() const;

    /** A number that changes whenever the folders GetAbsoluteFolder searches,
        or their order, change: while it stays the same, a search that found
        nothing finds nothing again, unless a file was added since to one of
        the folders. */
    std::uint64_t GetFoldersVersion() const;

    /** The product name derived from the module file name. */
    const std::string& GetProductName() const { return mProductName; }

    /** The program-data folder, without a trailing "/". */
    const std::string& GetProgramDataFolder() const { return mProgramDataFolder; }

private:
    void fillListLocked();

    std::string mModulePath;
    std::string mProgramDataFolder;
    std::string mProductName;
    std::vector<std::string> mResourcesFolderList;
    std::string mResourcesFolder;
    std::uint64_t mFoldersVersion = 0;
    mutable std::mutex mListMutex;

    Resources (const Resources&) = delete;
    Resources& operator= (const Resources&) = delete;
};

} // namespace Quorvel
