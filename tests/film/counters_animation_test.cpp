// The frame counters after a new total and in "Sequence Controls", and the animation's ticks on
// the headless clock: forward, reverse, pong, and the timer's period from the speed.
#include <cstring>

#include "core/dialog_run.h"
#include "display/paint.h"
#include "film/animation.h"
#include "film_test.h"
#include "film/film_render.h"
#include "film/film_window.h"
#include "film/sequence_controls.h"
#include "film/sequence_lists.h"
#include "platform/common_dialogs.h"
#include "platform/controls.h"
#include "platform/window.h"

using namespace filmtest;
namespace hl = plat::headless;

// Every case starts from the same film position and changes only the total and the current frame.
// The film's own frame counts from 0 while currentFrame counts from 1, so a current frame of 4
// pairs with film frame 3.
TEST_F(FilmTest, NewTotalCarriesOverToTheCounters) {
    struct Case {
        int32_t oldTotal, newTotal, current;
        int32_t expectCurrent, expectFilmCurrent;
    };
    // For the first row, 10 lies beyond 3, so the current frame becomes 3 / 2 = 1 and the film's
    // frame 0. In the last row 1 / 2 gives 0, and one less would be -1, which is where the lower
    // limit of 0 matters.
    const Case cases[] = {
        {7, 3, 10, 1, 0},   // beyond the new total: half of it
        {7, 20, 4, 4, 3},   // inside: kept (the film's own current frame stays too)
        {7, 1, 5, 0, 0},    // a total of 1: the film's frame never goes below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldTotal << " -> " << c.newTotal);
        make_store(c.oldTotal);
        fill_frames();
        // The range starts at 2 to 3 so that the reset to the full range, 1 to the new total,
        // shows. When the new total is 3 only the begin frame can show it.
        film.beginFrame = 2, film.finishFrame = 3;
        film.currentFrame = c.current;
        film.filmCurrentFrame = 3;
        // The change is described by two fields set before the call: lastFrameCount holds the old
        // total and totalFrames the new one. Afterwards both agree with the store's count.
        film.lastFrameCount = c.oldTotal;
        film.totalFrames = c.newTotal;
        EXPECT_EQ(apply_total_frames_change(), 0);
        EXPECT_EQ(film.beginFrame, 1);
        EXPECT_EQ(film.finishFrame, c.newTotal);
        EXPECT_EQ(film.currentFrame, c.expectCurrent);
        EXPECT_EQ(film.filmCurrentFrame, std::min(c.expectFilmCurrent, c.newTotal - 1));
        EXPECT_EQ(film.filmStoreCount, c.newTotal);
        EXPECT_EQ(film.lastFrameCount, c.newTotal);
        // Only frames present in both stores have known colours: three when 7 shrinks to 3, seven
        // when 7 grows to 20. Resizing must leave their pixels alone.
        for (int32_t i = 0; i < std::min(c.oldTotal, c.newTotal); ++i)
            EXPECT_EQ(pixel(film_frame(i), 0, 0), colour_of(i));
        // The next case makes its own store, so this one has to be released first.
        film_free();
    }
}

// OK with a total of 1 is refused without closing the dialog, so the same responder can go on and
// press Cancel. The run then answers 2, where an accepted OK answers 1.
TEST_F(FilmTest, SequenceControlsRefuseBadCountsAndCancelRestoresTheTotal) {
    film.totalFrames = 7, film.beginFrame = 1, film.finishFrame = 7, film.currentFrame = 4;
    film.lastFrameCount = 7;
    hl::respond_to_dialog("SeqBox", [](plat::Hwnd d) {
        hl::type_into(d, sequence_controls_ids::kTotalEdit, "1");
        hl::type_into(d, sequence_controls_ids::kBeginEdit, "3");
        hl::press(d, 1);  // message 32, the dialog stays
        // The current frame of 4 lies beyond the typed total of 1, so it is halved from the total
        // as in the counters test: 1 / 2 = 0.
        EXPECT_EQ(plat::get_dlg_item_int(d, sequence_controls_ids::kCurrentEdit), 0);
        hl::press(d, sequence_controls_ids::kCancel);
    });
    // The dialog runs to its end inside run_main_dialog, so the answer to the message box has to
    // be queued before that call.
    hl::respond_to_message_box(1);
    EXPECT_EQ(run_main_dialog("SeqBox", SEQSET), 2);
    EXPECT_EQ(told, std::vector<std::string>{"Number of frames must be more than one."});
    EXPECT_EQ(film.totalFrames, 7);  // Cancel undoes the total
    EXPECT_EQ(film.beginFrame, 3);   // what the failed OK read stays
}

