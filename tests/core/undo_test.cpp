// The undo history: entries kept per level, undo and de-undo across levels and images, entries
// dropped with their image or with lowered levels, the snapshot of a cancelled change at 0
// levels, and the levels dialog.
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/state.h"
#include "core/undo.h"
#include "display/image_list.h"
#include "display/state.h"
#include "display/views.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "resources/command_ids.h"
#include "resources/dialogs_images.h"
#include "tests/app/app_fixture.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

class UndoHistory : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
        core.currentOp = 3111;  // "Asterize"
        hl::respond_to_dialog("MessRC", [this](Hwnd d) {
            messages_.push_back(core.messageHeading);
            hl::press(d, IDOK);
        }, hl::kAlways);
    }

    // A listed 4 x 4 picture whose every red byte is value.
    Image* make_image(const char* name, uint8_t value) {
        Image* image = alloc_image(4, 4, "itst");
        image->name = name;
        for (int i = 0; i < 16; ++i) image->pixels[i * 4] = value;
        unlock_image(image);
        EXPECT_EQ(image_list_add_and_show(image), 0);
        return image;
    }

    // A picture "A" of kLargeW x kLargeH pixels, large enough for the undo copies to go on
    // several threads, with bytes that differ from row to row.
    static constexpr int32_t kLargeW = 1100, kLargeH = 700;
    static Image* make_large_image() {
        Image* image = alloc_image(kLargeW, kLargeH, "itst");
        image->name = "A";
        for (int64_t i = 0; i < int64_t(kLargeW) * kLargeH * 4; ++i) image->pixels[i] = uint8_t(i * 7 + i / 4099);
        unlock_image(image);
        return image;
    }

    // An operation as the drivers run it: drop the redo steps, save the rectangle, change it.
    static int16_t change(Image* image, uint8_t value, int32_t x1 = 0, int32_t y1 = 0, int32_t x2 = 3, int32_t y2 = 3) {
        undo_drop_redo(image);
        lock_image(image);
        const int16_t saved = undo_save(x1, y1, x2, y2, image);
        if (saved == 0) unlock_image(core.newestUndoEntry);
        for (int32_t y = y1; y <= y2; ++y)
            for (int32_t x = x1; x <= x2; ++x) image_pixel(image, x, y)[0] = value;
        unlock_image(image);
        return saved;
    }

    static uint8_t red_at(Image* image, int32_t x = 0, int32_t y = 0) {
        lock_image(image);
        const uint8_t red = image_pixel(image, x, y)[0];
        unlock_image(image);
        return red;
    }

    // The history's entries, slot by slot: owner's name and whether it is undone ("A", "A*").
    static std::vector<std::string> history() {
        std::vector<std::string> all;
        for (int32_t s = 0; s < core.undoCapacity; ++s) {
            const Image* e = core.undo[s];
            all.push_back(e ? e->parent->name + (e->undone ? "*" : "") : "-");
        }
        while (!all.empty() && all.back() == "-") all.pop_back();
        return all;
    }

    // The chooser's lines, and the line it is left at before OK.
    static void choose_line(const char* name, int32_t line, std::vector<std::string>* lines = nullptr,
                            int64_t* preselected = nullptr) {
        hl::respond_to_dialog(name, [=](Hwnd d) {
            const int64_t n = send_dlg_item_message(d, undo_chooser_ids::kChoiceList, LB_GETCOUNT);
            for (int64_t i = 0; lines && i < n; ++i) {
                std::string text;
                send_dlg_item_message(d, undo_chooser_ids::kChoiceList, LB_GETTEXT, uint64_t(i), out_param(&text));
                lines->push_back(text);
            }
            if (preselected) *preselected = send_dlg_item_message(d, undo_chooser_ids::kChoiceList, LB_GETCURSEL);
            if (line >= 0) hl::choose_item(d, undo_chooser_ids::kChoiceList, line);
            hl::press(d, line == -2 ? undo_chooser_ids::kCancel : IDOK);
        });
    }

    std::vector<std::string> messages_;
};

