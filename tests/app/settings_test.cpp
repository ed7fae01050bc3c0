/*
 * Checks how the program's settings travel between the global state records and the INI file. Most
 * tests take one of two routes: write a file, load it and look at the globals, or set globals,
 * save, reset everything and load again. The reset matters, since a value left in memory would
 * otherwise pass for one read from the file. The fixture gives every test its own folder and a
 * headless screen of 1280 x 1024 at 16 bits, on which several expected limits depend. The capture
 * tests feed in window rectangles and follow them into the kept places.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/app_reset.h"
#include "app/settings.h"
#include "app/settings_keys.h"
#include "app/state.h"
#include "areas/state.h"
#include "core/color.h"
#include "core/log.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/window_places.h"
#include "display/state.h"
#include "effects/state.h"
#include "film/state.h"
#include "formats/state.h"
#include "operations/state.h"
#include "platform/headless/test_api.h"
#include "platform/profile.h"
#include "platform/window.h"

// Readable failures for the place records.
std::ostream& operator<<(std::ostream& o, const WindowPlace& p) {
    // The test library finds a printer through the namespace of its argument, so these two stand
    // outside the unnamed namespace, beside the records' own scope.
    return o << p.x << " " << p.y << " " << p.width << " " << p.height;
}
std::ostream& operator<<(std::ostream& o, const WindowCorner& c) { return o << c.x << " " << c.y; }

namespace {

// Everything back to where the program starts, but the settings file stays the test's own.
void reset_everything() {
    const std::string path = app.settingsFilePath;
    app_state_reset();
    app.settingsFilePath = path;
    // The profile layer holds on to file contents; dropping them makes the next load read the
    // disk.
    plat::profile_reset();
}

class Settings : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep runs going on at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("zolt_settings_" + std::to_string(::getpid()) + "_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A folder left behind by a run with the same id would break the tests that expect no
        // file.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "TOLVAR.ini").string();
        plat::headless::start();
        set_screen(1280, 1024, 16);
        reset_everything();
        // reset_everything() keeps the path it finds, so resets later in a test go on using this
        // file.
        app.settingsFilePath = path_;
    }
    void TearDown() override {
        // The reset comes before stop(), while the platform layer is still up, and the folder goes
        // last.
        reset_everything();
        plat::headless::stop();
        std::filesystem::remove_all(dir_);
    }

    static void set_screen(int32_t width, int32_t height, int32_t bits) {
        plat::SystemMetrics m;
        m.screenWidth = width;
        m.screenHeight = height;
        m.screenBitsPerPixel = bits;
        plat::headless::set_metrics(m);
    }

    void write_file(const std::string& text) {
        // Binary mode keeps the line ends as given. The unnamed stream closes at the end of the
        // statement, so the text is on disk before the profile layer is told to forget.
        std::ofstream(path_, std::ios::binary) << text;
        plat::profile_reset();
    }
    std::string file_text() {
        // Reads the bytes from disk, past the profile layer. A file that does not exist gives an
        // empty string.
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(Settings, NoFileGivesEveryDefault) {
    // Replaces the fixture's screen, so that the default main window of 1024 x 768 is too large
    // and depth 4 decides the display mode.
    set_screen(800, 600, 4);
    EXPECT_EQ(settings_load(), 1);

    EXPECT_EQ(core.posMain, (WindowPlace{0, 0, 800, 600}));  // 1024 x 768 cut to the screen
    EXPECT_EQ(core.posView, (WindowPlace{136, 69, 278, 184}));
    EXPECT_EQ(core.posTool, (WindowCorner{3, 69}));
    EXPECT_EQ(core.posOp, (WindowCorner{150, 125}));
    EXPECT_EQ(core.posFilm, (WindowPlace{137, 256, 394, 98}));
    EXPECT_EQ(core.posProfile, (WindowPlace{10, 10, 200, 100}));
    EXPECT_EQ(core.posTrend, (WindowPlace{100, 100, 200, 120}));
    EXPECT_EQ(core.posProg, (WindowPlace{60, 60, 300, 120}));
    EXPECT_EQ(display.displayMode, 3);  // chosen from the 4-bit depth
    EXPECT_EQ(core.displayDepth, 4);
    EXPECT_EQ(core.displayColorBits, 18);
    // The screen width over 25: 800 / 25 = 32.
    EXPECT_EQ(core.screenWidthDiv25, 32);
    EXPECT_EQ(core.captionMenuHeight, 44);
    EXPECT_EQ(film.maxOpsPerFrame, 10);
    EXPECT_EQ(effects.sampleRange, (std::array<int32_t, 3>{20, 20, 20}));
    EXPECT_EQ(effects.sampleHsvRange, (std::array<int32_t, 3>{30, 20, 20}));
    EXPECT_EQ(core.sampleColor, (std::array<int32_t, 3>{0, 0, 0}));
    for (plat::Colorref c : core.customColors) EXPECT_EQ(c, 0u);
    EXPECT_EQ(formats.saveType, 0);
    EXPECT_EQ(film.sequenceOutputType, 15);
    EXPECT_EQ(core.undoWant, 3);
    EXPECT_EQ(areas.AreaMode, 6);
    EXPECT_EQ(film.saveResult, 0);
    EXPECT_EQ(film.totalFrames, 7);
    EXPECT_EQ(film.beginFrame, 1);
    EXPECT_EQ(film.finishFrame, 7);
    EXPECT_EQ(film.currentFrame, 4);
    // Counted from 0 where currentFrame counts from 1: 4 gives 3.
    EXPECT_EQ(film.filmCurrentFrame, 3);
    EXPECT_EQ(core.showFilm, 1);
    EXPECT_EQ(core.darkBack, 1);
    EXPECT_EQ(core.progressLight, 0);
    EXPECT_EQ(film.filmSpeed, 70);
    EXPECT_EQ(film.filmPong, 1);
    EXPECT_EQ(film.filmReverse, 0);
    EXPECT_EQ(film.filmFrameWidth, 96);
    EXPECT_EQ(film.filmFrameHeight, 72);
    EXPECT_EQ(display.chooseColors, 0);
    EXPECT_EQ(display.viewAdjust, 0);
    EXPECT_EQ(core.keepLog, 0);
    EXPECT_EQ(core.withAlpha, 1);
    EXPECT_EQ(core.modAlpha, 2);
    EXPECT_EQ(display.keepAspect, 1);
    EXPECT_EQ(core.paletteBeep, 1);
    EXPECT_EQ(film.animMillis, 70);
    EXPECT_EQ(core.currentOp, 3131);
    EXPECT_EQ(core.filmScrolling, 0);
    const NewImageSettings& n = core.newImageSettings;
    EXPECT_EQ((std::array<int32_t, 7>{n.width, n.height, n.xDpi, n.yDpi, n.red, n.green, n.blue}),
              (std::array<int32_t, 7>{320, 200, 100, 100, 30, 30, 70}));
    EXPECT_EQ(areas.FontColor, (std::array<int16_t, 3>{255, 0, 0}));
    EXPECT_TRUE(core.imagePath.empty() && core.opat.empty() && core.sefl.empty() && areas.shapepath.empty());
    EXPECT_FALSE(std::filesystem::exists(path_));  // reading writes nothing
}

TEST_F(Settings, ScreenDepthChoosesTheDisplayMode) {
    // 32 and 2 bits have no mode of their own and fall to 1, the mode for 8 bits.
    const std::pair<int32_t, int16_t> cases[] = {{24, 0}, {16, 6}, {8, 1}, {4, 3}, {1, 5}, {32, 1}, {2, 1}};
    for (auto [depth, mode] : cases) {
        // Back to the start values, and no file exists, so the depth alone can choose the mode.
        reset_everything();
        set_screen(1280, 1024, depth);
        settings_load();
        EXPECT_EQ(core.displayDepth, depth);
        EXPECT_EQ(display.displayMode, mode) << depth;
        EXPECT_EQ(core.displayColorBits, depth == 24 ? 24 : 18) << depth;
    }
}

// Every global that the file keeps set to something other than its default.
void set_every_kept_value() {
    // This place fits the 1280 x 1024 screen and the child places fit the 900 x 700 window, so
    // loading has nothing to cut and they can return unchanged.
    core.posMain = {20, 30, 900, 700};
    core.posView = {11, 12, 300, 200};
    core.posTool = {13, 14};
    core.posOp = {15, 16};
    core.posFilm = {17, 18, 400, 99};
    core.posProfile = {19, 20, 210, 110};
    core.posTrend = {21, 22, 220, 130};
    core.posProg = {23, 24, 310, 125};
    core.imagePath = "/pictures/in";
    core.filmPath = "/films";
    core.projPath = "/projects";
    core.opat = "/out dir";
    core.onam = "frame";
    core.oext = "TIF";
    core.full = "/lists/images.sef";
    core.arfl = "/areas/a.asf";
    core.prfl = "/projects/p.ztp";
    core.opfl = "/settings/s.zts";
    core.sefl = "/lists/l.sef";
    display.displayMode = 4;
    film.maxOpsPerFrame = 12;
    // Stops at 15 entries: the sixteenth color is written from sampleColor. Entry 14 becomes 140,
    // 241, 14.
    for (int16_t i = 0; i < 15; ++i) set_custom_color(i, int16_t(i * 10), int16_t(255 - i), int16_t(i));
    core.sampleColor = {7, 8, 9};
    effects.sampleRange = {1, 2, 3};
    effects.sampleHsvRange = {4, 5, 6};
    formats.saveType = 13;
    film.sequenceOutputType = 12;
    core.undoWant = 9;
    areas.AreaMode = 3;
    film.saveResult = 1;
    film.totalFrames = 30;
    film.beginFrame = 5;
    film.finishFrame = 25;
    film.currentFrame = 10;
    core.showFilm = 0;
    core.darkBack = 0;
    core.progressLight = 1;
    film.filmSpeed = 33;
    film.filmPong = 0;
    film.filmReverse = 1;
    film.filmFrameWidth = 160;
    film.filmFrameHeight = 120;
    display.chooseColors = 2;
    display.viewAdjust = 1;
    core.keepLog = 1;
    core.withAlpha = 0;
    // Not 1, as saving turns 1 into 2 and the value would not come back.
    core.modAlpha = 0;
    display.keepAspect = 0;
    core.paletteBeep = 0;
    film.animMillis = 40;
    areas.shapepath = "/shapes";
    areas.shapename = "Star";
    areas.shapeextn = "ISH";
    core.currentOp = 3177;
    core.filmScrolling = 2;
    core.newImageSettings = {640, 480, 72, 96, 1, 2, 3};
    areas.FontColor = {10, 20, 30};
}

TEST_F(Settings, EveryKeyComesBackAsWritten) {
    set_every_kept_value();
    // A failed write returns 0 as well, as AFailedWriteLosesNothing shows; the proof that the file
    // was written lies in the values loaded below.
    EXPECT_EQ(settings_save(), 0);
    reset_everything();
    settings_load();

    EXPECT_EQ(core.posMain, (WindowPlace{20, 30, 900, 700}));
    EXPECT_EQ(core.posView, (WindowPlace{11, 12, 300, 200}));
    EXPECT_EQ(core.posTool, (WindowCorner{13, 14}));
    EXPECT_EQ(core.posOp, (WindowCorner{15, 16}));
    EXPECT_EQ(core.posFilm, (WindowPlace{17, 18, 400, 99}));
    EXPECT_EQ(core.posProfile, (WindowPlace{19, 20, 210, 110}));
    EXPECT_EQ(core.posTrend, (WindowPlace{21, 22, 220, 130}));
    EXPECT_EQ(core.posProg, (WindowPlace{23, 24, 310, 125}));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(core.customColors[size_t(i)], plat::rgb(uint8_t(i * 10), uint8_t(255 - i), uint8_t(i))) << i;
    EXPECT_EQ(core.customColors[15], plat::rgb(7, 8, 9));  // the sixteenth is the sample
    EXPECT_EQ(core.imagePath, "/pictures/in");
    EXPECT_EQ(core.filmPath, "/films");
    EXPECT_EQ(core.projPath, "/projects");
    EXPECT_EQ(core.opat, "/out dir");
    EXPECT_EQ(core.onam, "frame");
    EXPECT_EQ(core.oext, "TIF");
    EXPECT_EQ(core.full, "/lists/images.sef");
    EXPECT_EQ(core.arfl, "/areas/a.asf");
    EXPECT_EQ(core.prfl, "/projects/p.ztp");
    EXPECT_EQ(core.opfl, "/settings/s.zts");
    EXPECT_EQ(core.sefl, "/lists/l.sef");
    EXPECT_EQ(display.displayMode, 4);
    EXPECT_EQ(film.maxOpsPerFrame, 12);
    EXPECT_EQ(core.sampleColor, (std::array<int32_t, 3>{7, 8, 9}));
    EXPECT_EQ(effects.sampleRange, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(effects.sampleHsvRange, (std::array<int32_t, 3>{4, 5, 6}));
    EXPECT_EQ(formats.saveType, 13);
    EXPECT_EQ(film.sequenceOutputType, 12);
    EXPECT_EQ(core.undoWant, 9);
    EXPECT_EQ(areas.AreaMode, 3);
    EXPECT_EQ(film.saveResult, 1);
    EXPECT_EQ((std::array<int32_t, 4>{film.totalFrames, film.beginFrame, film.finishFrame, film.currentFrame}),
              (std::array<int32_t, 4>{30, 5, 25, 10}));
    // This one has no number of its own in the file. Loading derives it from the current frame: 10
    // - 1 = 9.
    EXPECT_EQ(film.filmCurrentFrame, 9);
    EXPECT_EQ(core.showFilm, 0);
    EXPECT_EQ(core.darkBack, 0);
    EXPECT_EQ(core.progressLight, 1);
    EXPECT_EQ(film.filmSpeed, 33);
    EXPECT_EQ(film.filmPong, 0);
    EXPECT_EQ(film.filmReverse, 1);
    EXPECT_EQ(film.filmFrameWidth, 160);
    EXPECT_EQ(film.filmFrameHeight, 120);
    EXPECT_EQ(display.chooseColors, 2);
    EXPECT_EQ(display.viewAdjust, 1);
    EXPECT_EQ(core.keepLog, 1);
    EXPECT_EQ(core.withAlpha, 0);
    EXPECT_EQ(core.modAlpha, 0);
    EXPECT_EQ(display.keepAspect, 0);
    EXPECT_EQ(core.paletteBeep, 0);
    EXPECT_EQ(film.animMillis, 40);
    EXPECT_EQ(areas.shapepath, "/shapes");
    EXPECT_EQ(areas.shapename, "Star");
    EXPECT_EQ(areas.shapeextn, "ISH");
    EXPECT_EQ(core.currentOp, 3177);
    EXPECT_EQ(core.filmScrolling, 2);
    const NewImageSettings& n = core.newImageSettings;
    EXPECT_EQ((std::array<int32_t, 7>{n.width, n.height, n.xDpi, n.yDpi, n.red, n.green, n.blue}),
              (std::array<int32_t, 7>{640, 480, 72, 96, 1, 2, 3}));
    EXPECT_EQ(areas.FontColor, (std::array<int16_t, 3>{10, 20, 30}));
}

// Every section and key of the file, in the order they stand.
std::vector<std::pair<std::string, std::string>> keys_in(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // getline() cuts at the line feed and leaves the carriage return of the file's line ends,
        // which would hide the closing bracket of a section.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The length is checked first because front() and back() on an empty line are undefined.
        if (line.size() > 1 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (const size_t eq = line.find('='); eq != std::string::npos)
            keys.emplace_back(section, line.substr(0, eq));
    }
    return keys;
}

std::vector<int32_t> numbers_of(const SettingKey& k) {
    // get() is told no size, so the buffer has room for the longest row and is then cut to the
    // numbers this row has. Text rows do not come here.
    std::vector<int32_t> v(static_cast<size_t>(kMaxSettingNumbers));
    k.field.get(SettingFrom::live, v.data());
    v.resize(size_t(k.field.count));
    return v;
}

// A row whose writing and reading disagree (another field, another section, a number dropped or
// moved) loses a value on the way through the file; a value kept outside the table never gets there.
TEST_F(Settings, EveryRowComesBackThroughTheFile) {
    settings_load();  // a start without a file
    // Runs parallel to setting_keys(): text rows put in an empty entry so that the index used
    // after loading still fits.
    std::vector<std::vector<int32_t>> wanted;
    std::vector<std::pair<std::string, std::string>> rows;
    for (const SettingKey& k : setting_keys()) {
        rows.emplace_back(k.section, k.key);
        if (k.format == SettingFormat::text) {
            // The text is built from the key, for example /kept/ImagePath, so two swapped rows
            // cannot pass.
            k.field.setText(std::string("/kept/") + k.key);
            wanted.push_back({});
            continue;
        }
        // One step away from the start value, staying inside the row's limits.
        std::vector<int32_t> v = numbers_of(k);
        const std::vector<int32_t> start = v;
        // A number at its upper limit steps down, others up: with a limit of 1, 0 becomes 1 and 1
        // becomes 0.
        for (int32_t& n : v) n = n < k.high ? n + 1 : n - 1;
        k.field.set(v.data());
        // Read back from the field instead of copying v, so what is expected is what the field
        // really holds after set().
        wanted.push_back(numbers_of(k));
        EXPECT_NE(wanted.back(), start) << k.key;
    }
    settings_save();
    // The file keeps each section's keys together, in the order they were written.
    std::vector<std::string> sections;
    // Sections are ranked by where they first appear in the table.
    for (const auto& row : rows)
        if (std::find(sections.begin(), sections.end(), row.first) == sections.end()) sections.push_back(row.first);
    // The sort is stable, so keys keep their table order inside a section: A1 B1 A2 becomes A1 A2
    // B1.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        return std::find(sections.begin(), sections.end(), a.first) < std::find(sections.begin(), sections.end(), b.first);
    });
    EXPECT_EQ(keys_in(file_text()), rows);

    reset_everything();
    settings_load();
    size_t i = 0;
    for (const SettingKey& k : setting_keys()) {
        if (k.format == SettingFormat::text)
            EXPECT_EQ(k.field.getText(SettingFrom::live), std::string("/kept/") + k.key);
        else
            EXPECT_EQ(numbers_of(k), wanted[i]) << k.key;
        ++i;
    }
}

TEST_F(Settings, WrittenTextAndSections) {
    set_custom_color(0, 5, 200, 0);
    core.sampleColor = {1, 22, 255};
    set_custom_color(15, 9, 9, 9);  // the chooser's sixteenth; the sample is written instead
    // Set again after slot 15 was written, so the sample is known to be 1 22 255 whichever way
    // that call treats it; 9 9 9 in the file would mean the slot was saved.
    core.sampleColor = {1, 22, 255};
    areas.shapename = "Triangle";
    settings_save();
    const std::string text = file_text();
    // Color numbers are padded to three places, while the other number rows here have single
    // blanks. FrameControl is total, begin, finish and current frame, and an empty path still gets
    // its line.
    for (const char* line : {"PosMain=0 0 1024 768\r\n", "PosTool=3 69\r\n", "CustomColor1=  5 200   0\r\n",
                             "CustomColor16=  1  22 255\r\n", "FrameControl=7 1 7 4\r\n",
                             "NewImage=320 200 100 100 30 30 70\r\n", "ImagePath=\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    plat::profile_reset();
    // The "-" default tells a key that is missing from one that is there but empty: IShapePath
    // gives an empty text, PosMain under IShapes gives the dash.
    EXPECT_EQ(plat::profile_get_string("Tolvar", "PosMain", "-", path_), "0 0 1024 768");
    EXPECT_EQ(plat::profile_get_string("IShapes", "IShapeName", "-", path_), "Triangle");
    EXPECT_EQ(plat::profile_get_string("IShapes", "IShapePath", "-", path_), "");
    EXPECT_EQ(plat::profile_get_string("Tolvar", "IShapeName", "-", path_), "-");
    EXPECT_EQ(plat::profile_get_string("IShapes", "PosMain", "-", path_), "-");
}

TEST_F(Settings, AffectAlphaOnlyIsNeverKept) {
    core.modAlpha = 1;
    settings_save();
    // Saving changes the live value as well as the one in the file.
    EXPECT_EQ(core.modAlpha, 2);
    EXPECT_NE(file_text().find("ModAlpha=2\r\n"), std::string::npos);
    core.modAlpha = 0;
    settings_save();
    EXPECT_NE(file_text().find("ModAlpha=0\r\n"), std::string::npos);
}

TEST_F(Settings, MissingKeysKeepTheirDefaultsBesideOthers) {
    write_file("[Tolvar]\r\nSeqMax=5\r\nPosTool=40 50\r\n[IShapes]\r\nIShapeName=Star\r\n");
    settings_load();
    EXPECT_EQ(film.maxOpsPerFrame, 5);
    EXPECT_EQ(core.posTool, (WindowCorner{40, 50}));
    EXPECT_EQ(areas.shapename, "Star");
    EXPECT_EQ(core.posOp, (WindowCorner{150, 125}));
    EXPECT_EQ(core.undoWant, 3);
    EXPECT_EQ(core.currentOp, 3131);
    // Not in the file, so the 16-bit screen chooses mode 6.
    EXPECT_EQ(display.displayMode, 6);
    EXPECT_EQ(film.filmFrameWidth, 96);
}

TEST_F(Settings, KeysInTheWrongSectionAreNotRead) {
    // SeqMax belongs to Tolvar and IShapeName to IShapes; a match on the key alone would pick both
    // up here.
    write_file("[Other]\r\nSeqMax=5\r\n[Tolvar]\r\nIShapeName=Star\r\n");
    settings_load();
    EXPECT_EQ(film.maxOpsPerFrame, 10);
    EXPECT_TRUE(areas.shapename.empty());
}

// One line for the Tolvar section and what must hold after loading it. The checks capture nothing,
// as they read globals.
struct WildCase {
    const char* key;
    const char* value;
    std::function<void()> check;
};

// Some rows pull a number to its limit, as SeqMax -7 to 1 and UndoWant 500 to 20. Others fall back
// to the default, as SaveType 18 to 0 and Operation 3115 to 3131. Child positions outside the main
// window become 8, while those of PosMain itself go to 0. Missing or unreadable numbers keep their
// defaults. FilmSize is checked as width * 1000 + height, so 96072 means 96 x 72.
TEST_F(Settings, WildValuesLandInRange) {
    // The screen is 1280 x 1024; the main window keeps its default 1024 x 768 unless the case says.
    const WildCase cases[] = {
        {"PosMain", "-5 -7 5000 4000", [] { EXPECT_EQ(core.posMain, (WindowPlace{0, 0, 1280, 1024})); }},
        {"PosMain", "100", [] { EXPECT_EQ(core.posMain, (WindowPlace{100, 0, 1024, 768})); }},
        {"PosMain", "10 10 0 -3", [] { EXPECT_EQ(core.posMain, (WindowPlace{10, 10, 1024, 768})); }},
        {"PosMain", "99999999999 2000 50 60", [] { EXPECT_EQ(core.posMain, (WindowPlace{0, 0, 50, 60})); }},
        {"PosMain", "junk", [] { EXPECT_EQ(core.posMain, (WindowPlace{0, 0, 1024, 768})); }},
        {"PosMain", "", [] { EXPECT_EQ(core.posMain, (WindowPlace{0, 0, 1024, 768})); }},
        {"PosView", "-1 -1 99999 99999", [] { EXPECT_EQ(core.posView, (WindowPlace{8, 8, 504, 380})); }},
        {"PosView", "1024 768 1023 767", [] { EXPECT_EQ(core.posView, (WindowPlace{8, 8, 1023, 767})); }},
        {"PosView", "10 20 0 -5", [] { EXPECT_EQ(core.posView, (WindowPlace{10, 20, 278, 184})); }},
        {"PosView", "10 x 5", [] { EXPECT_EQ(core.posView, (WindowPlace{10, 69, 278, 184})); }},
        {"PosFilm", "137 256 5000 98", [] { EXPECT_EQ(core.posFilm, (WindowPlace{137, 256, 504, 98})); }},
        {"PosProg", "+5 -0 1e9", [] { EXPECT_EQ(core.posProg, (WindowPlace{5, 0, 1, 120})); }},
        {"PosTool", "5000 -3", [] { EXPECT_EQ(core.posTool, (WindowCorner{8, 8})); }},
        {"PosOp", "-2147483649 7", [] { EXPECT_EQ(core.posOp, (WindowCorner{8, 7})); }},
        {"DisplayMode", "3", [] { EXPECT_EQ(display.displayMode, 3); }},
        {"DisplayMode", "20", [] { EXPECT_EQ(display.displayMode, 6); }},
        {"DisplayMode", "9", [] { EXPECT_EQ(display.displayMode, 6); }},
        {"DisplayMode", "-1", [] { EXPECT_EQ(display.displayMode, 6); }},
        {"DisplayMode", "x", [] { EXPECT_EQ(display.displayMode, 6); }},
        {"SeqMax", "0", [] { EXPECT_EQ(film.maxOpsPerFrame, 1); }},
        {"SeqMax", "-7", [] { EXPECT_EQ(film.maxOpsPerFrame, 1); }},
        {"SeqMax", "99999999999999", [] { EXPECT_EQ(film.maxOpsPerFrame, 65535); }},
        {"SeqMax", "", [] { EXPECT_EQ(film.maxOpsPerFrame, 10); }},
        {"CustomColor1", "300 -5", [] { EXPECT_EQ(core.customColors[0], plat::rgb(255, 0, 0)); }},
        {"CustomColor16", "1 2 3", [] { EXPECT_EQ(core.sampleColor, (std::array<int32_t, 3>{1, 2, 3})); }},
        {"SaveType", "18", [] { EXPECT_EQ(formats.saveType, 0); }},
        {"SaveType", "-1", [] { EXPECT_EQ(formats.saveType, 0); }},
        {"SaveType", "17", [] { EXPECT_EQ(formats.saveType, 17); }},
        {"SeqType", "99", [] { EXPECT_EQ(film.sequenceOutputType, 15); }},
        {"UndoWant", "-1", [] { EXPECT_EQ(core.undoWant, 0); }},
        {"UndoWant", "500", [] { EXPECT_EQ(core.undoWant, 20); }},
        {"FrameControl", "0 -5 99 -3", [] {
             // Total 0 rises to 2; begin goes to 1, finish comes down to the total, current goes
             // to 1, and the strip's frame is 1 - 1 = 0.
             EXPECT_EQ((std::array<int32_t, 5>{film.totalFrames, film.beginFrame, film.finishFrame, film.currentFrame, film.filmCurrentFrame}),
                       (std::array<int32_t, 5>{2, 1, 2, 1, 0}));
         }},
        {"FrameControl", "100 50 20 600", [] {
             // Finish 20 lies before begin 50 and is raised to it; current 600 is cut to the total
             // of 100.
             EXPECT_EQ((std::array<int32_t, 5>{film.totalFrames, film.beginFrame, film.finishFrame, film.currentFrame, film.filmCurrentFrame}),
                       (std::array<int32_t, 5>{100, 50, 50, 100, 99}));
         }},
        {"FrameControl", "99999999 1 7 4", [] { EXPECT_EQ(film.totalFrames, 65535); }},
        {"FrameControl", "5 1 5 -99999999999", [] {  // the lowest 32-bit current frame
             // The limit has to be applied before 1 is taken off for the strip's frame; the other
             // order would overflow a 32-bit number.
             EXPECT_EQ((std::array<int32_t, 2>{film.currentFrame, film.filmCurrentFrame}), (std::array<int32_t, 2>{1, 0}));
         }},
        {"FrameControl", "10", [] {
             // The three missing numbers keep 1, 7 and 4. A longer sequence does not stretch the
             // finish frame.
             EXPECT_EQ((std::array<int32_t, 5>{film.totalFrames, film.beginFrame, film.finishFrame, film.currentFrame, film.filmCurrentFrame}),
                       (std::array<int32_t, 5>{10, 1, 7, 4, 3}));
         }},
        {"FilmSpeed", "150", [] { EXPECT_EQ(film.filmSpeed, 100); }},
        {"FilmSpeed", "-3", [] { EXPECT_EQ(film.filmSpeed, 0); }},
        {"FilmSpeed", "99999", [] { EXPECT_EQ(film.filmSpeed, 100); }},
        {"FilmSize", "0 72", [] { EXPECT_EQ(film.filmFrameWidth * 1000 + film.filmFrameHeight, 96072); }},
        {"FilmSize", "5000 5000", [] { EXPECT_EQ(film.filmFrameWidth * 1000 + film.filmFrameHeight, 96072); }},
        {"FilmSize", "200", [] { EXPECT_EQ(film.filmFrameWidth * 1000 + film.filmFrameHeight, 200072); }},
        {"AnimMillis", "0", [] { EXPECT_EQ(film.animMillis, 40); }},
        {"AnimMillis", "-5", [] { EXPECT_EQ(film.animMillis, 40); }},
        {"AnimMillis", "9999999", [] { EXPECT_EQ(film.animMillis, 65535); }},
        {"Operation", "0", [] { EXPECT_EQ(core.currentOp, 3131); }},
        {"Operation", "3115", [] { EXPECT_EQ(core.currentOp, 3131); }},
        {"Operation", "3191", [] { EXPECT_EQ(core.currentOp, 3131); }},
        {"Operation", "68713", [] { EXPECT_EQ(core.currentOp, 3131); }},  // 3177 + 65536 does not wrap to 3177
        {"Operation", "3177", [] { EXPECT_EQ(core.currentOp, 3177); }},
        {"Operation", "junk", [] { EXPECT_EQ(core.currentOp, 3131); }},
        {"NewImage", "0 480 0 72 1 2 3", [] {
             // Sizes fall back in pairs: the bad width takes 480 with it, the bad x resolution
             // takes 72. The color is kept.
             const NewImageSettings& n = core.newImageSettings;
             EXPECT_EQ((std::array<int32_t, 7>{n.width, n.height, n.xDpi, n.yDpi, n.red, n.green, n.blue}),
                       (std::array<int32_t, 7>{320, 200, 100, 100, 1, 2, 3}));
         }},
        {"NewImage", "-5 70000 100 -100 999 -1 5", [] {
             // Size and resolution are replaced by their defaults, but colors are cut to 0 to 255
             // one at a time.
             const NewImageSettings& n = core.newImageSettings;
             EXPECT_EQ((std::array<int32_t, 7>{n.width, n.height, n.xDpi, n.yDpi, n.red, n.green, n.blue}),
                       (std::array<int32_t, 7>{320, 200, 100, 100, 255, 0, 5}));
         }},
        {"NewImage", "640 abc", [] {
             // Reading stops at abc: 640 is taken and the numbers after it keep their defaults.
             const NewImageSettings& n = core.newImageSettings;
             EXPECT_EQ((std::array<int32_t, 7>{n.width, n.height, n.xDpi, n.yDpi, n.red, n.green, n.blue}),
                       (std::array<int32_t, 7>{640, 200, 100, 100, 30, 30, 70}));
         }},
        {"FontColor", "999 -1", [] { EXPECT_EQ(areas.FontColor, (std::array<int16_t, 3>{255, 0, 0})); }},
        {"ImagePath", "", [] { EXPECT_TRUE(core.imagePath.empty()); }},
        {"ModAlpha", "1", [] { EXPECT_EQ(core.modAlpha, 1); }},  // taken; only writing turns it to 2
    };
    for (const WildCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Without the reset, a value from the case before could be mistaken for a default.
        reset_everything();
        // The file holds this one key, so whatever else loads is a default.
        write_file(std::string("[Tolvar]\r\n") + c.key + "=" + c.value + "\r\n");
        settings_load();
        c.check();
    }
}

TEST_F(Settings, ChildWindowsFollowASmallMainWindow) {
    write_file("[Tolvar]\r\nPosMain=0 0 20 10\r\nPosView=0 0 500 500\r\nPosTrend=5 5 1 1\r\n");
    settings_load();
    // 500 is too large for the window. The width becomes 20 / 2 - 8 = 2 and the height 10 / 2 - 4
    // = 1, the same sums that give 504 and 380 for 1024 x 768.
    EXPECT_EQ(core.posView, (WindowPlace{0, 0, 2, 1}));
    EXPECT_EQ(core.posTrend, (WindowPlace{5, 5, 1, 1}));
    EXPECT_EQ(core.posTool, (WindowCorner{3, 8}));  // y 69 lies below a 20 x 10 window
}

TEST_F(Settings, AFailedWriteLosesNothing) {
    write_file("[Tolvar]\r\nSeqMax=5\r\n");
    const std::string before = file_text();
    // Returning false stops the save just before the new file would take the old one's place.
    plat::profile_set_before_rename_hook([](const std::string&) { return false; });
    film.maxOpsPerFrame = 9;
    EXPECT_EQ(settings_save(), 0);
    // The hook belongs to the platform layer, so it is taken off before the next save.
    plat::profile_set_before_rename_hook(nullptr);
    EXPECT_EQ(file_text(), before);

    app.settingsFilePath = (dir_ / "missing" / "TOLVAR.ini").string();
    EXPECT_EQ(settings_save(), 0);
}

// The windows of a 1024 x 768 main window at (100, 50) on the screen, frame 4, caption and menu 20.
KeptWindowRects testRects;
// Hands over testRects as it is at the moment of the call, so a test can change one rectangle and
// capture again.
void test_rects(KeptWindowRects& rects) { rects = testRects; }

TEST_F(Settings, CapturedPlacesAreRelativeToTheMainClientArea) {
    settingsWindowRects = test_rects;
    testRects = KeptWindowRects{};
    // The client area starts at (104, 94): the window's corner plus the frame of 4 across and
    // captionMenuHeight, 44, down. Child places below are counted from there.
    testRects.main = plat::Rect{100, 50, 1124, 818};
    testRects.firstView = plat::Rect{204, 194, 504, 394};
    testRects.firstViewClientWidth = 291;
    testRects.firstViewClientHeight = 170;
    testRects.toolbox = plat::Rect{110, 100, 240, 457};
    testRects.operations = plat::Rect{300, 150, 500, 350};
    testRects.film = plat::Rect{120, 600, 520, 700};

    capture_window_positions();  // start-up has not finished: nothing is recorded
    EXPECT_EQ(core.posMain, (WindowPlace{0, 0, 1024, 768}));
    EXPECT_EQ(core.captionMenuHeight, 44);

    core.initDone = 1;
    core.showFilm = 0;
    capture_window_positions();
    EXPECT_EQ(core.posMain, (WindowPlace{100, 50, 1024, 768}));
    // 204 - 104 = 100 and 194 - 94 = 100; the size is the outer 300 x 200.
    EXPECT_EQ(core.posView, (WindowPlace{100, 100, 300, 200}));
    EXPECT_EQ(core.viewInsetX, 8);
    // Outer height less client height: 200 - 170 = 30.
    EXPECT_EQ(core.viewInsetY, 30);
    EXPECT_EQ(core.posTool, (WindowCorner{6, 6}));
    EXPECT_EQ(core.posOp, (WindowCorner{196, 56}));
    EXPECT_EQ(core.posFilm, (WindowPlace{137, 256, 394, 98}));  // not shown: keeps its last place

    core.showFilm = 1;
    // An empty entry means that the window is closed.
    testRects.toolbox.reset();
    capture_window_positions();
    EXPECT_EQ(core.posFilm, (WindowPlace{16, 506, 400, 100}));
    EXPECT_EQ(core.posTool, (WindowCorner{6, 6}));  // closed: keeps its last place

    testRects.firstView.reset();
    testRects.main = plat::Rect{0, 0, 10, 10};
    capture_window_positions();  // without the first view nothing is recorded
    EXPECT_EQ(core.posMain, (WindowPlace{100, 50, 1024, 768}));
}

TEST_F(Settings, CaptureRecordsTheOpenProgressWindow) {
    settingsWindowRects = test_rects;
    testRects = KeptWindowRects{};
    testRects.main = plat::Rect{100, 50, 1124, 818};
    testRects.firstView = plat::Rect{204, 194, 504, 394};
    core.initDone = 1;
    // The window class has to be registered before progress_begin() can create a window of it.
    ASSERT_NE(progress_register_class(), 0u);
    progress_begin("Load", 10, 5);
    ASSERT_NE(core.progressWindow, 0u);
    // Taken as screen coordinates; counted from the client area, like the child windows, 70 would
    // come out as -34.
    plat::move_window(core.progressWindow, 70, 80, 310, 130);
    capture_window_positions();
    EXPECT_EQ(core.posProg, (WindowPlace{70, 80, 310, 130}));  // screen coordinates, as it was made

    progress_end();
    // Values the window never had, so a capture that still measured it would change them.
    core.posProg = {1, 2, 300, 120};
    capture_window_positions();  // closed: keeps its last place
    EXPECT_EQ(core.posProg, (WindowPlace{1, 2, 300, 120}));
    progress_reset();
}

TEST_F(Settings, CapturedPlacesComeBackAtTheNextStart) {
    settingsWindowRects = test_rects;
    testRects = KeptWindowRects{};
    testRects.main = plat::Rect{0, 0, 1280, 1024};  // maximised
    // With the main corner at 0, 0 the client area starts at (4, 44), so the view is kept at 50,
    // 50.
    testRects.firstView = plat::Rect{54, 94, 354, 294};
    testRects.firstViewClientWidth = 291;
    testRects.firstViewClientHeight = 170;
    core.initDone = 1;
    capture_window_positions();
    settings_save();
    reset_everything();
    settings_load();
    EXPECT_EQ(core.posMain, (WindowPlace{0, 0, 1280, 1024}));
    EXPECT_EQ(core.posView, (WindowPlace{50, 50, 300, 200}));
}

TEST_F(Settings, DefaultPathIsInTheConfigurationFolder) {
    // With no path set, the default is worked out. The test asks for the name alone and writes
    // nothing there.
    app.settingsFilePath.clear();
    EXPECT_EQ(settings_file_path(), plat::config_directory() + "/TOLVAR.ini");
}

}  // namespace
