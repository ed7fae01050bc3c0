/*
 * Checks the program's built-in pictures, which are stored as rows of text with one character to a
 * pixel. Some tests look up bitmaps, icons and cursors by id or name and check their sizes, their
 * edges and that no two operation faces are alike. Another walks all_pictures() and checks that
 * each row is as long as the picture is wide and uses characters its kind allows. The rest pin
 * down the palette and how picture_pixels and picture_invert_mask turn characters into ARGB values
 * and mask bytes. The tests share constant tables and no changing state, so their order does not
 * matter.
 */
#include "resources/pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// A run of bitmap ids with one common size; first equal to last stands for a single picture.
struct Expected {
    int32_t first;
    int32_t last;  // inclusive; ids between first and last that are not listed stay unchecked
    int32_t width;
    int32_t height;
};

// Every button face the program loads, with the size its button is laid out for.
const Expected kBitmaps[] = {
    {9710, 9711, 9, 11},   // step arrows of the toolbar and the film window
    {9714, 9714, 28, 32}, {9716, 9716, 28, 32}, {9718, 9718, 28, 32}, {9720, 9720, 28, 32},
    {9750, 9772, 32, 32},  // area toolbox
    {9700, 9707, 26, 16}, {9709, 9709, 26, 16},  // film window buttons
    {9708, 9708, 10, 17}, {9712, 9712, 10, 17},  // slider thumbs
    {9914, 9917, 13, 13},  // curve window triangles
    {9921, 9922, 22, 22}, {9926, 9926, 22, 22},
    {9924, 9925, 30, 22}, {9927, 9929, 30, 22},
};

// Order decides only which of two equal faces is reported as the repeat. An id entered twice would
// fail as a repeat of itself.
const int32_t kStripOrder[] = {3111, 3112, 3113, 3114, 3121, 3122, 3123, 3131, 3132, 3133,
                               3134, 3135, 3141, 3142, 3143, 3144, 3145, 3151, 3152, 3153,
                               3181, 3182, 3183, 3184, 3161, 3162, 3165, 3163, 3164, 3166,
                               3176, 3178, 3172, 3171, 3173, 3174, 3175, 3177, 3179};

// Cursors are looked up by name and the other kinds by id, so a failure message shows whichever
// one finds the picture.
std::string picture_label(const PictureResource& p) {
    return p.kind == PictureKind::Cursor ? std::string(p.name) : std::to_string(p.id);
}

// The top byte is alpha. Transparent characters expand to a grey with alpha 0, so testing the
// whole pixel against zero would take an empty face for a drawn one.
bool has_opaque_pixel(const PictureResource& p) {
    for (uint32_t px : picture_pixels(p))
        if ((px >> 24) != 0) return true;
    return false;
}

}  // namespace

TEST(Pictures, EveryButtonFaceIsThereAtItsSize) {
    for (const Expected& e : kBitmaps) {
        for (int32_t id = e.first; id <= e.last; ++id) {
            const PictureResource* p = find_bitmap(id);
            // A missing picture ends the test because p is read next; a wrong size is only noted,
            // so one run lists every mismatch.
            ASSERT_NE(p, nullptr) << "bitmap " << id;
            EXPECT_EQ(p->width, e.width) << "bitmap " << id;
            EXPECT_EQ(p->height, e.height) << "bitmap " << id;
            EXPECT_TRUE(has_opaque_pixel(*p)) << "bitmap " << id << " is blank";
        }
    }
}

TEST(Pictures, EveryOperationHasItsOwnFaceClearOfTheBevel) {
    std::set<std::string> seen;
    for (int32_t id : kStripOrder) {
        const PictureResource* p = find_bitmap(id);
        ASSERT_NE(p, nullptr) << "operation " << id;
        // The size must hold before going on, since the edge checks below index row 27 and column
        // 31 directly.
        ASSERT_EQ(p->width, 32);
        ASSERT_EQ(p->height, 28);
        std::string all;
        // Rows are joined without a separator. With 28 rows of 32 characters in each face, equal
        // strings mean equal pictures.
        for (int32_t y = 0; y < p->height; ++y) all += p->rows[y];
        EXPECT_TRUE(seen.insert(all).second) << "operation " << id << " repeats another face";
        // The 37 x 33 button puts the outermost ring of the picture on its bevel.
        for (int32_t x = 0; x < 32; ++x) {
            EXPECT_EQ(p->rows[0][x], kTransparentChar) << id;
            EXPECT_EQ(p->rows[27][x], kTransparentChar) << id;
        }
        for (int32_t y = 0; y < 28; ++y) {
            EXPECT_EQ(p->rows[y][0], kTransparentChar) << id;
            EXPECT_EQ(p->rows[y][31], kTransparentChar) << id;
        }
    }
    EXPECT_EQ(find_bitmap(3191), nullptr);  // sequence-only steps have no button
    EXPECT_EQ(find_bitmap(3120), nullptr);  // group tabs show text
}

