// Decoding and encoding the same 4000 x 3000 LZW RGB file with our reader and writer and with
// libtiff, in the same run (x_libtiff: ours over libtiff's strip decoding; reading takes the noisy
// photograph-like picture, argument 0, and a smooth one without noise, argument 1; also on one
// thread); and the uncompressed writer against a plain write of its bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tiffio.h>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "bench/copy_baseline.h"
#include "bench/ratio.h"
#include "core/image.h"
#include "core/parallel_rows.h"
#include "formats/tiff.h"
#include "platform/headless/test_api.h"

namespace {

// The process id in the name keeps two runs at the same time from sharing a file. This gives the
// name alone; the file exists once picture() has run.
const std::string& path() {
    static const std::string p = "/tmp/zolt_tiff_bench_" + std::to_string(getpid()) + ".tif";
    return p;
}

// A picture that compresses as photographs do: smooth shades with a little noise.
Image* picture() {
    // Built on the first call and kept for the whole process, so callers share it and must not
    // free it. The platform start and the state reset come before the allocation and run once here
    // for all benchmarks of the file.
    static Image* image = [] {
        plat::headless::start();
        app_state_reset();
        TIFFSetWarningHandler(nullptr);
        Image* im = alloc_image(kBenchWidth, kBenchHeight, "bench");
        lock_image(im);
        // A fixed start value gives the same noise, and so the same compressed file, in each run.
        uint32_t seed = 1;
        for (int32_t y = 0; y < kBenchHeight; ++y)
            for (int32_t x = 0; x < kBenchWidth; ++x) {
                uint8_t* p = image_pixel(im, x, y);
                // Unsigned arithmetic wraps at 32 bits by definition. The first step gives 1 *
                // 214013 + 2531011 = 2745024; shifted right by 16 that is 41, and 41 & 7 makes n =
                // 1.
                seed = seed * 214013 + 2531011;
                // Bits 16 to 18 are taken because the lowest bits of such a generator repeat after
                // a few steps.
                const int32_t n = int32_t((seed >> 16) & 7);
                p[0] = uint8_t(x / 16 + n), p[1] = uint8_t(y / 12 + n), p[2] = uint8_t((x + y) / 28 + (n >> 1));
            }
        unlock_image(im);
        // Both readers decode this file, so they are timed on the strips our own writer lays out.
        write_tiff(im, path().c_str(), 1);
        // path() has built its static string by now, so this handler, registered later, runs
        // before that string is destroyed.
        std::atexit([] { std::remove(path().c_str()); });
        return im;
    }();
    return image;
}

// Smooth shades only, written once as an LZW file beside the noisy one.
const std::string& smooth_path() {
    static const std::string p = [] {
        const std::string name = path() + ".smooth.tif";
        Image* im = alloc_image(kBenchWidth, kBenchHeight, "smooth");
        lock_image(im);
        for (int32_t y = 0; y < kBenchHeight; ++y)
            for (int32_t x = 0; x < kBenchWidth; ++x) {
                uint8_t* px = image_pixel(im, x, y);
                // At 4000 x 3000 the largest shades are 3999 / 16, 2999 / 12 and 6998 / 28, each
                // 249, so no channel wraps round inside the picture.
                px[0] = uint8_t(x / 16), px[1] = uint8_t(y / 12), px[2] = uint8_t((x + y) / 28);
            }
        unlock_image(im);
        write_tiff(im, name.c_str(), 1);
        // The readers need just the file, so the pixels can go, unlike those of picture(), which
        // the write benchmarks use again.
        free_image(im);
        return name;
    }();
    return p;
}
const std::string& read_path(int which) {
    // Needed for the smooth file too: this call starts the platform and resets the state before
    // anything else is allocated.
    picture();
    if (which == 0) return path();
    static const bool removed = [] { return std::atexit([] { std::remove(smooth_path().c_str()); }) == 0; }();
    (void)removed;
    return smooth_path();
}

// The picture's red, green and blue bytes, as libtiff is given them.
const std::vector<uint8_t>& rgb() {
    static const std::vector<uint8_t> bytes = [] {
        Image* im = picture();
        std::vector<uint8_t> b(size_t(kBenchWidth) * kBenchHeight * 3);
        lock_image(im);
        // Drops the fourth byte of each pixel: pixel 2 moves from bytes 8 to 10 of the image to
        // bytes 6 to 8 here.
        for (size_t i = 0; i < size_t(kBenchWidth) * kBenchHeight; ++i)
            for (int c = 0; c < 3; ++c) b[i * 3 + c] = im->pixels[i * 4 + c];
        unlock_image(im);
        return b;
    }();
    return bytes;
}

// Three bytes a pixel, 36,000,000 at 4000 x 3000. The RGBA readers count the same figure, so the
// throughputs compare directly.
int64_t pixel_bytes() { return int64_t(kBenchWidth) * kBenchHeight * 3; }

// libtiff decodes the strips into one buffer of RGB bytes.
void BM_LibtiffReadLzw(benchmark::State& state) {
    // Fetched ahead of the clock and the loop, since the first call may have to make and write the
    // picture.
    const std::string& file = read_path(int(state.range(0)));
    std::vector<uint8_t> out(static_cast<size_t>(pixel_bytes()));
    const IterationClock clock;
    for (auto _ : state) {
        TIFF* t = TIFFOpen(file.c_str(), "r");
        const tstrip_t strips = TIFFNumberOfStrips(t);
        const tmsize_t stripSize = TIFFStripSize(t);
        uint8_t* at = out.data();
        for (tstrip_t s = 0; s < strips; ++s) {
            // The size is capped by the room left in the buffer. The result is the number of bytes
            // decoded, or -1 on failure, in which case the next strip lands in the same place.
            const tmsize_t n = TIFFReadEncodedStrip(t, s, at, std::min<tmsize_t>(stripSize, out.data() + out.size() - at));
            if (n > 0) at += n;
        }
        TIFFClose(t);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // BM_ReadTiffLzw and its one-thread twin build this same label to name their baseline, so the
    // texts must change together.
    clock.stop(state, "libtiff strips" + std::to_string(state.range(0)));
    state.SetBytesProcessed(int64_t(state.iterations()) * pixel_bytes());
}
BENCHMARK(BM_LibtiffReadLzw)->ArgName("smooth")->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ReadTiffLzw(benchmark::State& state) {
    const std::string& file = read_path(int(state.range(0)));
    const IterationClock clock;
    for (auto _ : state) {
        // Opening the file and freeing the image are timed as well, as TIFFOpen and TIFFClose are
        // in the libtiff loop.
        Image* im = read_tiff(std::fopen(file.c_str(), "rb"));
        benchmark::DoNotOptimize(im);
        free_image(im);
    }
    const std::string n = std::to_string(state.range(0));
    clock.stop_and_compare(state, "read" + n, "libtiff strips" + n, "x_libtiff");
    state.SetBytesProcessed(int64_t(state.iterations()) * pixel_bytes());
}
BENCHMARK(BM_ReadTiffLzw)->ArgName("smooth")->Arg(0)->Unit(benchmark::kMillisecond);

// The same on the calling thread alone (x_libtiff against the libtiff run before it).
void BM_ReadTiffLzwOneThread(benchmark::State& state) {
    const std::string& file = read_path(int(state.range(0)));
    parallel_rows_set_threads(1);
    const IterationClock clock;
    for (auto _ : state) {
        Image* im = read_tiff(std::fopen(file.c_str(), "rb"));
        benchmark::DoNotOptimize(im);
        free_image(im);
    }
    // The setting outlives this benchmark, so it goes back to the default for those that follow.
    parallel_rows_set_threads(0);
    const std::string n = std::to_string(state.range(0));
    clock.stop_and_compare(state, "read1 " + n, "libtiff strips" + n, "x_libtiff");
    state.SetBytesProcessed(int64_t(state.iterations()) * pixel_bytes());
}
BENCHMARK(BM_ReadTiffLzwOneThread)->ArgName("smooth")->Arg(0)->Unit(benchmark::kMillisecond);
// Benchmarks run in the order they are registered, so the libtiff baseline for argument 1 has to
// stand before the two that compare with it.
BENCHMARK(BM_LibtiffReadLzw)->ArgName("smooth")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTiffLzw)->ArgName("smooth")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTiffLzwOneThread)->ArgName("smooth")->Arg(1)->Unit(benchmark::kMillisecond);

