// The Font tool's mask of a long text (a pangram repeated to 360 glyphs, about half of them beside
// the picture) with its glyph outlines kept from one build to the next, against the fetching of
// the same 360 outlines from the font alone, which is what each build (and each key's preview)
// would cost on top without the kept outlines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/app_reset.h"
#include "areas/font_tool.h"
#include "areas/glyph_cache.h"
#include "areas/state.h"
#include "core/image.h"
#include "platform/font.h"

namespace {
constexpr int32_t kWidth = 2000;
constexpr int32_t kHeight = 400;

std::string long_text() {
    std::string s;
    while (s.size() < 360) s += "The quick brown fox jumps over the lazy dog. ";
    return s.substr(0, 360);
}

void BM_FontMaskOutlinesKept(benchmark::State& state) {
    app_state_reset();
    Image* image = alloc_image(kWidth, kHeight, "bench");
    unlock_image(image);
    areas.fontLogFont.face = "DejaVu Sans";
    areas.Rot = 10.0f;
    areas.Mag = {1.5f, 2.0f};
    const std::string text = long_text();
    glyph_cache_clear();
    for (auto _ : state) {
        benchmark::DoNotOptimize(font_build_mask(image, 10, 300, text.c_str()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    free_image(image);
    glyph_cache_clear();
    app_state_reset();
}
BENCHMARK(BM_FontMaskOutlinesKept)->Unit(benchmark::kMillisecond);

void BM_OutlinesAskedFromTheFont(benchmark::State& state) {
    app_state_reset();
    areas.fontLogFont.face = "DejaVu Sans";
    areas.Rot = 10.0f;
    areas.Mag = {1.5f, 2.0f};
    const std::string text = long_text();
    const plat::Hfont font = plat::create_font(areas.fontLogFont);
    const plat::GlyphMatrix matrix = glyph_matrix_of(font_transform());
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        for (char c : text) {
            plat::GlyphMetrics metrics;
            const int64_t size = plat::glyph_outline_native(font, uint8_t(c), matrix, metrics, nullptr, 0);
            bytes.resize(size_t(size));
            benchmark::DoNotOptimize(plat::glyph_outline_native(font, uint8_t(c), matrix, metrics, bytes.data(), bytes.size()));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    plat::delete_font(font);
    app_state_reset();
}
BENCHMARK(BM_OutlinesAskedFromTheFont)->Unit(benchmark::kMillisecond);
}  // namespace
