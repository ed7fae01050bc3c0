// The area toolbox used with the mouse: its buttons choose the tool and switch the options, a
// press released elsewhere chooses nothing, Redo and the busy rule refuse; and the Roundness and
// NumRect dialogs answered as a person would.
#include <string>
#include <vector>

#include "areas/area_tools.h"
#include "areas/rubber.h"
#include "areas/toolbox.h"
#include "core/buttons.h"
#include "core/dialog_run.h"
#include "core/messages.h"
#include "display/coords.h"
#include "platform/controls.h"
#include "platform/help.h"
#include "resources/command_ids.h"
#include "resources/dialogs_areas.h"
#include "tests/areas/area_view_fixture.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Drives the toolbox window with simulated mouse input, then reads the outcome from the button
// table in core and the settings in areas. The helpers turn a button id into its table entry, and
// the entry into a click point or a pressed flag. A test that closes and reopens the toolbox must
// store the new window in box and let it paint before using them again.
class Toolbox : public AreaView {
protected:
    void SetUp() override {
        AreaView::SetUp();
        box = areas.toolboxWindow;
        ASSERT_NE(box, 0u);
        bring_window_to_top(box);
        // The buttons are made by the first paint, so until the pending messages have run entry()
        // has nothing to find.
        hl::run_until_idle();
    }
    // button_find answers -1 for an id the window does not have. centre() and pressed() use the
    // answer as an index without checking it, so pass them only ids that the toolbox really shows.
    int16_t entry(int16_t id) const { return button_find(box, id); }
    Point centre(int16_t id) const {
        const int16_t i = entry(id);
        return {(core.bx1[i] + core.bx2[i]) / 2, (core.by1[i] + core.by2[i]) / 2};
    }
    void choose(int16_t id) { hl::click(box, centre(id)); }
    bool pressed(int16_t id) const { return core.bdwn[entry(id)] != 0; }
    // The ids come out in the order of the list below, not the order they were chosen in, so
    // expected lists must be ascending. 9763 is missing because it is Redo, a tool and not an
    // option.
    std::vector<int16_t> pressed_options() const {
        std::vector<int16_t> out;
        for (int16_t id : {9762, 9764, 9765, 9766, 9767, 9770, 9771})
            if (pressed(id)) out.push_back(id);
        return out;
    }
    // Whether the caption strip shows any text on its grey.
    bool caption_has_text() const {
        // Looks at rows 194 to 211, leaving 3 pixels free at each side. The mask drops the top
        // byte of the pixel so that only its colour is compared, and a single pixel off the grey
        // C0C0C0 counts as text.
        const Rect c = get_client_rect(box);
        for (int32_t y = 194; y < 212; ++y)
            for (int32_t x = 3; x < c.right - 3; ++x)
                if ((hl::pixel(box, x, y) & 0xFFFFFFu) != 0xC0C0C0u) return true;
        return false;
    }

    Hwnd box = 0;
};

TEST_F(Toolbox, TheFirstPaintMakesEveryButtonWithItsPictureAndShowsTheTool) {
    EXPECT_EQ(areas.toolboxButtonsMade, 1);
    int count = 0;
    // The table can hold buttons of several windows, so only entries owned by the toolbox are
    // counted.
    for (int16_t i = 0; i < core.buttonCount; ++i)
        if (core.bwnd[i] == box) {
            ++count;
            EXPECT_NE(core.bbmp[i], 0u) << core.bret[i];
        }
    EXPECT_EQ(count, 24);
    EXPECT_EQ(core.bx1[entry(9766)], 85);
    EXPECT_EQ(core.by2[entry(9700)], 331);
    EXPECT_TRUE(pressed(9752)) << "Ellipse, the tool at start-up";
    EXPECT_TRUE(pressed_options().empty());
    EXPECT_TRUE(caption_has_text());
}

