// Every place of the engine that throws a user-visible error, with the source name and line
// shown in the message box. These are fixed texts, not __FILE__/__LINE__: the
// player sees them, so they must not move when the code is edited.
#pragma once

namespace kel {

// The game's own rows are in src/kelErrorSites.h.
struct ErrorSite {
    const char16_t* file;
    int line;
    const char16_t* message;  // null: the text comes from the system
};

// X(name, file, line, message)
#define MIR_ERROR_SITES(X)                                                                \
    X(MainVersionInfoSize, u"engine/main.cpp", 106, nullptr)                               \
    X(MainVersionInfo, u"engine/main.cpp", 110, nullptr)                                   \
    X(MainDisplayDriver, u"engine/main.cpp", 206, u"unable to initialize display driver")  \
    X(MainExePath, u"engine/main.cpp", 88, u"unable to read the executable's path")        \
    X(GfMissingEntry, u"engine/gf.cpp", 42, u"unable to obtain function pointer address")  \
    X(GfLoadLibrary, u"engine/gf.cpp", 282, u"unable to load library")                     \
    X(VfsOutOfMemory206, u"engine/gfvfs.cpp", 206, u"Out of memory!")                      \
    X(VfsOutOfMemory221, u"engine/gfvfs.cpp", 221, u"Out of memory!")                      \
    X(VfsNoEntry, u"engine/gfvfs.cpp", 225, nullptr)                                       \
    X(VfsBadArchive, u"engine/gfvfs.cpp", 150, nullptr)                                    \
    X(VfsBadEntry, u"engine/gfvfs.cpp", 240, nullptr)                                      \
    X(XmlUnknownEncoding, u"engine/xmlParser.cpp", 369, u"unknown encoding")               \
    X(PathChdir, u"engine/nblPath.cpp", 77, nullptr)                                       \
    X(ImageBadTextureWidth, u"engine/xuiImage.cpp", 526, u"bad texture width")

namespace site {
#define MIR_DECLARE_SITE(name, file, line, message) inline constexpr ErrorSite name{file, line, message};
MIR_ERROR_SITES(MIR_DECLARE_SITE)
#undef MIR_DECLARE_SITE
}  // namespace site

}  // namespace kel
