// Menus from resources: structure, check marks and greying by command id, choosing items and the
// notices before a menu opens.
#include "platform/menu.h"

#include "window_test_support.h"

using namespace plat;
namespace hl = plat::headless;
using Trace = std::vector<std::string>;

namespace {

// An entry with children is a pop-up, and the empty one comes out as a separator. The tests rely
// on positions as well as ids: File is item 0 of the bar, its Type pop-up is item 2 of File, and
// E&xit is item 3.
std::vector<MenuItemDef> test_menu() {
    return {
        {"&File",
         {{"&Load Image...", 103},
          {},
          {"Output File &Type", {{"&BMP", 801, MF_CHECKED}, {"&TIFF", 802}}},
          {"E&xit", 9898}}},
        {"&Area", {{"&Transparency Controls...   F3", 911}, {"&Mask with Alpha", 393, MF_GRAYED}}},
        {"&Locked", {{"&Inside", 5}}, MF_GRAYED},
    };
}

// Gives each test a shown main window with its menu bar attached and an empty message log, so
// whatever is logged later comes from the test itself.
struct MenuTest : WindowTest {
    Hwnd w = 0;
    Hmenu bar = 0;
    void SetUp() override {
        WindowTest::SetUp();
        // Registered before the window is created, because the class names its menu and the bar is
        // read back right after creation. The two spellings differ in case, so the lookup has to
        // ignore case.
        register_menu_resource("TAMIXMENU", test_menu());
        WindowClass c;
        c.name = "mainClass";
        c.proc = &spy::proc;
        c.menuName = "tamixMenu";
        ASSERT_NE(register_class(c), 0u);
        w = create_window("mainClass", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0);
        bar = get_menu(w);
        // Lets the messages of creating and showing the window run out before the log is cleared;
        // otherwise they could turn up in a test's trace.
        hl::run_until_idle();
        clear_log();
    }
    // Picks the ids out of the logged WM_COMMAND messages, in order of arrival. It covers
    // everything since the last clear_log, so a test with several stages clears the log between
    // them.
    std::vector<uint32_t> commands() {
        std::vector<uint32_t> ids;
        for (const spy::Rec& r : spy::log())
            if (r.msg == WM_COMMAND) ids.push_back(command_id(r.w));
        return ids;
    }
};

}  // namespace

TEST_F(MenuTest, TheClassMenuIsBuiltFromTheResource) {
    ASSERT_NE(bar, 0u);
    EXPECT_EQ(get_menu_item_count(bar), 3);
    MenuItemInfo info;
    ASSERT_TRUE(get_menu_item_info(bar, 0, info));
    EXPECT_EQ(info.text, "&File");
    EXPECT_TRUE(info.flags & MF_POPUP);
    const Hmenu file = get_sub_menu(bar, 0);
    EXPECT_EQ(get_menu_item_count(file), 4);
    ASSERT_TRUE(get_menu_item_info(file, 1, info));
    EXPECT_EQ(info.flags, MF_SEPARATOR);
    ASSERT_TRUE(get_menu_item_info(file, 3, info));
    EXPECT_EQ(info.id, 9898u);
    // A lookup by id searches nested pop-ups too: 802 sits two levels below the bar.
    EXPECT_EQ(get_menu_string(bar, 802), "&TIFF");
    // File holds positions 0 to 3, so 4 is the first one past the end.
    EXPECT_FALSE(get_menu_item_info(file, 4, info));
    EXPECT_EQ(get_sub_menu(file, 0), 0u);
    // The menu bar takes its line off the client area.
    const SystemMetrics m = system_metrics();
    EXPECT_EQ(get_client_rect(w).height(), 480 - 2 * m.frameHeight - m.captionHeight - m.menuHeight);
    EXPECT_EQ(load_menu("nosuch"), 0u);
}

TEST_F(MenuTest, CheckAndGreyByCommandIdAnswerThePreviousState) {
    // The answer is the state before the change: 801 starts checked in the resource and 802 does
    // not. Checking one leaves the other alone, so both are set here.
    EXPECT_EQ(check_menu_item(bar, 801, false), int32_t(MF_CHECKED));  // in a pop-up of a pop-up
    EXPECT_EQ(check_menu_item(bar, 802, true), 0);
    EXPECT_EQ(get_menu_state(bar, 802), int32_t(MF_CHECKED));
    EXPECT_EQ(get_menu_state(bar, 801), 0);
    EXPECT_EQ(enable_menu_item(bar, 393, MF_ENABLED), int32_t(MF_GRAYED));
    EXPECT_EQ(enable_menu_item(bar, 103, MF_GRAYED), int32_t(MF_ENABLED));
    EXPECT_EQ(get_menu_state(bar, 103), int32_t(MF_GRAYED));
    // Zero is a valid earlier state, so an unknown id has to answer -1 to be told apart from it.
    for (uint32_t unknown : {0u, 1u, 12345u}) {
        EXPECT_EQ(check_menu_item(bar, unknown, true), -1);
        EXPECT_EQ(enable_menu_item(bar, unknown, MF_GRAYED), -1);
        EXPECT_EQ(get_menu_state(bar, unknown), -1);
    }
    EXPECT_EQ(check_menu_item(0, 801, true), -1);
}

