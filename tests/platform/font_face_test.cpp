// Logical fonts: face lookup, heights, metrics, stale handles and the face list.
#include <gtest/gtest.h>

#include <algorithm>
#include <strings.h>

#include "platform/font.h"

namespace {

using namespace plat;

class FontFace : public ::testing::Test {
protected:
    // Fonts live in a shared registry, so it is reset on both sides of a test to keep handles from
    // leaking between tests.
    void SetUp() override { fonts_reset(); }
    void TearDown() override { fonts_reset(); }

    // Fields not set here keep the LogFont defaults. The sign of the height matters: a negative
    // value asks for a character height, a positive one for a cell height.
    static Hfont make(const std::string& face, int32_t height, int32_t weight = kFontNormal, bool italic = false) {
        LogFont lf;
        lf.face = face;
        lf.height = height;
        lf.weight = weight;
        lf.italic = italic;
        return create_font(lf);
    }
};

TEST_F(FontFace, NamesMatchOrFallBackToTheDefaultSans) {
    struct Case {
        const char* asked;
        const char* got;
    } cases[] = {
        {"DejaVu Sans", "DejaVu Sans"},
        {"dejavu serif", "DejaVu Serif"},
        {"DejaVu Sans Mono", "DejaVu Sans Mono"},
        {"No Such Face Anywhere", "DejaVu Sans"},
        {"", "DejaVu Sans"},
        {"Arial", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        Hfont f = make(c.asked, -20);
        ASSERT_NE(f, 0u) << c.asked;
        // The name reported is that of the face really used, in its own spelling: a request in
        // lower case answers "DejaVu Serif", and an unknown or empty name answers the fallback.
        EXPECT_EQ(font_face_name(f), c.got) << c.asked;
        EXPECT_GT(font_text_extent(f, "Hello").width, 0) << c.asked;
    }
}

TEST_F(FontFace, HeightsFollowTheLogicalFontRules) {
    // Negative: the character height; positive: the cell height.
    TextMetrics ch = font_text_metrics(make("DejaVu Sans", -23));
    // The cell is the character height plus the internal leading, so a request of -23 gives a cell
    // taller than 23 whose excess is exactly the leading.
    EXPECT_EQ(ch.height - ch.internal_leading, 23);
    EXPECT_EQ(ch.ascent + ch.descent, ch.height);
    EXPECT_GT(ch.internal_leading, 0);
    EXPECT_GT(ch.ascent - ch.internal_leading, 1);  // the Font tool's text height

    // A positive height must come out exactly, with no rounding loss between ascent and descent,
    // for small and large sizes alike.
    for (int32_t h : {10, 16, 40, 333}) {
        TextMetrics cell = font_text_metrics(make("DejaVu Sans", h));
        EXPECT_EQ(cell.height, h);
        EXPECT_EQ(cell.ascent + cell.descent, h);
        EXPECT_LE(cell.ave_char_width, cell.max_char_width);
        EXPECT_GT(cell.ave_char_width, 0);
    }

    // Wild heights are clamped, both signs.
    for (int32_t h : {-100000, 100000, -2000000000}) {
        Hfont f = make("DejaVu Sans", h);
        TextMetrics m = font_text_metrics(f);
        EXPECT_GT(m.height, 1000) << h;
        // The limit is doubled because a negative height bounds the characters, and the cell adds
        // its leading on top of that.
        EXPECT_LE(m.height, 2 * kMaxFontHeight) << h;
        EXPECT_LE(font_text_extent(f, "W").width, 2 * kMaxFontHeight) << h;
    }
    // 0 is the system font's size.
    EXPECT_EQ(font_text_metrics(make("DejaVu Sans", 0)).height, font_text_metrics(system_font()).height);
}

TEST_F(FontFace, BoldAndItalicChangeTheGlyphs) {
    // All four share one height, so any difference in width comes from weight, slant or face and
    // not from size.
    Hfont regular = make("DejaVu Sans", -40);
    Hfont bold = make("DejaVu Sans", -40, kFontBold);
    Hfont italic = make("DejaVu Sans", -40, kFontNormal, true);
    Hfont serif_bold = make("DejaVu Serif", -40, kFontBold);
    EXPECT_GT(font_text_extent(bold, "mmmm").width, font_text_extent(regular, "mmmm").width);
    EXPECT_GT(font_text_extent(serif_bold, "mmmm").width, 0);

    GlyphMatrix id;
    GlyphMetrics r, b, i;
    std::vector<OutlineContour> c;
    // The contour vector is reused and its contents ignored; this test compares the metrics alone.
    ASSERT_TRUE(glyph_outline(regular, 'l', id, r, c));
    ASSERT_TRUE(glyph_outline(bold, 'l', id, b, c));
    ASSERT_TRUE(glyph_outline(italic, 'l', id, i, c));
    EXPECT_GT(b.black_box_x, r.black_box_x);
    // Slanted, by an italic face or by a shear: the tall stem's box widens.
    EXPECT_GT(i.black_box_x, r.black_box_x + 3);
}

TEST_F(FontFace, StaleAndStockHandlesAreHarmless) {
    // The system font's metrics are the yardstick for the stale handles below, which are expected
    // to measure the same.
    const TextMetrics sys = font_text_metrics(system_font());
    EXPECT_EQ(font_face_name(system_font()), "DejaVu Sans");
    EXPECT_GT(sys.height, 8);
    EXPECT_LT(sys.height, 24);

    Hfont f = make("DejaVu Serif", -50);
    EXPECT_TRUE(delete_font(f));
    EXPECT_FALSE(delete_font(f));
    EXPECT_FALSE(delete_font(0));
    EXPECT_FALSE(delete_font(system_font()));
    // A deleted handle, the null handle and one that was not handed out all resolve to the system
    // font instead of failing.
    for (Hfont stale : {f, Hfont(0), Hfont(0xFFFFFFF0u)}) {
        EXPECT_EQ(font_text_metrics(stale).height, sys.height);
        EXPECT_EQ(font_face_name(stale), "DejaVu Sans");
    }
    // A new font never takes the deleted one's handle.
    Hfont g = make("DejaVu Serif", -50);
    // The same description is asked for again on purpose. If the handle were reused, the stale f
    // would silently come back to life as a 50 pixel serif font.
    EXPECT_NE(g, f);
    EXPECT_EQ(font_text_metrics(f).height, sys.height);
}

TEST_F(FontFace, FaceListHoldsTrueTypeFamiliesSortedOnce) {
    std::vector<std::string> names = enum_font_faces();
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), "DejaVu Sans"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "DejaVu Serif"), names.end());
    for (size_t i = 1; i < names.size(); ++i) {
        // The order ignores case while the duplicate check is exact, so two neighbouring names
        // that differ in case alone would pass both.
        EXPECT_LE(strcasecmp(names[i - 1].c_str(), names[i].c_str()), 0) << names[i];
        EXPECT_NE(names[i - 1], names[i]);
    }
    // Every listed name can be made into a font that keeps it.
    for (const std::string& n : names) EXPECT_EQ(font_face_name(make(n, -12)), n);
}

}  // namespace
