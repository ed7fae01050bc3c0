// The Qt presenter on Qt's offscreen platform: input made as Qt events reaches the window
// procedures at the right places, menu actions and pop-ups go through the model, timers run on
// the real clock, surfaces reach the widgets and Qt's window sizes reach the model.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <vector>

#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/presenter.h"
#include "platform/qt/qt_presenter.h"
#include "platform/window.h"

using namespace plat;

namespace {

// One message as the procedure received it. shiftState is read inside the procedure, so it shows
// the key state that went with that message, not the state at the time a test looks at the record.
struct Seen {
    Hwnd hwnd;
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
    int16_t shiftState;
};
// Messages of all the recording windows, in the order of arrival. find_seen hands out pointers
// into this vector, so such a pointer is good only until the next push_back or clear; look a
// record up again after pumping.
std::vector<Seen> g_seen;
bool g_checkOnInit = false;  // the main window checks item 21 when a pop-up opens
bool g_nestOnOpen = false;   // the main window runs a loop of its own on command 20
bool g_nestedTimerSeen = false;

constexpr uint32_t ID_OPEN = 20, ID_CHECK = 21, ID_GREY = 22;

// Records first and acts afterwards, so the log holds a message even when handling it destroys the
// window. The procedure is re-entered when its inner loop dispatches, and the nested messages then
// land in the log before the WM_USER marker.
int64_t RECORDPROC(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    g_seen.push_back(Seen{h, message, wParam, lParam, get_key_state(VK_SHIFT)});
    if (message == WM_INITMENUPOPUP && g_checkOnInit) check_menu_item(get_menu(h), ID_CHECK, true);
    if (message == WM_COMMAND && command_id(wParam) == ID_OPEN && g_nestOnOpen) {
        // As a modal task would: pump until its own timer ticks.
        set_timer(h, 9, 20);
        Msg m;
        // The tick of timer 9 is caught here before dispatch, so it ends the loop without being
        // recorded. A false return from get_message ends the loop too.
        while (get_message(m)) {
            if (m.hwnd == h && m.message == WM_TIMER && m.wParam == 9) break;
            translate_message(m);
            dispatch_message(m);
        }
        kill_timer(h, 9);
        g_seen.push_back(Seen{h, WM_USER, 0, 0, 0});  // marks the end of the inner loop
        g_nestedTimerSeen = true;
    }
    return def_window_proc(h, message, wParam, lParam);
}

// Returns the first match at or after index from, or null. To find a second message of the same
// kind, pass the index of the first plus one.
const Seen* find_seen(Hwnd h, uint32_t message, size_t from = 0) {
    for (size_t i = from; i < g_seen.size(); ++i)
        if (g_seen[i].hwnd == h && g_seen[i].message == message) return &g_seen[i];
    return nullptr;
}

// Runs the model's loop as a program would, until done() holds or two seconds have passed.
bool pump_until(const std::function<bool()>& done, uint64_t limitMs = 2000) {
    Presenter* p = current_presenter();
    const uint64_t end = p->now_ms() + limitMs;
    // done() is tested before the deadline, so a condition that comes true at the last moment
    // still counts as success. The deadline is looked at again before each message, so a steady
    // stream of messages cannot keep the loop going for ever.
    while (!done()) {
        if (p->now_ms() >= end) return false;
        Msg m;
        if (peek_message(m)) {
            translate_message(m);
            dispatch_message(m);
            // Goes back to done() after a single message, so the loop stops as soon as the
            // condition holds and later messages stay queued for the next pump.
            continue;
        }
        if (done()) break;  // the look itself may have done it (frame drags make no messages)
        // Sleeps until an event comes, but no longer than the next timer or the deadline,
        // whichever is nearer; otherwise a due timer would tick late or the time limit would be
        // overrun.
        p->wait_for_event(std::min(next_timer_due(), end));
    }
    return true;
}

// The condition never holds, so this runs the loop for the whole time given and the false result
// is of no interest. Used to let follow-up messages settle.
void pump_a_while(uint64_t ms = 50) {
    pump_until([] { return false; }, ms);
}

// Takes a point in the widget's own coordinates and delivers the event before returning. What the
// model queues in response is seen by a procedure once the loop is pumped.
void send_mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Qt's buttons() is the state after the event: a release of the one button leaves none held,
    // while a move keeps it held, which makes the move a drag. The button that caused the event is
    // none for a move.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The window and global positions are worked out from where the widget is now, so the same
    // local point gives another global point once the widget has moved.
    QMouseEvent e(type, QPointF(at), QPointF(w->mapTo(w->window(), at)), QPointF(w->mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w, QPoint at) {
    send_mouse(w, QEvent::MouseButtonPress, at);
    send_mouse(w, QEvent::MouseButtonRelease, at);
}

// Qt needs a QApplication before any widget is made. One object serves all the tests and is
// deleted after the last of them.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QApplication keeps references to argc and argv for its whole life, so they must outlive
        // this call; hence the statics.
        static int argc = 1;
        static char name[] = "tests_qt";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};
// Registered during static initialisation, ahead of the test run. GoogleTest takes ownership of
// the environment and deletes it.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Gives each test a started presenter and two windows of the same recording class: main_ with a
// menu, and child_ inside it with a caption, frame and scroll bar to click on.
class QtPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        qt::start();
        // The log and the switches are globals shared by all tests, so what one test left in them
        // must go before any window of the next is created.
        g_seen.clear();
        g_checkOnInit = false;
        g_nestOnOpen = false;
        g_nestedTimerSeen = false;
        WindowClass c;
        c.name = "Record";
        c.proc = &RECORDPROC;
        // SurfacePixelsReachTheWidget expects this brush's colour, 0xC0C0C0, in the main window's
        // client area.
        c.background = get_stock_object(LTGRAY_BRUSH);
        ASSERT_NE(register_class(c), 0u);
        register_menu_resource("TestMenu", {
            {"&File", {{"&Open...\tCtrl+O", ID_OPEN}, menu_separator(), {"&Grey", ID_GREY, MF_GRAYED}}},
            {"&View", {{"&Check me", ID_CHECK}}},
        });
        main_ = create_window("Record", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 600, 420, 0,
                              load_menu("TestMenu"));
        // The child covers x 30 to 250 and y 20 to 180 of the main client area. Tests that aim at
        // the main window itself pick points outside that rectangle, so keep them in step when
        // changing these numbers.
        child_ = create_window("Record", "Child",
                               WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VSCROLL, 30, 20, 220,
                               160, main_, 1);
        ASSERT_TRUE(main_ && child_);
        // Creating windows makes messages of its own. They are pumped out and then cleared, so a
        // test finds in the log what it caused itself.
        pump_a_while();
        g_seen.clear();
    }
    void TearDown() override { qt::stop(); }

    Hwnd main_ = 0, child_ = 0;
};

