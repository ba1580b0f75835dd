// Saving a large player profile (100 scenes with full picked lists on each
// side, their spot-the-difference puzzles too) the way the game saves it,
// against the same steps with plain calls: the bytes written to a second
// file and synced, renamed over the first, and the folder synced. The figure
// to watch is the ratio (target: at most 1.2).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "platform/system/SaveFile.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPlayerFile.h"

namespace {

using namespace kel;
namespace fs = std::filesystem;

constexpr int kScenes = 100;
const kelPlayerFileHeader kHeader{u"V1.0.0.0", u"V1.0.0.0"};

kelMirelunePlayerProfile& profile() {
    static kelMirelunePlayerProfile p = [] {
        kelMirelunePlayerProfile made;
        made.username = u"Benchmark & player";
        for (int s = 0; s < kScenes; ++s) {
            const std::u16string scene = u"scene_" + fromAscii(std::to_string(s));
            kelTextList picked;
            std::vector<kelStdObject> objects;
            for (int i = 0; i < kelPlayerProfile::kWholeScene; ++i) {
                picked.push_back(u"object" + fromAscii(std::to_string(i)) + u":" + fromAscii(std::to_string(i % 10)));
                objects.push_back({u"object" + fromAscii(std::to_string(i)), i % 2, i % 3 == 0});
            }
            made.storePickedList(scene, picked, false);
            made.storePickedList(scene, picked, true);
            made.storeStdList(objects, scene, false);
        }
        return made;
    }();
    return p;
}

const fs::path& folder() {
    static const fs::path path = [] {
        fs::path p = fs::temp_directory_path() / ("bench-player-file-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return path;
}

bool saveProfile() { return kelPlayerFile::save(profile(), fromUtf8((folder() / "save1.vke").string()), kHeader); }

bool plainWrite(const std::string& bytes) {
    const std::string temp = (folder() / "plain.vke.new").string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), (folder() / "plain.vke").c_str()) == 0;
    const int dir = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY);
    ok = dir >= 0 && ::fsync(dir) == 0 && ok;
    if (dir >= 0) ::close(dir);
    return ok;
}

void BM_SavePlayerFile(benchmark::State& state) {
    for (auto _ : state)
        if (!saveProfile()) state.SkipWithError("the save failed");
}
BENCHMARK(BM_SavePlayerFile)->Unit(benchmark::kMillisecond);

// The text alone, without the file.
void BM_FormatPlayerFile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kelPlayerFile::format(profile(), kHeader));
}
BENCHMARK(BM_FormatPlayerFile)->Unit(benchmark::kMillisecond);

// The safe write alone, of text made beforehand.
void BM_SafeWriteOnly(benchmark::State& state) {
    const std::string bytes = kelPlayerFile::format(profile(), kHeader);
    const std::u16string path = fromUtf8((folder() / "save2.vke").string());
    for (auto _ : state)
        if (!plat::saveFile(path, bytes)) state.SkipWithError("the save failed");
}
BENCHMARK(BM_SafeWriteOnly)->Unit(benchmark::kMillisecond);

void BM_PlainWriteAndSync(benchmark::State& state) {
    const std::string bytes = kelPlayerFile::format(profile(), kHeader);
    for (auto _ : state)
        if (!plainWrite(bytes)) state.SkipWithError("the write failed");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainWriteAndSync)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) ms[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;  // every benchmark here reports milliseconds
};

double msOf(const std::function<bool()>& step) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!step()) std::abort();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double save = reporter.ms["BM_SavePlayerFile"];
    const double plain = reporter.ms["BM_PlainWriteAndSync"];
    if (save > 0 && plain > 0)
        std::printf("player file of %d scenes, %zu bytes: save %.3f ms, plain write, syncs and rename %.3f ms, ratio %.2f "
                    "(one after the other: the shared disk's load falls on either; the figure is the next line's)\n",
                    kScenes, kelPlayerFile::format(profile(), kHeader).size(), save, plain, save / plain);
    // The disk is shared with whatever else runs: taken in turns, the two
    // meet the same load, and their medians give the steadier figure. Each
    // goes first in every other turn, so that neither always follows the
    // other's disk work.
    const std::string bytes = kelPlayerFile::format(profile(), kHeader);
    std::vector<double> saves, plains;
    for (int i = 0; i < 201; ++i) {
        if (i % 2) plains.push_back(msOf([&] { return plainWrite(bytes); }));
        saves.push_back(msOf(saveProfile));
        if (i % 2 == 0) plains.push_back(msOf([&] { return plainWrite(bytes); }));
    }
    std::printf("taken in turns, medians of %zu: save %.3f ms, plain write, syncs and rename %.3f ms, ratio %.2f (target <= 1.2)\n",
                saves.size(), median(saves), median(plains), median(saves) / median(plains));
    std::error_code ec;
    fs::remove_all(folder(), ec);
    return 0;
}
