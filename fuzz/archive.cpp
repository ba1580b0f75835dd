// Mounts arbitrary bytes as an archive and reads every entry it lists.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/gfvfs.h"
#include "engine/Utf.h"

namespace {

const std::string& scratchPath() {
    // Built once per process, so each input rewrites the same file, and the process id keeps
    // parallel runs apart.
    static const std::string path = "/tmp/fuzz-archive-" + std::to_string(getpid()) + ".z";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    const std::string& path = scratchPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }

    // Only an IOException counts as a refused mount; another type leaves the function uncaught and
    // ends the run as a crash.
    try {
        gfvfsMountArchive(u"fz", fromUtf8(path));
    } catch (const IOException&) {
        std::remove(path.c_str());
        return 0;
    }
    std::vector<std::u16string> names;
    for (const auto& [key, entry] : gfvfsMountTable.mounts.at(u"fz")->entryIndex) names.push_back(key);
    for (const std::u16string& name : names) {
        try {
            gfvfsHandlePtr h(gfvfsOpen((u"fz:" + name).c_str(), u"rb"));
            if (!h) continue;
            unsigned char buf[64];
            // Counted in whole 3-byte items, 21 to a call: 64 bytes give 63, so total may fall
            // short of the entry's size but must not pass it.
            std::size_t total = 0;
            while (std::size_t n = gfvfsRead(buf, 3, sizeof buf / 3, h.get())) total += n * 3;
            // Whence 2 counts from the end, so an entry under 7 bytes gets a target before its
            // start.
            gfvfsSeek(h.get(), -7, 2);
            gfvfsRead(buf, 1, sizeof buf, h.get());
            if (total > static_cast<std::size_t>(gfvfsGetSize(h.get()))) __builtin_trap();
        } catch (const Exception&) {
        }
    }
    gfvfsUnmount(u"fz");
    std::remove(path.c_str());
    return 0;
}
