// Apply To Sequence through the started program: the operation list put together with Add,
// Replace and Delete, its growth, the choices that take effect at once, the target image and
// view, and the outcome: a run at once (applyMode 1), at the next selection (2), or none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dialog_run.h"
#include "core/image.h"
#include "core/messages.h"
#include "display/image_list.h"
#include "display/state.h"
#include "display/views.h"
#include "film/apply_dialog.h"
#include "film/state.h"
#include "operations/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "resources/command_ids.h"
#include "resources/dialogs_sequence.h"
#include "tests/app/app_fixture.h"

namespace hl = plat::headless;

namespace {

using namespace apply_ids;
constexpr int16_t kAsterize = int16_t(cmd::kOpAsterize), kDome = int16_t(cmd::kOpDome),
                  kRotate = int16_t(cmd::kOpRotate);

std::vector<int16_t> op_list() { return {film.sequenceOps, film.sequenceOps + film.sequenceOpCount}; }

std::vector<std::string> rows_of(plat::Hwnd dialog, uint32_t id) {
    std::vector<std::string> out;
    const int64_t count = plat::send_dlg_item_message(dialog, id, plat::LB_GETCOUNT);
    for (int64_t i = 0; i < count; ++i) {
        std::string text;
        plat::send_dlg_item_message(dialog, id, plat::LB_GETTEXT, uint64_t(i), plat::out_param(&text));
        out.push_back(text);
    }
    return out;
}

// The row of the operations list that shows this name.
int32_t row_named(plat::Hwnd dialog, const std::string& name) {
    const std::vector<std::string> rows = rows_of(dialog, kOperations);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == name) return int32_t(i);
    ADD_FAILURE() << "no row " << name;
    return 0;
}

class ApplyDialog : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string*) {
            shown.push_back(text);
        };
        shown.clear();
    }

    static void set_list(std::vector<int16_t> ops) {
        oplist_free();
        for (int16_t op : ops) ASSERT_EQ(oplist_set(film.sequenceOpCount, op), 0);
    }
    // Shows an image of its own name in a new view; answers it.
    static Image* show_image(const char* name) {
        Image* image = alloc_image(8, 8, "itst");
        image->name = name;
        unlock_image(image);
        EXPECT_EQ(image_list_add_and_show(image), 0);
        return image;
    }
    // Runs the dialog; the responder acts and ends it.
    static int64_t run(const std::function<void(plat::Hwnd)>& act) {
        hl::respond_to_dialog("ApplyDlg", [&](plat::Hwnd d) { act(d); });
        return run_main_dialog("ApplyDlg", APPLYPROC);
    }

    static inline std::vector<std::string> shown;
};

// Guards the list's storage: room made ahead, the 41st entry moving the list, every edit's range.
TEST_F(ApplyDialog, TheOperationListGrowsAndRefusesIndexesOutsideIt) {
    ASSERT_EQ(oplist_reserve(), 0);
    EXPECT_EQ(film.sequenceOpCapacity, 50);
    std::vector<int16_t> wanted;
    for (int16_t i = 0; i < 40; ++i) {
        ASSERT_EQ(oplist_set(i, int16_t(3111 + i)), 0);
        wanted.push_back(int16_t(3111 + i));
    }
    EXPECT_EQ(film.sequenceOpCapacity, 50);
    ASSERT_EQ(oplist_insert(0, kDome), 0);
    EXPECT_EQ(film.sequenceOpCapacity, 116);
    wanted.insert(wanted.begin(), kDome);
    EXPECT_EQ(op_list(), wanted);

    struct Case {
        const char* what;
        int16_t answer;
        std::function<int16_t()> edit;
    };
    const int32_t n = film.sequenceOpCount;
    for (const Case& c : {Case{"set past the end", 1, [&] { return oplist_set(n + 1, kRotate); }},
                          Case{"set before the start", 1, [&] { return oplist_set(-1, kRotate); }},
                          Case{"insert past the end", 1, [&] { return oplist_insert(n + 1, kRotate); }},
                          Case{"delete at the count", 1, [&] { return oplist_delete(n); }},
                          Case{"delete before the start", 1, [&] { return oplist_delete(-1); }}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.edit(), c.answer);
        EXPECT_EQ(op_list(), wanted);
    }
    ASSERT_EQ(oplist_delete(0), 0);
    ASSERT_EQ(oplist_insert(n - 1, kRotate), 0);  // the count itself appends
    wanted.erase(wanted.begin());
    wanted.push_back(kRotate);
    EXPECT_EQ(op_list(), wanted);
}

