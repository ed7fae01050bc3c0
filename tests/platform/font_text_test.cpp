// Text drawing into a surface: ink against extents, background modes, clipping, origin,
// escapement, underline and the text decoding rules.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/font.h"

namespace {

using namespace plat;

// The tests treat any other colour as drawn. They rely on resize without a fill leaving the
// surface white, even when the size stays the same, and use it to wipe the surface between draws.
constexpr uint32_t kWhite = surface_pixel(255, 255, 255);
constexpr Colorref kBlack = rgb(0, 0, 0);
constexpr Colorref kBlue = rgb(0, 0, 200);

struct Box {
    // The limits start inverted so that the first pixel found replaces them all. With a count of 0
    // they stay inverted and describe no box.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;  // inclusive
    int64_t count = 0;
};

// The pixels that differ from the given colour.
Box ink_of(const Surface& s, uint32_t background) {
    Box b;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            if (s.at(x, y) != background) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

class FontText : public ::testing::Test {
protected:
    void SetUp() override {
        fonts_reset();
        font = make(-20);
        surface.resize(320, 120);
    }
    void TearDown() override { fonts_reset(); }

    static Hfont make(int32_t height, int32_t escapement = 0, bool underline = false, bool antialias = true) {
        LogFont lf;
        lf.face = "DejaVu Sans";
        lf.height = height;
        // The escapement is in tenths of a degree, counter-clockwise, so 900 is a quarter turn.
        lf.escapement = escapement;
        lf.underline = underline;
        lf.antialias = antialias;
        return create_font(lf);
    }
    // Computed from the current size, so the clip follows when a test resizes the surface.
    Rect all() const { return Rect{0, 0, surface.width, surface.height}; }
    void draw(std::string_view text, int32_t x, int32_t y, bool opaque, Colorref fg = kBlack, Colorref bk = kBlue,
              Hfont f = 0, Point origin = {}) {
        // A font handle of 0 selects the fixture's font, which lets callers reach the origin
        // argument without naming one.
        font_draw_text(surface, x, y, text, f ? f : font, fg, bk, opaque, all(), origin);
    }

    Hfont font = 0;
    Surface surface;
};

TEST_F(FontText, InkLiesWithinTheExtentBox) {
    for (const char* text : {"Hello World", "Typography 123", "AVAWAy,;", "M"}) {
        surface.resize(320, 120);
        TextSize ext = font_text_extent(font, text);
        EXPECT_EQ(ext.height, font_text_metrics(font).height);
        // Transparent drawing leaves the box unpainted, so what is measured is the glyphs
        // themselves.
        draw(text, 30, 40, false);
        Box ink = ink_of(surface, kWhite);
        ASSERT_GT(ink.count, 20) << text;
        // A glyph whose outline starts a hair left of its pen position ("T") may tint one pixel.
        EXPECT_GE(ink.left, 30 - 1) << text;
        // The box limits are inclusive. Text at 30 with width w ends at 30 + w - 1, and the bound
        // lets a smoothed edge spill one pixel beyond that.
        EXPECT_LT(ink.right, 30 + ext.width + 1) << text;
        EXPECT_GE(ink.top, 40) << text;
        EXPECT_LT(ink.bottom, 40 + ext.height) << text;
        // Ink reaches near both ends of the box: the extent is not padded.
        EXPECT_LT(ink.left, 30 + 4) << text;
        EXPECT_GT(ink.right, 30 + ext.width - 6) << text;
    }
}

TEST_F(FontText, OpaqueFillsTheExtentBoxAndTransparentKeepsTheBackground) {
    TextSize ext = font_text_extent(font, "Quick brown fox");
    // Text in the background colour: the box alone shows, exactly.
    draw("Quick brown fox", 10, 20, true, kBlue, kBlue);
    Box box = ink_of(surface, kWhite);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 10 + ext.width - 1);
    EXPECT_EQ(box.bottom, 20 + ext.height - 1);
    // With the edges already exact, the count equal to the area proves that the box has no gaps.
    EXPECT_EQ(box.count, int64_t(ext.width) * ext.height);

    // On a patterned background: transparent text changes only its ink; opaque changes the box.
    auto pattern = [&] {
        // Refills the shared surface and also returns a copy. The first caller keeps the copy as a
        // reference; the second wants just the refill.
        surface.resize(320, 120);
        for (int32_t y = 0; y < surface.height; ++y)
            for (int32_t x = 0; x < surface.width; ++x)
                surface.at(x, y) = surface_pixel(uint8_t(x * 3), uint8_t(y * 2), uint8_t(x ^ y));
        return surface;
    };
    surface.resize(320, 120);
    draw("Quick brown fox", 10, 20, false);
    // This drawing serves as a mask: wherever it is still white, no glyph touched the pixel.
    const Surface on_white = surface;
    const Surface before = pattern();
    draw("Quick brown fox", 10, 20, false);
    const Surface transparent = surface;
    pattern();
    draw("Quick brown fox", 10, 20, true);
    for (int32_t y = 0; y < surface.height; ++y)
        for (int32_t x = 0; x < surface.width; ++x) {
            bool in_box = x >= 10 && x < 10 + ext.width && y >= 20 && y < 20 + ext.height;
            bool inked = on_white.at(x, y) != kWhite;
            if (!inked) {
                ASSERT_EQ(transparent.at(x, y), before.at(x, y)) << x << "," << y;
                // Where no glyph reaches, opaque mode must give the plain background colour inside
                // the box and the untouched pattern outside it.
                ASSERT_EQ(surface.at(x, y), in_box ? surface_pixel(kBlue) : before.at(x, y)) << x << "," << y;
            } else if (on_white.at(x, y) == surface_pixel(kBlack)) {
                // Pure black on white means the glyph covers the pixel completely, so the result
                // may not depend on what was below. Partly covered pixels blend with their
                // background and are left out of the comparison.
                ASSERT_EQ(transparent.at(x, y), surface_pixel(kBlack));
                ASSERT_EQ(surface.at(x, y), surface_pixel(kBlack));
            }
        }
}

TEST_F(FontText, ClipRectangleAndOriginAreHonoured) {
    draw("Clipped text here", 20, 30, true);
    const Surface full = surface;
    // The clips are a strip inside the text, one that cuts it five columns after its start at 20,
    // one far larger than the surface, and one whose right edge is left of its left edge and so
    // contains nothing.
    const Rect clips[] = {{50, 35, 120, 45}, {0, 0, 25, 120}, {-100, -100, 9999, 9999}, {200, 0, 100, 50}};
    for (const Rect& clip : clips) {
        surface.resize(320, 120);
        Rect touched = font_draw_text(surface, 20, 30, "Clipped text here", font, kBlack, kBlue, true, clip);
        for (int32_t y = 0; y < surface.height; ++y)
            for (int32_t x = 0; x < surface.width; ++x) {
                // Clipping must not shift or reshape anything: inside the clip the pixels equal
                // the unclipped drawing, outside they stay white.
                ASSERT_EQ(surface.at(x, y), clip.contains(x, y) ? full.at(x, y) : kWhite) << x << "," << y;
                if (surface.at(x, y) != kWhite) {
                    // The returned rectangle has to hold every changed pixel, so that a caller
                    // could repaint from it. It is allowed to be larger.
                    ASSERT_TRUE(touched.contains(x, y)) << x << "," << y;
                }
            }
    }
    // The origin moves the text as a whole.
    surface.resize(320, 120);
    // The position and origin add up to the first drawing's start, 5 + 15 = 20 and 10 + 20 = 30,
    // so the pixels must be identical.
    draw("Clipped text here", 5, 10, true, kBlack, kBlue, 0, Point{15, 20});
    EXPECT_EQ(surface.pixels, full.pixels);
    // Far outside the surface: nothing, and no harm.
    surface.resize(320, 120);
    // Adding the text width to such a position passes the 32-bit range. The sums must not wrap
    // round and bring the text back onto the surface.
    draw("Clipped text here", INT32_MAX - 5, INT32_MIN + 5, true);
    draw("Clipped text here", 0, 0, true, kBlack, kBlue, 0, Point{INT32_MIN, INT32_MAX});
    EXPECT_EQ(ink_of(surface, kWhite).count, 0);
}

TEST_F(FontText, EmptyTextDrawsNothingAndMeasuresTheCellHeight) {
    // Opaque mode is used on purpose: a box of zero width must not paint even one column.
    draw("", 10, 10, true);
    EXPECT_EQ(ink_of(surface, kWhite).count, 0);
    TextSize ext = font_text_extent(font, "");
    EXPECT_EQ(ext.width, 0);
    EXPECT_EQ(ext.height, font_text_metrics(font).height);
    Surface empty;
    // The surface has no pixels although the clip has room for some, so drawing has to respect the
    // surface's own size as well as the clip.
    font_draw_text(empty, 0, 0, "text", font, kBlack, kBlue, true, Rect{0, 0, 100, 100});
    EXPECT_TRUE(empty.pixels.empty());
}

TEST_F(FontText, BytesOutsideUtf8StandForLatin1) {
    // Bytes that form no valid UTF-8 sequence are taken one at a time as Latin-1 characters. The
    // overlong pair therefore counts as two characters and the surrogate as three, which is what
    // the second column spells out.
    struct Case {
        const char* raw;
        const char* same_as;
    } cases[] = {
        {"caf\xE9", "caf\xC3\xA9"},              // a lone Latin-1 byte
        {"\xC3", "\xC3\x83"},                    // a sequence cut short
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},        // an overlong form
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font_text_extent(font, c.raw).width, font_text_extent(font, c.same_as).width) << c.same_as;
        surface.resize(320, 120);
        draw(c.raw, 10, 10, true);
        // The copy is needed because both spellings are drawn on the same surface in turn.
        Surface raw = surface;
        surface.resize(320, 120);
        draw(c.same_as, 10, 10, true);
        EXPECT_EQ(raw.pixels, surface.pixels) << c.same_as;
    }
    // A character the face lacks shows its missing glyph, with an advance.
    EXPECT_GT(font_text_extent(font, "\xEE\x80\x80").width, 0);  // U+E000
    draw("\xEE\x80\x80", 10, 60, false);
    EXPECT_GT(ink_of(surface, kWhite).count, 10);
}

