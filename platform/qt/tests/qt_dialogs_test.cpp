// Dialogs and controls of the Qt presenter on Qt's offscreen platform: a dialog from a template
// shows real Qt widgets where the template puts them; what the person does to them reaches the
// dialog procedure as the model's notifications and ends a modal dialog with its result; what
// the program changes shows in the widgets; the Qt focus follows the model's; the message box
// and the file, colour and font dialogs are Qt's and answer as the person chose; help shows a
// window naming the topic.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/presenter.h"
#include "platform/qt/qt_internal.h"
#include "platform/qt/qt_presenter.h"
#include "platform/window.h"

using namespace plat;

namespace {

// The fixture starts the presenter afresh for each case, registers a modal and a modeless template
// with the same controls, and opens an owner window. RECORDDLG fills the controls and records in
// globals what it hears, which note_at then searches. Cases with a modeless dialog turn the
// message loop themselves through pump_until. Cases with a modal dialog block inside the call
// under test, so what the person does is queued on timers beforehand and a Watchdog closes what is
// left up. Controls are found through g_dialog, which is set when the dialog gets WM_INITDIALOG.
constexpr uint32_t ID_CHECK = 10, ID_EDIT = 11, ID_LIST = 12, ID_GROUP = 13, ID_R1 = 14, ID_R2 = 15, ID_LABEL = 16,
                   ID_COMBO = 17, ID_SCROLL = 18, ID_FRAME = 19, ID_NAME = 20;

// code is the control's notification for WM_COMMAND and the scroll code for WM_HSCROLL.
struct Note {
    uint32_t message;
    uint32_t id;
    uint32_t code;
};
// Kept in order of arrival, so that comparing two indices tells which notice came first.
std::vector<Note> g_notes;
// Stays set after the dialog has ended, so that a case can check that the window is gone. Zero
// tells pump_until and Watchdog that there is no dialog to serve.
Hwnd g_dialog = 0;
bool g_countOk = false;
int32_t g_count = -1;
bool g_checked = false;
// In Win32 a list box without a selection answers -1, so -2 shows that OK never read the list.
int64_t g_selection = -2;

// Records what the dialog hears; OK reads the controls as a program would and ends the dialog.
int64_t RECORDDLG(Hwnd d, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case WM_INITDIALOG:
            g_dialog = d;
            for (const char* s : {"Red", "Green", "Blue"}) send_dlg_item_message(d, ID_LIST, LB_ADDSTRING, 0, text_param(s));
            for (const char* s : {"One", "Two"}) send_dlg_item_message(d, ID_COMBO, CB_ADDSTRING, 0, text_param(s));
            scroll_control_set_range(get_dlg_item(d, ID_SCROLL), 0, 50, false);
            // The scroll cases count from this position: one press of the arrow makes 10 into 15.
            scroll_control_set_pos(get_dlg_item(d, ID_SCROLL), 10, false);
            return 1;
        case WM_COMMAND:
            // Noted before it is acted on, so the notice that ends the dialog is on record too.
            g_notes.push_back(Note{message, command_id(wParam), command_notification(wParam)});
            if (command_id(wParam) == IDOK) {
                // The controls are read before end_dialog, while they still hold what the person
                // entered.
                g_count = get_dlg_item_int(d, ID_EDIT, &g_countOk);
                g_checked = is_dlg_button_checked(d, ID_CHECK);
                g_selection = send_dlg_item_message(d, ID_LIST, LB_GETCURSEL);
                end_dialog(d, IDOK);
            } else if (command_id(wParam) == IDCANCEL) {
                end_dialog(d, IDCANCEL);
            }
            return 1;
        case WM_HSCROLL: {
            g_notes.push_back(Note{message, get_dlg_ctrl_id(Hwnd(lParam)), scroll_code(wParam)});
            const Hwnd bar = Hwnd(lParam);
            // The parent moves the bar, as a Win32 program does. The step of 5 differs from Qt's
            // default step of 1, so the value shows whose step was taken.
            if (scroll_code(wParam) == SB_LINEDOWN) scroll_control_set_pos(bar, scroll_control_get_pos(bar) + 5, true);
            return 1;
        }
        default:
            return 0;
    }
}

// Gives the index of the first match, or SIZE_MAX when there is none. SIZE_MAX is greater than any
// index, so a test of order must first make sure that the later notice was found.
size_t note_at(uint32_t message, uint32_t id, uint32_t code) {
    for (size_t i = 0; i < g_notes.size(); ++i)
        if (g_notes[i].message == message && g_notes[i].id == id && g_notes[i].code == code) return i;
    return SIZE_MAX;
}

