/*
 * Keeps push buttons and sliders as rows of parallel arrays in core and paints them straight into
 * their owner windows. buttons_init must succeed before a control can be added. Adding appends a
 * row and draws it; later calls look the row up by window and id, and drawing goes through
 * paint_through_cycle. Mouse phases enter at buttons_track_mouse, which arms, presses and releases
 * buttons and turns pointer positions into slider values. Two columns depend on the type:
 * core.bsel is a push button's armed flag but a slider's value, and core.bdwn means drawn pressed
 * for one and held for the other.
 */
#include "core/buttons.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/memory.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/window.h"

using namespace plat;

namespace {

constexpr Colorref kPushTextBack = rgb(191, 191, 191);
constexpr Colorref kSliderTextBack = rgb(127, 127, 127);

// Strip buttons of the main window: ids 3101..3899 that are no group tab.
bool is_operation_button(int32_t id) { return id >= 3101 && id <= 3899 && id % 10 != 0; }

// core.bbmp is the last block buttons_init asks for, so together with the text cells it stands for
// a complete table; after a partial start append_entry refuses to add rows.
bool table_ready() { return core.bx1 && core.btxt1 && core.btxt2 && core.bbmp && core.btxt1[0] && core.btxt2[0]; }

template <typename T>
T* column(const char* name) {
    return static_cast<T*>(mem_alloc(int64_t(sizeof(T)) * kMaxButtons, name));
}

template <typename T>
void free_column(T*& block) {
    // The column takes back what mem_free returns, because table_ready and buttons_free judge by
    // these pointers whether a block is there.
    if (block) block = static_cast<T*>(mem_free(block));
}

void set_line(char* slot, const std::string& text) {
    // One byte of the slot is kept for the terminator: a line of 25 characters is cut to 19 and
    // the zero goes to slot[19].
    const size_t n = std::min(text.size(), size_t(kButtonTextSlot - 1));
    std::memcpy(slot, text.data(), n);
    slot[n] = 0;
}

void set_lines(int16_t i, const char* text) {
    // Both lines are emptied first, so a null text leaves a valid control without a label instead
    // of what the slot held before.
    core.btxt1[i][0] = 0;
    core.btxt2[i][0] = 0;
    if (!text) return;
    std::string first, second;
    split_two_lines(first, second, text);
    set_line(core.btxt1[i], first);
    set_line(core.btxt2[i], second);
}

// Copies the bitmap unchanged with its top-left corner at (x, y).
void copy_bitmap(Hdc dc, Hbitmap bitmap, int32_t x, int32_t y) {
    int32_t w = 0, h = 0;
    if (!get_bitmap_size(bitmap, &w, &h)) return;
    const Hdc memory = create_compatible_dc(dc);
    const Hgdiobj old = select_object(memory, bitmap);
    // A bitmap that cannot be selected is skipped, but the memory DC is still deleted below.
    if (old) {
        bit_blt(dc, x, y, w, h, memory, 0, 0, SRCCOPY);
        // The bitmap must leave the memory DC again, since GDI lets a bitmap be selected into one
        // DC at a time and the same handle is drawn on later repaints.
        select_object(memory, old);
    }
    delete_dc(memory);
}

void copy_bitmap_centred(Hdc dc, Hbitmap bitmap, int32_t cx, int32_t cy) {
    int32_t w = 0, h = 0;
    if (get_bitmap_size(bitmap, &w, &h)) copy_bitmap(dc, bitmap, cx - w / 2, cy - h / 2);
}

// A polyline with the 1-pixel pen of the colour; each end pixel is left to the next segment.
void lines(Hdc dc, Colorref colour, std::initializer_list<Point> points) {
    // Width 0 gives a pen one pixel wide. The list needs at least one point, because the first is
    // read without a test.
    const Hpen pen = create_pen(PS_SOLID, 0, colour);
    const Hgdiobj old = select_object(dc, pen);
    const Point* p = points.begin();
    move_to(dc, p->x, p->y);
    for (++p; p != points.end(); ++p) line_to(dc, p->x, p->y);
    // The old pen goes back first: GDI does not delete a pen that is still selected into a DC.
    select_object(dc, old);
    delete_object(pen);
}

void draw_push_button(Hdc dc, int16_t i) {
    const int32_t x1 = core.bx1[i], y1 = core.by1[i], x2 = core.bx2[i], y2 = core.by2[i];
    fill_stock(dc, x1 + 1, y1 + 1, x2 - 1, y2 - 1, LTGRAY_BRUSH);
    const bool pressed = core.bdwn[i] != 0;
    // The raised look has white bands at the left and top and grey ones at the right and bottom.
    // Pressed turns the light round, with dark bands at the left and top and white at the right
    // and bottom.
    if (!pressed) {
        fill_stock(dc, x2 - 3, y1 + 1, x2, y2 - 1, GRAY_BRUSH);
        fill_stock(dc, x1 + 2, y2 - 3, x2 - 2, y2, GRAY_BRUSH);
        fill_stock(dc, x1 + 1, y1 + 1, x1 + 3, y2 - 1, WHITE_BRUSH);
        fill_stock(dc, x1 + 2, y1 + 1, x2 - 2, y1 + 3, WHITE_BRUSH);
    } else {
        fill_stock(dc, x1 + 1, y1 + 1, x1 + 3, y2 - 1, DKGRAY_BRUSH);
        fill_stock(dc, x1 + 2, y1 + 1, x2 - 1, y1 + 3, DKGRAY_BRUSH);
        fill_stock(dc, x2 - 2, y1 + 1, x2, y2 - 1, WHITE_BRUSH);
        fill_stock(dc, x1 + 2, y2 - 2, x2 - 2, y2, WHITE_BRUSH);
    }
    // The outline comes after the bands because its cut corners cross them: the diagonal from (x1,
    // y1 + 2) to (x1 + 2, y1) passes (x1 + 1, y1 + 1), which a band has just filled. The last
    // point repeats the first to close the shape.
    lines(dc, rgb(0, 0, 0),
          {{x1, y1 + 2}, {x1 + 2, y1}, {x2 - 2, y1}, {x2, y1 + 2}, {x2, y2 - 2}, {x2 - 2, y2}, {x1 + 2, y2},
           {x1, y2 - 2}, {x1, y1 + 2}});

    // Pressed content moves one pixel right and down with the face: for x1 = 10 and x2 = 50 the
    // centre is 30, or 31 when pressed.
    const int32_t shift = pressed ? 1 : 0;
    const int32_t cx = x1 + (x2 - x1) / 2 + shift, cy = y1 + (y2 - y1) / 2 + shift;
    // A bitmap replaces the text altogether; the label lines are then not drawn.
    if (core.bbmp[i] != 0) {
        copy_bitmap_centred(dc, core.bbmp[i], cx, cy);
        return;
    }
    const char* line1 = core.btxt1[i];
    const char* line2 = core.btxt2[i];
    if (line1[0] == 0) return;
    set_bk_mode(dc, OPAQUE);
    set_bk_color(dc, kPushTextBack);
    TextSize s1;
    get_text_extent(dc, line1, &s1);
    if (line2[0] == 0) {
        text_out(dc, cx - s1.width / 2, cy - s1.height / 2, line1);
        return;
    }
    TextSize s2;
    get_text_extent(dc, line2, &s2);
    // Two lines meet at the centre: the first ends at cy and the second starts there, each centred
    // by its own width.
    text_out(dc, cx - s1.width / 2, cy - s1.height, line1);
    text_out(dc, cx - s2.width / 2, cy, line2);
}

void draw_slider(Hdc dc, int16_t i, int32_t value) {
    const int32_t x1 = core.bx1[i], y1 = core.by1[i], x2 = core.bx2[i], y2 = core.by2[i];
    fill_stock(dc, x1 + 1, y1 + 1, x2 - 1, y2 - 1, GRAY_BRUSH);
    TextSize label;
    get_text_extent(dc, core.btxt1[i], &label);
    set_bk_mode(dc, OPAQUE);
    set_bk_color(dc, kSliderTextBack);
    text_out(dc, x1, y1 + (y2 - y1) / 2 - label.height / 2 + 2, core.btxt1[i]);

    // The track begins 6 pixels after the label, so it depends on the font: with x1 = 20 and a
    // label 74 wide, tx is 100. It is stored in core.bxt because slider_from_pointer and
    // slider_move_thumb need the same start without measuring again.
    const int32_t tx = x1 + label.width + 6;
    core.bxt[i] = int16_t(tx);
    fill_stock(dc, tx, y1 + 6, x2, y2 - 8, DKGRAY_BRUSH);
    lines(dc, rgb(0, 0, 0), {{tx, y2 - 8}, {tx, y1 + 6}, {x2, y1 + 6}});
    lines(dc, rgb(0, 0, 0), {{tx, y2 - 4}, {tx, y2}, {x2, y2}, {x2, y2 - 4}});
    lines(dc, kPushTextBack, {{x2, y1 + 6}, {x2, y2 - 8}, {tx, y2 - 8}});
    if (core.bbmp[i] != 0) copy_bitmap_centred(dc, core.bbmp[i], slider_thumb_x(tx, x2, value), y1 + (y2 - y1) / 2);
}

// Appends a control, neither armed nor pressed, with its lines split from the text; its index, or
// -1 when the table is full or missing.
int16_t append_entry(Hwnd window, int16_t id, const Rect& r, int16_t type, const char* text, Hbitmap bitmap) {
    // The test comes before the count is raised, so a refused control leaves the table as it was.
    if (!table_ready() || core.buttonCount >= kMaxButtons) return -1;
    const int16_t i = core.buttonCount++;
    core.bx1[i] = int16_t(r.left);
    core.by1[i] = int16_t(r.top);
    core.bx2[i] = int16_t(r.right);
    core.by2[i] = int16_t(r.bottom);
    core.bret[i] = id;
    core.btyp[i] = type;
    core.bsel[i] = 0;
    core.bdwn[i] = 0;
    // A provisional track start; draw_slider replaces it once the label has been measured.
    core.bxt[i] = int16_t(r.left);
    set_lines(i, text);
    core.bwnd[i] = window;
    core.bbmp[i] = bitmap;
    return i;
}

// The state is stored before drawing because draw_push_button reads core.bdwn to choose the look.
void set_pressed_at(Hwnd window, int16_t i, int16_t pressed) {
    core.bdwn[i] = pressed;
    button_draw(window, i);
}

// The slider's value from the pointer's x, clamped to 0..1000 and applied.
void slider_from_pointer(Hwnd window, int16_t i, int32_t x) {
    const int32_t tx = core.bxt[i];
    // Positions at or left of tx give 0 and those from x2 - 8 on give 1000. With tx = 100 and x2 =
    // 308 the span is 200, so x = 150 gives 50 * 1000 / 200 = 250. A span of 0 becomes 1 to keep
    // the division defined.
    int64_t span = int64_t(core.bx2[i]) - tx - 8;
    if (span == 0) span = 1;
    const int64_t v = std::clamp<int64_t>((int64_t(x) - tx) * 1000 / span, 0, 1000);
    // The value is also published in core.sliderValue, where code handling the mouse message can
    // read it; slider_set_value does not touch that field.
    core.sliderValue = int32_t(v);
    slider_move_thumb(window, i, core.sliderValue);
}

}  // namespace

