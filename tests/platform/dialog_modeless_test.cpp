// Modeless dialogs pumped through is_dialog_message: Tab, arrows, Enter and Escape; and the
// group boxes and frames the dialog draws itself.
#include "dialog_test_support.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

enum : uint32_t { kFirst = 10, kSecond = 11, kLabel = 12, kBox = 13, kRadioA = 20, kRadioB = 21, kRadioC = 22,
                  kOff = 30, kApply = 31, kGroup = 40 };

void register_templates() {
    DialogTemplate t;
    t.name = "Ops";
    t.style = WS_CHILD | WS_VISIBLE;
    t.cx = 200;
    t.cy = 150;
    t.items = {edit_text(kFirst, 6, 6, 60, 12),
               edit_text(kSecond, 6, 22, 60, 12),
               ltext(kLabel, "Label", 80, 6, 40, 8),
               check_box(kBox, "Box", 6, 40, 60, 10),
               group_box(kGroup, "Mode", 4, 54, 90, 50),
               radio_button(kRadioA, "A", 10, 64, 60, 10, WS_GROUP | WS_TABSTOP),
               radio_button(kRadioB, "B", 10, 76, 60, 10),
               radio_button(kRadioC, "C", 10, 88, 60, 10),
               push_button(kOff, "Off", 100, 110, 40, 14, WS_GROUP | WS_DISABLED),
               push_button(kApply, "Apply", 100, 130, 40, 14),
               def_push_button(IDOK, "OK", 150, 130, 40, 14)};
    register_dialog_template(t);
    t.name = "Plain";
    t.items = {edit_text(kFirst, 6, 6, 60, 12)};
    register_dialog_template(t);
}

}  // namespace

class ModelessTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        register_templates();
        top = host();
        dlg = create_dialog("Ops", top, &dt::dlg_proc);
        ASSERT_NE(dlg, 0u);
    }
    // The program's main loop: the dialog manager first.
    void pump() {
        Msg m;
        while (peek_message(m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            if (!is_dialog_message(dlg, m)) {
                translate_message(m);
                dispatch_message(m);
            }
        }
    }
    void press_key(uint32_t vk, uint32_t ch = 0, bool shift = false) {
        if (shift) input_key(VK_SHIFT, true);
        input_key(vk, true, ch);
        input_key(vk, false);
        if (shift) input_key(VK_SHIFT, false);
        pump();
    }
    uint32_t focus_id() { return get_dlg_focus_id(dlg); }
    // The commands the dialog heard, without the edits' and lists' own notifications.
    std::vector<dt::Command> clicks() {
        std::vector<dt::Command> out;
        for (const dt::Command& c : dialog_commands())
            if (c.id != kFirst && c.id != kSecond) out.push_back(c);
        return out;
    }
    Hwnd top = 0, dlg = 0;
};

// What is drawn as the default and what Enter presses agree wherever the focus is: a push button
// with the focus is the default while it has it, otherwise the template's default is. Before,
// the template's button stayed drawn as the default while Enter pressed the focused one.
TEST_F(ModelessTest, TheDefaultDrawnIsTheButtonEnterPresses) {
    struct Step {
        const char* what;
        std::function<void()> act;
        uint32_t drawnDefault;  // the one push button drawn as the default
    };
    const Step steps[] = {
        {"an edit", [&] { set_dlg_item_focus(dlg, kFirst); }, IDOK},
        {"Tab onto Apply", [&] { set_dlg_item_focus(dlg, kRadioA); press_key(VK_TAB); }, kApply},
        {"back to an edit", [&] { set_dlg_item_focus(dlg, kSecond); }, IDOK},
        {"a click on Apply", [&] { hl::press(dlg, kApply); }, kApply},
        {"a check box", [&] { set_dlg_item_focus(dlg, kBox); }, IDOK},
        {"the template's default itself", [&] { set_dlg_item_focus(dlg, IDOK); }, IDOK},
        {"from OK onto Apply", [&] { set_dlg_item_focus(dlg, kApply); }, kApply},
    };
    pump();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        std::vector<uint32_t> drawn;
        for (const uint32_t id : {uint32_t(kOff), uint32_t(kApply), uint32_t(IDOK)}) {
            ControlInfo info;
            ASSERT_TRUE(control_info(get_dlg_item(dlg, id), info));
            if (info.isDefault) drawn.push_back(id);
        }
        EXPECT_EQ(drawn, std::vector<uint32_t>{s.drawnDefault});
        EXPECT_EQ(get_dlg_ctrl_id(get_default_button(dlg)), s.drawnDefault);
        clear_logs();
        press_key(VK_RETURN, '\r');
        EXPECT_EQ(clicks(), (std::vector<dt::Command>{{s.drawnDefault, BN_CLICKED}}));
    }
}

