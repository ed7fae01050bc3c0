// The main window: the busy rule, the commands that change settings and their check marks, the
// film window's place on resizing, the zoom picks and the About box.
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/main_window.h"
#include "app/toolbar.h"
#include "app_fixture.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/image_list.h"
#include "display/state.h"
#include "display/views.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "film/sequence_run.h"
#include "film/state.h"
#include "formats/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/presenter.h"
#include "resources/command_ids.h"
#include "resources/dialogs_core.h"
#include "resources/dialogs_film.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// The box text and the logged text are both matched against this string, so it must equal the
// program's wording to the letter.
constexpr const char* kBusyNote = "This operation cannot be done while Zolt is Running or Paused.";

class MainWindowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The file has to exist before start(), since the program reads it on the way up.
        // KeepLog=1 is what gives log_text() something to find.
        write_settings("KeepLog=1\r\nPosMain=0 0 400 300\r\n");
        start();
    }
    bool checked(uint32_t id) const { return (get_menu_state(get_menu(core.mainWindow), id) & MF_CHECKED) != 0; }
    // Counts the notes since the program started, so callers compare with an earlier count. Kind
    // and text must both match, which keeps other boxes out; a match adds 1 through the bool.
    size_t notes_shown() const {
        size_t n = 0;
        for (const auto& d : hl::dialogs_shown()) n += d.kind == "message box" && d.text == kBusyNote;
        return n;
    }
};

TEST_F(MainWindowTest, WhileATaskRunsTheCommandsThatChangeImagesFilesOrTheSequenceAreRefused) {
    // What each command would change or open; none of it may happen.
    std::vector<uint32_t> refused;
    // Taking the ids from the table brings a newly refused row under this test with no change
    // here.
    for (const CommandRow& row : command_table())
        if (row.whileBusy == WhileBusy::Refused) refused.push_back(row.id);
    // Changing the current operation is one of them.
    for (const StripButton& b : kStripButtons) EXPECT_TRUE(command_refused_while_busy(uint32_t(b.id))) << b.id;
    // Taken before the first command runs and compared after the loop, so one refused command that
    // acted anyway is enough to fail.
    const int16_t op = core.currentOp, mode = display.displayMode, accumulate = core.accumulateChanges;
    const int32_t frames = film.totalFrames;
    const Hwnd filmWnd = film.filmWindow;
    hl::respond_to_message_box(IDOK, hl::kAlways);
    core.runBusy = 1;
    for (uint32_t id : refused) {
        SCOPED_TRACE(id);
        const size_t before = notes_shown();
        EXPECT_TRUE(command_refused_while_busy(id));
        // choose_menu reports true for a refused command too, so the refusal itself is read from
        // the note count, which must grow by exactly one.
        ASSERT_TRUE(hl::choose_menu(core.mainWindow, id));  // a dialog opened here would find no responder
        EXPECT_EQ(notes_shown(), before + 1);
    }
    EXPECT_EQ(core.currentOp, op);
    EXPECT_EQ(display.displayMode, mode);
    EXPECT_EQ(core.accumulateChanges, accumulate);
    EXPECT_EQ(film.totalFrames, frames);
    EXPECT_EQ(film.filmWindow, filmWnd);
    EXPECT_FALSE(hl::quit_seen());
    // The search text includes the opening MESSAGE: and the quote, so numbered messages, logged as
    // MESSAGE(018): and so on, are not counted.
    EXPECT_EQ(count(log_text(), std::string("MESSAGE: \"") + kBusyNote), refused.size());

    // Settings that change no image, file or sequence still work, and say nothing.
    const size_t notes = notes_shown();
    const int16_t dark = core.darkBack;
    for (uint32_t id :
         {cmd::kDarkBackground, cmd::kFilmScrollUpdates, cmd::kAffectRgbOnly, cmd::kPaletteGray, cmd::kOutputBmp24})
        EXPECT_FALSE(command_refused_while_busy(id)) << id;
    hl::choose_menu(core.mainWindow, cmd::kDarkBackground);
    EXPECT_EQ(core.darkBack, !dark);
    EXPECT_EQ(notes_shown(), notes);

    // Once the task has ended the same command acts.
    core.runBusy = 0;
    hl::choose_menu(core.mainWindow, cmd::kDisplay16Color);
    // The mode is not the item's place in the pop-up: 16 color stands sixth there and selects mode
    // 3.
    EXPECT_EQ(display.displayMode, 3);
    EXPECT_EQ(display.nuked[0], 1);
}

