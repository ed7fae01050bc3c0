// The operation runner through a view: a tone adjustment chosen from the menu and run by dragging
// a selection, its undo step, the mask weight, cancel part-way at 0 and 3 undo levels, the rows
// shared among threads, a paint during the run, the refusals, a selection left from another image, and the sequence-only
// steps with what they leave of the person's pictures and undo history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "areas/area_tools.h"
#include "areas/mask.h"
#include "core/buttons.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/undo.h"
#include "display/views.h"
#include "effects/state.h"
#include "film/sequence_run.h"
#include "film/state.h"
#include "operations/catalogue.h"
#include "operations/runner.h"
#include "operations/state.h"
#include "platform/headless/test_api.h"
#include "resources/command_ids.h"
#include "resources/dialogs_images.h"
#include "resources/strings.h"
#include "tests/areas/area_view_fixture.h"

namespace hl = plat::headless;

namespace {

class Runner : public AreaView {
protected:
    void SetUp() override {
        AreaView::SetUp();
        hooks.runOperation = run_operation;
        log_open(0);
        image = display.viewimgs[0];
        original = bytes();
    }
    void TearDown() override {
        hl::on_idle({});
        AreaView::TearDown();
    }

    // The image's bytes as they are now.
    std::vector<uint8_t> bytes() const {
        const bool locked = image->pixels != nullptr;
        if (!locked) lock_image(image);
        std::vector<uint8_t> out(image->pixels, image->pixels + size_t(image->width) * image->height * 4);
        if (!locked) unlock_image(image);
        return out;
    }
    static uint8_t at(const std::vector<uint8_t>& b, int32_t x, int32_t y, int c) {
        return b[(size_t(y) * kImageWidth + size_t(x)) * 4 + size_t(c)];
    }

    // A rectangle selection as the Rectangle tool leaves it, then the run.
    int16_t run_on_box(AreaRect box) {
        areas.AreaMode = kToolRectangle;
        areas.areaViewRect = box;
        areas.areaViewCenterX = (box.x1 + box.x2) / 2;
        areas.areaViewCenterY = (box.y1 + box.y2) / 2;
        return run_operation(view, 0);
    }

    // Presses CANCEL at the given look of the run's progress at its rows.
    void cancel_after(int looks) {
        hl::on_idle([this, looks, n = 0]() mutable {
            if (++n != looks || !core.progressWindow) return;
            const int16_t i = button_find(core.progressWindow, kProgressCancelId);
            if (i < 0) return;
            hl::click(core.progressWindow, {(core.bx1[i] + core.bx2[i]) / 2, (core.by1[i] + core.by2[i]) / 2});
            cancelPressed = true;
        });
    }

    // A small picture of its own in a view of its own: the view's index.
    static int32_t add_picture(int32_t width, int32_t height, const char* name, int16_t modified) {
        Image* picture = alloc_image(width, height, "itst");
        for (int32_t i = 0; i < width * height * 4; ++i) picture->pixels[i] = uint8_t(i * 7);
        picture->name = name;
        unlock_image(picture);
        EXPECT_EQ(image_list_add_and_show(picture), 0);
        picture->modified = modified;
        return view_of_image(picture);
    }
    static std::vector<uint8_t> bytes_of(Image* picture) {
        lock_image(picture);
        std::vector<uint8_t> out(picture->pixels, picture->pixels + size_t(picture->width) * picture->height * 4);
        unlock_image(picture);
        return out;
    }

    // The operation list of a one-frame sequence run, as the list editor leaves it.
    static void set_sequence(std::initializer_list<int16_t> ops, int32_t frames = 1) {
        film.sequenceOpCapacity = 50;
        film.sequenceOps = static_cast<int16_t*>(mem_alloc(100, "opli"));
        film.sequenceOpCount = 0;
        for (int16_t op : ops) film.sequenceOps[film.sequenceOpCount++] = op;
        film.beginFrame = 1;
        film.finishFrame = frames;
        film.saveResult = 0;
        film.useImageList = 0;
    }

