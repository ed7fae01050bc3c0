// I-shapes and their files: the default triangle saved gives the documented lines and loads back
// exactly; strokes, comments and scaling as the files hold them; broken files refused with the
// shape kept; Save takes the current outline only when the person chooses a file; and the I-shape
// tool selects the shape scaled into its box.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "areas/area_tools.h"
#include "areas/ishapes.h"
#include "areas/mask.h"
#include "areas/point_list.h"
#include "areas/state.h"
#include "tests/areas/area_view_fixture.h"
#include "tests/areas/points.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

std::vector<Pt> shape() { return points(areas.shape); }
const std::vector<Pt> kTriangle{{500, 0, 0}, {0, 1000, 255}, {1000, 1000, 255}, {500, 0, 255}};

class IShapes : public AreaView {
protected:
    std::string file(const std::string& name, const std::string& text) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zolt_ish_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        made_.push_back(dir.string());
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void TearDown() override {
        for (const std::string& p : made_) std::filesystem::remove_all(p);
        AreaView::TearDown();
    }
    // Answers the next message box and gives its heading.
    static void expect_message(const char* heading) {
        EXPECT_EQ(core.messageHeading, heading);
        core.messageHeading.clear();
    }
    static void answer_message() {
        hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); });
    }
    std::vector<std::string> made_;
};

TEST_F(IShapes, TheDefaultTriangleSavesAsDocumentedAndLoadsBackExactly) {
    EXPECT_EQ(shape(), kTriangle);
    EXPECT_EQ(areas.shapetext, "Triangle");
    const std::string path = file("tri.ish", "");
    hl::respond_to_file_dialog(path);
    EXPECT_EQ(ishape_save_command(), 0);
    EXPECT_EQ(read(path), "ISHAPE\r\ntri\r\n\r\n 500 1000\r\n   0    0\r\n1000    0\r\n 500 1000\r\n");
    EXPECT_EQ(areas.shapetext, "tri");
    areas.shape.count = 0;
    hl::respond_to_file_dialog(path);
    EXPECT_EQ(ishape_load_command(), 0);
    EXPECT_EQ(shape(), kTriangle);
}

TEST_F(IShapes, StrokesCommentsAndScalingComeFromTheFile) {
    struct Case {
        const char* text;
        std::vector<Pt> shape;
    };
    const Case cases[] = {
        // Any scale becomes 0..1000 with y turned downwards; LF line ends do as well as CR LF.
        {"ishape and more\n\nname\n-5 -5\n5 5\n-5 5\n", {{0, 1000, 0}, {1000, 0, 255}, {0, 0, 255}}},
        // Blank lines start strokes, comments do not; trailing blanks are no data.
        {"ISHAPE\r\nname\r\n0 0\r\n* a comment\r\n10 0   \r\n\r\n\r\n10 10\r\n0 10\r\n",
         {{0, 1000, 0}, {1000, 1000, 255}, {1000, 0, 0}, {0, 0, 255}}},
        // A flat shape keeps a height of 0.001: every y is 1000.
        {"ISHAPE\nflat\n0 3\n7 3\n14 3\n", {{0, 1000, 0}, {500, 1000, 255}, {1000, 1000, 255}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ishape_load_file(file("c.ish", c.text), "shape.v2"), 0) << c.text;
        EXPECT_EQ(shape(), c.shape) << c.text;
        EXPECT_EQ(areas.shapetext, "shape") << "named after the file, cut at its first dot";
    }
}

TEST_F(IShapes, ABrokenFileIsRefusedAndTheShapeKept) {
    const char* broken[] = {
        "",                              // no header
        "I-SHAPE\nname\n0 0\n1 1\n",     // not the word
        "ISHAP\nname\n0 0\n",            // too short
        "ISHAPE\n",                      // nothing after the header
        "ISHAPE\nname\n\n* only words\n",  // a name and no point
        "ISHAPE\nname\n0 0\n12\n",       // a point of one number
        "ISHAPE\nname\n0 0\nx 5\n",      // not a number
        "ISHAPE\nname\n0 0\n1e400 5\n",  // beyond any scale
        "ISHAPE\nname\n0 0\nnan 5\n",
        "ISHAPE\nname\n0 0\n2e9 5\n",
    };
    for (const char* text : broken) {
        answer_message();
        EXPECT_EQ(ishape_load_file(file("b.ish", text), "broken"), 42) << text;
        expect_message("Message 042");
        EXPECT_EQ(shape(), kTriangle) << text;
        EXPECT_EQ(areas.shapetext, "Triangle") << text;
    }
    answer_message();
    hl::respond_to_file_dialog(file("b.ish", "ISHAPE\n"));
    EXPECT_EQ(ishape_load_command(), 1);
    for (const std::string& path : {std::string("/nonexistent/zolt/shape.ish"), std::filesystem::temp_directory_path().string()}) {
        answer_message();
        EXPECT_EQ(ishape_load_file(path, "x"), 63) << path;
        expect_message("Message 063");
    }
    EXPECT_EQ(shape(), kTriangle);
}

TEST_F(IShapes, SaveTakesTheOutlineOnlyWhenAFileIsChosen) {
    // A freehand outline drawn in a corner of a large view, normalised to 0..1000.
    set_outline({{150, 100}, {190, 100}, {190, 140}, {150, 100}});
    hl::cancel_file_dialog();
    EXPECT_EQ(ishape_save_command(), 1);
    EXPECT_EQ(shape(), kTriangle) << "a cancelled save changes nothing";
    const std::string path = file("out.ish", "");
    hl::respond_to_file_dialog(path);
    EXPECT_EQ(ishape_save_command(), 0);
    const std::vector<Pt> square{{0, 0, 0}, {1000, 0, 255}, {1000, 1000, 255}, {0, 0, 255}};
    EXPECT_EQ(shape(), square);
    EXPECT_EQ(read(path), "ISHAPE\r\nout\r\n\r\n   0 1000\r\n1000 1000\r\n1000    0\r\n   0 1000\r\n");

    // A file that cannot be made: the message, and the shape stays.
    set_outline({{0, 0}, {5, 9}});
    answer_message();
    hl::respond_to_file_dialog(std::string("/nonexistent/zolt/out.ish"));
    EXPECT_EQ(ishape_save_command(), 0);
    expect_message("Message 063");
    EXPECT_EQ(shape(), square);
}

TEST_F(IShapes, SaveWithNeitherShapeNorOutlineAsksNothing) {
    areas.shape.count = 0;
    areas.outline.count = 0;
    EXPECT_EQ(ishape_save_command(), 1);  // a dialog would find no responder
}

TEST_F(IShapes, TheToolSelectsTheShapeScaledIntoItsBox) {
    ASSERT_EQ(ishape_load_file(file("l.ish", "ISHAPE\nL\n0 10\n0 0\n10 0\n"), "L"), 0);
    areas.AreaMode = kToolIShape;
    hl::drag(view, {100, 80}, {140, 100});  // centre (100, 80), towards the lower right: upright
    EXPECT_EQ(areas.storedAreaMode, kToolIShape);
    std::vector<Pt> outline;
    for (int32_t i = 0; i < areas.outline.count; ++i) outline.push_back({areas.outline.x[i], areas.outline.y[i], areas.outline.pen[i]});
    EXPECT_EQ(outline, (std::vector<Pt>{{60, 60, 0}, {60, 100, 255}, {140, 100, 255}}));
    EXPECT_EQ(areas.areaRect, (AreaRect{60, 60, 140, 100}));
}

}  // namespace
