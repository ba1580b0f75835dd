/*
 * Exercises the virtual file system from mounting to reading, mostly on archives that the packer
 * builds on the spot. A test mounts an archive or a folder under a name, opens "name:path", and
 * compares the bytes, the position, or the line and message of the exception. A handle is either a
 * memory buffer holding a whole archive entry or a file on disk, and the two differ in what they
 * give for data, reads and writes. The mount table is shared by all tests, so the fixture empties
 * it around each one. The damage tests overwrite archive fields at the positions the packer
 * reports.
 */
#include "engine/gfvfs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "tests/support/TestSupport.h"
#include "tools/packer/mirpack.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Runs of seven equal letters, cycling through eight, with every 97th byte raised by one. With
// seed 1, byte 0 is 'c' ('b' plus one), bytes 1 to 6 are 'b' and byte 7 starts the 'c' run. The
// same arguments give the same bytes, so a test can rebuild the expected data instead of keeping
// it.
Bytes compressible(std::size_t n, unsigned seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>("abcdefgh"[(i / 7 + seed) % 8] + (i % 97 == 0));
    return b;
}

// A xorshift generator: repeatable for a given seed, but without patterns a packer could shorten.
Bytes noise(std::size_t n, unsigned seed) {
    Bytes b(n);
    // The + 1 gives seed 0 a non-zero state; from zero the shifts would produce nothing but zeros.
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& c : b) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<unsigned char>(x);
    }
    return b;
}

