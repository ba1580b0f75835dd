// What the fuzz targets share: keeping the bytes away from system files, a
// scratch archive the readers read them from, the game's readers, pointer
// events and a picture held in memory.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "engine/xuiEvent.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiRect.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "src/kelXMLExtension.h"
#include "tools/packer/mirpack.h"

namespace kel::fuzz {

// Paths with a leading "/" or a colon are read from disk; keep the run away
// from device and process files.
inline bool touchesSystemFiles(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view bad : {"/dev", "/proc", "/sys", "/run"})
        if (text.find(bad) != std::string_view::npos) return true;
    return false;
}

// The entries packed into this process's own archive file, mounted as "fz"
// and selected while this lives; false when it could not be made.
class ScratchArchive {
public:
    ScratchArchive(std::string_view tag, const std::vector<mirpack::Entry>& entries)
        : path_("/tmp/fuzz-" + std::string(tag) + "-" + std::to_string(getpid()) + ".z") {
        try {
            mirpack::writeFile(path_, mirpack::build(entries));
            gfvfsMountArchive(u"fz", fromUtf8(path_));
        } catch (...) {
            std::remove(path_.c_str());
            return;
        }
        mounted_ = true;
        gfvfsSelect(u"fz");
    }
    // The bytes as the one entry of that name.
    ScratchArchive(std::string_view tag, const std::u16string& name, const std::uint8_t* data, std::size_t size)
        : ScratchArchive(tag, {{name, std::vector<unsigned char>(data, data + size), false}}) {}
    ~ScratchArchive() {
        if (!mounted_) return;
        gfvfsUnmount(u"fz");
        std::remove(path_.c_str());
    }
    ScratchArchive(const ScratchArchive&) = delete;
    ScratchArchive& operator=(const ScratchArchive&) = delete;

    explicit operator bool() const { return mounted_; }

private:
    std::string path_;
    bool mounted_ = false;
};

// The toolkit's and the game's elements, as the game reads its documents.
inline void addGameReaders(xuiXMLParser& parser) {
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    parser.addExtension(std::make_unique<kelXMLExtension>());
}

// A motion with the buttons held, or a press or release of the button.
inline xuiEvent pointer(std::int32_t type, int x, int y, int button = 1, int held = 0) {
    xuiEvent e;
    e.type = type;
    if (type == xuiEventType::MouseMotion) {
        e.motion.x = static_cast<std::uint16_t>(x);
        e.motion.y = static_cast<std::uint16_t>(y);
        e.motion.buttons = static_cast<std::uint8_t>(held);
    } else {
        e.button.button = static_cast<std::uint8_t>(button);
        e.button.x = static_cast<std::uint16_t>(x);
        e.button.y = static_cast<std::uint16_t>(y);
    }
    return e;
}

inline xuiEvent press(std::int32_t x, std::int32_t y, std::uint8_t button = 1) {
    return pointer(xuiEventType::MouseButtonDown, x, y, button);
}

inline xuiEvent move(std::int32_t x, std::int32_t y) { return pointer(xuiEventType::MouseMotion, x, y); }

// The middle of r; a level may place things anywhere, so the sums stop at the integer limits.
inline xuiPoint middle(const xuiRect& r) {
    auto half = [](std::int32_t at, std::int32_t size) {
        const std::int64_t m = std::int64_t{at} + size / 2;
        return static_cast<std::int32_t>(m > INT32_MAX ? INT32_MAX : m < INT32_MIN ? INT32_MIN : m);
    };
    return {half(r.x, r.w), half(r.y, r.h)};
}

// The pointer moved to the middle of r, pressed and released there, through
// the event walk from root.
inline void click(xuiNode* root, const xuiRect& r) {
    const auto [x, y] = middle(r);
    for (std::int32_t type : {xuiEventType::MouseMotion, xuiEventType::MouseButtonDown, xuiEventType::MouseButtonUp})
        xuiEventTraversal(pointer(type, x, y)).traverse(root);
}

// An opaque picture held in memory, so that hits land without the display
// library.
struct MemoryPicture {
    MemoryPicture(int width, int height)
        : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xff000000u) {
        record.bytesPerPixel = 4;
        record.bitsPerPixel = 32;
        record.alphaMask = 0xff000000u;
        record.alphaShift = 24;
        record.width = width;
        record.height = height;
        record.alpha = 255;
        record.pitch = width * 4;
        record.pixels = pixels.data();
    }
    std::vector<std::uint32_t> pixels;
    gfTexture record{};
};

}  // namespace kel::fuzz
