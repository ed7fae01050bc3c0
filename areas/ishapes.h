// The I-shape store: the current I-shape of the I-shape tool (areas.shape, 0..1000 on both axes,
// y downwards, by default a triangle named "Triangle"), and the I-shape files (".ISH", text)
// it is loaded from and saved to:
//   ISHAPE                      the header (its first six letters, any case)
//   name                        the shape's name line (not used when reading)
//                               a blank line starts a stroke; "*" lines are comments
//    500 1000                   one point a line: x to the right, y upwards, any scale
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Makes the store with the default triangle at start-up: 0, or 1 when memory runs out.
int16_t ishape_init();
// Frees it at exit. Answers 0.
int16_t ishape_free();
// Appends a point to the current shape; dropped when memory runs out.
void ishape_add_point(int32_t x, int32_t y, uint8_t pen);

// Load Shape: the file dialog, then the chosen file becomes the shape, named after the file. 0
// when a shape was loaded or the file could not be opened (after message 63); 1 when the dialog
// was cancelled or the file was refused (after message 42, the shape kept).
int16_t ishape_load_command();
// Save Shape: when the person chooses a file, the current outline (when there is one) becomes
// the shape, which is written there and named after the file. 0 when written or the file could
// not be made (after message 63, nothing changed); 1 with neither a shape nor an outline, or
// after a cancel, which changes nothing.
int16_t ishape_save_command();

// An I-shape file's points, normalised to 0..1000 with y turned downwards.
struct IShapePoints {
    std::vector<int32_t> x, y;
    std::vector<uint8_t> pen;
};
// Reads an I-shape file's text: "" with the points when it is one, else why it is not (nothing
// else is said or changed).
std::string ishape_parse(std::FILE* stream, IShapePoints& out);
// The file at path as the current shape named name: 0, or the message number shown: 63 when it
// cannot be opened, 42 when it is not an I-shape file (the shape then stays as it was).
int16_t ishape_load_file(const std::string& path, const std::string& name);
// The points (0..1000, y downwards) written to path under the name: 0, or 63 after that message.
int16_t ishape_write_file(const std::string& path, const std::string& name, const IShapePoints& points);
