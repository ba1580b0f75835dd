// What the test programs share: the build's folders, throw-away folders,
// test archives and sounds, and the display and audio libraries started the
// way the tests want them. Helpers that assert are void: call them inside
// ASSERT_NO_FATAL_FAILURE where a failure must stop the test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gf.h"
#include "platform/audio/Audio.h"
#include "tools/packer/mirpack.h"

namespace kel::test {

using Bytes = std::vector<unsigned char>;

// Where the tests, the tools and libgf.so are built: MIR_BIN_DIR, else this
// program's own folder.
std::string binDir();

// A fresh folder under the system's temporary folder, removed with all it
// holds when this goes. Throws when no folder can be made.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "mirtest");
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// A temporary folder that is the working directory while it lives; the old
// one is restored before the folder is removed.
class ScratchDirectory : public TempFolder {
public:
    explicit ScratchDirectory(const std::string& prefix = "mirtest");
    ~ScratchDirectory();

private:
    std::filesystem::path old_;
};

// Sets an environment variable, or clears it for a null value, for one
// scope; the old value comes back afterwards.
class EnvVar {
public:
    EnvVar(const char* name, const char* value);
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;
    ~EnvVar();

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// A limit on the size of files this process writes, for one scope: a write
// past it fails as on a full disk (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit();

private:
    struct State;
    std::unique_ptr<State> old_;
};

// File permissions hold for this process for one scope, even when it runs
// as root (the permission-override capabilities are set aside meanwhile), so
// a read-only folder or an unreadable file behaves as on a player's machine.
class PermissionsHold {
public:
    PermissionsHold();
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;
    ~PermissionsHold();

private:
    std::uint32_t effective_ = 0;  // the first word of the capabilities, as they were
    bool changed_ = false;
};

// Writes the file whole, making its folders first.
void writeFile(const std::filesystem::path& path, const Bytes& bytes);
void writeFile(const std::filesystem::path& path, std::string_view text);

// A FIFO at path: nothing is at its other end, so opening it would wait.
void makeFifo(const std::filesystem::path& path);
// Runs call on a thread of its own and answers whether it returned within a
// few seconds. A call still waiting then is freed by opening both ends of the
// FIFO, so that a blocked open fails the test instead of hanging it.
bool returnsPromptly(const std::filesystem::path& fifo, const std::function<void()>& call);

// depth elements nested in one another: open and close around each level,
// inner in the middle.
std::string nested(int depth, std::string_view open, std::string_view close, std::string_view inner = {});

// Forgets every mount and the selection.
void clearMounts();
// Builds an archive of the entries into file, mounts it as "archive" and
// selects it.
void mountTestArchive(const std::vector<mirpack::Entry>& entries, const std::filesystem::path& file = "test.z",
                      const mirpack::Options& options = {}, std::vector<mirpack::Placed>* placed = nullptr);

// A 16-bit PCM WAV file holding one value on every channel of every frame.
Bytes wav(std::uint32_t frames, unsigned channels = 1, std::uint32_t rate = 44100, std::int16_t value = 16384);

// Starts the audio library on a clock that only the mixing below advances.
void startAudio(std::int32_t musicVolume, std::int32_t soundVolume);
// Mixes in device-sized blocks, the callbacks running after each block as
// on the audio thread; the sound itself is dropped.
void mixInBlocks(DWORD frames);
// Mixes in one go and gives the frames back, stereo interleaved.
std::vector<float> mixFrames(DWORD frames);

// Loads libgf.so from binDir() unless the binding holds it already.
void loadDisplayLibrary();
// Loads it when needed and starts it; with defaultStates the states the game
// runs with are switched on.
void startDisplayLibrary(bool defaultStates = true);
// Starts it and opens the display (a window of SDL's dummy driver under
// test); null when either fails.
gfDisplay* openDisplay(bool defaultStates = true);

}  // namespace kel::test
