#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/state.h"
#include "display/render.h"
#include "display/render_tables.h"
#include "display/state.h"
#include "platform/gdi.h"
#include "platform/headless/test_api.h"
#include "platform/window.h"

namespace hl = plat::headless;

namespace {

using Bytes = std::vector<uint8_t>;

struct Dib {
    plat::DibHeader header;
    Bytes table;
    std::vector<Bytes> scans;  // the used bytes of each scan line stored, from the start of the bits
    int64_t blockSize = 0;
};

// Reads the DIB back; `used` bytes of each of its scan lines (padding is not written).
Dib read_dib(MemHandle handle, int64_t used) {
    Dib d;
    const auto* p = static_cast<const uint8_t*>(vmem_lock(handle));
    if (!p) return d;
    plat::dib_read_header(p, 40, &d.header);
    const int64_t stride = plat::dib_stride(d.header.width, d.header.bit_count);
    d.table.assign(p + 40, p + 40 + d.header.colors_used * 4);
    const uint8_t* bits = p + 40 + d.table.size();
    for (int32_t s = 0; s < d.header.height; ++s) d.scans.emplace_back(bits + s * stride, bits + s * stride + used);
    for (const MemPlace& m : memTable)
        if (m.handle == handle) d.blockSize = m.size - 4;
    vmem_unlock(handle);
    return d;
}

Image* make_image(int32_t w, int32_t h, const std::function<std::array<uint8_t, 4>(int32_t, int32_t)>& colour) {
    Image* image = alloc_image(w, h, "test");
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const auto c = colour(x, y);
            std::copy(c.begin(), c.end(), image->pixels + (int64_t(y) * w + x) * 4);
        }
    image->hasAlpha = 1;
    unlock_image(image);
    return image;
}

// Three columns (odd, for the 4-bit packing), two rows: greys, strong colours, black and white;
// alpha differs from every colour so an alpha view cannot pass by accident.
Image* gradient() {
    static const uint8_t px[2][3][4] = {{{100, 100, 100, 255}, {200, 50, 30, 128}, {255, 255, 255, 0}},
                                        {{0, 0, 0, 7}, {60, 120, 180, 200}, {250, 10, 128, 90}}};
    return make_image(3, 2, [](int32_t x, int32_t y) {
        const uint8_t* p = px[y][x];
        return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
    });
}

int64_t used_bytes(int16_t mode, int32_t width) {
    const int bits[] = {24, 8, 8, 4, 4, 1, 24, 8};
    return (int64_t(bits[mode]) * width + 7) / 8;
}

int64_t TESTPROC(plat::Hwnd h, uint32_t m, uint64_t w, int64_t l);
std::function<void()> onNested;
constexpr uint32_t kNested = plat::WM_USER + 7;

int64_t TESTPROC(plat::Hwnd h, uint32_t m, uint64_t w, int64_t l) {
    if (m == kNested && onNested) onNested();
    return plat::def_window_proc(h, m, w, l);
}

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
        plat::WindowClass c;
        c.name = "renderTestClass";
        c.proc = TESTPROC;
        ASSERT_NE(plat::register_class(c), 0u);
        onNested = nullptr;
    }
    void TearDown() override {
        for (Image* image : images) free_image(image);
        onNested = nullptr;
        app_state_reset();
        hl::stop();
    }
    Image* keep(Image* image) {
        images.push_back(image);
        return image;
    }
    // A window of this client size, listed as view 0 of the given type when `view` is set.
    plat::Hwnd window(int32_t clientWidth, int32_t clientHeight, bool view = false, int16_t type = 0) {
        const plat::Hwnd w = plat::create_window("renderTestClass", "", plat::WS_POPUP, 0, 0, clientWidth, clientHeight, 0);
        const plat::Rect r = plat::get_client_rect(w);
        EXPECT_EQ(r.right, clientWidth);
        EXPECT_EQ(r.bottom, clientHeight);
        if (view) {
            display.viewWnds.push_back(w);
            display.viewimgs.push_back(nullptr);
            display.vtype.push_back(type);
            display.vzoom.push_back(0);
            display.viewCount = int32_t(display.viewWnds.size());
        }
        return w;
    }
    Dib render(Image* image, plat::Hwnd w, int16_t mode, int32_t first, int32_t last, int32_t usedWidth) {
        const MemHandle h = render_image_dib(image, w, 0, mode, first, last);
        EXPECT_NE(h, 0u);
        Dib d = read_dib(h, used_bytes(mode, usedWidth));
        vmem_free(h);
        return d;
    }
    std::vector<Image*> images;
};

