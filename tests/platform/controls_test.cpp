// Buttons, statics and edits driven by mouse and keyboard input, as a person gives it.
#include <algorithm>

#include "dialog_test_support.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

int32_t check_of(Hwnd h) { return int32_t(send_message(h, BM_GETCHECK)); }

// How many pixels of a surface are of a colour inside a rectangle.
int count_pixels(Hwnd h, const Rect& r, Colorref c) {
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) n += hl::pixel(h, x, y) == surface_pixel(c);
    return n;
}

// Pixels of text ink (darker than the darkest ground, so black or nearly) inside a rectangle.
int count_ink(Hwnd h, const Rect& r, int below = 100) {
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            const uint32_t p = hl::pixel(h, x, y);
            n += ((p >> 16) & 0xFF) < uint32_t(below) && ((p >> 8) & 0xFF) < uint32_t(below) && (p & 0xFF) < uint32_t(below);
        }
    return n;
}

}  // namespace

TEST_F(DialogTest, PushButtonClicksOnlyWhenReleasedOverIt) {
    const Hwnd top = host();
    const Hwnd b = control(kButtonClass, "&Go", BS_PUSHBUTTON, 10, 10, 80, 24, top, 31);
    hl::click(b, centre(b));
    ASSERT_EQ(host_commands(), (std::vector<dt::Command>{{31, BN_CLICKED}}));
    const auto it = std::find_if(dt::host_log().begin(), dt::host_log().end(), [](const dt::Rec& r) { return r.msg == WM_COMMAND; });
    EXPECT_EQ(Hwnd(it->l), b);
    EXPECT_EQ(get_focus(), b);

    // The space key clicks on its release.
    clear_logs();
    hl::key_down(VK_SPACE);
    EXPECT_TRUE(host_commands().empty());
    EXPECT_NE(send_message(b, BM_GETSTATE) & BST_PUSHED, 0);
    hl::key_up(VK_SPACE);
    EXPECT_EQ(host_commands(), (std::vector<dt::Command>{{31, BN_CLICKED}}));

    // Disabled, it hears nothing.
    clear_logs();
    enable_window(b, false);
    hl::click(b, centre(b));
    EXPECT_TRUE(host_commands().empty());
    EXPECT_FALSE(user_click(b));
}

// A press that ends anywhere but in a release over the button must not click, nor leave the
// button drawn pushed with nothing holding it.
TEST_F(DialogTest, PushButtonPressEndedOffItDoesNotClick) {
    struct Case {
        const char* name;
        std::function<void(Hwnd button, Hwnd other)> gesture;
    };
    const std::vector<Case> cases = {
        {"dragged off and let go", [this](Hwnd b, Hwnd) { hl::drag(b, centre(b), Point{200, 200}); }},
        {"focus leaves while Space is held",
         [this](Hwnd b, Hwnd other) {
             hl::click(b, centre(b));
             clear_logs();
             hl::key_down(VK_SPACE);
             hl::click(other, {5, 5});
             hl::key_up(VK_SPACE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Hwnd top = host();
        const Hwnd b = control(kButtonClass, "&Go", BS_PUSHBUTTON, 10, 10, 80, 24, top, 31);
        const Hwnd other = control(kEditClass, "", 0, 10, 50, 80, 24, top, 32);
        clear_logs();
        c.gesture(b, other);
        const std::vector<dt::Command> commands = host_commands();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), dt::Command{31, BN_CLICKED}), 0);
        EXPECT_EQ(send_message(b, BM_GETSTATE) & BST_PUSHED, 0);
        destroy_window(top);
    }
}

