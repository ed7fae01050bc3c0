// Modal dialogs made from templates, answered by scripted responders.
#include "dialog_test_support.h"

#include "platform/msgbox.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Runs modal dialogs to their end inside a single dialog_box call, by queuing a responder
// beforehand that plays the person: it types, presses or closes, and the effects arrive in the
// dialog procedure. settings_proc stores what it reads in g_read, while other tests put their own
// procedure in dt::handler(). Responders hand what they saw to the test through captured locals,
// which are checked once dialog_box has returned. Several tests also verify that the owner is
// enabled again and that no other window is left over.
constexpr uint32_t kCount = 101, kAlpha = 102, kList = 103, kLabel = 104;

// A dialog in the manner of the program's: a number, a check box, a list and OK / Cancel.
void register_settings_template() {
    DialogTemplate t;
    t.name = "Settings";
    t.caption = "Settings";
    t.cx = 200;
    t.cy = 120;
    t.items = {ltext(kLabel, "&Count:", 6, 8, 40, 8),
               edit_text(kCount, 50, 6, 60, 12),
               check_box(kAlpha, "&Alpha", 6, 24, 80, 10),
               list_box(kList, 6, 40, 100, 50),
               def_push_button(IDOK, "&OK", 120, 100, 36, 14),
               push_button(IDCANCEL, "Cancel", 160, 100, 36, 14)};
    register_dialog_template(t);
}

// What the dialog procedure read when OK was pressed.
struct Read {
    int32_t count = 0;
    bool countOk = false;
    bool alpha = false;
    // -2 is neither a valid index nor the -1 that LB_GETCURSEL gives for no selection, so an
    // untouched value can be told from one that was read.
    int64_t selection = -2;
    std::string selected;
};
// Outlives a single test, so SetUp resets it; a leftover countOk or selection could otherwise
// satisfy a later test.
Read g_read;

