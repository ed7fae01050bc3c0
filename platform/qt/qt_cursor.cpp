// The model's cursors as Qt cursors: standard shapes by name, resource cursors from their pixels.
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include "platform/qt/qt_internal.h"

namespace plat::qt::detail {

namespace {

std::unordered_map<Hcursor, QCursor>& cache() {
    static std::unordered_map<Hcursor, QCursor> c;
    return c;
}

QCursor make_cursor(Hcursor c) {
    if (c == 0) return QCursor(Qt::BlankCursor);
    const std::string name = cursor_name(c);
    if (name == "#arrow") return QCursor(Qt::ArrowCursor);
    if (name == "#ibeam") return QCursor(Qt::IBeamCursor);
    if (name == "#wait") return QCursor(Qt::WaitCursor);
    if (name == "#cross") return QCursor(Qt::CrossCursor);
    const CursorShape* s = cursor_shape(c);
    if (!s || s->width <= 0 || s->height <= 0 || s->pixels.size() < size_t(s->width) * size_t(s->height))
        return QCursor(Qt::ArrowCursor);
    QImage img = QImage(reinterpret_cast<const uchar*>(s->pixels.data()), s->width, s->height, qsizetype(s->width) * 4,
                        QImage::Format_ARGB32)
                     .copy();
    // Qt cannot invert the screen under a colour cursor: inverting pixels show black, which is
    // what inverting gives over the light backgrounds they are mostly seen on.
    if (s->invert.size() >= s->pixels.size())
        for (int32_t y = 0; y < s->height; ++y)
            for (int32_t x = 0; x < s->width; ++x)
                if (s->invert[size_t(y) * size_t(s->width) + size_t(x)]) img.setPixel(x, y, 0xFF000000u);
    return QCursor(QPixmap::fromImage(img), s->hotX, s->hotY);
}

}  // namespace

QCursor cursor_for(Hcursor c) {
    // Cursors are program data and hardly change: each is made once, and stop() forgets them.
    auto it = cache().find(c);
    if (it != cache().end()) return it->second;
    QCursor qc = make_cursor(c);
    cache().emplace(c, qc);
    return qc;
}

void cursors_clear() { cache().clear(); }

}  // namespace plat::qt::detail
