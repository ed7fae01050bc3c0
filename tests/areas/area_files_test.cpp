// Area selection files: the writer's lines, round trips of every tool's data, the header and the
// table of broken files (refused, nothing changed), and a read selection applied at the next mask
// build, rescaled to the image at hand, with the user's tool given back afterwards.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "areas/area_files.h"
#include "areas/area_tools.h"
#include "areas/mask.h"
#include "areas/point_list.h"
#include "areas/state.h"
#include "tests/areas/area_view_fixture.h"
#include "tests/areas/points.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Adds a temporary directory and a current file name, core.arfl, to the view with an image that
// AreaView sets up. Tests write a file as text or let the writer make it, read it back into the
// global areas state, and in the later tests build a mask from it.
class AreaFiles : public AreaView {
protected:
    void SetUp() override {
        AreaView::SetUp();
        // The process id in the name keeps test programs running at the same time out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() / ("zolt_asf_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        core.arfl = (dir_ / "sel.asf").string();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        AreaView::TearDown();
    }
    // Binary, so the line ends reach the file exactly as the test spells them; file_text reads the
    // same way, so a CR written by the code stays visible.
    void write_file(const std::string& text) { std::ofstream(core.arfl, std::ios::binary) << text; }
    std::string file_text() const {
        std::ifstream in(core.arfl, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Has to be called before the read that fails, because the message box waits for its answer
    // inside that call.
    static void answer_message() { hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); }); }
    // Copies the mask out while it is locked, so tests hold no pointer into the block. It has one
    // byte per pixel, row by row, so pixel x, y is at y * width + x; 255 is selected and 0 is not.
    std::vector<uint8_t> mask() const {
        std::vector<uint8_t> bytes(size_t(areas.maskWidth) * size_t(areas.maskHeight));
        const auto* p = static_cast<const uint8_t*>(vmem_lock(areas.maskHandle));
        std::memcpy(bytes.data(), p, bytes.size());
        vmem_unlock(areas.maskHandle);
        return bytes;
    }
    std::filesystem::path dir_;
};

TEST_F(AreaFiles, TheWriterWritesTheDocumentedLinesWithCrLf) {
    areas.TranLevel = 128, areas.TranEdge = 5, areas.TranGrow = 99;
    areas.storedAreaMode = kToolRoundRect, areas.storedAreaWidth = 640, areas.storedAreaHeight = 480;
    areas.areaCenterX = 320, areas.areaCenterY = 240, areas.areaRadiusX = 100, areas.areaRadiusY = 50;
    areas.Roundness = 30;
    ASSERT_EQ(area_file_write(), 0);
    // Compared as a whole, so the padding that lines up the numbers, the blank lines and the order
    // all count. The mode decides what follows it: a round rectangle writes its box and roundness
    // but no points or colours.
    EXPECT_EQ(file_text(),
              "AREASELECT Kestrane:Zolt File\r\n\r\nTranLevel:  128\r\nTranEdge:     5\r\nTranGrow:    99\r\n\r\n"
              "Mode: ROUNDRECT\r\nSize:  640  480\r\nPos:  320  240\r\nRad:  100   50\r\nRoundness:   30\r\n");
    areas.storedAreaMode = 0;  // no build yet: nothing after the settings
    // The header, a blank line, the three settings and another blank line.
    EXPECT_EQ(area_file_lines().size(), 6u);
}

