// The sequence run through the started program: frames made from per-frame target files match
// single runs of the same operations, numbered files and the film strip get every good frame,
// a cancelled or failed frame is never kept, and the person's undo history survives a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "areas/area_files.h"
#include "areas/area_tools.h"
#include "core/buttons.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/undo.h"
#include "display/image_list.h"
#include "effects/state.h"
#include "film/film_store.h"
#include "film/sequence_run.h"
#include "film/state.h"
#include "formats/bmp.h"
#include "formats/flic.h"
#include "formats/image_load.h"
#include "operations/catalogue.h"
#include "operations/runner.h"
#include "operations/state.h"
#include "operations/trends.h"
#include "resources/command_ids.h"
#include "tests/areas/area_view_fixture.h"

namespace hl = plat::headless;

namespace {

constexpr int16_t kBrightness = int16_t(cmd::kOpBrightness);
constexpr int16_t kMotionBlur = int16_t(cmd::kOpMotionBlur);
constexpr int16_t kEnlarge = int16_t(cmd::kOpEnlarge);
constexpr int16_t kBmp24 = 0;

using Bytes = std::vector<uint8_t>;

// Every message and note shown.
std::vector<std::string> told;

// Red, green and blue of every pixel: what a 24-bit file keeps.
Bytes rgb_of(Image* image) {
    const bool locked = image->pixels != nullptr;
    if (!locked) lock_image(image);
    Bytes out;
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) {
            const uint8_t* p = image_pixel(image, x, y);
            out.insert(out.end(), p, p + 3);
        }
    if (!locked) unlock_image(image);
    return out;
}

// The colours of a file as our reader gives them.
Bytes file_rgb(const std::string& path) {
    Image* picture = load_image_file(nullptr, path.c_str());
    if (!picture) return {};
    Bytes out = rgb_of(picture);
    free_image(picture);
    return out;
}

Image* patterned(int32_t width, int32_t height, int seed) {
    Image* image = alloc_image(width, height, "itst");
    lock_image(image);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image_pixel(image, x, y);
            p[0] = uint8_t(x * 3 + seed * 40), p[1] = uint8_t(y * 2 + seed * 17), p[2] = uint8_t((x ^ y) + seed * 60);
        }
    unlock_image(image);
    return image;
}

// A list as the list editor leaves it: every entry a tracked text of at least 300 bytes.
void fill_list(char**& entries, int32_t& count, int32_t& capacity, const std::vector<std::string>& paths) {
    capacity = int32_t(paths.size()) + 8;
    entries = static_cast<char**>(mem_alloc(int64_t(capacity) * int64_t(sizeof(char*)), "moti"));
    for (size_t i = 0; i < paths.size(); ++i) {
        entries[i] = static_cast<char*>(mem_alloc(int64_t(std::max<size_t>(300, paths[i].size() + 1)), "mots"));
        std::memcpy(entries[i], paths[i].c_str(), paths[i].size() + 1);
    }
    count = int32_t(paths.size());
}