// BeginPaint clips to the invalid region, so u has to be invalidated first or the drawing would
// not show. draw runs before this returns, which lets callers capture locals by reference and
// change the table afterwards. Without a DC it is skipped, yet the cycle is still closed.
void paint_through_cycle(Hwnd window, const Rect& u, const std::function<void(Hdc)>& draw) {
    invalidate_rect(window, &u, false);
    PaintStruct ps;
    const Hdc dc = begin_paint(window, ps);
    if (dc) draw(dc);
    validate_rect(window, &u);
    end_paint(window, ps);
}

void fill_stock(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t stock) {
    fill_rect(dc, Rect{left, top, right, bottom}, get_stock_object(stock));
}

int32_t slider_thumb_x(int32_t tx, int32_t x2, int32_t value) {
    // The thumb centre stays 8 pixels inside both ends: with tx = 100 and x2 = 316, value 0 gives
    // 108, 500 gives 208 and 1000 gives 308. The product is formed in 64 bits.
    return int32_t(tx + 8 + (int64_t(x2) - tx - 16) * value / 1000);
}

int16_t buttons_init() {
    // The chain stops at the first block that cannot be had. The pointer columns for the text must
    // exist before the loop below fills their cells.
    bool ok = (core.bx1 = column<int16_t>("bx1")) && (core.bx2 = column<int16_t>("bx2")) && (core.by1 = column<int16_t>("by1")) &&
              (core.by2 = column<int16_t>("by2")) && (core.bret = column<int16_t>("bret")) &&
              (core.bsel = column<int16_t>("bsel")) && (core.bdwn = column<int16_t>("bdwn")) &&
              (core.btyp = column<int16_t>("btyp")) && (core.bxt = column<int16_t>("bxt")) && (core.bwnd = column<Hwnd>("bwnd")) &&
              (core.btxt1 = column<char*>("btxt1")) && (core.btxt2 = column<char*>("btxt2"));
    // Each text block is hung into its cells as soon as it exists, so buttons_free finds it.
    for (int line = 0; ok && line < 2; ++line) {
        const char* name = line == 0 ? "btxt1 txt" : "btxt2 txt";
        char* block = static_cast<char*>(mem_alloc(int64_t(kButtonTextSlot) * kMaxButtons, name));
        ok = block != nullptr;
        char** cells = line == 0 ? core.btxt1 : core.btxt2;
        // One block serves all rows of a line: row 3 starts at byte 60. Cell 0 is therefore also
        // the address of the whole block, which buttons_free relies on.
        if (ok)
            for (int i = 0; i < kMaxButtons; ++i) cells[i] = block + i * kButtonTextSlot;
    }
    ok = ok && (core.bbmp = column<Hbitmap>("bbmp"));
    if (ok) return 0;
    message_box(54);
    return 1;
}