// The main window's points miss the child: (5,300) is left of and below it, and (400,30) is to the
// right of its edge at 250. The child's (0,0) checks the very corner, where an offset by the frame
// would show.
TEST_F(QtPresenterTest, ClicksReachTheWindowUnderThemInClientCoordinates) {
    struct Case {
        bool inChild;
        QPoint at;
    } cases[] = {{true, {10, 12}}, {true, {0, 0}}, {false, {5, 300}}, {false, {400, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inChild ? "child " : "main ") << c.at.x() << "," << c.at.y());
        const Hwnd h = c.inChild ? child_ : main_;
        QWidget* w = qt::client_widget(h);
        ASSERT_NE(w, nullptr);
        g_seen.clear();
        click(w, c.at);
        // Waits for the release, the later of the two messages, so the press can be looked up as
        // well.
        ASSERT_TRUE(pump_until([&] { return find_seen(h, WM_LBUTTONUP) != nullptr; }));
        const Seen* down = find_seen(h, WM_LBUTTONDOWN);
        const Seen* up = find_seen(h, WM_LBUTTONUP);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(point_of(down->lParam).x, c.at.x());
        EXPECT_EQ(point_of(down->lParam).y, c.at.y());
        EXPECT_EQ(point_of(up->lParam).x, c.at.x());
        EXPECT_EQ(point_of(up->lParam).y, c.at.y());
        EXPECT_TRUE(down->wParam & MK_LBUTTON);
    }
}

