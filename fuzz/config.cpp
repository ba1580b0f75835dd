// Arbitrary bytes read as a configuration file; every key through every getter.
#include <cstddef>
#include <cstdint>

#include "engine/Exception.h"
#include "engine/xmlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::xmlConfigParser config;
    // A rejected buffer does not end the run: the loop below still walks whatever values the
    // parser holds by then.
    try {
        config.loadBuffer(data, size);
    } catch (const kel::Exception&) {
    }
    for (const auto& [key, text] : config.values()) {
        // Each key's text meets all four conversions whatever it looks like; the results are
        // dropped.
        bool b = false;
        std::int32_t i = 0;
        float f = 0;
        std::u16string s;
        config.getBool(key, b);
        config.getInt(key, i);
        config.getFloat(key, f);
        config.getString(key, s);
    }
    return 0;
}