TEST(Pictures, CursorsAndIconsAreThere) {
    for (const char* name : {"Cursor", "CMag", "CDeMag"}) {
        const PictureResource* p = find_cursor(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->kind, PictureKind::Cursor);
        EXPECT_EQ(p->width, 32);
        EXPECT_EQ(p->height, 32);
    }
    for (int32_t id : {9911, 9912}) {
        const PictureResource* p = find_icon(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->kind, PictureKind::Icon);
        EXPECT_EQ(p->width, 32);
        EXPECT_EQ(p->height, 32);
    }
    // Each kind has its own lookup.
    EXPECT_EQ(find_bitmap(9911), nullptr);
    EXPECT_EQ(find_icon(3111), nullptr);
    // Names are matched with case: "CMag" is found above, "cmag" is not.
    EXPECT_EQ(find_cursor("cmag"), nullptr);
    EXPECT_EQ(find_cursor(""), nullptr);
    EXPECT_EQ(find_bitmap(0), nullptr);
}

TEST(Pictures, EveryRowIsWellFormed) {
    // Kind and id form the key together, so a bitmap and an icon may share a number, but two
    // bitmaps may not.
    std::set<std::pair<int, int32_t>> ids;
    std::set<std::string_view> names;
    for (const PictureResource* p : all_pictures()) {
        std::string label = picture_label(*p);
        ASSERT_NE(p->rows, nullptr) << label;
        ASSERT_GT(p->width, 0) << label;
        ASSERT_GT(p->height, 0) << label;
        for (int32_t y = 0; y < p->height; ++y) {
            ASSERT_NE(p->rows[y], nullptr) << label << " row " << y;
            // Code that reads a row by column up to the width would run past the terminator of a
            // shorter row.
            EXPECT_EQ(std::strlen(p->rows[y]), size_t(p->width)) << label << " row " << y;
            for (const char* c = p->rows[y]; *c; ++c)
                EXPECT_TRUE(picture_char_allowed(p->kind, *c))
                    << label << " row " << y << " has '" << *c << "'";
        }
        if (p->kind == PictureKind::Cursor) {
            EXPECT_TRUE(names.insert(p->name).second) << "cursor " << label << " twice";
            // The hotspot is a zero-based pixel inside the picture, so in a cursor 32 wide the
            // last valid column is 31.
            EXPECT_GE(p->hotspot_x, 0) << label;
            EXPECT_LT(p->hotspot_x, p->width) << label;
            EXPECT_GE(p->hotspot_y, 0) << label;
            EXPECT_LT(p->hotspot_y, p->height) << label;
        } else {
            EXPECT_TRUE(ids.insert({int(p->kind), p->id}).second) << label << " twice";
            EXPECT_TRUE(p->name.empty()) << label;
        }
    }
}

TEST(Pictures, PaletteIsTheSixteenClassicColours) {
    // Case matters: 'r' is 0xFF800000 and 'R' is 0xFFFF0000. Each colour has alpha 0xFF, so even
    // black differs from the 0 that means "not a colour".
    const std::pair<char, uint32_t> colours[] = {
        {'k', 0xFF000000u}, {'r', 0xFF800000u}, {'g', 0xFF008000u}, {'y', 0xFF808000u},
        {'b', 0xFF000080u}, {'m', 0xFF800080u}, {'c', 0xFF008080u}, {'s', 0xFFC0C0C0u},
        {'d', 0xFF808080u}, {'R', 0xFFFF0000u}, {'G', 0xFF00FF00u}, {'Y', 0xFFFFFF00u},
        {'B', 0xFF0000FFu}, {'M', 0xFFFF00FFu}, {'C', 0xFF00FFFFu}, {'w', 0xFFFFFFFFu},
    };
    for (auto [c, argb] : colours) {
        EXPECT_EQ(palette_colour(c), argb) << c;
        EXPECT_TRUE(picture_char_allowed(PictureKind::Bitmap, c)) << c;
    }
    // '.' and '~' may appear in pictures but are not palette entries, and 'K' does not fall back
    // to 'k'.
    for (char c : {'.', '~', ' ', 'x', 'K', '0', '\0'}) EXPECT_EQ(palette_colour(c), 0u) << c;
    EXPECT_TRUE(picture_char_allowed(PictureKind::Icon, '.'));
    EXPECT_TRUE(picture_char_allowed(PictureKind::Cursor, '~'));
    EXPECT_FALSE(picture_char_allowed(PictureKind::Bitmap, '~'));
    EXPECT_FALSE(picture_char_allowed(PictureKind::Icon, '~'));
    EXPECT_FALSE(picture_char_allowed(PictureKind::Bitmap, ' '));
}