class SequenceRun : public AreaView {
protected:
    void SetUp() override {
        AreaView::SetUp();
        hooks.runOperation = run_operation;
        told.clear();
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string*) {
            told.push_back(text);
        };
        messagePresenter.showNote = [](const std::string& note) { told.push_back(note); };
        image = display.viewimgs[0];
        areas.AreaMode = kToolEntire;
        effects.brightnessAmount = 40;
        effects.motionBlurLength = 6;
        effects.motionBlurAmount = 70;
        core.opat = dir_.string();
        core.onam = "FRM";
        core.oext = "BMP";
        film.sequenceOutputType = kBmp24;
        core.currentOp = kBrightness;
    }
    void TearDown() override {
        hl::on_idle({});
        AreaView::TearDown();
    }

    void set_ops(std::initializer_list<int16_t> ops) {
        film.sequenceOpCapacity = 50;
        film.sequenceOps = static_cast<int16_t*>(mem_alloc(100, "opli"));
        film.sequenceOpCount = 0;
        for (int16_t op : ops) film.sequenceOps[film.sequenceOpCount++] = op;
    }
    void set_frames(int32_t begin, int32_t finish) {
        film.beginFrame = begin;
        film.finishFrame = finish;
    }
    void set_target_list(const std::vector<std::string>& paths) {
        fill_list(film.targetList.entries, film.targetList.count, film.targetList.capacity, paths);
        film.useImageList = 1;
    }
    void set_source_list(int32_t slot, const std::vector<std::string>& paths) {
        fill_list(film.seqs[slot], film.nseqs[slot], film.maxseqs[slot], paths);
        film.useImageList = 1;
    }
    std::string write_target(const std::string& name, int32_t width, int32_t height, int seed) {
        Image* picture = patterned(width, height, seed);
        const std::string path = (dir_ / name).string();
        EXPECT_EQ(write_bmp(picture, path.c_str(), 24), 0);
        free_image(picture);
        return path;
    }
    std::string frame_file(int32_t number) const {
        char name[32];
        std::snprintf(name, sizeof name, "FRM%04d.BMP", int(number));
        return (dir_ / name).string();
    }
    // The operations run once, as a person would, on a fresh view of the file's picture; a run
    // whose settings change nothing is refused and leaves the picture.
    Bytes single_runs(const std::string& path, std::initializer_list<int16_t> ops) {
        Image* picture = load_image_file(nullptr, path.c_str());
        EXPECT_NE(picture, nullptr);
        EXPECT_EQ(image_list_add_and_show(picture), 0);
        int32_t v = 0;
        while (display.viewimgs[size_t(v)] != picture) ++v;
        for (int16_t op : ops) {
            core.currentOp = op;
            EXPECT_NE(run_operation(display.viewWnds[size_t(v)], int16_t(v)), 1);
        }
        return rgb_of(picture);
    }
    // Presses CANCEL in the progress window at the first look while operation op of frame
    // (0-based) runs.
    void cancel_during(int32_t frame, int16_t op) {
        hl::on_idle([this, frame, op] {
            if (cancelPressed || film.currentFrame != frame || core.currentOp != op || !core.progressWindow ||
                !core.sequenceRunning)
                return;
            const int16_t i = button_find(core.progressWindow, kProgressCancelId);
            if (i < 0) return;
            hl::click(core.progressWindow, {(core.bx1[i] + core.bx2[i]) / 2, (core.by1[i] + core.by2[i]) / 2});
            cancelPressed = true;
        });
    }
    bool told_of(const std::string& text) const { return std::find(told.begin(), told.end(), text) != told.end(); }

    Image* image = nullptr;
    bool cancelPressed = false;
};

// The state every run puts back, whatever ended it.
void expect_restored(int32_t frame, int32_t levels, int16_t op) {
    EXPECT_EQ(core.runBusy, 0);
    EXPECT_EQ(core.sequenceRunning, 0);
    EXPECT_EQ(film.currentFrame, frame);
    EXPECT_EQ(core.undoWant, levels);
    EXPECT_EQ(core.currentOp, op);
    EXPECT_EQ(core.progressWindow, 0u);
    EXPECT_EQ(core.progressCancelled, 0);
}