void buttons_free() {
    // The text blocks go before their pointer columns, since cell 0 of each column holds the
    // block's address.
    if (core.btxt1 && core.btxt1[0]) mem_free(core.btxt1[0]);
    if (core.btxt2 && core.btxt2[0]) mem_free(core.btxt2[0]);
    free_column(core.bx1);
    free_column(core.bx2);
    free_column(core.by1);
    free_column(core.by2);
    free_column(core.bret);
    free_column(core.bsel);
    free_column(core.bdwn);
    free_column(core.btyp);
    free_column(core.bxt);
    free_column(core.bwnd);
    free_column(core.btxt1);
    free_column(core.btxt2);
    free_column(core.bbmp);
    core.buttonCount = 0;
}

// Closes the gaps in place and keeps the order of the remaining rows. With owners A, B, A, B,
// removing A moves row 1 to 0 and row 3 to 1 and leaves a count of 2. An index obtained earlier
// may then name another control. Bitmap handles are dropped from the table without being deleted.
int16_t buttons_remove_window(Hwnd window) {
    if (!table_ready()) return 0;
    int16_t kept = 0;
    for (int16_t i = 0; i < core.buttonCount; ++i) {
        if (core.bwnd[i] == window) continue;
        if (kept != i) {
            core.bx1[kept] = core.bx1[i];
            core.by1[kept] = core.by1[i];
            core.bx2[kept] = core.bx2[i];
            core.by2[kept] = core.by2[i];
            core.bret[kept] = core.bret[i];
            core.bsel[kept] = core.bsel[i];
            core.bdwn[kept] = core.bdwn[i];
            core.btyp[kept] = core.btyp[i];
            core.bxt[kept] = core.bxt[i];
            core.bwnd[kept] = core.bwnd[i];
            core.bbmp[kept] = core.bbmp[i];
            // The characters are copied, not the cell pointers: each cell must keep its fixed
            // place in the text block, or cell 0 would no longer be the address to free.
            std::memcpy(core.btxt1[kept], core.btxt1[i], kButtonTextSlot);
            std::memcpy(core.btxt2[kept], core.btxt2[i], kButtonTextSlot);
        }
        ++kept;
    }
    core.buttonCount = kept;
    return 0;
}