// Guards the opening: the current operation becomes the list's first, and is the row Add takes.
TEST_F(ApplyDialog, OpeningPutsTheCurrentOperationFirst) {
    struct Case {
        const char* what;
        std::vector<int16_t> before;
        std::vector<int16_t> after;
    };
    core.currentOp = kRotate;
    for (const Case& c : {Case{"an empty list", {}, {kRotate}},
                          Case{"a list of two", {kAsterize, kDome}, {kRotate, kDome}}}) {
        SCOPED_TRACE(c.what);
        set_list(c.before);
        run([&](plat::Hwnd d) {
            EXPECT_EQ(plat::send_dlg_item_message(d, kOperations, plat::LB_GETCOUNT), 42);
            EXPECT_EQ(rows_of(d, kOperations).back(), "* Clone Target as Source");
            EXPECT_EQ(plat::send_dlg_item_message(d, kOperations, plat::LB_GETCURSEL), row_named(d, "Rotate"));
            EXPECT_EQ(rows_of(d, kSelected).front(), "Rotate");
            EXPECT_EQ(rows_of(d, kSelected).size(), c.after.size());
            hl::press(d, kCancel);
        });
        EXPECT_EQ(op_list(), c.after);
        EXPECT_EQ(film.applyMode, 0);
    }
    // Add with nothing touched adds the row shown selected.
    run([&](plat::Hwnd d) {
        hl::press(d, kAdd);
        hl::press(d, kCancel);
    });
    EXPECT_EQ(op_list(), (std::vector<int16_t>{kRotate, kRotate, kDome}));
}

// Guards Add, Replace and Delete: each acts at its row, and the two lists stay in step.
TEST_F(ApplyDialog, AddReplaceAndDeleteEditTheListInPlace) {
    core.currentOp = kAsterize;
    set_list({kAsterize, kDome});
    run([&](plat::Hwnd d) {
        hl::choose_item(d, kSelected, 1);  // Dome
        hl::choose_item(d, kOperations, row_named(d, "Rotate"));
        hl::press(d, kAdd);
        EXPECT_EQ(rows_of(d, kSelected), (std::vector<std::string>{"Asterize", "Dome", "Rotate"}));
        EXPECT_EQ(plat::send_dlg_item_message(d, kSelected, plat::LB_GETCURSEL), 2);

        hl::choose_item(d, kSelected, 0);
        hl::choose_item(d, kOperations, row_named(d, "Gamma"));
        hl::press(d, kReplace);
        EXPECT_EQ(rows_of(d, kSelected), (std::vector<std::string>{"Gamma", "Dome", "Rotate"}));

        // A double click adds as the button does, after the selected row.
        hl::double_click_item(d, kOperations, row_named(d, "* Swap Target & Source"));
        EXPECT_EQ(rows_of(d, kSelected), (std::vector<std::string>{"Gamma", "* Swap Target & Source", "Dome", "Rotate"}));

        hl::choose_item(d, kSelected, 2);
        hl::press(d, kDelete);
        EXPECT_EQ(rows_of(d, kSelected), (std::vector<std::string>{"Gamma", "* Swap Target & Source", "Rotate"}));
        EXPECT_EQ(plat::send_dlg_item_message(d, kSelected, plat::LB_GETCURSEL), 2) << "the next moved into the row";

        // Deleting the last row leaves the selection beyond the list: Delete and Replace then
        // do nothing at a wrong place, and Add appends.
        hl::press(d, kDelete);
        hl::press(d, kDelete);
        EXPECT_EQ(rows_of(d, kSelected), (std::vector<std::string>{"Gamma", "* Swap Target & Source"}));
        hl::choose_item(d, kOperations, row_named(d, "Dome"));
        hl::press(d, kAdd);
        EXPECT_EQ(rows_of(d, kSelected), (std::vector<std::string>{"Gamma", "* Swap Target & Source", "Dome"}));
        hl::press(d, kCancel);
    });
    EXPECT_EQ(op_list(), (std::vector<int16_t>{3173, 3191, kDome})) << "Cancel keeps the list's edits";
}

// Guards an emptied list: Add makes its only entry, and OK with no entries still answers a run.
TEST_F(ApplyDialog, AnEmptiedListTakesAnAddAsItsOnlyEntry) {
    core.currentOp = kDome;
    set_list({kDome, kAsterize});
    run([&](plat::Hwnd d) {
        hl::choose_item(d, kSelected, 0);
        hl::press(d, kDelete);
        hl::press(d, kDelete);
        EXPECT_TRUE(rows_of(d, kSelected).empty());
        hl::press(d, kAdd);
        EXPECT_EQ(rows_of(d, kSelected), (std::vector<std::string>{"Dome"}));
        hl::choose_item(d, kSelected, 0);
        hl::press(d, kDelete);
        hl::press(d, 1);
    });
    EXPECT_TRUE(op_list().empty());
    EXPECT_EQ(film.applyMode, 1);
}

