/*
 * Checks how a path is split into folder and base name, using tables of input and expected text,
 * and then checks what is reported about the running binary itself.
 */
#include "ModulePath.h"

#include <gtest/gtest.h>

#include <filesystem>

using Quorvel::GetFolder;

TEST (ModulePathTest, GetFolderTakesAwayTheLastComponent)
{
    // Trailing separators, backslashes included, go first, then the last component with one
    // separator. "/a/b//\\" shrinks to "/a/b" and then "/a", while "/a//b" keeps its other slash
    // and gives "/a/".
    const std::pair<std::string, std::string> cases[] = {
        {"/a/b/c.txt", "/a/b"},
        {"/a/b/", "/a"},
        {"/a/b//\\", "/a"},
        {"name", ""},
        {"/", ""},
        {"/a", ""},
        {"", ""},
        {"///", ""},
        {"a/b", "a"},
        {"/a//b", "/a/"},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ (GetFolder (path), folder) << "path: " << path;
}

TEST (ModulePathTest, ModuleBaseNameDropsTheFolderAndTheLibPrefix)
{
    // Only one "lib" at the very start of the name is dropped: "liblib.so" becomes "lib.so" and
    // "mylib.so" stays whole.
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/lib/vst3/libtonefield2.so", "tonefield2.so"},
        {"libtonefield2.so", "tonefield2.so"},
        {"/a/b/tonefield2.so", "tonefield2.so"},
        {"/a/mylib.so", "mylib.so"},
        {"/a/liblib.so", "lib.so"},
        {"/a/b/", ""},
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ (Quorvel::GetModuleBaseName (path), name) << "path: " << path;
}

TEST (ModulePathTest, ModulePathIsTheRunningFile)
{
    const auto path = Quorvel::GetDyLibFullPath();
    ASSERT_FALSE (path.empty());
    EXPECT_EQ (path.front(), '/');
    EXPECT_EQ (path.find ("/./"), std::string::npos);
    EXPECT_TRUE (std::filesystem::is_regular_file (path)) << path;
    // Ties the test to the name of the test executable, so renaming that target means changing
    // this text too.
    EXPECT_EQ (std::filesystem::path (path).filename(), "basictools_tests");
}

TEST (ModulePathTest, SharedLibrarySuffixIsThePlatformOne)
{
    EXPECT_STREQ (Quorvel::kSharedLibrarySuffix, ".so");
}