// Guards the whole frame path: load, a trend's value for the frame, two operations of different
// drivers, save, film insertion and take-back must give, frame by frame, what single runs give.
// At the frame where the trend makes Brightness change nothing, the frame is still a good one.
TEST_F(SequenceRun, ThreeTargetFilesAndATrendGiveTheFramesOfSingleRunsInFilesAndInTheFilmStrip) {
    ASSERT_NE(film.filmWindow, 0u) << "the film strip is shown at start-up";
    ASSERT_NE(film.filmFrames, nullptr);
    const int32_t w = film.filmFrameWidth, h = film.filmFrameHeight;  // the strip keeps them unscaled
    // Entry f of the list is frame f's, counted from the strip's start, not the run's.
    std::vector<std::string> targets;
    for (int i = 0; i < 4; ++i) targets.push_back(write_target("T" + std::to_string(i) + ".BMP", w, h, i));
    set_target_list(targets);
    Trend* trend = trend_create(&effects.brightnessAmount, "Brightness", -100, 100, 0);
    ASSERT_NE(trend, nullptr);
    const int16_t brightness[] = {0, 60, 0, -30};
    for (int f = 0; f < 4; ++f) trend->values[f] = brightness[f];
    set_ops({kBrightness, kMotionBlur});
    set_frames(2, 4);
    film.saveResult = 1;
    const int32_t levels = core.undoWant, frameBefore = film.currentFrame;

    EXPECT_EQ(seq_run(), 0);
    expect_restored(frameBefore, levels, kBrightness);
    EXPECT_TRUE(told.empty()) << told.front();
    // The first frame opened a view of its own; the person's picture is untouched.
    ASSERT_EQ(display.viewCount, 2);
    EXPECT_EQ(operations.sequenceTargetView, 1);
    EXPECT_EQ(display.viewimgs[0], image);
    EXPECT_EQ(core.imageCount, 2) << "each frame's target replaced the one before";
    EXPECT_FALSE(std::filesystem::exists(frame_file(1)));
    EXPECT_FALSE(std::filesystem::exists(frame_file(5)));

    EXPECT_EQ(film_frame(0), nullptr);
    EXPECT_EQ(film_frame(4), nullptr);
    // Taken before the single runs below, which scroll their results onto the strip.
    std::vector<Bytes> strip;
    for (int32_t f = 1; f <= 3; ++f) strip.push_back(film_frame(f) ? rgb_of(film_frame(f)) : Bytes{});

    trend_delete(&effects.brightnessAmount);
    for (int32_t f = 1; f <= 3; ++f) {
        SCOPED_TRACE(f);
        effects.brightnessAmount = brightness[f];
        const Bytes expected = single_runs(targets[size_t(f)], {kBrightness, kMotionBlur});
        ASSERT_NE(expected, file_rgb(targets[size_t(f)])) << "the operations change it";
        EXPECT_EQ(file_rgb(frame_file(f + 1)), expected);
        EXPECT_EQ(strip[size_t(f - 1)], expected);
    }
    // The last frame's target stays in its view, its changes taken back.
    EXPECT_EQ(rgb_of(display.viewimgs[1]), file_rgb(targets[3]));
}