TEST_F(DialogTest, CheckBoxesAndRadioGroups) {
    const Hwnd top = host();
    const Hwnd autoBox = control(kButtonClass, "Auto", BS_AUTOCHECKBOX, 10, 10, 100, 20, top, 1);
    const Hwnd plainBox = control(kButtonClass, "Plain", BS_CHECKBOX, 10, 40, 100, 20, top, 2);
    // Two groups of auto radio buttons: 11..13 and 21..22.
    const Hwnd r11 = control(kButtonClass, "a", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 100, 20, top, 11);
    const Hwnd r12 = control(kButtonClass, "b", BS_AUTORADIOBUTTON, 10, 90, 100, 20, top, 12);
    const Hwnd r13 = control(kButtonClass, "c", BS_AUTORADIOBUTTON, 10, 110, 100, 20, top, 13);
    const Hwnd r21 = control(kButtonClass, "d", BS_AUTORADIOBUTTON | WS_GROUP, 10, 140, 100, 20, top, 21);
    const Hwnd r22 = control(kButtonClass, "e", BS_AUTORADIOBUTTON, 10, 160, 100, 20, top, 22);

    hl::click(autoBox, {5, 10});
    EXPECT_EQ(check_of(autoBox), 1);
    hl::key(VK_SPACE);  // it has the focus now
    EXPECT_EQ(check_of(autoBox), 0);

    hl::click(plainBox, {5, 10});
    EXPECT_EQ(check_of(plainBox), 0);  // the parent decides
    send_message(plainBox, BM_SETCHECK, 1);
    EXPECT_EQ(check_of(plainBox), 1);

    hl::click(r22, {5, 10});
    hl::click(r11, {5, 10});
    hl::click(r13, {5, 10});
    EXPECT_EQ((std::vector<int32_t>{check_of(r11), check_of(r12), check_of(r13), check_of(r21), check_of(r22)}),
              (std::vector<int32_t>{0, 0, 1, 0, 1}));
    EXPECT_EQ(host_commands(), (std::vector<dt::Command>{{1, BN_CLICKED}, {1, BN_CLICKED}, {2, BN_CLICKED},
                                                         {22, BN_CLICKED}, {11, BN_CLICKED}, {13, BN_CLICKED}}));
    // BM_SETCHECK by the program notifies nobody and leaves the others alone.
    clear_logs();
    send_message(r12, BM_SETCHECK, 1);
    EXPECT_EQ(check_of(r13), 1);
    EXPECT_TRUE(host_commands().empty());
}

TEST_F(DialogTest, ButtonsDrawTheirState) {
    const Hwnd top = host();
    const Hwnd box = control(kButtonClass, "Box", BS_AUTOCHECKBOX, 10, 10, 100, 20, top, 1);
    const Hwnd push = control(kButtonClass, "OK", BS_DEFPUSHBUTTON, 10, 40, 80, 24, top, 2);
    hl::run_until_idle();
    // The check mark's ink inside the 13-pixel box.
    const Rect inner{2, 5, 11, 14};
    EXPECT_EQ(count_pixels(box, inner, rgb(0, 0, 0)), 0);
    send_message(box, BM_SETCHECK, 1);
    hl::run_until_idle();
    EXPECT_GT(count_pixels(box, inner, rgb(0, 0, 0)), 10);
    // Text ink in the middle of the push button, and its face grey around it.
    const Rect mid{20, 6, 60, 18};
    EXPECT_GT(count_ink(push, mid), 10);
    EXPECT_EQ(hl::pixel(push, 5, 12), surface_pixel(rgb(192, 192, 192)));
    // Disabled, the text turns grey.
    enable_window(push, false);
    hl::run_until_idle();
    EXPECT_EQ(count_ink(push, mid), 0);
    EXPECT_GT(count_ink(push, mid, 160), 10);
}

TEST_F(DialogTest, EditTakesTypingAndTellsItsParent) {
    const Hwnd top = host();
    const Hwnd e = control(kEditClass, "", ES_LEFT, 10, 10, 200, 22, top, 7);
    const Hwnd other = control(kEditClass, "", ES_LEFT, 10, 40, 200, 22, top, 8);
    hl::click(e, {5, 10});
    hl::type_text("12a");
    EXPECT_EQ(get_window_text(e), "12a");
    hl::key(VK_BACK);
    hl::key(VK_HOME);
    hl::type_text("-");
    EXPECT_EQ(get_window_text(e), "-12");
    // Shift+Right selects one character; typing replaces it.
    hl::key(VK_RIGHT, MK_SHIFT);
    EXPECT_EQ(send_message(e, EM_GETSEL), make_lparam(1, 2));
    hl::type_text("7");
    EXPECT_EQ(get_window_text(e), "-72");
    hl::key(VK_END);
    hl::key(VK_LEFT);
    hl::key(VK_DELETE);
    EXPECT_EQ(get_window_text(e), "-7");

    std::vector<dt::Command> expected{{7, EN_SETFOCUS}};
    for (int i = 0; i < 7; ++i) expected.push_back({7, EN_CHANGE});  // 1, 2, a, back, -, 7, delete
    EXPECT_EQ(host_commands(), expected);

    // The focus moving on tells both edits; setting the text is a change too.
    clear_logs();
    hl::click(other, {5, 10});
    send_message(e, WM_SETTEXT, 0, text_param("99"));
    EXPECT_EQ(host_commands(), (std::vector<dt::Command>{{7, EN_KILLFOCUS}, {8, EN_SETFOCUS}, {7, EN_CHANGE}}));
    EXPECT_EQ(get_window_text(e), "99");
}