TEST_F(UndoHistory, ThreeLevelsKeepTheNewestThreeAndUndoAndDeUndoWalkBetweenThem) {
    // Guards against an entry kept past the levels and a level undone out of order.
    Image* a = make_image("A", 0);
    for (uint8_t v = 1; v <= 4; ++v) ASSERT_EQ(change(a, v), 0);
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "A", "A"}));
    EXPECT_EQ(core.undoCapacity, 7);

    std::vector<std::string> lines;
    int64_t first = -1;
    choose_line("UndoChoose", 1, &lines, &first);
    ASSERT_EQ(undo_choose(), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"[1] A            (Asterize)", "[2] A            (Asterize)",
                                               "[3] A            (Asterize)"}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(red_at(a), 2);
    EXPECT_EQ(history(), (std::vector<std::string>{"A*", "A*", "A"}));

    // De-Undo offers the undone ones, the oldest selected; choosing it re-applies only it.
    int64_t preselected = -1;
    choose_line("DeUndoChoose", 1, nullptr, &preselected);
    ASSERT_EQ(de_undo_choose(), 0);
    EXPECT_EQ(preselected, 1);
    EXPECT_EQ(red_at(a), 3);
    // One undone entry left: re-applied without a chooser.
    ASSERT_EQ(de_undo_choose(), 0);
    EXPECT_EQ(red_at(a), 4);
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "A", "A"}));

    // A cancelled chooser changes nothing.
    choose_line("UndoChoose", -2);
    EXPECT_EQ(undo_choose(), 1);
    EXPECT_EQ(red_at(a), 4);

    // Nothing undone: De-Undo says so; everything undone: Undo says so.
    EXPECT_EQ(de_undo_choose(), 1);
    choose_line("UndoChoose", 2);
    ASSERT_EQ(undo_choose(), 0);
    EXPECT_EQ(red_at(a), 1);
    EXPECT_EQ(undo_choose(), 1);
    EXPECT_EQ(messages_, (std::vector<std::string>{"Message 064", "Message 049"}));
}

TEST_F(UndoHistory, UndoingOneImagesOlderEntryLeavesTheOtherImagesEntriesApplied) {
    Image* a = make_image("A", 0);
    Image* b = make_image("B", 0);
    change(a, 1);
    change(b, 5);
    change(a, 2, 1, 1, 2, 2);  // a part only: the rest keeps the first change
    ASSERT_EQ(history(), (std::vector<std::string>{"A", "B", "A"}));

    choose_line("UndoChoose", 2);
    ASSERT_EQ(undo_choose(), 0);
    EXPECT_EQ(history(), (std::vector<std::string>{"A*", "B", "A*"}));
    EXPECT_EQ(red_at(a, 1, 1), 0);
    EXPECT_EQ(red_at(a, 3, 3), 0);
    EXPECT_EQ(red_at(b), 5);

    // Re-applying A's older entry leaves its newer one undone.
    choose_line("DeUndoChoose", 1);
    ASSERT_EQ(de_undo_choose(), 0);
    EXPECT_EQ(history(), (std::vector<std::string>{"A*", "B", "A"}));
    EXPECT_EQ(red_at(a, 1, 1), 1);
    EXPECT_EQ(red_at(a, 3, 3), 1);

    // A new change of A drops its undone entry; B's entry stays.
    change(a, 7);
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B", "A"}));

    // The sequence run's step back takes the image's newest applied entry only.
    EXPECT_EQ(undo_latest(b), 0);
    EXPECT_EQ(red_at(b), 0);
    EXPECT_EQ(red_at(a), 7);
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B*", "A"}));
    EXPECT_EQ(undo_latest(b), 0);  // nothing left of B to undo
    EXPECT_EQ(red_at(b), 0);
}