// Guards the numbered files against a writer that only our reader accepts.
TEST_F(SequenceRun, NumberedFilesOpenInImageMagick) {
    if (std::system("identify -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
    set_ops({kBrightness});
    set_frames(1, 3);
    film.saveResult = 1;
    EXPECT_EQ(seq_run(), 0);
    const Bytes original = rgb_of(image);
    for (int32_t n = 1; n <= 3; ++n) {
        const std::string out = (dir_ / ("im" + std::to_string(n) + ".txt")).string();
        const std::string command = "identify -format '%w %h' '" + frame_file(n) + "' > '" + out + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << read_file(out);
        EXPECT_EQ(read_file(out), std::to_string(kImageWidth) + " " + std::to_string(kImageHeight));
    }
    EXPECT_EQ(rgb_of(image), original);
}

// Guards against a cancelled step's frame being saved and put into the strip as a good one: a
// CANCEL in the frame's last operation is seen by no later check of the frames bar.
TEST_F(SequenceRun, CancelDuringAFramesLastOperationKeepsOnlyTheFramesBefore) {
    const Bytes original = rgb_of(image);
    // Changes of the person's own, not saved: saving frames must not mark them saved.
    image->modified = 1;
    image->path = "/somewhere/mine.bmp";
    set_ops({kBrightness, kMotionBlur});
    set_frames(1, 3);
    film.saveResult = 1;
    const int32_t levels = core.undoWant, frameBefore = film.currentFrame;
    cancel_during(1, kMotionBlur);

    EXPECT_EQ(seq_run(), 0);
    EXPECT_TRUE(cancelPressed);
    expect_restored(frameBefore, levels, kBrightness);
    EXPECT_TRUE(std::filesystem::exists(frame_file(1)));
    EXPECT_FALSE(std::filesystem::exists(frame_file(2))) << "the cancelled frame is not saved";
    EXPECT_FALSE(std::filesystem::exists(frame_file(3))) << "the run ends with it";
    ASSERT_NE(film_frame(0), nullptr);
    EXPECT_EQ(film_frame(1), nullptr);
    EXPECT_EQ(rgb_of(image), original) << "every frame's change is taken back";
    EXPECT_EQ(image->modified, 1);
    EXPECT_EQ(image->path, "/somewhere/mine.bmp");
}

// Guards against a loader's failure stopping the run or leaving its frame in the output.
TEST_F(SequenceRun, AMissingTargetFileFailsOnlyItsFrameAndAListTooShortFailsThoseAfter) {
    const int32_t w = film.filmFrameWidth, h = film.filmFrameHeight;
    set_target_list({write_target("A.BMP", w, h, 1), (dir_ / "missing.BMP").string(), write_target("C.BMP", w, h, 3)});
    set_ops({kBrightness});
    set_frames(1, 4);
    film.saveResult = 1;
    EXPECT_EQ(seq_run(), 0);
    EXPECT_TRUE(std::filesystem::exists(frame_file(1)));
    EXPECT_FALSE(std::filesystem::exists(frame_file(2)));
    EXPECT_TRUE(std::filesystem::exists(frame_file(3)));
    EXPECT_FALSE(std::filesystem::exists(frame_file(4)));
    EXPECT_TRUE(told_of("Target image not specified for this frame."));
    EXPECT_NE(film_frame(0), nullptr);
    EXPECT_EQ(film_frame(1), nullptr);
    EXPECT_NE(film_frame(2), nullptr);
    EXPECT_EQ(film_frame(3), nullptr);
}

// Guards the take-back: it must undo exactly the frame's own steps, never an entry the person
// made before the run, and the person's entries must still be there afterwards.
TEST_F(SequenceRun, ThePersonsUndoHistorySurvivesARunThatTakesItsFramesBack) {
    const Bytes original = rgb_of(image);
    core.undoWant = 3;
    core.currentOp = kBrightness;
    effects.brightnessAmount = 10;
    ASSERT_EQ(run_operation(view, 0), 0);
    ASSERT_EQ(run_operation(view, 0), 0);
    const Bytes edited = rgb_of(image);
    Image* mine[2] = {core.undo[0], core.undo[1]};

    effects.brightnessAmount = 40;
    effects.enlargeWidthPercent = effects.enlargeHeightPercent = 150;
    // Enlarge makes a picture of its own and leaves no entry on the target.
    set_ops({kBrightness, kEnlarge, kMotionBlur});
    set_frames(1, 3);
    EXPECT_EQ(seq_run(), 0);
    EXPECT_EQ(operations.opsThisFrame, 2) << "the last frame's Enlarge counted no undo step";
    EXPECT_EQ(core.undoWant, 3);
    EXPECT_EQ(rgb_of(image), edited);
    EXPECT_EQ(core.undo[0], mine[0]);
    EXPECT_EQ(core.undo[1], mine[1]);
    EXPECT_EQ(core.undo[0]->undone, 0);
    EXPECT_EQ(core.undo[1]->undone, 0);
    EXPECT_EQ(undo_latest(image), 0);
    EXPECT_EQ(undo_latest(image), 0);
    EXPECT_EQ(rgb_of(image), original);
}

// Guards the accumulating run: each frame builds on the one before, and its steps stay undoable.
TEST_F(SequenceRun, AccumulatingFramesBuildOnEachOtherAndStayInTheHistory) {
    const Bytes original = rgb_of(image);
    core.accumulateChanges = 1;
    core.undoWant = 2;
    set_ops({kBrightness});
    set_frames(1, 3);
    film.saveResult = 1;
    EXPECT_EQ(seq_run(), 0);
    EXPECT_EQ(core.undoWant, 2);

    // Frame n is the picture brightened n times.
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        Bytes expected = original;
        for (int32_t k = 0; k < n; ++k)
            for (uint8_t& v : expected) v = uint8_t(std::min(255, v * 140 / 100));
        EXPECT_EQ(file_rgb(frame_file(n)), expected);
    }
    // Two levels: the last two frames' steps come back, the first stays.
    EXPECT_EQ(undo_latest(image), 0);
    EXPECT_EQ(undo_latest(image), 0);
    Bytes once = original;
    for (uint8_t& v : once) v = uint8_t(std::min(255, v * 140 / 100));
    EXPECT_EQ(rgb_of(image), once);
}

// Guards the hand-over from Apply To Sequence's "follow" mode: the next selection starts the run
// on its view instead of running the operation once.
TEST_F(SequenceRun, ASelectionFinishedWhileApplyWaitsRunsTheSequenceOnItsView) {
    const Bytes original = rgb_of(image);
    set_ops({kBrightness});
    set_frames(1, 2);
    film.saveResult = 1;
    film.applyMode = 2;
    operations.sequenceTargetView = 5;
    areas.AreaMode = kToolRectangle;
    hl::drag(view, {25, 25}, {40, 30});
    hl::run_until_idle();
    EXPECT_EQ(film.applyMode, 0);
    EXPECT_EQ(operations.sequenceTargetView, 0);
    EXPECT_TRUE(std::filesystem::exists(frame_file(1)));
    EXPECT_TRUE(std::filesystem::exists(frame_file(2)));
    EXPECT_EQ(rgb_of(image), original) << "the operation did not also run on its own";
}

// Which file each frame's target comes from, by the list's entries: a table of the lists'
// rules (entry f; past the end the final entry governs; "<use previous file>" reuses the last
// path).
TEST_F(SequenceRun, TheTargetListGivesEachFrameItsEntryOrTheLastPath) {
    // A file of width 10 + i for each name, so the loaded picture tells which was read.
    auto file = [this](int i) { return write_target("W" + std::to_string(i) + ".BMP", 10 + i, 4, i); };
    const std::string prev = "<use previous file>";
    struct Case {
        const char* what;
        std::vector<std::string> list;
        int32_t frame;
        int32_t width;  // 0: the frame fails with message 48
    };
    const std::vector<Case> cases = {
        {"entry f", {file(0), file(1), file(2)}, 1, 11},
        {"past the end of paths", {file(0), file(1)}, 3, 0},
        {"previous after a path", {file(0), prev}, 1, 10},
        {"previous past the end", {file(0), file(1), prev}, 6, 11},
        {"previous with no path before it", {prev, prev}, 1, 0},
    };
    core.sequenceRunning = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        seq_free_target_list();
        set_target_list(c.list);
        film.beginFrame = 1;
        film.currentFrame = c.frame;
        const int32_t before = display.viewCount;
        // Not the run's first frame: the target view's picture is the person's, so a new view
        // shows the loaded one.
        operations.sequenceTargetView = 0;
        const int16_t answer = seq_load_target(c.frame);
        if (c.width == 0) {
            EXPECT_EQ(answer, 1);
            EXPECT_TRUE(told_of("Target image not specified for this frame."));
            EXPECT_EQ(display.viewCount, before);
            continue;
        }
        ASSERT_EQ(answer, 0);
        EXPECT_EQ(display.viewCount, before + 1);
        EXPECT_EQ(display.viewimgs[0], image) << "the person's picture stays";
        EXPECT_EQ(display.viewimgs[size_t(operations.sequenceTargetView)]->width, c.width);
    }
    core.sequenceRunning = 0;
}

