// Reading packed archive entries through the file system against decoding the
// same bytes with liblzma straight from memory, and the time to mount.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <lzma.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/gfvfs.h"
#include "tools/packer/mirpack.h"

namespace {

namespace fs = std::filesystem;

// Packs generated entries into a temporary archive once, then times reading them through the
// mounted file system, decoding the same stored bytes with liblzma, and mounting. The fixture's
// names, stored bytes and decoded sizes are parallel vectors, so index i means the same entry in
// each. main builds the fixture before the run starts, and the recorder gathers the times whose
// medians and ratio main prints at the end.
constexpr int kEntries = 3000;

struct Fixture {
    fs::path dir;
    std::u16string archivePath;
    std::vector<std::u16string> names;
    std::vector<std::vector<unsigned char>> packed;  // each entry's stored bytes
    std::vector<std::size_t> sizes;
    std::size_t totalBytes = 0;

    Fixture() {
        // mkdtemp replaces the X's in place, so it needs a writable string, and dir can take the
        // name only after the call.
        std::string tmpl = (fs::temp_directory_path() / "bench-archive-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        std::mt19937 rng(12345);
        static const char* words[] = {"<image ", "id=\"", "texture", "\" x=\"", "120", "\"/>\n", "label ", "font",
                                      "caption", "@title", "scene", "object", "0.75", "hidden", "clue", " "};
        std::vector<mirpack::Entry> entries;
        // The shift leaves the low eight bits zero, so the OR adds 0 to 255: a shift of 3 with 17
        // gives 2048 + 17 = 2065 bytes.
        for (int i = 0; i < kEntries; ++i) {
            // Sizes spread from 256 bytes to 32 KiB.
            const std::size_t size = std::size_t(256) << (rng() % 8) | rng() % 256;
            std::vector<unsigned char> bytes;
            bytes.reserve(size);
            if (i % 3 == 0) {  // picture-like: gradients with a little noise
                for (std::size_t k = 0; k < size; ++k) bytes.push_back(static_cast<unsigned char>(k / 64 + (rng() % 4)));
            } else {  // document-like text
                while (bytes.size() < size) {
                    // The modulus must match the number of words. No word is empty, so each turn
                    // adds at least one byte, and the last word is cut off at the size.
                    const char* w = words[rng() % 16];
                    while (*w && bytes.size() < size) bytes.push_back(static_cast<unsigned char>(*w++));
                }
            }
            char name[64];
            std::snprintf(name, sizeof name, "Folder%02d\\Entry%04d.xml", i % 17, i);
            entries.push_back({kel::fromUtf8(name), std::move(bytes), true});
        }
        std::vector<mirpack::Placed> placed;
        mirpack::Options options;
        options.level = 3;  // packing speed is not what is measured here
        const auto archive = mirpack::build(entries, options, &placed);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            names.push_back(entries[i].name);
            sizes.push_back(entries[i].bytes.size());
            // data is an offset from the archive's start and storedSize a length, so this slice is
            // the entry as the file holds it, header included, which is what decode expects.
            packed.emplace_back(archive.begin() + placed[i].data, archive.begin() + placed[i].data + placed[i].storedSize);
            totalBytes += entries[i].bytes.size();
        }
        archivePath = kel::fromUtf8((dir / "bench.z").string());
        mirpack::writeFile(dir / "bench.z", archive);
        std::printf("archive: %d packed entries, %zu bytes decoded, %zu bytes in the file\n", kEntries, totalBytes,
                    archive.size());
    }
    ~Fixture() { fs::remove_all(dir); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Mounting and building the paths stay outside the timed loop. The library may call this function
// several times, so it unmounts at the end and the next call can mount the name again.
void BM_ReadThroughFileSystem(benchmark::State& state) {
    Fixture& f = fixture();
    kel::gfvfsMountArchive(u"archive", f.archivePath);
    std::vector<std::u16string> paths;
    for (const auto& n : f.names) paths.push_back(u"archive:" + n);
    for (auto _ : state) {
        for (const auto& p : paths) {
            kel::gfvfsHandle* h = kel::gfvfsOpen(p.c_str(), u"rb");
            benchmark::DoNotOptimize(kel::gfvfsGetData(h));
            kel::gfvfsClose(h);
        }
    }
    kel::gfvfsUnmount(u"archive");
    state.SetBytesProcessed(state.iterations() * f.totalBytes);
}

// Expects at least 13 bytes: five of LZMA properties, eight that are skipped because the caller
// passes the decoded size, then the raw stream. out must have room for size bytes.
bool decode(const std::vector<unsigned char>& in, unsigned char* out, std::size_t size) {
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, in.data(), 5) != LZMA_OK) return false;
    lzma_stream s = LZMA_STREAM_INIT;
    const bool started = lzma_raw_decoder(&s, filters) == LZMA_OK;
    // The properties decoder allocated these options with malloc, as it was given no allocator.
    // They are needed only while the decoder is being set up, so they go whether or not that
    // worked.
    std::free(filters[0].options);
    if (!started) return false;
    s.next_in = in.data() + 13;
    s.avail_in = in.size() - 13;
    s.next_out = out;
    s.avail_out = size;
    lzma_ret ret = LZMA_OK;
    while (s.avail_out > 0 && ret == LZMA_OK) ret = lzma_code(&s, LZMA_FINISH);
    lzma_end(&s);
    // A full output buffer is the test of success, not the last return code: the loop stops once
    // size bytes are out, often before the decoder has reported the end of the stream.
    return s.avail_out == 0;
}

void BM_DecodeDirectly(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (std::size_t i = 0; i < f.packed.size(); ++i) {
            auto* out = static_cast<unsigned char*>(std::malloc(f.sizes[i]));
            if (!decode(f.packed[i], out, f.sizes[i])) state.SkipWithError("decode failed");
            benchmark::DoNotOptimize(out);
            std::free(out);
        }
    }
    state.SetBytesProcessed(state.iterations() * f.totalBytes);
}