// libtiff's own reading into RGBA pixels, as ours gives them.
void BM_LibtiffReadLzwRgba(benchmark::State& state) {
    picture();
    std::vector<uint32_t> out(size_t(kBenchWidth) * kBenchHeight);
    for (auto _ : state) {
        TIFF* t = TIFFOpen(path().c_str(), "r");
        // Without the top-left orientation libtiff would put the bottom row first. The last
        // argument, 0, lets it carry on after a decoding error.
        TIFFReadRGBAImageOriented(t, uint32_t(kBenchWidth), uint32_t(kBenchHeight), out.data(), ORIENTATION_TOPLEFT, 0);
        TIFFClose(t);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * pixel_bytes());
}
BENCHMARK(BM_LibtiffReadLzwRgba)->Unit(benchmark::kMillisecond);

void BM_WriteTiffLzw(benchmark::State& state) {
    Image* im = picture();
    // A name of its own, so the file the read benchmarks decode is not overwritten.
    const std::string out = path() + ".ours";
    for (auto _ : state) benchmark::DoNotOptimize(write_tiff(im, out.c_str(), 1));
    std::remove(out.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * pixel_bytes());
}
BENCHMARK(BM_WriteTiffLzw)->Unit(benchmark::kMillisecond);

// libtiff encodes strips of the same rows from RGB bytes made ready beforehand.
void BM_LibtiffWriteLzw(benchmark::State& state) {
    // Packed before the loop, so libtiff is not charged for turning RGBA into RGB.
    const std::vector<uint8_t>& bytes = rgb();
    const std::string out = path() + ".libtiff";
    // At a width of 4000 this is 8000 / 12000 + 1 = 1 row a strip; at 1000 it would be 3. The
    // added 1 keeps wide pictures from getting 0 rows.
    const uint32_t rowsPerStrip = 8000 / (3 * kBenchWidth) + 1;
    for (auto _ : state) {
        TIFF* t = TIFFOpen(out.c_str(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(kBenchWidth));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(kBenchHeight));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        const tmsize_t stripBytes = tmsize_t(rowsPerStrip) * kBenchWidth * 3;
        for (uint32_t y = 0, s = 0; y < uint32_t(kBenchHeight); y += rowsPerStrip, ++s) {
            // The last strip is cut to the bytes left when the height is no multiple of the rows
            // per strip.
            const tmsize_t n = std::min<tmsize_t>(stripBytes, tmsize_t(bytes.size()) - tmsize_t(y) * kBenchWidth * 3);
            TIFFWriteEncodedStrip(t, s, const_cast<uint8_t*>(bytes.data()) + size_t(y) * kBenchWidth * 3, n);
        }
        // Closing writes the file's directory, so it belongs inside the timed loop.
        TIFFClose(t);
    }
    std::remove(out.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * pixel_bytes());
}
BENCHMARK(BM_LibtiffWriteLzw)->Unit(benchmark::kMillisecond);

}  // namespace
