// Rotate by 30 degrees (in place and into a new image), Enlarge 200 %, Reduce 50 % and Motion
// Blur (length 50 to the right) of a 4000 x 3000 picture, and Spiral Blur (radius 200, rotation
// -360) of a 2000 x 1500 one, through their drivers. The resizing engines and Rotate print
// x_copy: their time over that of a memcpy, timed in the same run, of the bytes they move (the
// larger of the selection and the result); every engine prints cpu/wall, the share of the
// machine's cores it kept busy. Then, for comparison in the same run, ImageMagick's -rotate 30,
// -motion-blur 50x16+0 and -resize 200% of the same picture. ImageMagick is timed
// as a child process, its cpu (user + system over all its threads) and wall time per run, less
// those of a plain read of the same file (the output goes to ImageMagick's null:), so the ratios
// compare the work alone. Our engines' cpu time is the process's, over all their threads.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "bench/copy_baseline.h"
#include "areas/state.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/state.h"
#include "display/image_list.h"
#include "display/state.h"
#include "effects/state.h"
#include "operations/dispatch.h"
#include "operations/runner.h"
#include "operations/state.h"

namespace {
constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;
constexpr size_t kPixels = size_t(kWidth) * kHeight;

void fill(uint8_t* p, int32_t width = kWidth, int32_t height = kHeight) {
    const size_t pixels = size_t(width) * size_t(height);
    for (size_t i = 0; i < pixels; ++i, p += 4) {
        const size_t x = i % size_t(width), y = i / size_t(width);
        p[0] = uint8_t(x * 3 + y), p[1] = uint8_t((x ^ y) * 5), p[2] = uint8_t(y * 2), p[3] = 255;
    }
}

// The picture in view 0 with a whole-picture selection (a box 100 pixels in from the edges, so a
// turn keeps its corners inside), as the runner leaves things before the driver.
struct Run {
    Image* image = nullptr;
    int32_t width, height;
    explicit Run(int16_t op, int32_t w = kWidth, int32_t h = kHeight) : width(w), height(h) {
        const size_t pixels = size_t(w) * size_t(h);
        app_state_reset();
        image = alloc_image(w, h, "bench");
        lock_image(image);
        fill(image->pixels, w, h);
        unlock_image(image);
        display.viewCount = 1;
        display.viewimgs = {image};
        display.viewWnds = {0};
        display.vtype = {0};
        display.vzoom = {0};
        display.zoomx1 = display.zoomy1 = display.zoomx2 = display.zoomy2 = {0};
        areas.maskHandle = vmem_alloc(int64_t(pixels), "mask");
        std::memset(vmem_lock(areas.maskHandle), 255, pixels);
        areas.maskWidth = w, areas.maskHeight = h;
        vmem_unlock(areas.maskHandle);
        core.currentOp = op;
        core.targetImage = image;
        core.undoWant = 1;
        core.imageMaxPixels = int64_t(pixels) * 4;  // Enlarge's 200 %
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string*) {
            std::fprintf(stderr, "message: %s\n", text.c_str());
        };
        row = find_engine(op, op == 3121 || op == 3122 ? OpDriver::pointAll : OpDriver::area);
    }
    ~Run() {
        vmem_free(areas.maskHandle);
        areas.maskHandle = 0;
        display.viewCount = 0;
        display.viewimgs.clear();
        free_image(image);
        app_state_reset();
    }
    // The bytes of the selection or of the made picture, whichever is larger.
    int64_t moved = 0;
    int16_t once() {
        areas.areaRect = {100, 100, width - 101, height - 101};
        areas.areaCenterX = width / 2, areas.areaCenterY = height / 2;
        areas.areaRadiusX = width / 2 - 100, areas.areaRadiusY = height / 2 - 100;
        moved = int64_t(width - 200) * (height - 200) * 4;
        if (row->setup(image, 0) != 0) return 1;
        operations.opWorkers = row->workers;
        const int16_t answer = row->driver == OpDriver::pointAll ? drive_point_op_all(0, 0) : drive_area_op(0, 0);
        const AreaRect r = areas.areaRect;
        moved = std::max(moved, int64_t(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1) * 4);
        // A made image leaves the list again at once.
        while (core.theimgs.size() > 1 || (core.theimgs.size() == 1 && core.theimgs.back() != image)) {
            Image* made = core.theimgs.back();
            moved = std::max(moved, int64_t(made->width) * made->height * 4);
            image_list_remove(made);
            free_image(made);
        }
        return answer;
    }
    const EngineRow* row = nullptr;
};

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The settings go after the reset of the run's set-up. With copyRatio the counters show the
// run's time over the copy of its bytes.
void engine(benchmark::State& state, int16_t op, void (*settings)(), bool copyRatio, int32_t width = kWidth,
            int32_t height = kHeight) {
    Run run(op, width, height);
    settings();
    if (!run.row) {
        state.SkipWithError("no engine");
        return;
    }
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const double cpu0 = process_cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        if (run.once() != 0) state.SkipWithError("the run failed");
        benchmark::ClobberMemory();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += process_cpu_seconds() - cpu0;
    }
    const double n = double(state.iterations());
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(width) * height * n / 1e6, benchmark::Counter::kIsRate);
    state.counters["cpu/wall"] = wall > 0 ? cpu / wall : 0;
    if (copyRatio && run.moved > 0) {
        const double copy = copy_seconds(run.moved);
        state.counters["copy_ms"] = 1000 * copy;
        state.counters["x_copy"] = wall / n / copy;
    }
}

