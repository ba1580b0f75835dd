/*
 * Translates a theme number into a track name.
 */
#include "src/kelMusicTheme.h"

#include "engine/nblPath.h"

namespace kel {

std::u16string kelMusicThemeTrack(std::int32_t theme) {
    switch (theme) {
    case 1: return u"mainmenu";
    // Draws anew on each call, so repeated calls may name different tracks.
    case 2: return rand01() > 0.5f ? u"eyespy1" : u"eyespy2";
    case 3: return u"minigametheme";
    case 4: return u"bonusgame";
    case 5: return u"eyespy1";
    case 6: return u"eyespy2";
    default: return {};
    }
}

}  // namespace kel