TEST_F(MainWindowTest, CheckMarksFollowTheSettingsWhenTheMenuOpens) {
    // The values pick one item out of each group: display mode 4 is 16 gray, save type 13
    // compressed Targa, chooseColors 1 the gray palette, modAlpha 1 alpha only, filmScrolling 2 no
    // update.
    display.displayMode = 4;
    formats.saveType = 13;
    display.chooseColors = 1;
    core.modAlpha = 1;
    core.filmScrolling = 2;
    core.accumulateChanges = 1;
    display.keepAspect = 1;
    core.withAlpha = 0;
    core.darkBack = 0;
    core.currentOp = int16_t(cmd::kOpDither);
    // Plain assignments move no mark. Opening the menu is what brings the marks in line, so it has
    // to come between the assignments and the checks.
    ASSERT_TRUE(input_menu_open(core.mainWindow));
    for (uint32_t id : {cmd::kDisplay16Gray, cmd::kOutputTargaCompressed, cmd::kPaletteGray, cmd::kAffectAlphaOnly,
                        cmd::kFilmNoUpdate, cmd::kAccumulateChanges, cmd::kMaintainAspect, cmd::kKeepLog,
                        cmd::kShowFilmstrip, cmd::kAreaToolbox, cmd::kOpDither, cmd::kShowOperationControls})
        EXPECT_TRUE(checked(id)) << id;
    for (uint32_t id :
         {cmd::kDisplayRgb24, cmd::kOutputBmp24, cmd::kPaletteDefault, cmd::kPaletteChoose, cmd::kAffectRgbOnly,
          cmd::kAffectAlphaInView, cmd::kFilmScrollUpdates, cmd::kMaskWithAlpha, cmd::kDarkBackground, cmd::kOpDome})
        EXPECT_FALSE(checked(id)) << id;

    // A command that changes a setting moves or removes the mark itself.
    hl::choose_menu(core.mainWindow, cmd::kAccumulateChanges);
    EXPECT_EQ(core.accumulateChanges, 0);
    EXPECT_FALSE(checked(cmd::kAccumulateChanges));
    // The menu is not opened again here, so the command has to clear the mark of no update, value
    // 2, and set that of scroll updates, value 0.
    hl::choose_menu(core.mainWindow, cmd::kFilmScrollUpdates);
    EXPECT_EQ(core.filmScrolling, 0);
    EXPECT_TRUE(checked(cmd::kFilmScrollUpdates));
    EXPECT_FALSE(checked(cmd::kFilmNoUpdate));
    hl::choose_menu(core.mainWindow, cmd::kOpRadialWave);
    EXPECT_EQ(core.currentOp, int16_t(cmd::kOpRadialWave));
    EXPECT_TRUE(checked(cmd::kOpRadialWave));
    EXPECT_FALSE(checked(cmd::kOpDither));
}

// A save type is the command id less kFirstOutputType. Choosing one stores that number, moves the
// mark and, for types with an extension of their own, replaces core.oext.
TEST_F(MainWindowTest, AnOutputTypeCarriesItsExtensionExceptTheAviAndUncompressedTargaTypes) {
    struct Case {
        uint32_t id;
        const char* extension;
    };
    // None of the types below gives XYZ, so TGA after the first case can only have come from that
    // case.
    core.oext = "XYZ";
    // The order carries the expectation. Uncompressed Targa sets nothing and shows the TGA of the
    // case before it; both AVI types likewise show the FLC left by FLIC. Moving a case changes
    // what it should find.
    for (const Case c : {Case{cmd::kOutputTargaCompressed, "TGA"}, Case{cmd::kOutputTarga, "TGA"},
                         Case{cmd::kOutputFlic, "FLC"}, Case{cmd::kOutputAvi8, "FLC"}, Case{cmd::kOutputAvi24, "FLC"},
                         Case{cmd::kOutputTrim, "TRM"}, Case{cmd::kOutputTiff, "TIF"}, Case{cmd::kOutputPcx8, "PCX"}}) {
        SCOPED_TRACE(c.id);
        const uint32_t previous = cmd::kFirstOutputType + uint32_t(formats.saveType);
        ASSERT_TRUE(hl::choose_menu(core.mainWindow, c.id));
        EXPECT_EQ(formats.saveType, int16_t(c.id - cmd::kFirstOutputType));
        EXPECT_EQ(core.oext, c.extension);
        EXPECT_TRUE(checked(c.id));
        // Choosing the type already in force must leave its mark on, so the old mark is checked
        // only when the type changes.
        if (previous != c.id) {
            EXPECT_FALSE(checked(previous));
        }
    }
}