// A still source with "<use previous file>" stays loaded with one operation, is read again with
// two, and past the list's end there is no source for the frame. The person's own source picture
// is never the one replaced.
TEST_F(SequenceRun, ASourceListReusesItsStillSourceOrReadsItAgain) {
    Image* persons = patterned(30, 20, 5);
    ASSERT_EQ(image_list_add_and_show(persons), 0);
    core.sourceImage = persons;
    const std::string source = write_target("S.BMP", 12, 5, 2);
    set_source_list(0, {source, "<use previous file>"});
    set_ops({kBrightness});
    core.sequenceRunning = 1;
    ASSERT_EQ(seq_load_source(0, 0), 0);
    Image* loaded = core.sourceImage;
    EXPECT_EQ(loaded->width, 12);
    EXPECT_EQ(display.viewimgs[0], image);
    EXPECT_EQ(display.viewimgs[1], persons) << "still open, in its view";
    EXPECT_EQ(core.imageCount, 3);

    EXPECT_EQ(seq_load_source(0, 1), 0);
    EXPECT_EQ(core.sourceImage, loaded) << "one operation: the still source stays";
    EXPECT_EQ(seq_load_source(0, 2), 1);
    EXPECT_TRUE(told_of("Source image not specified for this frame."));

    set_ops({kBrightness, kBrightness});
    const int32_t images = core.imageCount;
    EXPECT_EQ(seq_load_source(0, 1), 0);
    EXPECT_NE(core.sourceImage, nullptr);
    EXPECT_EQ(core.sourceImage->width, 12);
    EXPECT_EQ(core.imageCount, images) << "the source the run loaded is replaced in its place";
    core.sequenceRunning = 0;
}