// Writes the value with the lowest byte first, so -2 becomes fe ff ff ff. The cast to unsigned
// makes the shift bring in zeros for negative values too. All four bytes from at must already
// exist in b.
void putInt32(Bytes& b, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// Gives empty bytes both for an empty entry and for a handle without a buffer, such as one on a
// disk file, so a test that cares about the difference must look at the handle as well.
Bytes contents(gfvfsHandle* h) {
    auto* p = static_cast<const unsigned char*>(gfvfsGetData(h));
    return p ? Bytes(p, p + gfvfsGetSize(h)) : Bytes();
}

// Each test runs in its own empty working directory with an empty mount table.
class Vfs : public ::testing::Test {
protected:
    void SetUp() override { test::clearMounts(); }
    // Runs before the fixture's members are destroyed, so the mounts are gone before the scratch
    // directory is.
    void TearDown() override { test::clearMounts(); }
    // Builds and mounts an archive as "archive" and selects it.
    void mountArchive(const std::vector<mirpack::Entry>& entries, const mirpack::Options& o = {}) {
        test::mountTestArchive(entries, "test.z", o, &placed_);
    }
    test::ScratchDirectory scratch_{"gfvfs"};
    // The packer's report for the last archive mounted through mountArchive, in the order of its
    // entry list: where each head and data block lies, and the decoded and stored sizes.
    std::vector<mirpack::Placed> placed_;
};

// The result owns the handle and may be null. On a folder mount a non-null handle can still have
// no file behind it, so those tests look at data too.
gfvfsHandlePtr open(const std::u16string& path, const char16_t* mode = u"rb") {
    return gfvfsHandlePtr(gfvfsOpen(path.c_str(), mode));
}

TEST_F(Vfs, ReadsStoredAndPackedEntriesWithoutCaseOnAsciiLetters) {
    const Bytes big = compressible(200000, 1), random = noise(5000, 2);
    // Packs everything once without and once with a marker at the end of the packed streams; the
    // second mount takes the place of the first under the same name.
    for (bool endMarker : {false, true}) {
        mirpack::Options o;
        o.endMarker = endMarker;
        mountArchive({{u"config.xml", text("<config/>"), false},
                      {u"Images\\Big.PNG", big, true},
                      {u"abc", text("odd name"), true},          // odd length: padded record
                      {u"random.bin", random, true},            // does not shrink: stored
                      {u"empty", {}, true},
                      {u"\u00C4b.txt", text("non-ascii"), false}},
                     o);
        // Confirms that the packer produced the two cases this test is about. Different sizes mean
        // the entry is packed; equal sizes mean it is stored, here although packing was asked for.
        ASSERT_NE(placed_[1].size, placed_[1].storedSize);
        ASSERT_EQ(placed_[3].size, placed_[3].storedSize);

        const struct {
            std::u16string path;
            Bytes expected;
        } cases[] = {
            {u"config.xml", text("<config/>")}, {u"CONFIG.XML", text("<config/>")},
            {u"images\\big.png", big},          {u"archive:IMAGES\\BIG.png", big},
            {u"ABC", text("odd name")},         {u"random.bin", random},
            {u"empty", {}},                     {u"\u00C4B.TXT", text("non-ascii")},
        };
        for (const auto& c : cases) {
            auto h = open(c.path);
            ASSERT_TRUE(h) << toUtf8(c.path);
            // An archive entry is handed out as a memory buffer whether it was stored or packed.
            EXPECT_EQ(h->kind, kGfvfsMemory);
            EXPECT_EQ(contents(h.get()), c.expected) << toUtf8(c.path) << " end marker " << endMarker;
        }
        // Only ASCII letters fold; other characters must match exactly.
        EXPECT_THROW(open(u"\u00E4b.txt"), IOException);
        // The entry's name has a backslash. Archives do not treat the two slashes alike, while
        // folder mounts do.
        EXPECT_THROW(open(u"images/big.png"), IOException);
    }
}

TEST_F(Vfs, ReadsEntriesPackedNearTheLimitOfLzma) {
    const Bytes zeros(8 << 20, 0);
    mirpack::Options o;
    o.level = 0;
    mountArchive({{u"zeros", zeros, true}}, o);
    // 8 MiB at a ratio above 5000 means at most 1677 stored bytes. A check for implausible sizes
    // at mount time must be loose enough to let such an entry through.
    ASSERT_GT(placed_[0].size / placed_[0].storedSize, 5000);
    EXPECT_EQ(contents(open(u"zeros").get()), zeros);
}

TEST_F(Vfs, MissingEntryNamesThePathAsWritten) {
    mountArchive({{u"a.txt", text("a"), false}});
    // Asking first reads nothing and raises nothing.
    EXPECT_TRUE(gfvfsExists(u"A.TXT"));
    EXPECT_FALSE(gfvfsExists(u"archive:Sub\\Nope.TXT"));
    try {
        open(u"archive:Sub\\Nope.TXT");
        FAIL();
    } catch (const IOException& e) {
        // The mount's prefix is dropped from the message, while letter case and backslash stay as
        // the caller gave them.
        EXPECT_EQ(e.message(), u"Sub\\Nope.TXT");
        EXPECT_EQ(e.line(), 225);
        EXPECT_EQ(e.toString(), u"Exception : 'Sub\\Nope.TXT' in engine/gfvfs.cpp line 225");
    }
}

TEST_F(Vfs, EmptyOrMissingArchivesHaveNoEntries) {
    // Four zero bytes are a complete archive: the entry count, 0, with no heads after it.
    Bytes b(4);
    putInt32(b, 0, 0);
    test::writeFile("zero.z", b);
    gfvfsMountArchive(u"archive", u"zero.z");
    gfvfsSelect(u"archive");
    EXPECT_THROW(open(u"anything"), IOException);

    // Neither a missing archive nor something that is no regular file (which
    // would hold the game waiting for a writer) gives entries.
    test::makeFifo("fifo.z");
    fs::create_directory("folder.z");
    for (const char16_t* path : {u"no-such-file.z", u"fifo.z", u"folder.z"}) {
        SCOPED_TRACE(toUtf8(path));
        EXPECT_TRUE(test::returnsPromptly("fifo.z", [&] { gfvfsMountArchive(u"gone", path); }));
        // Unlike a damaged archive, these mount without an exception. The name has to be in the
        // table, because a path with an unknown name would be looked up in the selected mount
        // instead.
        ASSERT_EQ(gfvfsMountTable.mounts.count(u"gone"), 1u);
        try {
            open(u"gone:x.png");
            FAIL();
        } catch (const IOException& e) {
            EXPECT_EQ(e.line(), 225);
            EXPECT_EQ(e.message(), u"x.png");
        }
    }
}

TEST_F(Vfs, FirstOfDuplicateNamesWins) {
    // The three names differ only in letter case, so a lookup sees them as one, and the order in
    // the directory decides.
    mountArchive({{u"Dup.txt", text("first"), false}, {u"dup.TXT", text("second"), true}, {u"dup.txt", text("third"), false}});
    EXPECT_EQ(contents(open(u"DUP.txt").get()), text("first"));
}

TEST_F(Vfs, PackedHeaderLengthFieldIsIgnored) {
    const Bytes big = compressible(50000, 3);
    Bytes archive = mirpack::build({{u"big", big, true}}, {}, &placed_);
    for (unsigned char fill : {0x00, 0x01, 0xff}) {
        Bytes b = archive;
        // An LZMA header has one property byte, four bytes of dictionary size and eight of decoded
        // length. This overwrites bytes 5 to 12, the length; reading still works because the size
        // is taken from the archive's directory.
        std::memset(&b[placed_[0].data + 5], fill, 8);
        test::writeFile("t.z", b);
        gfvfsMountArchive(u"archive", u"t.z");
        EXPECT_EQ(contents(open(u"archive:big").get()), big) << int(fill);
    }
}

// Every kind of damage is rejected with an IOException: at mount time when the
// directory itself shows it, at open time when only the entry data does.
TEST_F(Vfs, DamagedArchivesAreRejected) {
    // The cases rely on this layout of an entry, counted from its head: data offset at 0, decoded
    // size at 8, stored size at 12, name length at 24, and the name from 28 on. A cut at head + 10
    // therefore falls inside the fixed fields and one at head + 30 inside the name.
    const Bytes big = compressible(40000, 4);
    std::vector<mirpack::Placed> p;
    const Bytes good = mirpack::build({{u"first.txt", text("hello"), false}, {u"Big.bin", big, true}}, {}, &p);
    // The build with end markers has its own positions, since its packed data can be longer.
    std::vector<mirpack::Placed> pm;
    mirpack::Options marker;
    marker.endMarker = true;
    const Bytes goodMarker = mirpack::build({{u"first.txt", text("hello"), false}, {u"Big.bin", big, true}}, marker, &pm);

    enum When { AtMount, AtOpen };
    const struct {
        const char* what;
        When when;
        std::u16string message;  // the archive path, or the entry's name
        std::function<void(Bytes&)> damage;
        bool withMarker = false;
    } cases[] = {
        {"count cut short", AtMount, u"bad.z", [](Bytes& b) { b.resize(2); }},
        {"empty file", AtMount, u"bad.z", [](Bytes& b) { b.clear(); }},
        {"directory cut inside a head", AtMount, u"bad.z", [&](Bytes& b) { b.resize(p[1].head + 10); }},
        {"directory cut inside a name", AtMount, u"bad.z", [&](Bytes& b) { b.resize(p[1].head + 30); }},
        {"huge count", AtMount, u"bad.z", [](Bytes& b) { putInt32(b, 0, 0x7fffffff); }},
        {"negative count", AtMount, u"bad.z", [](Bytes& b) { putInt32(b, 0, -1); }},
        {"lowest count", AtMount, u"bad.z", [](Bytes& b) { putInt32(b, 0, static_cast<std::int32_t>(0x80000000u)); }},
        {"count one too many", AtMount, u"bad.z", [](Bytes& b) { putInt32(b, 0, 3); }},
        {"negative name length", AtMount, u"bad.z", [&](Bytes& b) { putInt32(b, p[0].head + 24, -2); }},
        {"huge name length", AtMount, u"bad.z", [&](Bytes& b) { putInt32(b, p[0].head + 24, 0x40000000); }},
        {"negative offset", AtMount, u"first.txt", [&](Bytes& b) { putInt32(b, p[0].head, -1); }},
        {"offset past the end", AtMount, u"first.txt", [&](Bytes& b) { putInt32(b, p[0].head, 0x7ffffff0); }},
        {"negative size", AtMount, u"Big.bin", [&](Bytes& b) { putInt32(b, p[1].head + 8, -5); }},
        {"stored size past the end", AtMount, u"Big.bin", [&](Bytes& b) { putInt32(b, p[1].head + 12, p[1].storedSize + 1); }},
        {"data cut short", AtMount, u"Big.bin", [](Bytes& b) { b.pop_back(); }},
        {"stored entry past the end", AtMount, u"first.txt",
         [&](Bytes& b) { putInt32(b, p[0].head + 8, 1 << 20), putInt32(b, p[0].head + 12, 1 << 20); }},
        {"packed shorter than its header", AtMount, u"Big.bin", [&](Bytes& b) { putInt32(b, p[1].head + 12, 12); }},
        {"absurd decoded size", AtMount, u"Big.bin", [&](Bytes& b) { putInt32(b, p[1].head + 8, 0x7fffffff); }},
        {"bad property byte", AtOpen, u"BIG.bin", [&](Bytes& b) { b[p[1].data] = 230; }},
        {"corrupt stream start", AtOpen, u"BIG.bin", [&](Bytes& b) { b[p[1].data + 13] = 0x80; }},
        {"stream decodes short", AtOpen, u"BIG.bin", [&](Bytes& b) { putInt32(b, p[1].head + 8, p[1].size + 100); }},
        {"stream cut short", AtOpen, u"BIG.bin", [&](Bytes& b) { putInt32(b, p[1].head + 12, p[1].storedSize / 2); }},
        {"end marker comes early", AtOpen, u"BIG.bin", [&](Bytes& b) { putInt32(b, pm[1].head + 8, pm[1].size + 1); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::clearMounts();
        gfvfsMountDirectory(u"archive");  // a failed mount must leave this in place
        // Each case damages a fresh copy, so no damage carries over to the next one.
        Bytes b = c.withMarker ? goodMarker : good;
        c.damage(b);
        test::writeFile("bad.z", b);
        if (c.when == AtMount) {
            try {
                gfvfsMountArchive(u"archive", u"bad.z");
                ADD_FAILURE() << "mounted";
            } catch (const IOException& e) {
                EXPECT_EQ(e.line(), 150);
                // A failure at mount names the entry as the directory spells it; a failure at open
                // names it as the caller did. Hence "Big.bin" in some cases and "BIG.bin" in
                // others.
                EXPECT_EQ(e.message(), c.message);
            }
            // The table may change only once the whole directory has passed its checks.
            EXPECT_EQ(gfvfsMountTable.mounts.at(u"archive")->kind, kGfvfsMountDirectory);
        } else {
            gfvfsMountArchive(u"archive", u"bad.z");
            // Damage inside one entry's data must not make its neighbours unreadable.
            EXPECT_EQ(contents(open(u"archive:first.txt").get()), text("hello"));
            try {
                open(u"archive:BIG.bin");
                ADD_FAILURE() << "opened";
            } catch (const IOException& e) {
                EXPECT_EQ(e.line(), 240);
                EXPECT_EQ(e.message(), c.message);
            }
        }
    }
}

// A claimed size over the limit is refused from the directory alone, before
// any buffer is allocated for it.
TEST_F(Vfs, EntriesOverTheSizeLimitDamageTheArchive) {
    // One byte over the limit. The cast needs the limit to be below the largest 32-bit value;
    // otherwise the number would turn negative and test a different rule.
    const std::int32_t over = static_cast<std::int32_t>(kGfvfsMaxEntrySize + 1);
    for (bool packed : {true, false}) {
        SCOPED_TRACE(packed ? "packed" : "stored");
        std::vector<mirpack::Placed> p;
        Bytes b = mirpack::build({{u"Noise.bin", noise(40000, 7), false}}, {}, &p);
        putInt32(b, p[0].head + 8, over);
        // With only the decoded size raised the entry counts as packed, because its two sizes
        // differ; raising both keeps it a stored one.
        if (!packed) putInt32(b, p[0].head + 12, over);
        test::writeFile("big.z", b);
        if (!packed) fs::resize_file("big.z", p[0].data + kGfvfsMaxEntrySize + 1);  // sparse: the claim fits the file
        try {
            gfvfsMountArchive(u"archive", u"big.z");
            ADD_FAILURE() << "mounted";
        } catch (const IOException& e) {
            EXPECT_EQ(e.line(), 150);
            EXPECT_EQ(e.message(), u"Noise.bin");
        }
    }
}

// A huge count over a sparse file: damaged from what is read, without room
// made for the count (the child's address space is capped to catch that).
TEST_F(Vfs, AHugeCountOverAnEmptyFileIsDamagedWithoutRoomForIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the cap";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer needs more address space than the cap";
#endif
#endif
    constexpr std::int64_t kLength = std::int64_t(1) << 30;
    // A record takes at least 28 bytes, so 38000000 of them need 1064000000 bytes and would still
    // fit into the 1073741824 of the file. Comparing the count with the file size is thus not
    // enough to refuse it. The count of 1000 shows that the zero-filled records are damage by
    // themselves.
    for (std::int32_t count : {38000000, 30000000, 1000}) {
        SCOPED_TRACE(count);
        Bytes head(4);
        putInt32(head, 0, count);
        test::writeFile("sparse.z", head);
        fs::resize_file("sparse.z", kLength);  // sparse: no room on disk, only zeros
        // The cap is set in a child process because it would otherwise stay on the test program
        // for the tests that follow.
        const pid_t child = fork();
        if (child == 0) {
            // 512 MiB, too little for 38000000 or 30000000 records of 28 bytes each.
            rlimit cap{rlim_t(512) << 20, rlim_t(512) << 20};
            setrlimit(RLIMIT_AS, &cap);
            try {
                gfvfsMountArchive(u"archive", u"sparse.z");
            } catch (const IOException&) {
                // The exit code carries the result: 0 for the expected exception, 2 for another
                // one such as a failed allocation, 1 for a mount that went through. _exit ends the
                // child without running the test program's own exit handling a second time.
                _exit(0);
            } catch (...) {
                _exit(2);
            }
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // WIFEXITED comes first because the exit code means nothing if a signal ended the child.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

TEST_F(Vfs, ArchiveReplacedAfterMountFailsCleanly) {
    test::writeFile("t.z", mirpack::build({{u"a", noise(100000, 5), false}}));
    gfvfsMountArchive(u"archive", u"t.z");
    // The directory read at mount time still promises 100000 bytes while the file now ends after
    // 100. Entry data is read when opened, so it is the open that has to notice.
    fs::resize_file("t.z", 100);
    EXPECT_THROW(open(u"archive:a"), IOException);
}

TEST_F(Vfs, PathsPickTheirMount) {
    test::writeFile("plain.txt", text("disk"));
    mountArchive({{u"plain.txt", text("archive"), false}});
    // Mounting a folder does not select it: the plain path below still goes to the archive.
    gfvfsMountDirectory(u"std");

    EXPECT_EQ(contents(open(u"plain.txt").get()), text("archive"));
    EXPECT_EQ(contents(open(u"unknown:plain.txt").get()), text("archive"));  // unknown name: selected mount
    auto disk = open(u"std:plain.txt");
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->kind, kGfvfsDiskFile);
    char buf[8] = {};
    // Asks for eight bytes and gets the four there are; a short count at the end is no error.
    EXPECT_EQ(gfvfsRead(buf, 1, sizeof buf, disk.get()), 4u);
    EXPECT_EQ(std::string(buf, 4), "disk");

    // With nothing after the mount's name there is no handle at all, unlike a missing file in a
    // folder, which gives a handle without a file.
    EXPECT_FALSE(open(u"std:"));
    EXPECT_FALSE(open(u""));
    EXPECT_EQ(gfvfsOpen(nullptr, u"rb"), nullptr);

    gfvfsUnmount(u"archive");  // was selected
    EXPECT_EQ(gfvfsMountTable.selected, nullptr);
    // With no mount selected, plain paths and unknown names have nowhere to go; that gives null,
    // not the exception of a missing entry.
    EXPECT_FALSE(open(u"plain.txt"));
    EXPECT_FALSE(open(u"unknown:plain.txt"));
    gfvfsUnmount(u"res");  // never mounted: nothing happens
    EXPECT_EQ(gfvfsMountTable.mounts.size(), 1u);
    gfvfsSelect(u"nothing");
    EXPECT_EQ(gfvfsMountTable.selected, nullptr);
    gfvfsSelect(u"std");
    EXPECT_EQ(contents(open(u"plain.txt").get()), Bytes());  // disk handles hold no buffer
    EXPECT_TRUE(open(u"plain.txt"));
}

TEST_F(Vfs, RemountingTheSelectedNameKeepsItSelected) {
    mountArchive({{u"a", text("old"), false}});
    test::writeFile("new.z", mirpack::build({{u"a", text("new"), false}}));
    // The new mount replaces the one the selection points to, so the selection has to move along
    // with it.
    gfvfsMountArchive(u"archive", u"new.z");
    EXPECT_EQ(contents(open(u"a").get()), text("new"));
}

TEST_F(Vfs, HandlesOutliveTheirMount) {
    mountArchive({{u"a", compressible(10000, 6), true}, {u"b", text("bee"), false}});
    auto a = open(u"a"), b = open(u"b");
    // Both handles were opened before this, one on a packed and one on a stored entry. Each must
    // keep its own bytes, not refer to the mount's.
    gfvfsUnmount(u"archive");
    EXPECT_EQ(contents(a.get()), compressible(10000, 6));
    EXPECT_EQ(contents(b.get()), text("bee"));
}

TEST_F(Vfs, DirectoryMountStaysInsideItsFolder) {
    test::writeFile("sub/in.txt", text("inside"));
    test::writeFile("top.txt", text("top"));
    gfvfsMountDirectory(u"std");
    // Going up is allowed as long as the path stays within the folder: "sub\..\top.txt" ends up
    // inside it, while "sub/../../x.txt" climbs one step above. Paths that start at the root are
    // refused with either slash.
    const struct {
        std::u16string path;
        bool opens;
    } cases[] = {
        {u"std:sub\\in.txt", true},        {u"std:sub/in.txt", true},
        {u"std:sub\\..\\top.txt", true},   {u"std:./sub/./in.txt", true},
        {u"std:..\\x.txt", false},         {u"std:sub/../../x.txt", false},
        {u"std:/etc/passwd", false},       {u"std:\\etc\\passwd", false},
        {u"std:missing.txt", false},       {u"std:sub", false},  // a folder is no file
    };
    for (const auto& c : cases) {
        auto h = open(c.path);
        ASSERT_TRUE(h) << toUtf8(c.path);  // a disk handle even when nothing opened
        EXPECT_EQ(h->data != nullptr, c.opens) << toUtf8(c.path);
        // The question whether a file exists must follow the same rules as opening it.
        EXPECT_EQ(gfvfsExists(c.path.c_str()), c.opens) << toUtf8(c.path);
    }

    // Only regular files open: a FIFO must not hold the game, a device not feed it forever.
    test::makeFifo("sub/fifo");
    // Opening follows the link, so it is the target that has to be a regular file.
    fs::create_symlink("/dev/zero", "sub/zero");
    // Tries both directions, because opening a FIFO waits for the other end when writing as well
    // as when reading.
    const std::pair<const char16_t*, const char16_t*> others[] = {
        {u"std:sub/fifo", u"rb"}, {u"std:sub/fifo", u"wb"}, {u"std:sub/zero", u"rb"}, {u"std:sub/zero", u"wb"}};
    for (const auto& other : others) {
        const char16_t* path = other.first;
        const char16_t* mode = other.second;
        SCOPED_TRACE(toUtf8(path) + " " + toUtf8(mode));
        gfvfsHandlePtr h;
        EXPECT_TRUE(test::returnsPromptly("sub/fifo", [&] { h = open(path, mode); }));
        ASSERT_TRUE(h);
        EXPECT_EQ(h->data, nullptr);
    }

    // A handle without a file reads as empty.
    auto none = open(u"std:../x.txt");
    char buf[4];
    EXPECT_EQ(gfvfsRead(buf, 1, 4, none.get()), 0u);
    EXPECT_EQ(gfvfsWrite(buf, 1, 4, none.get()), 0u);
    // 1 reports a failed seek and 0 a successful one; gfvfsTell uses -1 for having no position.
    EXPECT_EQ(gfvfsSeek(none.get(), 0, 0), 1);
    EXPECT_EQ(gfvfsTell(none.get()), -1);
    EXPECT_TRUE(gfvfsEof(none.get()));
    EXPECT_EQ(gfvfsGetData(none.get()), nullptr);
    EXPECT_EQ(gfvfsGetSize(none.get()), 0);
    // gfvfsClose takes the handle over, so the smart pointer must let go of it first or it would
    // be closed twice.
    EXPECT_EQ(gfvfsClose(none.release()), 0);
}

// The data's names were written for a platform that ignores letter case.
TEST_F(Vfs, DirectoryMountFindsNamesWhateverTheirCase) {
    test::writeFile("Sub/Mixed.TXT", text("mixed"));
    gfvfsMountDirectory(u"std");
    // One exact spelling and two that differ in the folder, the file name and the kind of slash.
    for (const char16_t* path : {u"std:Sub/Mixed.TXT", u"std:sub\\mixed.txt", u"std:SUB/mixed.Txt"}) {
        auto h = open(path);
        ASSERT_TRUE(h && h->data) << toUtf8(path);
        char buf[8] = {};
        EXPECT_EQ(gfvfsRead(buf, 1, sizeof buf, h.get()), 5u) << toUtf8(path);
    }
    // Writing finds the existing file and folder instead of making new ones.
    for (const char16_t* path : {u"std:sub/MIXED.txt", u"std:SUB\\new.txt"}) {
        auto w = open(path, u"wb");
        ASSERT_TRUE(w && w->data) << toUtf8(path);
        EXPECT_EQ(gfvfsWrite("new", 1, 3, w.get()), 3u);
    }
    // Lists the whole tree: on a file system that tells letter case apart, a second "sub" or
    // "MIXED.txt" would show up here.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(".")) names.push_back(entry.path().generic_string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"./Sub", "./Sub/Mixed.TXT", "./Sub/new.txt"}));
    // The file had five bytes; three now show that the write went to the existing file and
    // replaced its content.
    EXPECT_EQ(fs::file_size("Sub/Mixed.TXT"), 3u);
}

TEST_F(Vfs, DiskHandlesReadWriteAndSeek) {
    gfvfsMountDirectory(u"std");
    {
        auto w = open(u"std:.\\out.bin", u"wb");
        ASSERT_TRUE(w && w->data);
        EXPECT_EQ(gfvfsWrite("0123456789", 1, 10, w.get()), 10u);
        // Closed before the file is opened again, so that everything written has reached it.
        EXPECT_EQ(gfvfsClose(w.release()), 0);
    }
    auto r = open(u"std:out.bin");
    char buf[4] = {};
    // Three bytes back from the end of ten is position 7. The read then asks for four bytes, gets
    // "789" and so runs into the end. The origins are numbered as in fseek: 0 start, 1 current, 2
    // end.
    EXPECT_EQ(gfvfsSeek(r.get(), -3, 2), 0);
    EXPECT_EQ(gfvfsTell(r.get()), 7);
    EXPECT_EQ(gfvfsRead(buf, 1, 4, r.get()), 3u);
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_TRUE(gfvfsEof(r.get()));
    // An origin other than 0, 1 or 2 is refused.
    EXPECT_EQ(gfvfsSeek(r.get(), 0, 3), 1);
}

TEST_F(Vfs, MemoryHandleReadSeekAndEnd) {
    Bytes data(20);
    for (int i = 0; i < 20; ++i) data[i] = static_cast<unsigned char>(i);
    mountArchive({{u"m", data, false}, {u"empty", {}, false}});
    auto h = open(u"m");
    unsigned char buf[16];

    EXPECT_EQ(gfvfsSeek(h.get(), 10, 0), 0);
    EXPECT_EQ(gfvfsRead(buf, 4, 3, h.get()), 2u);  // 10 bytes left: two whole items
    // Two items of four bytes move the position from 10 to 18; the two bytes left over are not
    // consumed.
    EXPECT_EQ(gfvfsTell(h.get()), 18);
    EXPECT_EQ(buf[0], 10);
    EXPECT_EQ(buf[7], 17);
    EXPECT_FALSE(gfvfsEof(h.get()));
    // Two bytes cannot fill an item of four, so nothing is read, the position stays, and the end
    // does not count as reached. The single-byte read below picks them up.
    EXPECT_EQ(gfvfsRead(buf, 4, 1, h.get()), 0u);
    EXPECT_EQ(gfvfsTell(h.get()), 18);
    EXPECT_EQ(gfvfsRead(buf, 1, 5, h.get()), 2u);
    EXPECT_TRUE(gfvfsEof(h.get()));

    // Each row starts where the one before left the position, so their order matters. Targets
    // outside the data are clamped to 0 or 20 and still succeed, while a bad origin gives 1 and
    // moves nothing. The last row adds 0x7fffffff to position 7, which would overflow 32 bits, and
    // must still end at 20.
    const struct {
        std::int32_t offset, origin, result, position;
    } seeks[] = {
        {-5, 0, 0, 0}, {5, 2, 0, 20}, {-4, 2, 0, 16}, {2, 1, 0, 18}, {-100, 1, 0, 0},
        {7, 0, 0, 7},  {3, 3, 1, 7},  {3, -1, 1, 7},  {0x7fffffff, 1, 0, 20},
    };
    for (const auto& s : seeks) {
        EXPECT_EQ(gfvfsSeek(h.get(), s.offset, s.origin), s.result) << s.offset << "/" << s.origin;
        EXPECT_EQ(gfvfsTell(h.get()), s.position) << s.offset << "/" << s.origin;
    }

    EXPECT_EQ(gfvfsRead(nullptr, 1, 1, h.get()), 0u);
    EXPECT_EQ(gfvfsRead(buf, 0, 1, h.get()), 0u);
    EXPECT_EQ(gfvfsWrite(buf, 1, 1, h.get()), 0u);  // memory cannot be written

    // An empty entry opens to a real handle that is at its end from the start, and even a seek to
    // 0 fails on it.
    auto e = open(u"empty");
    EXPECT_EQ(gfvfsGetSize(e.get()), 0);
    EXPECT_EQ(gfvfsRead(buf, 1, 1, e.get()), 0u);
    EXPECT_EQ(gfvfsSeek(e.get(), 0, 0), 1);
    EXPECT_TRUE(gfvfsEof(e.get()));

    // A null handle is accepted: closing succeeds, there is no position, and it counts as at the
    // end.
    EXPECT_EQ(gfvfsClose(nullptr), 0);
    EXPECT_EQ(gfvfsTell(nullptr), -1);
    EXPECT_TRUE(gfvfsEof(nullptr));
}

TEST_F(Vfs, FileObjectForwardsToItsHandle) {
    mountArchive({{u"f", text("file object"), true}});
    xuiFS f;
    ASSERT_TRUE(f.open(u"f", u"rb"));
    char buf[4];
    // Position 5 is the "o" of "object", so four bytes give "obje" and leave the position at 9.
    EXPECT_EQ(f.seekSet(5), 0);
    EXPECT_EQ(f.read(buf, 1, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "obje");
    EXPECT_EQ(f.tell(), 9);
    EXPECT_EQ(f.close(), 0);
    // Once closed, the object answers as being at the end.
    EXPECT_TRUE(f.eof());
}

}  // namespace
}  // namespace kel
