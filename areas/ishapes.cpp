/*
 * Loads, saves and holds the current I-Shape, a list of points in a 0 to 1000 box with y
 * downwards, where pen 0 starts a stroke and 255 continues it. Loading parses a whole text file
 * into a separate point set and replaces areas.shape only when nothing was refused. Saving writes
 * the traced outline if there is one, else the current shape, and makes what was written the
 * current shape. Files hold y upwards, so both directions flip it.
 */
#include "areas/ishapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "areas/point_list.h"
#include "areas/state.h"
#include "areas/text_file.h"
#include "areas/toolbox.h"
#include "core/file_dialog.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/text.h"

namespace {

constexpr size_t kHeaderChars = 79, kLineChars = 159;
constexpr int16_t kNotFound = 63, kWrongType = 42;
// Beyond these a file is refused: no shape needs them, and they keep every scaling finite.
constexpr double kCoordinateLimit = 1e9;
constexpr size_t kPointLimit = size_t(1) << 20;
constexpr const char* kFilter = "I-Shapes (*.ISH)|*.ISH|All Files (*.*)|*.*";

// A real number at the start of text as formatted reading takes it, blanks skipped first.
bool take_real(std::string_view& text, double& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // std::from_chars accepts no leading plus sign, so it is skipped here.
    if (i < text.size() && text[i] == '+') ++i;
    const char* first = text.data() + i;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (end == first || (error != std::errc() && error != std::errc::result_out_of_range)) return false;
    // from_chars leaves value untouched when out of range; the infinity set here makes
    // ishape_parse refuse the point.
    if (error == std::errc::result_out_of_range) value = HUGE_VAL;
    text.remove_prefix(size_t(end - text.data()));
    return true;
}

void set_shape(const IShapePoints& points) {
    // points is a separate copy, so the list can be emptied first even when the points were taken
    // from it.
    areas.shape.count = 0;
    for (size_t i = 0; i < points.x.size(); ++i) ishape_add_point(points.x[i], points.y[i], points.pen[i]);
}

// The outline normalised to 0..1000 on both axes, its y already downwards.
IShapePoints from_outline() {
    // Needs at least one point, which ishape_save_command checks beforehand.
    const PointList& list = areas.outline;
    int64_t minX = list.x[0], maxX = list.x[0], minY = list.y[0], maxY = list.y[0];
    for (int32_t i = 1; i < list.count; ++i) {
        minX = std::min<int64_t>(minX, list.x[i]), maxX = std::max<int64_t>(maxX, list.x[i]);
        minY = std::min<int64_t>(minY, list.y[i]), maxY = std::max<int64_t>(maxY, list.y[i]);
    }
    // An outline with no width or height divides by 1 and puts that axis at 0. With x from 20 to
    // 220, an x of 70 becomes 50 * 1000 / 200 = 250.
    const int64_t wx = maxX - minX == 0 ? 1 : maxX - minX, wy = maxY - minY == 0 ? 1 : maxY - minY;
    IShapePoints out;
    for (int32_t i = 0; i < list.count; ++i) {
        out.x.push_back(int32_t((list.x[i] - minX) * 1000 / wx));
        out.y.push_back(int32_t((list.y[i] - minY) * 1000 / wy));
        out.pen.push_back(list.pen[i]);
    }
    return out;
}

IShapePoints current_shape() {
    IShapePoints out;
    const PointList& s = areas.shape;
    for (int32_t i = 0; i < s.count; ++i) out.x.push_back(s.x[i]), out.y.push_back(s.y[i]), out.pen.push_back(s.pen[i]);
    return out;
}

std::string name_before_dot(std::string name) {
    cut_at_char(name, '.');
    return name;
}

void show_caption() { area_toolbox_show_tool_name(areas.AreaMode); }

}  // namespace

int16_t ishape_init() {
    areas.shape.count = 0;
    // The fourth point repeats the first to close the triangle.
    const int32_t triangle[4][3] = {{500, 0, 0}, {0, 1000, 255}, {1000, 1000, 255}, {500, 0, 255}};
    for (const auto& p : triangle) ishape_add_point(p[0], p[1], uint8_t(p[2]));
    areas.shapetext = "Triangle";
    // ishape_add_point answers nothing, so the count is how a failed add shows.
    return areas.shape.count == 4 ? 0 : 1;
}

int16_t ishape_free() {
    point_list_free(areas.shape);
    return 0;
}

void ishape_add_point(int32_t x, int32_t y, uint8_t pen) { point_list_add(areas.shape, x, y, pen); }

