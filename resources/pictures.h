// Pictures of the program: the faces of the drawn buttons, the slider thumbs, the cursors and
// the icons. Each picture is a list of rows, one character a pixel, over the sixteen classic
// colours below; the platform gets them as 32-bit pixels through picture_pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Colour characters:
//   k black        r dark red     g dark green   y olive        b dark blue
//   m purple       c teal         s light grey   d grey         R red
//   G green        Y yellow       B blue         M magenta      C cyan   w white
// and '.' transparent (every kind), '~' inverts the screen under it (cursors only).
constexpr char kTransparentChar = '.';
constexpr char kInvertChar = '~';

// The light grey of a button face, which a transparent pixel shows when it is copied without
// regard to alpha.
constexpr uint32_t kFaceRgb = 0x00C0C0C0u;

enum class PictureKind : uint8_t { Bitmap, Cursor, Icon };

struct PictureResource {
    PictureKind kind = PictureKind::Bitmap;
    int32_t id = 0;         // resource id; 0 for a cursor, which is known by its name
    std::string_view name;  // cursor name ("CMag"); empty for numbered pictures
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotspot_x = 0;  // cursors: the pixel that points
    int32_t hotspot_y = 0;
    const char* const* rows = nullptr;  // height rows of width characters, top row first
};

template <std::size_t N>
constexpr PictureResource make_bitmap(int32_t id, int32_t width, const char* const (&rows)[N]) {
    return {PictureKind::Bitmap, id, {}, width, int32_t(N), 0, 0, rows};
}
template <std::size_t N>
constexpr PictureResource make_icon(int32_t id, int32_t width, const char* const (&rows)[N]) {
    return {PictureKind::Icon, id, {}, width, int32_t(N), 0, 0, rows};
}
template <std::size_t N>
constexpr PictureResource make_cursor(std::string_view name, int32_t width, int32_t hotspot_x,
                                      int32_t hotspot_y, const char* const (&rows)[N]) {
    return {PictureKind::Cursor, 0, name, width, int32_t(N), hotspot_x, hotspot_y, rows};
}

// Lookups; null when the program has no such picture.
const PictureResource* find_bitmap(int32_t id);
const PictureResource* find_cursor(std::string_view name);
const PictureResource* find_icon(int32_t id);

// Every picture of the program, bitmaps first, then cursors, then icons.
std::vector<const PictureResource*> all_pictures();

// 0xFFRRGGBB of a colour character; 0 for '.', '~' and any other character.
uint32_t palette_colour(char c);
// Whether a picture of this kind may use the character.
bool picture_char_allowed(PictureKind kind, char c);

// The picture as 0xAARRGGBB words, row after row from the top. Colours are opaque; transparent
// and inverting pixels have alpha 0 over the face grey (kFaceRgb) and white respectively. A
// character that is no colour, and a row that ends early, count as transparent.
std::vector<uint32_t> picture_pixels(const PictureResource& picture);
// One byte a pixel: 1 where a cursor inverts the screen under it, else 0.
std::vector<uint8_t> picture_invert_mask(const PictureResource& picture);