TEST_F(Toolbox, EachToolButtonMakesItsToolCurrentAndReleasesThePrevious) {
    int16_t previous = areas.AreaMode;
    for (const AreaToolButton& b : kAreaToolButtons) {
        // Redo is refused while there is no selection to repeat, so it has a test of its own.
        if (b.tool == kToolRedo) continue;
        choose(int16_t(b.button));
        EXPECT_EQ(areas.AreaMode, b.tool) << b.button;
        EXPECT_TRUE(pressed(int16_t(b.button))) << b.button;
        // The tools exclude one another: after each click every other tool button must be up, not
        // just the one chosen before.
        for (const AreaToolButton& other : kAreaToolButtons)
            if (other.button != b.button) EXPECT_FALSE(pressed(int16_t(other.button))) << b.button << " " << other.button;
        EXPECT_TRUE(caption_has_text()) << b.button;
        previous = b.tool;
    }
    choose(9752);
    choose(9752);
    EXPECT_EQ(areas.AreaMode, kToolEllipse);
    EXPECT_TRUE(pressed(9752)) << "choosing the current tool keeps it pressed";
    (void)previous;
}

TEST_F(Toolbox, RedoNeedsASelectionToRepeat) {
    // The answer has to be in place before the click, because the refusal brings up the message
    // during the click itself.
    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); });
    choose(9763);
    EXPECT_EQ(core.messageHeading, "Message 028");
    EXPECT_EQ(areas.AreaMode, kToolEllipse);
    EXPECT_FALSE(pressed(9763));

    areas.areaSelectionPending = 1;  // an area file was read
    choose(9763);
    EXPECT_EQ(areas.AreaMode, kToolRedo);
    EXPECT_TRUE(pressed(9763));
    EXPECT_FALSE(caption_has_text()) << "Redo has no caption";
}

TEST_F(Toolbox, TheOptionButtonsToggleAndAtMostOneCombineModeAndConstraintIsPressed) {
    struct Step {
        int16_t button;
        int16_t combine, constraint, edit, invert;
        std::vector<int16_t> shown;
    };
    // The rows are one continuous sequence, each starting from the state the row before left.
    // 9764, 9765 and 9766 stand for combine modes 1, 2 and 3, and 9770 and 9771 for constraints 1
    // and 2. Choosing another button of a group replaces the value (1 becomes 2 in the second
    // row), and choosing the same one again returns it to 0 (third row). 9762 and 9767 toggle
    // independently of both groups.
    const Step steps[] = {
        {9764, 1, 0, 0, 0, {9764}},
        {9765, 2, 0, 0, 0, {9765}},
        {9765, 0, 0, 0, 0, {}},
        {9766, 3, 0, 0, 0, {9766}},
        {9770, 3, 1, 0, 0, {9766, 9770}},
        {9771, 3, 2, 0, 0, {9766, 9771}},
        {9771, 3, 0, 0, 0, {9766}},
        {9762, 3, 0, 1, 0, {9762, 9766}},
        {9767, 3, 0, 1, 1, {9762, 9766, 9767}},
        {9762, 3, 0, 0, 1, {9766, 9767}},
        {9767, 3, 0, 0, 0, {9766}},
    };
    for (const Step& s : steps) {
        choose(s.button);
        EXPECT_EQ(areas.maskCombineMode, s.combine) << s.button;
        EXPECT_EQ(areas.areaConstraint, s.constraint) << s.button;
        EXPECT_EQ(areas.areaEditMode, s.edit) << s.button;
        EXPECT_EQ(areas.maskInvert, s.invert) << s.button;
        EXPECT_EQ(pressed_options(), s.shown) << s.button;
    }
    EXPECT_EQ(areas.AreaMode, kToolEllipse) << "options leave the tool alone";
}

TEST_F(Toolbox, APressReleasedOverAnotherButtonChoosesNothing) {
    hl::drag(box, centre(9750), centre(9753));
    EXPECT_EQ(areas.AreaMode, kToolEllipse);
    EXPECT_FALSE(pressed(9750));
    EXPECT_FALSE(pressed(9753));
    // The abandoned press must leave nothing behind: no remembered button and no mouse capture, or
    // later clicks would go astray.
    EXPECT_EQ(areas.toolboxPressed, -1);
    EXPECT_EQ(get_capture(), 0u);
}

