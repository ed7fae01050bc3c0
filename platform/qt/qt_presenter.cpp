// The Qt presenter: the clock and the wait, the notices of the model turned into widget changes,
// and the top-level windows kept in step with Qt's.
#include "platform/qt/qt_presenter.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <clocale>

#include "platform/controls.h"
#include "platform/qt/qt_internal.h"

// Leak checking in sanitizer builds: fontconfig and D-Bus, started by Qt, keep a few blocks for
// the life of the process. Only their own allocations are let through.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

namespace plat::qt {
namespace detail {

namespace {

uint64_t steady_ns() {
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// How long a size or position asked of Qt for a top-level window may take to arrive before
// Qt's own figures count again (window managers answer late, or differently).
constexpr uint64_t EXPECT_MS = 1000;
constexpr uint64_t POLL_INTERVAL_NS = 5'000'000;

}  // namespace

// Where Qt's geometry of a top-level window is heading after the presenter asked for a change.
struct Expected {
    QSize size;
    QPoint pos;
    uint64_t until = 0;
};
static std::unordered_map<Hwnd, Expected>& expected() {
    static std::unordered_map<Hwnd, Expected> e;
    return e;
}

Rect body_rect(const FrameLayout& f) {
    Rect b = f.client;
    for (const Rect& r : {f.vScroll, f.hScroll, f.sizeBox}) {
        if (r.empty()) continue;
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

namespace {

// A top-level window with a caption gets Qt's frame and caption, so only its body is ours; one
// without a caption is a frameless Qt window showing all of our frame.
Rect top_body(Hwnd h, const FrameLayout& f) {
    return (get_window_style(h) & WS_CAPTION) ? body_rect(f) : f.window;
}

}  // namespace

QtPresenter& presenter() {
    static QtPresenter p;
    return p;
}

uint64_t QtPresenter::now_ms() { return (steady_ns() - startNs_) / 1000000u; }

void QtPresenter::begin() {
    startNs_ = steady_ns();
    metrics_ = SystemMetrics{};
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        metrics_.screenWidth = s->geometry().width();
        metrics_.screenHeight = s->geometry().height();
        // A 32-bit screen is true colour with padding: the program sees the 24 bits it would see
        // on any true-colour display.
        metrics_.screenBitsPerPixel = std::min(s->depth(), 24);
    }
    QGuiApplication::setQuitOnLastWindowClosed(false);
    set_presenter(this);
    install_dialogs();
}

void QtPresenter::end() {
    window_system_reset();
    remove_dialogs();
    if (current_presenter() == this) set_presenter(nullptr);
    for (auto& [h, v] : views_) {
        if (v.top) delete v.top.data();
        else if (QWidget* w = v.outer()) delete w;
    }
    views_.clear();
    controls_clear();
    help_clear();
    expected().clear();
    deferred_.clear();
    geometryDirty_.clear();
    cursors_clear();
    cursor_ = 0;
}

void QtPresenter::defer(std::function<void()> f) {
    deferred_.push_back(std::move(f));
    fed_ = true;
}

void QtPresenter::top_geometry_changed(Hwnd h) {
    if (std::find(geometryDirty_.begin(), geometryDirty_.end(), h) == geometryDirty_.end()) geometryDirty_.push_back(h);
    fed_ = true;
}

void QtPresenter::wait_for_event(uint64_t deadline) {
    if (!deferred_.empty() || !geometryDirty_.empty()) {
        run_deferred();
        return;
    }
    fed_ = false;
    if (deadline != UINT64_MAX && deadline <= now_ms()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        run_deferred();
        return;
    }
    // Wakes the pump at the deadline; restarted if it fired a little early.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (;;) {
        const uint64_t t = now_ms();
        // A Qt callback may have posted a message rather than fed input: that ends the wait too.
        if (fed_ || input_pending() || !deferred_.empty() || !geometryDirty_.empty() ||
            (deadline != UINT64_MAX && t >= deadline))
            break;
        if (deadline != UINT64_MAX && !wake.isActive()) wake.start(int(std::min<uint64_t>(deadline - t, 3600000)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    run_deferred();
}

void QtPresenter::poll_events() {
    // A task pumping with peek_message asks again and again; Qt's own events are looked at every
    // few milliseconds, which keeps the windows live without slowing the task down.
    const uint64_t t = steady_ns();
    if (t - lastPollNs_ < POLL_INTERVAL_NS && deferred_.empty() && geometryDirty_.empty()) return;
    lastPollNs_ = t;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    run_deferred();
}

void QtPresenter::run_deferred() {
    const std::vector<Hwnd> dirty = std::move(geometryDirty_);
    geometryDirty_.clear();
    for (Hwnd h : dirty) feed_top_geometry(h);
    std::vector<std::function<void()>> work = std::move(deferred_);
    deferred_.clear();
    for (auto& f : work) f();
}

View* QtPresenter::view(Hwnd h) {
    auto it = views_.find(h);
    return it == views_.end() ? nullptr : &it->second;
}

TopWindow* QtPresenter::top_of(Hwnd h) {
    for (Hwnd x = h; x != 0;) {
        View* v = view(x);
        if (v && v->top) return v->top;
        if (!(get_window_style(x) & WS_CHILD)) return nullptr;
        x = get_parent(x);
    }
    return nullptr;
}

// ---- Notices --------------------------------------------------------------------------------------

void QtPresenter::window_created(Hwnd h) {
    const uint32_t style = get_window_style(h);
    View v;
    v.hwnd = h;
    if (!(style & WS_CHILD)) {
        TopWindow* owner = top_of(get_parent(h));
        auto* t = new TopWindow(h, owner);
        auto* frame = new FrameWidget(h, true, t);
        t->setCentralWidget(frame);
        v.top = t;
        v.frame = frame;
        v.client = new ClientWidget(h, frame);
        t->setWindowTitle(QString::fromStdString(get_window_text(h)));
        t->setCursor(cursor_for(cursor_));
        t->menus().rebuild();
        views_[h] = v;
    } else {
        View* pv = view(get_parent(h));
        if (!pv || !pv->client) return;
        if (QWidget* c = make_control_widget(h, pv->client)) {
            v.control = c;
            c->hide();
            c->lower();
            views_[h] = v;
            place_widgets(h);
            return;
        }
        v.frame = new FrameWidget(h, false, pv->client);
        v.client = new ClientWidget(h, v.frame);
        v.frame->hide();
        v.frame->lower();  // a new child goes below its siblings
        views_[h] = v;
    }
    place_widgets(h);
}

void QtPresenter::window_destroyed(Hwnd h) {
    auto it = views_.find(h);
    if (it == views_.end()) return;
    View v = it->second;
    views_.erase(it);
    expected().erase(h);
    // Widgets of children went with their parent's already; the pointers know.
    if (v.control) control_forgotten(h);
    if (v.top) delete v.top.data();
    else if (QWidget* w = v.outer()) delete w;
}

void QtPresenter::window_changed(Hwnd h, uint32_t flags) {
    View* v = view(h);
    if (!v) return;
    if (v->control) {
        if (flags & CHANGE_GEOMETRY) place_widgets(h);
        if (flags & CHANGE_VISIBILITY) sync_visibility(h);
        if (flags & CHANGE_ZORDER) restack_children(get_parent(h));
        if (flags & (CHANGE_ENABLED | CHANGE_TITLE | CHANGE_VISIBILITY)) sync_control(h, CONTROL_TEXT);
        return;
    }
    if ((flags & CHANGE_MENU) && v->top) v->top->menus().rebuild();
    if (flags & (CHANGE_GEOMETRY | CHANGE_SCROLLBARS | CHANGE_MENU)) place_widgets(h);
    if ((flags & CHANGE_TITLE) && v->top) v->top->setWindowTitle(QString::fromStdString(get_window_text(h)));
    if (flags & CHANGE_VISIBILITY) sync_visibility(h);
    if (flags & CHANGE_ZORDER) {
        if (!v->top) {
            restack_children(get_parent(h));
        } else if (v->top->isVisible() && !v->top->isActiveWindow()) {
            const std::vector<Hwnd> tops = get_children(0);
            if (!tops.empty() && tops.front() == h) v->top->raise();
        }
    }
    if ((flags & CHANGE_ENABLED) && v->top && v->top->menuBar()) v->top->menuBar()->setEnabled(is_window_enabled(h));
    if ((flags & CHANGE_ACTIVE) && v->top && get_active_window() == h && v->top->isVisible() &&
        !v->top->isActiveWindow()) {
        v->top->raise();
        v->top->activateWindow();
    }
    // Which caption shows active may have changed; the children's captions grey with their window.
    if (flags & (CHANGE_ZORDER | CHANGE_ENABLED)) repaint_frames();
    if (v->frame) v->frame->update();
}

void QtPresenter::surface_changed(Hwnd h, const Rect& r) {
    View* v = view(h);
    if (!v || !v->client || r.empty()) return;
    v->client->update(QRect(r.left, r.top, r.width(), r.height()));
}

void QtPresenter::menu_changed(Hmenu m) {
    for (auto& [h, v] : views_)
        if (v.top) v.top->menus().sync(m);
}

void QtPresenter::cursor_changed(Hcursor c) {
    if (c == cursor_) return;
    cursor_ = c;
    const QCursor qc = cursor_for(c);
    for (auto& [h, v] : views_)
        if (v.top) v.top->setCursor(qc);
}

void QtPresenter::focus_changed(Hwnd h) {
    repaint_frames();
    control_focus_changed(h);
}

// ---- Placement --------------------------------------------------------------------------------

void QtPresenter::place_widgets(Hwnd h) {
    View* v = view(h);
    if (v && v->control) {
        place_control(h, v->control);
        return;
    }
    if (!v || !v->frame || !v->client) return;
    const FrameLayout f = frame_layout(h);
    if (v->top) {
        const Rect b = top_body(h, f);
        v->frame->set_offset(QPoint(b.left, b.top));
        v->client->setGeometry(f.client.left - b.left, f.client.top - b.top, f.client.width(), f.client.height());
        place_top(h);
    } else {
        const Rect wr = get_window_rect(h);
        const Point po = client_to_screen(get_parent(h), Point{0, 0});
        v->frame->set_offset(QPoint(0, 0));
        v->frame->setGeometry(wr.left - po.x, wr.top - po.y, wr.width(), wr.height());
        v->client->setGeometry(f.client.left, f.client.top, f.client.width(), f.client.height());
    }
    v->client->set_offset(QPoint(f.client.left, f.client.top));
    v->frame->update();
}

void QtPresenter::place_top(Hwnd h) {
    View* v = view(h);
    TopWindow* t = v ? v->top.data() : nullptr;
    if (!t) return;
    const bool shown = (get_window_style(h) & WS_VISIBLE) != 0;
    if (is_iconic(h)) {
        if (shown && !t->isMinimized()) t->showMinimized();
        return;
    }
    if (is_zoomed(h)) {
        if (shown && !t->isMaximized()) t->showMaximized();
        return;
    }
    if (shown && (t->isMinimized() || t->isMaximized())) t->showNormal();

    const FrameLayout f = frame_layout(h);
    const Rect b = top_body(h, f);
    const Rect wr = get_window_rect(h);
    const QSize size(std::max(b.width(), 1), std::max(b.height(), 1));
    const QPoint bodyAt(wr.left + b.left, wr.top + b.top);
    Expected& ex = expected()[h];
    if (!t->isVisible()) {
        // Before the first show Qt has not laid the window out: the menu bar's own height says
        // how much taller than the body it is.
        const int bar = (t->menuBar() && !t->menuBar()->isHidden()) ? t->menuBar()->sizeHint().height() : 0;
        t->resize(size.width(), size.height() + bar);
        t->move(bodyAt.x(), bodyAt.y() - bar);
        return;
    }
    const QSize cur = v->frame->size();
    const QPoint curAt = v->frame->mapToGlobal(QPoint(0, 0));
    if (cur != size || curAt != bodyAt) {
        if (cur != size) t->resize(t->size() + (size - cur));
        if (curAt != bodyAt) t->move(t->pos() + (bodyAt - curAt));
        ex = Expected{size, bodyAt, now_ms() + EXPECT_MS};
    }
}

void QtPresenter::feed_top_geometry(Hwnd h) {
    View* v = view(h);
    TopWindow* t = v ? v->top.data() : nullptr;
    if (!t || !v->frame || !t->isVisible() || t->isMinimized() || t->isMaximized() || is_iconic(h) || is_zoomed(h))
        return;
    const QSize size = v->frame->size();
    const QPoint at = v->frame->mapToGlobal(QPoint(0, 0));
    auto it = expected().find(h);
    if (it != expected().end() && it->second.until != 0) {
        if (size == it->second.size && at == it->second.pos) it->second.until = 0;
        else if (now_ms() < it->second.until) return;  // Qt has not caught up with the model yet
        else it->second.until = 0;
    }
    const FrameLayout f = frame_layout(h);
    const Rect b = top_body(h, f);
    const Rect wr = get_window_rect(h);
    const int32_t left = at.x() - b.left, top = at.y() - b.top;
    const Rect want{left, top, left + size.width() + (f.window.width() - b.width()),
                    top + size.height() + (f.window.height() - b.height())};
    if (want.left != wr.left || want.top != wr.top || want.right != wr.right || want.bottom != wr.bottom)
        input_place_window(h, want);
}

void QtPresenter::restack_children(Hwnd parent) {
    const std::vector<Hwnd> kids = get_children(parent);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        View* v = view(*it);
        QWidget* w = v && !v->top ? v->outer() : nullptr;
        if (w && !keeps_bottom(w)) w->raise();
    }
}

void QtPresenter::sync_visibility(Hwnd h) {
    View* v = view(h);
    if (!v) return;
    if (v->control) {
        v->control->setVisible(control_shown(h));
        return;
    }
    const bool shown = (get_window_style(h) & WS_VISIBLE) != 0;
    if (!v->top) {
        if (v->frame) v->frame->setVisible(shown);
        return;
    }
    TopWindow* t = v->top;
    if (shown && !t->isVisible()) {
        place_top(h);
        if (is_iconic(h)) t->showMinimized();
        else if (is_zoomed(h)) t->showMaximized();
        else t->show();
        v->frame->setFocus();
        control_focus_changed(get_focus());  // a control of the window may have the model's focus
    } else if (!shown && t->isVisible()) {
        t->hide();
    }
}

void QtPresenter::repaint_frames() {
    for (auto& [h, v] : views_)
        if (!v.top && v.frame) v.frame->update();
}

}  // namespace detail

// ---- Starting and the test look-ups -----------------------------------------------------------------

void start() {
    // Qt sets the process locale from the environment when the application starts; numbers in
    // files and logs are written and read in the C locale whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");
    detail::presenter().begin();
}

void stop() { detail::presenter().end(); }

int run_application(int argc, char** argv, const std::function<int()>& appMain) {
    int qtArgc = argc;  // QApplication keeps a reference to it
    QApplication app(qtArgc, argv);
    start();
    struct Stop {
        ~Stop() { stop(); }
    } stopper;
    return appMain();
}

QWidget* client_widget(Hwnd h) {
    detail::View* v = detail::presenter().view(h);
    return v ? v->client.data() : nullptr;
}

QWidget* frame_widget(Hwnd h) {
    detail::View* v = detail::presenter().view(h);
    return v ? v->frame.data() : nullptr;
}

QWidget* top_widget(Hwnd h) { return detail::presenter().top_of(h); }

QAction* menu_action(Hwnd h, uint32_t id) {
    detail::View* v = detail::presenter().view(h);
    return (v && v->top) ? v->top->menus().action_of(id) : nullptr;
}

void ensure_application(int& argc, char** argv) {
    if (!QApplication::instance()) new QApplication(argc, argv);
}

void after_ms(int ms, std::function<void()> fn) { QTimer::singleShot(ms, std::move(fn)); }

bool trigger_menu_command(Hwnd h, uint32_t id) {
    QAction* action = menu_action(h, id);
    if (!action) return false;
    action->trigger();
    return true;
}

QMenu* menu_popup(Hwnd h, Hmenu popup) {
    detail::View* v = detail::presenter().view(h);
    return (v && v->top) ? v->top->menus().popup_of(popup) : nullptr;
}

}  // namespace plat::qt