TEST_F(ModelessTest, EnterAndEscapeSendCommands) {
    pump();
    set_dlg_item_focus(dlg, kFirst);
    clear_logs();
    press_key(VK_RETURN, '\r');
    press_key(VK_ESCAPE, 27);
    EXPECT_EQ(clicks(), (std::vector<dt::Command>{{IDOK, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}));
    EXPECT_EQ(get_dlg_item_text(dlg, kFirst), "");  // the keys typed nothing

    // On a push button, Enter presses that one.
    set_dlg_item_focus(dlg, kApply);
    clear_logs();
    press_key(VK_RETURN, '\r');
    EXPECT_EQ(clicks(), (std::vector<dt::Command>{{kApply, BN_CLICKED}}));

    // A disabled default button takes no Enter.
    set_dlg_item_focus(dlg, kFirst);
    enable_dlg_item(dlg, IDOK, false);
    clear_logs();
    press_key(VK_RETURN, '\r');
    EXPECT_TRUE(clicks().empty());

    // Without a default push button, Enter is IDOK all the same.
    destroy_window(dlg);
    dlg = create_dialog("Plain", top, &dt::dlg_proc);
    set_dlg_item_focus(dlg, kFirst);
    clear_logs();
    press_key(VK_RETURN, '\r');
    EXPECT_EQ(clicks(), (std::vector<dt::Command>{{IDOK, BN_CLICKED}}));
}

TEST_F(ModelessTest, TabWalksTheTabStopsInTemplateOrder) {
    set_dlg_item_focus(dlg, kFirst);
    set_dlg_item_text(dlg, kSecond, "abc");
    std::vector<uint32_t> seen;
    for (int i = 0; i < 6; ++i) {
        press_key(VK_TAB, '\t');
        seen.push_back(focus_id());
        if (i == 0) EXPECT_EQ(send_dlg_item_message(dlg, kSecond, EM_GETSEL), make_lparam(0, 3));  // selected on arrival
    }
    // The label takes no focus; the disabled button is passed by; the radio group is one stop.
    EXPECT_EQ(seen, (std::vector<uint32_t>{kSecond, kBox, kRadioA, kApply, IDOK, kFirst}));
    seen.clear();
    for (int i = 0; i < 2; ++i) {
        press_key(VK_TAB, '\t', true);
        seen.push_back(focus_id());
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{IDOK, kApply}));

    show_dlg_item(dlg, kSecond, SW_HIDE);
    EXPECT_EQ(get_window_id(get_next_dlg_tab_item(dlg, get_dlg_item(dlg, kFirst), false)), kBox);
    EXPECT_EQ(get_window_id(get_next_dlg_tab_item(dlg, 0, true)), IDOK);
    EXPECT_EQ(get_dlg_item_text(dlg, kFirst), "");  // no tab character went in
}

