// Saved files. A save is written whole to a temporary file beside the old
// file, every write and the close checked, synced, and then renamed over the
// old file, so a crash, a kill or a full disk never leaves a cut-off file:
// the folder holds either the old file or the new one. The folder is synced
// after the rename, so a save that returned stays on a power loss.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Writes bytes as the file at path. True once the new file is in place. On
// any failure the temporary file is removed, the old file stays as it was,
// the failure is written to stderr and the answer is false.
bool saveFile(const std::u16string& path, std::string_view bytes);

// Syncs the folder that holds path, so that a rename or removal in it is on
// disk; false with errno set when it failed.
bool syncFolderOf(const std::string& path);

// Whether a file name is one of saveFile's temporary names:
// "<name>.<process id>-<number>.saving".
bool isSaveTempName(std::string_view name);

// Removes the temporary files that saves cut short left in folder (the
// process ended between writing and renaming). A temporary file of another
// running process is kept while it is young. Answers how many were removed.
int removeStaleSaveFiles(const std::u16string& folder);

}  // namespace plat
