// The music themes: which track of the music player each theme plays.
#pragma once

#include <cstdint>
#include <string>

namespace kel {

// The track of a theme (1 to 6); empty for any other. Theme 2 draws one of
// the two search-scene tracks from the generator.
std::u16string kelMusicThemeTrack(std::int32_t theme);

}  // namespace kel