TEST_F(MainWindowTest, ACommandWhoseDialogCannotBeShownActsOnNothing) {
    const bool chooser = find_dialog_template("SaveImage") != nullptr, apply = find_dialog_template("ApplyDlg") != nullptr;
    if (chooser && apply) GTEST_SKIP() << "the dialogs can be shown now; their own tests cover them";
    if (!apply) {
        film.applyMode = 1;  // the outcome of an earlier Apply to Sequence; no images: message 11
        ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kApplyToSequence));
    }
    if (!chooser) {
        // Clone, Save as (a file dialog would find no responder) and Specify Source would take
        // the preset image.
        for (int i = 0; i < 2; ++i) image_list_add_and_show(alloc_image(4, 4, "itst"));
        Image* const source = core.theimgs[1];
        core.sourceImage = source;
        for (uint32_t id : {cmd::kCloneImage, cmd::kSaveImageAs, cmd::kSpecifySource}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(hl::choose_menu(core.mainWindow, id));
        }
        EXPECT_EQ(core.imageCount, 2);
        EXPECT_EQ(core.sourceImage, source);
    }
    // This covers message 11 as well: an Apply to Sequence that ran on with the old applyMode
    // would have opened it.
    EXPECT_TRUE(hl::dialogs_shown().empty());
}

TEST_F(MainWindowTest, SequenceControlsKeepTheBeginAndFinishFramesWithinTheTotal) {
    // Begin 0 and finish 12 lie outside 1 to 7. The box is accepted with nothing typed, and OK
    // still pulls them to 1 and 7.
    film.totalFrames = 7;
    film.beginFrame = 0;
    film.finishFrame = 12;
    // The 2 lets the same answer serve both openings of the box in this test.
    hl::respond_to_dialog("SeqBox", [](Hwnd d) { hl::press(d, IDOK); }, 2);
    main_command(cmd::kSequenceControls);
    EXPECT_EQ(film.beginFrame, 1);
    EXPECT_EQ(film.finishFrame, 7);
    // Both frames are within 7 but the wrong way round. Begin wins: finish is raised from 3 to 5.
    film.beginFrame = 5;
    film.finishFrame = 3;
    main_command(cmd::kSequenceControls);
    EXPECT_EQ(film.finishFrame, 5);
}

TEST_F(MainWindowTest, SequenceControlsGiveBackEveryCounterWhenTheStripCannotFollowTheTotal) {
    ASSERT_NE(film.filmFrames, nullptr);
    film.totalFrames = 7, film.beginFrame = 2, film.finishFrame = 6, film.currentFrame = 4;
    film.filmInUse = 1;  // a render holds the frames
    hl::respond_to_dialog("SeqBox", [](Hwnd d) {
        // 15, 18 and 19 are valid for a total of 20, so the held frames are the one reason left to
        // refuse.
        hl::type_into(d, sequence_controls_ids::kTotalEdit, "20");
        hl::type_into(d, sequence_controls_ids::kBeginEdit, "15");
        hl::type_into(d, sequence_controls_ids::kFinishEdit, "18");
        hl::type_into(d, sequence_controls_ids::kCurrentEdit, "19");
        hl::focus(d, sequence_controls_ids::kBeginEdit);
        hl::press(d, IDOK);
    });
    hl::respond_to_message_box(IDOK);  // the busy note
    main_command(cmd::kSequenceControls);
    film.filmInUse = 0;
    EXPECT_EQ(film.totalFrames, 7);
    EXPECT_EQ(film.beginFrame, 2);
    EXPECT_EQ(film.finishFrame, 6);
    EXPECT_EQ(film.currentFrame, 4);
}