// A linear search in which the first match wins, so the ids within one window should differ: a
// second row with the same id is out of reach for calls that go by id.
int16_t button_find(Hwnd window, int16_t id) {
    for (int16_t i = 0; i < core.buttonCount; ++i)
        if (core.bwnd[i] == window && core.bret[i] == id) return i;
    return -1;
}

int16_t button_add(Hwnd window, int16_t id, int16_t left, int16_t top, int16_t right, int16_t bottom,
                   const char* text, Hbitmap bitmap) {
    if (append_entry(window, id, Rect{left, top, right, bottom}, kPushButton, text, bitmap) < 0) return 1;
    // Storing the unpressed state again serves to draw the new button at once.
    button_set_pressed(window, id, 0);
    return 0;
}

int16_t slider_add(Hwnd window, int16_t id, int16_t left, int16_t top, int16_t right, int16_t bottom,
                   const char* label, Hbitmap thumb, int32_t value) {
    const int16_t i = append_entry(window, id, Rect{left, top, right, bottom}, kSlider, label, thumb);
    if (i < 0) return 1;
    core.bsel[i] = int16_t(value);
    // This first drawing also measures the label and so sets the track start that mouse tracking
    // uses.
    slider_draw(window, id, value);
    return 0;
}

void buttons_draw_window(Hwnd window) {
    for (int16_t i = 0; i < core.buttonCount; ++i) {
        if (core.bwnd[i] != window) continue;
        // Each control is drawn from its stored state: a slider at the value in core.bsel, a push
        // button as core.bdwn says. Writing the same state back changes nothing.
        if (core.btyp[i] == kSlider) slider_draw(window, core.bret[i], core.bsel[i]);
        else button_set_pressed(window, core.bret[i], core.bdwn[i]);
    }
}

