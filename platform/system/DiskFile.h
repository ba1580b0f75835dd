// Opening files on disk the way the game's data expects: its names were
// written for a platform that ignores letter case and puts "\" between
// folders, and a file of the game must never be able to stall it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace plat {

// The path with "\" read as "/". When it does not name an existing entry as
// written, each component that is missing is looked up in its folder
// ignoring ASCII letter case (an exact name always wins; of several matches
// the first in byte order is taken). Components found nowhere stay as written.
std::string findDiskPath(std::string_view path);

// fopen (modes "r", "w", "a", each with "+", "b", "x") of a regular file
// only, through findDiskPath. A FIFO, device, socket or folder in the file's
// place gives null with errno set, and opening never waits for a writer or
// reader; a write mode truncates only once the file is known to be regular.
std::FILE* openRegularFile(std::string_view path, const char* mode);

}  // namespace plat