    Image* image = nullptr;
    std::vector<uint8_t> original;
    bool cancelPressed = false;
};

std::vector<std::string> notes;
void keep_notes() {
    notes.clear();
    messagePresenter.showNote = [](const std::string& note) { notes.push_back(note); };
}

// Brightness by amount a: min(v * (a + 100) / 100, 255).
uint8_t brighter(uint8_t v, int32_t a) { return uint8_t(std::min(255, v * (a + 100) / 100)); }

TEST_F(Runner, BrightnessChosenFromTheMenuChangesTheDraggedBoxAndUndoesAsOneStep) {
    plat::send_message(core.mainWindow, plat::WM_COMMAND, cmd::kOpBrightness, 0);
    hl::run_until_idle();
    ASSERT_EQ(core.currentOp, int16_t(cmd::kOpBrightness));
    effects.brightnessAmount = 50;
    areas.AreaMode = kToolRectangle;
    hl::drag(view, {25, 25}, {40, 30});  // a box grows from its centre
    hl::run_until_idle();

    const std::vector<uint8_t> after = bytes();
    for (int32_t y = 0; y < kImageHeight; ++y)
        for (int32_t x = 0; x < kImageWidth; ++x) {
            const bool inside = x >= 10 && x <= 40 && y >= 20 && y <= 30;
            for (int c = 0; c < 3; ++c) {
                const uint8_t was = at(original, x, y, c);
                ASSERT_EQ(at(after, x, y, c), inside ? brighter(was, 50) : was) << x << "," << y << " " << c;
            }
            ASSERT_EQ(at(after, x, y, 3), 255);
        }
    EXPECT_EQ(image->modified, 1);
    EXPECT_EQ(image->pixels, nullptr) << "unlocked after the run";
    EXPECT_EQ(areas.maskPixels, nullptr);
    EXPECT_EQ(core.runBusy, 0);
    EXPECT_EQ(core.progressDepth, 0);
    // The view shows the change (the surface is 0xAARRGGBB of the picture).
    EXPECT_EQ(hl::pixel(view, 20, 25) >> 16 & 0xff, at(after, 20, 25, 0));

    ASSERT_NE(core.undo[0], nullptr);
    EXPECT_EQ(core.undo[0]->path, "Brightness");
    EXPECT_EQ(core.undo[0]->originX, 10);
    EXPECT_EQ(undo_latest(image), 0);
    EXPECT_EQ(bytes(), original);
}

// As a person does it: the operation from the menu, its amount from the controls window, a box
// dragged in the view, then Undo and De-Undo from their choosers.
TEST_F(Runner, APersonSetsBrightnessInTheControlsDragsABoxAndUndoesAndRedoesIt) {
    plat::send_message(core.mainWindow, plat::WM_COMMAND, cmd::kOpBrightness, 0);
    hl::run_until_idle();
    const plat::Hwnd d = operations.opDialog;
    ASSERT_NE(d, 0u);
    const SettingRow& amount = find_operation(cmd::kOpBrightness)->settings[0];
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(hl::scroll(d, uint32_t(amount.scrollBar), plat::SB_PAGELEFT));
    EXPECT_EQ(effects.brightnessAmount, 50);
    areas.AreaMode = kToolRectangle;
    hl::drag(view, {25, 25}, {40, 30});
    hl::run_until_idle();
    const std::vector<uint8_t> changed = bytes();
    EXPECT_EQ(at(changed, 30, 25, 0), brighter(at(original, 30, 25, 0), 50));
    EXPECT_EQ(at(changed, 50, 25, 0), at(original, 50, 25, 0));

    auto choose_first = [](const char* chooser) {
        hl::respond_to_dialog(chooser, [](plat::Hwnd c) {
            hl::choose_item(c, undo_chooser_ids::kChoiceList, 0);
            hl::press(c, plat::IDOK);
        });
    };
    choose_first("UndoChoose");
    ASSERT_EQ(undo_choose(), 0);
    EXPECT_EQ(bytes(), original);
    choose_first("DeUndoChoose");
    ASSERT_EQ(de_undo_choose(), 0);
    EXPECT_EQ(bytes(), changed);
}

TEST_F(Runner, AHalfWeightMaskBlendsTheResultWithThePixelAsItWas) {
    core.currentOp = int16_t(cmd::kOpContrast);
    effects.contrastAmount = 100;  // doubles the distance from 128
    areas.TranLevel = 128;
    ASSERT_EQ(run_on_box({0, 0, 9, 9}), 0);
    const std::vector<uint8_t> after = bytes();
    for (int32_t x = 0; x < 10; ++x) {
        const int32_t was = at(original, x, 5, 0);
        const int32_t full = std::clamp(2 * (was - 128) + 128, 0, 255);
        EXPECT_EQ(at(after, x, 5, 0), (128 * full + 127 * was) / 255) << x;
    }
}

TEST_F(Runner, CancelPartWayPutsTheRegionBackAtAnyUndoLevels) {
    for (int32_t levels : {0, 3}) {
        SCOPED_TRACE(levels);
        core.undoWant = levels;
        core.currentOp = int16_t(cmd::kOpBrightness);
        effects.brightnessAmount = 80;
        cancelPressed = false;
        cancel_after(20);
        EXPECT_EQ(run_on_box({0, 0, 150, 150}), 1);
        hl::on_idle({});
        EXPECT_TRUE(cancelPressed);
        EXPECT_EQ(bytes(), original) << "every row done before the cancel is back";
        EXPECT_EQ(image->pixels, nullptr);
        EXPECT_EQ(core.runBusy, 0);
        EXPECT_EQ(core.progressCancelled, 0);
    }
}

const int32_t kAllCores = int32_t(std::max(1u, std::thread::hardware_concurrency()));

// The colour and point drivers whose workers keep nothing between pixels share the rows among
// threads on pictures large enough to pay for them; a worker reading a row another thread has
// written, or a driver that walks a row twice or not at all, shows as a picture that differs from
// one thread's.
struct ThreadedRun {
    const char* what;
    uint32_t op;
    std::function<void()> settings;
};
const ThreadedRun kThreadedRuns[] = {
    {"brightness, by rows", cmd::kOpBrightness, [] { effects.brightnessAmount = 60; }},
    {"colorize, by pixels", cmd::kOpColorize, [] { effects.colorizeHue = 200; }},
    {"motion blur, every pixel", cmd::kOpMotionBlur,
     [] { effects.motionBlurLength = 9, effects.motionBlurDirection = 30, effects.motionBlurAmount = 90; }},
    {"dome, the selected pixels", cmd::kOpDome, [] { effects.domeDistortion = 180; }},
};
// Past the size at which the colour drivers start threads.
constexpr int32_t kLargeSide = 1024;

TEST_F(Runner, EveryThreadCountGivesThePictureOfOneThread) {
    const int32_t v = add_picture(kLargeSide, kLargeSide, "large", 0);
    ASSERT_GE(v, 0);
    Image* large = display.viewimgs[size_t(v)];
    const std::vector<uint8_t> before = bytes_of(large);
    areas.AreaMode = kToolEntire;
    areas.TranLevel = 170;  // a weight that blends
    for (const ThreadedRun& c : kThreadedRuns) {
        SCOPED_TRACE(c.what);
        c.settings();
        core.currentOp = int16_t(c.op);
        std::vector<uint8_t> one;
        for (int32_t threads : {1, 2, kAllCores}) {
            parallel_rows_set_threads(threads);
            ASSERT_EQ(run_operation(display.viewWnds[size_t(v)], int16_t(v)), 0) << threads << " threads";
            if (one.empty()) {
                one = bytes_of(large);
                EXPECT_NE(one, before);
            }
            EXPECT_EQ(bytes_of(large), one) << threads << " threads";
            lock_image(large);
            undo_latest(large);
            unlock_image(large);
            ASSERT_EQ(bytes_of(large), before);
        }
    }
    parallel_rows_set_threads(0);
}

// A cancel with rows on several threads: whichever rows were done, the whole region goes back.
TEST_F(Runner, CancelPartWayPutsTheRegionBackAtAnyThreadCount) {
    const int32_t v = add_picture(kLargeSide, kLargeSide, "large", 0);
    ASSERT_GE(v, 0);
    Image* large = display.viewimgs[size_t(v)];
    const std::vector<uint8_t> before = bytes_of(large);
    areas.AreaMode = kToolEntire;
    for (const ThreadedRun& c : kThreadedRuns) {
        SCOPED_TRACE(c.what);
        c.settings();
        core.currentOp = int16_t(c.op);
        for (int32_t threads : {1, 2, kAllCores}) {
            parallel_rows_set_threads(threads);
            cancelPressed = false;
            // At the first look after a row of the driver is done (the mask build has a level of
            // its own before): the click is heard within that same report.
            const std::string title = string_resource(int32_t(c.op));
            hl::on_idle([this, title] {
                if (cancelPressed || !core.progressWindow || core.progressTitles[0] != title ||
                    core.progressCurrents[0] <= 0)
                    return;
                const int16_t i = button_find(core.progressWindow, kProgressCancelId);
                if (i < 0) return;
                hl::click(core.progressWindow, {(core.bx1[i] + core.bx2[i]) / 2, (core.by1[i] + core.by2[i]) / 2});
                cancelPressed = true;
            });
            EXPECT_EQ(run_operation(display.viewWnds[size_t(v)], int16_t(v)), 1) << threads << " threads";
            hl::on_idle({});
            EXPECT_TRUE(cancelPressed);
            EXPECT_EQ(bytes_of(large), before) << threads << " threads";
            EXPECT_EQ(large->pixels, nullptr);
            EXPECT_EQ(core.runBusy, 0);
        }
    }
    parallel_rows_set_threads(0);
}

// A point run on several threads puts only whole rows into the picture: whenever messages are
// dispatched during it (a paint may render the picture afresh), every row is as it was or as it
// ends.
TEST_F(Runner, APointRunOnThreadsShowsNoRowHalfDone) {
    const int32_t v = add_picture(kLargeSide, kLargeSide, "large", 0);
    ASSERT_GE(v, 0);
    Image* large = display.viewimgs[size_t(v)];
    const std::vector<uint8_t> before = bytes_of(large);
    areas.AreaMode = kToolEntire;
    const size_t rowBytes = size_t(kLargeSide) * 4;
    for (const ThreadedRun& c : kThreadedRuns) {
        if (c.op != cmd::kOpMotionBlur && c.op != cmd::kOpDome) continue;
        SCOPED_TRACE(c.what);
        c.settings();
        core.currentOp = int16_t(c.op);
        parallel_rows_set_threads(1);
        ASSERT_EQ(run_operation(display.viewWnds[size_t(v)], int16_t(v)), 0);
        const std::vector<uint8_t> after = bytes_of(large);
        lock_image(large);
        undo_latest(large);
        unlock_image(large);
        for (int32_t threads : {2, kAllCores}) {
            parallel_rows_set_threads(threads);
            int looks = 0, halfRows = 0;
            hl::on_idle([&] {
                if (!large->pixels) return;
                ++looks;
                for (size_t y = 0; y < size_t(kLargeSide); ++y) {
                    const uint8_t* row = large->pixels + y * rowBytes;
                    if (std::memcmp(row, &before[y * rowBytes], rowBytes) != 0 &&
                        std::memcmp(row, &after[y * rowBytes], rowBytes) != 0)
                        ++halfRows;
                }
            });
            ASSERT_EQ(run_operation(display.viewWnds[size_t(v)], int16_t(v)), 0) << threads << " threads";
            hl::on_idle({});
            EXPECT_GT(looks, 0);
            EXPECT_EQ(halfRows, 0) << threads << " threads";
            EXPECT_EQ(bytes_of(large), after) << threads << " threads";
            lock_image(large);
            undo_latest(large);
            unlock_image(large);
        }
    }
    parallel_rows_set_threads(0);
}

TEST_F(Runner, WithNoUndoLevelsAColourRunLeavesNoEntry) {
    core.undoWant = 0;
    core.currentOp = int16_t(cmd::kOpBrightness);
    effects.brightnessAmount = 20;
    ASSERT_EQ(run_on_box({5, 5, 20, 20}), 0);
    EXPECT_EQ(core.undo[0], nullptr);
    EXPECT_NE(bytes(), original);
}

TEST_F(Runner, APaintDuringTheRunLeavesTheDriverItsPixels) {
    core.currentOp = int16_t(cmd::kOpBrightness);
    effects.brightnessAmount = 40;
    bool lockedAfterPaint = false;
    int paints = 0;
    hl::on_idle([&, n = 0]() mutable {
        ++n;
        if (n == 3) {
            display.nuked[0] = 1;  // the paint renders the image afresh
            plat::invalidate_rect(view, nullptr, false);
        } else if (n == 10) {
            paints = display.nuked[0] == 0;
            lockedAfterPaint = image->pixels != nullptr;
        }
    });
    ASSERT_EQ(run_on_box({0, 0, 150, 150}), 0);
    hl::on_idle({});
    EXPECT_EQ(paints, 1) << "the view was painted during the run";
    EXPECT_TRUE(lockedAfterPaint);
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_EQ(at(bytes(), 100, 100, 0), brighter(at(original, 100, 100, 0), 40));
    EXPECT_EQ(log_text().find("Unlock again"), std::string::npos) << log_text();
}

TEST_F(Runner, RefusalsAnswer2AndChangeNothing) {
    struct Case {
        const char* what;
        int16_t op;
        int32_t amount;
        int16_t busy;
    };
    const Case cases[] = {
        {"settings that change nothing", int16_t(cmd::kOpContrast), 0, 0},
        {"an operation this program cannot run", 9999, 50, 0},
        {"a sequence-only step", 3191, 50, 0},
        {"another task running", int16_t(cmd::kOpContrast), 50, 1},
    };
    int messages = 0;
    hl::respond_to_dialog("MessRC", [&](plat::Hwnd d) {
        ++messages;
        hl::press(d, plat::IDOK);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core.currentOp = c.op;
        effects.contrastAmount = c.amount;
        core.runBusy = c.busy;
        EXPECT_EQ(run_on_box({0, 0, 50, 50}), 2);
        EXPECT_EQ(core.runBusy, c.busy);
        core.runBusy = 0;
        EXPECT_EQ(bytes(), original);
        EXPECT_TRUE(!core.undo || !core.undo[0]);
    }
    EXPECT_EQ(messages, 1) << "only the settings that change nothing are told";
    EXPECT_NE(log_text().find("MESSAGE(065)"), std::string::npos);
}

TEST_F(Runner, ASecondRunAskedForDuringARunIsRefused) {
    core.currentOp = int16_t(cmd::kOpBrightness);
    effects.brightnessAmount = 10;
    int16_t nested = -1;
    hl::on_idle([&, n = 0]() mutable {
        if (++n == 5) nested = run_operation(view, 0);
    });
    ASSERT_EQ(run_on_box({0, 0, 150, 150}), 0);
    hl::on_idle({});
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(at(bytes(), 50, 50, 0), brighter(at(original, 50, 50, 0), 10)) << "applied once";
}

TEST_F(Runner, AnAlphaViewRunChangesOnlyAlphaAndGivesTheImageAlpha) {
    core.modAlpha = 2;
    display.vtype[0] = 1;
    core.currentOp = int16_t(cmd::kOpBrightness);
    effects.brightnessAmount = -50;
    ASSERT_EQ(run_on_box({0, 0, 20, 20}), 0);
    EXPECT_EQ(effects.opOnAlpha, 1);
    EXPECT_EQ(image->hasAlpha, 1);
    const std::vector<uint8_t> after = bytes();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(at(after, 5, 5, c), at(original, 5, 5, c));
    EXPECT_LT(at(after, 5, 5, 3), 255);

    display.vtype[0] = 0;
    ASSERT_EQ(run_on_box({0, 0, 20, 20}), 0);
    EXPECT_EQ(effects.opOnAlpha, 0) << "an image view under 'alpha in view' changes colour";
}

// Guards the drivers against a selection left from another image: a Font build given up on a
// large picture left its rectangle there, and Redo on a small picture walked rows past its end.
TEST_F(Runner, RedoAfterAFontBuildGivenUpOnALargerPictureStaysOnTheSmallOne) {
    keep_notes();
    const int32_t v = add_picture(7, 5, "small", 0);
    ASSERT_GE(v, 0);
    Image* small = display.viewimgs[size_t(v)];
    const plat::Hwnd smallWindow = display.viewWnds[size_t(v)];
    core.currentOp = int16_t(cmd::kOpBrightness);
    effects.brightnessAmount = 50;
    areas.AreaMode = kToolEntire;
    ASSERT_EQ(run_operation(smallWindow, int16_t(v)), 0);  // the last mask is the small picture's
    const std::vector<uint8_t> smallBefore = bytes_of(small);
    Image* const newestBefore = core.undo[0];

    // The Font tool placed on the large picture, then clicked again with no text typed.
    areas.AreaMode = kToolFont;
    areas.fontLogFont.face = "DejaVu Sans";
    plat::bring_window_to_top(view);
    hl::click(view, {150, 100});
    ASSERT_EQ(areas.fontTyping, 1);
    hl::click(view, {150, 100});
    hl::run_until_idle();
    ASSERT_EQ(areas.fontTyping, 0);

    areas.AreaMode = kToolRedo;
    const int16_t answer = run_operation(smallWindow, int16_t(v));
    EXPECT_EQ(core.runBusy, 0);
    EXPECT_EQ(small->pixels, nullptr);
    if (answer == 0) {
        const AreaRect r = areas.areaRect;
        EXPECT_TRUE(r.x1 >= 0 && r.x2 < 7 && r.y1 >= 0 && r.y2 < 5)
            << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2;
    } else {
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(bytes_of(small), smallBefore);
        EXPECT_EQ(core.undo[0], newestBefore) << "no undo step";
        EXPECT_EQ(notes, std::vector<std::string>{"The area selection does not lie on this image."});
    }
}

// Guards the drivers themselves: whatever rectangle reaches one, it walks no row or column off
// the image (and a fault of ours that sends one there stops the sanitizer build at once).
TEST_F(Runner, ADriverNeverWalksOffTheImage) {
    core.currentOp = int16_t(cmd::kOpBrightness);
    effects.brightnessAmount = 50;
    areas.AreaMode = kToolEntire;
    ASSERT_EQ(run_operation(view, 0), 0);  // the engine, and a mask of the image's size all set
    const std::vector<uint8_t> before = bytes();
    const AreaRect partly{kImageWidth - 4, kImageHeight - 3, kImageWidth + 40, kImageHeight + 300};
#if defined(ZOLT_INVARIANTS)
    areas.areaRect = partly;
    EXPECT_DEATH(drive_color_op(view, 0), "invariant broken");
    (void)before;
#else
    areas.areaRect = partly;
    EXPECT_EQ(drive_color_op(view, 0), 0);
    EXPECT_EQ(areas.areaRect, (AreaRect{kImageWidth - 4, kImageHeight - 3, kImageWidth - 1, kImageHeight - 1}));
    const std::vector<uint8_t> after = bytes();
    for (int32_t y = 0; y < kImageHeight; ++y)
        for (int32_t x = 0; x < kImageWidth; ++x) {
            const bool inside = x >= kImageWidth - 4 && y >= kImageHeight - 3;
            EXPECT_EQ(at(after, x, y, 0), inside ? brighter(at(before, x, y, 0), 50) : at(before, x, y, 0));
        }
    areas.areaRect = {kImageWidth + 5, 0, kImageWidth + 9, 3};
    EXPECT_EQ(drive_color_op(view, 0), 1) << "nothing of it is on the image";
    EXPECT_EQ(bytes(), after);
#endif
}

TEST_F(Runner, TheSequenceOnlyStepsMoveTheSourceAndTheTarget) {
    Image* second = alloc_image(10, 10, "itst");
    unlock_image(second);
    ASSERT_EQ(image_list_add_and_show(second), 0);
    core.sourceImage = second;
    operations.sequenceTargetView = 0;

    core.currentOp = kOpSwapTargetSource;
    EXPECT_EQ(run_sequence_step(), 0);
    EXPECT_EQ(core.sourceImage, image);
    EXPECT_EQ(operations.sequenceTargetView, 1);
    EXPECT_EQ(core.targetImage, second);

    core.currentOp = kOpCloneTargetAsSource;
    EXPECT_EQ(run_sequence_step(), 0);
    ASSERT_EQ(core.imageCount, 3);
    EXPECT_EQ(core.sourceImage, core.theimgs[2]);

    // With the clone as source and the second image as target, the first image goes, unasked.
    image->modified = 1;
    core.currentOp = kOpRemoveOtherImages;
    EXPECT_EQ(run_sequence_step(), 0);
    EXPECT_EQ(core.imageCount, 2);
    EXPECT_EQ(display.viewimgs[size_t(operations.sequenceTargetView)], second);
    EXPECT_EQ(core.targetImage, second);

    // A swap whose old source no view shows makes view 0 the target.
    core.sourceImage = nullptr;
    core.currentOp = kOpSwapTargetSource;
    run_sequence_step();
    EXPECT_EQ(operations.sequenceTargetView, 0);
}

// Guards the person's work against "* Remove Other Images": a picture holding changes not yet
// saved was closed without asking. A picture with no unsaved changes, and a picture the run made
// (its first clone, changed as every clone is), still go.
TEST_F(Runner, RemoveOtherImagesKeepsThePersonsUnsavedPicturesAndClosesTheRest) {
    Image* unsaved = display.viewimgs[size_t(add_picture(6, 4, "unsaved", 1))];
    add_picture(6, 4, "saved", 0);
    const std::vector<uint8_t> unsavedBefore = bytes_of(unsaved);
    operations.sequenceTargetView = 0;
    core.sourceImage = nullptr;
    set_sequence({kOpRemoveOtherImages, kOpCloneTargetAsSource, kOpCloneTargetAsSource, kOpRemoveOtherImages});
    EXPECT_EQ(seq_run(), 0);

    ASSERT_EQ(core.imageCount, 3) << "the target, the unsaved picture and the clone that is the source";
    EXPECT_EQ(core.theimgs[0], image);
    EXPECT_EQ(core.theimgs[1], unsaved);
    EXPECT_EQ(core.theimgs[2], core.sourceImage);
    EXPECT_EQ(unsaved->modified, 1);
    EXPECT_EQ(bytes_of(unsaved), unsavedBefore);
    EXPECT_GE(view_of_image(unsaved), 0) << "still shown";
    EXPECT_TRUE(operations.sequenceKeptImages.empty()) << "forgotten when the run ends";
}

// Guards the person's undo history against a cancelled sequence step: its entry, put back and
// left undone at the front, hid the person's entries behind it and pushed the oldest past the
// levels.
TEST_F(Runner, ACancelledSequenceStepLeavesThePersonsUndoHistoryAsItWas) {
    core.undoWant = 3;
    core.currentOp = int16_t(cmd::kOpBrightness);
    effects.brightnessAmount = 10;
    ASSERT_EQ(run_on_box({0, 0, 50, 50}), 0);
    ASSERT_EQ(run_on_box({60, 60, 100, 100}), 0);
    const std::vector<uint8_t> edited = bytes();
    // A third change, undone: the person can still redo it after the run.
    ASSERT_EQ(run_on_box({20, 20, 30, 30}), 0);
    const std::vector<uint8_t> redone = bytes();
    ASSERT_EQ(undo_latest(image), 0);
    ASSERT_EQ(bytes(), edited);
    Image* const redo = core.undo[0];
    ASSERT_EQ(redo->undone, 1);
    Image* const mine[2] = {core.undo[1], core.undo[2]};

    effects.brightnessAmount = 40;
    areas.AreaMode = kToolEntire;
    operations.sequenceTargetView = 0;
    set_sequence({int16_t(cmd::kOpBrightness)}, 2);
    // CANCEL inside the step's driver, once it has saved its snapshot.
    hl::on_idle([this, newestOfMine = mine[0]] {
        const Image* entry = core.newestUndoEntry;
        if (cancelPressed || !core.sequenceRunning || !core.progressWindow || !entry || entry->undone ||
            entry == newestOfMine)
            return;
        const int16_t i = button_find(core.progressWindow, kProgressCancelId);
        if (i < 0) return;
        hl::click(core.progressWindow, {(core.bx1[i] + core.bx2[i]) / 2, (core.by1[i] + core.by2[i]) / 2});
        cancelPressed = true;
    });
    EXPECT_EQ(seq_run(), 0);
    hl::on_idle({});
    ASSERT_TRUE(cancelPressed);

    EXPECT_EQ(bytes(), edited);
    EXPECT_EQ(core.undoWant, 3);
    ASSERT_EQ(core.undo[0], redo);
    EXPECT_EQ(core.undo[1], mine[0]);
    EXPECT_EQ(core.undo[2], mine[1]);
    for (int32_t s = 3; s < core.undoCapacity; ++s) EXPECT_EQ(core.undo[s], nullptr) << s;
    EXPECT_EQ(redo->undone, 1);
    EXPECT_EQ(mine[0]->undone, 0);
    EXPECT_EQ(mine[1]->undone, 0);
    // The undone change is there to redo, and both earlier ones to undo.
    ASSERT_EQ(undo_swap(image, redo, "Redo"), 0);
    EXPECT_EQ(bytes(), redone);
    ASSERT_EQ(undo_swap(image, redo, "Undo"), 0);
    EXPECT_EQ(bytes(), edited);
    EXPECT_EQ(undo_latest(image), 0);
    EXPECT_EQ(undo_latest(image), 0);
    EXPECT_EQ(bytes(), original) << "both of the person's steps are still there to undo";
}

TEST_F(Runner, ASequenceStepCountsOnlyChangingRuns) {
    core.sequenceRunning = 1;
    core.runBusy = 1;
    operations.sequenceTargetView = 0;
    operations.opsThisFrame = 0;
    areas.AreaMode = kToolEntire;
    core.currentOp = int16_t(cmd::kOpBrightness);
    effects.brightnessAmount = 10;
    EXPECT_EQ(run_sequence_step(), 0);
    EXPECT_EQ(operations.opsThisFrame, 1);
    EXPECT_EQ(core.runBusy, 1) << "the sequence still runs";
    effects.brightnessAmount = 0;  // refused, silently while a sequence runs
    run_sequence_step();
    EXPECT_EQ(operations.opsThisFrame, 1);
    EXPECT_EQ(log_text().find("MESSAGE(065)"), std::string::npos);
    core.sequenceRunning = 0;
    core.runBusy = 0;
}

}  // namespace
