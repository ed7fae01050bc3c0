// List boxes and drop-down combo boxes: items, selection, notifications, mouse and keys.
#include "dialog_test_support.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

std::vector<std::string> items_of(Hwnd h) {
    ControlInfo info;
    control_info(h, info);
    return info.items;
}

void add(Hwnd h, std::initializer_list<const char*> texts, uint32_t msg = LB_ADDSTRING) {
    for (const char* t : texts) send_message(h, msg, 0, text_param(t));
}

}  // namespace

TEST_F(DialogTest, ListBoxItemsAndSelectionStayInStep) {
    const Hwnd top = host();
    const Hwnd lb = control(kListBoxClass, "", 0, 10, 10, 150, 120, top, 5);
    add(lb, {"b", "d"});
    EXPECT_EQ(send_message(lb, LB_INSERTSTRING, 1, text_param("c")), 1);
    EXPECT_EQ(send_message(lb, LB_INSERTSTRING, uint64_t(-1), text_param("e")), 3);
    EXPECT_EQ(send_message(lb, LB_INSERTSTRING, 0, text_param("a")), 0);
    EXPECT_EQ(items_of(lb), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    EXPECT_EQ(send_message(lb, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(send_message(lb, LB_SETCURSEL, 2), 2);
    send_message(lb, LB_SETITEMDATA, 2, -77);
    // Inserting before the selection and deleting before it keep the same item selected.
    send_message(lb, LB_INSERTSTRING, 0, text_param("z"));
    EXPECT_EQ(send_message(lb, LB_GETCURSEL), 3);
    EXPECT_EQ(send_message(lb, LB_DELETESTRING, 1), 5);
    EXPECT_EQ(send_message(lb, LB_GETCURSEL), 2);
    EXPECT_EQ(send_message(lb, LB_GETITEMDATA, 2), -77);
    std::string text;
    EXPECT_EQ(send_message(lb, LB_GETTEXT, 2, out_param(&text)), 1);
    EXPECT_EQ(text, "c");
    // Deleting the selected item leaves none; bad indexes are refused and change nothing.
    send_message(lb, LB_DELETESTRING, 2);
    EXPECT_EQ(send_message(lb, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(send_message(lb, LB_SETCURSEL, 9), LB_ERR);
    EXPECT_EQ(send_message(lb, LB_DELETESTRING, 9), LB_ERR);
    EXPECT_EQ(send_message(lb, LB_GETTEXT, 4, out_param(&text)), LB_ERR);
    EXPECT_EQ(send_message(lb, LB_GETITEMDATA, uint64_t(-3)), LB_ERR);
    EXPECT_EQ(send_message(lb, LB_GETCOUNT), 4);
    send_message(lb, LB_RESETCONTENT);
    EXPECT_EQ(send_message(lb, LB_GETCOUNT), 0);
    // None of it was the person's doing: the parent heard nothing.
    EXPECT_TRUE(host_commands().empty());

    const Hwnd sorted = control(kListBoxClass, "", LBS_SORT, 200, 10, 150, 120, top, 6);
    add(sorted, {"pear", "Apple", "banana", "apple"});
    EXPECT_EQ(items_of(sorted), (std::vector<std::string>{"Apple", "apple", "banana", "pear"}));
}

TEST_F(DialogTest, ListBoxClicksDoubleClicksAndKeys) {
    const Hwnd top = host();
    const Hwnd lb = control(kListBoxClass, "", 0, 10, 10, 150, 120, top, 5);
    add(lb, {"zero", "one", "two", "three"});
    const int32_t rowH = int32_t(send_message(lb, LB_GETITEMHEIGHT));
    const Point row2{20, 1 + rowH * 2 + rowH / 2};
    hl::click(lb, row2);
    EXPECT_EQ(send_message(lb, LB_GETCURSEL), 2);
    EXPECT_EQ(get_focus(), lb);
    hl::click(lb, row2);  // at once again: a double click
    EXPECT_EQ(host_commands(), (std::vector<dt::Command>{{5, LBN_SETFOCUS}, {5, LBN_SELCHANGE}, {5, LBN_DBLCLK}}));

    // Too slow, or on another item, is no double click.
    clear_logs();
    hl::advance(kDoubleClickMs + 1);
    hl::click(lb, row2);
    hl::click(lb, Point{20, 1 + rowH / 2});
    hl::key(VK_SHIFT);  // a key between two clicks parts them too
    hl::click(lb, Point{20, 1 + rowH / 2});
    EXPECT_EQ(host_commands(), (std::vector<dt::Command>{{5, LBN_SELCHANGE}, {5, LBN_SELCHANGE}, {5, LBN_SELCHANGE}}));

    clear_logs();
    hl::key(VK_DOWN);
    hl::key(VK_END);
    hl::key(VK_DOWN);  // already at the end: nothing changes
    EXPECT_EQ(send_message(lb, LB_GETCURSEL), 3);
    EXPECT_EQ(host_commands(), (std::vector<dt::Command>{{5, LBN_SELCHANGE}, {5, LBN_SELCHANGE}}));

    // The selected row is drawn in the selection colour.
    hl::run_until_idle();
    EXPECT_EQ(hl::pixel(lb, 100, 1 + rowH * 3 + rowH / 2), surface_pixel(rgb(0, 0, 128)));
    EXPECT_EQ(hl::pixel(lb, 100, 1 + rowH / 2), surface_pixel(rgb(255, 255, 255)));
}

TEST_F(DialogTest, ListBoxScrollsWithItsBar) {
    const Hwnd top = host();
    const Hwnd lb = control(kListBoxClass, "", WS_VSCROLL, 10, 10, 150, 100, top, 5);
    add(lb, {"a", "b"});
    EXPECT_FALSE(is_scroll_bar_shown(lb, SB_VERT));  // everything fits
    for (int i = 0; i < 20; ++i) add(lb, {"more"});
    EXPECT_TRUE(is_scroll_bar_shown(lb, SB_VERT));
    EXPECT_TRUE(hl::scroll_click(lb, SB_VERT, SB_LINEDOWN));
    EXPECT_EQ(send_message(lb, LB_GETTOPINDEX), 1);
    // Selecting an item out of view brings it into view.
    send_message(lb, LB_SETCURSEL, 21);
    const int32_t top21 = int32_t(send_message(lb, LB_GETTOPINDEX));
    const int32_t rows = (get_client_rect(lb).height() - 2) / int32_t(send_message(lb, LB_GETITEMHEIGHT));
    EXPECT_EQ(top21, 22 - rows);
    EXPECT_EQ(get_scroll_pos(lb, SB_VERT), top21);
}

TEST_F(DialogTest, ComboBoxDropsDownAndChooses) {
    const Hwnd top = host();
    // Made 120 pixels high: the height with its list dropped down.
    const Hwnd cb = control(kComboBoxClass, "", CBS_DROPDOWNLIST, 10, 10, 150, 120, top, 9);
    add(cb, {"red", "green", "blue"}, CB_ADDSTRING);
    const int32_t closed = get_client_rect(cb).height();
    EXPECT_EQ(send_message(cb, CB_GETITEMHEIGHT, uint64_t(-1)), closed);
    EXPECT_LT(closed, 40);
    send_message(cb, CB_SETCURSEL, 0);
    std::string text;
    send_message(cb, WM_GETTEXT, 0, out_param(&text));
    EXPECT_EQ(text, "red");

    hl::click(cb, Point{20, closed / 2});
    EXPECT_EQ(send_message(cb, CB_GETDROPPEDSTATE), 1);
    EXPECT_EQ(get_client_rect(cb).height(), 120);
    // The third item of the list below the field.
    const int32_t rowH = int32_t(send_message(cb, CB_GETITEMHEIGHT, 0));
    hl::click(cb, Point{20, closed + 1 + rowH * 2 + rowH / 2});
    EXPECT_EQ(send_message(cb, CB_GETDROPPEDSTATE), 0);
    EXPECT_EQ(get_client_rect(cb).height(), closed);
    EXPECT_EQ(send_message(cb, CB_GETCURSEL), 2);
    EXPECT_EQ(host_commands(), (std::vector<dt::Command>{{9, CBN_SETFOCUS}, {9, CBN_DROPDOWN}, {9, CBN_CLOSEUP}, {9, CBN_SELCHANGE}}));

    // Opened and closed by a click outside: nothing chosen.
    clear_logs();
    hl::click(cb, Point{20, closed / 2});
    hl::click(top, Point{400, 300});
    EXPECT_EQ(send_message(cb, CB_GETCURSEL), 2);
    EXPECT_EQ(host_commands(), (std::vector<dt::Command>{{9, CBN_DROPDOWN}, {9, CBN_CLOSEUP}}));

    // On the closed box, the keys choose.
    set_focus(cb);
    clear_logs();
    hl::key(VK_UP);
    EXPECT_EQ(send_message(cb, CB_GETCURSEL), 1);
    EXPECT_EQ(host_commands(), (std::vector<dt::Command>{{9, CBN_SELCHANGE}}));
    EXPECT_TRUE(user_select(cb, 0));
    EXPECT_FALSE(user_select(cb, 3));
    EXPECT_EQ(send_message(cb, CB_GETCURSEL), 0);
}
