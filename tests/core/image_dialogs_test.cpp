// The image dialogs driven as a person would: the save question's answers, the facts of Image
// Information, changes made and taken back in Change Image Information, the chooser, the alpha
// views and New Image within the image limit.
#include <functional>
#include <string>
#include <vector>

#include "core/dialog_run.h"
#include "core/image.h"
#include "core/image_dialogs.h"
#include "core/state.h"
#include "display/image_list.h"
#include "display/state.h"
#include "display/views.h"
#include "operations/new_image.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "resources/command_ids.h"
#include "resources/dialogs_images.h"
#include "tests/app/app_fixture.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Runs the dialogs inside a started application with real image and view lists. Tests register a
// responder first and then open the dialog, since the responder is what works its controls and
// closes it.
class ImageDialogs : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
        display.keepAspect = 0;
    }

    // Builds an image in the order the list needs it: allocated, named, given its resolution,
    // unlocked, then listed and shown in a view of its own. The resolution is a fraction per axis,
    // so 75 dpi is passed as 75 over 1 and read back through xResNum and yResNum.
    static Image* make_image(const char* name, int32_t width = 640, int32_t height = 480, int32_t dpi = 75) {
        Image* image = alloc_image(width, height, "itst");
        image->name = name;
        set_image_resolution(image, dpi, 1, dpi, 1);
        unlock_image(image);
        // EXPECT is used because ASSERT returns without a value on failure and so can't stand in a
        // function that returns a pointer.
        EXPECT_EQ(image_list_add_and_show(image), 0);
        return image;
    }

    static std::string text(Hwnd d, uint32_t id) { return get_dlg_item_text(d, id); }
};

