// "Sequence Controls" and "Maximum Operations Per Frame" as a person fills them in: the output type
// list by name, typed counts held to 16 bits rather than wrapped, and the output path shown again
// as it was typed or chosen.
#include <string>
#include <vector>

#include "core/dialog_run.h"
#include "film/sequence_controls.h"
#include "film/sequence_lists.h"
#include "formats/file_commands.h"
#include "film_test.h"
#include "platform/common_dialogs.h"
#include "platform/controls.h"

using namespace filmtest;
namespace hl = plat::headless;

namespace {

std::vector<std::string> list_rows(plat::Hwnd dialog, uint32_t id) {
    std::vector<std::string> rows;
    const int64_t n = plat::send_dlg_item_message(dialog, id, plat::LB_GETCOUNT);
    for (int64_t i = 0; i < n; ++i) {
        std::string text;
        plat::send_dlg_item_message(dialog, id, plat::LB_GETTEXT, uint64_t(i), plat::out_param(&text));
        rows.push_back(text);
    }
    return rows;
}

}  // namespace

// Guards against a list of blank rows: every offered type is named, in the menu's order.
TEST_F(FilmTest, SequenceControlsNameEveryOutputTypeInTheMenusOrder) {
    film.totalFrames = 7, film.currentFrame = 4, film.lastFrameCount = 7;
    film.sequenceOutputType = 17;  // Targa uncompressed, row 7
    std::vector<std::string> rows;
    int64_t selected = -1;
    hl::respond_to_dialog("SeqBox", [&](plat::Hwnd d) {
        rows = list_rows(d, sequence_controls_ids::kOutputTypeList);
        selected = plat::send_dlg_item_message(d, sequence_controls_ids::kOutputTypeList, plat::LB_GETCURSEL);
        hl::press(d, sequence_controls_ids::kCancel);
    });
    run_main_dialog("SeqBox", SEQSET);
    const std::vector<std::string> expected = {
        "Full color Windows Bitmap",    "256 color Windows Bitmap",       "16 color Windows Bitmap",
        "2 color Windows Bitmap",       "TIFF (full color) compressed",   "TIFF (full color) uncompressed",
        "Targa 24/32 bit compressed",   "Targa 24/32 bit uncompressed",   "TRIM (full color)",
        "Amiga IFF24/ILBM (full color)", "GIF (256 color)",               "256 color PCX",
        "16 color PCX",                 "2 color PCX",                    "Animator FLIC animation",
        "256 color AVI",                "24-bit    AVI"};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(selected, 7);
}

// Guards against typed counts cut to their low 16 bits (70000 became 4464): a count beyond 16
// bits is held at 65535, on OK and when the focus leaves the total.
TEST_F(FilmTest, SequenceControlsHoldTypedCountsTo16Bits) {
    struct Case {
        const char *total, *begin, *finish, *current;
        int32_t expectTotal, expectBegin, expectFinish, expectCurrent;
        int64_t answer;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"70000", "70000", "70000", "70000", 65535, 65535, 65535, 65535, 1, {}},
        {"65536", "1", "65536", "4", 65535, 1, 65535, 4, 1, {}},  // once a total of 0
        {"65535", "2", "9", "3", 65535, 2, 9, 3, 1, {}},
        {"99999999999", "1", "4294967296", "5", 65535, 1, 65535, 5, 1, {}},  // beyond 32 bits: held too
        // Beyond the total once held: refused as before, the dialog stays until Cancel.
        {"20", "1", "20", "131072", 20, 1, 20, 19, 2, {"The current frame is larger than the total number."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total + std::string(" ") + c.current);
        film.totalFrames = 7, film.beginFrame = 1, film.finishFrame = 7, film.currentFrame = 4;
        film.lastFrameCount = 7;
        told.clear();
        hl::respond_to_dialog("SeqBox", [&](plat::Hwnd d) {
            hl::type_into(d, sequence_controls_ids::kTotalEdit, c.total);
            hl::type_into(d, sequence_controls_ids::kBeginEdit, c.begin);
            hl::type_into(d, sequence_controls_ids::kFinishEdit, c.finish);
            hl::type_into(d, sequence_controls_ids::kCurrentEdit, c.current);
            hl::press(d, 1);
            if (c.answer == 2) {
                // What the failed OK read stays; Cancel then gives the old total back.
                EXPECT_EQ(film.totalFrames, c.expectTotal);
                hl::press(d, sequence_controls_ids::kCancel);
            }
        });
        if (!c.told.empty()) hl::respond_to_message_box(1);
        EXPECT_EQ(run_main_dialog("SeqBox", SEQSET), c.answer);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(film.totalFrames, c.answer == 1 ? c.expectTotal : 7);
        EXPECT_EQ(film.beginFrame, c.expectBegin);
        EXPECT_EQ(film.finishFrame, c.expectFinish);
        EXPECT_EQ(film.currentFrame, c.expectCurrent);
    }

    // The total committed by a focus change is held the same way, and the scroll bar follows it.
    film.totalFrames = 7, film.currentFrame = 4, film.lastFrameCount = 7;
    int32_t barMax = 0, totalSeen = 0;
    hl::respond_to_dialog("SeqBox", [&](plat::Hwnd d) {
        hl::focus(d, sequence_controls_ids::kTotalEdit);
        hl::type_into(d, sequence_controls_ids::kTotalEdit, "70000");
        hl::focus(d, sequence_controls_ids::kBeginEdit);
        totalSeen = film.totalFrames;
        int32_t low = 0;
        plat::scroll_control_get_range(plat::get_dlg_item(d, sequence_controls_ids::kCurrentBar), low, barMax);
        hl::press(d, sequence_controls_ids::kCancel);
    });
    run_main_dialog("SeqBox", SEQSET);
    EXPECT_EQ(totalSeen, 65535);
    EXPECT_EQ(barMax, 65535);
}