struct ModeCase {
    int16_t mode;
    Bytes scan0, scan1;  // bottom scan line (image row 1, rightwards), then row 0 (leftwards)
};

// Worked out by hand from the diffusion rules: the errors of scan line 0 flow into scan line 1,
// which runs right to left in the serpentine modes.
const ModeCase kImageCases[] = {
    {0, {0, 0, 0, 180, 120, 60, 128, 10, 250}, {100, 100, 100, 30, 50, 200, 255, 255, 255}},
    // (60, 120, 180) is cube 32 + 12 + 2 = 46 (42, 109, 170); its error lifts (250, 10, 128) to
    // (255, 15, 133) = 193. White takes the grey path, 254; the carry (9, 9, 9) reaches (200, 50, 30).
    {1, {0, 46, 193}, {77, 168, 254}},
    {2, {0, 114, 119}, {99, 93, 255}},
    // Odd width: the last column is stored in both directions, its low nibble 0.
    {3, {0x06, 0xD0}, {0x89, 0xF0}},
    {4, {0x07, 0x70}, {0x65, 0xF0}},
    {5, {0x20}, {0x60}},
    // The carry of the last pixel of scan line 0 (-4, 2, -4) reaches the first of scan line 1.
    {6, {0, 0, 0, 180, 120, 60, 128, 10, 251}, {98, 101, 98, 29, 50, 201, 255, 255, 251}},
    // Grey 114 shows as index 28 (113); the error is taken from the grey before diffusion.
    {7, {0, 28, 29}, {24, 23, 63}},
};

const ModeCase kAlphaCases[] = {
    {0, {7, 7, 7, 200, 200, 200, 90, 90, 90}, {255, 255, 255, 128, 128, 128, 0, 0, 0}},
    {1, {0, 248, 235}, {254, 239, 0}},
    {2, {7, 200, 90}, {255, 128, 0}},
    {3, {0x07, 0x80}, {0xF8, 0x00}},
    {4, {0x0C, 0x50}, {0xF8, 0x00}},
    {5, {0x40}, {0x80}},
    {6, {7, 7, 7, 203, 201, 203, 89, 89, 89}, {255, 255, 255, 127, 127, 127, 1, 1, 1}},
    {7, {1, 50, 22}, {63, 31, 0}},
};

TEST_F(Render, EachModeOnTheGradient) {
    // Guards the pixel work of every mode: order, carries, packing and the header.
    Image* image = keep(gradient());
    const struct {
        uint16_t bits;
        uint32_t colours;
    } kinds[] = {{24, 0}, {8, 256}, {8, 256}, {4, 16}, {4, 16}, {1, 2}, {24, 0}, {8, 64}};
    for (const ModeCase& c : kImageCases) {
        SCOPED_TRACE(c.mode);
        const Dib d = render(image, 0, c.mode, 0, 1, 3);
        EXPECT_EQ(d.header.width, 3);
        EXPECT_EQ(d.header.height, 2);
        EXPECT_EQ(d.header.bit_count, kinds[c.mode].bits);
        EXPECT_EQ(d.header.colors_used, kinds[c.mode].colours);
        EXPECT_EQ(d.header.colors_important, kinds[c.mode].colours);
        EXPECT_EQ(d.header.x_pels_per_meter, 1000);
        EXPECT_EQ(d.header.y_pels_per_meter, 1000);
        const int64_t stride = plat::dib_stride(3, d.header.bit_count);
        EXPECT_EQ(d.header.size_image, uint32_t(stride * 2));
        EXPECT_EQ(d.blockSize, 40 + 4 * int64_t(d.header.colors_used) + stride * 2);
        ASSERT_EQ(d.scans.size(), 2u);
        EXPECT_EQ(d.scans[0], c.scan0);
        EXPECT_EQ(d.scans[1], c.scan1);
    }
}