// The area list names the file of each frame; "<use previous file>" up to the frame reads the
// file read last again, and a file that cannot be read fails the frame.
TEST_F(SequenceRun, TheAreaListReadsItsFileOrTheOneReadLast) {
    const std::string written = (dir_ / "SEL.ASF").string();
    core.arfl = written;
    ASSERT_EQ(area_file_write(), 0);
    const std::string prev = "<use previous file>";
    fill_list(film.seqa[0], film.nseqa[0], film.maxseqa[0], {prev, prev});
    EXPECT_EQ(seq_load_area_file(0, 1), 0);
    EXPECT_EQ(core.arfl, written);
    EXPECT_EQ(seq_load_area_file(film.maxOpsPerFrame, 0), 0) << "a slot past the lists reads nothing";

    seq_free_slot_lists();
    ASSERT_EQ(seq_alloc_slot_lists(), 0);
    const std::string missing = (dir_ / "NONE.ASF").string();
    fill_list(film.seqa[0], film.nseqa[0], film.maxseqa[0], {written, missing});
    EXPECT_EQ(seq_load_area_file(0, 0), 0);
    EXPECT_EQ(seq_load_area_file(0, 1), 1);
    EXPECT_EQ(core.arfl, missing);
}

// Guards the AVI output's arming and closing around the frames: one file holding every good
// frame, as ffmpeg decodes it.
TEST_F(SequenceRun, An24BitAviRunWritesOneFileOfItsFramesThatFfmpegDecodes) {
    if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
    const int32_t w = film.filmFrameWidth, h = film.filmFrameHeight;
    std::vector<std::string> targets;
    for (int i = 0; i < 3; ++i) targets.push_back(write_target("A" + std::to_string(i) + ".BMP", w, h, i + 2));
    set_target_list(targets);
    set_ops({kBrightness});
    set_frames(1, 3);
    film.saveResult = 1;
    film.sequenceOutputType = 16;
    core.oext = "AVI";
    EXPECT_EQ(seq_run(), 0);
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(film.seqAviState, 0) << "closed after the last frame";

    const std::string avi = (dir_ / "FRM.AVI").string(), raw = (dir_ / "frames.rgb").string();
    const std::string command =
        "ffmpeg -v error -y -i '" + avi + "' -f rawvideo -pix_fmt rgb24 '" + raw + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string decoded = read_file(raw);
    const size_t frameBytes = size_t(w) * size_t(h) * 3;
    ASSERT_EQ(decoded.size(), 3 * frameBytes);
    for (int32_t f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        ASSERT_NE(film_frame(f), nullptr);
        const auto first = decoded.begin() + std::ptrdiff_t(size_t(f) * frameBytes);
        EXPECT_EQ(Bytes(first, first + std::ptrdiff_t(frameBytes)), rgb_of(film_frame(f)));
    }
}