TEST_F(ModelessTest, ArrowsMoveAndCheckWithinARadioGroup) {
    set_dlg_item_focus(dlg, kRadioA);
    clear_logs();
    std::vector<uint32_t> seen;
    for (uint32_t vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) {
        press_key(vk);
        seen.push_back(focus_id());
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{kRadioB, kRadioC, kRadioA, kRadioC}));
    EXPECT_EQ((std::vector<bool>{is_dlg_button_checked(dlg, kRadioA), is_dlg_button_checked(dlg, kRadioB),
                                 is_dlg_button_checked(dlg, kRadioC)}),
              (std::vector<bool>{false, false, true}));
    EXPECT_EQ(clicks(), (std::vector<dt::Command>{{kRadioB, BN_CLICKED}, {kRadioC, BN_CLICKED}, {kRadioA, BN_CLICKED},
                                                  {kRadioC, BN_CLICKED}}));
    // An edit keeps the arrows for its caret.
    set_dlg_item_focus(dlg, kFirst);
    press_key(VK_DOWN);
    EXPECT_EQ(focus_id(), kFirst);

    EXPECT_TRUE(check_radio_button(dlg, kRadioA, kRadioC, kRadioB));
    EXPECT_EQ((std::vector<bool>{is_dlg_button_checked(dlg, kRadioA), is_dlg_button_checked(dlg, kRadioB),
                                 is_dlg_button_checked(dlg, kRadioC)}),
              (std::vector<bool>{false, true, false}));
}

TEST_F(ModelessTest, MessagesOfOtherWindowsAreLeftToTheCaller) {
    Msg m;
    m.hwnd = top;
    m.message = WM_KEYDOWN;
    m.wParam = VK_RETURN;
    EXPECT_FALSE(is_dialog_message(dlg, m));
    m.hwnd = get_dlg_item(dlg, kFirst);
    EXPECT_TRUE(is_dialog_message(dlg, m));
    EXPECT_FALSE(is_dialog_message(top, m));  // not a dialog
}

TEST_F(ModelessTest, ChildDialogSitsInItsParentAndEndsByDestruction) {
    EXPECT_EQ(get_parent(dlg), top);
    const Rect r = get_window_rect(dlg);
    const Point o = client_to_screen(top, {0, 0});
    EXPECT_EQ((std::vector<int32_t>{r.left - o.x, r.top - o.y, r.width(), r.height()}),
              (std::vector<int32_t>{0, 0, 400, 300}));
    EXPECT_TRUE(is_window_visible(dlg));
    EXPECT_EQ(dialog_template_name(dlg), "Ops");
    EXPECT_TRUE(end_dialog(dlg, 1));
    EXPECT_FALSE(is_window(dlg));
    EXPECT_FALSE(end_dialog(dlg, 1));
}

TEST_F(ModelessTest, GroupBoxIsDrawnByTheDialog) {
    const Hwnd group = get_dlg_item(dlg, kGroup);
    ASSERT_NE(group, 0u);
    ControlInfo info;
    ASSERT_TRUE(control_info(group, info));
    EXPECT_TRUE(info.parentDrawn);
    EXPECT_TRUE(info.shown);
    EXPECT_FALSE(is_window_visible(group));  // so the dialog's own drawing shows inside it
    hl::run_until_idle();
    // The frame's left line, in dialog pixels: x = 4 units, below the title's middle.
    const int32_t x = dialog_x_to_pixels(4), y = dialog_y_to_pixels(54 + 25);
    EXPECT_EQ(hl::pixel(dlg, x, y), surface_pixel(rgb(128, 128, 128)));
    EXPECT_EQ(hl::pixel(dlg, x + 1, y), surface_pixel(rgb(255, 255, 255)));
    // Whatever the dialog paints inside the box stays visible.
    const Hdc dc = get_dc(dlg);
    const Hbrush red = create_solid_brush(rgb(255, 0, 0));
    fill_rect(dc, Rect{x + 100, y, x + 110, y + 4}, red);
    delete_object(red);
    release_dc(dlg, dc);
    EXPECT_EQ(hl::pixel(dlg, x + 105, y + 1), surface_pixel(rgb(255, 0, 0)));

    EXPECT_TRUE(show_dlg_item(dlg, kGroup, SW_HIDE));
    hl::run_until_idle();
    EXPECT_EQ(hl::pixel(dlg, x, y), surface_pixel(rgb(192, 192, 192)));
    set_dlg_item_text(dlg, kGroup, "Line Color");
    EXPECT_EQ(get_dlg_item_text(dlg, kGroup), "Line Color");
}