void button_draw(Hwnd window, int16_t index) {
    if (index < 0 || index >= core.buttonCount || window == 0) return;
    const int32_t x1 = core.bx1[index], y1 = core.by1[index], x2 = core.bx2[index], y2 = core.by2[index];
    // The outline runs through x2 and y2 themselves, while a rectangle excludes its right and
    // bottom edge, hence the + 1.
    Rect u{x1, y1 - 1, x2 + 1, y2 + 1};
    if (is_operation_button(core.bret[index])) {
        // A strip button scrolled out of view is not drawn, and one partly in view has its paint
        // area cut. With a visible left edge of 120, a button from 100 to 140 is still drawn in
        // full, but what lies left of 120 is clipped away.
        if (x2 + 1 < core.stripVisibleLeft || x1 > core.stripVisibleRight) return;
        u.left = std::max<int32_t>(u.left, core.stripVisibleLeft);
        u.right = std::min<int32_t>(u.right, core.stripVisibleRight);
    }
    paint_through_cycle(window, u, [&](Hdc dc) { draw_push_button(dc, index); });
}

void button_set_pressed(Hwnd window, int16_t id, int16_t pressed) {
    const int16_t i = button_find(window, id);
    if (i >= 0) set_pressed_at(window, i, pressed);
}

void button_redraw(Hwnd window, int16_t id) {
    const int16_t i = button_find(window, id);
    if (i >= 0) button_draw(window, i);
}

void slider_draw(Hwnd window, int16_t id, int32_t value) {
    if (window == 0) return;
    const int16_t i = button_find(window, id);
    if (i < 0) return;
    core.bsel[i] = int16_t(value);
    const Rect u{core.bx1[i], core.by1[i] - 1, core.bx2[i] + 1, core.by2[i] + 1};
    paint_through_cycle(window, u, [&](Hdc dc) { draw_slider(dc, i, value); });
}

// Repaints the thumb and the bit of track beneath it, leaving label and frame alone. It works from
// core.bxt, so the slider must have been drawn before.
void slider_move_thumb(Hwnd window, int16_t index, int32_t value) {
    if (index < 0 || index >= core.buttonCount || window == 0) return;
    const int32_t y1 = core.by1[index], x2 = core.bx2[index], y2 = core.by2[index], tx = core.bxt[index];
    const Rect u{tx + 1, y1 + 1, x2 - 1, y2 - 1};
    paint_through_cycle(window, u, [&](Hdc dc) {
        set_bk_color(dc, kSliderTextBack);
        // core.bsel still holds the old value here, which tells where the thumb to be wiped
        // stands. The strip from xo - 5 to xo + 5 gets its background, track and two track edges
        // back before the thumb is copied to its new place.
        const int32_t xo = slider_thumb_x(tx, x2, core.bsel[index]);
        fill_stock(dc, xo - 5, y1, xo + 5, y2, GRAY_BRUSH);
        fill_stock(dc, xo - 5, y1 + 6, xo + 5, y2 - 8, DKGRAY_BRUSH);
        lines(dc, rgb(0, 0, 0), {{xo - 5, y1 + 6}, {xo + 5, y1 + 6}});
        lines(dc, kPushTextBack, {{xo - 5, y2 - 8}, {xo + 5, y2 - 8}});
        if (core.bbmp[index] != 0)
            copy_bitmap_centred(dc, core.bbmp[index], slider_thumb_x(tx, x2, value), y1 + (y2 - y1) / 2);
    });
    // Stored after the painting, because the drawing above finds the old thumb through this field.
    core.bsel[index] = int16_t(value);
}