// Guards the outcome and the choices: check boxes and radio buttons take effect at once and
// stay after Cancel; OK answers 2 only for "Use Area Selection to Follow".
TEST_F(ApplyDialog, OkAnswersARunNowOrAtTheNextSelection) {
    struct Case {
        uint32_t radio;
        int32_t areaListMode;
        int16_t applyMode;
    };
    for (const Case c : {Case{kAreaPrevious, 0, 1}, Case{kAreaFollow, 1, 2}, Case{kAreaList, 2, 1}}) {
        SCOPED_TRACE(c.radio);
        run([&](plat::Hwnd d) {
            hl::press(d, c.radio);
            hl::press(d, 1);
        });
        EXPECT_EQ(film.areaListMode, c.areaListMode);
        EXPECT_EQ(film.applyMode, c.applyMode);
    }
    run([&](plat::Hwnd d) {
        EXPECT_TRUE(plat::is_dlg_button_checked(d, kAreaList));
        EXPECT_FALSE(plat::is_dlg_button_checked(d, kAreaFollow));
        hl::press(d, kUseImageList);
        hl::press(d, kUseSettingsList);
        hl::press(d, kAreaFollow);
        hl::press(d, kCancel);
    });
    EXPECT_EQ(film.applyMode, 0);
    EXPECT_EQ(film.useImageList, 1);
    EXPECT_EQ(film.useOpSettingsList, 1);
    EXPECT_EQ(film.areaListMode, 1);
    run([&](plat::Hwnd d) {
        EXPECT_TRUE(plat::is_dlg_button_checked(d, kUseImageList));
        EXPECT_TRUE(plat::is_dlg_button_checked(d, kAreaFollow));
        hl::close_dialog(d);
    });
    EXPECT_EQ(film.applyMode, 0);
}

// Guards the target: OK takes the chosen image and the first view showing it; an image in no
// view keeps the view chosen before.
TEST_F(ApplyDialog, TheTargetChoosesTheImageAndItsFirstView) {
    Image* first = show_image("first");
    Image* second = show_image("second");
    ASSERT_EQ(view_open_another(second), 0);
    ASSERT_EQ(display.viewCount, 3);
    core.targetImage = first;
    operations.sequenceTargetView = 0;
    run([&](plat::Hwnd d) {
        EXPECT_EQ(plat::send_dlg_item_message(d, kTarget, plat::CB_GETCOUNT), 2);
        EXPECT_EQ(plat::send_dlg_item_message(d, kTarget, plat::CB_GETCURSEL), 0);
        hl::choose_item(d, kTarget, 1);
        hl::press(d, 1);
    });
    EXPECT_EQ(core.targetImage, second);
    EXPECT_EQ(operations.sequenceTargetView, 1);

    // Already the target view's image: the view stays, though an earlier one shows it too.
    operations.sequenceTargetView = 2;
    run([&](plat::Hwnd d) { hl::press(d, 1); });
    EXPECT_EQ(operations.sequenceTargetView, 2);

    Image* hidden = alloc_image(4, 4, "itst");
    hidden->name = "hidden";
    unlock_image(hidden);
    core.theimgs.push_back(hidden);
    core.imageCount += 1;
    run([&](plat::Hwnd d) {
        hl::choose_item(d, kTarget, 2);
        hl::press(d, 1);
    });
    EXPECT_EQ(core.targetImage, hidden);
    EXPECT_EQ(operations.sequenceTargetView, 2);
}

// Guards command 201: with no image and no image list it tells so and arms nothing.
TEST_F(ApplyDialog, TheCommandNeedsAnImageOrTheImageList) {
    hl::respond_to_dialog("ApplyDlg", [](plat::Hwnd d) {
        hl::press(d, kAreaFollow);
        hl::press(d, 1);
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kApplyToSequence));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "No images loaded.");
    EXPECT_EQ(film.applyMode, 0) << "a later selection does not start a run";

    // With the image list the run is armed for the next selection.
    film.useImageList = 1;
    hl::respond_to_dialog("ApplyDlg", [](plat::Hwnd d) { hl::press(d, 1); });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kApplyToSequence));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(film.applyMode, 2);
}

}  // namespace
