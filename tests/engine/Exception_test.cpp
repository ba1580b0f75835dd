/*
 * Checks the texts exceptions carry: the toString form, type names, copies, shortened paths, and
 * messages taken from errno or a system code. The site constants supply file and line and in some
 * cases the message, so changing one of them breaks the literal values expected here.
 */
#include "engine/Exception.h"
#include "src/kelErrorSites.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using namespace kel;

TEST(Exception, ToStringForms) {
    struct Case {
        Exception e;
        std::u16string expected;
    };
    // The last case goes without a site constant and shows that an empty message keeps its quotes.
    const Case cases[] = {
        {OutOfMemoryException(site::VfsOutOfMemory206), u"Exception : 'Out of memory!' in engine/gfvfs.cpp line 206"},
        {IOException(site::VfsNoEntry, u"archive:missing.png"),
         u"Exception : 'archive:missing.png' in engine/gfvfs.cpp line 225"},
        {ArgumentException(site::BlockBoardBounds),
         u"Exception : 'subscript out of bounds' in src/kelBlockPuzzleGameBoard.h line 36"},
        {Exception(u"x", 7, u""), u"Exception : '' in x line 7"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.e.toString(), c.expected);
}

TEST(Exception, SubclassTypeNamesAndCopy) {
    NullException n(site::AppCreatePlayer);
    EXPECT_EQ(std::u16string(n.typeName()), u"NullException");
    NullException copy = n;
    EXPECT_EQ(copy.file(), n.file());
    EXPECT_EQ(copy.line(), 9444);
    EXPECT_EQ(copy.message(), u"player is NULL");
    EXPECT_EQ(std::u16string(OutOfMemoryException(u"f", 1).typeName()), u"OutOfMemoryException");
}

TEST(Exception, LongFileNamesAreShortenedTo29) {
    const std::u16string cases[] = {
        u"some/very/deep/folder/structure/of/the/build/gfvfs.cpp",
        u"averyveryveryveryveryverylongfilenamewithoutfolders.cpp",
        u"a/b/averyveryveryveryveryverylongfilename.cpp",
    };
    // The second and third paths have a file name that is longer than 29 characters by itself, so
    // dropping folders is not enough there.
    for (const auto& path : cases) {
        std::u16string s = compactPath(path);
        EXPECT_LE(s.size(), 29u);
        EXPECT_NE(s.find(u"..."), std::u16string::npos);
    }
    // Exactly 29 characters: 16 from the start, the three dots and the 10 of "/gfvfs.cpp".
    EXPECT_EQ(compactPath(u"some/very/deep/folder/structure/of/the/build/gfvfs.cpp"), u"some/very/deep/f.../gfvfs.cpp");
    EXPECT_EQ(compactPath(u"short/name.cpp"), u"short/name.cpp");
}

TEST(Exception, SystemTexts) {
    // A failed folder creation carries the runtime's text for that failure.
    errno = 0;
    ASSERT_NE(mkdir("/nonexistent-parent-dir/child", 0700), 0);
    // Must directly follow the mkdir: the message comes from errno, which another call in between
    // could change.
    IOException e(site::OptionsMkdir48);
    EXPECT_EQ(e.message(), formatCrtError(ENOENT));
    // Rules out that both sides above are equal only because every code gives the same text.
    EXPECT_NE(e.message(), formatCrtError(0));
    // A code without a system text gives nothing between the quotes.
    Win32Exception w(site::AppWritePlayer, 987654);
    EXPECT_EQ(w.message(), u"");
    EXPECT_EQ(w.toString(), u"Exception : '' in src/kelApplication.cpp line 9615");
}
