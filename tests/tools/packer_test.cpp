/*
 * Checks the archive builder in three stages: collecting a folder into entries, packing and
 * placing entries in memory, and running the mirpack command. The archive from the last stage is
 * mounted and read through the engine's file system, so writer and reader are tested against each
 * other.
 */
#include "tools/packer/mirpack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/gfvfs.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class Packer : public ::testing::Test {
protected:
    void TearDown() override { kel::test::clearMounts(); }
    // Input goes into its own subfolder, so an archive written to dir_ is never collected as
    // input.
    void put(const std::string& rel, const std::string& content) { kel::test::writeFile(dir_ / "in" / rel, content); }
    const kel::test::TempFolder folder_{"mirpack"};
    const fs::path dir_ = folder_.path();
};

TEST_F(Packer, CollectsAFolderSortedWithChosenSeparator) {
    put("b.txt", "bee");
    put("Images/A.png", std::string(5000, 'a'));
    put("sub/deeper/c.OGG", std::string(5000, 'c'));
    for (char16_t sep : {u'\\', u'/'}) {
        // Images comes before b.txt because capitals have lower character codes; sorting without
        // regard to case would put b.txt first. The extension .ogg does match c.OGG, so that
        // comparison ignores case.
        auto entries = mirpack::collect(dir_ / "in", true, sep, {".ogg"});
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].name, std::u16string(u"Images") + sep + u"A.png");
        EXPECT_EQ(entries[1].name, u"b.txt");
        EXPECT_EQ(entries[2].name, std::u16string(u"sub") + sep + u"deeper" + sep + u"c.OGG");
        EXPECT_TRUE(entries[0].packed);
        EXPECT_FALSE(entries[2].packed);  // listed as stored
        EXPECT_EQ(entries[1].bytes, std::vector<unsigned char>({'b', 'e', 'e'}));
    }
    // Differs from b.txt in case alone, and such a pair is refused.
    put("B.TXT", "again");
    EXPECT_THROW(mirpack::collect(dir_ / "in", true), mirpack::Error);
}

TEST_F(Packer, PackedFormCarriesItsStreamLengthAndOnlyShrinkingEntriesArePacked) {
    const std::vector<unsigned char> same(10000, 'x');
    auto p = mirpack::pack(same.data(), same.size());
    ASSERT_GT(p.size(), 13u);
    std::uint64_t length = 0;
    // The length takes eight bytes after the first five, lowest byte first: 44 and 1 followed by
    // zeros would be 44 + 256 = 300. It counts the packed stream without these 13 bytes.
    for (int i = 0; i < 8; ++i) length |= std::uint64_t(p[5 + i]) << (8 * i);
    EXPECT_EQ(length, p.size() - 13);

    std::vector<mirpack::Placed> placed;
    // The true in an entry is a request; equal sizes afterwards mean the bytes were stored as they
    // are.
    mirpack::build({{u"tiny", {'a', 'b'}, true}, {u"same", same, true}}, {}, &placed);
    EXPECT_EQ(placed[0].storedSize, placed[0].size);  // packing two bytes cannot pay
    EXPECT_LT(placed[1].storedSize, placed[1].size);
}

TEST_F(Packer, CommandLineBuildsAnArchiveTheGameReads) {
    // Tools and tests land in the same bin folder.
    const fs::path tool = fs::path(kel::test::binDir()) / "mirpack";
    if (!fs::exists(tool)) GTEST_SKIP() << "mirpack not built";
    put("Docs/readme.txt", std::string(3000, 'r'));
    put("pic.png", "not really a picture");
    const fs::path out = dir_ / "out.z";
    const std::string cmd = tool.string() + " --store-ext png --level 3 " + out.string() + " " + (dir_ / "in").string() +
                            " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists(dir_ / "out.z.tmp"));

    kel::gfvfsMountArchive(u"archive", out.u16string());
    // Capitals and a backslash still find Docs/readme.txt, and the size below is the unpacked one.
    kel::gfvfsHandlePtr h(kel::gfvfsOpen(u"archive:DOCS\\README.TXT", u"rb"));
    ASSERT_TRUE(h);
    EXPECT_EQ(kel::gfvfsGetSize(h.get()), 3000);
    EXPECT_EQ(static_cast<const char*>(kel::gfvfsGetData(h.get()))[2999], 'r');
    // The text put into pic.png has 20 characters, so it was stored unpacked as --store-ext asked.
    EXPECT_EQ(kel::gfvfsMountTable.mounts.at(u"archive")->entryIndex.at(u"pic.png").storedSize, 20);

    EXPECT_NE(std::system((tool.string() + " only-one-argument 2> /dev/null").c_str()), 0);
    EXPECT_NE(std::system((tool.string() + " --level 12 a b 2> /dev/null").c_str()), 0);
    EXPECT_NE(std::system((tool.string() + " x.z " + (dir_ / "missing").string() + " 2> /dev/null").c_str()), 0);
}

}  // namespace