TEST_F(Render, AlphaViewShowsTheAlphaByteInEveryMode) {
    // Guards the alpha view: every mode reads the alpha byte, with its own diffusion.
    Image* image = keep(gradient());
    const plat::Hwnd w = window(2, 1, true, 1);  // W = 3, H = 2: the image's own size
    for (const ModeCase& c : kAlphaCases) {
        SCOPED_TRACE(c.mode);
        const Dib d = render(image, w, c.mode, 0, 1, 3);
        ASSERT_EQ(d.scans.size(), 2u);
        EXPECT_EQ(d.scans[0], c.scan0);
        EXPECT_EQ(d.scans[1], c.scan1);
    }
    // An image view of the same window shows the colours.
    display.vtype[0] = 0;
    EXPECT_EQ(render(image, w, 2, 0, 1, 3).scans[0], kImageCases[2].scan0);
    // An image without alpha shows all white in an alpha view.
    display.vtype[0] = 1;
    image->hasAlpha = 0;
    EXPECT_EQ(render(image, w, 2, 0, 1, 3).scans[1], (Bytes{255, 255, 255}));
}

TEST_F(Render, ColourTables) {
    // Guards the tables that come with each mode's indices.
    Image* image = keep(gradient());
    auto entry = [&](int16_t mode, int i) {
        const Dib d = render(image, 0, mode, 0, 1, 3);
        return Bytes(d.table.begin() + i * 4, d.table.begin() + i * 4 + 4);
    };
    EXPECT_EQ(entry(1, 46), (Bytes{170, 109, 42, 0}));  // blue, green, red, 0
    EXPECT_EQ(entry(1, 254), (Bytes{246, 246, 246, 0}));
    EXPECT_EQ(entry(2, 77), (Bytes{77, 77, 77, 0}));
    EXPECT_EQ(entry(3, 7), (Bytes{191, 191, 191, 0}));  // one below the palette ...
    EXPECT_EQ(entry(3, 9), (Bytes{0, 0, 254, 0}));      // ... 0 staying 0
    EXPECT_EQ(entry(4, 15), (Bytes{255, 255, 255, 0}));
    EXPECT_EQ(entry(5, 1), (Bytes{255, 255, 255, 0}));
    EXPECT_EQ(entry(7, 15), (Bytes{60, 60, 60, 0}));
    EXPECT_EQ(entry(7, 16), (Bytes{65, 65, 65, 0}));
    EXPECT_EQ(entry(7, 63), (Bytes{255, 255, 255, 0}));
}

TEST_F(Render, DefaultPaletteAndTables) {
    // Guards the palette and index tables that the render and the reduction share.
    uint8_t r[256], g[256], b[256];
    EXPECT_EQ(palette_fill_default(r, g, b), 0);
    const struct {
        int index, r, g, b;
    } entries[] = {{0, 0, 0, 0}, {37, 42, 36, 85}, {223, 255, 255, 255}, {225, 8, 8, 8}, {229, 41, 41, 41}, {255, 255, 255, 255}};
    for (const auto& e : entries) {
        EXPECT_EQ(r[e.index], e.r) << e.index;
        EXPECT_EQ(g[e.index], e.g) << e.index;
        EXPECT_EQ(b[e.index], e.b) << e.index;
    }
    // The thresholds are not the levels' midpoints.
    EXPECT_EQ(cubeIndexRed[24], 0);
    EXPECT_EQ(cubeIndexRed[25], 32);
    EXPECT_EQ(cubeIndexRed[237], 192);
    EXPECT_EQ(cubeIndexGreen[20], 0);
    EXPECT_EQ(cubeIndexGreen[239], 28);
    EXPECT_EQ(cubeIndexBlue[222], 2);
    EXPECT_EQ(cubeIndexBlue[223], 3);
    EXPECT_EQ(luma(255, 255, 255), 255);
    // The worked-out greys of a row are the tables' for every value of every channel.
    std::vector<uint8_t> row(256 * 3 * 4, 0), greys(256 * 3);
    for (int v = 0; v < 256; ++v)
        for (int c = 0; c < 3; ++c) row[size_t((c * 256 + v) * 4 + c)] = uint8_t(v);
    luma_of_row(row.data(), 0, 256 * 3, greys.data());
    for (int i = 0; i < 256 * 3; ++i)
        ASSERT_EQ(greys[size_t(i)], luma(row[size_t(i * 4)], row[size_t(i * 4 + 1)], row[size_t(i * 4 + 2)])) << i;
    // The last cells of the 16-colour index, so a short table cannot pass.
    EXPECT_EQ(color16Index[511], 15);
    EXPECT_EQ(color16Index[64 * 7 + 8 * 3 + 3], 8);
    EXPECT_EQ(color16Index[64 * 6 + 8 * 6 + 7], 15);
    EXPECT_EQ(color16Index[64 * 3 + 8 * 7 + 7], 14);
}