// Sizes and places are in dialog units, which the cases turn into pixels with dialog_x_to_pixels
// and dialog_y_to_pixels. extraStyle is the one difference between the modal and the modeless
// template.
DialogTemplate every_control(const char* name, uint32_t extraStyle) {
    DialogTemplate t;
    t.name = name;
    t.caption = "Every control";
    t.cx = 200;
    t.cy = 130;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | extraStyle;
    // WS_GROUP on the first radio button opens the group that the second belongs to, which is why
    // checking one clears the other. ES_NUMBER makes ID_EDIT refuse letters; ID_NAME is a plain
    // field.
    t.items = {
        check_box(ID_CHECK, "&Check", 8, 8, 80, 10),
        edit_text(ID_EDIT, 8, 24, 60, 12, ES_NUMBER),
        list_box(ID_LIST, 8, 40, 80, 40),
        group_box(ID_GROUP, "Group", 100, 4, 90, 50),
        radio_button(ID_R1, "One", 108, 16, 70, 10, WS_GROUP),
        radio_button(ID_R2, "Two", 108, 30, 70, 10),
        ltext(ID_LABEL, "&Label", 100, 60, 60, 8),
        combo_box(ID_COMBO, 100, 72, 60, 40),
        scroll_bar(ID_SCROLL, 8, 86, 80, 10),
        static_shape(ID_FRAME, SS_BLACKFRAME, 170, 60, 20, 20),
        edit_text(ID_NAME, 100, 88, 60, 12),
        def_push_button(IDOK, "OK", 100, 108, 40, 14),
        push_button(IDCANCEL, "Cancel", 150, 108, 40, 14),
    };
    return t;
}

int64_t OWNERPROC(Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    return def_window_proc(h, message, wParam, lParam);
}

// Runs the model's loop (through the modeless dialog's keys when there is one) until done()
// holds or the time is up.
bool pump_until(const std::function<bool()>& done, uint64_t limitMs = 2000) {
    Presenter* p = current_presenter();
    const uint64_t end = p->now_ms() + limitMs;
    // done() is asked before the clock, so a condition that comes true just as the time runs out
    // still counts as met.
    while (!done()) {
        if (p->now_ms() >= end) return false;
        Msg m;
        if (peek_message(m)) {
            // A message that is_dialog_message answers true for has been dealt with; dispatching
            // it as well would handle it twice.
            if (g_dialog && is_dialog_message(g_dialog, m)) continue;
            translate_message(m);
            dispatch_message(m);
            continue;
        }
        // Asked once more before sleeping, because the wait could otherwise last until the next
        // event or timer although nothing is left to wait for.
        if (done()) break;
        // The wait ends at the next model timer or at the limit, whichever is earlier, so the
        // limit holds even when no event comes.
        p->wait_for_event(std::min(next_timer_due(), end));
    }
    return true;
}

// The condition never holds, so this always runs for the full time. It is for letting things
// settle, or for showing that nothing happens.
void pump_a_while(uint64_t ms = 50) {
    pump_until([] { return false; }, ms);
}

// sendEvent delivers to w before it returns and looks for no child under the point, so the caller
// must name the widget that really takes the mouse, such as a list's viewport. For a release the
// held buttons are empty, because Qt reports them as they are after the event.
void send_mouse(QWidget* w, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(at), QPointF(w->mapTo(w->window(), at)), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                  held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w, QPoint at) {
    send_mouse(w, QEvent::MouseButtonPress, at);
    send_mouse(w, QEvent::MouseButtonRelease, at);
}

// For typed characters k may be 0: a line edit inserts the event's text, not its key code.
void key(QWidget* w, int k, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

// Null when the control has no widget or one of another kind. The look-up is made anew on each
// call, so a step may be queued before the dialog exists.
template <typename W>
W* widget_of(uint32_t id) {
    return qobject_cast<W*>(qt::control_widget(get_dlg_item(g_dialog, id)));
}

// The visible top-level widget of a kind, e.g. the QMessageBox that is up.
template <typename W>
W* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<W*>(w); x && x->isVisible()) return x;
    return nullptr;
}

// The whole text must match, with the ampersand that marks the shortcut, as in "&Help".
QPushButton* button_with_text(QWidget* in, const QString& text) {
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Whatever a step left up is closed after a few seconds, so a test fails instead of hanging.
// It lasts as long as the case that made it.
class Watchdog {
public:
    // The limit must be longer than the steps a case queues, or the watchdog would close a dialog
    // still in use. The timer goes with the object, so it cannot fire into the next case.
    explicit Watchdog(int ms = 5000) {
        timer_.setSingleShot(true);
        // Modal widgets can be stacked, as a colour dialog over the font dialog, so they are
        // closed until none is left. Visible dialogs that were not modal are rejected next, and
        // the model's own dialog comes last.
        QObject::connect(&timer_, &QTimer::timeout, [] {
            while (QWidget* w = QApplication::activeModalWidget()) w->close();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
            if (g_dialog && is_window(g_dialog)) {
                // No button of the templates ends the dialog with -99, so a case that checks the
                // result fails when the watchdog had to step in.
                end_dialog(g_dialog, -99);
                // A key for the dialog wakes its loop, which then sees the end.
                if (QWidget* top = qt::top_widget(g_dialog)) key(top, Qt::Key_Shift);
            }
        });
        timer_.start(ms);
    }

private:
    QTimer timer_;
};

class QtDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QApplication keeps using argc and argv after its constructor, so they must live as long
        // as it does. One application serves the whole run; a case starts and stops only the
        // presenter.
        static int argc = 1;
        static char name[] = "tests_qt";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        qt::start();
        help_reset();
        // The recorder's globals are shared by the cases, so what an earlier one left must go.
        g_notes.clear();
        g_dialog = 0;
        g_countOk = false;
        g_count = -1;
        g_checked = false;
        g_selection = -2;
        // The class is registered for each case, because stopping the presenter in TearDown resets
        // the window system.
        WindowClass c;
        c.name = "Owner";
        c.proc = &OWNERPROC;
        c.background = get_stock_object(LTGRAY_BRUSH);
        ASSERT_NE(register_class(c), 0u);
        register_dialog_template(every_control("QtModal", 0));
        // As in Win32, a modeless dialog shows itself only with WS_VISIBLE, while a modal one is
        // shown by the call that runs it.
        register_dialog_template(every_control("QtModeless", WS_VISIBLE));
        owner_ = create_window("Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 640, 480, 0);
        ASSERT_NE(owner_, 0u);
        // Lets the messages of the owner's creation and first showing pass before the case begins.
        pump_a_while();
    }
    void TearDown() override {
        // Forgotten before stop, after which the handle means nothing.
        g_dialog = 0;
        qt::stop();
    }

    Hwnd owner_ = 0;
};

