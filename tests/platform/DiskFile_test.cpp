#include "platform/system/DiskFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using kel::test::writeFile;

TEST(DiskFile, FindsEachMissingComponentIgnoringCase) {
    const kel::test::ScratchDirectory dir("DiskFile_test");
    writeFile("Data/Scenes/Forest.xml", "f");
    writeFile("Data/Scenes/forest.XML", "g");
    fs::create_directory("Data/scenes");  // a second folder matching "SCENES"
    const struct {
        std::string written;
        std::string found;
    } cases[] = {
        {"Data/Scenes/Forest.xml", "Data/Scenes/Forest.xml"},       // exact: no lookup
        {"data\\scenes\\FOREST.xml", "Data/scenes/FOREST.xml"},     // "scenes" exists exactly, the file not in it
        {"DATA/SCENES/forest.xml", "Data/Scenes/Forest.xml"},       // of several matches the first in byte order
        {"data/Scenes/./../Scenes/FOREST.XML", "Data/Scenes/./../Scenes/Forest.xml"},
        {"data/nothing/Forest.xml", "Data/nothing/Forest.xml"},     // past a missing one, kept as written
        {dir.string() + "/DATA/Scenes/Forest.XML", dir.string() + "/Data/Scenes/Forest.xml"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::findDiskPath(c.written), c.found) << c.written;
}

TEST(DiskFile, OpensRegularFilesOnly) {
    const kel::test::ScratchDirectory dir("DiskFile_test");
    writeFile("Keep.txt", "old text");
    kel::test::makeFifo("pipe");
    fs::create_directory("folder");
    fs::create_symlink("/dev/null", "null");
    for (const char* mode : {"rb", "wb", "ab", "r+b"}) {
        for (const char* path : {"pipe", "folder", "null", "missing/x"}) {
            std::FILE* f = nullptr;
            EXPECT_TRUE(kel::test::returnsPromptly("pipe", [&] { f = plat::openRegularFile(path, mode); }));
            EXPECT_EQ(f, nullptr) << path << " " << mode;
            if (f) std::fclose(f);
        }
    }
    EXPECT_EQ(plat::openRegularFile("Keep.txt", "q"), nullptr);
    EXPECT_EQ(errno, EINVAL);

    // Writing truncates, appending keeps; both find the file in any case.
    std::FILE* f = plat::openRegularFile("keep.TXT", "ab");
    ASSERT_NE(f, nullptr);
    std::fputs("!", f);
    std::fclose(f);
    EXPECT_EQ(fs::file_size("Keep.txt"), 9u);
    f = plat::openRegularFile("KEEP.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(fs::file_size("Keep.txt"), 0u);
    EXPECT_FALSE(fs::exists("KEEP.txt") || fs::exists("keep.TXT"));  // no second file made
}

}  // namespace