TEST_F(MenuTest, ChoosingAnItemOpensTheMenusOnTheWayThenSendsTheCommand) {
    EXPECT_TRUE(hl::choose_menu(w, "File/Output File Type/TIFF"));
    // WM_INITMENU comes once for the whole bar, then one WM_INITMENUPOPUP for each pop-up on the
    // path, outermost first, and the command last.
    EXPECT_EQ(spy::trace({{w, "w"}}, {WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}),
              (Trace{"w:INITMENU", "w:INITMENUPOPUP", "w:INITMENUPOPUP", "w:COMMAND"}));
    const auto& log = spy::log();
    // These point into the log, so they must not be used after the clear_log below.
    std::vector<const spy::Rec*> popups;
    for (const spy::Rec& r : log)
        if (r.msg == WM_INITMENUPOPUP) popups.push_back(&r);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(Hmenu(popups[0]->w), get_sub_menu(bar, 0));
    // The low word of the last parameter is the pop-up's position in its parent: 0 for File in the
    // bar, 2 for Type in File.
    EXPECT_EQ(low_of(popups[0]->l), 0);
    EXPECT_EQ(Hmenu(popups[1]->w), get_sub_menu(get_sub_menu(bar, 0), 2));
    EXPECT_EQ(low_of(popups[1]->l), 2);
    EXPECT_EQ(commands(), (std::vector<uint32_t>{802}));

    clear_log();
    EXPECT_TRUE(hl::choose_menu(w, 9898));
    // Case does not matter in a path either, and the next call shows that the & marks may be kept.
    EXPECT_TRUE(hl::choose_menu(w, "area/transparency controls"));  // the hint and "..." may be left out
    EXPECT_TRUE(hl::choose_menu(w, "&File/E&xit"));
    EXPECT_EQ(commands(), (std::vector<uint32_t>{9898, 911, 9898}));
}

TEST_F(MenuTest, GreyItemsAndDisabledWindowsChooseNothing) {
    EXPECT_FALSE(hl::choose_menu(w, 393));              // grey item
    EXPECT_FALSE(hl::choose_menu(w, "Locked/Inside"));  // inside a grey pop-up
    EXPECT_FALSE(hl::choose_menu(w, "File/Nothing"));
    EXPECT_FALSE(hl::choose_menu(w, "File"));  // a pop-up is no command
    // 9898 can be chosen while the window is enabled, so only the disabled window makes the next
    // call fail.
    enable_window(w, false);
    EXPECT_FALSE(hl::choose_menu(w, 9898));
    EXPECT_TRUE(commands().empty());
}

// The window sets its check marks when its menu opens, so what it sets there is what is chosen.
TEST_F(MenuTest, TheOpeningNoticeMayChangeTheMenuBeforeTheChoice) {
    // Item 393 starts grey, so the choice succeeds only if greyness is judged after WM_INITMENU
    // has been handled. Checking it earlier would refuse the item.
    spy::hooks()[w] = [this](Hwnd, uint32_t m, uint64_t wp, int64_t) -> std::optional<int64_t> {
        if (m == WM_INITMENU) {
            EXPECT_EQ(Hmenu(wp), bar);
            enable_menu_item(bar, 393, MF_ENABLED);
        }
        return std::nullopt;
    };
    EXPECT_TRUE(hl::choose_menu(w, 393));
    EXPECT_EQ(commands(), (std::vector<uint32_t>{393}));
}

TEST_F(MenuTest, MenusGoWithTheirWindowAndCanBeReplaced) {
    const Hmenu other = create_menu_from({{"&Only", 1}});
    const int32_t before = get_client_rect(w).height();
    EXPECT_TRUE(set_menu(w, 0));
    EXPECT_EQ(get_client_rect(w).height(), before + system_metrics().menuHeight);
    EXPECT_TRUE(is_menu(bar));  // taken off, not destroyed
    // From here the window owns the new menu and nothing owns the old bar. Destroying the window
    // therefore takes only the attached menu with it, and the bar has to be destroyed by hand.
    EXPECT_TRUE(set_menu(w, other));
    destroy_window(w);
    EXPECT_FALSE(is_menu(other));
    EXPECT_TRUE(destroy_menu(bar));
    EXPECT_FALSE(is_menu(get_sub_menu(bar, 0)));
    // The handle is dead after the first call, so a second destroy reports failure.
    EXPECT_FALSE(destroy_menu(bar));
}