TEST_F(MainWindowTest, ResizingWithViewAdjustScalesTheFilmPlaceEvenWhileItIsHidden) {
    display.viewAdjust = 1;
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kShowFilmstrip));  // film strip off
    ASSERT_EQ(film.filmWindow, 0u);
    EXPECT_EQ(film.filmFrames, nullptr);
    EXPECT_FALSE(checked(cmd::kShowFilmstrip));
    // While hidden, the strip has no window to measure, so this record is what the resize has to
    // scale.
    core.posFilm = {100, 200, 300, 80};
    const Rect client = get_client_rect(core.mainWindow);
    const Rect outer = get_window_rect(core.mainWindow);
    // Adding one client width to the right edge doubles the client width exactly, because the
    // borders stay as they are. Doubling the outer width would overshoot.
    ASSERT_TRUE(input_place_window(core.mainWindow, Rect{outer.left, outer.top, outer.right + client.width(), outer.bottom}));
    hl::run_until_idle();
    // Twice the client width turns 100 into 200 and 300 into 600. The height did not change, so
    // 200 and 80 stay.
    EXPECT_EQ(core.posFilm.x, 200);
    EXPECT_EQ(core.posFilm.width, 600);
    EXPECT_EQ(core.posFilm.y, 200);
    EXPECT_EQ(core.posFilm.height, 80);

    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kShowFilmstrip));  // and on again, at the scaled place
    ASSERT_NE(film.filmWindow, 0u);
    const Rect filmRect = get_window_rect(film.filmWindow);
    // posFilm counts from the main client area and the window rectangle from the screen, so the
    // corner is converted before comparing.
    const Point at = screen_to_client(core.mainWindow, Point{filmRect.left, filmRect.top});
    EXPECT_EQ(at.x, 200);
    EXPECT_EQ(filmRect.width(), 600);
    EXPECT_TRUE(checked(cmd::kShowFilmstrip));
}

TEST_F(MainWindowTest, AZoomPickOutsideAViewEndsQuietlyAndADezoomOfAnUnzoomedViewSaysSo) {
    display.zoomPicking = 1;
    set_capture(core.mainWindow);
    hl::click(core.mainWindow, Point{2, 2});  // the toolbar, no view
    EXPECT_EQ(display.zoomPicking, 0);
    EXPECT_EQ(display.zoomDragging, 0);
    EXPECT_TRUE(hl::dialogs_shown().empty());

    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); });
    display.dezoomPicking = 1;
    set_capture(core.mainWindow);
    const Rect view = get_window_rect(display.viewWnds[0]);
    const Point inside = screen_to_client(core.mainWindow, Point{view.left + view.width() / 2, view.top + view.height() / 2});
    hl::click(core.mainWindow, inside);
    EXPECT_EQ(display.dezoomPicking, 0);
    EXPECT_EQ(core.messageHeading, "Message 040");
    ASSERT_EQ(hl::dialogs_shown().size(), 1u);

    // A zoom pick on the view starts the zoom box there.
    display.zoomPicking = 1;
    set_capture(core.mainWindow);
    // The button goes down and is not released, so the drag is still on when the checks look.
    hl::press(core.mainWindow, inside);
    EXPECT_EQ(display.zoomDragging, 1);
    // The capture passes from the main window to the view, which then gets the mouse moves of the
    // drag.
    EXPECT_EQ(get_capture(), display.viewWnds[0]);
}