TEST_F(AreaFiles, EveryToolsDataReadsBackAsWritten) {
    for (int16_t mode = kToolFreehand; mode <= kToolRedo; ++mode) {
        // Every field is filled on every pass, also those the tool does not use, so the writer has
        // to choose by mode what belongs in the file.
        areas.TranLevel = 200, areas.TranEdge = 40, areas.TranGrow = 60;
        areas.storedAreaMode = mode, areas.storedAreaWidth = 300, areas.storedAreaHeight = 200;
        areas.areaCenterX = -12, areas.areaCenterY = 34, areas.areaRadiusX = 56, areas.areaRadiusY = 78;
        areas.Roundness = 90;
        areas.floodSeedX = 5, areas.floodSeedY = 6;
        areas.keyColor = {1, 2, 3};
        areas.keyRangeRgb = {4, 5, 6};
        // The last point repeats the first, as in a closed outline, and 40000 does not fit in 16
        // bits, so a narrower type on the way would show.
        set_outline({{1, 2}, {-3, 40000}, {1, 2}});
        areas.spline.count = 0;
        spline_add_point(7, 8, 0), spline_add_point(9, 10, 255);
        std::strcpy(areas.textin, "two words");
        areas.Rot = 12.5f, areas.Mag = {1.25f, -0.5f}, areas.Shear = 0.75f;
        const std::vector<Pt> outline = points(areas.outline), spline = points(areas.spline);
        ASSERT_EQ(area_file_write(), 0) << mode;

        // Everything is wiped between writing and reading, so a value that is right afterwards can
        // only have come from the file.
        areas.TranLevel = areas.TranEdge = areas.TranGrow = 0;
        areas.storedAreaMode = 0, areas.storedAreaWidth = areas.storedAreaHeight = 0;
        areas.areaCenterX = areas.areaCenterY = areas.areaRadiusX = areas.areaRadiusY = 0;
        areas.Roundness = 0, areas.keyColor = {}, areas.keyRangeRgb = {};
        areas.outline.count = 0, areas.spline.count = 0;
        areas.textin[0] = 0, areas.Rot = 0, areas.Mag = {0, 0}, areas.Shear = 0;
        ASSERT_EQ(area_file_read(), 0) << mode;
        EXPECT_EQ(areas.areaSelectionPending, 1);
        EXPECT_EQ(areas.storedAreaMode, mode);
        EXPECT_EQ(areas.storedAreaWidth, 300);
        EXPECT_EQ(areas.storedAreaHeight, 200);
        EXPECT_EQ(areas.TranLevel, 200);
        EXPECT_EQ(areas.TranGrow, 60);
        // The checks depend on the mode because each file carries only its own tool's data; the
        // other fields are still zero here.
        const bool box = mode == kToolRectangle || mode == kToolRoundRect || mode == kToolEllipse || mode == kToolNumRect;
        if (box) EXPECT_EQ(areas.areaRadiusY, 78) << mode;
        if (box) EXPECT_EQ(areas.areaCenterX, -12) << mode;
        if (mode == kToolRoundRect) EXPECT_EQ(areas.Roundness, 90);
        if (mode <= kToolIShape) EXPECT_EQ(points(areas.outline), outline) << mode;
        if (is_curve_tool(mode)) EXPECT_EQ(points(areas.spline), spline) << mode;
        if (mode == kToolFloodFill) EXPECT_EQ(areas.areaCenterX, 5) << "the seed comes back as the centre";
        if (mode == kToolFloodFill || mode == kToolColorKey) EXPECT_EQ(areas.keyRangeRgb, (std::array<int32_t, 3>{4, 5, 6}));
        if (mode == kToolColorKey) EXPECT_EQ(areas.keyColor, (std::array<int16_t, 3>{1, 2, 3}));
        if (mode == kToolFont) {
            EXPECT_STREQ(areas.textin, "two words") << "the whole text, blanks and all";
            // These fractions are exact in binary and short in decimal, so they survive the trip
            // through text and can be compared for equality.
            EXPECT_EQ(areas.Rot, 12.5f);
            EXPECT_EQ(areas.Mag, (std::array<float, 2>{1.25f, -0.5f}));
            EXPECT_EQ(areas.Shear, 0.75f);
        }
        // The reader sets this flag; clearing it makes the next pass prove that again.
        areas.areaSelectionPending = 0;
    }
}