// Logs every message before acting on it. Returns 1 for what it handled and 0 for the rest, which
// leaves those messages to the dialog manager.
int64_t settings_proc(Hwnd d, uint32_t m, uint64_t w, int64_t l) {
    dt::dlg_log().push_back({d, m, w, l});
    switch (m) {
        case WM_INITDIALOG:
            // The last argument of dialog_box arrives here in l: with 7 the edit starts as "7".
            set_dlg_item_int(d, kCount, int32_t(l));
            for (const char* s : {"Asterize", "Dome", "Rotate"}) send_dlg_item_message(d, kList, LB_ADDSTRING, 0, text_param(s));
            // Selecting entry 0 gives the OK branch a valid index to fetch the text with, even
            // when a responder leaves the list alone.
            send_dlg_item_message(d, kList, LB_SETCURSEL, 0);
            return 1;
        case WM_COMMAND:
            if (command_id(w) == IDOK) {
                g_read.count = get_dlg_item_int(d, kCount, &g_read.countOk);
                g_read.alpha = is_dlg_button_checked(d, kAlpha);
                // The index read here picks the text fetched next, so the order matters. Both come
                // before end_dialog, while the controls still exist.
                g_read.selection = send_dlg_item_message(d, kList, LB_GETCURSEL);
                send_dlg_item_message(d, kList, LB_GETTEXT, uint64_t(g_read.selection), out_param(&g_read.selected));
                end_dialog(d, IDOK);
                return 1;
            }
            if (command_id(w) == IDCANCEL) {
                end_dialog(d, IDCANCEL);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace

class ModalTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        register_settings_template();
        g_read = Read{};
        owner = host();
    }
    Hwnd owner = 0;
};

TEST_F(ModalTest, ScriptedDialogIsReadBackOnOk) {
    bool ownerDisabled = false;
    uint32_t focusAtStart = 0;
    std::string initialText;
    // The responder runs while dialog_box has not yet returned, so this is where the disabled
    // owner and the live controls can be observed.
    hl::respond_to_dialog("settings", [&](Hwnd d) {
        ownerDisabled = !is_window_enabled(owner);
        focusAtStart = get_dlg_focus_id(d);
        initialText = get_dlg_item_text(d, kCount);
        EXPECT_EQ(get_parent(d), owner);
        EXPECT_TRUE(hl::type_into(d, kCount, " 42 "));
        EXPECT_TRUE(hl::press(d, kAlpha));
        EXPECT_TRUE(hl::choose_item(d, kList, "Rotate"));
        EXPECT_TRUE(hl::press(d, IDOK));
    });
    EXPECT_EQ(dialog_box("Settings", owner, &settings_proc, 7), int64_t(IDOK));
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(is_window_enabled(owner));
    EXPECT_EQ(initialText, "7");
    EXPECT_EQ(focusAtStart, kCount);  // WM_INITDIALOG answered 1: the first tab stop
    EXPECT_TRUE(g_read.countOk);
    EXPECT_EQ(g_read.count, 42);
    EXPECT_TRUE(g_read.alpha);
    EXPECT_EQ(g_read.selection, 2);
    EXPECT_EQ(g_read.selected, "Rotate");
    // The dialog is gone and the owner is active again.
    EXPECT_EQ(get_children(0), std::vector<Hwnd>{owner});
    EXPECT_EQ(get_active_window(), owner);
    ASSERT_EQ(hl::dialogs_shown().size(), 1u);
    EXPECT_EQ(hl::dialogs_shown()[0].name, "Settings");

    // The procedure heard the person's steps in order: the typing, the focus leaving the edit for
    // the check box, the check box, the list, the OK button.
    const std::vector<dt::Command> cmds = dialog_commands();
    // Seven commands must exist before end() - 7 is formed, or the iterator would run off the
    // front. Comparing just the tail leaves out whatever was heard earlier, such as commands from
    // filling the controls.
    ASSERT_GE(cmds.size(), 7u);
    const std::vector<dt::Command> tail(cmds.end() - 7, cmds.end());
    EXPECT_EQ(tail, (std::vector<dt::Command>{{kCount, EN_CHANGE}, {kCount, EN_KILLFOCUS}, {kAlpha, BN_CLICKED},
                                              {kList, LBN_SETFOCUS}, {kList, LBN_SELCHANGE}, {kList, LBN_KILLFOCUS},
                                              {IDOK, BN_CLICKED}}));
}

// Trailing letters make the whole number invalid instead of yielding the leading 12: the count
// reads 0 with the flag false, and OK still ends the dialog.
TEST_F(ModalTest, TypedIntegerWithLettersFails) {
    hl::respond_to_dialog("Settings", [](Hwnd d) {
        hl::type_into(d, kCount, "12a");
        hl::press(d, IDOK);
    });
    EXPECT_EQ(dialog_box("Settings", owner, &settings_proc), int64_t(IDOK));
    EXPECT_FALSE(g_read.countOk);
    EXPECT_EQ(g_read.count, 0);
}

TEST_F(ModalTest, EnterAndEscapeGoThroughTheModalLoop) {
    // Raw keys queued by the responder are taken by the dialog's own loop.
    hl::respond_to_dialog("Settings", [](Hwnd) {
        // The keys are merely queued here. The responder returns with the dialog still open, and
        // the loop then turns Escape into IDCANCEL.
        input_key(VK_ESCAPE, true);
        input_key(VK_ESCAPE, false);
    });
    EXPECT_EQ(dialog_box("Settings", owner, &settings_proc), int64_t(IDCANCEL));
    hl::respond_to_dialog("Settings", [](Hwnd) {
        input_key(VK_RETURN, true, '\r');
        input_key(VK_RETURN, false);
    });
    EXPECT_EQ(dialog_box("Settings", owner, &settings_proc, 5), int64_t(IDOK));
    EXPECT_EQ(g_read.count, 5);
}

// A stalled dialog ends in an exception that leaves dialog_box, so the owner must be enabled and
// the dialog destroyed on that path as well.
TEST_F(ModalTest, MissingResponderFailsWithTheTemplateNameAndCleansUp) {
    try {
        dialog_box("Settings", owner, &settings_proc);
        FAIL() << "a modal dialog without a responder returned";
    } catch (const hl::Stall& e) {
        EXPECT_NE(std::string(e.what()).find("\"Settings\""), std::string::npos) << e.what();
    }
    EXPECT_TRUE(is_window_enabled(owner));
    EXPECT_EQ(get_children(0), std::vector<Hwnd>{owner});

    // A responder that leaves the dialog open fails it the same way.
    hl::respond_to_dialog("Settings", [](Hwnd d) { hl::press(d, kAlpha); });
    EXPECT_THROW(dialog_box("Settings", owner, &settings_proc), hl::Stall);
    EXPECT_TRUE(is_window_enabled(owner));
    EXPECT_EQ(get_children(0), std::vector<Hwnd>{owner});
}

TEST_F(ModalTest, DialogEndedWhileMadeNeedsNoResponder) {
    dt::handler() = [](Hwnd d, uint32_t m, uint64_t, int64_t) -> int64_t {
        // Ending the dialog during WM_INITDIALOG settles the result before a responder is needed,
        // so none is asked for and the dialog is not recorded as shown.
        if (m == WM_INITDIALOG) end_dialog(d, 5);
        return 0;
    };
    EXPECT_EQ(dialog_box("Settings", owner, &dt::dlg_proc), 5);
    EXPECT_TRUE(hl::dialogs_shown().empty());
    EXPECT_TRUE(is_window_enabled(owner));
}

TEST_F(ModalTest, ResultSurvivesADialogDestroyedRightAfterItsEnd) {
    dt::handler() = [](Hwnd d, uint32_t m, uint64_t w, int64_t) -> int64_t {
        if (m == WM_COMMAND && command_id(w) == IDOK) {
            end_dialog(d, 42);
            // Destroying the window straight after end_dialog must not lose the 42, so the result
            // has to be kept where it outlives the window.
            destroy_window(d);
            return 1;
        }
        return 0;
    };
    hl::respond_to_dialog("Settings", [](Hwnd d) { hl::press(d, IDOK); });
    EXPECT_EQ(dialog_box("Settings", owner, &dt::dlg_proc), 42);
    // Destroyed with no end: IDCANCEL.
    hl::respond_to_dialog("Settings", [](Hwnd d) { destroy_window(d); });
    EXPECT_EQ(dialog_box("Settings", owner, &dt::dlg_proc), int64_t(IDCANCEL));
    EXPECT_TRUE(is_window_enabled(owner));
}

TEST_F(ModalTest, ResponderQueueIsTakenInOrder) {
    hl::respond_to_dialog("Settings", [](Hwnd d) { hl::press(d, IDCANCEL); });
    // The 2 lets this responder answer two dialogs. With the single cancel queued first, three
    // calls are served and the fourth stalls.
    hl::respond_to_dialog("Settings", [](Hwnd d) { hl::press(d, IDOK); }, 2);
    EXPECT_EQ(dialog_box("Settings", owner, &settings_proc), int64_t(IDCANCEL));
    EXPECT_EQ(dialog_box("Settings", owner, &settings_proc), int64_t(IDOK));
    EXPECT_EQ(dialog_box("Settings", owner, &settings_proc), int64_t(IDOK));
    EXPECT_THROW(dialog_box("Settings", owner, &settings_proc), hl::Stall);
}

TEST_F(ModalTest, NestedMessageBoxAndCloseBox) {
    // OK with an empty count asks first; the box is answered No, then the close box cancels.
    dt::handler() = [](Hwnd d, uint32_t m, uint64_t w, int64_t) -> int64_t {
        if (m == WM_COMMAND && command_id(w) == IDOK) {
            // The message box runs nested inside the handling of OK. Its answer is IDNO, so
            // end_dialog is skipped and the dialog stays open for the close box.
            if (message_box(d, "Really?", "Question", MB_YESNO | MB_ICONQUESTION) == int32_t(IDYES)) end_dialog(d, IDOK);
            return 1;
        }
        if (m == WM_COMMAND && command_id(w) == IDCANCEL) {
            // 99 differs from IDCANCEL, which shows that the result comes from this call and not
            // from a default used on closing.
            end_dialog(d, 99);
            return 1;
        }
        return 0;
    };
    bool ownerOfBoxDisabled = false;
    hl::respond_to_message_box([&](const MessageBoxRequest& r) {
        ownerOfBoxDisabled = !is_window_enabled(r.owner);
        return int32_t(IDNO);
    });
    hl::respond_to_dialog("Settings", [](Hwnd d) {
        EXPECT_TRUE(hl::press(d, IDOK));
        EXPECT_TRUE(is_window(d));
        EXPECT_TRUE(hl::close_dialog(d));  // WM_CLOSE becomes IDCANCEL
    });
    EXPECT_EQ(dialog_box("Settings", owner, &dt::dlg_proc), 99);
    EXPECT_TRUE(ownerOfBoxDisabled);
    ASSERT_EQ(hl::dialogs_shown().size(), 2u);
    EXPECT_EQ(hl::dialogs_shown()[1].kind, "message box");
    EXPECT_EQ(hl::dialogs_shown()[1].text, "Really?");
}

TEST_F(ModalTest, QuitEndsTheLoopAndIsPostedAgain) {
    hl::respond_to_dialog("Settings", [](Hwnd) { post_quit_message(3); });
    EXPECT_EQ(dialog_box("Settings", owner, &settings_proc), int64_t(IDCANCEL));
    // A WM_QUIT swallowed by the dialog's loop would never reach the program's main loop, so it
    // must be back in the queue with its exit code 3.
    Msg m;
    ASSERT_TRUE(peek_message(m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(ModalTest, UnknownTemplatesAndControlClassesFail) {
    // -1 reports that the dialog could not be made, apart from the button ids that settings_proc
    // ends with.
    EXPECT_EQ(dialog_box("NoSuchDialog", owner, &settings_proc), -1);
    DialogTemplate t;
    t.name = "Broken";
    t.cx = 50;
    t.cy = 50;
    DialogItem odd;
    odd.className = "nosuchclass";
    odd.style = WS_VISIBLE;
    t.items.push_back(odd);
    register_dialog_template(t);
    EXPECT_EQ(dialog_box("broken", owner, &settings_proc), -1);
    EXPECT_TRUE(is_window_enabled(owner));
    EXPECT_EQ(get_children(0), std::vector<Hwnd>{owner});
}

TEST_F(ModalTest, TemplateGeometryIsInDialogUnits) {
    Rect client, ok, combo;
    DialogTemplate t;
    t.name = "Geometry";
    t.cx = 100;
    t.cy = 60;
    t.items = {def_push_button(IDOK, "OK", 10, 20, 30, 14), combo_box(5, 10, 40, 50, 60)};
    register_dialog_template(t);
    hl::respond_to_dialog("Geometry", [&](Hwnd d) {
        client = get_client_rect(d);
        ok = get_window_rect(get_dlg_item(d, IDOK));
        // Window rectangles are in screen pixels; taking off the client origin makes the button's
        // place comparable with the template.
        const Point o = client_to_screen(d, {0, 0});
        ok = Rect{ok.left - o.x, ok.top - o.y, ok.right - o.x, ok.bottom - o.y};
        combo = get_window_rect(get_dlg_item(d, 5));
        hl::press(d, IDOK);
    });
    dt::handler() = [](Hwnd d, uint32_t m, uint64_t w, int64_t) -> int64_t {
        if (m == WM_COMMAND && command_id(w) == IDOK) return end_dialog(d, IDOK) ? 1 : 0;
        return 0;
    };
    EXPECT_EQ(dialog_box("Geometry", owner, &dt::dlg_proc), int64_t(IDOK));
    // One unit is two pixels both ways here: 100 x 60 units give 200 x 120, and the button at 10,
    // 20 sized 30 x 14 lands at 20, 40 sized 60 x 28.
    EXPECT_EQ(client.width(), 200);
    EXPECT_EQ(client.height(), 120);
    EXPECT_EQ((std::vector<int32_t>{ok.left, ok.top, ok.width(), ok.height()}), (std::vector<int32_t>{20, 40, 60, 28}));
    EXPECT_EQ(combo.width(), 100);  // its height is that of the closed field
}

// A top-level dialog is centred over its owner but never put where the person cannot reach it:
// over an owner at an edge of the screen, or partly beyond it, it stays wholly on the screen.
TEST_F(ModalTest, DialogSitsOverItsOwnerOnTheScreen) {
    struct Case {
        const char* name;
        Rect owner;
        bool centred;  // else only on the screen
    };
    // Centred over the second owner, whose middle is x = 912, the 400 pixel wide client area would
    // reach 1112, past that owner's right edge at 1024. Such cases have to give up the centring to
    // stay on the screen.
    const Case cases[] = {
        {"in the middle", Rect{200, 150, 800, 550}, true},
        {"at the right and bottom edges", Rect{800, 600, 1024, 768}, false},
        {"partly beyond the right and bottom", Rect{900, 700, 1300, 1000}, false},
        {"partly beyond the left and top", Rect{-250, -150, 50, 50}, false},
    };
    const SystemMetrics m = system_metrics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        move_window(owner, c.owner.left, c.owner.top, c.owner.width(), c.owner.height());
        Rect placed;
        hl::respond_to_dialog("Settings", [&](Hwnd d) {
            placed = get_window_rect(d);
            hl::press(d, IDCANCEL);
        });
        EXPECT_EQ(dialog_box("Settings", owner, &settings_proc), int64_t(IDCANCEL));
        EXPECT_GE(placed.left, 0);
        EXPECT_GE(placed.top, 0);
        EXPECT_LE(placed.right, m.screenWidth);
        EXPECT_LE(placed.bottom, m.screenHeight);
        if (c.centred) {
            // The sum of opposite edges is twice the centre, here 1000 across and 700 down. The
            // tolerance of 1 covers a size difference that cannot be halved evenly.
            EXPECT_NEAR(placed.left + placed.right, c.owner.left + c.owner.right, 1);
            EXPECT_NEAR(placed.top + placed.bottom, c.owner.top + c.owner.bottom, 1);
        }
    }
}

TEST_F(ModalTest, TheKeyboardFocusGoesBackWhenTheDialogCloses) {
    // Guards against keys falling into nothing after every dialog the program shows.
    set_focus(owner);
    ASSERT_EQ(get_focus(), owner);
    hl::respond_to_dialog("Settings", [](Hwnd d) {
        EXPECT_NE(get_focus(), 0u);
        EXPECT_TRUE(hl::press(d, IDOK));
    });
    EXPECT_EQ(dialog_box("Settings", owner, settings_proc), IDOK);
    EXPECT_EQ(get_focus(), owner);

    // A message box must give the focus back too; the owner still has it from the check above.
    hl::respond_to_message_box([](const MessageBoxRequest&) { return int32_t(IDOK); });
    message_box(owner, "Done.", "Note", MB_OK);
    EXPECT_EQ(get_focus(), owner);
}
