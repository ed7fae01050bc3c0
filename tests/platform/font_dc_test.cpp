// Text through device contexts: the selected font, the text state, the origin and the clip.
#include <gtest/gtest.h>

#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/gdi_internal.h"

namespace {

using namespace plat;

constexpr uint32_t kWhite = surface_pixel(255, 255, 255);

class FontDc : public ::testing::Test {
protected:
    void SetUp() override {
        // Both registries are emptied before and after each test, so no handle, selection or font
        // from one test can change what the next one draws.
        gdi_reset();
        fonts_reset();
        bmp = create_compatible_bitmap(0, 200, 60);
        dc = create_compatible_dc(0);
        // The bitmap must be selected before anything is drawn, since the tests read their results
        // from its pixels. A bitmap selection answers a nonzero previous object, unlike the first
        // font selection, which answers 0.
        ASSERT_NE(select_object(dc, bmp), 0u);
        clear();
        LogFont lf;
        lf.face = "DejaVu Serif";
        lf.height = -22;
        serif = create_font(lf);
    }
    void TearDown() override {
        gdi_reset();
        fonts_reset();
    }
    // The surface is looked up through the handle on each call and dereferenced unchecked, so bmp
    // has to be a live bitmap here.
    Surface& surface() { return *gdi_bitmap_surface(bmp); }
    void clear() { std::fill(surface().pixels.begin(), surface().pixels.end(), kWhite); }
    // What the surface renderer makes of the same call.
    Surface expected(int32_t x, int32_t y, std::string_view text, Hfont f, Colorref fg, Colorref bk, bool opaque,
                     Rect clip = {0, 0, 200, 60}, Point origin = {}, uint32_t fill = kWhite) {
        // The reference starts from a new surface of the bitmap's size. The fill must equal what
        // the bitmap held before the draw under test, because whole pixel arrays are compared,
        // background included.
        Surface s;
        s.resize(200, 60, fill);
        font_draw_text(s, x, y, text, f, fg, bk, opaque, clip, origin);
        return s;
    }