// ---- Controls -----------------------------------------------------------------------------------

TEST_F(QtDialogsTest, TemplateControlsAreQtWidgetsAtTheirPlaces) {
    ASSERT_NE(create_dialog("QtModeless", owner_, &RECORDDLG), 0u);
    pump_a_while();
    QWidget* client = qt::client_widget(g_dialog);
    ASSERT_NE(client, nullptr);
    // The expected places come from the registered template itself, so moving a control there
    // needs no change in this case.
    const DialogTemplate* t = find_dialog_template("QtModeless");
    for (const DialogItem& item : t->items) {
        SCOPED_TRACE(testing::Message() << "control " << item.id);
        QWidget* w = qt::control_widget(get_dlg_item(g_dialog, item.id));
        if (item.id == ID_FRAME) {
            EXPECT_EQ(w, nullptr);  // frames stay drawn by the dialog
            continue;
        }
        ASSERT_NE(w, nullptr);
        // The last branch stands for the OK and Cancel buttons.
        const char* cls = item.id == ID_CHECK                           ? "QCheckBox"
                          : item.id == ID_EDIT || item.id == ID_NAME    ? "QLineEdit"
                          : item.id == ID_LIST                          ? "QListWidget"
                          : item.id == ID_GROUP                         ? "QGroupBox"
                          : item.id == ID_R1 || item.id == ID_R2        ? "QRadioButton"
                          : item.id == ID_LABEL                         ? "QLabel"
                          : item.id == ID_COMBO                         ? "QComboBox"
                          : item.id == ID_SCROLL                        ? "QScrollBar"
                                                                        : "QPushButton";
        // inherits also accepts a subclass, so the presenter may use widgets derived from these Qt
        // classes.
        EXPECT_TRUE(w->inherits(cls)) << w->metaObject()->className();
        EXPECT_EQ(w->parentWidget(), client);
        EXPECT_TRUE(w->isVisible());
        // The geometry is relative to the parent, which was just shown to be the client widget, so
        // it compares directly with the template's place in pixels.
        const QRect g = w->geometry();
        EXPECT_EQ(g.x(), dialog_x_to_pixels(item.x));
        EXPECT_EQ(g.y(), dialog_y_to_pixels(item.y));
        EXPECT_EQ(g.width(), dialog_x_to_pixels(item.cx));
        // A combo box's field is its closed height, as the model's window has it.
        const int32_t h = item.id == ID_COMBO ? get_window_rect(get_dlg_item(g_dialog, item.id)).height()
                                              : dialog_y_to_pixels(item.cy);
        EXPECT_EQ(g.height(), h);
    }
    EXPECT_EQ(widget_of<QListWidget>(ID_LIST)->count(), 3);
    EXPECT_EQ(widget_of<QComboBox>(ID_COMBO)->count(), 2);
    EXPECT_EQ(widget_of<QScrollBar>(ID_SCROLL)->maximum(), 50);
    EXPECT_EQ(widget_of<QScrollBar>(ID_SCROLL)->value(), 10);
    // A QLabel without a buddy would show the ampersand as it is, so the label's text must arrive
    // without it. Qt's buttons read the mark themselves and keep it.
    EXPECT_EQ(widget_of<QLabel>(ID_LABEL)->text(), QStringLiteral("Label"));
    EXPECT_EQ(widget_of<QAbstractButton>(ID_CHECK)->text(), QStringLiteral("&Check"));
}