// Guards the take-back when "* Swap Target & Source" moves the target within a frame: each of
// the frame's steps is undone on its own picture, and neither picture's earlier entry is touched.
TEST_F(SequenceRun, ASwapInTheListTakesBackEachStepOnItsOwnPicture) {
    Image* second = patterned(30, 20, 5);
    ASSERT_EQ(image_list_add_and_show(second), 0);
    ASSERT_EQ(display.viewimgs[1], second);
    core.undoWant = 4;
    effects.brightnessAmount = 10;
    ASSERT_EQ(run_operation(view, 0), 0);
    ASSERT_EQ(run_operation(display.viewWnds[1], 1), 0);
    const Bytes first = rgb_of(image), other = rgb_of(second);
    Image* mine[2] = {core.undo[0], core.undo[1]};
    core.sourceImage = second;

    effects.brightnessAmount = 40;
    set_ops({kBrightness, kOpSwapTargetSource, kBrightness});
    set_frames(1, 1);
    film.saveResult = 1;
    operations.sequenceTargetView = 0;
    EXPECT_EQ(seq_run(), 0);

    // The frame is the second picture, brightened by the step after the swap.
    Bytes expected = other;
    for (uint8_t& v : expected) v = uint8_t(std::min(255, v * 140 / 100));
    EXPECT_EQ(file_rgb(frame_file(1)), expected);
    EXPECT_EQ(rgb_of(image), first);
    EXPECT_EQ(rgb_of(second), other);
    ASSERT_EQ(core.undo[0], mine[0]);
    ASSERT_EQ(core.undo[1], mine[1]);
    EXPECT_EQ(mine[0]->undone + mine[1]->undone, 0);
}

// One animation file alone in the target list feeds frame after frame (the loaded picture keeps
// its frame index); with no operations in the list each frame is saved as it was loaded.
TEST_F(SequenceRun, AnAnimationAloneInTheTargetListFeedsEachFrameAndAnEmptyListSavesThemAsLoaded) {
    const std::string flc = (dir_ / "ANIM.FLC").string();
    for (int32_t k = 0; k < 3; ++k) {
        Image* picture = patterned(64, 40, k * 3);
        ASSERT_EQ(write_flic_frame(picture, flc.c_str(), k, hooks.totalFrames()), 0);
        free_image(picture);
    }
    set_target_list({flc});
    set_ops({});
    set_frames(1, 3);
    film.saveResult = 1;
    EXPECT_EQ(seq_run(), 0);
    EXPECT_TRUE(told.empty()) << told.front();

    core.sequenceRunning = 1;  // the reader then takes frame currentFrame + 1
    std::vector<Bytes> frames;
    for (int32_t f = 0; f < 3; ++f) {
        film.currentFrame = f;
        frames.push_back(file_rgb(flc));
        EXPECT_EQ(file_rgb(frame_file(f + 1)), frames.back()) << f;
    }
    core.sequenceRunning = 0;
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[1], frames[2]);
}

}  // namespace