TEST_F(QtPresenterTest, ShiftHeldInQtReachesTheKeyStateOfTheMessage) {
    QWidget* w = qt::client_widget(child_);
    // Both events go in before the loop is pumped, the press with Shift and the release without.
    // The two messages must still differ in their Shift flag.
    send_mouse(w, QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton, Qt::ShiftModifier);
    send_mouse(w, QEvent::MouseButtonRelease, {4, 4}, Qt::LeftButton, Qt::NoModifier);
    ASSERT_TRUE(pump_until([&] { return find_seen(child_, WM_LBUTTONUP) != nullptr; }));
    EXPECT_TRUE(find_seen(child_, WM_LBUTTONDOWN)->wParam & MK_SHIFT);
    // A negative key state means the key is down. RECORDPROC sampled it while it handled the
    // press.
    EXPECT_LT(find_seen(child_, WM_LBUTTONDOWN)->shiftState, 0);
    EXPECT_FALSE(find_seen(child_, WM_LBUTTONUP)->wParam & MK_SHIFT);
}

TEST_F(QtPresenterTest, CaptionDragMovesTheChildAndItsWidget) {
    QWidget* frame = qt::frame_widget(child_);
    const FrameLayout f = frame_layout(child_);
    // Twenty pixels in from the caption's left end and halfway down it, in the frame widget's
    // coordinates.
    const QPoint grab(f.caption.left + 20, f.caption.top + f.caption.height() / 2);
    const Rect before = get_window_rect(child_);
    const QPoint widgetBefore = frame->pos();
    send_mouse(frame, QEvent::MouseButtonPress, grab);
    send_mouse(frame, QEvent::MouseMove, grab + QPoint(30, 15));
    // Waits on the window's position, since a frame drag sends no message that could be looked
    // for.
    ASSERT_TRUE(pump_until([&] { return get_window_rect(child_).left != before.left; }));
    // The widget has moved with the window: the release lands at the new place of the grab point.
    send_mouse(frame, QEvent::MouseButtonRelease, grab);
    pump_a_while();
    EXPECT_EQ(get_window_rect(child_).left, before.left + 30);
    EXPECT_EQ(get_window_rect(child_).top, before.top + 15);
    EXPECT_EQ(frame->pos(), widgetBefore + QPoint(30, 15));
}

TEST_F(QtPresenterTest, ScrollArrowAndCloseBoxWorkThroughTheModel) {
    QWidget* frame = qt::frame_widget(child_);
    const FrameLayout f = frame_layout(child_);
    ASSERT_FALSE(f.vScroll.empty());
    // Three pixels inside the bottom left corner of the scroll bar, which is on its down arrow.
    click(frame, QPoint(f.vScroll.left + 3, f.vScroll.bottom - 3));
    ASSERT_TRUE(pump_until([&] { return find_seen(child_, WM_VSCROLL) != nullptr; }));
    EXPECT_EQ(scroll_code(find_seen(child_, WM_VSCROLL)->wParam), SB_LINEDOWN);
    pump_a_while();
    // Finds the index of the first WM_VSCROLL so that the search for the closing SB_ENDSCROLL can
    // start just after it.
    size_t i = 0;
    while (i < g_seen.size() && g_seen[i].message != WM_VSCROLL) ++i;
    const Seen* end = find_seen(child_, WM_VSCROLL, i + 1);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(scroll_code(end->wParam), SB_ENDSCROLL);

    click(frame, QPoint(f.closeBox.left + 3, f.closeBox.top + 3));
    // The procedure passes WM_CLOSE on to def_window_proc, and the window is gone as a result. The
    // log still holds its handle, so the message can be found afterwards.
    ASSERT_TRUE(pump_until([&] { return !is_window(child_); }));
    EXPECT_NE(find_seen(child_, WM_CLOSE), nullptr);
    EXPECT_EQ(qt::frame_widget(child_), nullptr);
}