TEST_F(Render, GreyPathsOfMode1) {
    // Guards the grey test and n of mode 1 on undiffused first pixels.
    const struct {
        uint8_t v;
        uint8_t index;
    } cases[] = {{100, 236}, {20, 0}, {255, 254}, {0, 0}};
    for (const auto& c : cases) {
        Image* image = keep(make_image(1, 1, [&](int32_t, int32_t) { return std::array<uint8_t, 4>{c.v, c.v, c.v, 255}; }));
        EXPECT_EQ(render(image, 0, 1, 0, 0, 1).scans[0], Bytes{c.index}) << int(c.v);
    }
}

TEST_F(Render, BlackAndWhiteStoresEveryByteOnce) {
    // Guards the 1-bit collector: a full byte at a line's end is not stored again as 0, and a
    // partial byte is stored, in both directions.
    for (int32_t w : {8, 9, 16, 3}) {
        Image* image = keep(make_image(w, 2, [](int32_t, int32_t) { return std::array<uint8_t, 4>{255, 255, 255, 255}; }));
        Bytes full(size_t(w / 8), 0xFF);
        if (w % 8) full.push_back(uint8_t(0xFF00 >> (w % 8)));
        const Dib d = render(image, 0, 5, 0, 1, w);
        EXPECT_EQ(d.scans[0], full) << w;
        EXPECT_EQ(d.scans[1], full) << w;
    }
}

TEST_F(Render, BandRendersItsScanLinesFromTheStart) {
    // Guards a band: rows 10..20 of a client 100 high are scan lines 80..90, stored first, with
    // error rows from zero.
    Image* image = keep(make_image(4, 101, [](int32_t x, int32_t y) {
        return std::array<uint8_t, 4>{uint8_t(y), uint8_t(100 + x), uint8_t(y), 255};
    }));
    const plat::Hwnd w = window(3, 100);
    std::string title;
    int32_t total = 0;
    onNested = [&] {
        title = core.progressTitles[0];
        total = core.progressTotals[0];
    };
    plat::post_message(w, kNested, 0, 0);
    const Dib band = render(image, w, 0, 10, 20, 4);
    EXPECT_EQ(band.header.height, 101);
    EXPECT_EQ(band.blockSize, 40 + plat::dib_stride(4, 24) * 101);
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(band.scans[size_t(k)][2], 20 - k) << k;  // red of image row 20 - k
    EXPECT_EQ(title, "Render");
    EXPECT_EQ(total, 11);

    // A band of a flat picture in mode 4 starts like a full render's first scan line (both even).
    Image* flat = keep(make_image(4, 101, [](int32_t, int32_t) { return std::array<uint8_t, 4>{90, 90, 90, 255}; }));
    const Dib full = render(flat, w, 4, 0, 100, 4);
    const Dib part = render(flat, w, 4, 10, 20, 4);
    EXPECT_EQ(part.scans[0], full.scans[0]);
    EXPECT_EQ(part.scans[1], full.scans[1]);
}

