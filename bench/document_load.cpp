// Loading a generated screen document of 5,000 elements into a node tree,
// against Expat alone parsing the same bytes with empty handlers. The
// figure to watch is the ratio (target: at most 4).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/expat_only.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"

namespace {

// Generates one XML document in memory and times two ways through it: Expat with empty handlers,
// and the engine's parser building a node tree. Both take the same cached string. The registered
// benchmarks report first; main then times both again by hand, keeping the best of 15 rounds each,
// and the printed ratio comes from those rounds alone.
constexpr int kElements = 5000;

// Resources first, then containers of widgets that refer to them by id,
// some forward (images read "tex" in the second pass).
std::string makeDocument() {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xui xmlns:mir=\"urn:mirelune\">\n";
    int count = 1;
    // Makes tex0 to tex199. The widgets below take their texture number modulo 200, so the two
    // figures have to change together.
    for (int i = 0; i < 200; ++i, ++count)
        s += "  <texture id=\"tex" + std::to_string(i) + "\" uri=\"pictures/t" + std::to_string(i) + ".png\"/>\n";
    s += "  <font id=\"font\" tex=\"tex0\" baseline=\"12\" spacing=\"1.1\" spacewidth=\"5\"/>\n";
    ++count;
    // Covers the printable characters 32 to 126. The quote, the ampersand and the less-than sign
    // would break the attribute, so x takes their place. Offsets go by nine: A, code 65, is i = 33
    // and gets 297.
    for (int i = 0; i < 95; ++i, ++count)
        s += "  <charinfo char=\"" + std::string(1, char(32 + i == '"' || 32 + i == '<' || 32 + i == '&' ? 'x' : 32 + i)) +
             "\" offset=\"" + std::to_string(i * 9) + "\" width=\"9\" xadj=\"0\" font=\"font\"/>\n";
    int c = 0;
    while (count < kElements - 1) {
        s += "  <container id=\"box" + std::to_string(c) + "\" x=\"" + std::to_string(c % 700) + "\" y=\"40\" flags=\"traverse update render events\">\n";
        ++count;
        // Stops at nine widgets or at the limit, whichever comes first. Of the 4,702 elements left
        // after the resources, 470 full containers take 4,700, and the last one holds a single
        // image.
        for (int k = 0; k < 9 && count < kElements - 1; ++k, ++count) {
            // k stays below ten, so c * 10 + k is different for each widget: container 12 and k =
            // 3 give 123.
            const std::string n = std::to_string(c * 10 + k);
            // Spreads the references over the textures: c = 30 and k = 4 give 214 % 200, so tex14.
            const std::string t = std::to_string((c * 7 + k) % 200);
            // With k from 0 to 8, a full container gets two each of image, label, button and
            // frame, and one checkbox.
            switch (k % 5) {
                case 0:
                    s += "    <image id=\"img" + n + "\" x=\"" + std::to_string(k * 20) + "\" y=\"10\" tex=\"tex" + t +
                         "\" framew=\"32\" frameh=\"32\" framedur=\"0.1\" playtype=\"repeat\" playcount=\"infinite\"/>\n";
                    break;
                case 1:
                    s += "    <label id=\"lab" + n + "\" x=\"10\" y=\"20\" w=\"200\" h=\"20\" caption=\"Caption " + n +
                         "\" font=\"font\" halign=\"center\" valign=\"middle\" textalpha=\"0.1\"/>\n";
                    break;
                case 2:
                    s += "    <button id=\"btn" + n + "\" x=\"5\" y=\"5\" texnormal=\"tex" + t + "\" texhover=\"tex" + t +
                         "\" texpushed=\"tex" + t + "\" caption=\"OK\" font=\"font\"/>\n";
                    break;
                case 3:
                    s += "    <frame id=\"frm" + n + "\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" color=\"rgba(0, 0, 0, 128)\"/>\n";
                    break;
                default:
                    s += "    <checkbox id=\"chk" + n + "\" x=\"1\" y=\"2\" texoff=\"tex" + t + "\" texon=\"tex" + t +
                         "\" hw=\"16\" hh=\"16\"/>\n";
                    break;
            }
        }
        s += "  </container>\n";
        ++c;
    }
    s += "</xui>\n";
    return s;
}

const std::string& document() {
    static const std::string doc = makeDocument();
    return doc;
}

using mirbench::expatOnly;

// The tree is handed back so that deleting it stays out of the load's time.
std::unique_ptr<kel::xuiDocument> loadTree(const std::string& bytes) {
    // A new parser for each load, so setting it up and adding the extension count towards the load
    // time. The returned tree outlives the parser.
    kel::xuiXMLParser parser;
    parser.addExtension(std::make_unique<kel::xuicmnXMLExtension>());
    return parser.loadDocumentFromMemory(bytes.data(), bytes.size());
}

void BM_ExpatAlone(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(expatOnly(document()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document().size()));
}
BENCHMARK(BM_ExpatAlone)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<kel::xuiDocument> doc = loadTree(document());
        if (!doc) state.SkipWithError("the document did not load");
        // Deleting the tree happens with the clock stopped, so the figure covers building it only.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document().size()));
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

// The best of several rounds; whatever f returns is dropped after the clock stops.
template <class F>
double bestMs(F&& f, int rounds) {
    // Larger than any real time, so the first round always replaces it.
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        // Held in a variable so that its destructor runs at the end of the round, after the clock
        // was read.
        auto result = f();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Works for Expat's bool and for the tree's pointer alike. A failed parse ends the
        // program, as its short time would otherwise pass for the best.
        if (!result) std::abort();
        if (ms < best) best = ms;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Fetched before the rounds, so generating the text cannot fall into either time.
    const std::string& doc = document();
    const double expat = bestMs([&] { return expatOnly(doc); }, 15);
    const double tree = bestMs([&] { return loadTree(doc); }, 15);
    std::printf("document of %d elements, %zu bytes: expat %.3f ms, load %.3f ms, ratio %.2f (target <= 4)\n",
                kElements, doc.size(), expat, tree, tree / expat);
    return 0;
}