TEST_F(AreaFiles, EveryTextTheFontToolTakesComesBackWhole) {
    // A text past 190 characters was cut by the line length and its tail read as a line of its
    // own; one holding a double quote came back as its first word.
    std::string typeable;  // every character a key gives, over and over, to the longest text
    const std::string keys = " 0123456789)!@#$%^&*(abcxyzABCXYZ*;:=+,<-_.>/?`~[{\\|]}'\"";
    while (typeable.size() < 4095) typeable += keys;
    typeable.resize(4095);
    const std::string texts[] = {
        std::string(190, 'a') + "Mode: RECT",  // the tail once read as a line of its own
        "say \"hi\" now",
        "\"",
        "\"\"\"",
        "\"quoted\"",
        std::string(300, '"'),
        "ends with a quote\"",
        std::string(500, ' ') + "x",
        "plain",
        "two words",
        typeable,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        areas.storedAreaMode = kToolFont, areas.storedAreaWidth = 300, areas.storedAreaHeight = 200;
        std::strcpy(areas.textin, text.c_str());
        areas.Rot = 12.5f, areas.Mag = {1.25f, -0.5f}, areas.Shear = 0.75f;
        ASSERT_EQ(area_file_write(), 0);
        std::istringstream lines(file_text());
        // getline leaves the CR on the line, hence the 1. The reader takes lines in pieces of 197
        // characters, so a longer line would be split; the text of 4095 characters has to be
        // spread over many lines.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 197u + 1) << line.substr(0, 40);
        areas.storedAreaMode = 0, areas.textin[0] = 0, areas.Rot = 0, areas.Mag = {0, 0}, areas.Shear = 0;
        ASSERT_EQ(area_file_read(), 0);
        // Compared inside EXPECT_TRUE so that a failure prints the first 60 characters and not two
        // texts of up to 4095.
        EXPECT_TRUE(std::string(areas.textin) == text) << "came back as " << std::string(areas.textin).substr(0, 60);
        EXPECT_EQ(areas.fontTextLength, int32_t(text.size()));
        EXPECT_EQ(areas.storedAreaMode, kToolFont);
        EXPECT_EQ(areas.Rot, 12.5f);
        EXPECT_EQ(areas.Shear, 0.75f);
        areas.areaSelectionPending = 0;
    }
}

TEST_F(AreaFiles, TextLinesWrittenBeforeReadAsTheyDid) {
    struct Case {
        const char* line;
        const char* text;
    };
    // Without quotes the text ends at the first blank or quote, so a"b c gives a. With an opening
    // quote it runs to the closing one, or to the end of the line if there is none. The keyword
    // may be in any case, and the blank after the colon may be missing.
    const Case cases[] = {
        {"Text: plain", "plain"},
        {"Text: \"two words\"", "two words"},
        {"Text: a\"b c", "a"},
        {"Text:\"abc\"", "abc"},
        {"TEXT: first second", "first"},
        {"Text: \"open to the end", "open to the end"},
        {"Text:", ""},
    };
    for (const Case& c : cases) {
        std::strcpy(areas.textin, "before");
        // The quoted value on the unknown line at the end must not be taken for a continuation of
        // the text.
        write_file(std::string("AREASELECT\r\nMode: FONT\r\n") + c.line + "\r\nRot: 1.00\r\nMore: \"x\"\r\n");
        ASSERT_EQ(area_file_read(), 0) << c.line;
        EXPECT_STREQ(areas.textin, c.text) << c.line;
        areas.areaSelectionPending = 0;
    }
}

TEST_F(AreaFiles, TheFirstLineMustBeginWithAreasel) {
    // Only the first seven letters count, in any case; the rest of the line is free, and either
    // line end will do.
    const char* accepted[] = {"areaSelXYZ\r\n", "AREASEL\n", "AreaSelect something else\nMode: ENTIRE\n"};
    for (const char* text : accepted) {
        write_file(text);
        EXPECT_EQ(area_file_read(), 0) << text;
        areas.areaSelectionPending = 0;
    }
    // An empty file, one letter too few, a wrong seventh letter and a leading blank.
    const char* refused[] = {"", "AREASE\n", "AREASEX\nMode: RECT\n", " AREASEL\n"};
    for (const char* text : refused) {
        write_file(text);
        answer_message();
        EXPECT_EQ(area_file_read(), 42) << text;
        EXPECT_EQ(core.messageHeading, "Message 042");
        EXPECT_EQ(areas.areaSelectionPending, 0) << text;
    }
}

