// Shared declarations of the Qt presenter's files.
//
// Every model window has a FrameWidget and a ClientWidget. For a child window the frame widget
// covers the whole window rectangle and paints our frame, caption, close box and scroll bars;
// its client widget sits on the client area and paints the surface, and the frame widgets of the
// window's children are Qt children of it, so Qt clips them to the client area as the model does.
// For a top-level window the Qt window (a TopWindow) gives the real frame, caption and menu bar;
// its central widget is the frame widget of the "body" (client area and scroll bars).
//
// Model screen coordinates of a point in one of these widgets are the model's window rectangle
// plus the widget's offset inside the window plus the point, so input lands where the model
// believes its windows are. Top-level windows are kept where Qt puts them: the model's client
// area of a top-level window covers its Qt client area on the screen.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/cursor.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/presenter.h"
#include "platform/window.h"

class QMenu;
class QMenuBar;
class QAction;
class QMouseEvent;
class QKeyEvent;

namespace plat::qt::detail {

// The body of a window: client area and scroll bars, in window coordinates.
Rect body_rect(const FrameLayout& f);

// Feeds a Qt mouse event at a point of a window's own coordinates (relative to its rectangle).
void feed_mouse(Hwnd h, QPoint windowPoint, QMouseEvent* e);

class FrameWidget final : public QWidget {
public:
    FrameWidget(Hwnd h, bool topLevelBody, QWidget* parent);
    Hwnd hwnd() const { return hwnd_; }
    // Offset of the widget's origin inside the window rectangle.
    QPoint offset() const { return offset_; }
    void set_offset(QPoint o) { offset_ = o; }
    bool is_body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is a key of the model

private:
    Hwnd hwnd_;
    bool body_;
    QPoint offset_;
};

class ClientWidget final : public QWidget {
public:
    ClientWidget(Hwnd h, QWidget* parent);
    Hwnd hwnd() const { return hwnd_; }
    QPoint offset() const { return offset_; }
    void set_offset(QPoint o) { offset_ = o; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    Hwnd hwnd_;
    QPoint offset_;
};

class MenuBinding;

class TopWindow final : public QMainWindow {
public:
    TopWindow(Hwnd h, QWidget* ownerWindow);
    ~TopWindow() override;
    Hwnd hwnd() const { return hwnd_; }
    MenuBinding& menus() { return *menus_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    Hwnd hwnd_;
    std::unique_ptr<MenuBinding> menus_;
};

// The menu bar of one top-level window, built from the model's menu and kept in step with it.
class MenuBinding {
public:
    MenuBinding(Hwnd h, QMenuBar* bar, QWidget* owner);
    ~MenuBinding();
    void rebuild();                    // from get_menu(h), after the window got another bar
    bool sync(Hmenu m);                // one menu's items; false when m is not part of this bar
    QAction* action_of(uint32_t id);   // a command item
    QMenu* popup_of(Hmenu m);

private:
    struct Level {
        QWidget* widget = nullptr;  // the QMenuBar or a QMenu
        std::vector<QAction*> actions;
        std::vector<MenuItemInfo> items;
        std::vector<Hmenu> subs;  // pop-ups opened from this level
    };
    void populate(Hmenu m, QWidget* w);
    void drop_level(Hmenu m);
    void apply_state(QAction* a, const MenuItemInfo& info);
    void popup_showing(Hmenu popup, bool fromBar);
    void popup_hidden();