TEST_F(QtPresenterTest, MenuActionsFollowTheModelAndTriggerCommands) {
    QAction* open = qt::menu_action(main_, ID_OPEN);
    QAction* grey = qt::menu_action(main_, ID_GREY);
    QAction* check = qt::menu_action(main_, ID_CHECK);
    ASSERT_TRUE(open && grey && check);
    EXPECT_TRUE(open->isEnabled());
    EXPECT_FALSE(grey->isEnabled());
    EXPECT_EQ(open->text(), "&Open...\tCtrl+O");

    open->trigger();
    ASSERT_TRUE(pump_until([&] { return find_seen(main_, WM_COMMAND) != nullptr; }));
    EXPECT_EQ(command_id(find_seen(main_, WM_COMMAND)->wParam), ID_OPEN);

    // Greying and checking by the program show at once; Qt's own flip of a checkable item does not.
    enable_menu_item(get_menu(main_), ID_OPEN, MF_GRAYED);
    // Read with no pumping in between: the change must have reached the action by the time
    // enable_menu_item returned.
    EXPECT_FALSE(open->isEnabled());
    check_menu_item(get_menu(main_), ID_CHECK, true);
    EXPECT_TRUE(check->isChecked());
    g_seen.clear();
    // By itself Qt would turn a ticked checkable action off here. The tick must stand as soon as
    // trigger() returns, and the program hears of the choice through WM_COMMAND.
    check->trigger();
    EXPECT_TRUE(check->isChecked());
    ASSERT_TRUE(pump_until([&] { return find_seen(main_, WM_COMMAND) != nullptr; }));
    EXPECT_EQ(command_id(find_seen(main_, WM_COMMAND)->wParam), ID_CHECK);
}

TEST_F(QtPresenterTest, OpeningAPopupLetsTheProgramSetItsChecksFirst) {
    g_checkOnInit = true;
    std::vector<Hmenu> path;
    // The last entry of path is the menu that holds the item directly, here the View pop-up.
    ASSERT_TRUE(find_menu_item(get_menu(main_), ID_CHECK, path));
    QMenu* view = qt::menu_popup(main_, path.back());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(qt::menu_action(main_, ID_CHECK)->isChecked());
    // popup() returns without waiting for a choice, unlike exec(), so the state can be examined at
    // once while the menu is open.
    view->popup(QPoint(0, 0));
    // aboutToShow went to the model before the menu showed: the check is there already.
    EXPECT_TRUE(qt::menu_action(main_, ID_CHECK)->isChecked());
    EXPECT_NE(find_seen(main_, WM_INITMENU), nullptr);
    const Seen* init = find_seen(main_, WM_INITMENUPOPUP);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(Hmenu(init->wParam), path.back());
    view->hide();
}

TEST_F(QtPresenterTest, ALoopInsideAProcedureKeepsTheWindowsLive) {
    g_nestOnOpen = true;
    // A click that Qt delivers while the procedure's own loop waits for its timer.
    QTimer::singleShot(5, [this] { click(qt::client_widget(child_), QPoint(6, 7)); });
    // RECORDPROC enters its inner loop on this command and stays there until timer 9 ticks after
    // 20 ms. The click, due after 5 ms, falls inside that time.
    qt::menu_action(main_, ID_OPEN)->trigger();
    ASSERT_TRUE(pump_until([&] { return g_nestedTimerSeen; }));
    const Seen* up = find_seen(child_, WM_LBUTTONUP);
    const Seen* end = find_seen(main_, WM_USER);
    ASSERT_TRUE(up && end);
    // Both pointers are into g_seen, so comparing them compares the order of arrival: the child's
    // release came before the marker pushed at the end of the inner loop.
    EXPECT_LT(up, end);  // taken by the inner loop
}

