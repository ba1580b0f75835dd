// Shared by the data tools: a picture saved as PNG through a temporary file
// in the same folder, renamed over the target, so a failed run never leaves
// half a picture behind.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

namespace tools {

inline bool savePngAtomically(SDL_Surface* surface, const std::string& path) {
    const std::string tmp = path + ".tmp";
    if (IMG_SavePNG(surface, tmp.c_str()) != 0 || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace tools
