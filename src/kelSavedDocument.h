// Reading and writing the small xui documents the game keeps in the save
// folder ("players.vke", "highscore.vke").
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/xuiDocument.h"

namespace kel {

struct kelSavedDocument {
    std::unique_ptr<xuiDocument> document;  // null when missing or damaged
    bool damaged = false;                   // it was there but could not be read
    bool movedAside = false;                // and is now kept beside itself as ".bad"
};

// folder + "/" + name; the name alone for an empty folder.
std::u16string kelSavePath(std::u16string_view folder, std::u16string_view name);

// Reads the document with the toolkit's and the game's elements and no
// string table, so what the player typed ("@name" too) comes back as typed.
// A file that is there but cannot be read is moved aside to path + ".bad"
// so that the next save does not destroy what is left of it.
kelSavedDocument kelLoadSavedDocument(const std::u16string& path);
// The same for a file of the game's data; nothing is moved.
std::unique_ptr<xuiDocument> kelLoadDataDocument(const std::u16string& path);
// The same over bytes in memory; nothing is moved.
kelSavedDocument kelReadSavedDocument(const void* data, std::size_t size);

// The file at path renamed to path + ".bad"; false when that failed.
bool kelMoveAside(const std::u16string& path);

// The head every saved document starts with: the declaration, the comment
// (any "--" in it broken up), and "<xui>".
void kelAppendSavedHead(std::string& out, std::u16string_view comment);

}  // namespace kel