TEST_F(Toolbox, WhileATaskRunsTheButtonsAreRefusedWithTheBusyNote) {
    core.runBusy = 1;
    // Two answers are queued, one for each of the refused clicks below.
    hl::respond_to_message_box(IDOK, 2);
    choose(9750);
    choose(9762);
    // Cleared before the checks, because a failing ASSERT leaves the test at once.
    core.runBusy = 0;
    ASSERT_EQ(hl::dialogs_shown().size(), 2u);
    EXPECT_EQ(hl::dialogs_shown()[1].text, kBusyNoteText);
    EXPECT_EQ(areas.AreaMode, kToolEllipse);
    EXPECT_EQ(areas.areaEditMode, 0);
}

TEST_F(Toolbox, AReopenedToolboxShowsTheToolAndEveryOptionAsTheyStand) {
    // Guards against a constraint in force shown as off once the toolbox is made again.
    choose(9750);
    choose(9771);
    choose(9765);
    choose(9767);
    ASSERT_EQ(toolbox_close(), 0);
    ASSERT_EQ(toolbox_open(), 0);
    // The old handle went with the closed window, and the new buttons appear only once the new
    // window has painted.
    box = areas.toolboxWindow;
    hl::run_until_idle();
    EXPECT_TRUE(pressed(9750));
    EXPECT_EQ(pressed_options(), (std::vector<int16_t>{9765, 9767, 9771}));
}

TEST_F(Toolbox, HelpAsksForTheAreaSelectionTopic) {
    choose(9700);
    EXPECT_EQ(help_state().topic, "Area Selection Modes");
}

TEST_F(Toolbox, TheRoundnessDialogFollowsItsScrollBarAndHoldsTypedValuesToAHundred) {
    struct Scroll {
        uint32_t code;
        int32_t pos;
        int16_t want;
    };
    // Each step starts from the previous value, beginning at 50: a line moves by 1 (51), a page by
    // 10 (41), and a thumb position sets the value outright (3). From 3 a page left would give -7
    // and is held at 0, and a line right from 100 stays at 100.
    const Scroll scrolls[] = {{SB_LINERIGHT, 0, 51}, {SB_PAGELEFT, 0, 41}, {SB_THUMBPOSITION, 3, 3},
                              {SB_PAGELEFT, 0, 0},   {SB_LINELEFT, 0, 0},  {SB_PAGERIGHT, 0, 10},
                              {SB_THUMBPOSITION, 100, 100}, {SB_LINERIGHT, 0, 100}};
    hl::respond_to_dialog("ROUNDNESS", [&](Hwnd d) {
        EXPECT_EQ(get_dlg_item_text(d, roundness_ids::kEdit), "50");
        for (const Scroll& s : scrolls) {
            ASSERT_TRUE(hl::scroll(d, roundness_ids::kBar, s.code, s.pos));
            EXPECT_EQ(areas.Roundness, s.want) << s.code;
            EXPECT_EQ(get_dlg_item_text(d, roundness_ids::kEdit), std::to_string(s.want));
            EXPECT_EQ(scroll_control_get_pos(get_dlg_item(d, roundness_ids::kBar)), s.want);
        }
        // Typed text is not limited while it is entered; OK takes 250 and holds it to 100.
        hl::type_into(d, roundness_ids::kEdit, "250");
        hl::press(d, IDOK);
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kRoundness));
    EXPECT_EQ(areas.Roundness, 100);

    // Closing the dialog keeps the value the scroll bar set, whatever is typed.
    hl::respond_to_dialog("ROUNDNESS", [](Hwnd d) {
        hl::scroll(d, roundness_ids::kBar, SB_THUMBPOSITION, 30);
        hl::type_into(d, roundness_ids::kEdit, "7");
        hl::close_dialog(d);
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kRoundness));
    EXPECT_EQ(areas.Roundness, 30);
}