TEST_F(Render, ARenderOnAReusedBlockHoldsNoBytesOfItsLastUse) {
    // Guards the padding after each line (1001 pixels of 3 bytes) and the lines after a band's
    // showing what a freed block handed back for the DIB held before.
    Image* image = keep(make_image(1001, 400, [](int32_t x, int32_t y) {
        return std::array<uint8_t, 4>{uint8_t(x), uint8_t(y), uint8_t(x + y), 255};
    }));
    const plat::Hwnd w = window(1000, 399);
    auto whole_block = [&] {
        const MemHandle h = render_image_dib(image, w, 0, 0, 100, 200);
        EXPECT_NE(h, 0u);
        int64_t size = 0;
        for (const MemPlace& m : memTable)
            if (m.handle == h) size = m.size - 4;  // less the table's own 4 bytes
        const auto* p = static_cast<const uint8_t*>(vmem_lock(h));
        Bytes bytes(p, p + size);
        vmem_unlock(h);
        vmem_free(h);
        return bytes;
    };
    mem_keep_freed_blocks(false);
    const Bytes fresh = whole_block();
    mem_keep_freed_blocks(true);
    const MemHandle used = vmem_alloc(int64_t(fresh.size()), "test");
    std::memset(vmem_lock(used), 0xAB, fresh.size());
    vmem_unlock(used);
    vmem_free(used);
    ASSERT_GT(mem_kept_bytes(), 0);
    EXPECT_TRUE(whole_block() == fresh);
    mem_keep_freed_blocks(false);
}

TEST_F(Render, ZoomBoxMapsColumnsAndRows) {
    // Guards the zoom maps: entry i = x1 + i * (x2 - x1) / W.
    Image* image = keep(make_image(100, 50, [](int32_t x, int32_t y) {
        return std::array<uint8_t, 4>{uint8_t(x), uint8_t(y), 0, 255};
    }));
    const plat::Hwnd w = window(200, 9, true);
    display.vzoom[0] = 1;
    display.zoomx1 = {0};
    display.zoomx2 = {99};
    display.zoomy1 = {20};
    display.zoomy2 = {30};
    const Dib d = render(image, w, 0, 0, 9, 201);  // W = 201, H = 10
    const Bytes& top = d.scans[9];
    EXPECT_EQ(top[200 * 3 + 2], 98);  // 200 * 99 / 201
    EXPECT_EQ(top[1 * 3 + 2], 0);
    EXPECT_EQ(top[3 * 3 + 2], 1);
    EXPECT_EQ(top[1], 20);  // row 20 + 0
    EXPECT_EQ(d.scans[0][1], 29);  // window row 9: 20 + 9 * 10 / 10

    // Without zoom the picture is stretched over the window.
    display.vzoom[0] = 0;
    const Dib s = render(image, w, 0, 0, 9, 201);
    EXPECT_EQ(s.scans[9][200 * 3 + 2], 99);  // 200 * 100 / 201
    EXPECT_EQ(s.scans[0][1], 45);            // 9 * 50 / 10

    // Zoom tables shorter than the views (not yet kept in step) are not read.
    display.vzoom[0] = 1;
    display.zoomx1.clear();
    EXPECT_EQ(render(image, w, 0, 0, 9, 201).scans[9][200 * 3 + 2], 99);

    // A zoom box reaching outside the picture reads only inside it.
    display.zoomx1 = {50};
    display.zoomx2 = {400};
    const Dib out = render(image, w, 0, 0, 9, 201);
    EXPECT_EQ(out.scans[9][200 * 3 + 2], 99);
}

