/*
 * Takes a view from its image to the screen in two stages. render_window draws the image into
 * display.viewDib, and view_paint turns that into a device bitmap, keeps it in display.ddbmp for
 * the view, blits it and frees the DIB. Later redraws come from the kept bitmap alone, and
 * view_rerender_rect refreshes a band of it. The DIB, the display palette and its index header are
 * single objects shared by all views, so a rendered picture has to be painted before another view
 * is rendered. The film window takes its own path through the hooks.
 */
#include "display/paint.h"

#include <cstring>
#include <vector>

#include "core/hooks.h"
#include "core/image.h"
#include "display/render.h"
#include "display/state.h"
#include "display/views.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/window.h"

namespace {
using namespace plat;

// The test against 0 keeps a null window from matching when there is no film window.
bool is_film_window(Hwnd window) {
    const Hwnd film = hooks.filmWindow();
    return film != 0 && window == film;
}

// Every mode but RGB 24-bit and RGB 16-bit shows through a logical palette.
bool palette_mode() { return display.displayMode != 0 && display.displayMode != 6; }

// Colour-table entries: colours used, or for 1, 4 and 8 bits the full table when that is 0.
int64_t table_entries(const DibHeader& h) {
    // An 8-bit DIB with colors_used 0 has 256 entries, a 24-bit one has none.
    if (h.colors_used != 0) return h.colors_used;
    return h.bit_count <= 8 ? int64_t(1) << h.bit_count : 0;
}

// The palette and the index header are made as a pair from one DIB, so they go together. Both
// handles are zeroed, which makes a second call harmless. The palette must no longer be selected
// in a device context here; dib_source_done sees to that after each paint.
void drop_display_palette() {
    if (display.displayPalette) delete_object(display.displayPalette);
    display.displayPalette = 0;
    if (display.displayIndexHeader) vmem_free(display.displayIndexHeader);
    display.displayIndexHeader = 0;
}

void free_view_dib() {
    if (!display.viewDib) return;
    // The painting methods leave the DIB locked after reading it, and this unlock ends that before
    // the block is freed.
    vmem_unlock(display.viewDib);
    vmem_free(display.viewDib);
    display.viewDib = 0;
}

// The locked DIB as set_dib_bits takes it: its own header and colours, or in the palette modes
// the index header over the display palette, which is selected into the paint context meanwhile.
struct DibSource {
    // The pointers reach into locked blocks and hold only until dib_source_done and free_view_dib.
    // previous has meaning only while palette is true.
    DibHeader header;
    const uint8_t* info = nullptr;
    size_t infoSize = 0;
    int32_t usage = DIB_RGB_COLORS;
    const uint8_t* bits = nullptr;
    int64_t stride = 0;
    bool palette = false;
    Hpalette previous = 0;
};

// False after telling the user why the picture cannot be shown.
bool dib_source(Hwnd window, Hdc dc, const uint8_t* dib, DibSource& s) {
    dib_read_header(dib, kDibHeaderBytes, &s.header);
    s.stride = dib_stride(s.header.width, s.header.bit_count);
    // The pixels follow the header and its table of four-byte entries: a 40-byte header with 256
    // colours puts them at 40 + 1024 = 1064.
    s.bits = dib + s.header.size + 4 * table_entries(s.header);
    if (!palette_mode()) {
        s.info = dib;
        s.infoSize = size_t(s.header.size + 4 * table_entries(s.header));
        return true;
    }
    // The handles are about to be overwritten, so the old objects have to be released first.
    drop_display_palette();
    display.displayPalette = palette_create_from_dib(dib);
    if (!display.displayPalette) {
        message_box(window, "Can't create palette", "Error", MB_OK | MB_ICONSTOP);
        return false;
    }
    s.palette = true;
    // The palette must be selected and realized before set_dib_bits runs, because DIB_PAL_COLORS
    // entries are looked up in the palette the device context holds at that moment.
    s.previous = select_palette(dc, display.displayPalette, false);
    realize_palette(dc);
    display.displayIndexHeader = dib_palette_index_header(dib);
    if (!display.displayIndexHeader) {
        message_box(window, "Can't create Indexed color table", "Error", MB_OK | MB_ICONSTOP);
        // The caller skips dib_source_done when this answers false, so the previous palette is put
        // back here.
        select_palette(dc, s.previous, false);
        return false;
    }
    s.info = static_cast<const uint8_t*>(vmem_lock(display.displayIndexHeader));
    // Table entries are two-byte palette indices here, not four-byte colours, so 256 of them take
    // 512 bytes after the header.
    s.infoSize = size_t(s.header.size + 2 * table_entries(s.header));
    s.usage = DIB_PAL_COLORS;
    return true;
}

// Undoes the selection and the lock only; the palette and the index header stay in display until
// the next drop_display_palette.
void dib_source_done(Hdc dc, const DibSource& s) {
    if (!s.palette) return;
    select_palette(dc, s.previous, false);
    vmem_unlock(display.displayIndexHeader);
}

// Blits a view's cached bitmap at (x, y) in the given size.
void blit_cache(Hdc dc, Hbitmap bitmap, int32_t x, int32_t y, int32_t width, int32_t height) {
    const Hdc memory = create_compatible_dc(dc);
    const Hgdiobj old = select_object(memory, bitmap);
    bit_blt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory context before that is deleted; it belongs to the view
    // and is used again.
    select_object(memory, old);
    delete_dc(memory);
}
}  // namespace

