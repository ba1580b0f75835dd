// Arbitrary bytes as the player's options file, read the way the game reads
// it at start: loaded as a document, then searched for each setting's label.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "src/kelOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/fuzz-options-" + std::to_string(getpid()) + ".vko";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    kel::kelOptions options;
    try {
        options.load(kel::fromUtf8(path));
    } catch (const kel::Exception&) {
        // "unknown encoding" is the reader's reported failure
    }
    std::remove(path.c_str());
    return options.serialize().empty();
}