// Guards against 70000 slots becoming 4464: the count is held at 65535, and 0 still becomes 1.
TEST_F(FilmTest, MaximumOperationsHoldsATypedCountTo16Bits) {
    ASSERT_EQ(seq_alloc_slot_lists(), 0);
    struct Case {
        const char* typed;
        int32_t wanted;
    };
    for (const Case c : {Case{"70000", 65535}, Case{"65536", 65535}, Case{"99999999999", 65535}, Case{"0", 1},
                         Case{"12", 12}}) {
        SCOPED_TRACE(c.typed);
        hl::respond_to_dialog("SeqMax", [&](plat::Hwnd d) {
            hl::type_into(d, sequence_maximum_ids::kNumberEdit, c.typed);
            hl::press(d, 1);
        });
        EXPECT_EQ(run_main_dialog("SeqMax", SEQMAXPROC), 1);
        EXPECT_EQ(film.maxOpsPerFrame, c.wanted);
        EXPECT_EQ(film.seqSlotCount, c.wanted + 16);
    }
    seq_free_slot_lists();
}

// Guards against a typed "shots/out/frame" coming back as "shots/out\frame": the path edit shows
// what was typed or chosen, the directory joined to the name with "/" as the frames' paths are.
TEST_F(FilmTest, SequenceControlsShowTheOutputPathAsTyped) {
    film.totalFrames = 7, film.currentFrame = 4, film.lastFrameCount = 7;
    struct Case {
        const char *typed, *shown;
    };
    for (const Case c : {Case{"shots/out/frame", "shots/out/frame"}, Case{"/frame", "/frame"}, Case{"frame", "frame"},
                         Case{"/a/b/c/frame", "/a/b/c/frame"}, Case{"a\\b/frame", "a\\b/frame"},
                         Case{"c:\\out\\frame", "c:\\out/frame"}}) {
        const char* typed = c.typed;
        SCOPED_TRACE(typed);
        hl::respond_to_dialog("SeqBox", [&](plat::Hwnd d) {
            hl::type_into(d, sequence_controls_ids::kPathEdit, typed);
            hl::type_into(d, sequence_controls_ids::kExtensionEdit, "tif");
            hl::press(d, 1);
        });
        EXPECT_EQ(run_main_dialog("SeqBox", SEQSET), 1);
        std::string shown;
        hl::respond_to_dialog("SeqBox", [&](plat::Hwnd d) {
            shown = plat::get_dlg_item_text(d, sequence_controls_ids::kPathEdit);
            hl::press(d, sequence_controls_ids::kCancel);
        });
        run_main_dialog("SeqBox", SEQSET);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(sequence_frame_path(1).substr(0, std::string(c.shown).size()), c.shown);  // where the frames go
    }

    // A chosen file comes back the same way, while the dialog is still open.
    hl::respond_to_file_dialog([](const plat::FileDialogRequest&) {
        return plat::FileDialogAnswer{true, {"/films/run/frame.tif"}, 1};
    });
    std::string shown;
    hl::respond_to_dialog("SeqBox", [&](plat::Hwnd d) {
        hl::press(d, sequence_controls_ids::kSpecify);
        shown = plat::get_dlg_item_text(d, sequence_controls_ids::kPathEdit);
        hl::press(d, 1);
    });
    EXPECT_EQ(run_main_dialog("SeqBox", SEQSET), 1);
    EXPECT_EQ(shown, "/films/run/frame");
}
