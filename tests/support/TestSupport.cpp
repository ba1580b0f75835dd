/*
 * Gives the tests their scope guards, file and archive writers, a check for calls that block, a
 * WAV builder and the start of the audio and display libraries. The guards for the working
 * directory, environment, file size limit and capabilities save the old state when built and put
 * it back when destroyed, so overlapping guards of one kind must end in reverse order. A folder
 * that cannot be made throws; the writers and library helpers report through GoogleTest instead.
 */
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/Utf.h"
#include "engine/audio.h"
#include "engine/gfvfs.h"
#include "platform/system/System.h"

namespace kel::test {

namespace fs = std::filesystem;

std::string binDir() {
    if (const char* d = std::getenv("MIR_BIN_DIR")) return d;
    const std::string self = toUtf8(plat::executablePath());
    // Cuts before the last slash, so /a/b/prog gives /a/b; callers add their own separator.
    return self.substr(0, self.rfind('/'));
}

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the six X's, so pattern must be writable and holds the
    // real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

ScratchDirectory::ScratchDirectory(const std::string& prefix) : TempFolder(prefix), old_(fs::current_path()) {
    fs::current_path(path());
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // This body runs before the base destructor, so the process has left the folder by the time
    // TempFolder removes it.
    fs::current_path(old_, ignored);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct FileSizeLimit::State {
    struct sigaction action {};
    rlimit limit{};
};

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) : old_(std::make_unique<State>()) {
    struct sigaction ignore {};
    // The default action of SIGXFSZ ends the process; with the signal ignored, the write returns
    // an error the tested code can handle.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old_->action);
    getrlimit(RLIMIT_FSIZE, &old_->limit);
    rlimit small = old_->limit;
    // Only the soft limit drops. The hard limit stays, so the destructor can raise the soft one
    // again without privileges.
    small.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_->limit);
    sigaction(SIGXFSZ, &old_->action, nullptr);
}

namespace {

bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    // Version 3 splits the capability sets into two 32-bit words, hence the array of two; pid 0
    // means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

constexpr std::uint32_t kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

}  // namespace

PermissionsHold::PermissionsHold() {
    __user_cap_data_struct data[2]{};
    if (!capabilities(data, false)) return;
    effective_ = data[0].effective;
    // With none of the overrides in effect, as for an ordinary user, changed_ stays false and the
    // destructor does nothing.
    if ((effective_ & kOverrides) == 0) return;
    // The permitted set is left alone, which is what allows the destructor to make these
    // capabilities effective again.
    data[0].effective &= ~kOverrides;
    changed_ = capabilities(data, true);
}

PermissionsHold::~PermissionsHold() {
    if (!changed_) return;
    __user_cap_data_struct data[2]{};
    if (!capabilities(data, false)) return;
    data[0].effective = effective_;
    capabilities(data, true);
}

EnvVar::EnvVar(const char* name, const char* value) : name_(name) {
    // The value is copied because changing the variable may invalidate the pointer from getenv. An
    // unset variable leaves old_ empty, and the destructor then unsets it rather than making it an
    // empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

EnvVar::~EnvVar() {
    if (old_)
        setenv(name_, old_->c_str(), 1);
    else
        unsetenv(name_);
}

namespace {

void writeBytes(const fs::path& path, const char* data, std::size_t size) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

}  // namespace

void writeFile(const fs::path& path, const Bytes& bytes) {
    writeBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void writeFile(const fs::path& path, std::string_view text) { writeBytes(path, text.data(), text.size()); }

void makeFifo(const fs::path& path) {
    if (::mkfifo(path.c_str(), 0644) != 0) ADD_FAILURE() << "cannot make a FIFO at " << path;
}

bool returnsPromptly(const fs::path& fifo, const std::function<void()>& call) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        call();
        done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The verdict is taken before the loop below, since a call freed there also sets done.
    const bool prompt = done;
    // Repeats until the call returns, as it may open the FIFO more than once; join() would
    // otherwise hang.
    while (!done) {
        // Both ends opened for a moment free a reader or a writer waiting in
        // open; their close gives it the end of the file or a broken pipe.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        // A non-blocking open for writing fails while nobody reads, so the reader is opened first.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        if (reader >= 0) ::close(reader);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    return prompt;
}

std::string nested(int depth, std::string_view open, std::string_view close, std::string_view inner) {
    std::string out;
    // For example, depth 2 with "<a>", "</a>" and "x" reserves 2 * 7 + 1 = 15 characters.
    out.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i) out += open;
    out += inner;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}

void clearMounts() {
    gfvfsMountTable.selected = nullptr;
    gfvfsMountTable.mounts.clear();
}

void mountTestArchive(const std::vector<mirpack::Entry>& entries, const fs::path& file,
                      const mirpack::Options& options, std::vector<mirpack::Placed>* placed) {
    writeFile(file, mirpack::build(entries, options, placed));
    gfvfsMountArchive(u"archive", file.u16string());
    gfvfsSelect(u"archive");
}

Bytes wav(std::uint32_t frames, unsigned channels, std::uint32_t rate, std::int16_t value) {
    Bytes b;
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
    };
    // Two bytes a sample: 100 mono frames make 200 data bytes, a RIFF size of 236 and a file of
    // 244, as the RIFF size leaves out its own 8-byte chunk header.
    const std::uint32_t data = frames * channels * 2;
    tag("RIFF"), put(36 + data, 4), tag("WAVE");
    tag("fmt "), put(16, 4), put(1, 2), put(channels, 2), put(rate, 4), put(rate * channels * 2, 4);
    put(channels * 2, 2), put(16, 2);
    tag("data"), put(data, 4);
    for (std::uint32_t i = 0; i < frames * channels; ++i) put(static_cast<std::uint16_t>(value), 2);
    return b;
}

void startAudio(std::int32_t musicVolume, std::int32_t soundVolume) {
    AudioSetManualClock(true);
    ASSERT_TRUE(initAudio(musicVolume, soundVolume));
}

void mixInBlocks(DWORD frames) {
    // The last block may be short: 1000 frames are mixed as 512 and 488.
    for (DWORD done = 0; done < frames; done += 512) ASSERT_TRUE(AudioMix(nullptr, std::min<DWORD>(512, frames - done)));
}

std::vector<float> mixFrames(DWORD frames) {
    std::vector<float> out(2 * frames);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; the buffer is
    // handed back even after a failure.
    EXPECT_TRUE(AudioMix(out.data(), frames));
    return out;
}

void loadDisplayLibrary() {
    if (!gfIsLoaded()) gfLoadLibraryFrom(binDir() + "/libgf.so");
}

void startDisplayLibrary(bool defaultStates) {
    loadDisplayLibrary();
    ASSERT_NE(gfInitialize(), 0);
    if (defaultStates) gfEnable(gfStateDefaults);
}

gfDisplay* openDisplay(bool defaultStates) {
    startDisplayLibrary(defaultStates);
    // A failed ASSERT only leaves startDisplayLibrary(), so the failure has to be looked up here
    // before the display is opened.
    if (::testing::Test::HasFatalFailure()) return nullptr;
    return gfOpenDisplay();
}

}  // namespace kel::test