TEST_F(QtDialogsTest, WhatThePersonDoesInTheWidgetsReachesTheModalDialogAndEndsIt) {
    // The person acts while dialog_box runs its loop: one step every 60 ms.
    std::vector<std::function<void()>> steps = {
        [] { click(widget_of<QCheckBox>(ID_CHECK), QPoint(6, 10)); },
        [] {
            QLineEdit* e = widget_of<QLineEdit>(ID_EDIT);
            // The field has the focus before the typing starts, and the change of focus is what
            // the EN_SETFOCUS check below looks for.
            e->setFocus();
            for (const char* ch : {"4", "2", "x"}) key(e, 0, QString::fromLatin1(ch));
        },
        [] {
            QListWidget* l = widget_of<QListWidget>(ID_LIST);
            // Item views take the mouse in their viewport, and visualItemRect is in its
            // coordinates. Row 1 is "Green", the selection expected below.
            click(l->viewport(), l->visualItemRect(l->item(1)).center());
        },
        [] {
            // The focus goes to OK first, so that the click itself changes nothing to redraw:
            // the loop must still see that the dialog ended.
            QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
            QApplication::sendEvent(widget_of<QPushButton>(IDOK), &in);
        },
        [] { click(widget_of<QPushButton>(IDOK), QPoint(20, 10)); },
    };
    // The five steps fire at 80, 140, 200, 260 and 320 ms. They must be queued before dialog_box,
    // which returns only once the last of them has ended the dialog.
    for (size_t i = 0; i < steps.size(); ++i) QTimer::singleShot(int(80 + 60 * i), qApp, steps[i]);
    const Watchdog watchdog;
    const int64_t result = dialog_box("QtModal", owner_, &RECORDDLG);

    EXPECT_EQ(result, int64_t(IDOK));
    EXPECT_TRUE(g_checked);
    EXPECT_TRUE(g_countOk);
    EXPECT_EQ(g_count, 42);  // the number field dropped the letter
    EXPECT_EQ(g_selection, 1);
    // These are first occurrences, so for the edit it is the first digit that is placed between
    // the check box and the list.
    const size_t checkAt = note_at(WM_COMMAND, ID_CHECK, BN_CLICKED), editAt = note_at(WM_COMMAND, ID_EDIT, EN_CHANGE),
                 listAt = note_at(WM_COMMAND, ID_LIST, LBN_SELCHANGE), okAt = note_at(WM_COMMAND, IDOK, BN_CLICKED);
    // Each notice must be found before the order is compared: a missing okAt would be SIZE_MAX and
    // pass as the latest.
    ASSERT_NE(checkAt, SIZE_MAX);
    ASSERT_NE(editAt, SIZE_MAX);
    ASSERT_NE(listAt, SIZE_MAX);
    ASSERT_NE(okAt, SIZE_MAX);
    EXPECT_LT(checkAt, editAt);
    EXPECT_LT(editAt, listAt);
    EXPECT_LT(listAt, okAt);
    EXPECT_NE(note_at(WM_COMMAND, ID_EDIT, EN_SETFOCUS), SIZE_MAX);
    EXPECT_NE(note_at(WM_COMMAND, ID_LIST, LBN_SETFOCUS), SIZE_MAX);
    EXPECT_TRUE(is_window_enabled(owner_));  // given back when the dialog ended
    EXPECT_FALSE(is_window(g_dialog));
}

TEST_F(QtDialogsTest, TheModelHasTheLastWord) {
    ASSERT_NE(create_dialog("QtModeless", owner_, &RECORDDLG), 0u);
    pump_a_while();
    // A non-automatic check box the parent does not check stays unchecked in Qt too; a radio
    // button clicked clears the other of its group.
    send_dlg_item_message(g_dialog, ID_R1, BM_SETCHECK, 1);
    click(widget_of<QRadioButton>(ID_R2), QPoint(6, 10));
    ASSERT_TRUE(pump_until([] { return note_at(WM_COMMAND, ID_R2, BN_CLICKED) != SIZE_MAX; }));
    // The notice may come before its effects are complete, so the loop runs a little longer before
    // the widgets are read.
    pump_a_while(20);
    EXPECT_TRUE(widget_of<QRadioButton>(ID_R2)->isChecked());
    EXPECT_FALSE(widget_of<QRadioButton>(ID_R1)->isChecked());
    EXPECT_FALSE(is_dlg_button_checked(g_dialog, ID_R1));

    // The scroll bar's arrow gives the parent its code, then the end code; the widget shows
    // the position the parent set, not Qt's own step.
    QScrollBar* bar = widget_of<QScrollBar>(ID_SCROLL);
    // Four pixels from the right edge, at half height, lies on the bar's right arrow.
    click(bar, QPoint(bar->width() - 4, bar->height() / 2));
    // The end code is the last of the press, so once it is there the SB_LINEDOWN before it has
    // been handled.
    ASSERT_TRUE(pump_until([] { return note_at(WM_HSCROLL, ID_SCROLL, SB_ENDSCROLL) != SIZE_MAX; }));
    EXPECT_LT(note_at(WM_HSCROLL, ID_SCROLL, SB_LINEDOWN), note_at(WM_HSCROLL, ID_SCROLL, SB_ENDSCROLL));
    EXPECT_EQ(scroll_control_get_pos(get_dlg_item(g_dialog, ID_SCROLL)), 15);
    EXPECT_EQ(bar->value(), 15);

    // Input the model refuses is not taken: a disabled dialog's controls do nothing.
    enable_window(g_dialog, false);
    // Cleared after the disabling, so that any notice found below can come only from the click.
    g_notes.clear();
    click(widget_of<QCheckBox>(ID_CHECK), QPoint(6, 10));
    // There is no event to wait for when nothing should happen, so the loop simply runs for a
    // fixed time.
    pump_a_while();
    EXPECT_TRUE(g_notes.empty());
    // A QCheckBox toggles by itself when clicked, so this shows that the widget was kept at the
    // model's state.
    EXPECT_FALSE(widget_of<QCheckBox>(ID_CHECK)->isChecked());
}

