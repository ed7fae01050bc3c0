// The item calls on a dialog's controls: numbers with their success flag, texts, checks.
#include "dialog_test_support.h"

using namespace plat;

// Checks the text-to-number parsers on plain strings, then the item calls on a live modeless
// dialog holding an edit, a check box and a label. The first test is a table run through both the
// signed and the unsigned reader. The second writes through the item calls and reads back, so its
// steps depend on the text, check or focus that earlier steps left behind.
TEST(DialogNumbers, SignedAndUnsignedReading) {
    struct Case {
        const char* text;
        bool sOk;
        int32_t s;
        bool uOk;
        uint32_t u;
    };
    const Case cases[] = {
        {"42", true, 42, true, 42u},
        {"  42\t", true, 42, true, 42u},  // blanks around the digits
        {"0", true, 0, true, 0u},
        {"-0", true, 0, false, 0u},
        {"-17", true, -17, false, 0u},
        {"12a", false, 0, false, 0u},
        {"1 2", false, 0, false, 0u},
        {"", false, 0, false, 0u},
        {"   ", false, 0, false, 0u},
        {"-", false, 0, false, 0u},
        {"+5", false, 0, false, 0u},
        {"2147483647", true, 2147483647, true, 2147483647u},
        {"2147483648", false, 0, true, 2147483648u},
        {"-2147483648", true, INT32_MIN, false, 0u},
        {"-2147483649", false, 0, false, 0u},
        {"4294967295", false, 0, true, 4294967295u},
        {"4294967296", false, 0, false, 0u},
        {"99999999999999999999999", false, 0, false, 0u},
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of the expected result, so a reader that leaves it
        // untouched fails the check. For "-17" it starts false before the signed reading and true
        // before the unsigned one.
        bool ok = !c.sOk;
        EXPECT_EQ(parse_dlg_int(c.text, &ok), c.s) << "\"" << c.text << "\"";
        EXPECT_EQ(ok, c.sOk) << "\"" << c.text << "\"";
        ok = !c.uOk;
        EXPECT_EQ(parse_dlg_uint(c.text, &ok), c.u) << "\"" << c.text << "\"";
        EXPECT_EQ(ok, c.uOk) << "\"" << c.text << "\"";
    }
}

TEST_F(DialogTest, ItemCallsOnAModelessDialog) {
    DialogTemplate t;
    t.name = "Items";
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    t.cx = 150;
    t.cy = 80;
    t.fontFace = "DejaVu Sans";
    t.fontPoints = 9;
    t.items = {edit_text(1, 4, 4, 60, 12), check_box(2, "Check", 4, 20, 60, 10), ltext(3, "Text", 4, 34, 60, 8)};
    register_dialog_template(t);
    const Hwnd top = host();
    // The template was registered as "Items" and is found as "items": the name lookup ignores
    // case.
    const Hwnd d = create_dialog("items", top, &dt::dlg_proc);
    ASSERT_NE(d, 0u);
    EXPECT_EQ(get_parent(d), top);  // a top-level dialog is owned by the window given

    EXPECT_TRUE(set_dlg_item_int(d, 1, -250));
    EXPECT_EQ(get_dlg_item_text(d, 1), "-250");
    bool ok = false;
    EXPECT_EQ(get_dlg_item_int(d, 1, &ok), -250);
    EXPECT_TRUE(ok);
    // The edit still holds "-250" here. The unsigned reading gives 0 and clears the flag that the
    // signed reading had set.
    EXPECT_EQ(get_dlg_item_uint(d, 1, &ok), 0u);
    EXPECT_FALSE(ok);
    // 4000000000 is above the signed maximum of 2147483647, so it survives only if writing and
    // reading both stay unsigned.
    EXPECT_TRUE(set_dlg_item_uint(d, 1, 4000000000u));
    EXPECT_EQ(get_dlg_item_uint(d, 1, &ok), 4000000000u);
    EXPECT_TRUE(ok);
    // No such item: the flag says so.
    ok = true;
    EXPECT_EQ(get_dlg_item_int(d, 99, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(set_dlg_item_text(d, 99, "x"));
    EXPECT_EQ(send_dlg_item_message(d, 99, BM_GETCHECK), 0);

    EXPECT_TRUE(check_dlg_button(d, 2, true));
    EXPECT_TRUE(is_dlg_button_checked(d, 2));
    EXPECT_TRUE(set_dlg_item_text(d, 3, "Changed"));
    EXPECT_EQ(get_dlg_item_text(d, 3), "Changed");

    // The template's font reaches every control.
    const Hfont f = Hfont(send_dlg_item_message(d, 3, WM_GETFONT));
    EXPECT_NE(f, 0u);
    EXPECT_EQ(Hfont(send_dlg_item_message(d, 1, WM_GETFONT)), f);
    EXPECT_EQ(font_text_metrics(f).height - font_text_metrics(f).internal_leading, 12);  // 9 points at 96 an inch

    EXPECT_TRUE(enable_dlg_item(d, 2, false));
    EXPECT_FALSE(is_window_enabled(get_dlg_item(d, 2)));
    EXPECT_FALSE(headless::press(d, 2));
    EXPECT_TRUE(set_dlg_item_focus(d, 1));
    EXPECT_EQ(get_dlg_focus_id(d), 1u);
    // The owner lies outside the dialog, so with the focus there no control of the dialog has it
    // and the id is 0.
    set_focus(top);
    EXPECT_EQ(get_dlg_focus_id(d), 0u);
}