TEST_F(QtPresenterTest, AnOwnedWindowIsAQtWindowOfItsOwn) {
    // Without WS_CHILD the last argument names an owner, not a parent to be placed inside.
    const Hwnd owned = create_window("Record", "Progress", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100, main_);
    ASSERT_NE(owned, 0u);
    pump_a_while();
    QWidget* top = qt::top_widget(owned);
    ASSERT_NE(top, nullptr);
    EXPECT_NE(top, qt::top_widget(main_));
    EXPECT_TRUE(top->isWindow());
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(top->parentWidget(), qt::top_widget(main_));  // kept above its owner
    EXPECT_EQ(top->windowTitle(), "Progress");
    click(qt::client_widget(owned), QPoint(11, 13));
    ASSERT_TRUE(pump_until([&] { return find_seen(owned, WM_LBUTTONUP) != nullptr; }));
    EXPECT_EQ(point_of(find_seen(owned, WM_LBUTTONDOWN)->lParam).x, 11);
    EXPECT_EQ(point_of(find_seen(owned, WM_LBUTTONDOWN)->lParam).y, 13);
    destroy_window(owned);
    // No pumping after destroy_window: the widget must already be out of the lookup.
    EXPECT_EQ(qt::top_widget(owned), nullptr);
}

TEST_F(QtPresenterTest, TimerTicksOnTheRealClock) {
    // Taken before the timer is set, so the time measured at the end covers the full 30 ms. Only a
    // lower bound is checked, as a busy machine may deliver the tick late.
    const uint64_t t0 = current_presenter()->now_ms();
    ASSERT_EQ(set_timer(child_, 7, 30), 7u);
    ASSERT_TRUE(pump_until([&] { return find_seen(child_, WM_TIMER) != nullptr; }));
    EXPECT_EQ(find_seen(child_, WM_TIMER)->wParam, 7u);
    EXPECT_GE(current_presenter()->now_ms() - t0, 30u);
}

TEST_F(QtPresenterTest, SurfacePixelsReachTheWidget) {
    const Hdc dc = get_dc(child_);
    const Hbrush red = create_solid_brush(rgb(255, 0, 0));
    // White goes down first and red over part of it: (10,10) lies in the red square from 5 to 25,
    // and (40,40) lies outside it but still on the white.
    fill_rect(dc, Rect{0, 0, 200, 200}, get_stock_object(WHITE_BRUSH));
    fill_rect(dc, Rect{5, 5, 25, 25}, red);
    release_dc(child_, dc);
    delete_object(red);
    pump_a_while();
    const QImage shot = qt::client_widget(child_)->grab().toImage();
    // The mask drops the alpha byte, leaving the plain RGB value to compare.
    EXPECT_EQ(shot.pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(shot.pixel(40, 40) & 0xFFFFFFu, 0xFFFFFFu);
    // The main window's client, erased with its class brush when it was painted.
    const QImage mainShot = qt::client_widget(main_)->grab().toImage();
    // The point (3,350) is left of the child and below it, so it shows the main window's own
    // background.
    EXPECT_EQ(mainShot.pixel(3, 350) & 0xFFFFFFu, 0xC0C0C0u);
}

TEST_F(QtPresenterTest, KeysReachTheFocusWindowAsKeyCodesAndCharacters) {
    // The key events below are sent to the main window's top widget. It is the model's focus that
    // must carry them on to the child.
    set_focus(child_);
    // The first three fields make the Qt event and the last two are what the child should get.
    // Delete comes with the text 0x7f and still must give no WM_CHAR, and the keypad's 7 must
    // differ from the 7 of the top row in vk though its character is the same.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        uint32_t vk;
        uint32_t ch;  // 0: no WM_CHAR
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 'A', 'a'},
        {Qt::Key_Return, Qt::NoModifier, "\r", VK_RETURN, '\r'},
        {Qt::Key_F5, Qt::NoModifier, "", VK_F5, 0},
        {Qt::Key_7, Qt::KeypadModifier, "7", VK_NUMPAD0 + 7, '7'},
        {Qt::Key_Colon, Qt::ShiftModifier, ":", VK_OEM_1, ':'},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", VK_DELETE, 0},
    };
    QWidget* top = qt::top_widget(main_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        g_seen.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
        QKeyEvent release(QEvent::KeyRelease, c.key, c.mods, QString::fromLatin1(c.text));
        QApplication::sendEvent(top, &press);
        QApplication::sendEvent(top, &release);
        // Waits for the key-up with this very code, since Shift may have messages of its own. The
        // key-down and any character come before it.
        ASSERT_TRUE(pump_until([&] {
            for (const Seen& s : g_seen)
                if (s.hwnd == child_ && s.message == WM_KEYUP && s.wParam == c.vk) return true;
            return false;
        }));
        const Seen* down = find_seen(child_, WM_KEYDOWN);
        ASSERT_NE(down, nullptr);
        // A shifted key comes after the Shift key's own press.
        if (c.mods & Qt::ShiftModifier) {
            EXPECT_EQ(down->wParam, VK_SHIFT);
            // The pointer difference turns the Shift record into its index; adding one starts the
            // search just past it.
            down = find_seen(child_, WM_KEYDOWN, size_t(down - g_seen.data()) + 1);
            ASSERT_NE(down, nullptr);
        }
        EXPECT_EQ(down->wParam, c.vk);
        const Seen* ch = find_seen(child_, WM_CHAR);
        if (c.ch) {
            ASSERT_NE(ch, nullptr);
            EXPECT_EQ(ch->wParam, c.ch);
        } else {
            EXPECT_EQ(ch, nullptr);
        }
        if (c.mods & Qt::ShiftModifier) {
            // Lets Shift go before the next case, which expects its first key-down to be its own
            // key.
            QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
            QApplication::sendEvent(top, &shiftUp);
            pump_a_while();
        }
    }
}