TEST_F(QtDialogsTest, ProgramChangesShowInTheWidgets) {
    ASSERT_NE(create_dialog("QtModeless", owner_, &RECORDDLG), 0u);
    pump_a_while();
    // change acts on the model and shows looks at the widget. The cases run in order on one dialog
    // and lean on each other: "uncheck" needs the check made before it, and "list item added"
    // expects the selection set just before.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shows;
    } cases[] = {
        {"edit text", [] { set_dlg_item_text(g_dialog, ID_EDIT, "77"); },
         [] { return widget_of<QLineEdit>(ID_EDIT)->text() == QStringLiteral("77"); }},
        {"check", [] { check_dlg_button(g_dialog, ID_CHECK, true); },
         [] { return widget_of<QCheckBox>(ID_CHECK)->isChecked(); }},
        {"uncheck", [] { check_dlg_button(g_dialog, ID_CHECK, false); },
         [] { return !widget_of<QCheckBox>(ID_CHECK)->isChecked(); }},
        {"radio", [] { check_radio_button(g_dialog, ID_R1, ID_R2, ID_R2); },
         [] { return widget_of<QRadioButton>(ID_R2)->isChecked() && !widget_of<QRadioButton>(ID_R1)->isChecked(); }},
        {"list selection", [] { send_dlg_item_message(g_dialog, ID_LIST, LB_SETCURSEL, 2); },
         [] { return widget_of<QListWidget>(ID_LIST)->currentRow() == 2; }},
        {"list item added", [] { send_dlg_item_message(g_dialog, ID_LIST, LB_ADDSTRING, 0, text_param("Amber")); },
         [] {
             // The three colours from WM_INITDIALOG and "Amber" make four, with the new one at
             // index 3. Row 2 must stay selected although the list changed.
             QListWidget* l = widget_of<QListWidget>(ID_LIST);
             return l->count() == 4 && l->item(3)->text() == QStringLiteral("Amber") && l->currentRow() == 2;
         }},
        {"list emptied", [] { send_dlg_item_message(g_dialog, ID_LIST, LB_RESETCONTENT); },
         [] { return widget_of<QListWidget>(ID_LIST)->count() == 0; }},
        {"combo selection", [] { send_dlg_item_message(g_dialog, ID_COMBO, CB_SETCURSEL, 1); },
         [] { return widget_of<QComboBox>(ID_COMBO)->currentText() == QStringLiteral("Two"); }},
        {"scroll position", [] { scroll_control_set_pos(get_dlg_item(g_dialog, ID_SCROLL), 33, true); },
         [] { return widget_of<QScrollBar>(ID_SCROLL)->value() == 33; }},
        {"label text", [] { set_dlg_item_text(g_dialog, ID_LABEL, "Fish && &Chips"); },
         [] { return widget_of<QLabel>(ID_LABEL)->text() == QStringLiteral("Fish & Chips"); }},
        {"button text", [] { set_dlg_item_text(g_dialog, IDOK, "&Go"); },
         [] { return widget_of<QPushButton>(IDOK)->text() == QStringLiteral("&Go"); }},
        {"disabled", [] { enable_dlg_item(g_dialog, ID_NAME, false); },
         [] { return !widget_of<QLineEdit>(ID_NAME)->isEnabled(); }},
        {"group box hidden", [] { show_dlg_item(g_dialog, ID_GROUP, SW_HIDE); },
         [] { return !widget_of<QGroupBox>(ID_GROUP)->isVisible(); }},
        {"edit hidden", [] { show_dlg_item(g_dialog, ID_EDIT, SW_HIDE); },
         [] { return !widget_of<QLineEdit>(ID_EDIT)->isVisible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Changes the model only. The check after it runs without a turn of the loop, so an update
        // that waited for one would fail.
        c.change();
        EXPECT_TRUE(c.shows());  // at once: the widgets follow the model's notices
        pump_a_while(15);        // an echo of the widget would act here
    }
    // Setting the widgets makes no echo: the dialog heard only the notice of the edit's new text.
    for (const Note& n : g_notes) {
        // Only the edit whose text was set may appear. The selections, checks and scroll position
        // set by the program must leave no notice, or a dialog procedure would take them for the
        // person's doing.
        EXPECT_EQ(n.id, ID_EDIT);
        EXPECT_EQ(n.code, EN_CHANGE);
    }
}

TEST_F(QtDialogsTest, TheQtFocusFollowsTheModelsAndTabIsTheDialogManagers) {
    ASSERT_NE(create_dialog("QtModeless", owner_, &RECORDDLG), 0u);
    pump_a_while();
    QWidget* window = qt::top_widget(g_dialog);
    ASSERT_NE(window, nullptr);
    set_dlg_item_focus(g_dialog, ID_EDIT);
    // The window's own focusWidget is asked, not the application's, because it does not depend on
    // the window being the active one.
    EXPECT_EQ(window->focusWidget(), widget_of<QLineEdit>(ID_EDIT));

    // Tab in the line edit goes to the model, which moves its focus to the next tab stop.
    const Hwnd next = get_next_dlg_tab_item(g_dialog, get_dlg_item(g_dialog, ID_EDIT), false);
    // The key only reaches the model's queue here; the focus moves when pump_until passes the
    // message to is_dialog_message.
    key(widget_of<QLineEdit>(ID_EDIT), Qt::Key_Tab);
    ASSERT_TRUE(pump_until([&] { return get_focus() == next; }));
    // The widget is looked up from the model's answer, so the case does not depend on which
    // control comes next in the template.
    EXPECT_EQ(window->focusWidget(), qt::control_widget(next));

    // A click that focuses a widget focuses its control.
    QListWidget* l = widget_of<QListWidget>(ID_LIST);
    // The event is sent by hand with the reason a click would give, so the case needs no real
    // change of the Qt focus.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(l, &in);
    ASSERT_TRUE(pump_until([] { return get_dlg_focus_id(g_dialog) == ID_LIST; }));
    EXPECT_NE(note_at(WM_COMMAND, ID_LIST, LBN_SETFOCUS), SIZE_MAX);

    // Enter in a widget is the dialog manager's: the default button's command.
    g_notes.clear();
    // The focus is on a list, not on a push button, so the default is the template's own, OK.
    key(widget_of<QLineEdit>(ID_NAME), Qt::Key_Return);
    ASSERT_TRUE(pump_until([] { return note_at(WM_COMMAND, IDOK, BN_CLICKED) != SIZE_MAX; }));
    EXPECT_FALSE(is_window(g_dialog));  // the procedure ended it
}

// The Qt buttons show the model's default, which follows the focus onto a push button and back to
// the template's, and Return presses the one shown: Qt and the model agree.
TEST_F(QtDialogsTest, TheDefaultShownIsTheButtonReturnPresses) {
    ASSERT_NE(create_dialog("QtModeless", owner_, &RECORDDLG), 0u);
    pump_a_while();
    QPushButton* ok = widget_of<QPushButton>(IDOK);
    QPushButton* cancel = widget_of<QPushButton>(IDCANCEL);
    ASSERT_TRUE(ok && cancel);
    // The focus starts in a field with OK as default, goes to Cancel, which takes the default
    // over, and back to a field, which returns it to OK. The last step leaves Cancel focused for
    // the Return below.
    const struct {
        uint32_t focus;
        bool okDefault;
    } steps[] = {{ID_NAME, true}, {IDCANCEL, false}, {ID_EDIT, true}, {IDCANCEL, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.focus);
        set_dlg_item_focus(g_dialog, s.focus);
        // The buttons are read after the loop has run, so the default may follow the focus with a
        // short delay.
        pump_a_while();
        EXPECT_EQ(ok->isDefault(), s.okDefault);
        EXPECT_EQ(cancel->isDefault(), !s.okDefault);
    }
    g_notes.clear();
    // Cancel has the focus and shows as default, so Return must give IDCANCEL, and the check after
    // it makes sure that OK was not pressed as well.
    key(cancel, Qt::Key_Return);
    ASSERT_TRUE(pump_until([] { return note_at(WM_COMMAND, IDCANCEL, BN_CLICKED) != SIZE_MAX; }));
    EXPECT_EQ(note_at(WM_COMMAND, IDOK, BN_CLICKED), SIZE_MAX);
}

// ---- Message box and common dialogs ------------------------------------------------------------------

TEST_F(QtDialogsTest, MessageBoxesAnswerWithTheButtonPressed) {
    // press is the button clicked in the Qt box and answer what message_box must return for it.
    // The last case gives no icon flag and expects a box without an icon.
    struct Case {
        uint32_t type;
        QMessageBox::StandardButton press;
        int32_t answer;
        QMessageBox::Icon icon;
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, QMessageBox::Ok, IDOK, QMessageBox::Information},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, QMessageBox::Cancel, IDCANCEL, QMessageBox::Warning},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO, QMessageBox::Question},
        {MB_YESNOCANCEL | MB_ICONSTOP, QMessageBox::Yes, IDYES, QMessageBox::Critical},
        {MB_YESNOCANCEL, QMessageBox::Cancel, IDCANCEL, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        bool sawBox = false, ownerDisabled = false;
        // Queued before message_box, which does not return until it is answered. The locals it
        // captures by reference are still alive, because it runs inside that call.
        QTimer::singleShot(50, qApp, [&] {
            QMessageBox* box = shown<QMessageBox>();
            // Without a box sawBox stays false, so the case fails on that check.
            if (!box) return;
            sawBox = box->text() == QStringLiteral("Save the changes?") && box->windowTitle() == QStringLiteral("Zolt") &&
                     box->icon() == c.icon;
            // Has to be read while the box is up; after the answer the owner must be enabled
            // again, which is checked below.
            ownerDisabled = !is_window_enabled(owner_);
            if (QAbstractButton* b = box->button(c.press)) b->click();
        });
        const Watchdog watchdog(3000);
        EXPECT_EQ(message_box(owner_, "Save the changes?", "Zolt", c.type), c.answer);
        EXPECT_TRUE(sawBox);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(is_window_enabled(owner_));
    }
}