void BM_Rotate30(benchmark::State& state) {
    engine(state, 3135, [] { effects.rotateAngle = 30, effects.rotateInPlace = 1; }, true);
}
BENCHMARK(BM_Rotate30)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One thread: the engine's own cost a pixel, apart from how many cores the machine has free.
void BM_Rotate30OneThread(benchmark::State& state) {
    parallel_rows_set_threads(1);
    engine(state, 3135, [] { effects.rotateAngle = 30, effects.rotateInPlace = 1; }, true);
    parallel_rows_set_threads(0);
}
BENCHMARK(BM_Rotate30OneThread)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Rotate30NewImage(benchmark::State& state) {
    engine(state, 3135, [] { effects.rotateAngle = 30, effects.rotateInPlace = 0; }, true);
}
BENCHMARK(BM_Rotate30NewImage)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Length 50 straight to the right, amount 100.
void BM_MotionBlur(benchmark::State& state) {
    engine(
        state, 3121,
        [] { effects.motionBlurLength = 50, effects.motionBlurDirection = 90, effects.motionBlurAmount = 100; },
        false);
}
BENCHMARK(BM_MotionBlur)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Enlarge200(benchmark::State& state) {
    engine(
        state, 3163,
        [] {
            effects.resizeOldWidth = kWidth - 200, effects.resizeOldHeight = kHeight - 200;
            effects.enlargeNewWidth = 2 * (kWidth - 200), effects.enlargeNewHeight = 2 * (kHeight - 200);
        },
        true);
}
BENCHMARK(BM_Enlarge200)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Reduce50(benchmark::State& state) {
    engine(
        state, 3164,
        [] {
            effects.resizeOldWidth = kWidth - 200, effects.resizeOldHeight = kHeight - 200;
            effects.reduceNewWidth = (kWidth - 200) / 2, effects.reduceNewHeight = (kHeight - 200) / 2;
        },
        true);
}
BENCHMARK(BM_Reduce50)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 2000 x 1500, radius 200, rotation -360, amount 100: the time is the measure.
void BM_SpiralBlur(benchmark::State& state) {
    engine(
        state, 3122,
        [] { effects.spiralBlurRadius = 200, effects.spiralBlurRotation = -360, effects.spiralBlurAmount = 100; },
        false, 2000, 1500);
}
BENCHMARK(BM_SpiralBlur)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The picture as a PPM file for ImageMagick, written once.
const std::string& picture_file() {
    static const std::string path = [] {
        const std::string p = "/tmp/zolt_geometry_bench_" + std::to_string(::getpid()) + ".ppm";
        std::vector<uint8_t> rgba(kPixels * 4);
        fill(rgba.data());
        FILE* f = std::fopen(p.c_str(), "wb");
        if (!f) return std::string();
        std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
        std::vector<uint8_t> rgb(kPixels * 3);
        for (size_t i = 0; i < kPixels; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
        std::fwrite(rgb.data(), 1, rgb.size(), f);
        std::fclose(f);
        std::atexit([] { std::remove(("/tmp/zolt_geometry_bench_" + std::to_string(::getpid()) + ".ppm").c_str()); });
        return p;
    }();
    return path;
}

double child_cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One ImageMagick command over the picture, its output thrown away (null:).
void magick(benchmark::State& state, const char* args) {
    const std::string& in = picture_file();
    if (in.empty() || std::system("command -v convert > /dev/null 2>&1") != 0) {
        state.SkipWithError("ImageMagick's convert is missing");
        return;
    }
        const std::string command = "convert " + in + " " + args + " null: > /dev/null 2>&1";
    double cpu = 0;
    for (auto _ : state) {
        const double before = child_cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        const auto end = std::chrono::steady_clock::now();
        cpu += child_cpu_seconds() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (rc != 0) state.SkipWithError("convert failed");
    }
    state.counters["child_cpu_ms"] = 1000 * cpu / double(state.iterations());
}

void BM_MagickReadWrite(benchmark::State& state) { magick(state, ""); }
void BM_MagickRotate30(benchmark::State& state) { magick(state, "-rotate 30"); }
void BM_MagickMotionBlur(benchmark::State& state) { magick(state, "-motion-blur 50x16+0"); }
void BM_MagickResize200(benchmark::State& state) { magick(state, "-resize 200%"); }
BENCHMARK(BM_MagickReadWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickRotate30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickMotionBlur)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MagickResize200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