TEST_F(AreaFiles, ABrokenFileChangesNothing) {
    // Most of these lie just outside a limit: 256 for a level, 101 for a percentage, -1 for a
    // size. The others are numbers that are not finite or do not fit their type.
    const char* broken[] = {
        "TranLevel: 256", "TranEdge: -1", "TranGrow: 101", "Size: -1 10", "Size: 10 99999999", "Pos: 1 20000000",
        "Rad: -4 4", "Roundness: 101", "Range: 0 0 256", "Color: -1 0 0", "P: 1 2 256", "S: 1 -99999999 0",
        "Rot: nan", "Mag: 1 inf", "Shear: 1e300", "TranLevel: 99999999999999999999999",
    };
    set_outline({{1, 1}, {2, 2}});
    for (const char* line : broken) {
        // The bad line comes last, after a mode, a setting and a point that are valid. The reader
        // must therefore keep what it has read apart until the whole file is accepted: TranEdge
        // stays 0 and not 7, and the outline keeps its two points.
        write_file(std::string("AREASELECT\r\nMode: RECT\r\nTranEdge: 7\r\nP: 5 5 0\r\n") + line + "\r\n");
        answer_message();
        EXPECT_EQ(area_file_read(), 42) << line;
        EXPECT_EQ(areas.areaSelectionPending, 0) << line;
        EXPECT_EQ(areas.TranEdge, 0) << line;
        EXPECT_EQ(areas.storedAreaMode, 0) << line;
        EXPECT_EQ(areas.outline.count, 2) << line;
    }
    // A path that cannot be read as a file, missing or a directory, is answered with 71, apart
    // from the 42 for bad contents.
    for (const std::string& path : {(dir_ / "missing.asf").string(), dir_.string()}) {
        core.arfl = path;
        answer_message();
        EXPECT_EQ(area_file_read(), 71) << path;
        EXPECT_EQ(core.messageHeading, "Message 071");
        // Cleared so that the second path has to raise the message itself.
        core.messageHeading.clear();
    }
}

TEST_F(AreaFiles, MissingNumbersAndUnknownModesKeepWhatWasThere) {
    areas.storedAreaMode = kToolEllipse;
    areas.TranLevel = 77;
    // A setting without a number keeps its value, and Size with one number changes only the width;
    // a point line adds a point even when it is empty.
    write_file("AREASELECT\nMode: STAR\nTranLevel: many\nP:\nS: 4\n\nSize: 12\n");
    ASSERT_EQ(area_file_read(), 0);
    EXPECT_EQ(areas.storedAreaMode, kToolEllipse);
    EXPECT_EQ(areas.TranLevel, 77);
    EXPECT_EQ(points(areas.outline), (std::vector<Pt>{{0, 0, 0}})) << "a point's missing values are 0";
    EXPECT_EQ(points(areas.spline), (std::vector<Pt>{{4, 0, 0}}));
    EXPECT_EQ(areas.storedAreaWidth, 12);
}

TEST_F(AreaFiles, ALongLineIsReadInPiecesOf197Characters) {
    // The x's fill the first piece, so TranLevel opens the second. The 196 y's make 197 characters
    // with their CR, which puts the line end right on the boundary, and TranEdge must still be
    // found after it.
    write_file("AREASELECT\n" + std::string(197, 'x') + "TranLevel: 5\r\n" + std::string(196, 'y') + "\r\nTranEdge: 6\n");
    ASSERT_EQ(area_file_read(), 0);
    EXPECT_EQ(areas.TranLevel, 5) << "the second piece is a line of its own";
    EXPECT_EQ(areas.TranEdge, 6);
}

TEST_F(AreaFiles, ARectSavedOnALargerImageIsRescaledAtTheNextBuild) {
    areas.AreaMode = kToolEllipse;  // the user's tool
    write_file("AREASELECT\r\nMode: RECT\r\nSize: 402 302\r\nPos: 200 150\r\nRad: 100 50\r\n");
    ASSERT_EQ(area_file_read(), 0);
    ASSERT_EQ(mask_build(view, 0), 0);
    // The saved image was twice as large, so the centre 200, 150 becomes 100, 75 and the radii
    // 100, 50 become 50, 25. That gives 100 - 50 to 100 + 50 across and 75 - 25 to 75 + 25 down.
    EXPECT_EQ(areas.areaRect, (AreaRect{50, 50, 150, 100}));
    EXPECT_EQ(areas.areaCenterX, 100);
    const std::vector<uint8_t> m = mask();
    EXPECT_EQ(m[size_t(75) * kImageWidth + 100], 255);
    // One pixel past the right edge at 150, which is itself part of the rectangle.
    EXPECT_EQ(m[size_t(75) * kImageWidth + 151], 0);
    EXPECT_EQ(areas.AreaMode, kToolEllipse) << "the user's tool comes back";
    EXPECT_EQ(areas.storedAreaMode, kToolEllipse);
    EXPECT_EQ(areas.areaSelectionPending, 0);
    EXPECT_EQ(areas.storedAreaWidth, kImageWidth);
}