// Answers an empty string on success, else the reason. out is filled only after the last line has
// been accepted, so a refused file leaves it empty.
std::string ishape_parse(std::FILE* stream, IShapePoints& out) {
    out = {};
    std::string line;
    if (!read_text_line(stream, line, kHeaderChars)) return "no header line";
    if (compare_nocase_n(line, "ISHAPE", 6) != 0) return "the header is not ISHAPE";
    struct Raw {
        double x, y;
        uint8_t pen;
    };
    std::vector<Raw> raw;
    bool named = false;
    uint8_t pen = 0;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    while (read_text_line(stream, line, kLineChars)) {
        trim_trailing(line);
        // A blank line lifts the pen, so the next point starts a new stroke. This test must
        // precede the look at line[0]. Lines starting with an asterisk leave the pen as it is.
        if (line.empty()) {
            pen = 0;
            continue;
        }
        if (line[0] == '*') continue;
        // The first line after the header that is neither blank nor a comment is the shape's name,
        // which is passed over unread.
        if (!named) {
            named = true;
            continue;
        }
        std::string_view text = line;
        double x = 0, y = 0;
        if (!take_real(text, x) || !take_real(text, y)) return "a point line without two numbers";
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kCoordinateLimit || std::fabs(y) > kCoordinateLimit)
            return "a coordinate out of range";
        if (raw.size() >= kPointLimit) return "too many points";
        if (raw.empty()) minX = maxX = x, minY = maxY = y;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        raw.push_back({x, y, pen});
        pen = 255;
    }
    if (raw.empty()) return "no points";
    // The floor of 0.001 keeps a flat shape from dividing by zero.
    const double dx = std::max(maxX - minX, 0.001), dy = std::max(maxY - minY, 0.001);
    for (const Raw& p : raw) {
        out.x.push_back(int32_t((p.x - minX) / dx * 1000));
        // Turns y downwards: with y from 0 to 50, a y of 10 becomes 0.2 * -1000 + 1000 = 800.
        out.y.push_back(int32_t((p.y - minY) / dy * -1000 + 1000));
        out.pen.push_back(p.pen);
    }
    return "";
}

int16_t ishape_load_file(const std::string& path, const std::string& name) {
    std::FILE* in = open_text_file(path);
    if (!in) {
        message_box(kNotFound);
        return kNotFound;
    }
    IShapePoints points;
    const std::string refused = ishape_parse(in, points);
    std::fclose(in);
    // Returning here leaves the previous shape and its name in place.
    if (!refused.empty()) {
        message_box(kWrongType);
        return kWrongType;
    }
    areas.shapetext = name_before_dot(name);
    const int32_t total = int32_t(points.x.size());
    progress_begin("- Loading Shape File -", total, 2);
    areas.shape.count = 0;
    for (int32_t i = 0; i < total; ++i) {
        ishape_add_point(points.x[size_t(i)], points.y[size_t(i)], points.pen[size_t(i)]);
        progress_update(i + 1);
    }
    progress_end();
    return 0;
}

int16_t ishape_write_file(const std::string& path, const std::string& name, const IShapePoints& points) {
    std::vector<std::string> lines{"ISHAPE", name};
    const int32_t total = int32_t(points.x.size());
    progress_begin("-Saving shape file-", total, 2);
    for (int32_t i = 0; i < total; ++i) {
        // The blank line is what ishape_parse reads back as a lifted pen.
        if (points.pen[size_t(i)] == 0) lines.emplace_back();
        char text[48];
        // Undoes the downward y, so a stored 200 is written as 800 and comes back as 200 when the
        // points span the full 0 to 1000.
        std::snprintf(text, sizeof text, "%4ld %4ld", long(points.x[size_t(i)]), 1000L - long(points.y[size_t(i)]));
        lines.emplace_back(text);
        progress_update(i);
    }
    const bool written = write_text_file(path, lines);
    progress_end();
    if (!written) {
        message_box(kNotFound);
        return kNotFound;
    }
    return 0;
}

int16_t ishape_load_command() {
    std::string path;
    if (run_file_dialog(path, areas.shapepath, areas.shapename, areas.shapeextn, "Load Shape", kFilter, 0) != 0) return 1;
    const int16_t answer = ishape_load_file(path, areas.shapename);
    show_caption();
    // Only a cancelled dialog or refused content answers 1; a file that could not be opened has
    // already been reported and answers 0.
    return answer == kWrongType ? 1 : 0;
}

int16_t ishape_save_command() {
    const bool outline = areas.outline.count > 0 && areas.outline.x;
    if (!outline && areas.shape.count <= 0) return 1;
    std::string path;
    if (run_file_dialog(path, areas.shapepath, areas.shapename, areas.shapeextn, "Save Shape", kFilter, 0) != 0) return 1;
    // The outline takes precedence over the current shape.
    const IShapePoints points = outline ? from_outline() : current_shape();
    if (ishape_write_file(path, areas.shapename, points) == 0) {
        // Done only after a successful write, so a failed save keeps the old shape and name.
        set_shape(points);
        areas.shapetext = areas.shapename;
    }
    show_caption();
    return 0;
}