TEST_F(FontText, EscapementTurnsTheText) {
    const char* text = "Rotated";
    // Measured with the unturned font: this width becomes the height of the turned box, and the
    // cell height becomes its width.
    TextSize ext = font_text_extent(font, text);
    // 90 degrees counter-clockwise: the baseline runs up from the start point.
    Hfont up = make(-20, 900);
    // A tall surface, with the start near its lower edge, leaves room for the text to run upwards.
    surface.resize(120, 200);
    draw(text, 40, 170, true, kBlue, kBlue, up);
    Box box = ink_of(surface, kWhite);
    EXPECT_NEAR(box.left, 40, 1);
    EXPECT_NEAR(box.right, 40 + ext.height - 1, 1);
    EXPECT_NEAR(box.bottom, 169, 1);
    EXPECT_NEAR(box.top, 170 - ext.width, 1);
    // The turned edges may each round by a pixel, so the area is allowed to differ by about one
    // row and one column.
    EXPECT_NEAR(double(box.count), double(ext.width) * ext.height, ext.width + ext.height);

    surface.resize(120, 200);
    draw(text, 40, 170, false, kBlack, kBlue, up);
    Box ink = ink_of(surface, kWhite);
    EXPECT_GT(ink.count, 50);
    EXPECT_GE(ink.left, 39);
    EXPECT_LE(ink.right, 40 + ext.height);
    EXPECT_GE(ink.top, 170 - ext.width - 1);
    EXPECT_LE(ink.bottom, 170);

    // 180 degrees: upside down, to the left of the start point, above it.
    surface.resize(200, 100);
    // Unturned, the cell lies to the right of and below the start point; half a turn puts it to
    // the left and above, so the box ends at 149 and 59.
    draw(text, 150, 60, true, kBlue, kBlue, make(-20, 1800));
    box = ink_of(surface, kWhite);
    EXPECT_NEAR(box.right, 149, 1);
    EXPECT_NEAR(box.left, 150 - ext.width, 1);
    EXPECT_NEAR(box.bottom, 59, 1);
    EXPECT_NEAR(box.top, 60 - ext.height, 1);
}