TEST_F(QtPresenterTest, DroppedFilesReachTheWindowThatAcceptsThem) {
    drag_accept_files(child_, true);
    QWidget* top = qt::top_widget(main_);
    QMimeData data;
    // The second name has a space in it, so the test also shows that the path comes back as a
    // plain file name and not in URL encoding.
    data.setUrls({QUrl::fromLocalFile("/tmp/a.bmp"), QUrl::fromLocalFile("/tmp/b c.tga")});
    // The drop is sent to the top widget in that widget's coordinates, yet the program must read
    // the point back as (8,9) in the child's client area.
    const QPoint at = qt::client_widget(child_)->mapTo(top, QPoint(8, 9));
    // Qt hands a drop only to the widget that took the drag's entry.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top, &drop);
    ASSERT_TRUE(pump_until([&] { return find_seen(child_, WM_DROPFILES) != nullptr; }));
    const Hdrop d = Hdrop(find_seen(child_, WM_DROPFILES)->wParam);
    ASSERT_EQ(drag_query_file_count(d), 2u);
    EXPECT_EQ(drag_query_file(d, 1), "/tmp/b c.tga");
    Point p;
    EXPECT_TRUE(drag_query_point(d, p));
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 9);
    // Comes after the last query, since it gives up the drop handle.
    drag_finish(d);
}

TEST_F(QtPresenterTest, TopLevelSizesFollowEachOther) {
    QWidget* body = qt::client_widget(main_);
    // The model's client area is the Qt client area.
    EXPECT_EQ(get_client_rect(main_).width(), body->width());
    EXPECT_EQ(get_client_rect(main_).height(), body->height());
    // Qt sizes the window: the model follows and the program hears of it.
    QWidget* top = qt::top_widget(main_);
    const Rect before = get_client_rect(main_);
    // Growing the top widget by 50 by 30 must grow the client area by the same amount, as the menu
    // bar and other fixed parts keep their size.
    top->resize(top->size() + QSize(50, 30));
    ASSERT_TRUE(pump_until([&] { return get_client_rect(main_).width() == before.width() + 50; }));
    EXPECT_EQ(get_client_rect(main_).height(), before.height() + 30);
    EXPECT_NE(find_seen(main_, WM_SIZE), nullptr);
    // The program sizes the window: Qt follows.
    const Rect wr = get_window_rect(main_);
    // move_window takes the outer size, so the frame and menu are included in the numbers passed.
    move_window(main_, wr.left, wr.top, wr.width() - 80, wr.height() - 40);
    ASSERT_TRUE(pump_until([&] { return body->width() == get_client_rect(main_).width(); }));
    EXPECT_EQ(body->height(), get_client_rect(main_).height());
    // Both changes add up: 50 wider through Qt, then 80 narrower through the model, leaves the
    // client area 30 narrower than at the start.
    EXPECT_EQ(get_client_rect(main_).width(), before.width() - 30);
}

}  // namespace
