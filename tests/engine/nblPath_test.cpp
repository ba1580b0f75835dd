/*
 * Table-driven checks run path helpers, comma splitters, a seeded number generator and number
 * readers, comparing each result with a literal value. Each table row carries its input and its
 * expected output, and a failing row prints its text as UTF-8. Three pieces of process-wide state
 * are touched: the working directory, the generator's seed and the locale. The directory and
 * locale tests put their state back, and the generator tests seed before they draw.
 */
#include "engine/nblPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

struct PathCase {
    std::u16string path;
    std::u16string expected;
};

TEST(nblPath, GetExtension) {
    const PathCase cases[] = {
        {u"levels/tile01.tgl", u"tgl"},
        {u"noext", u""},
        {u"dir.d/file", u"d/file"},  // the dot of a folder counts when the file has none
        {u"a.b.xml", u"xml"},
        {u"trailing.", u""},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(nblGetExtension(c.path), c.expected) << toUtf8(c.path);
}

TEST(nblPath, GetDirectory) {
    const PathCase cases[] = {
        {u"bare.txt", u""},
        {u"/opt/game/mirelune", u"/opt/game/"},
        {u"a/b\\c.txt", u"a/b\\"},
        {u"a\\b/c.txt", u"a\\b/"},
        {u"folder/", u"folder/"},
    };
    for (const auto& c : cases) EXPECT_EQ(nblGetDirectory(c.path), c.expected) << toUtf8(c.path);
}

TEST(nblPath, JoinPath) {
    struct Case {
        std::u16string folder, name, expected;
    };
    // A backslash is inserted only when the folder ends in neither separator. The name is not
    // inspected, so "data" and "/x.xml" give both separators in a row.
    const Case cases[] = {
        {u"data/", u"x.xml", u"data/x.xml"},
        {u"data\\", u"x.xml", u"data\\x.xml"},
        {u"data", u"x.xml", u"data\\x.xml"},
        {u"data", u"/x.xml", u"data\\/x.xml"},  // the name is appended unchanged
    };
    for (const auto& c : cases) EXPECT_EQ(nblJoinPath(c.folder, c.name), c.expected) << toUtf8(c.folder);
}

TEST(nblPath, ChangeDirectory) {
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    nblChangeDirectory(u"/");
    char now[4096];
    ASSERT_NE(getcwd(now, sizeof now), nullptr);
    EXPECT_STREQ(now, "/");
    nblChangeDirectory(fromUtf8(before));

    // Either separator, and a folder written in other letter case.
    const test::TempFolder temp("nblPath_test");
    std::filesystem::create_directories(temp.path() / "Game" / "Data");
    // Mixes the temporary folder's own separators with backslashes, and spells Game and Data in
    // other letter case. The next check then needs the real on-disk spelling from the working
    // directory.
    std::u16string written = fromUtf8(temp.string()) + u"\\game\\DATA";
    nblChangeDirectory(written);
    EXPECT_EQ(std::filesystem::current_path(), temp.path() / "Game" / "Data");
    // Leaves the temporary folder before its object is destroyed at the end of the test.
    nblChangeDirectory(fromUtf8(before));

    // A failed change must throw an IOException carrying the system text for ENOENT. The file name
    // and line number it reports are compared too, so moving the throwing line in the
    // implementation means changing 77 here.
    try {
        nblChangeDirectory(u"/no/such/folder/here");
        FAIL() << "no exception";
    } catch (const IOException& e) {
        EXPECT_EQ(e.message(), formatCrtError(ENOENT));
        EXPECT_EQ(e.line(), 77);
        EXPECT_EQ(std::u16string(e.file()), u"engine/nblPath.cpp");
    }
    // The failed change must also leave the working directory as it was.
    ASSERT_NE(getcwd(now, sizeof now), nullptr);
    EXPECT_STREQ(now, before);
}

TEST(nblPath, SplitOnComma) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> pieces;
    };
    // N commas give N+1 pieces, so "a,b," gives three with the last one empty. Empty text is the
    // exception and gives none. Spaces around a piece are kept.
    const Case cases[] = {
        {u"", {}},
        {u"one", {u"one"}},
        {u",,", {u"", u"", u""}},
        {u"a,b,", {u"a", u"b", u""}},
        {u" a , b", {u" a ", u" b"}},
    };
    for (const auto& c : cases) {
        // The list starts with an entry to show that pieces are appended and existing content
        // survives.
        std::vector<std::u16string> list{u"kept"};
        splitOnComma(c.text, list);
        std::vector<std::u16string> expected{u"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(list, expected) << toUtf8(c.text);
    }
}

