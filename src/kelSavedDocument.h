// Reading and writing the small xui documents the game keeps in the save
// folder ("players.vke", "highscore.vke").
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/xuiDocument.h"

namespace kel {

class kelSaveFolder;

struct kelSavedDocument {
    std::unique_ptr<xuiDocument> document;  // null when missing or damaged
    bool damaged = false;                   // it was there but could not be read
    bool keptAside = false;                 // and a copy of it is kept beside it as ".bad"
};

// folder + "/" + name; the name alone for an empty folder.
std::u16string kelSavePath(std::u16string_view folder, std::u16string_view name);

// Reads the folder's document with the toolkit's and the game's elements and
// no string table, so what the player typed ("@name" too) comes back as
// typed. Of a file that is there but cannot be read a copy is kept as
// name + ".bad" (kelSaveFolder::keepDamaged), so that the save that replaces
// it does not destroy what is left of it; the file itself stays in place
// until then.
kelSavedDocument kelLoadSavedDocument(kelSaveFolder& folder, std::u16string_view name);
// The same for a file of the game's data; nothing is moved.
std::unique_ptr<xuiDocument> kelLoadDataDocument(const std::u16string& path);
// The same over bytes in memory; nothing is moved.
kelSavedDocument kelReadSavedDocument(const void* data, std::size_t size);

// The head every saved document starts with: the declaration, the comment
// (any "--" in it broken up), and "<xui>".
void kelAppendSavedHead(std::string& out, std::u16string_view comment);

}  // namespace kel