// The unmount is timed too, since it puts back the state that the next mount starts from.
void BM_Mount(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        kel::gfvfsMountArchive(u"archive", f.archivePath);
        kel::gfvfsUnmount(u"archive");
    }
}

BENCHMARK(BM_ReadThroughFileSystem)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeDirectly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Mount)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's per-iteration time of every repetition (not the
// aggregate rows, which share its name) so the summary prints the medians.
class Recorder : public benchmark::ConsoleReporter {
public:
    // Keyed by the bare function name, without suffixes such as the minimum time, so main can look
    // runs up by the names used in BENCHMARK. Times are in the benchmark's own unit, milliseconds
    // for all three.
    std::map<std::string, std::vector<double>> runs;
    void ReportRuns(const std::vector<Run>& reported) override {
        for (const Run& r : reported)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                runs[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(reported);
    }
    // Gives 0 for a benchmark that did not run or failed, which main takes as nothing to print.
    // Sorts a copy; of four times it averages the second and third, of five it takes the third.
    double median(const std::string& name) const {
        auto at = runs.find(name);
        if (at == runs.end() || at->second.empty()) return 0;
        std::vector<double> t = at->second;
        std::sort(t.begin(), t.end());
        const std::size_t n = t.size();
        return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Built here so that packing the archive does not fall into the first benchmark's time.
    fixture();
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    // medians over the repetitions (--benchmark_repetitions=N)
    const double vfs = recorder.median("BM_ReadThroughFileSystem"), direct = recorder.median("BM_DecodeDirectly");
    if (vfs > 0 && direct > 0)
        std::printf("file system / direct decoding: %.3f (target at most 1.1)\n", vfs / direct);
    if (recorder.runs.count("BM_Mount"))
        std::printf("mount of %d entries: %.3f ms\n", kEntries, recorder.median("BM_Mount"));
    benchmark::Shutdown();
    return 0;
}