TEST_F(DialogTest, EditLimitsNumbersReadOnlyAndMultibyteText) {
    const Hwnd top = host();
    const Hwnd num = control(kEditClass, "", ES_NUMBER, 10, 10, 200, 22, top, 1);
    const Hwnd ro = control(kEditClass, "fixed", ES_READONLY, 10, 40, 200, 22, top, 2);
    const Hwnd text = control(kEditClass, "", 0, 10, 70, 200, 22, top, 3);
    send_message(num, EM_LIMITTEXT, 4);
    hl::click(num, {5, 10});
    hl::type_text("1a2b345");
    EXPECT_EQ(get_window_text(num), "1234");

    hl::click(ro, {5, 10});
    hl::type_text("x");
    hl::key(VK_BACK);
    EXPECT_EQ(get_window_text(ro), "fixed");
    EXPECT_FALSE(user_set_text(ro, "new"));

    // Characters of several bytes move and delete as one.
    hl::click(text, {5, 10});
    input_char(0x00E9);  // é
    input_char(0x20AC);  // €
    hl::type_text("x");
    hl::key(VK_LEFT);
    hl::key(VK_LEFT);
    hl::key(VK_BACK);
    EXPECT_EQ(get_window_text(text), "\u20ACx");
    EXPECT_EQ(send_message(text, EM_GETSEL), make_lparam(0, 0));

    // The person's whole-text replacement keeps the same rules.
    EXPECT_TRUE(user_set_text(num, "98x76"));
    EXPECT_EQ(get_window_text(num), "9876");
}

TEST_F(DialogTest, EditClickPlacesTheCaretAndTheTextIsDrawn) {
    const Hwnd top = host();
    const Hwnd e = control(kEditClass, "abcdef", 0, 10, 10, 200, 22, top, 1);
    hl::click(e, {200 - 5, 10});  // right of the text: the end
    EXPECT_EQ(send_message(e, EM_GETSEL), make_lparam(6, 6));
    hl::click(e, {1, 10});  // at the left edge: the start
    EXPECT_EQ(send_message(e, EM_GETSEL), make_lparam(0, 0));
    hl::drag(e, {1, 10}, {195, 10});
    EXPECT_EQ(send_message(e, EM_GETSEL), make_lparam(0, 6));
    hl::run_until_idle();
    // Selected text is white on the selection colour.
    EXPECT_GT(count_pixels(e, Rect{3, 2, 60, 20}, rgb(0, 0, 128)), 50);
    hl::key(VK_END);
    hl::run_until_idle();
    EXPECT_EQ(count_pixels(e, Rect{3, 2, 60, 20}, rgb(0, 0, 128)), 0);
    EXPECT_GT(count_ink(e, Rect{3, 2, 60, 20}), 20);
}

TEST_F(DialogTest, StaticsPassClicksToTheirParentAndAlignText) {
    const Hwnd top = host();
    const Hwnd left = control(kStaticClass, "Label", SS_LEFT, 10, 10, 200, 16, top, 1);
    const Hwnd right = control(kStaticClass, "Label", SS_RIGHT, 10, 30, 200, 16, top, 2);
    hl::run_until_idle();
    EXPECT_GT(count_ink(left, Rect{0, 0, 40, 16}), 10);
    EXPECT_EQ(count_ink(left, Rect{160, 0, 200, 16}), 0);
    EXPECT_EQ(count_ink(right, Rect{0, 0, 40, 16}), 0);
    EXPECT_GT(count_ink(right, Rect{160, 0, 200, 16}), 10);

    clear_logs();
    hl::click(left, {20, 5});
    const auto down = std::find_if(dt::host_log().begin(), dt::host_log().end(),
                                   [](const dt::Rec& r) { return r.msg == WM_LBUTTONDOWN; });
    ASSERT_NE(down, dt::host_log().end());
    EXPECT_EQ(point_of(down->l).x, 30);
    EXPECT_EQ(point_of(down->l).y, 15);
}

TEST_F(DialogTest, IconStaticTakesItsPictureSize) {
    IconPicture pic;
    pic.width = 4;
    pic.height = 3;
    pic.pixels.assign(12, 0xFFFF0000u);
    pic.pixels[0] = 0;  // transparent: the face shows
    ASSERT_TRUE(register_icon_picture("T1", pic));
    EXPECT_FALSE(register_icon_picture("bad", IconPicture{4, 4, std::vector<uint32_t>(3)}));
    const Hwnd top = host();
    const Hwnd ic = control(kStaticClass, "t1", SS_ICON, 10, 10, 0, 0, top, 1);
    EXPECT_EQ(get_client_rect(ic).width(), 4);
    EXPECT_EQ(get_client_rect(ic).height(), 3);
    hl::run_until_idle();
    EXPECT_EQ(hl::pixel(ic, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(hl::pixel(ic, 0, 0), surface_pixel(rgb(192, 192, 192)));
}