TEST(nblPath, SplitCommaInts) {
    struct Case {
        std::u16string text;
        std::vector<std::int32_t> values;
    };
    // Each piece is read as a floating-point number and cut toward zero, so 2.9 becomes 2 and -3.5
    // becomes -3. Unreadable or empty pieces and nan give 0, and values out of range stop at the
    // integer limits.
    const Case cases[] = {
        {u"", {}},
        {u"7", {}},  // no comma: nothing at all
        {u"1,2.9,-3.5", {1, 2, -3}},
        {u"4,x", {4, 0}},
        {u" 5, 1e2,", {5, 100, 0}},
        {u"1e20,-1e20,nan", {INT_MAX, INT_MIN, 0}},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> list{99};
        splitCommaInts(list, c.text);
        std::vector<std::int32_t> expected{99};
        expected.insert(expected.end(), c.values.begin(), c.values.end());
        EXPECT_EQ(list, expected) << toUtf8(c.text);
        // The overload with its arguments swapped must give the same list.
        std::vector<std::int32_t> other{99};
        splitCommaInts(c.text, other);
        EXPECT_EQ(other, expected);
    }
}

TEST(nblPath, RemoveInvalidFileNameChars) {
    EXPECT_EQ(removeInvalidFileNameChars(u"Mirelune: Who Goes There?"), u"Mirelune Who Goes There");
    EXPECT_EQ(removeInvalidFileNameChars(u"a\\b/c<d>e:f\"g|h?i*j"), u"abcdefghij");
    EXPECT_EQ(removeInvalidFileNameChars(u"\u00e9t\u00e9\t\u4e2d"), u"\u00e9t\u00e9\t\u4e2d");
    EXPECT_EQ(removeInvalidFileNameChars(u""), u"");
}

TEST(nblPath, GeneratorSequence) {
    crtSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int v : expected) EXPECT_EQ(crtRand(), v);
    crtSrand(1);
    EXPECT_EQ(crtRand(), 41);  // reseeding restarts the sequence
}

TEST(nblPath, Rand01CoversBothEnds) {
    // Find seeds whose first draw is 0 and 32767; rand01 must give exactly 0 and 1.
    bool sawZero = false, sawOne = false;
    // Tries up to 4,194,304 seeds and stops as soon as both extremes have been seen.
    for (std::uint32_t seed = 0; seed < (1u << 22) && !(sawZero && sawOne); ++seed) {
        crtSrand(seed);
        int r = crtRand();
        if (r != 0 && r != 32767) continue;
        // The draw above advanced the generator, so it is seeded again to let rand01 use that same
        // draw.
        crtSrand(seed);
        float f = rand01();
        if (r == 0) {
            EXPECT_EQ(f, 0.0f);
            sawZero = true;
        } else {
            EXPECT_EQ(f, 1.0f);
            sawOne = true;
        }
    }
    EXPECT_TRUE(sawZero && sawOne);
    crtSrand(12345);
    for (int i = 0; i < 10000; ++i) {
        float f = rand01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST(nblPath, NumberReaders) {
    struct IntCase {
        std::u16string text;
        std::int32_t value;
    };
    const IntCase ints[] = {
        {u" 42x", 42},       {u"-7", -7},         {u"+3", 3},          {u"x1", 0},
        {u"", 0},            {u"\t\n 8", 8},      {u"99999999999", INT_MAX}, {u"-99999999999", INT_MIN},
        {u"-2147483648", INT_MIN}, {u"1.9", 1},
    };
    for (const auto& c : ints) EXPECT_EQ(crtWtoi(c.text), c.value) << toUtf8(c.text);

    std::size_t used = 0;
    // The count includes skipped blanks: two spaces plus the six units of -2.5e1 make 8. When
    // nothing can be read, it is 0.
    EXPECT_DOUBLE_EQ(crtWcstod(u"  -2.5e1rest", &used), -25.0);
    EXPECT_EQ(used, 8u);
    EXPECT_DOUBLE_EQ(crtWcstod(u"abc", &used), 0.0);
    EXPECT_EQ(used, 0u);
    EXPECT_DOUBLE_EQ(crtWtof(u"3.\u00e95"), 3.0);  // stops at the first non-ASCII unit
}

// A locale whose decimal point is a comma: an installed one, else one built
// for the test into folder when the locale sources are there.
const char* commaLocale(std::unique_ptr<test::TempFolder>& folder) {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    // A successful setlocale has already switched the whole process, so the caller receives the
    // name with that locale in force.
    for (const char* n : names)
        if (std::setlocale(LC_ALL, n)) return n;
    if (access("/usr/share/i18n/locales/de_DE", R_OK) != 0) return nullptr;
    // The caller owns the folder, which keeps the built locale on disk after this function
    // returns.
    folder = std::make_unique<test::TempFolder>("mirlocale");
    std::string cmd = "localedef -i de_DE -f UTF-8 " + folder->string() + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return nullptr;
    setenv("LOCPATH", folder->string().c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") ? "de_DE.UTF-8" : nullptr;
}

TEST(nblPath, NumbersIgnoreUserLocale) {
    std::unique_ptr<test::TempFolder> folder;
    const char* chosen = commaLocale(folder);
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma available";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // The C library's own reader would stop at the point under this locale and give 2.
    EXPECT_DOUBLE_EQ(crtWtof(u"2.5"), 2.5);
    std::vector<std::int32_t> list;
    splitCommaInts(list, u"1.9,2.5e1");
    EXPECT_EQ(list, (std::vector<std::int32_t>{1, 25}));
    std::setlocale(LC_ALL, "C");
    if (folder) unsetenv("LOCPATH");
}

}  // namespace