TEST_F(Toolbox, TheNumRectDialogShowsTheEdgesWholeAndIsAcceptedOnlyByOk) {
    // Guards against the edits' own notifications while the dialog fills them reading the edges
    // not yet filled (the top and bottom came back 0 from a second opening).
    areas.numRectView = 0;
    struct Case {
        const char* left;
        const char* right;
        int64_t result;
        int16_t wantLeft, wantRight, accepted;
    };
    // The cases share one state, so the top edge must still read 10 at each new opening. The right
    // edge is held to the 16-bit range and not to the image: 70000 becomes 32767 although the
    // image is 201 wide.
    const Case cases[] = {
        {"30", "150", IDOK, 30, 150, 1},
        {"40", "160", IDCANCEL, 40, 160, 0},  // the preview took the typed edges; nothing is accepted
        {"abc", "70000", IDOK, 0, 32767, 1},  // not a number reads 0; past the 16-bit edges held to the largest
    };
    for (const Case& c : cases) {
        hl::respond_to_dialog("NUMRECT", [&](Hwnd d) {
            EXPECT_EQ(get_dlg_item_text(d, numeric_rect_ids::kImageWidth), "  201");
            EXPECT_EQ(get_dlg_item_text(d, numeric_rect_ids::kImageHeight), "  151");
            EXPECT_EQ(get_dlg_item_text(d, numeric_rect_ids::kTop), "10");
            hl::type_into(d, numeric_rect_ids::kLeft, c.left);
            hl::type_into(d, numeric_rect_ids::kRight, c.right);
            // The Cancel button has a control id of its own, yet the dialog still has to end with
            // IDCANCEL.
            hl::press(d, c.result == IDOK ? IDOK : numeric_rect_ids::kCancel);
        });
        EXPECT_EQ(run_main_dialog("NumRect", NUMRECTPROC), c.result) << c.left;
        EXPECT_EQ(areas.numRectLeft, c.wantLeft) << c.left;
        EXPECT_EQ(areas.numRectRight, c.wantRight) << c.left;
        EXPECT_EQ(areas.numRectTop, 10) << c.left;
        EXPECT_EQ(areas.numRectAccepted, c.accepted) << c.left;
    }
}

TEST_F(Toolbox, TheNumRectPreviewFollowsTheTypedEdgesAsTheFocusMoves) {
    areas.numRectView = 0;
    areas.numRectWindow = view;
    areas.numRectBox = {image_to_view_x(10, 0), image_to_view_y(10, 0), image_to_view_x(100, 0), image_to_view_y(100, 0)};
    const std::vector<uint32_t> before = pixels();
    const AreaRect& b = areas.numRectBox;
    // The preview erases a box by drawing it a second time, so the starting box must already be on
    // screen. Otherwise the first erase would draw it instead.
    rubber_draw_rect_handles(view, b.x1, b.y1, b.x2, b.y2);
    hl::respond_to_dialog("NUMRECT", [&](Hwnd d) {
        hl::type_into(d, numeric_rect_ids::kLeft, "20");
        hl::type_into(d, numeric_rect_ids::kBottom, "120");
        // Moves the focus out of the bottom edit, so that its 120 is taken into the preview before
        // OK is pressed.
        hl::focus(d, numeric_rect_ids::kRight);
        hl::press(d, IDOK);
    });
    run_main_dialog("NumRect", NUMRECTPROC);
    EXPECT_EQ(b, (AreaRect{image_to_view_x(20, 0), image_to_view_y(10, 0), image_to_view_x(100, 0), image_to_view_y(120, 0)}));
    // b is a reference, so this draws over the box the dialog left last. If every intermediate box
    // was erased, the view is back to its first pixels.
    rubber_draw_rect_handles(view, b.x1, b.y1, b.x2, b.y2);
    EXPECT_EQ(pixels(), before) << "each preview was erased before the next was drawn";
}

}  // namespace
