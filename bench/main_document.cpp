// Loading and binding the sample main document ("envs.vke" in the built
// archive) as the game does it, against Expat alone parsing the same bytes
// with empty handlers. The display library is not loaded, so pictures are
// not decoded: the figure is the tree, its two reading passes and the
// binder. The figure to watch is the ratio (target: at most 3).
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/expat_only.h"
#include "engine/Utf.h"
#include "engine/gfvfs.h"
#include "engine/nblPath.h"
#include "platform/system/System.h"
#include "src/kelMirelune.h"

namespace {

using namespace kel;

std::string readEntry(const char16_t* name) {
    gfvfsHandlePtr h(gfvfsOpen(name, u"rb"));
    auto* p = static_cast<const char*>(gfvfsGetData(h.get()));
    return p ? std::string(p, static_cast<std::size_t>(gfvfsGetSize(h.get()))) : std::string();
}

using mirbench::expatOnly;

// The calling thread's processor time: what other programs on a shared
// machine take from it is left out (the load's helper threads are too).
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Loads and binds; the release that a next load would start with is left out of the time.
double bindOnce(kelMirelune& app, double& cpuMs) {
    const double c0 = threadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    app.bindMainDocument(u"envs.vke");
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    cpuMs = threadCpuMs() - c0;
    if (!app.mainDocument) std::abort();
    app.releaseMainDocument();
    return ms;
}

std::string& mainBytes() {
    static std::string bytes;
    return bytes;
}

// The font documents the main document's fonts read while it loads.
std::vector<std::string>& fontBytes() {
    static std::vector<std::string> fonts;
    return fonts;
}

bool expatOnMainAndFonts() {
    bool ok = expatOnly(mainBytes());
    for (const std::string& font : fontBytes()) ok = expatOnly(font) && ok;
    return ok;
}

void BM_ExpatAlone(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(expatOnly(mainBytes()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(mainBytes().size()));
}
BENCHMARK(BM_ExpatAlone)->Unit(benchmark::kMillisecond);

void BM_LoadAndBindMainDocument(benchmark::State& state) {
    kelMirelune app;
    for (auto _ : state) {
        app.bindMainDocument(u"envs.vke");
        if (!app.mainDocument) state.SkipWithError("the main document did not load");
        state.PauseTiming();
        app.releaseMainDocument();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(mainBytes().size()));
}
BENCHMARK(BM_LoadAndBindMainDocument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const char* binEnv = std::getenv("MIR_BIN_DIR");
    std::u16string bin = binEnv ? fromUtf8(std::string(binEnv) + "/") : nblGetDirectory(plat::executablePath());
    nblChangeDirectory(nblJoinPath(bin, u"data"));
    gfvfsMountArchive(u"archive", u"Mirelune.z");
    gfvfsSelect(u"archive");
    mainBytes() = readEntry(u"envs.vke");
    for (const auto& [name, entry] : gfvfsMountTable.mounts.at(u"archive")->entryIndex) {
        if (name.rfind(u"fonts/", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, u".xml") == 0)
            fontBytes().push_back(readEntry(name.c_str()));
    }
    if (mainBytes().empty()) {
        std::fprintf(stderr, "main_document: the sample archive has no envs.vke\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double expat = 1e300, expatWithFonts = 1e300, loaded = 1e300, bound = 1e300;
    double expatCpu = 1e300, boundCpu = 1e300;
    kelMirelune app;
    for (int i = 0; i < 15; ++i) {
        double c0 = threadCpuMs();
        auto t0 = std::chrono::steady_clock::now();
        if (!expatOnly(mainBytes())) std::abort();
        expat = std::min(expat, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        expatCpu = std::min(expatCpu, threadCpuMs() - c0);
        t0 = std::chrono::steady_clock::now();
        if (!expatOnMainAndFonts()) std::abort();
        expatWithFonts =
            std::min(expatWithFonts, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        t0 = std::chrono::steady_clock::now();
        std::unique_ptr<xuiDocument> document = app.loadDocument(u"envs.vke");
        loaded = std::min(loaded, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!document) std::abort();
        document.reset();
        double cpu = 0;
        bound = std::min(bound, bindOnce(app, cpu));
        boundCpu = std::min(boundCpu, cpu);
    }
    // The document's own load (its fonts and sounds included) and the binder's share of the whole.
    std::printf("main document, %zu bytes: expat %.3f ms, load %.3f ms, load and bind %.3f ms, ratio %.2f (target <= 3)\n",
                mainBytes().size(), expat, loaded, bound, bound / expat);
    std::printf("on the loading thread's processor clock: expat %.3f ms, load and bind %.3f ms, ratio %.2f\n",
                expatCpu, boundCpu, boundCpu / expatCpu);
    // Its fonts read documents of their own: Expat over those too, for comparison.
    std::printf("with the %zu font documents it reads: expat %.3f ms, ratio %.2f\n", fontBytes().size(), expatWithFonts,
                bound / expatWithFonts);
    app.shutdown();
    return 0;
}
