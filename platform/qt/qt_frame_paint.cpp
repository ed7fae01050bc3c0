// Our own frames: the border or sizing frame, the caption with its close box, and the standard
// scroll bars, drawn where frame_layout puts them.
#include <QPainter>

#include <algorithm>

#include "platform/qt/qt_internal.h"

namespace plat::qt::detail {

namespace {

// Draws a window's frame, caption, scroll bars and size box with QPainter, using rectangles
// already worked out in a FrameLayout. Control enters at paint_frame, which goes from the outer
// frame inwards; an empty rectangle there means that part is skipped. The helpers build on face,
// the raised button that arrow buttons, thumbs and the close box share. All draw through one
// painter without saving its state, so each step sets the pen it needs first.
const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);
const QColor kLight(255, 255, 255);
const QColor kTrack(224, 224, 224);
const QColor kActiveCaption(0, 0, 128);
const QColor kInactiveCaption(128, 128, 128);
const QColor kInactiveText(212, 208, 200);

// Passes width and height rather than corners, because QRect's right() and bottom() are inclusive:
// left 10 and width 20 give right() 29.
QRect q(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// A raised button face with a black outline.
void face(QPainter& p, const QRect& r) {
    if (r.width() <= 0 || r.height() <= 0) return;
    p.fillRect(r, kFace);
    p.setPen(Qt::black);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's size each way, so
    // it is shrunk by one to stay inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // Below 4 pixels there is no room for the bevel: at 3, the inset's right edge would fall
    // before its left.
    if (r.width() < 4 || r.height() < 4) return;
    const QRect in = r.adjusted(1, 1, -2, -2);
    p.setPen(kLight);
    p.drawLine(in.topLeft(), in.topRight());
    p.drawLine(in.topLeft(), in.bottomLeft());
    // Shadow goes on after light, so the two corners they share end up dark.
    p.setPen(kShadow);
    p.drawLine(in.bottomLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomRight());
}

enum class Dir { Up, Down, Left, Right };

// The triangle scales with the shorter side: a 16 by 16 button at the origin gives s = 4 and
// centre (7, 7), so Up has its tip at (7, 5) and its base from (3, 9) to (11, 9).
void arrow(QPainter& p, const QRect& r, Dir d) {
    face(p, r);
    const int s = std::max(2, std::min(r.width(), r.height()) / 4);
    const QPoint c = r.center();
    QPolygon tri;
    switch (d) {
        case Dir::Up: tri << QPoint(c.x(), c.y() - s / 2) << QPoint(c.x() - s, c.y() + s / 2) << QPoint(c.x() + s, c.y() + s / 2); break;
        case Dir::Down: tri << QPoint(c.x(), c.y() + s / 2) << QPoint(c.x() - s, c.y() - s / 2) << QPoint(c.x() + s, c.y() - s / 2); break;
        case Dir::Left: tri << QPoint(c.x() - s / 2, c.y()) << QPoint(c.x() + s / 2, c.y() - s) << QPoint(c.x() + s / 2, c.y() + s); break;
        case Dir::Right: tri << QPoint(c.x() + s / 2, c.y()) << QPoint(c.x() - s / 2, c.y() - s) << QPoint(c.x() - s / 2, c.y() + s); break;
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawPolygon(tri);
    // drawRect fills with the current brush, so a black one left here would blacken the next face,
    // such as the thumb.
    p.setBrush(Qt::NoBrush);
}

void scroll_bar(QPainter& p, const Rect& bar, const Rect& thumb, bool vert, const SystemMetrics& m) {
    if (bar.empty()) return;
    const QRect r = q(bar);
    p.fillRect(r, kTrack);
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (vert) {
        // On a short bar the arrows share the length instead of overlapping: 20 pixels with
        // 16-pixel arrows gives 10 each.
        const int a = std::min(m.vScrollArrowHeight, r.height() / 2);
        arrow(p, QRect(r.left(), r.top(), r.width(), a), Dir::Up);
        arrow(p, QRect(r.left(), r.bottom() + 1 - a, r.width(), a), Dir::Down);
    } else {
        const int a = std::min(m.hScrollArrowWidth, r.width() / 2);
        arrow(p, QRect(r.left(), r.top(), a, r.height()), Dir::Left);
        arrow(p, QRect(r.right() + 1 - a, r.top(), a, r.height()), Dir::Right);
    }
    if (!thumb.empty()) face(p, q(thumb));
}

// A child's caption shows active while the focus is inside the window; when no captioned
// sibling has the focus, the topmost one does.
bool caption_active(Hwnd h) {
    const Hwnd focus = get_focus();
    if (focus && (focus == h || is_child(h, focus))) return true;
    const uint32_t style = get_window_style(h);
    if (!(style & WS_CHILD)) return get_active_window() == h;
    Hwnd topmost = 0;
    for (Hwnd s : get_children(get_parent(h))) {
        const uint32_t st = get_window_style(s);
        if (!(st & WS_CAPTION) || !(st & WS_VISIBLE)) continue;
        if (focus && (focus == s || is_child(s, focus))) return false;
        // The first visible captioned sibling counts as topmost, so this relies on get_children
        // listing the front window first.
        if (!topmost) topmost = s;
    }
    return topmost == h;
}

void close_box(QPainter& p, const QRect& r) {
    face(p, r);
    const int s = std::max(2, std::min(r.width(), r.height()) / 4);
    const QPoint c = r.center();
    QPen pen(Qt::black);
    pen.setWidth(2);
    p.setPen(pen);
    p.drawLine(c.x() - s, c.y() - s, c.x() + s, c.y() + s);
    p.drawLine(c.x() - s, c.y() + s, c.x() + s, c.y() - s);
}

}  // namespace

// On return the painter keeps the last pen and, if a caption was drawn, its bold font. With
// topLevelBody set, only the caption and its close box are left out.
void paint_frame(QPainter& p, Hwnd h, const FrameLayout& f, bool topLevelBody) {
    const SystemMetrics m = system_metrics();
    const QRect win = q(f.window);
    if (win.isEmpty()) return;

    // The frame: a sizing frame is a grey band between two black lines, a border one black line.
    if (f.frame > 0) {
        p.setPen(Qt::black);
        p.drawRect(win.adjusted(0, 0, -1, -1));
        if (f.frame > 1) {
            const QRect inner = win.adjusted(f.frame, f.frame, -f.frame, -f.frame);
            // Cutting out the inner rectangle leaves the window's contents unpainted. With a frame
            // of 4 in a 100-pixel width, the black lines fall on columns 0, 3, 96 and 99, with
            // grey between each pair.
            QRegion band = QRegion(win.adjusted(1, 1, -1, -1)).subtracted(QRegion(inner));
            for (const QRect& r : band) p.fillRect(r, kFace);
            p.setPen(Qt::black);
            p.drawRect(inner.adjusted(-1, -1, 0, 0));
        }
    }

    if (!f.caption.empty() && !topLevelBody) {
        const bool active = caption_active(h);
        QRect cap = q(f.caption);
        p.fillRect(cap, active ? kActiveCaption : kInactiveCaption);
        p.setPen(Qt::black);
        p.drawLine(cap.bottomLeft(), cap.bottomRight());
        QRect textArea = cap.adjusted(4, 0, -4, -1);
        if (!f.closeBox.empty()) {
            close_box(p, q(f.closeBox));
            // Stops the title 4 pixels short of the close box.
            textArea.setRight(std::min(textArea.right(), q(f.closeBox).left() - 4));
        }
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(std::max(8, cap.height() * 6 / 10));
        p.setFont(font);
        // Disabled (a modal dialog is up over the window): greyed, and still readable on grey.
        p.setPen(!is_window_enabled(h) ? (active ? kShadow : kFace) : active ? kLight : kInactiveText);
        const QString title = QFontMetrics(font).elidedText(QString::fromStdString(get_window_text(h)), Qt::ElideRight,
                                                            std::max(textArea.width(), 0));
        p.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, title);
    }

    scroll_bar(p, f.vScroll, f.vThumb, true, m);
    scroll_bar(p, f.hScroll, f.hThumb, false, m);
    if (!f.sizeBox.empty()) p.fillRect(q(f.sizeBox), kFace);
}

}  // namespace plat::qt::detail