TEST_F(AreaFiles, AFreehandFileKeepsItsPointsAndIsCutToTheImage) {
    write_file("AREASELECT\nMode: FREEHAND\nSize: 1000 1000\nP: 150 50 0\nP: 900 50 255\nP: 150 120 255\nP: 150 50 255\n");
    ASSERT_EQ(area_file_read(), 0);
    ASSERT_EQ(mask_build(view, 0), 0);
    // Points are not rescaled, unlike a box: 150 stays 150 although the file names an image 1000
    // wide. Only the part beyond the image is cut, so 900 ends at the last column.
    EXPECT_EQ(areas.areaRect, (AreaRect{150, 50, kImageWidth - 1, 120}));
    EXPECT_EQ(mask()[size_t(60) * kImageWidth + 160], 255);
}

TEST_F(AreaFiles, AFloodFileSeedsAtItsRescaledPositionAndOutsideSelectsNothing) {
    write_file("AREASELECT\nMode: FLOOD\nSize: 201 151\nPos: 10 10\nRange: 255 255 255\n");
    ASSERT_EQ(area_file_read(), 0);
    ASSERT_EQ(mask_build(view, 0), 0);
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, kImageWidth - 1, kImageHeight - 1})) << "everything is within 255";
    EXPECT_EQ(areas.floodSeedX, 10);
    // The seed is 30 on an image 20 wide, one and a half widths across, so it stays outside after
    // rescaling. The build still succeeds, with an empty mask.
    write_file("AREASELECT\nMode: FLOOD\nSize: 20 20\nPos: 30 5\n");
    ASSERT_EQ(area_file_read(), 0);
    ASSERT_EQ(mask_build(view, 0), 0);
    EXPECT_EQ(areas.floodSeedX, 30 * kImageWidth / 20);
    for (uint8_t b : mask()) ASSERT_EQ(b, 0);
}

TEST_F(AreaFiles, ASplineFileIsRebuiltClosedFromItsControlPoints) {
    write_file("AREASELECT\nMode: SPLINE\nS: 20 20 0\nS: 120 30 255\nS: 70 110 255\n");
    ASSERT_EQ(area_file_read(), 0);
    ASSERT_EQ(mask_build(view, 0), 0);
    ASSERT_GT(areas.outline.count, 0);
    // The curve ends at x = 20, where its first control point lies, although the file does not
    // repeat that point.
    EXPECT_EQ(areas.outline.x[areas.outline.count - 1], 20);
    EXPECT_EQ(mask()[size_t(50) * kImageWidth + 70], 255);
}

TEST_F(AreaFiles, TheCommandsGoThroughTheFileDialog) {
    areas.storedAreaMode = kToolEntire;
    const std::string path = (dir_ / "chosen.asf").string();
    // The answer is laid ready first, since the command waits in the dialog until it has one.
    hl::respond_to_file_dialog(path);
    EXPECT_EQ(area_file_save_command(), 0);
    EXPECT_EQ(core.arfl, path);
    EXPECT_TRUE(std::filesystem::exists(path));
    hl::cancel_file_dialog();
    // Cancelling answers 1 and reads nothing, although core.arfl still names the valid file saved
    // just before.
    EXPECT_EQ(area_file_load_command(), 1);
    EXPECT_EQ(areas.areaSelectionPending, 0);
    hl::respond_to_file_dialog(path);
    EXPECT_EQ(area_file_load_command(), 0);
    EXPECT_EQ(areas.areaSelectionPending, 1);
}

}  // namespace