struct HookCall {
    uint32_t message;
    uint32_t id;
    bool dialogUp;
};
std::vector<HookCall> g_hook;

// Records whether a Qt dialog was visible at the time of the call, which cannot be found out
// afterwards. The id is kept only for WM_COMMAND, where wParam carries one.
int64_t HOOK(Hwnd, uint32_t message, uint64_t wParam, int64_t) {
    const bool up = shown<QFileDialog>() || shown<QColorDialog>() || shown<QFontDialog>();
    g_hook.push_back(HookCall{message, message == WM_COMMAND ? command_id(wParam) : 0, up});
    return 0;
}

TEST_F(QtDialogsTest, FileDialogsChooseAsThePersonDoes) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string dir = tmp.path().toStdString();
    // The open case names two of these files. The save case names one that is not here.
    for (const char* n : {"a.bmp", "b.tif", "c.txt", "old.bmp"}) std::ofstream(dir + "/" + n) << "x";

    // Quotes around each name are how Qt's file name field takes several files. For saving, "new"
    // is typed without an extension and defaultExt makes it new.bmp.
    struct Case {
        const char* what;
        bool save;
        QString typed;  // into the file name field, then OK; empty: Cancel
        bool ok;
        std::vector<std::string> paths;
        int32_t filterIndex;
    } cases[] = {
        {"open two", false, QStringLiteral("\"a.bmp\" \"b.tif\""), true, {dir + "/a.bmp", dir + "/b.tif"}, 1},
        {"save adds the extension", true, QStringLiteral("new"), true, {dir + "/new.bmp"}, 1},
        {"cancel", false, QString(), false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_hook.clear();
        FileDialogRequest r;
        r.owner = owner_;
        r.save = c.save;
        r.title = "Pick pictures";
        r.filters = parse_file_filters("Images|*.bmp;*.tif|All files|*.*");
        r.initialDir = dir;
        r.defaultExt = "bmp";
        r.multiSelect = !c.save;
        // new.bmp does not exist yet, so no question about overwriting comes up to hold the case.
        r.overwritePrompt = c.save;
        r.showHelp = true;
        r.hook = &HOOK;
        QStringList filters;
        QString title, shownDir;
        // Runs inside file_dialog. What it sees is copied into the locals and checked after the
        // call, when the dialog may be gone.
        QTimer::singleShot(50, qApp, [&] {
            QFileDialog* d = shown<QFileDialog>();
            if (!d) return;
            title = d->windowTitle();
            filters = d->nameFilters();
            shownDir = d->directory().absolutePath();
            // Pressed before the dialog is accepted or rejected, so the hook hears Help in the
            // cancelled case too.
            if (QPushButton* help = button_with_text(d, QStringLiteral("&Help"))) help->click();
            if (c.typed.isEmpty()) {
                d->reject();
                return;
            }
            // The field is found by the object name Qt's own dialog gives it; a native dialog has
            // no such child.
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(c.typed);
            // accept is protected in QFileDialog and so is called by name. The direct connection
            // runs it before this step returns.
            QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);  // as the OK button does
        });
        const Watchdog watchdog(4000);
        FileDialogAnswer a;
        EXPECT_EQ(file_dialog(r, a), c.ok);
        // Holds for Cancel as well: as in Win32, a cancelled dialog is told from a failed one by
        // an error of 0.
        EXPECT_EQ(common_dialog_error(), 0u);
        EXPECT_EQ(a.paths, c.paths);
        // A cancelled dialog's filter index is not looked at.
        if (c.ok) {
            EXPECT_EQ(a.filterIndex, c.filterIndex);
        }
        EXPECT_EQ(title, QStringLiteral("Pick pictures"));
        // The program's semicolons become Qt's spaces, and "*.*" becomes "*", because for Qt "*.*"
        // would leave out names without a dot.
        EXPECT_EQ(filters, (QStringList{QStringLiteral("Images (*.bmp *.tif)"), QStringLiteral("All files (*)")}));
        EXPECT_EQ(shownDir, QDir(tmp.path()).absolutePath());
        // The hook heard the opening, then Help while the dialog was up.
        ASSERT_EQ(g_hook.size(), 2u);
        EXPECT_EQ(g_hook[0].message, WM_INITDIALOG);
        EXPECT_EQ(g_hook[1].id, kCommonHelpId);
        EXPECT_TRUE(g_hook[1].dialogUp);
    }
}