TEST_F(UndoHistory, EntriesGoWithTheirImageAndWithLoweredLevels) {
    // Guards against entries outliving their owner: a freed owner undone into would be written
    // after it was freed.
    Image* a = make_image("A", 0);
    Image* b = make_image("B", 0);
    change(a, 1);
    change(b, 2);
    change(a, 3);
    a->modified = 0;
    ASSERT_TRUE(hl::close(display.viewWnds[0]));
    ASSERT_EQ(core.imageCount, 1);
    EXPECT_EQ(history(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(core.newestUndoEntry, nullptr);
    // One entry left: Undo takes it without a chooser.
    ASSERT_EQ(undo_choose(), 0);
    EXPECT_EQ(red_at(b), 0);

    // Lowering the levels frees the entries beyond them at once.
    for (uint8_t v = 3; v <= 5; ++v) change(b, v);
    ASSERT_EQ(history(), (std::vector<std::string>{"B", "B", "B"}));
    const int64_t blocks = memPlacesInUse;
    hl::respond_to_dialog("UndoNum", [](Hwnd d) {
        hl::type_into(d, undo_levels_ids::kLevelsEdit, "1");
        hl::press(d, IDOK);
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kUndoLevels));
    EXPECT_EQ(core.undoWant, 1);
    EXPECT_EQ(history(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(memPlacesInUse, blocks - 2 * 3) << "an entry is its record, its pixels and its row table";

    // Close Project takes the rest.
    b->modified = 0;
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kCloseProject));
    EXPECT_EQ(history(), std::vector<std::string>{});
}

TEST_F(UndoHistory, LevelsRaisedPastTheHistoryAreReadWithinItAndTheNextSaveGrowsIt) {
    // Guards against reading slots 7 .. 19 of a history made with 7.
    Image* a = make_image("A", 0);
    change(a, 1);
    change(a, 2);
    core.undoWant = 20;
    choose_line("UndoChoose", 1);
    ASSERT_EQ(undo_choose(), 0);
    EXPECT_EQ(red_at(a), 0);
    EXPECT_EQ(core.undoCapacity, 7);
    change(a, 3);
    EXPECT_EQ(core.undoCapacity, 24);
    EXPECT_EQ(history(), (std::vector<std::string>{"A"}));  // the undone ones were dropped
}

TEST_F(UndoHistory, WithNoLevelsTheSnapshotPutsBackACancelledChangeButIsNeverOffered) {
    core.undoWant = 0;
    Image* a = make_image("A", 9);
    change(a, 1);
    change(a, 2, 0, 0, 1, 1);
    EXPECT_EQ(history(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(core.snapshotWidth, 2);
    EXPECT_EQ(core.snapshotX, 0);

    // The driver's cancel: the region comes back as the snapshot holds it.
    undo_if_last(a);
    EXPECT_EQ(red_at(a, 0, 0), 1);
    EXPECT_EQ(red_at(a, 3, 3), 1);
    EXPECT_EQ(undo_choose(), 1);
    EXPECT_EQ(messages_, std::vector<std::string>{"Message 049"});
    // The next change frees it whatever it is.
    undo_drop_redo(a);
    EXPECT_EQ(history(), std::vector<std::string>{});
}

TEST_F(UndoHistory, ASaveThatCannotBeHadLeavesTheHistoryAsItWas) {
    Image* a = make_image("A", 0);
    change(a, 1);
    struct Case {
        const char* what;
        int64_t maxPixels;
        int32_t x1, y1, x2, y2;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"no memory for the entry", 8, 0, 0, 3, 3, {"Message 007", "Message 039"}},
        {"a rectangle wholly outside", kDefaultImageMaxPixels, 5, 5, 9, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        core.imageMaxPixels = c.maxPixels;
        lock_image(a);
        EXPECT_EQ(undo_save(c.x1, c.y1, c.x2, c.y2, a), 1);
        unlock_image(a);
        EXPECT_EQ(messages_, c.messages);
        EXPECT_EQ(history(), (std::vector<std::string>{"A"}));
    }
    core.imageMaxPixels = kDefaultImageMaxPixels;
    // A rectangle reaching past the image saves the part inside it.
    lock_image(a);
    ASSERT_EQ(undo_save(2, 2, 9, 9, a), 0);
    unlock_image(a);
    EXPECT_EQ(core.snapshotWidth, 2);
    EXPECT_EQ(core.snapshotHeight, 2);
}

// A region large enough to be copied on several threads is saved byte for byte at any count.
TEST_F(UndoHistory, ALargeSaveHoldsTheRegionAtEveryThreadCount) {
    Image* a = make_large_image();
    ASSERT_EQ(image_list_add_and_show(a), 0);
    const int32_t x1 = 37, y1 = 11, x2 = 1090, y2 = 690;
    for (int32_t threads : {1, 2, int32_t(std::thread::hardware_concurrency())}) {
        parallel_rows_set_threads(threads);
        lock_image(a);
        ASSERT_EQ(undo_save(x1, y1, x2, y2, a), 0) << threads;
        const Image* e = core.newestUndoEntry;
        ASSERT_EQ(e->width, x2 - x1 + 1);
        ASSERT_EQ(e->height, y2 - y1 + 1);
        bool same = true;
        for (int32_t y = y1; y <= y2 && same; ++y)
            same = std::memcmp(image_pixel(e, 0, y - y1), image_pixel(a, x1, y), size_t(e->width) * 4) == 0;
        EXPECT_TRUE(same) << threads << " threads";
        unlock_image(core.newestUndoEntry);
        unlock_image(a);
    }
    parallel_rows_set_threads(0);
}

// A region large enough to be swapped on several threads gives back the saved picture, and the
// entry takes the changed one, at any count; a second swap returns both as they were.
TEST_F(UndoHistory, ALargeSwapGivesThePictureAndTheEntryAtEveryThreadCount) {
    Image* a = make_large_image();
    ASSERT_EQ(image_list_add_and_show(a), 0);
    const int32_t x1 = 37, y1 = 11, x2 = 1090, y2 = 690, w = x2 - x1 + 1, h = y2 - y1 + 1;
    lock_image(a);
    ASSERT_EQ(undo_save(x1, y1, x2, y2, a), 0);
    Image* e = core.newestUndoEntry;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) image_pixel(a, x, y)[1] = uint8_t(x * 3 + y * 5);
    // The swap leaves both unlocked.
    auto rows_of = [](Image* im, int32_t x, int32_t y, int32_t width, int32_t height) {
        EXPECT_EQ(lock_image(im), 0);
        std::vector<uint8_t> out;
        for (int32_t r = 0; r < height; ++r)
            out.insert(out.end(), image_pixel(im, x, y + r), image_pixel(im, x, y + r) + size_t(width) * 4);
        return out;
    };
    const std::vector<uint8_t> whole = rows_of(a, 0, 0, kLargeW, kLargeH), saved = rows_of(e, 0, 0, w, h);
    const std::vector<uint8_t> changed = rows_of(a, x1, y1, w, h);
    ASSERT_NE(saved, changed);
    for (int32_t threads : {1, 2, int32_t(std::thread::hardware_concurrency())}) {
        parallel_rows_set_threads(threads);
        ASSERT_EQ(undo_swap(a, e, "Undo"), 0);
        EXPECT_EQ(rows_of(a, x1, y1, w, h), saved) << threads << " threads";
        EXPECT_EQ(rows_of(e, 0, 0, w, h), changed) << threads << " threads";
        ASSERT_EQ(undo_swap(a, e, "De-Undo"), 0);
        EXPECT_EQ(rows_of(a, 0, 0, kLargeW, kLargeH), whole) << threads << " threads";
        EXPECT_EQ(rows_of(e, 0, 0, w, h), saved) << threads << " threads";
    }
    parallel_rows_set_threads(0);
    unlock_image(e);
    unlock_image(a);
}

TEST_F(UndoHistory, AViewClosedWhileTheSwapPumpsMessagesIsRefused) {
    // The swap's progress dispatches messages; a close from there freed the image being swapped.
    Image* a = make_image("A", 0);
    change(a, 1);
    a->modified = 0;
    hl::respond_to_message_box(IDOK, hl::kAlways);  // the busy note
    ASSERT_TRUE(post_message(display.viewWnds[0], WM_CLOSE, 0, 0));
    ASSERT_EQ(undo_choose(), 0);
    hl::run_until_idle();
    EXPECT_EQ(core.imageCount, 1);
    EXPECT_EQ(red_at(a), 0);
    EXPECT_EQ(core.runBusy, 0);
    ASSERT_FALSE(hl::dialogs_shown().empty());
    EXPECT_EQ(hl::dialogs_shown().back().text, kBusyNoteText);
}

TEST_F(UndoHistory, TheLevelsDialogFollowsTheBarAndCancelPutsTheLevelsBack) {
    using namespace undo_levels_ids;
    struct Case {
        const char* what;
        std::function<void(Hwnd)> act;
        uint32_t end;
        int32_t levels;
    };
    const Case cases[] = {
        {"a page right", [](Hwnd d) { hl::scroll(d, kLevelsBar, SB_PAGERIGHT); }, IDOK, 13},
        {"a line left", [](Hwnd d) { hl::scroll(d, kLevelsBar, SB_LINELEFT); }, IDOK, 2},
        {"past the end", [](Hwnd d) { hl::scroll(d, kLevelsBar, SB_THUMBPOSITION, 20); hl::scroll(d, kLevelsBar, SB_PAGERIGHT); }, IDOK, 20},
        {"typed past 20", [](Hwnd d) { hl::type_into(d, kLevelsEdit, "75"); }, IDOK, 20},
        {"no number typed", [](Hwnd d) { hl::type_into(d, kLevelsEdit, "x"); }, IDOK, 3},
        {"cancelled", [](Hwnd d) { hl::scroll(d, kLevelsBar, SB_PAGERIGHT); }, kCancel, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core.undoWant = 3;
        int32_t during = -1;
        std::string shown;
        hl::respond_to_dialog("UndoNum", [&](Hwnd d) {
            c.act(d);
            during = core.undoWant;
            shown = get_dlg_item_text(d, undo_levels_ids::kLevelsEdit);
            hl::press(d, c.end);
        });
        ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kUndoLevels));
        EXPECT_EQ(core.undoWant, c.levels);
        if (c.end == kCancel) EXPECT_EQ(during, 13);
    }
}

}  // namespace