TEST_F(Render, WideRenderWithoutWindowMapsEveryColumn) {
    // Guards the maps of a render wider than 1024 whose i * width passes 2^31.
    Image* image = keep(make_image(50000, 1, [](int32_t x, int32_t) {
        return std::array<uint8_t, 4>{uint8_t(x), uint8_t(x >> 8), 0, 255};
    }));
    const Dib d = render(image, 0, 0, 0, 0, 50000);
    for (int32_t x : {0, 1023, 1024, 42950, 49999}) {
        EXPECT_EQ(d.scans[0][size_t(x) * 3 + 2], uint8_t(x)) << x;
        EXPECT_EQ(d.scans[0][size_t(x) * 3 + 1], uint8_t(x >> 8)) << x;
    }
    // A picture large enough for the streamed stores gives the same bytes.
    Image* large = keep(make_image(2048, 1366, [](int32_t x, int32_t y) {
        return std::array<uint8_t, 4>{uint8_t(x), uint8_t(y), uint8_t(x + y), 255};
    }));
    const Dib l = render(large, 0, 0, 0, 1365, 2048);
    for (int32_t y : {0, 700, 1365})
        for (int32_t x : {0, 7, 8, 1001, 2047}) {
            const uint8_t* p = &l.scans[size_t(1365 - y)][size_t(x) * 3];
            EXPECT_EQ((Bytes{p[0], p[1], p[2]}), (Bytes{uint8_t(x + y), uint8_t(y), uint8_t(x)})) << x << "," << y;
        }
}

TEST_F(Render, SizesModesAndThePreviousDib) {
    // Guards the sizes of small windows, a mode a settings file may hold, and the handover of
    // the previous DIB.
    Image* image = keep(gradient());
    const plat::Hwnd one = window(1, 1);
    const MemHandle first = render_image_dib(image, one, 0, 1, 0, 1);
    ASSERT_NE(first, 0u);
    const int64_t places = memPlacesInUse;
    const MemHandle second = render_image_dib(image, plat::create_window("renderTestClass", "", plat::WS_POPUP, 0, 0, 0, 0, 0),
                                              first, 9, 0, 0);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(memPlacesInUse, places);  // the first was freed
    EXPECT_EQ(vmem_lock(first), nullptr);
    const Dib d = read_dib(second, 3);
    EXPECT_EQ(d.header.width, 1);  // a 0 x 0 client renders 1 x 1 ...
    EXPECT_EQ(d.header.height, 1);
    EXPECT_EQ(d.header.bit_count, 24);  // ... and mode 9 as mode 0
    EXPECT_EQ(d.scans[0], (Bytes{100, 100, 100}));  // the top-left pixel
    vmem_free(second);
    EXPECT_EQ(render(image, one, 1, 0, 1, 2).header.width, 2);

    // The error rows only grow, to a multiple of 32.
    Image* wide = keep(make_image(40, 1, [](int32_t, int32_t) { return std::array<uint8_t, 4>{1, 2, 3, 255}; }));
    render(wide, 0, 1, 0, 0, 40);
    EXPECT_EQ(display.ditherRowWidth, 64);
    render(image, 0, 1, 0, 1, 3);
    EXPECT_EQ(display.ditherRowWidth, 64);
}

TEST_F(Render, NestedRenderWideningTheRowsDuringAnUpdate) {
    // Guards the error rows being looked up after each update: a render nested in the progress
    // pump frees and widens them (the sanitizer sees a stale row at once).
    Image* tall = keep(make_image(3, 40, [](int32_t x, int32_t y) {
        return std::array<uint8_t, 4>{uint8_t(x * 80), uint8_t(y * 6), 77, 255};
    }));
    Image* wide = keep(make_image(300, 2, [](int32_t x, int32_t) { return std::array<uint8_t, 4>{uint8_t(x), 9, 200, 255}; }));
    const plat::Hwnd w = window(10, 10);
    const Dib alone = render(tall, 0, 3, 0, 39, 3);
    MemHandle inner = 0;
    onNested = [&] { inner = render_image_dib(wide, 0, 0, 1, 0, 1); };
    plat::post_message(w, kNested, 0, 0);
    const MemHandle outer = render_image_dib(tall, 0, 0, 3, 0, 39);
    ASSERT_NE(inner, 0u);
    ASSERT_NE(outer, 0u);
    EXPECT_EQ(display.ditherRowWidth, 320);
    const Dib nested = read_dib(outer, 2);
    // The scan lines before the first update (at s = 2) match the render alone.
    EXPECT_EQ(nested.scans[0], alone.scans[0]);
    EXPECT_EQ(nested.scans[1], alone.scans[1]);
    vmem_free(inner);
    vmem_free(outer);
}

}  // namespace
