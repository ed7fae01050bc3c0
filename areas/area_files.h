// Area selection files (".ASF"): the last built selection saved as text with its transparency
// settings, the tool, the image size it was made on and the tool's own data. A file read is not
// built at once: it stays pending, and the next mask build uses it in place of the drawn
// selection, rescaled to the image at hand.
//   AREASELECT Kestrane:Zolt File
//
//   TranLevel:  255 / TranEdge:     0 / TranGrow:   100
//
//   Mode: RECT
//   Size:  640  480
//   Pos:  320  240 / Rad:  100   50      (the tool's data lines)
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The Area menu's commands, each with its file dialog on core.arfl: 0 done (the file written or
// read, or its failure shown), 1 cancelled.
int16_t area_file_load_command();
int16_t area_file_save_command();

// Writes the file named in core.arfl from the current values: 0, or 71 after that message.
int16_t area_file_write();
// Reads the file named in core.arfl and marks it pending for the next mask build: 0, or the
// message shown (71 cannot be opened, 42 not an area selection file or a value out of range);
// after a failure nothing has changed.
int16_t area_file_read();
// The loaded selection fitted to an image at once, as the next mask build would fit it
// (mask_apply_loaded_selection). Answers 0.
int16_t area_apply_loaded_selection(int32_t width, int32_t height, int32_t view);

// The lines the writer writes, without their line ends.
std::vector<std::string> area_file_lines();

// Every value an area selection file gave; what it did not give stays absent.
struct AreaFileValues {
    struct Point {
        int32_t x, y;
        uint8_t pen;
    };
    std::optional<int32_t> tranLevel, tranEdge, tranGrow;
    std::optional<int16_t> mode;
    std::optional<int32_t> width, height, centreX, centreY, radiusX, radiusY;
    std::optional<int16_t> roundness;
    std::array<std::optional<int32_t>, 3> range;
    std::array<std::optional<int16_t>, 3> color;
    std::optional<std::string> text;
    std::optional<float> rot, magX, magY, shear;
    bool hasOutline = false, hasSpline = false;
    std::vector<Point> outline, spline;
};
// Reads an area selection file's text: "" with the values when it is one, else why it is not
// (nothing else is said or changed).
std::string area_file_parse(std::FILE* stream, AreaFileValues& out);
// Makes the values current and the selection pending.
void area_file_commit(const AreaFileValues& values);