int16_t render_window(Hwnd window) {
    if (is_film_window(window)) {
        drop_display_palette();
        hooks.filmRenderStrip();
        return 1;
    }
    const int32_t v = view_find(window);
    if (v < 0) return 0;
    // A reference, so zeroing it below empties the view's slot. If rendering then fails,
    // view_repaint_from_cache finds no bitmap and does not show the old picture.
    Hbitmap& cached = display.ddbmp[size_t(v)];
    if (cached) delete_object(cached);
    cached = 0;
    drop_display_palette();
    const Rect client = get_client_rect(window);
    // Rows 0 to client.bottom are asked for, both included: one more than the client height.
    display.viewDib = render_image_dib(display.viewimgs[size_t(v)], window, display.viewDib, display.displayMode, 0,
                                       client.bottom);
    return display.viewDib != 0 ? 1 : 0;
}

void view_paint(Hwnd window) {
    if (is_film_window(window)) {
        hooks.filmPaint();
        return;
    }
    const int32_t v = view_find(window);
    if (v < 0) return;
    // begin_paint clips drawing to the invalid region, so the whole window is invalidated to let
    // the full picture through.
    invalidate_rect(window, nullptr, false);
    PaintStruct ps;
    const Hdc dc = begin_paint(window, ps);
    if (!display.viewDib) {
        // The paint is closed even with nothing to draw; that validates the window, which would
        // otherwise go on receiving paint messages.
        end_paint(window, ps);
        return;
    }
    const uint8_t* dib = static_cast<const uint8_t*>(vmem_lock(display.viewDib));
    DibSource s;
    if (dib && dib_source(window, dc, dib, s)) {
        // A DIB stored top row first has a negative height, while the bitmap needs the plain row
        // count.
        const int32_t height = s.header.height < 0 ? -s.header.height : s.header.height;
        const Hbitmap bitmap = create_compatible_bitmap(dc, s.header.width, height);
        display.ddbmp[size_t(v)] = bitmap;
        set_dib_bits(dc, bitmap, 0, uint32_t(height), s.bits, size_t(s.stride * height), s.info, s.infoSize, s.usage);
        blit_cache(dc, bitmap, 0, 0, s.header.width, height);
        dib_source_done(dc, s);
    }
    // Once the picture is in the bitmap the DIB is not needed. Another view_paint without a new
    // render finds no DIB and draws nothing.
    free_view_dib();
    end_paint(window, ps);
    hooks.perspectiveViewRepainted(v);
}

// Answers 1 only when the window is not a view; a view with no kept bitmap is validated undrawn
// and still gives 0.
int16_t view_repaint_from_cache(Hwnd window) {
    if (is_film_window(window)) {
        hooks.filmPaint();
        return 0;
    }
    const int32_t v = view_find(window);
    if (v < 0) return 1;
    const Rect client = get_client_rect(window);
    invalidate_rect(window, nullptr, false);
    PaintStruct ps;
    const Hdc dc = begin_paint(window, ps);
    if (display.ddbmp[size_t(v)])
        blit_cache(dc, display.ddbmp[size_t(v)], client.left, client.top, client.width() + 1, client.height() + 1);
    end_paint(window, ps);
    return 0;
}