// The total takes effect in the dialog as soon as its edit loses the focus, before OK is pressed.
TEST_F(FilmTest, TypedTotalReachesTheScrollBarWhenTheFocusMoves) {
    film.totalFrames = 7, film.currentFrame = 4, film.lastFrameCount = 7;
    hl::respond_to_dialog("SeqBox", [](plat::Hwnd d) {
        hl::focus(d, sequence_controls_ids::kTotalEdit);
        hl::type_into(d, sequence_controls_ids::kTotalEdit, "20");
        hl::focus(d, sequence_controls_ids::kBeginEdit);
        // Position 18 is beyond the old total of 7 but within 20, so it tells a bar with the new
        // range from one still using the old range.
        hl::scroll(d, sequence_controls_ids::kCurrentBar, plat::SB_THUMBPOSITION, 18);
        EXPECT_EQ(plat::get_dlg_item_int(d, sequence_controls_ids::kCurrentEdit), 18);
        hl::press(d, 1);
    });
    EXPECT_EQ(run_main_dialog("SeqBox", SEQSET), 1);
    EXPECT_EQ(film.totalFrames, 20);
    EXPECT_EQ(film.currentFrame, 18);
}

// Gives the film strip a real window driven by FILMWNDPROC, which the animation needs before it
// will start. Tests advance the headless clock themselves, so no test waits for real time.
class Animation : public FilmTest {
protected:
    void SetUp() override {
        FilmTest::SetUp();
        plat::WindowClass cls;
        cls.name = "filmTestClass";
        cls.proc = FILMWNDPROC;
        plat::register_class(cls);
        film.filmWindow = plat::create_window("filmTestClass", "Film Strip", plat::WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                              200, 0);
        ASSERT_NE(film.filmWindow, 0u);
    }
    void TearDown() override {
        // The window goes before the base fixture is taken down, and the handle is cleared so that
        // later code does not find a window that no longer exists.
        plat::destroy_window(film.filmWindow);
        film.filmWindow = 0;
        FilmTest::TearDown();
    }
    // The frames the next ticks show, each on the clock's next timer.
    std::vector<int32_t> ticks(int n) {
        std::vector<int32_t> shown;
        for (int i = 0; i < n; ++i) {
            // The frame is noted before the clock moves, so the first entry is the starting frame
            // and n entries use up n timers. The frame reached by the last tick is not in the
            // answer.
            shown.push_back(film.filmAnimFrame);
            EXPECT_TRUE(hl::advance_to_next_timer());
        }
        return shown;
    }
};