TEST(Pictures, ExpandsATinyPictureToPixels) {
    static constexpr const char* rows[] = {"kR.", "~wB"};
    constexpr PictureResource tiny = make_cursor("Tiny", 3, 1, 0, rows);
    // The height is not passed in; it follows from the two rows in the array.
    EXPECT_EQ(tiny.height, 2);
    std::vector<uint32_t> px = picture_pixels(tiny);
    // Pixels run row by row, so "~wB" starts at index 3. Both '.' and '~' get alpha 0 and differ
    // only in their colour bits, and the mask below is set just for the '~' at index 3.
    std::vector<uint32_t> want = {0xFF000000u, 0xFFFF0000u, 0x00C0C0C0u,
                                  0x00FFFFFFu, 0xFFFFFFFFu, 0xFF0000FFu};
    EXPECT_EQ(px, want);
    std::vector<uint8_t> mask = picture_invert_mask(tiny);
    EXPECT_EQ(mask, (std::vector<uint8_t>{0, 0, 0, 1, 0, 0}));
}

TEST(Pictures, ExpansionSurvivesShortRowsAndStrayCharacters) {
    // A row shorter than the width, and a character outside the palette, read as transparent.
    static constexpr const char* rows[] = {"G", "?Y~"};
    // Width 3 and two rows make six pixels. "G" fills index 0 and leaves 1 and 2 to the face
    // colour; the second row still starts at 3, so a short row does not shift what follows.
    constexpr PictureResource odd = make_bitmap(1, 3, rows);
    std::vector<uint32_t> px = picture_pixels(odd);
    ASSERT_EQ(px.size(), 6u);
    EXPECT_EQ(px[0], 0xFF00FF00u);
    EXPECT_EQ(px[1], kFaceRgb);
    EXPECT_EQ(px[2], kFaceRgb);
    EXPECT_EQ(px[3], kFaceRgb);
    EXPECT_EQ(px[4], 0xFFFFFF00u);
    // Index 5 is row 1, column 2, the '~'. It is marked even though '~' is not allowed in a
    // bitmap, so the mask does not depend on the kind.
    EXPECT_EQ(picture_invert_mask(odd)[5], 1);  // the mask reads what is written

    PictureResource empty;
    EXPECT_TRUE(picture_pixels(empty).empty());
    EXPECT_TRUE(picture_invert_mask(empty).empty());
    // The copy keeps its width and height, so losing the rows still yields 3 x 2 = 6 pixels, all
    // in the face colour, and not an empty result.
    PictureResource no_rows = odd;
    no_rows.rows = nullptr;
    EXPECT_EQ(picture_pixels(no_rows), std::vector<uint32_t>(6, kFaceRgb));
}

TEST(Pictures, ExpandsAProgramPictureRowByRow) {
    const PictureResource* p = find_bitmap(9710);
    ASSERT_NE(p, nullptr);
    std::vector<uint32_t> px = picture_pixels(*p);
    ASSERT_EQ(px.size(), size_t(p->width) * size_t(p->height));
    for (int32_t y = 0; y < p->height; ++y)
        for (int32_t x = 0; x < p->width; ++x) {
            char c = p->rows[y][x];
            // The transparent character is handled apart because palette_colour answers 0 for what
            // is not a colour, while the expansion writes kFaceRgb.
            uint32_t want = c == kTransparentChar ? kFaceRgb : palette_colour(c);
            // For a width of 9, the pixel at x 2, y 3 is at 3 * 9 + 2 = 29.
            EXPECT_EQ(px[size_t(y) * size_t(p->width) + size_t(x)], want) << x << "," << y;
        }
}
