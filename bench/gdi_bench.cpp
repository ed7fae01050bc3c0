// The display path's hot spot: a 1024 x 768 24-bit DIB drawn into a surface, straight, scaled,
// and set into a bitmap then blitted as a view paints.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi_internal.h"

using namespace plat;

namespace {

constexpr int32_t kW = 1024, kH = 768;

// The source picture lives in plain memory as a header and its bits, while dc draws into target.
// There is no destructor: the handles stay behind when a Scene ends, and the next one starts with
// gdi_reset().
struct Scene {
    std::vector<uint8_t> info = std::vector<uint8_t>(kDibHeaderBytes);
    std::vector<uint8_t> bits;
    Hdc dc = 0;
    Hbitmap target = 0;

    Scene(int32_t tw, int32_t th) {
        gdi_reset();
        DibHeader h;
        h.width = kW;
        h.height = kH;
        h.bit_count = 24;
        dib_write_header(h, info.data());
        // A row is 1024 * 3 = 3072 bytes, already a multiple of four, so it needs no padding.
        bits.resize(size_t(dib_stride(kW, 24) * kH));
        uint32_t s = 1;
        // A linear congruential generator with a fixed seed gives the same noise in every run.
        // Unsigned arithmetic wraps at 32 bits; bits 16 to 23 become the byte, so the first is
        // 2745024 >> 16 = 41 and the second 35.
        for (uint8_t& b : bits) b = uint8_t((s = s * 214013u + 2531011u) >> 16);
        target = create_compatible_bitmap(0, tw, th);
        dc = create_compatible_dc(0);
        // From here on, whatever is drawn on dc lands in target.
        select_object(dc, target);
    }
};

void BM_StretchDibOneToOne(benchmark::State& state) {
    Scene sc(kW, kH);
    for (auto _ : state) {
        benchmark::DoNotOptimize(stretch_dib_bits(sc.dc, 0, 0, kW, kH, 0, 0, kW, kH, sc.bits.data(),
                                                  sc.bits.size(), sc.info.data(), sc.info.size(),
                                                  DIB_RGB_COLORS, SRCCOPY));
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_StretchDibOneToOne)->Unit(benchmark::kMillisecond);

void BM_StretchDibScaled(benchmark::State& state) {
    // The height keeps the source's 4:3 shape: 640 gives 480, a reduction, and 1600 gives 1200, an
    // enlargement.
    const int32_t tw = int32_t(state.range(0)), th = tw * 3 / 4;
    Scene sc(tw, th);
    for (auto _ : state) {
        benchmark::DoNotOptimize(stretch_dib_bits(sc.dc, 0, 0, tw, th, 0, 0, kW, kH, sc.bits.data(),
                                                  sc.bits.size(), sc.info.data(), sc.info.size(),
                                                  DIB_RGB_COLORS, SRCCOPY));
    }
    // Items are destination pixels, not source pixels, so the rates of both sizes are per pixel
    // drawn.
    state.SetItemsProcessed(state.iterations() * tw * th);
}
BENCHMARK(BM_StretchDibScaled)->Arg(640)->Arg(1600)->Unit(benchmark::kMillisecond);

// A view's paint: the DIB's bits set into a cached bitmap, then the bitmap blitted.
void BM_SetDibBitsThenBlit(benchmark::State& state) {
    Scene sc(kW, kH);
    const Hbitmap cache = create_compatible_bitmap(sc.dc, kW, kH);
    // bit_blt reads from a device context, not from a bitmap, so the cache needs one of its own to
    // be selected into.
    const Hdc mem = create_compatible_dc(sc.dc);
    select_object(mem, cache);
    for (auto _ : state) {
        // All 768 rows are set again in each iteration, so the time covers both steps and not just
        // the blit of a ready cache.
        set_dib_bits(sc.dc, cache, 0, kH, sc.bits.data(), sc.bits.size(), sc.info.data(), sc.info.size(),
                     DIB_RGB_COLORS);
        benchmark::DoNotOptimize(bit_blt(sc.dc, 0, 0, kW, kH, mem, 0, 0, SRCCOPY));
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_SetDibBitsThenBlit)->Unit(benchmark::kMillisecond);

}  // namespace
