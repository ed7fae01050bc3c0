// Lookup and expansion of the pictures; the pictures themselves are in the bitmaps_*.cpp,
// cursors.cpp and icons.cpp files, one group a file.
#include "resources/pictures.h"

#include <cstring>

// The groups, defined by their files.
std::span<const PictureResource> operation_bitmaps();
std::span<const PictureResource> toolbar_bitmaps();
std::span<const PictureResource> tool_bitmaps();
std::span<const PictureResource> film_bitmaps();
std::span<const PictureResource> curve_bitmaps();
std::span<const PictureResource> cursor_pictures();
std::span<const PictureResource> icon_pictures();

namespace {

// A linear search in which the first match wins, so a repeated id hides the later picture. The
// result points into the group itself, not to a copy.
const PictureResource* find_by_id(std::span<const PictureResource> group, int32_t id) {
    for (const PictureResource& p : group)
        if (p.id == id) return &p;
    return nullptr;
}

// Characters of a row that can be read: a row may end before the declared width.
int32_t row_length(const char* row, int32_t width) {
    // strnlen stops at width, so a row longer than the picture is cut and one without a terminator
    // inside the width is not read beyond it. With width 8, "kk." gives 3. A negative width would
    // turn into a huge size_t; both callers return before that.
    return row ? int32_t(strnlen(row, size_t(width))) : 0;
}

}  // namespace

const PictureResource* find_bitmap(int32_t id) {
    // Icons are left out, so an icon may share its number with a bitmap. Among these five groups
    // the earlier one wins.
    for (auto group : {operation_bitmaps(), toolbar_bitmaps(), tool_bitmaps(), film_bitmaps(),
                       curve_bitmaps()})
        if (const PictureResource* p = find_by_id(group, id)) return p;
    return nullptr;
}

const PictureResource* find_cursor(std::string_view name) {
    for (const PictureResource& p : cursor_pictures())
        if (p.name == name) return &p;
    return nullptr;
}

const PictureResource* find_icon(int32_t id) { return find_by_id(icon_pictures(), id); }

std::vector<const PictureResource*> all_pictures() {
    std::vector<const PictureResource*> all;
    for (auto group : {operation_bitmaps(), toolbar_bitmaps(), tool_bitmaps(), film_bitmaps(),
                       curve_bitmaps(), cursor_pictures(), icon_pictures()})
        for (const PictureResource& p : group) all.push_back(&p);
    return all;
}

// 0 can mean "no colour" because the real colours have alpha 0xFF; even black is 0xFF000000.
uint32_t palette_colour(char c) {
    switch (c) {
        case 'k': return 0xFF000000u;
        case 'r': return 0xFF800000u;
        case 'g': return 0xFF008000u;
        case 'y': return 0xFF808000u;
        case 'b': return 0xFF000080u;
        case 'm': return 0xFF800080u;
        case 'c': return 0xFF008080u;
        case 's': return 0xFFC0C0C0u;
        case 'd': return 0xFF808080u;
        case 'R': return 0xFFFF0000u;
        case 'G': return 0xFF00FF00u;
        case 'Y': return 0xFFFFFF00u;
        case 'B': return 0xFF0000FFu;
        case 'M': return 0xFFFF00FFu;
        case 'C': return 0xFF00FFFFu;
        case 'w': return 0xFFFFFFFFu;
        default: return 0;
    }
}

bool picture_char_allowed(PictureKind kind, char c) {
    if (c == kTransparentChar) return true;
    // Has to come before the palette test, which gives 0 for '~' and would refuse it in cursors
    // too.
    if (c == kInvertChar) return kind == PictureKind::Cursor;
    return palette_colour(c) != 0;
}

std::vector<uint32_t> picture_pixels(const PictureResource& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    std::vector<uint32_t> out;
    out.reserve(size_t(picture.width) * size_t(picture.height));
    for (int32_t y = 0; y < picture.height; ++y) {
        const char* row = picture.rows ? picture.rows[y] : nullptr;
        int32_t length = row_length(row, picture.width);
        for (int32_t x = 0; x < picture.width; ++x) {
            // The length test comes first, so row is not read when it is null or has ended.
            char c = x < length ? row[x] : kTransparentChar;
            uint32_t colour = palette_colour(c);
            // '~' becomes 0x00FFFFFF, while '.' and unknown characters become 0x00C0C0C0.
            if (colour == 0) colour = c == kInvertChar ? 0x00FFFFFFu : kFaceRgb;
            out.push_back(colour);
        }
    }
    return out;
}

// Walks the picture in the same order as picture_pixels, so entry y * width + x of both results
// describes the same pixel.
std::vector<uint8_t> picture_invert_mask(const PictureResource& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    std::vector<uint8_t> out;
    out.reserve(size_t(picture.width) * size_t(picture.height));
    for (int32_t y = 0; y < picture.height; ++y) {
        const char* row = picture.rows ? picture.rows[y] : nullptr;
        int32_t length = row_length(row, picture.width);
        for (int32_t x = 0; x < picture.width; ++x)
            out.push_back(x < length && row[x] == kInvertChar ? 1 : 0);
    }
    return out;
}