// The column limits are ignored: the band is rendered over the full width. Rows y1 to y2 are both
// included.
int16_t view_rerender_rect(int32_t v, int32_t, int32_t y1, int32_t, int32_t y2) {
    if (v < 0 || v >= display.viewCount || !display.viewimgs[size_t(v)]) return 1;
    const Hwnd window = display.viewWnds[size_t(v)];
    const Rect client = get_client_rect(window);
    // With a client of 0..99, rows -5..120 become 0..99, while 150..160 becomes 150..99 and ends
    // at the test below.
    if (y1 < client.top) y1 = client.top;
    if (y2 > client.bottom) y2 = client.bottom;
    // A band wholly outside the window has nothing to render.
    if (y1 > y2) return 0;
    const int32_t bottom = client.bottom;

    drop_display_palette();
    display.viewDib =
        render_image_dib(display.viewimgs[size_t(v)], window, display.viewDib, display.displayMode, y1, y2);
    if (!display.viewDib) return 1;

    invalidate_rect(window, nullptr, false);
    PaintStruct ps;
    const Hdc dc = begin_paint(window, ps);
    const uint8_t* dib = static_cast<const uint8_t*>(vmem_lock(display.viewDib));
    DibSource s;
    if (dib && dib_source(window, dc, dib, s)) {
        const Hbitmap cached = display.ddbmp[size_t(v)];
        const int32_t scans = y2 - y1 + 1;
        if (cached) {
            // The start scan counts from the bottom of the bitmap. With bottom 99, rows 20..29
            // start at scan 70 and cover 10 scans, so only that band of the kept bitmap changes.
            set_dib_bits(dc, cached, uint32_t(bottom - y2), uint32_t(scans), s.bits, size_t(s.stride * scans), s.info,
                         s.infoSize, s.usage);
            const int32_t height = s.header.height < 0 ? -s.header.height : s.header.height;
            // The whole bitmap is drawn again, not just the band, since the whole window was
            // invalidated.
            blit_cache(dc, cached, 0, 0, s.header.width, height);
        }
        dib_source_done(dc, s);
    }
    free_view_dib();
    end_paint(window, ps);
    hooks.perspectiveViewRepainted(v);
    return 0;
}

Hpalette palette_create_from_dib(const uint8_t* dib) {
    DibHeader h;
    if (!dib || !dib_read_header(dib, kDibHeaderBytes, &h)) return 0;
    int64_t n = table_entries(h);
    std::vector<PaletteEntry> entries;
    if (n > 0) {
        if (n > 256) n = 256;  // no display mode has more
        // Table entries are stored blue, green, red and a spare byte, while a palette entry takes
        // red first.
        const uint8_t* table = dib + h.size;
        for (int64_t i = 0; i < n; ++i)
            entries.push_back({table[4 * i + 2], table[4 * i + 1], table[4 * i], 0});
    } else {
        // A DIB without a colour table borrows the 256 palette colours of the image in view 0;
        // with no image there the answer is 0.
        const Image* shown = display.viewCount > 0 ? display.viewimgs[0] : nullptr;
        if (!shown) return 0;
        for (int i = 0; i < 256; ++i)
            entries.push_back({shown->paletteRed[size_t(i)], shown->paletteGreen[size_t(i)], shown->paletteBlue[size_t(i)], 0});
    }
    return create_palette(entries.data(), int32_t(entries.size()));
}

// Copies the header and replaces its colours with the identity table 0, 1, 2 and so on, so that
// pixel value i means palette entry i. The caller gets the block unlocked and must free it with
// vmem_free; a DIB with no table gives 0.
MemHandle dib_palette_index_header(const uint8_t* dib) {
    DibHeader h;
    if (!dib || !dib_read_header(dib, kDibHeaderBytes, &h)) return 0;
    const int64_t n = table_entries(h);
    if (n <= 0) return 0;
    const int64_t size = int64_t(h.size) + 2 * n;
    const MemHandle block = vmem_alloc(size, "dibIndex");
    if (!block) return 0;
    auto* out = static_cast<uint8_t*>(vmem_lock(block));
    // Clearing first leaves zeros in any part of a longer header beyond the kDibHeaderBytes copied
    // next.
    std::memset(out, 0, size_t(size));
    std::memcpy(out, dib, kDibHeaderBytes);
    for (int64_t i = 0; i < n; ++i) {
        // Each index is written low byte first: 5 becomes the bytes 5, 0.
        out[h.size + 2 * i] = uint8_t(i & 0xFF);
        out[h.size + 2 * i + 1] = uint8_t(i >> 8);
    }
    vmem_unlock(block);
    return block;
}

int16_t render_free_buffers() {
    free_view_dib();
    drop_display_palette();
    display.rdith = static_cast<int16_t*>(mem_free_named(display.rdith, "rdith"));
    display.gdith = static_cast<int16_t*>(mem_free_named(display.gdith, "gdith"));
    display.bdith = static_cast<int16_t*>(mem_free_named(display.bdith, "bdith"));
    // The width is reset along with the three dither rows, whose pointers have just been given up.
    display.ditherRowWidth = 0;
    hooks.filmFreeRender();
    return 0;
}

int16_t window_fill_background(Hwnd window, int16_t red, int16_t, int16_t) {
    invalidate_rect(window, nullptr, false);
    PaintStruct ps;
    const Hdc dc = begin_paint(window, ps);
    // Only red decides: 60 and above gives grey, 59 black. Stock brushes belong to the system, so
    // nothing is deleted afterwards.
    const Hbrush brush = get_stock_object(red >= 60 ? GRAY_BRUSH : BLACK_BRUSH);
    fill_rect(dc, get_client_rect(window), brush);
    end_paint(window, ps);
    return 0;
}