int16_t buttons_track_mouse(Hwnd window, int32_t x, int32_t y, int16_t phase) {
    int16_t hit = -1;
    for (int16_t i = 0; i < core.buttonCount; ++i) {
        if (core.bwnd[i] != window) continue;
        bool inside = core.bx1[i] <= x && x <= core.bx2[i] && core.by1[i] <= y && y <= core.by2[i];
        // Strip buttons scrolled out of view keep their coordinates in the table, so without this
        // test they could be hit beneath whatever is shown there.
        const bool offStrip = x < core.stripVisibleLeft || x > core.stripVisibleRight;
        if (window == core.mainWindow && is_operation_button(core.bret[i]) && offStrip) inside = false;
        const bool slider = core.btyp[i] == kSlider;
        // A held slider follows the pointer even outside its rectangle, and its id is then the
        // answer unless a later control is hit too.
        if (slider && core.bdwn[i] && phase == 1) inside = true;
        if (inside) {
            hit = core.bret[i];
            if (phase == 0) {
                if (slider) {
                    slider_from_pointer(window, i, x);
                    core.bdwn[i] = 1;
                } else {
                    set_pressed_at(window, i, 1);
                    // Armed means the press began on this button. Dragging off draws it up but
                    // keeps it armed, so coming back presses it again; a button that was not armed
                    // ignores a pointer dragged onto it.
                    core.bsel[i] = 1;
                }
            } else if (phase == 1) {
                if (slider) {
                    if (core.bdwn[i]) slider_from_pointer(window, i, x);
                } else if (core.bsel[i] && !core.bdwn[i]) {
                    set_pressed_at(window, i, 1);
                }
            } else if (phase == 2) {
                if (slider) {
                    if (core.bdwn[i]) {
                        slider_from_pointer(window, i, x);
                        core.bdwn[i] = 0;
                    }
                } else {
                    if (core.bsel[i]) set_pressed_at(window, i, 0);
                    core.bsel[i] = 0;
                }
            }
        } else if (phase == 1) {
            if (!slider && core.bsel[i] && core.bdwn[i]) set_pressed_at(window, i, 0);
        } else if (phase == 2) {
            if (slider) {
                // Released outside its rectangle, a slider keeps the value of the last move and is
                // just let go.
                core.bdwn[i] = 0;
            } else if (core.bsel[i]) {
                if (core.bdwn[i]) set_pressed_at(window, i, 0);
                core.bsel[i] = 0;
            }
        }
    }
    return hit;
}

int16_t button_set_bitmap(Hwnd window, int16_t id, Hbitmap bitmap) {
    const int16_t i = button_find(window, id);
    if (i >= 0) {
        core.bbmp[i] = bitmap;
        // The redraw takes the armed flag as the pressed state, so a push button held by the mouse
        // stays down when its picture changes.
        set_pressed_at(window, i, core.bsel[i]);
    }
    return 0;
}

int16_t button_move(Hwnd window, int16_t id, int16_t left, int16_t top) {
    const int16_t i = button_find(window, id);
    if (i < 0) return 0;
    // Right and bottom go first, as the shift is measured from the old left and top: moving 10..50
    // to left = 30 makes the right edge 50 + 20 = 70. Nothing is repainted, and a slider needs
    // slider_draw afterwards to renew its track start.
    core.bx2[i] = int16_t(core.bx2[i] + (left - core.bx1[i]));
    core.by2[i] = int16_t(core.by2[i] + (top - core.by1[i]));
    core.bx1[i] = left;
    core.by1[i] = top;
    return 0;
}

int16_t button_set_rect(Hwnd window, int16_t id, int16_t left, int16_t top, int16_t right, int16_t bottom,
                        int16_t value) {
    const int16_t i = button_find(window, id);
    if (i < 0) return 0;
    core.bx1[i] = left;
    core.by1[i] = top;
    core.bx2[i] = right;
    core.by2[i] = bottom;
    // value lands in core.bsel, so it is the position of a slider but the armed flag of a push
    // button. It shows at the next drawing.
    core.bsel[i] = value;
    return 0;
}

int16_t slider_set_value(Hwnd window, int16_t id, int32_t value) {
    const int16_t i = button_find(window, id);
    if (i >= 0) slider_move_thumb(window, i, value);
    return 0;
}
