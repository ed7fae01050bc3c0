// A sequence run of 100 frames of 640 x 480 with Brightness and Motion Blur into one 24-bit AVI
// file, against the same two operations applied to the same picture in a plain loop that writes
// the same frames into the same kind of file, without the run's bookkeeping (frames bar, operation switches,
// trends, film strip, take-back of the frame's entries). Both report frames per second.
// Also the run with Brightness alone into the AVI file against ffmpeg putting the same 100 raw
// frames through a per-channel table (lutrgb) into an uncompressed 24-bit AVI file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/app_reset.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/state.h"
#include "bench/ratio.h"
#include "areas/area_tools.h"
#include "areas/state.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/undo.h"
#include "display/image_list.h"
#include "display/state.h"
#include "effects/state.h"
#include "film/film_export.h"
#include "film/sequence_run.h"
#include "film/state.h"
#include "formats/file_commands.h"
#include "operations/runner.h"
#include "platform/headless/responders.h"
#include "platform/headless/test_api.h"
#include "platform/profile.h"
#include "resources/command_ids.h"

namespace {
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kFrames = 100;
constexpr int16_t kOps[] = {int16_t(cmd::kOpBrightness), int16_t(cmd::kOpMotionBlur)};
constexpr int16_t kAvi24 = 16;
constexpr int16_t kOutputType = kAvi24;

const std::filesystem::path& folder() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zolt_sequence_bench_" + std::to_string(getpid()));
    return dir;
}

// The started program with the picture in view 0, once for the whole benchmark.
void start_program() {
    static bool started = false;
    if (started) return;
    started = true;
    std::filesystem::create_directories(folder());
    plat::headless::start();
    plat::headless::responders_start();
    plat::profile_reset();
    app_state_reset();
    app.settingsFilePath = (folder() / "TOLVAR.ini").string();
    app_install_services();
    app_register_classes();
    app_init(plat::SW_SHOWNORMAL);
    plat::headless::run_until_idle();
    messagePresenter.showMessage = [](const std::string&, const std::string&, const std::string*) {};
    messagePresenter.showNote = [](const std::string&) {};

    Image* image = alloc_image(kWidth, kHeight, "bench");
    const int64_t bytes = int64_t(kWidth) * kHeight * 4;
    for (int64_t p = 0; p < bytes; ++p) image->pixels[p] = uint8_t(p * 7 + p / 2560);
    unlock_image(image);
    image_list_add_and_show(image);

    areas.AreaMode = kToolEntire;
    effects.brightnessAmount = 30;
    effects.motionBlurLength = 8;
    effects.motionBlurAmount = 70;
    core.undoWant = 3;
    core.filmScrolling = 2;  // single runs leave the strip alone
    core.opat = folder().string();
    core.onam = "SEQB";
    core.oext = "AVI";
    film.sequenceOpCapacity = 50;
    film.sequenceOps = static_cast<int16_t*>(mem_alloc(100, "opli"));
    film.sequenceOpCount = 0;
    for (int16_t op : kOps) film.sequenceOps[film.sequenceOpCount++] = op;
    film.totalFrames = kFrames;
    film.beginFrame = 1;
    film.finishFrame = kFrames;
    film.saveResult = 1;
}

// The file both write, checked before it is cleared away.
std::filesystem::path avi_file() { return folder() / "SEQB.AVI"; }
int64_t avi_bytes() { return std::filesystem::exists(avi_file()) ? int64_t(std::filesystem::file_size(avi_file())) : 0; }
constexpr int64_t kFrameBytes = int64_t(kWidth) * kHeight * 3;

void clear_folder() {
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        if (entry.path().filename() != "TOLVAR.ini") std::filesystem::remove(entry.path());
}