    Hbitmap bmp = 0;
    Hdc dc = 0;
    Hfont serif = 0;
};

TEST_F(FontDc, DefaultsAreBlackOnOpaqueWhiteInTheSystemFont) {
    // On a white bitmap the opaque white box could not be told from no box at all. The dark fill
    // makes it visible, and the reference gets the same fill.
    surface().pixels.assign(surface().pixels.size(), surface_pixel(9, 9, 9));
    ASSERT_TRUE(text_out(dc, 5, 5, "Default text"));
    EXPECT_EQ(surface().pixels, expected(5, 5, "Default text", system_font(), rgb(0, 0, 0), rgb(255, 255, 255), true,
                                         Rect{0, 0, 200, 60}, Point{}, surface_pixel(9, 9, 9))
                                    .pixels);
    TextSize a, b;
    ASSERT_TRUE(get_text_extent(dc, "Default text", &a));
    b = font_text_extent(system_font(), "Default text");
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
}

TEST_F(FontDc, SelectedFontAndTextStateApply) {
    EXPECT_EQ(select_object(dc, serif), 0u);  // the context started with no font of its own
    EXPECT_EQ(set_text_color(dc, rgb(200, 0, 0)), rgb(0, 0, 0));
    EXPECT_EQ(set_bk_color(dc, rgb(0, 0, 90)), rgb(255, 255, 255));
    EXPECT_EQ(set_bk_mode(dc, TRANSPARENT), OPAQUE);
    // The 0 reports the refusal. That the mode stayed TRANSPARENT is proved by the next draw,
    // which is compared with a reference drawn with opaque false.
    EXPECT_EQ(set_bk_mode(dc, 77), 0);  // unknown mode: refused, kept
    ASSERT_TRUE(text_out(dc, 10, 8, "Serif words"));
    EXPECT_EQ(surface().pixels, expected(10, 8, "Serif words", serif, rgb(200, 0, 0), rgb(0, 0, 90), false).pixels);

    // Without this the first drawing would still lie around the second, while the reference starts
    // from plain white.
    clear();
    EXPECT_EQ(set_bk_mode(dc, OPAQUE), TRANSPARENT);
    ASSERT_TRUE(text_out(dc, 10, 8, "Serif words"));
    EXPECT_EQ(surface().pixels, expected(10, 8, "Serif words", serif, rgb(200, 0, 0), rgb(0, 0, 90), true).pixels);

    TextMetrics m;
    ASSERT_TRUE(get_text_metrics(dc, &m));
    EXPECT_EQ(m.height, font_text_metrics(serif).height);
    GlyphMetrics gm_dc, gm_font;
    // A null buffer of size 0 asks for the byte count alone, yet the metrics are still filled in,
    // so both can be compared with a direct call on the font.
    EXPECT_EQ(get_glyph_outline(dc, 'O', GlyphMatrix{}, gm_dc, nullptr, 0),
              glyph_outline_native(serif, 'O', GlyphMatrix{}, gm_font, nullptr, 0));
    EXPECT_EQ(gm_dc.black_box_x, gm_font.black_box_x);

    // Selecting another font answers this one, which can then be put back.
    EXPECT_EQ(select_object(dc, system_font()), serif);
    EXPECT_EQ(select_object(dc, serif), system_font());
}

TEST_F(FontDc, ViewportOriginAndClipApply) {
    select_object(dc, serif);
    // The origin is set before the clip because the clip is given in logical units and converted
    // with the origin in force: 20 + 7 = 27 and 40 + 3 = 43.
    set_viewport_org(dc, 7, 3);
    intersect_clip_rect(dc, 20, 0, 90, 40);  // logical: device 27..97, 3..43
    // Logical 10,8 lands on device 17,11, which is left of the clip edge at 27, so the first ten
    // columns of the text box are cut away.
    ASSERT_TRUE(text_out(dc, 10, 8, "Clipped serif words"));
    EXPECT_EQ(surface().pixels, expected(10, 8, "Clipped serif words", serif, rgb(0, 0, 0), rgb(255, 255, 255), true,
                                         Rect{27, 3, 97, 43}, Point{7, 3})
                                    .pixels);
}

TEST_F(FontDc, StaleContextsAndDeletedFontsAreHarmless) {
    EXPECT_FALSE(text_out(0, 0, 0, "x"));
    // Handle 0 stands for no context. The colour setters answer CLR_INVALID, which cannot be
    // confused with the previous colour a successful call returns.
    EXPECT_EQ(set_text_color(0, rgb(1, 2, 3)), CLR_INVALID);
    EXPECT_EQ(set_bk_color(0, rgb(1, 2, 3)), CLR_INVALID);
    EXPECT_EQ(set_bk_mode(0, OPAQUE), 0);
    TextSize size;
    TextMetrics m;
    GlyphMetrics gm;
    EXPECT_FALSE(get_text_extent(0, "x", &size));
    EXPECT_FALSE(get_text_metrics(0, &m));
    // The failure value is -1 because 0 is a valid size, the one a blank glyph has.
    EXPECT_EQ(get_glyph_outline(0, 'x', GlyphMatrix{}, gm, nullptr, 0), -1);

    // A font deleted while selected: the context draws in the system font.
    select_object(dc, serif);
    // Deletion succeeds although the font is still selected, and the context is left holding a
    // stale handle. The draw below shows that this handle resolves to the system font.
    EXPECT_TRUE(delete_object(serif));
    EXPECT_FALSE(delete_object(serif));
    ASSERT_TRUE(text_out(dc, 5, 5, "After"));
    EXPECT_EQ(surface().pixels, expected(5, 5, "After", system_font(), rgb(0, 0, 0), rgb(255, 255, 255), true).pixels);
    EXPECT_FALSE(delete_object(system_font()));
    EXPECT_EQ(select_object(dc, serif), 0u);  // a deleted font cannot be selected
}

}  // namespace