// Each filter shows its patterns once: a description that already ends with them (as the
// program's "All Images (*.*)" does) is not given them a second time.
TEST(QtFileFilter, PatternsShowOnce) {
    // Needs neither the fixture nor a window, since it only turns one string into another. A
    // closing parenthesis that repeats the patterns is replaced by Qt's form, one that says
    // something else stays, and a pattern given twice shows once.
    const struct {
        const char* description;
        const char* patterns;
        const char* shown;
    } cases[] = {
        {"Images", "*.bmp;*.tif", "Images (*.bmp *.tif)"},
        {"All files", "*.*", "All files (*)"},
        {"All Images (*.*)", "*.*", "All Images (*)"},
        {"Sequences (*.SEF)", "*.SEF", "Sequences (*.SEF)"},
        {"Pictures (*.bmp;*.tif)", "*.bmp;*.tif", "Pictures (*.bmp *.tif)"},
        {"*.FLI", "*.FLI", "*.FLI"},                               // the description is the pattern
        {"Images (24-bit)", "*.bmp", "Images (24-bit) (*.bmp)"},  // parentheses that are no patterns stay
        {"Twice", "*.bmp; *.bmp", "Twice (*.bmp)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qt::detail::file_dialog_filter(FileFilter{c.description, c.patterns}).toStdString(), c.shown);
}

TEST_F(QtDialogsTest, ColourDialogCustomColoursGoInAndComeBack) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "chosen" : "cancelled");
        ColorDialogRequest r;
        r.owner = owner_;
        r.initial = rgb(1, 2, 3);
        // Each slot gets a colour of its own, so swapped or shifted slots are noticed. For slot 15
        // the parts are 150, 105 and 75, still within a byte.
        for (size_t i = 0; i < r.custom.size(); ++i) r.custom[i] = rgb(uint8_t(i * 10), uint8_t(255 - i * 10), uint8_t(i * 5));
        bool customIn = true;
        QColor initial;
        QTimer::singleShot(50, qApp, [&] {
            QColorDialog* d = shown<QColorDialog>();
            if (!d) return;
            initial = d->currentColor();
            for (int i = 0; i < 16; ++i) {
                const Colorref c = r.custom[size_t(i)];
                // customColor is static and holds for the whole application, so this sees what was
                // put there for this request. One wrong slot makes customIn false for good.
                customIn = customIn && QColorDialog::customColor(i) == QColor(red_of(c), green_of(c), blue_of(c));
            }
            QColorDialog::setCustomColor(5, QColor(9, 9, 9));  // as the person adds one
            // Set in the cancelled round as well, which makes the answer's initial colour (1, 2,
            // 3) proof that Cancel dropped the choice.
            d->setCurrentColor(QColor(200, 100, 50));
            if (accept) d->accept();
            else d->reject();
        });
        const Watchdog watchdog(3000);
        ColorDialogAnswer a;
        EXPECT_EQ(color_dialog(r, a), accept);
        EXPECT_TRUE(customIn);
        EXPECT_EQ(initial, QColor(1, 2, 3));
        EXPECT_EQ(a.color, accept ? rgb(200, 100, 50) : rgb(1, 2, 3));
        // The custom colours come back in both rounds, even after Cancel: slot 5 with the person's
        // (9, 9, 9), the others as they went in.
        for (size_t i = 0; i < a.custom.size(); ++i)
            EXPECT_EQ(a.custom[i], i == 5 ? rgb(9, 9, 9) : r.custom[i]) << "custom colour " << i;
    }
}

