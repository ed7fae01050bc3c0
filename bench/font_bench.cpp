// The Font tool's mask of a long text (a pangram repeated to 360 glyphs, about half of them beside
// the picture) with its glyph outlines kept from one build to the next, against the fetching of
// the same 360 outlines from the font alone, which is what each build (and each key's preview)
// would cost on top without the kept outlines; and the preview of a full text (4095 glyphs) that
// every key typed into it draws again, in a view of the program started on the headless presenter.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <filesystem>
#include <unistd.h>

#include "app/app_reset.h"
#include "app/startup.h"
#include "app/state.h"
#include "display/image_list.h"
#include "display/state.h"
#include "platform/headless/test_api.h"
#include "platform/window.h"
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

void BM_PreviewOfAFullText(benchmark::State& state) {
    plat::headless::start();
    app_state_reset();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zolt_font_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    app.settingsFilePath = (dir / "TOLVAR.ini").string();
    // Without the services the preview's wait for its paint never ends.
    app_install_services();
    if (app_register_classes() == 0 || app_init(plat::SW_SHOWNORMAL) != 1) {
        state.SkipWithError("the program did not start");
        return;
    }
    Image* image = alloc_image(1200, 900, "bench");
    unlock_image(image);
    image_list_add_and_show(image);
    plat::headless::run_until_idle();
    areas.fontLogFont.face = "DejaVu Sans";
    std::string text;
    while (text.size() < size_t(kFontTextChars)) text += "The quick brown fox jumps over the lazy dog. ";
    text.resize(size_t(kFontTextChars));
    for (auto _ : state) benchmark::DoNotOptimize(font_draw_preview(0, image, 5, 60, text.c_str()));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    app_state_reset();
    plat::headless::stop();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreviewOfAFullText)->Unit(benchmark::kMillisecond);
}  // namespace
