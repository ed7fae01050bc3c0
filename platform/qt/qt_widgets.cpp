// The widgets of a model window: the frame and client widgets that paint it and take its mouse
// input, and the Qt top-level window with its menu bar, keys, dropped files and frame actions.
#include <QCloseEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "platform/qt/qt_internal.h"

namespace plat::qt::detail {

namespace {

// Qt events enter here and leave as calls on the window-system model: a mouse position is shifted
// by the widget's offset_ into window coordinates, turned into a screen position and handed to an
// input_ function, after which presenter().fed() is called. Painting runs the other way and reads
// the model's surface or frame layout at the moment of the paint event. Changes of window state
// and activation are deferred, and compare Qt with the model again when they run, so that a change
// the model already has is not sent back to it.
const QColor kBackground(192, 192, 192);  // what shows where a surface does not reach

// out is written only when the answer is true. feed_mouse drops the press or release of any other
// button, such as a side button.
bool button_of(Qt::MouseButton b, MouseButton& out) {
    switch (b) {
        case Qt::LeftButton: out = MouseButton::Left; return true;
        case Qt::RightButton: out = MouseButton::Right; return true;
        case Qt::MiddleButton: out = MouseButton::Middle; return true;
        default: return false;
    }
}

// windowPoint counts from the corner get_window_rect gives, not from the client area: with the
// window at (10, 10), the point (5, 7) becomes (15, 17) on the screen.
Point screen_of(Hwnd h, QPoint windowPoint) {
    const Rect wr = get_window_rect(h);
    return Point{wr.left + windowPoint.x(), wr.top + windowPoint.y()};
}

}  // namespace

void feed_mouse(Hwnd h, QPoint windowPoint, QMouseEvent* e) {
    if (!is_window(h)) return;
    const Point screen = screen_of(h, windowPoint);
    // The modifiers go in before the button or the move, so that the model knows the keys held now
    // when it handles the event.
    sync_modifiers(e->modifiers());
    MouseButton b;
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:  // the model makes no double clicks: a second press
            if (!button_of(e->button(), b)) return;
            input_mouse_button(b, true, screen);
            break;
        case QEvent::MouseButtonRelease:
            if (!button_of(e->button(), b)) return;
            input_mouse_button(b, false, screen);
            break;
        case QEvent::MouseMove:
            input_mouse_move(screen);
            break;
        default:
            return;
    }
    e->accept();
    // Reached only when the model was given input; the early returns above skip it.
    presenter().fed();
}

// ---- FrameWidget ----------------------------------------------------------------------------------

FrameWidget::FrameWidget(Hwnd h, bool topLevelBody, QWidget* parent) : QWidget(parent), hwnd_(h), body_(topLevelBody) {
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Only a top-level window's body takes the Qt focus; a click on any other frame leaves the
    // focus where it is.
    setFocusPolicy(topLevelBody ? Qt::StrongFocus : Qt::NoFocus);
}

void FrameWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    // paint_frame is given window coordinates: with an offset_ of (4, 24), the window's point (4,
    // 24) lands on the widget's (0, 0). The mouse handlers below add the same offset to go back.
    p.translate(-offset_);
    paint_frame(p, hwnd_, frame_layout(hwnd_), body_);
}

void FrameWidget::mousePressEvent(QMouseEvent* e) { feed_mouse(hwnd_, e->position().toPoint() + offset_, e); }
void FrameWidget::mouseReleaseEvent(QMouseEvent* e) { feed_mouse(hwnd_, e->position().toPoint() + offset_, e); }
void FrameWidget::mouseDoubleClickEvent(QMouseEvent* e) { feed_mouse(hwnd_, e->position().toPoint() + offset_, e); }
void FrameWidget::mouseMoveEvent(QMouseEvent* e) { feed_mouse(hwnd_, e->position().toPoint() + offset_, e); }

void FrameWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The body's size changes with the top-level window's, so this reports resizing, as
    // TopWindow::moveEvent reports moving.
    if (body_) presenter().top_geometry_changed(hwnd_);
}

// ---- ClientWidget ---------------------------------------------------------------------------------

ClientWidget::ClientWidget(Hwnd h, QWidget* parent) : QWidget(parent), hwnd_(h) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void ClientWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect area = e->rect();
    const Surface* s = window_surface(hwnd_);
    QRect drawn;
    // A surface with fewer pixels than its size claims counts as none, since QImage would read
    // past the end of the vector. The product is taken in size_t so that it cannot overflow an
    // int.
    if (s && s->width > 0 && s->height > 0 && s->pixels.size() >= size_t(s->width) * size_t(s->height)) {
        // The surface's words are RGB32 pixels already: wrapped, not copied.
        const QImage img(reinterpret_cast<const uchar*>(s->pixels.data()), s->width, s->height,
                         qsizetype(s->width) * 4, QImage::Format_RGB32);
        drawn = area.intersected(img.rect());
        if (!drawn.isEmpty()) p.drawImage(drawn.topLeft(), img, drawn);
    }
    // WA_OpaquePaintEvent means Qt erases nothing, so what the image left must be filled here. A
    // surface 100 wide under an area 120 wide leaves a strip of 20; with no surface, drawn is
    // empty and the whole area is filled.
    const QRegion rest = QRegion(area).subtracted(QRegion(drawn));
    for (const QRect& r : rest) p.fillRect(r, kBackground);
}