TEST_F(QtDialogsTest, FontDialogGivesFaceSizeStyleAndColour) {
    FontDialogRequest r;
    r.owner = owner_;
    r.font.face = "DejaVu Serif";
    // Negative as in Win32, where it means the height of the characters and not of the whole line
    // cell.
    r.font.height = -16;
    r.color = rgb(0, 0, 0);
    QString startFace;
    double startPoints = 0;
    QTimer::singleShot(50, qApp, [&] {
        QFontDialog* d = shown<QFontDialog>();
        if (!d) return;
        startFace = d->currentFont().family();
        startPoints = d->currentFont().pointSizeF();
        QPushButton* colour = button_with_text(d, QStringLiteral("&Colour..."));
        // The font dialog then stays open until the watchdog rejects it, and the case fails at
        // font_dialog's answer.
        if (!colour) return;
        // The colour button opens a colour dialog of its own, answered from here.
        QTimer::singleShot(50, qApp, [d] {
            // The colour dialog is looked for among the font dialog's children, and only a visible
            // one is answered.
            for (QColorDialog* c : d->findChildren<QColorDialog*>())
                if (c->isVisible()) {
                    c->setCurrentColor(QColor(10, 120, 30));
                    c->accept();
                }
            QFont f(QStringLiteral("DejaVu Sans"));
            // 15 points are 15 * 96 / 72 = 20 pixels, which gives the height of -20 expected
            // below.
            f.setPointSizeF(15);
            f.setWeight(QFont::Bold);
            f.setItalic(true);
            d->setCurrentFont(f);
            // Accepted a little later, so that the colour dialog just closed can return to the
            // click that opened it before the font dialog ends.
            QTimer::singleShot(30, qApp, [d] { d->accept(); });
        });
        // Comes after the timer is set, because the click may not return until the colour dialog
        // has been answered.
        colour->click();
    });
    const Watchdog watchdog(4000);
    FontDialogAnswer a;
    ASSERT_TRUE(font_dialog(r, a));
    EXPECT_EQ(startFace, QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(startPoints, 12.0);  // 16 pixels at 96 an inch
    EXPECT_EQ(a.font.face, "DejaVu Sans");
    EXPECT_EQ(a.font.height, -20);
    // Bold is 700 in Win32; a heavier face is accepted too.
    EXPECT_GE(a.font.weight, 700);
    EXPECT_TRUE(a.font.italic);
    EXPECT_EQ(a.color, rgb(10, 120, 30));
}

// ---- Help -------------------------------------------------------------------------------------------

TEST_F(QtDialogsTest, HelpShowsAWindowNamingTheTopic) {
    help_topic("Filters");
    QWidget* w = qt::help_window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    QLabel* label = w->findChild<QLabel*>();
    // The label is fetched once and read again after help_index, so the same window must change
    // its text and not be replaced.
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QStringLiteral("\"Filters\"")));
    help_index();
    EXPECT_TRUE(label->text().contains(QStringLiteral("index")));
    help_quit();
    // Quitting hides the window but must not delete it: w is used again for the next topic.
    EXPECT_FALSE(w->isVisible());
    // The person closing the window quits help.
    help_topic("Masks");
    EXPECT_TRUE(w->isVisible());
    w->close();
    EXPECT_FALSE(w->isVisible());
    // The model's own state is asked here, because hiding the widget alone would leave the program
    // believing that help is still up.
    EXPECT_FALSE(help_state().shown);
}

}  // namespace