// The answer is -1 to keep the view open, 0 to close without saving and 1 to save first. Closing
// the box or pressing Escape has to count as keeping it, so that no change is lost by dismissing
// the question.
TEST_F(ImageDialogs, AskSaveAnswersAsTheViewsExpect) {
    Image* image = make_image("clip");
    struct Case {
        const char* what;
        uint32_t button;  // 0: the close box
        int16_t answer;
    };
    const Case cases[] = {
        {"Cancel, do not close", ask_save_ids::kAskKeep, -1},
        {"Close Without saving", ask_save_ids::kAskDiscard, 0},
        {"Save before closing", ask_save_ids::kAskSave, 1},
        {"the close box", 0, -1},
        {"Escape", IDCANCEL, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string question;
        // The responder must be in place before ask_save_image opens the dialog. It copies the
        // question out because the control is gone once the dialog closes.
        hl::respond_to_dialog("AskSave", [&](Hwnd d) {
            question = text(d, ask_save_ids::kAskQuestion);
            EXPECT_EQ(get_window_text(d), "Closing Last View on Image");
            // Tested before the general button case, since Escape arrives as a command message and
            // not as a press on a button.
            if (c.button == IDCANCEL)
                send_message(d, WM_COMMAND, make_command_wparam(IDCANCEL, 0), 0);  // what Escape sends
            else if (c.button)
                hl::press(d, c.button);
            else
                hl::close_dialog(d);
        });
        EXPECT_EQ(ask_save_image(image), c.answer);
        EXPECT_EQ(question, "The image:  clip  has changed.");
    }
}

TEST_F(ImageDialogs, ImageInformationShowsEachImagesFactsAndAParentOnlyWhileItIsListed) {
    Image* a = make_image("A");
    a->formatName = "TIFF";
    a->fileBits = 24;
    a->path = "/pics/a.tif";
    Image* clone = clone_image(a);
    image_list_add_and_show(clone);
    Image* orphan = make_image("orphan", 10, 10);
    // An address that is certainly not null and not in the image list. The dialog has to look the
    // parent up in the list before using it, because there is no Image behind this pointer to read
    // a name from.
    orphan->parent = reinterpret_cast<Image*>(&core);  // a parent since closed: no listed image

    // Name, pixels, dpi, inches, mm, path, format, bits, alpha, parent of each image.
    std::vector<std::vector<std::string>> shown;
    hl::respond_to_dialog("ImgInfo", [&](Hwnd d) {
        for (int32_t i = 0; i < 3; ++i) {
            // The first image is not chosen by hand, so the first row also proves that the dialog
            // opens with its facts filled in.
            if (i > 0) hl::choose_item(d, image_facts_ids::kImageList, i);
            std::vector<std::string> facts;
            using namespace image_facts_ids;
            for (uint32_t id : {kFactName, kFactPixels, kFactDpi, kFactInches, kFactMm, kFactPath, kFactFormat,
                                kFactBits, kFactAlpha, kFactParent})
                facts.push_back(text(d, id));
            shown.push_back(facts);
        }
        hl::press(d, IDOK);
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kImageInfo));
    ASSERT_EQ(shown.size(), 3u);
    // The sizes follow from pixels over dpi: 640 / 75 = 8.53 inches, shown as 8.5, and 8.533 *
    // 25.4 = 216.7 mm. The millimetres come from the unrounded inches; 8.5 * 25.4 would give
    // 215.9.
    EXPECT_EQ(shown[0], (std::vector<std::string>{"A", "640  x  480", " 75.0 x  75.0", "  8.5 x   6.4", "216.7 x 162.6",
                                                  "/pics/a.tif", "TIFF", "24", "NO", "(none)"}));
    EXPECT_EQ(shown[1][0], "A[clone]");
    EXPECT_EQ(shown[1][9], "A");
    EXPECT_EQ(shown[2][9], "(none)");
    // Takes the made-up address out again before the fixture is torn down with the image still
    // listed.
    orphan->parent = nullptr;
}

// Edits go straight into the image records, and cancelling restores just the image selected at
// that moment. A is edited and left, so its changes stay; B is still selected at the cancel and
// gets name, resolution and parent back.
TEST_F(ImageDialogs, ChangesActAtOnceAndCancelThisChangeGivesTheSelectedImageBackItsFacts) {
    Image* a = make_image("A");
    Image* b = make_image("B");
    b->parent = a;
    // Holds values read while the dialog is open, since the cancel at the end puts them back
    // before the assertions run. The starting values differ from the expected ones, so a step that
    // never ran can't pass.
    struct Seen {
        std::string inches, dpiAfterZero, dpiAfterLarge, titleRenamed;
        int32_t xResZero = 0, yResLarge = 0;
        int64_t parentShown = -1;
    } seen;
    hl::respond_to_dialog("ChangeDlg", [&](Hwnd d) {
        // A: renamed, its alpha flag set; both stay after another image is selected.
        seen.inches = text(d, change_info_ids::kChangeXInches) + "|" + text(d, change_info_ids::kChangeYInches);
        hl::type_into(d, change_info_ids::kChangeName, "first");
        hl::press(d, change_info_ids::kChangeAlpha);
        // Selecting B leaves A for good: from here on the cancel button no longer reaches A's new
        // name and alpha flag.
        hl::choose_item(d, change_info_ids::kChangeList, 1);
        // B: every change, then "Cancel This Change".
        seen.parentShown = send_dlg_item_message(d, change_info_ids::kChangeParent, CB_GETCURSEL);
        hl::type_into(d, change_info_ids::kChangeName, "renamed");
        // Typing alone isn't relied on: moving the focus out of the name box makes the name take
        // effect, and the view's title is read right after.
        hl::focus(d, change_info_ids::kChangeXDpi);
        seen.titleRenamed = get_window_text(display.viewWnds[1]);
        hl::type_into(d, change_info_ids::kChangeXDpi, "0");
        hl::type_into(d, change_info_ids::kChangeYDpi, "20000");
        // Leaves the last edited box so that its value is taken before the records are read. The
        // resolutions are held within 1 to 10000: 0 becomes 1 and 20000 becomes 10000.
        hl::focus(d, change_info_ids::kChangeList);
        seen.xResZero = b->xResNum;
        seen.yResLarge = b->yResNum;
        hl::choose_item(d, change_info_ids::kChangeParent, "<none>");
        EXPECT_EQ(b->parent, nullptr);
        hl::press(d, change_info_ids::kCancel);
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kChangeImageInfo));
    // Here the inches have two decimals: 640 / 75 = 8.53 and 480 / 75 = 6.40.
    EXPECT_EQ(seen.inches, " 8.53| 6.40");
    EXPECT_EQ(a->name, "first");
    EXPECT_EQ(a->hasAlpha, 1);
    EXPECT_EQ(get_window_text(display.viewWnds[0]), "View - first");
    EXPECT_EQ(seen.parentShown, 1);
    EXPECT_EQ(seen.titleRenamed, "View - renamed");
    EXPECT_EQ(seen.xResZero, 1);
    EXPECT_EQ(seen.yResLarge, 10000);
    EXPECT_EQ(b->name, "B");
    EXPECT_EQ(get_window_text(display.viewWnds[1]), "View - B");
    EXPECT_EQ(b->xResNum, 75);
    EXPECT_EQ(b->yResNum, 75);
    EXPECT_EQ(b->parent, a);

    // OK keeps the typed name, cut to 39 characters.
    hl::respond_to_dialog("ChangeDlg", [](Hwnd d) {
        // No focus change follows the typing, so OK itself has to take over the pending text. The
        // dialog has opened on the first image again, which is why a gets the name.
        hl::type_into(d, change_info_ids::kChangeName, std::string(50, 'n'));
        hl::press(d, IDOK);
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kChangeImageInfo));
    EXPECT_EQ(a->name, std::string(39, 'n'));
    EXPECT_EQ(image_list_close_all(), 0);  // a long name is freed with its record only
}

// core.chooserIndex carries the preset in and the choice out, with -1 for a dialog that was
// cancelled or closed. core.chooserMode picks the caption.
TEST_F(ImageDialogs, TheChooserPresetsTheIndexAndAnswersTheChoiceOrMinusOne) {
    make_image("A");
    Image* b = make_image("B");
    // Only B is marked as changed, so the "YES" read in each case shows that the dialog opened on
    // the preset index 1 and not on the first image.
    b->modified = 1;
    struct Case {
        const char* what;
        const char* templateName;
        int16_t mode;
        std::function<void(Hwnd)> act;
        int32_t chosen;
        const char* caption;
    };
    const Case cases[] = {
        {"OK on the preset", "SaveImage", 3, [](Hwnd d) { hl::press(d, IDOK); }, 1, "Select Source Image"},
        {"Cancel", "SaveImage", 1, [](Hwnd d) { hl::press(d, chooser_ids::kCancel); }, -1, "Select Image to Clone"},
        {"the close box", "SaveImage", 0, [](Hwnd d) { hl::close_dialog(d); }, -1, "Select Image to Save"},
        {"a double click", "NewView", 2, [](Hwnd d) { hl::double_click_item(d, image_facts_ids::kImageList, 0); }, 0, "Select Image for View"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string caption, changed;
        hl::respond_to_dialog(c.templateName, [&](Hwnd d) {
            caption = get_window_text(d);
            changed = text(d, image_facts_ids::kFactChanged);
            c.act(d);
        });
        // Set anew in each round, because the previous run left its answer in chooserIndex.
        core.chooserMode = c.mode;
        core.chooserIndex = 1;
        run_main_dialog(c.templateName, SAVEIMGPROC);
        EXPECT_EQ(core.chooserIndex, c.chosen);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(changed, "YES");
    }

    // "Display Alpha" of the New View chooser makes the new view an alpha view.
    hl::respond_to_dialog("NewView", [](Hwnd d) {
        hl::press(d, chooser_ids::kNewViewAlpha);
        hl::press(d, IDOK);
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kOpenAnotherView));
    // Two views came with the two images and this is the third. The title says 2 because the
    // number counts the views of A, not those on the screen.
    ASSERT_EQ(display.viewCount, 3);
    EXPECT_EQ(display.vtype[2], 1);
    EXPECT_EQ(get_window_text(display.viewWnds[2]), "Alpha[2] - A");
}

// The alpha box belongs to the selected view: it has to be refreshed on each selection, and a
// press changes that view alone.
TEST_F(ImageDialogs, TheAlphaBoxActsOnWhicheverViewIsSelected) {
    Image* a = make_image("A");
    view_open_another(a);
    view_open_another(a);
    // Lets pending window messages finish, so the dialog opens on three settled views.
    hl::run_until_idle();
    std::vector<bool> boxShown;
    hl::respond_to_dialog("VAlphaDlg", [&](Hwnd d) {
        hl::choose_item(d, alpha_views_ids::kViewList, 2);
        hl::press(d, alpha_views_ids::kAlphaBox);
        hl::choose_item(d, alpha_views_ids::kViewList, 0);
        // View 2 has just been switched on, so an unchecked box here shows that the state was read
        // from view 0. Returning to view 2 further down must find it checked again.
        boxShown.push_back(is_dlg_button_checked(d, alpha_views_ids::kAlphaBox));
        hl::press(d, alpha_views_ids::kAlphaBox);
        hl::choose_item(d, alpha_views_ids::kViewList, 2);
        boxShown.push_back(is_dlg_button_checked(d, alpha_views_ids::kAlphaBox));
        hl::press(d, IDOK);
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kAlphaView));
    EXPECT_EQ(boxShown, (std::vector<bool>{false, true}));
    // The middle view was never selected and keeps its 0.
    EXPECT_EQ(display.vtype, (std::vector<int16_t>{1, 0, 1}));
    EXPECT_EQ(get_window_text(display.viewWnds[0]), "Alpha[1] - A");
    EXPECT_EQ(get_window_text(display.viewWnds[2]), "Alpha[3] - A");
}

TEST_F(ImageDialogs, NewImageProposesTheFirstImagesSizeAndRefusesSizesPastTheLimit) {
    make_image("A", 300, 200, 150);
    make_image("B", 20, 10, 72);
    // A width of 0 makes the dialog propose a size itself: that of the first image, or 640 x 480
    // at 75 dpi when the list is empty.
    core.newImageSettings.width = 0;
    std::vector<std::string> proposed;
    std::vector<std::string> notes;
    // Registered for repeated use, because two refusals are expected: one from the dialog and one
    // from the direct call at the end.
    hl::respond_to_message_box([&](const MessageBoxRequest& r) {
        notes.push_back(r.text);
        return IDOK;
    }, hl::kAlways);
    hl::respond_to_dialog("NewImage", [&](Hwnd d) {
        using namespace new_image_ids;
        for (uint32_t id : {kNewName, kNewWidth, kNewHeight, kNewXDpi, kNewYDpi, kNewInches}) proposed.push_back(text(d, id));
        // Past the limit the dialog stays, the size shown to be put right.
        hl::type_into(d, new_image_ids::kNewWidth, "100000");
        // 4000000000 is more than a signed 32-bit number can hold, so this covers reading the text
        // as well as the size limit.
        hl::type_into(d, new_image_ids::kNewHeight, "4000000000");
        hl::press(d, IDOK);
        EXPECT_TRUE(is_window(d));
        hl::type_into(d, new_image_ids::kNewWidth, "30");
        // A height of 0 is accepted and raised to 1, as the finished image shows.
        hl::type_into(d, new_image_ids::kNewHeight, "0");
        hl::type_into(d, new_image_ids::kNewName, "a name longer than nineteen");
        hl::press(d, IDOK);
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kNewImage));
    // The last entry is derived from the others: 300 / 150 = 2.0 and 200 / 150 = 1.3 inches.
    EXPECT_EQ(proposed, (std::vector<std::string>{"new", "300", "200", "150", "150", "  2.0 x   1.3"}));
    ASSERT_EQ(notes.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the rest free.
    EXPECT_EQ(notes[0].rfind("The new image would be too large.", 0), 0u) << notes[0];
    ASSERT_EQ(core.imageCount, 3);
    const Image* made = core.theimgs[2];
    EXPECT_EQ(made->width, 30);
    EXPECT_EQ(made->height, 1);
    // The name is cut to 19 characters, and the space after "than" is the nineteenth.
    EXPECT_EQ(made->name, "a name longer than ");
    EXPECT_EQ(made->xResNum, 150);

    // Settings past the limit from elsewhere (a settings file) make nothing either.
    core.newImageSettings.width = 70000;
    core.newImageSettings.height = 70000;
    // Skips the dialog, so create_new_image has to check the limit on its own. 70000 * 70000 is
    // 4.9 billion, past the range of a 32-bit count; the call returns 1, reports it once more and
    // adds no image.
    EXPECT_EQ(create_new_image(), 1);
    EXPECT_EQ(core.imageCount, 3);
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_EQ(image_list_close_all(), 0);  // a long name is freed with its record only
}

// Cancelling prevents the image, not the settings: a colour picked and a width entered before the
// cancel are still there for the next time.
TEST_F(ImageDialogs, NewImageWithoutImagesProposesTheDefaultsAndCancelKeepsWhatWasTaken) {
    core.newImageSettings.width = 0;
    // Queued up front, because pressing the colour button opens the colour dialog from inside the
    // New Image dialog.
    hl::respond_to_color_dialog(rgb(30, 30, 70));
    hl::respond_to_dialog("NewImage", [&](Hwnd d) {
        EXPECT_EQ(text(d, new_image_ids::kNewWidth) + "x" + text(d, new_image_ids::kNewHeight) + "@" + text(d, new_image_ids::kNewXDpi), "640x480@75");
        hl::press(d, new_image_ids::kNewColor);
        const Rect& swatch = core.newImageSwatch;
        EXPECT_FALSE(swatch.empty());
        // Samples the middle of the swatch, clear of its border. The mask drops the top byte, and
        // the rest reads as red, green, blue from high to low: 0x1E is 30 and 0x46 is 70.
        EXPECT_EQ(hl::pixel(d, (swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2) & 0xFFFFFF,
                  0x1E1E46u);
        hl::type_into(d, new_image_ids::kNewWidth, "12");
        // Moving on to the height box is what stores the typed 12 in the settings before the
        // cancel.
        hl::focus(d, new_image_ids::kNewHeight);
        hl::press(d, new_image_ids::kCancel);
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kNewImage));
    EXPECT_EQ(core.imageCount, 0);
    EXPECT_EQ(core.newImageSettings.width, 12);
    EXPECT_EQ(core.newImageSettings.red, 30);
    EXPECT_EQ(core.newImageSettings.blue, 70);
}

}  // namespace
