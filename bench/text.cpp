// Drawing one 40-character line of text against one blit of the same area:
// a fresh line is one blit per glyph plus the pen arithmetic and table
// look-ups; a label whose caption and font are unchanged draws it again from
// the picture it kept (target: at most 2 blits).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench/least_time_recorder.h"
#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "engine/xuiFont.h"
#include "engine/xuiLabel.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"

using namespace kel;

namespace {

const std::u16string kLine = u"The quick brown fox jumps over a lazy do";  // 40 characters
static_assert(sizeof(u"The quick brown fox jumps over a lazy do") / sizeof(char16_t) == 41);

std::string binDir() {
    if (const char* env = std::getenv("MIR_BIN_DIR")) return env;
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string exe(buf, std::size_t(n));
    return exe.substr(0, exe.find_last_of('/'));
}

struct Scene {
    std::unique_ptr<xuiTexture> screen;
    std::unique_ptr<xuiTexture> glyphs;
    std::unique_ptr<xuiTexture> block;  // the line's area as one picture
    xuiFont font;
    std::unique_ptr<xuiRenderContext> rc;
    bool real = false;  // a font made by the font builder
    bool ok = false;
};

Scene& scene() {
    static Scene s;
    return s;
}

// A font from the font builder when it runs; a synthetic one otherwise.
void makeFont(Scene& s, const std::string& bin) {
    char pattern[] = "/tmp/bench_text.XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir) {
        const std::string cmd = "'" + bin + "/fontbuilder' /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 20 ffffff '" +
                                dir + "/f.png' '" + dir + "/f.xml' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0 && chdir(dir) == 0) {
            gfvfsMountDirectory(u"bench");
            s.glyphs = std::make_unique<xuiTexture>(gfLoadTexture(u"bench:f.png"));
            s.real = s.glyphs->getTexture() && s.font.loadFromDocument(fromUtf8(std::string(dir) + "/f.xml"));
        }
    }
    if (!s.real) {
        s.glyphs = std::make_unique<xuiTexture>(gfCreateTexture(96 * 10, 20));
        for (char16_t c = 33; c < 127; ++c) {
            xuiCharInfo info;
            info.character = c;
            info.offset = (c - 33) * 10;
            info.width = 10;
            s.font.addCharInfo(info);
        }
        s.font.setSpaceWidth(6);
    }
    s.font.setTexture(s.glyphs.get());
}

bool setUp() {
    Scene& s = scene();
    if (s.ok) return true;
    const std::string bin = binDir();
    try {
        gfLoadLibraryFrom(bin + "/libgf.so");
    } catch (...) {
        std::fprintf(stderr, "bench_text: no display library in %s\n", bin.c_str());
        return false;
    }
    if (!gfInitialize()) return false;
    gfEnable(gfStateDefaults);
    // The display's own surface, the target of every frame's redraw.
    if (!gfOpenDisplay()) return false;
    s.screen = std::make_unique<xuiTexture>(gfGetRenderTarget());
    if (!s.screen->getTexture()) return false;
    makeFont(s, bin);
    s.rc = std::make_unique<xuiRenderContext>(s.screen.get());
    s.rc->clearRect(xuiRect(0, 0, 1024, 768), xuiPackColour(20, 30, 40, 255));
    s.rc->setClipRect(xuiRect(0, 0, 1024, 768));
    s.rc->setFont(&s.font);
    s.rc->setTextVAlign(3);
    const std::int32_t w = s.rc->textWidth(kLine);
    s.block = std::make_unique<xuiTexture>(gfCreateTexture(w, s.font.textureHeight()));
    if (!s.block->getTexture()) return false;
    // A picture of the line's size, half transparent like anti-aliased glyphs.
    xuiRenderContext blockRc(s.block.get());
    blockRc.clearRect(xuiRect(0, 0, w, s.font.textureHeight()), xuiPackColour(200, 180, 40, 128));
    s.ok = true;
    return s.ok;
}

void BM_Text40(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no display library");
        return;
    }
    Scene& s = scene();
    for (auto _ : state) s.rc->drawText(kLine, 10, 100);
    state.counters["width"] = s.rc->textWidth(kLine);
    state.counters["height"] = s.font.textureHeight();
}
BENCHMARK(BM_Text40);

// A label with the line as its caption, redrawn as a frame redraws it.
void BM_Label40(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no display library");
        return;
    }
    Scene& s = scene();
    xuiLabel label;
    label.setFont(&s.font);
    label.setVAlign(xuiVAlign::Top);
    label.setText(kLine);
    label.setRect(10, 100, s.rc->textWidth(kLine), s.font.textureHeight(), false);
    // the picture is made on the second draw
    label.render(*s.rc);
    label.render(*s.rc);
    if (!label.textPicture().drewFromPicture()) {
        state.SkipWithError("the label kept no picture");
        return;
    }
    for (auto _ : state) label.render(*s.rc);
}
BENCHMARK(BM_Label40);

// The label's caption changes, then stays: one fresh draw and the draw that makes the picture.
void BM_LabelChanged(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no display library");
        return;
    }
    Scene& s = scene();
    xuiLabel label;
    label.setFont(&s.font);
    label.setVAlign(xuiVAlign::Top);
    label.setRect(10, 100, s.rc->textWidth(kLine), s.font.textureHeight(), false);
    const std::u16string other = kLine.substr(1) + u"g";
    bool flip = false;
    for (auto _ : state) {
        label.setText((flip = !flip) ? kLine : other);
        label.render(*s.rc);
        label.render(*s.rc);
    }
}
BENCHMARK(BM_LabelChanged);

void BM_BlitSameArea(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no display library");
        return;
    }
    Scene& s = scene();
    const xuiRect src(0, 0, s.block->width(), s.block->height());
    for (auto _ : state) s.rc->blit(src, s.block.get(), 10, 100);
}
BENCHMARK(BM_BlitSameArea);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    mirbench::LeastTimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const auto& t = recorder.seconds;
    auto text = t.find("BM_Text40"), label = t.find("BM_Label40"), blit = t.find("BM_BlitSameArea");
    const char* kind = scene().real ? "font builder" : "synthetic";
    if (blit != t.end() && blit->second > 0) {
        if (text != t.end())
            std::printf("40-character line (%s font), drawn fresh, costs %.2f blits of the same area\n", kind,
                        text->second / blit->second);
        auto changed = t.find("BM_LabelChanged");
        if (changed != t.end())
            std::printf("a changed caption's fresh draw and the draw that makes its picture cost %.2f blits\n",
                        changed->second / blit->second);
        if (label != t.end())
            std::printf("40-character label (%s font), redrawn unchanged, costs %.2f blits of the same area (target at most 2)\n",
                        kind, label->second / blit->second);
    }
    benchmark::Shutdown();
    return 0;
}