void ClientWidget::mousePressEvent(QMouseEvent* e) { feed_mouse(hwnd_, e->position().toPoint() + offset_, e); }
void ClientWidget::mouseReleaseEvent(QMouseEvent* e) { feed_mouse(hwnd_, e->position().toPoint() + offset_, e); }
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* e) { feed_mouse(hwnd_, e->position().toPoint() + offset_, e); }
void ClientWidget::mouseMoveEvent(QMouseEvent* e) { feed_mouse(hwnd_, e->position().toPoint() + offset_, e); }

// ---- TopWindow ------------------------------------------------------------------------------------

namespace {

// CustomizeWindowHint turns off Qt's default title bar buttons, so that only those the style asks
// for appear. Without a caption the button styles are not looked at.
Qt::WindowFlags flags_for(Hwnd h, bool owned) {
    Qt::WindowFlags f = owned ? Qt::Dialog : Qt::Window;
    const uint32_t style = get_window_style(h);
    if (!(style & WS_CAPTION)) return f | Qt::FramelessWindowHint;
    f |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX) f |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX) f |= Qt::WindowMaximizeButtonHint;
    return f;
}

}  // namespace

TopWindow::TopWindow(Hwnd h, QWidget* ownerWindow) : QMainWindow(ownerWindow), hwnd_(h) {
    setWindowFlags(flags_for(h, ownerWindow != nullptr));
    setAcceptDrops(true);
    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);  // the bar belongs in the window, as the program draws it
    setMenuBar(bar);
    menus_ = std::make_unique<MenuBinding>(h, bar, this);
}

TopWindow::~TopWindow() = default;

void TopWindow::closeEvent(QCloseEvent* e) {
    // The program decides: the model gets WM_CLOSE and destroys the window if it wants to.
    e->ignore();
    if (input_close(hwnd_)) presenter().fed();
}

void TopWindow::keyPressEvent(QKeyEvent* e) { feed_key(e, true); }

void TopWindow::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat()) feed_key(e, false);  // a held key repeats its press only
}

void TopWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    presenter().top_geometry_changed(hwnd_);
}

// The deferred step holds the handle, not this, because the window may be gone by then; it looks
// the view up again and stops when there is none. It reads the state as it is at that time, so of
// several quick changes the last counts.
void TopWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    const Hwnd h = hwnd_;
    presenter().defer([h] {
        View* v = presenter().view(h);
        if (!v || !v->top) return;
        TopWindow* t = v->top;
        // Qt can hold both states at once, as when a maximised window is minimised; minimised is
        // asked first and wins.
        if (t->isMinimized()) {
            if (!is_iconic(h)) input_show_state(h, SW_MINIMIZE);
        } else if (t->isMaximized()) {
            if (!is_zoomed(h)) input_show_state(h, SW_SHOWMAXIMIZED);
        } else if (is_iconic(h) || is_zoomed(h)) {
            input_show_state(h, SW_RESTORE);
        }
    });
}

bool TopWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        const Hwnd h = hwnd_;
        presenter().defer([h] {
            if (get_active_window() != h) input_activate(h);
        });
    }
    return QMainWindow::event(e);
}

namespace {

// The list is empty for no data, no URLs or only remote ones. The drag handlers and the drop below
// take an empty list as a refusal.
std::vector<std::string> local_files(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& u : data->urls())
        if (u.isLocalFile()) paths.push_back(u.toLocalFile().toStdString());
    return paths;
}

}  // namespace

void TopWindow::dragEnterEvent(QDragEnterEvent* e) {
    if (!local_files(e->mimeData()).empty()) e->acceptProposedAction();
}

void TopWindow::dragMoveEvent(QDragMoveEvent* e) {
    if (!local_files(e->mimeData()).empty()) e->acceptProposedAction();
}

void TopWindow::dropEvent(QDropEvent* e) {
    const std::vector<std::string> paths = local_files(e->mimeData());
    View* v = presenter().view(hwnd_);
    if (paths.empty() || !v || !v->frame) return;
    // The drop position counts from this window's corner, menu bar included. It is mapped into the
    // frame widget and then shifted by its offset, which gives the same window coordinates as the
    // mouse handlers use.
    const QPoint inBody = v->frame->mapFrom(this, e->position().toPoint());
    const Point screen = screen_of(hwnd_, inBody + v->frame->offset());
    if (input_drop_files(screen, paths)) {
        e->acceptProposedAction();
        presenter().fed();
    }
}

}  // namespace plat::qt::detail