TEST_F(Animation, OrdersOnTheTimer) {
    struct Case {
        int16_t pong, reverse;
        int32_t frames;
        std::vector<int32_t> shown;
    };
    // Forward wraps from 3 to 0 and reverse from 0 to 3. Pong turns at both ends without showing
    // the end frame twice, hence 2 directly after 3 and 1 directly after 0. A single frame has
    // nowhere to turn and stays at 0.
    const Case cases[] = {
        {0, 0, 4, {0, 1, 2, 3, 0, 1}},
        {0, 1, 4, {0, 3, 2, 1, 0, 3}},
        {1, 0, 4, {0, 1, 2, 3, 2, 1, 0, 1}},
        {1, 0, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pong " << c.pong << " reverse " << c.reverse);
        make_store(c.frames);
        film.filmPong = c.pong, film.filmReverse = c.reverse;
        // The frame and the pong direction live in the shared film state, so each case sets them
        // again instead of inheriting where the one before stopped.
        film.filmAnimFrame = 0, film.filmPongStep = 1;
        film.filmSpeed = 70;
        ASSERT_EQ(film_toggle_animation(), 0);
        ASSERT_EQ(film.filmAnimating, 1);
        const uint64_t start = hl::now();
        EXPECT_EQ(ticks(int(c.shown.size())), c.shown);
        // Speed 70 gives a period of 301 ms, so six ticks take 1806 ms. A timer that was missed or
        // set twice would change the sum.
        EXPECT_EQ(hl::now() - start, 301u * c.shown.size());
        film_toggle_animation();
        EXPECT_EQ(film.filmAnimating, 0);
        // Finding no further timer shows that stopping the animation also removed its timer, not
        // just the flag.
        EXPECT_FALSE(hl::advance_to_next_timer());
        film_free();
    }
}

// A higher speed means a shorter period. A straight line from 1000 ms at speed 0 to 1 ms at speed
// 100 passes 300.7 at 70, which is the 301 expected here. The period stays above 0 even at full
// speed.
TEST_F(Animation, PeriodFollowsTheSpeed) {
    EXPECT_EQ(film_animation_period(0), 1000);
    EXPECT_EQ(film_animation_period(70), 301);
    EXPECT_EQ(film_animation_period(100), 1);
    make_store(3);
    film_toggle_animation();
    // The speed changes while the animation is running, and the very next timer must already come
    // after 1 ms, without a stop and a new start.
    film_set_speed(100);
    const uint64_t start = hl::now();
    hl::advance_to_next_timer();
    EXPECT_EQ(hl::now() - start, 1u);
    film_toggle_animation();
}

// Both the window handle and showFilm are cleared, so the toggle has no strip to animate. It must
// tell the user and leave filmAnimating at 0.
TEST_F(Animation, NeedsTheFilmStrip) {
    plat::destroy_window(film.filmWindow);
    film.filmWindow = 0;
    core.showFilm = 0;
    film_toggle_animation();
    EXPECT_EQ(film.filmAnimating, 0);
    EXPECT_EQ(told, std::vector<std::string>{"No Film strip loaded or created."});
}

// With a height of 120, two borders of 15 leave 90 for the thumbnail, and the 96 by 72 frame shape
// makes it 90 * 96 / 72 = 120 wide. Frame 0 is current, so the strip starts half a thumbnail left
// of the window's middle: 320 - 60 = 260.
TEST_F(FilmTest, LayoutForTheWindowSize) {
    film.totalFrames = 7, film.filmFrameWidth = 96, film.filmFrameHeight = 72, film.filmCurrentFrame = 0;
    film_layout(641, 120);
    EXPECT_EQ(film.filmBorder, 15);
    EXPECT_EQ(film.filmSprocketSize, 5);
    EXPECT_EQ(film.filmThumbHeight, 90);
    EXPECT_EQ(film.filmThumbWidth, 120);
    EXPECT_EQ(film.filmStripLength, 864);
    EXPECT_EQ(film.filmStripOffset, 641 / 2 - 60);
    // A frame height of 0 becomes two thirds of the width.
    film.filmFrameHeight = 0;
    film_layout(641, 120);
    EXPECT_EQ(film.filmFrameHeight, 64);
}

// The strip renders and paints in a real window: a filled frame gets a thumbnail, an empty one
// none, and a later render of only the dirty frame leaves the others' thumbnails alone.
TEST_F(Animation, RenderMakesThumbnailsOfFilledFramesOnly) {
    make_store(3, 12, 9);
    Image* picture = solid(4, 4, {255, 0, 0});
    film_insert_frame(picture, 1);
    // Here -1 names no single frame, so the first render covers the whole strip. Setting 0 further
    // down limits the second render to that frame.
    film.filmDirtyFrame = -1;
    film.filmRenderPending = 1;
    plat::invalidate_rect(film.filmWindow, nullptr, false);
    film_render_hook();
    film_paint_hook();
    EXPECT_EQ(film.filmFrameBitmaps[0], 0u);
    // The handle is kept so that the second render can be checked: an equal handle afterwards
    // means that thumbnail was not made again.
    const plat::Hbitmap thumb = film.filmFrameBitmaps[1];
    EXPECT_NE(thumb, 0u);
    film_insert_frame(picture, 0);
    film.filmDirtyFrame = 0;
    film_render_hook();
    EXPECT_NE(film.filmFrameBitmaps[0], 0u);
    EXPECT_EQ(film.filmFrameBitmaps[1], thumb);
    // The picture was inserted twice and is still the test's to free, since inserting does not
    // hand it over to the film.
    free_image(picture);
    film_free_frame_bitmaps();
    film_free_render();
    render_free_buffers();  // the display palette the palette modes' render made
    if (film.filmDib) vmem_free(film.filmDib);
    film.filmDib = 0;
}

// "Animation (File) Frame Rate": OK takes the first of the three edits that was changed.
TEST_F(FilmTest, FrameRateTakesTheChangedEdit) {
    struct Case {
        uint32_t edit;
        const char* text;
        int32_t millis;
    };
    using namespace frame_rate_ids;
    // The frames per second row gives 1000 / 10 = 100 ms, and 14 jiffies giving 200 ms fits 70
    // jiffies to the second. A typed 0 has no usable period, so 40 ms is taken, whichever of these
    // two edits it came from.
    const Case cases[] = {{kMillisEdit, "50", 50},
                          {kFpsEdit, "10", 100},
                          {kJiffiesEdit, "14", 200},
                          {kFpsEdit, "0", 40},
                          {kMillisEdit, "0", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts again from 70 ms, which the dialog shows as 1000 / 70, cut to 14 frames
        // per second, and as 4 jiffies.
        film.animMillis = 70;
        hl::respond_to_dialog("RateDlg", [&](plat::Hwnd d) {
            EXPECT_EQ(plat::get_dlg_item_int(d, frame_rate_ids::kFpsEdit), 14);
            EXPECT_EQ(plat::get_dlg_item_int(d, frame_rate_ids::kJiffiesEdit), 4);
            hl::type_into(d, c.edit, c.text);
            hl::press(d, frame_rate_ids::kOk);
        });
        run_main_dialog("RateDlg", frame_rate_dlg_proc);
        EXPECT_EQ(film.animMillis, c.millis);
    }
    hl::respond_to_dialog("RateDlg", [](plat::Hwnd d) {
        hl::type_into(d, frame_rate_ids::kMillisEdit, "500");
        hl::press(d, frame_rate_ids::kCancel);
    });
    run_main_dialog("RateDlg", frame_rate_dlg_proc);
    // This is the 40 left by the last case, so the typed 500 was dropped by Cancel.
    EXPECT_EQ(film.animMillis, 40);
}

// Choosing to save first makes ejecting depend on the save: when the file dialog is cancelled the
// images must stay. The second run ejects without saving, which empties the frames but keeps the
// store's three places.
TEST_F(FilmTest, EjectKeepsAFilmWhoseSaveWasCancelled) {
    make_store(3);
    fill_frames();
    hl::respond_to_dialog("EjectDlg", [](plat::Hwnd d) { hl::press(d, eject_ids::kSaveFirst); });
    hl::cancel_file_dialog();
    run_main_dialog("EjectDlg", eject_film_dlg_proc);
    EXPECT_TRUE(film_has_image());
    hl::respond_to_dialog("EjectDlg", [](plat::Hwnd d) { hl::press(d, 1); });
    run_main_dialog("EjectDlg", eject_film_dlg_proc);
    EXPECT_FALSE(film_has_image());
    EXPECT_EQ(film.filmStoreCount, 3);
}

// The output type list shows the types in its own order; OK takes the row's type and the output
// path joined from the two edits, a leading dot of the extension not doubled.
TEST_F(FilmTest, SequenceControlsTakeTheOutputTypeAndPath) {
    film.totalFrames = 7, film.currentFrame = 4, film.lastFrameCount = 7;
    film.sequenceOutputType = 15;
    hl::respond_to_dialog("SeqBox", [](plat::Hwnd d) {
        // Type 15 happens to sit at row 15, but row 4 below stands for type 5. A row number must
        // therefore be translated and never stored as the type.
        EXPECT_EQ(plat::send_dlg_item_message(d, sequence_controls_ids::kOutputTypeList, plat::LB_GETCURSEL), 15);
        hl::choose_item(d, sequence_controls_ids::kOutputTypeList, 4);  // "TIFF (full color) compressed", type 5
        hl::type_into(d, sequence_controls_ids::kPathEdit, "c:\\out\\frame");
        hl::type_into(d, sequence_controls_ids::kExtensionEdit, ".tif");
        hl::press(d, 1);
    });
    EXPECT_EQ(run_main_dialog("SeqBox", SEQSET), 1);
    EXPECT_EQ(film.sequenceOutputType, 5);
    EXPECT_EQ(core.onam, "frame");
    EXPECT_EQ(core.oext, "tif");
}

// One source list of one entry in a slot, as the list dialogs make it.
static void give_slot_a_source(int32_t slot, const char* name) {
    // The recorded capacity of 4 has to match the entries allocated here, and the name with its
    // ending zero must fit in 300 bytes. Both blocks then belong to the slot and are released with
    // its lists.
    film.seqs[slot] = static_cast<char**>(mem_alloc(4 * int64_t(sizeof(char*)), "moti"));
    film.seqs[slot][0] = static_cast<char*>(mem_alloc(300, "mots"));
    std::strcpy(film.seqs[slot][0], name);
    film.nseqs[slot] = 1;
    film.maxseqs[slot] = 4;
}

// The slot count is the maximum plus 16, so it changes along with the maximum. Whether a list
// survives depends on the maximum alone: after the change to 4 there are 20 slots, yet the list in
// slot 9 is gone.
TEST_F(FilmTest, MaximumOperationsKeepsTheListsOfSlotsBothSizesHave) {
    ASSERT_EQ(seq_alloc_slot_lists(), 0);
    give_slot_a_source(2, "a.bmp");
    give_slot_a_source(9, "b.bmp");
    struct Case {
        const char* typed;
        int32_t ups, downs;
        int32_t wanted;
        bool keepsSlot2, keepsSlot9;
    };
    // Grow keeps every list; a shrink drops the slots from the new maximum on; 0 becomes 1.
    for (const Case c : {Case{"30", 2, 0, 32, true, true}, Case{"5", 0, 1, 4, true, false},
                         Case{"0", 0, 0, 1, false, false}}) {
        SCOPED_TRACE(c.typed);
        hl::respond_to_dialog("SeqMax", [&](plat::Hwnd d) {
            EXPECT_EQ(plat::get_dlg_item_uint(d, sequence_maximum_ids::kNumberEdit), uint32_t(film.maxOpsPerFrame));
            hl::type_into(d, sequence_maximum_ids::kNumberEdit, c.typed);
            for (int32_t i = 0; i < c.ups; ++i) hl::scroll(d, sequence_maximum_ids::kNumberArrows, plat::SB_LINEUP);
            for (int32_t i = 0; i < c.downs; ++i) hl::scroll(d, sequence_maximum_ids::kNumberArrows, plat::SB_LINEDOWN);
            hl::press(d, 1);
        });
        EXPECT_EQ(run_main_dialog("SeqMax", SEQMAXPROC), 1);
        EXPECT_EQ(film.maxOpsPerFrame, c.wanted);
        EXPECT_EQ(film.seqSlotCount, c.wanted + 16);
        // The count is asserted first because the name may only be read when the slot still has an
        // entry.
        ASSERT_EQ(film.nseqs[2], c.keepsSlot2 ? 1 : 0);
        if (c.keepsSlot2) EXPECT_STREQ(film.seqs[2][0], "a.bmp");
        ASSERT_EQ(film.nseqs[9], c.keepsSlot9 ? 1 : 0);
        if (c.keepsSlot9) EXPECT_STREQ(film.seqs[9][0], "b.bmp");
        // The index is the last slot of the new size, for example 47 when the maximum is 32, so
        // this also reaches the end of the resized arrays.
        EXPECT_EQ(film.nseqa[c.wanted + 15], 0);
        // Slot 25 exists only while the maximum is large. Filling it gives the following change to
        // 4 a list to release beyond the new slot count of 20.
        if (c.wanted == 32) give_slot_a_source(25, "c.bmp");  // released by the shrink
    }
    // Down never goes below 1; Cancel changes nothing.
    hl::respond_to_dialog("SeqMax", [](plat::Hwnd d) {
        hl::scroll(d, sequence_maximum_ids::kNumberArrows, plat::SB_LINEDOWN);
        EXPECT_EQ(plat::get_dlg_item_uint(d, sequence_maximum_ids::kNumberEdit), 1u);
        hl::type_into(d, sequence_maximum_ids::kNumberEdit, "50");
        hl::press(d, sequence_maximum_ids::kCancel);
    });
    EXPECT_EQ(run_main_dialog("SeqMax", SEQMAXPROC), 2);
    EXPECT_EQ(film.maxOpsPerFrame, 1);
    EXPECT_EQ(film.seqSlotCount, 17);
    seq_free_slot_lists();
}

// "Specify" starts the chooser at the typed output file and refills the edits from the choice;
// a cancel leaves the typed path.
TEST_F(FilmTest, SpecifyChoosesTheOutputFile) {
    film.totalFrames = 7, film.currentFrame = 4, film.lastFrameCount = 7;
    // The old path differs from both the typed and the chosen one, so each later value shows where
    // it came from.
    core.opat = "/old", core.onam = "old", core.oext = "bmp";
    std::vector<plat::FileDialogRequest> asked;
    hl::respond_to_file_dialog([&](const plat::FileDialogRequest& r) {
        asked.push_back(r);
        return plat::FileDialogAnswer{true, {"/films/run/frame.tif"}, 1};
    });
    hl::respond_to_dialog("SeqBox", [](plat::Hwnd d) {
        hl::type_into(d, sequence_controls_ids::kPathEdit, "/out/shot");
        hl::type_into(d, sequence_controls_ids::kExtensionEdit, "png");
        hl::press(d, sequence_controls_ids::kSpecify);
        EXPECT_EQ(plat::get_dlg_item_text(d, sequence_controls_ids::kExtensionEdit), "tif");
        hl::press(d, 1);
    });
    EXPECT_EQ(run_main_dialog("SeqBox", SEQSET), 1);
    // Exactly one request is required before its fields are read. They come from the typed edits,
    // not from the old path: the name is joined as "/out/shot" and "png", and the folder is the
    // part before the last slash.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Specify Output File");
    EXPECT_EQ(asked[0].fileName, "/out/shot.png");
    EXPECT_EQ(asked[0].initialDir, "/out");
    EXPECT_EQ(asked[0].defaultExt, "png");
    EXPECT_EQ(core.opat, "/films/run");
    EXPECT_EQ(core.onam, "frame");
    EXPECT_EQ(core.oext, "tif");

    hl::cancel_file_dialog();
    // No extension is typed this time. The edit opens with the "tif" accepted in the first run,
    // which is why that extension is still there at the end while the folder and name come from
    // the typing.
    hl::respond_to_dialog("SeqBox", [](plat::Hwnd d) {
        hl::type_into(d, sequence_controls_ids::kPathEdit, "/out/shot");
        hl::press(d, sequence_controls_ids::kSpecify);
        hl::press(d, 1);
    });
    EXPECT_EQ(run_main_dialog("SeqBox", SEQSET), 1);
    EXPECT_EQ(core.opat, "/out");
    EXPECT_EQ(core.onam, "shot");
    EXPECT_EQ(core.oext, "tif");
}