TEST_F(FontText, UnderlineRunsAcrossTheTextInsideTheCell) {
    Hfont ul = make(-20, 0, true);
    // The space matters: no glyph inks it, so a line that reaches across it must come from the
    // underline.
    TextSize ext = font_text_extent(ul, "a b");
    draw("a b", 10, 10, false, kBlack, kBlue, ul);
    Box ink = ink_of(surface, kWhite);
    // The underline runs from the first column to the last of the extent, which makes these limits
    // exact where glyph ink alone would fall short.
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.right, 10 + ext.width - 1);
    EXPECT_LT(ink.bottom, 10 + ext.height);
    // Some row below the baseline is solid text colour across the whole width.
    int32_t base = 10 + font_text_metrics(ul).ascent;
    bool solid_row = false;
    for (int32_t y = base; y < 10 + ext.height && !solid_row; ++y) {
        bool all = true;
        // Only the full text colour counts here; a row that is merely tinted by smoothing does not
        // pass as solid.
        for (int32_t x = 10; x < 10 + ext.width; ++x) all = all && surface.at(x, y) == surface_pixel(kBlack);
        solid_row = all;
    }
    EXPECT_TRUE(solid_row);
}

TEST_F(FontText, AliasedTextUsesOnlyTheTwoColours) {
    Hfont mono = make(-20, 0, false, false);
    draw("Sharp edges", 10, 10, true, kBlack, kBlue, mono);
    int64_t black = 0;
    for (uint32_t p : surface.pixels) {
        // White is allowed because it remains outside the text box. Any fourth colour would mean
        // that an edge had been blended.
        ASSERT_TRUE(p == kWhite || p == surface_pixel(kBlue) || p == surface_pixel(kBlack));
        black += p == surface_pixel(kBlack);
    }
    EXPECT_GT(black, 50);
    // Grey-scale text blends: some pixels lie between the two colours.
    surface.resize(320, 120);
    // The same words in the fixture's smoothed font show that the blending is switched by the font
    // and not missing altogether.
    draw("Sharp edges", 10, 10, true);
    int64_t between = 0;
    for (uint32_t p : surface.pixels) between += p != kWhite && p != surface_pixel(kBlue) && p != surface_pixel(kBlack);
    EXPECT_GT(between, 20);
}

TEST_F(FontText, HugeTextIsBounded) {
    // The height is clamped when the font is made, but the result is still far larger than the
    // surface.
    Hfont huge = make(-1000000);
    draw("Wide", 0, 0, true, kBlack, kBlue, huge);
    EXPECT_EQ(ink_of(surface, kWhite).count, int64_t(surface.width) * surface.height);  // the box covers it all
    std::string long_text(2000000, 'x');
    TextSize ext = font_text_extent(huge, long_text);
    // With two million characters, an advance of about 1074 pixels is enough to reach the 32-bit
    // limit, and the clamped font is wide enough for that. A wrapped sum would give a small or
    // negative width.
    EXPECT_EQ(ext.width, INT32_MAX);  // saturated, not wrapped
    surface.resize(320, 120);
    // The text starts well left of and above the surface, so whole glyphs have to be passed over
    // before any ink lands in view. The string is long enough that handling the unseen rest must
    // stay cheap.
    draw(long_text, -5000, -1500, false, kBlack, kBlue, huge);  // the x-height band over the surface
    EXPECT_GT(ink_of(surface, kWhite).count, 0);
}

}  // namespace