// The same operations, frames and files as the run, in a loop of its own.
void plain_loop() {
    Image* image = display.viewimgs[0];
    const plat::Hwnd window = display.viewWnds[0];
    core.sequenceRunning = 1;  // the writers take the sequence's output type
    seq_avi_begin();
    for (int32_t f = 0; f < kFrames; ++f) {
        film.currentFrame = f;
        for (int16_t op : kOps) {
            core.currentOp = op;
            run_operation(window, 0);
        }
        save_image_as_type(image, sequence_frame_path(f).c_str());
        for (size_t k = 0; k < std::size(kOps); ++k) undo_latest(image);
    }
    seq_avi_end();
    core.sequenceRunning = 0;
}

double seconds_of(void (*pass)()) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    clear_folder();
    return took.count();
}

void BM_SequenceRun(benchmark::State& state) {
    start_program();
    film.sequenceOutputType = kOutputType;
    double runSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        seq_run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        runSeconds += took.count();
        state.PauseTiming();
        if (avi_bytes() < kFrames * kFrameBytes) state.SkipWithError("the run wrote no AVI of every frame");
        clear_folder();
        state.ResumeTiming();
    }
    // The plain loop's best of three, measured in the same process right after.
    double plainSeconds = seconds_of(plain_loop);
    for (int k = 0; k < 2; ++k) plainSeconds = std::min(plainSeconds, seconds_of(plain_loop));
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
    state.counters["ratio_to_plain_loop"] = runSeconds / double(state.iterations()) / plainSeconds;
}
BENCHMARK(BM_SequenceRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainLoop(benchmark::State& state) {
    start_program();
    film.sequenceOutputType = kOutputType;
    for (auto _ : state) {
        plain_loop();
        state.PauseTiming();
        if (avi_bytes() < kFrames * kFrameBytes) state.SkipWithError("the loop wrote no AVI of every frame");
        clear_folder();
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run with Brightness as its one step.
void BM_SequenceBrightness(benchmark::State& state) {
    start_program();
    film.sequenceOutputType = kOutputType;
    film.sequenceOpCount = 1;
    for (auto _ : state) {
        seq_run();
        state.PauseTiming();
        if (avi_bytes() < kFrames * kFrameBytes) state.SkipWithError("the run wrote no AVI of every frame");
        clear_folder();
        state.ResumeTiming();
    }
    film.sequenceOpCount = int32_t(std::size(kOps));
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SequenceBrightness)->Unit(benchmark::kMillisecond)->UseRealTime();

// ffmpeg on the run's picture as 100 raw RGBA frames in a file, each channel through a table
// (brightness + 30), written as 24-bit frames into an AVI file.
void BM_FfmpegBrightness(benchmark::State& state) {
    start_program();
    if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const std::filesystem::path raw = folder() / "frames.raw", out = folder() / "FFMPEG.AVI";
    {
        Image* image = display.viewimgs[0];
        lock_image(image);
        std::ofstream file(raw, std::ios::binary);
        for (int32_t f = 0; f < kFrames; ++f)
            file.write(reinterpret_cast<const char*>(image->pixels), std::streamsize(kWidth) * kHeight * 4);
        unlock_image(image);
    }
    const std::string command = "ffmpeg -nostdin -loglevel error -y -f rawvideo -pix_fmt rgba -s " +
                                std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -i '" + raw.string() +
                                "' -vf \"lutrgb=r=clipval+30:g=clipval+30:b=clipval+30\" -c:v rawvideo -pix_fmt bgr24 '" +
                                out.string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
        state.PauseTiming();
        if (!std::filesystem::exists(out) || int64_t(std::filesystem::file_size(out)) < kFrames * kFrameBytes)
            state.SkipWithError("ffmpeg wrote no AVI of every frame");
        std::filesystem::remove(out);
        state.ResumeTiming();
    }
    std::filesystem::remove(raw);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FfmpegBrightness)->Unit(benchmark::kMillisecond)->UseRealTime();
ZOLT_BENCH_RATIO(BM_SequenceBrightness, BM_FfmpegBrightness);

}  // namespace
