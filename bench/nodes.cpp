// Cost of growing a dirty list, and of the per-frame update and invalidation
// walks over a large tree where nothing changed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <random>
#include <vector>

#include "engine/xuiContainer.h"
#include "engine/xuiDocument.h"
#include "engine/xuiInvalidateTraversal.h"
#include "engine/xuiRect.h"
#include "engine/xuiUpdateTraversal.h"

namespace {

using namespace kel;

// Small rectangles anywhere on the screen.
std::vector<xuiRect> randomRects(int n) {
    // The fixed seed gives the same rectangles on each run of one build, so timings from different
    // runs can be compared.
    std::mt19937 rng(12345);
    // These ranges place the corner, not the whole rectangle: a corner on the last column with a
    // size of 64 reaches past the screen's edge.
    std::uniform_int_distribution<int> x(0, xuiScreenWidth - 1), y(0, xuiScreenHeight - 1), size(1, 64);
    std::vector<xuiRect> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.emplace_back(x(rng), y(rng), size(rng), size(rng));
    return out;
}

// Larger rectangles piled on one area, each overlapping many before it.
std::vector<xuiRect> overlappingRects(int n) {
    std::mt19937 rng(54321);
    // Corners fall in 300 to 420 by 200 to 320 and sides are 40 to 160, so everything lies between
    // 300 and 580 across and 200 and 480 down, however many are asked for.
    std::uniform_int_distribution<int> offset(0, 120), size(40, 160);
    std::vector<xuiRect> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.emplace_back(300 + offset(rng), 200 + offset(rng), size(rng), size(rng));
    return out;
}

// Times the building of a whole list from the given rectangles and turns the list's own tallies
// into averages per added rectangle. The rectangles are made by the caller before the timed loop,
// so generating them costs nothing here. They must not be empty, since the averages divide by
// their number.
void addAll(benchmark::State& state, const std::vector<xuiRect>& rects) {
    std::size_t finalSize = 0;
    xuiRectList::Steps steps;
    for (auto _ : state) {
        // A new list for each pass makes each one grow from empty; its construction and
        // destruction are part of the measured time.
        xuiRectList list;
        for (const xuiRect& r : rects) list.add(r);
        finalSize = list.size();
        // Overwritten on each pass, so the counters below describe the last pass alone and are not
        // summed over the iterations.
        steps = list.steps();
        benchmark::DoNotOptimize(list);
    }
    const double n = double(rects.size());
    state.counters["searches"] = double(steps.searches) / n;
    state.counters["cuts"] = double(steps.cuts) / n;
    state.counters["merges"] = double(steps.merges) / n;
    state.counters["removals"] = double(steps.removals) / n;
    state.counters["steps"] = double(steps.total()) / n;
    state.counters["looks"] = double(steps.looks) / n;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rects.size()));
    state.counters["list_size"] = static_cast<double>(finalSize);
    // The flags multiply the count by the iterations, divide by the elapsed time and invert the
    // result, which leaves seconds per add. With 1000 rectangles and 50 us a pass, that is 20
    // million adds a second, inverted to 5e-8 s, which main prints as 0.050 us.
    state.counters["per_add"] = benchmark::Counter(static_cast<double>(rects.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_DirtyAddRandom(benchmark::State& state) { addAll(state, randomRects(static_cast<int>(state.range(0)))); }
void BM_DirtyAddOverlapping(benchmark::State& state) {
    addAll(state, overlappingRects(static_cast<int>(state.range(0))));
}
// The three sizes become part of the run names, such as "BM_DirtyAddRandom/100", and main looks
// the results up by those names. A size changed here must be changed there too.
BENCHMARK(BM_DirtyAddRandom)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirtyAddOverlapping)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame of the sample game's search scene, as it gave its rectangles to
// the main dirty list (recorded by bench/record/dirty_frame.cpp).
const std::vector<xuiRect>& recordedFrame() {
    static const std::vector<xuiRect> rects = {
#include "bench/dirty_frame.inc"
    };
    return rects;
}
void BM_DirtyAddFrame(benchmark::State& state) { addAll(state, recordedFrame()); }
BENCHMARK(BM_DirtyAddFrame)->Unit(benchmark::kMicrosecond);

// A document of 10 panel containers, each holding 10 box containers of 99 controls:
// 10 + 100 + 9900 = 10,010 nodes below the document.
int buildTree(xuiDocument& doc) {
    int nodes = 0;
    for (int p = 0; p < 10; ++p) {
        auto panel = std::make_unique<xuiContainer>();
        panel->setRect(p * 100, 0, 100, 768, false);
        ++nodes;
        for (int s = 0; s < 10; ++s) {
            auto box = std::make_unique<xuiContainer>();
            box->setRect(0, s * 70, 100, 70, false);
            ++nodes;
            for (int c = 0; c < 99; ++c) {
                auto control = std::make_unique<xuiControl>();
                // Cells of 10 by 7 in ten columns: control 98 lands at 80, 63, and the last cell
                // of the tenth row stays empty.
                control->setRect(c % 10 * 10, c / 10 * 7, 10, 7, false);
                box->addChild(std::move(control));
                ++nodes;
            }
            // The box is handed over only once it is filled, because the move leaves this pointer
            // null.
            panel->addChild(std::move(box));
        }
        doc.addChild(std::move(panel));
    }
    return nodes;
}

void BM_UpdateAndInvalidateIdleTree(benchmark::State& state) {
    xuiDocument doc;
    const int nodes = buildTree(doc);
    // Whatever building the tree marked dirty is dropped here, so that the loop starts from a tree
    // with nothing pending.
    doc.clearDirtyRects();
    for (auto _ : state) {
        xuiUpdateTraversal(0.033f).traverse(&doc);
        xuiInvalidateTraversal().traverse(&doc);
        // Reading the result keeps the compiler from discarding the walks as unused work.
        benchmark::DoNotOptimize(doc.hasDirtyRects());
    }
    state.counters["nodes"] = nodes;
    // Seconds per node, by the same inverted rate as per_add; the document itself is not in the
    // count.
    state.counters["per_node"] = benchmark::Counter(static_cast<double>(nodes),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateAndInvalidateIdleTree)->Unit(benchmark::kMicrosecond);

// Keeps each dirty-list run's cost per insertion and its steps per insertion for the summary.
class Recorder : public benchmark::ConsoleReporter {
public:
    // In seconds, keyed by the full run name; main scales them to microseconds or nanoseconds.
    std::map<std::string, double> perAdd;
    std::map<std::string, benchmark::UserCounters> counters;
    // A later run with the same name replaces the earlier one. The idle tree has no per_add, so it
    // enters only the counters map.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const auto it = r.counters.find("per_add");
            if (it != r.counters.end()) perAdd[r.benchmark_name()] = it->second.value;
            counters[r.benchmark_name()] = r.counters;
        }
        // The base class still prints the usual console table; without this call only the summary
        // would appear.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    std::printf("\n%-26s %12s %12s %12s %16s\n", "dirty list, per add (us)", "100", "1000", "10000",
                "10000 / 100");
    for (const char* kind : {"BM_DirtyAddRandom", "BM_DirtyAddOverlapping"}) {
        // A run left out by a command-line filter has no entry and shows as 0, and the ratio below
        // then avoids dividing by it.
        auto at = [&](int n) {
            const auto it = recorder.perAdd.find(std::string(kind) + "/" + std::to_string(n));
            return it == recorder.perAdd.end() ? 0.0 : it->second * 1e6;
        };
        // Adding 3 skips the "BM_" prefix. The last column compares the cost of one add in a run a
        // hundred times larger.
        std::printf("%-26s %12.3f %12.3f %12.3f %16.2f  (target at most 25)\n", kind + 3, at(100), at(1000),
                    at(10000), at(100) > 0 ? at(10000) / at(100) : 0.0);
    }
    {
        const auto it = recorder.perAdd.find("BM_DirtyAddFrame");
        const auto c = recorder.counters.find("BM_DirtyAddFrame");
        if (it != recorder.perAdd.end() && c != recorder.counters.end()) {
            const double steps = c->second["steps"].value;
            std::printf("recorded frame of %zu: per add %.3f us, steps per add %.2f, per step %.2f ns, "
                        "blocks tested per step %.2f, list of %.0f\n",
                        recordedFrame().size(), it->second * 1e6, steps, steps > 0 ? it->second * 1e9 / steps : 0.0,
                        steps > 0 ? c->second["looks"].value / steps : 0.0, c->second["list_size"].value);
        }
    }
    // The steps the list's rules take per add (searches, pieces cut, merges,
    // removals, counted by the list) and the cost of one step.
    std::printf("\n%-26s %12s %12s %12s %16s\n", "dirty list, per step (ns)", "100", "1000", "10000",
                "10000 / 100");
    for (const char* kind : {"BM_DirtyAddRandom", "BM_DirtyAddOverlapping"}) {
        auto count = [&](int n, const char* name) {
            const auto it = recorder.counters.find(std::string(kind) + "/" + std::to_string(n));
            if (it == recorder.counters.end()) return 0.0;
            const auto c = it->second.find(name);
            return c == it->second.end() ? 0.0 : c->second.value;
        };
        // Time per add over steps per add: 0.05 us and 10 steps give 5 ns a step. This separates
        // the price of a step from the growth in their number.
        auto perStep = [&](int n) {
            const auto it = recorder.perAdd.find(std::string(kind) + "/" + std::to_string(n));
            const double steps = count(n, "steps");
            return it == recorder.perAdd.end() || steps <= 0 ? 0.0 : it->second * 1e9 / steps;
        };
        std::printf("%-26s %12.2f %12.2f %12.2f %16.2f  (target at most 2)\n", kind + 3, perStep(100), perStep(1000),
                    perStep(10000), perStep(100) > 0 ? perStep(10000) / perStep(100) : 0.0);
        // Both looks and steps were already divided by the number of rectangles, so their quotient
        // is blocks tested per step.
        for (int n : {100, 1000, 10000})
            std::printf("  %6d: steps per add %.2f (searches %.2f, pieces cut %.2f, merges %.2f, removals %.2f); "
                        "blocks of eight tested per step %.2f\n",
                        n, count(n, "steps"), count(n, "searches"), count(n, "cuts"), count(n, "merges"),
                        count(n, "removals"), count(n, "steps") > 0 ? count(n, "looks") / count(n, "steps") : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