// Return in a numbered message closes it: OK has the focus and is the default drawn, where the
// first tab stop (Help) used to take Return while OK was drawn as the default.
TEST_F(MainWindowTest, ReturnClosesANumberedMessage) {
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra ? "MessRC2" : "MessRC");
        const uint32_t callsBefore = help_state().calls;
        uint32_t focused = 0;
        // Both start at the opposite of what is expected, like the 0 in focused, so a box that
        // never opened fails the test.
        bool okDrawnDefault = false, helpDrawnDefault = true;
        hl::respond_to_dialog(extra ? "MessRC2" : "MessRC", [&](Hwnd d) {
            focused = get_dlg_focus_id(d);
            ControlInfo ok, help;
            control_info(get_dlg_item(d, IDOK), ok);
            control_info(get_dlg_item(d, message_box_ids::kHelp), help);
            okDrawnDefault = ok.isDefault;
            helpDrawnDefault = help.isDefault;
            // The key goes through the input path to whichever control has the focus, so a wrong
            // focus would press Help and raise the call count.
            input_key(VK_RETURN, true, '\r');
            input_key(VK_RETURN, false);
        });
        if (extra) message_box_file(6, 0, "pic.bmp");
        else message_box(18);
        EXPECT_EQ(focused, uint32_t(IDOK));
        EXPECT_TRUE(okDrawnDefault);
        EXPECT_FALSE(helpDrawnDefault);
        EXPECT_EQ(help_state().calls, callsBefore);  // Return asked for no help
    }
}

TEST_F(MainWindowTest, TheAboutBoxOpensFromTheHelpMenuAndCloses) {
    std::string caption;
    // The box is modal: the main window is disabled while this answer runs and enabled again once
    // choose_menu returns.
    hl::respond_to_dialog("AboutBox", [&](Hwnd d) {
        caption = get_window_text(d);
        EXPECT_FALSE(is_window_enabled(core.mainWindow));
        hl::press(d, IDOK);
    });
    // The item is chosen by its menu path, so its place under Help is tested along with its
    // command.
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, "Help/About Kestrane: Zolt"));
    ASSERT_EQ(hl::dialogs_shown().size(), 1u);
    EXPECT_EQ(hl::dialogs_shown()[0].name, "AboutBox");
    EXPECT_EQ(caption, "About Kestrane: Zolt");
    EXPECT_TRUE(is_window_enabled(core.mainWindow));
}

TEST_F(MainWindowTest, ANumberedMessageShowsItsHeadingAndTextAndItsHelpAsksForTheHeading) {
    std::string heading, text;
    hl::respond_to_dialog("MessRC", [&](Hwnd d) {
        heading = get_dlg_item_text(d, message_box_ids::kHeading);
        text = get_dlg_item_text(d, message_box_ids::kText);
        hl::press(d, message_box_ids::kHelp);
        EXPECT_TRUE(is_window(d));  // Help leaves the box open
        hl::press(d, IDOK);
    });
    // The number is padded to three digits, 18 giving 018, in the heading, the help topic and the
    // log alike.
    message_box(18);
    EXPECT_EQ(heading, "Message 018");
    EXPECT_EQ(text, "Image file type is not recognized.");
    EXPECT_EQ(help_state().topic, "Message 018");
    EXPECT_NE(log_text().find("MESSAGE(018): \"Image file type is not recognized.\"\n"), std::string::npos);

    std::string extra;
    hl::respond_to_dialog("MessRC2", [&](Hwnd d) {
        extra = get_dlg_item_text(d, message_box_ids::kExtra);
        hl::press(d, IDOK);
    });
    message_box_file(6, 0, "dir/pic.bmp");
    EXPECT_EQ(extra, "File: \"dir/pic.bmp\"");
    EXPECT_EQ(core.messageHeading, "Message 006");

    // A note joins its two texts with a line end, and both kinds are logged whole.
    MessageBoxRequest note;
    // The request is copied because the checks run after show_note has returned.
    hl::respond_to_message_box([&](const MessageBoxRequest& r) {
        note = r;
        return IDOK;
    });
    show_note("Out of range", "Width 70000");
    EXPECT_EQ(note.caption, "Note!");
    EXPECT_EQ(note.text, "Out of range\nWidth 70000");
    EXPECT_EQ(note.icon, MessageBoxIcon::Stop);
    EXPECT_EQ(note.owner, core.mainWindow);
    const std::string log = log_text();
    EXPECT_NE(log.find("MESSAGE(006): \"Could not open the image file.\"\nFile: \"dir/pic.bmp\"\n"), std::string::npos);
    EXPECT_NE(log.find("MESSAGE: \"Out of range\nWidth 70000\"\n"), std::string::npos);
}

}  // namespace
