// Drawing objects: the handle table, pens, brushes, stock objects, selection and deletion.
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/gdi_internal.h"

namespace plat {

namespace {

// The table owns the drawing objects and callers refer to them by handle. Stock objects are put in
// on first need, while created ones take numbers from a running counter. Selecting an object into
// a context raises its holder count and replacing it there lowers the count, so an object deleted
// while selected stays until its last holder lets go. Handles the table does not know are offered
// to the font hooks.
std::unordered_map<Hgdiobj, std::unique_ptr<GdiObject>> objectTable;
// Stock objects keep fixed handles below kFirstHandle, so a handle kept across gdi_reset (a
// window class's background brush) still names the same stock object.
constexpr Hgdiobj kStockBitmap = NULL_PEN + 2;
constexpr uint32_t kFirstHandle = 16;
// Not reset with the table: font handles come from the same counter and may outlive a reset.
uint32_t nextHandle = kFirstHandle;
bool stockMade = false;
bool (*fontExists)(Hfont) = nullptr;
bool (*fontDestroy)(Hfont) = nullptr;

// Writes to the table directly: gdi_add_object would call make_stock again and hand out a counter
// number instead of the fixed handle.
void put_stock(Hgdiobj handle, ObjKind kind, int32_t style, Colorref color) {
    auto o = std::make_unique<GdiObject>();
    o->kind = kind;
    o->stock = true;
    o->style = style;
    o->color = color;
    if (kind == ObjKind::bitmap) o->bitmap.resize(1, 1, surface_pixel(0, 0, 0));
    objectTable[handle] = std::move(o);
}

void make_stock() {
    if (stockMade) return;
    stockMade = true;
    const Colorref brushes[] = {rgb(255, 255, 255), rgb(192, 192, 192), rgb(128, 128, 128),
                                rgb(64, 64, 64), rgb(0, 0, 0)};
    // The stock index doubles as the index into brushes, and handles are the index plus one so
    // that 0 stays free to mean failure.
    for (int32_t i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i)
        put_stock(Hgdiobj(i + 1), ObjKind::brush, kBrushSolid, brushes[i]);
    put_stock(NULL_BRUSH + 1, ObjKind::brush, kBrushNull, 0);
    put_stock(WHITE_PEN + 1, ObjKind::pen, PS_SOLID, rgb(255, 255, 255));
    put_stock(BLACK_PEN + 1, ObjKind::pen, PS_SOLID, rgb(0, 0, 0));
    put_stock(NULL_PEN + 1, ObjKind::pen, PS_NULL, 0);
    put_stock(kStockBitmap, ObjKind::bitmap, 0, 0);
}

}  // namespace

// Stepping the counter past the returned number reserves it, even for a caller that never enters
// it in the table. After a wrap the loop skips 0 to 15 and numbers still in the table.
uint32_t gdi_new_handle() {
    while (nextHandle < kFirstHandle || objectTable.count(nextHandle)) ++nextHandle;
    return nextHandle++;
}

void gdi_set_font_hooks(bool (*exists)(Hfont), bool (*destroy)(Hfont)) {
    fontExists = exists;
    fontDestroy = destroy;
}

Hgdiobj gdi_add_object(std::unique_ptr<GdiObject> object) {
    make_stock();
    Hgdiobj h = gdi_new_handle();
    objectTable[h] = std::move(object);
    return h;
}

// Also finds objects that are deleted but still selected, so a context can go on drawing with
// them. The pointer is good until the entry is erased or the table reset.
GdiObject* gdi_held_object(Hgdiobj handle) {
    make_stock();
    auto it = objectTable.find(handle);
    return it == objectTable.end() ? nullptr : it->second.get();
}

// Hides deleted objects, so that one waiting for its last holder cannot be selected anew.
GdiObject* gdi_object(Hgdiobj handle) {
    GdiObject* o = gdi_held_object(handle);
    return o && !o->deleted ? o : nullptr;
}

void gdi_hold(Hgdiobj handle) {
    if (GdiObject* o = gdi_held_object(handle)) ++o->holders;
}

// Erases a deleted object with its last holder: with two holders, the first call takes the count
// from 2 to 1 and keeps it, the second reaches 0 and frees it.
void gdi_let_go(Hgdiobj handle) {
    auto it = objectTable.find(handle);
    if (it == objectTable.end()) return;
    GdiObject& o = *it->second;
    if (o.holders > 0) --o.holders;
    if (o.deleted && o.holders == 0) objectTable.erase(it);
}

void gdi_objects_reset() {
    objectTable.clear();
    // Lets the next lookup build the stock objects again under the same handles.
    stockMade = false;
}

Hgdiobj get_stock_object(int32_t which) {
    if (which < WHITE_BRUSH || which > NULL_PEN) return 0;
    make_stock();
    return Hgdiobj(which + 1);
}

Hbitmap gdi_stock_bitmap() {
    make_stock();
    return kStockBitmap;
}

Surface* gdi_bitmap_surface(Hbitmap bitmap) {
    GdiObject* o = gdi_held_object(bitmap);
    return o && o->kind == ObjKind::bitmap ? &o->bitmap : nullptr;
}

Hpen create_pen(int32_t style, int32_t width, Colorref color) {
    if (style != PS_SOLID && style != PS_NULL) return 0;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjKind::pen;
    o->style = style;
    // A width of 0 or less becomes 1; only the PS_NULL style gives a pen that draws nothing.
    o->width = std::clamp(width, 1, kMaxPenWidth);
    o->color = color;
    return gdi_add_object(std::move(o));
}

int32_t gdi_pen_width(const GdiObject& pen) { return pen.style == PS_NULL ? 0 : pen.width; }

Hbrush create_solid_brush(Colorref color) {
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjKind::brush;
    o->style = kBrushSolid;
    o->color = color;
    return gdi_add_object(std::move(o));
}

Hgdiobj select_object(Hdc h, Hgdiobj object) {
    DcState* dc = gdi_dc(h);
    if (!dc || !object) return 0;
    GdiObject* o = gdi_object(object);
    if (!o) {
        // Fonts have no entry in the table and no holder count here, so the handle is simply
        // swapped.
        if (fontExists && fontExists(object)) return std::exchange(dc->font, object);
        return 0;
    }
    Hgdiobj* slot = nullptr;
    switch (o->kind) {
    case ObjKind::pen: slot = &dc->pen; break;
    case ObjKind::brush: slot = &dc->brush; break;
    case ObjKind::bitmap:
        if (dc->kind != DcKind::memory) return 0;
        // A bitmap draws for one context at a time; the stock bitmap has no pixels worth sharing.
        if (o->holders > 0 && !o->stock && dc->bitmap != object) return 0;
        slot = &dc->bitmap;
        break;
    case ObjKind::palette: return 0;  // select_palette
    }
    Hgdiobj old = *slot;
    if (old == object) return old;
    gdi_hold(object);
    *slot = object;
    gdi_let_go(old);
    return old;
}

bool delete_object(Hgdiobj object) {
    auto it = objectTable.find(object);
    if (it == objectTable.end() || it->second->deleted) {
        return fontDestroy && fontExists && fontExists(object) ? fontDestroy(object) : false;
    }
    GdiObject& o = *it->second;
    if (o.stock) return false;
    // A selected object is only marked; gdi_let_go erases it later. The caller gets true either
    // way.
    if (o.holders > 0) {
        o.deleted = true;
    } else {
        objectTable.erase(it);
    }
    return true;
}

}  // namespace plat