    Hwnd hwnd_;
    QMenuBar* bar_;
    std::unique_ptr<QObject> context_;  // of the Qt connections to this binding
    Hmenu root_ = 0;
    bool menuOpen_ = false;  // WM_INITMENU went out; cleared once no pop-up is showing
    std::unordered_map<Hmenu, Level> levels_;
    std::unordered_map<uint32_t, QAction*> commands_;
};

// The Qt widgets of one model window. A control shown as a Qt widget has that widget alone (a
// child of its parent's client widget) and no frame or client widget.
struct View {
    Hwnd hwnd = 0;
    QPointer<TopWindow> top;  // top-level windows only
    QPointer<FrameWidget> frame;
    QPointer<ClientWidget> client;
    QPointer<QWidget> control;
    QWidget* outer() const { return control ? control.data() : static_cast<QWidget*>(frame.data()); }
};

// Keys (qt_keys.cpp).
uint32_t vk_of_key(int qtKey, Qt::KeyboardModifiers mods);
uint32_t char_of_key(uint32_t vk, const QString& text);
// Feeds Shift and Control presses or releases the model missed (the keys went down while another
// program had the keyboard).
void sync_modifiers(Qt::KeyboardModifiers mods);
void feed_key(QKeyEvent* e, bool down);

// Frame painting (qt_frame_paint.cpp): everything of the window outside its client area.
void paint_frame(QPainter& p, Hwnd h, const FrameLayout& f, bool topLevelBody);

// Controls as Qt widgets (qt_controls.cpp). The model's control windows of the button, edit,
// static text, list box, combo box and scroll bar kinds are shown by Qt widgets kept in step
// with control_info; static icons, filled rectangles and frames stay drawn by the model.
// A Qt widget for a new child window of a control class, in its parent's client widget; null
// for a window the model draws. Made before the control's WM_CREATE: the state follows later.
QWidget* make_control_widget(Hwnd h, QWidget* parentClient);
// The model's state of the control into its widget (what: ControlChange flags; kSyncAll for all).
constexpr uint32_t kSyncAll = 0xFFFFFFFFu;
void sync_control(Hwnd h, uint32_t what);
void place_control(Hwnd h, QWidget* w);
bool control_shown(Hwnd h);
// Group boxes stay below their sibling controls whatever the z-order.
bool keeps_bottom(QWidget* w);
// The model's focus moved to h (0: nowhere): the Qt focus follows.
void control_focus_changed(Hwnd h);
void control_forgotten(Hwnd h);
void controls_clear();

// Dialogs (qt_dialogs.cpp) and the help window (qt_help.cpp).
void install_dialogs();
void remove_dialogs();
// A file filter as Qt writes a name filter, each pattern shown once: "Images" with
// "*.bmp;*.tif" gives "Images (*.bmp *.tif)", "All Images (*.*)" with "*.*" gives
// "All Images (*)" ("*.*" is every file, and Qt reads the patterns from the parentheses).
QString file_dialog_filter(const FileFilter& f);
void show_help(const HelpState& state);
QWidget* help_window();
void help_clear();

// Cursors (qt_cursor.cpp).
QCursor cursor_for(Hcursor c);
void cursors_clear();

class QtPresenter final : public Presenter {
public:
    uint64_t now_ms() override;
    void wait_for_event(uint64_t deadlineMs) override;
    void poll_events() override;
    SystemMetrics metrics() override { return metrics_; }

    void window_created(Hwnd h) override;
    void window_destroyed(Hwnd h) override;
    void window_changed(Hwnd h, uint32_t flags) override;
    void surface_changed(Hwnd h, const Rect& r) override;
    void menu_changed(Hmenu m) override;
    void cursor_changed(Hcursor c) override;
    void focus_changed(Hwnd h) override;

    void begin();
    void end();

    // Input was fed in: the wait returns.
    void fed() { fed_ = true; }
    // Work that calls into the model and may send messages: Qt handlers only queue it, and it runs
    // in the wait, outside any notice.
    void defer(std::function<void()> f);
    // The Qt window moved or was sized: the model follows when the wait runs.
    void top_geometry_changed(Hwnd h);

    View* view(Hwnd h);
    TopWindow* top_of(Hwnd h);  // the Qt window showing h (its own, or its top-level window's)

private:
    void run_deferred();
    void place_widgets(Hwnd h);
    void place_top(Hwnd h);
    void feed_top_geometry(Hwnd h);
    void restack_children(Hwnd parent);
    void sync_visibility(Hwnd h);
    void repaint_frames();

    SystemMetrics metrics_;
    uint64_t startNs_ = 0;
    uint64_t lastPollNs_ = 0;
    bool fed_ = false;
    std::vector<std::function<void()>> deferred_;
    std::vector<Hwnd> geometryDirty_;
    std::unordered_map<Hwnd, View> views_;
    Hcursor cursor_ = 0;
};

QtPresenter& presenter();

}  // namespace plat::qt::detail
