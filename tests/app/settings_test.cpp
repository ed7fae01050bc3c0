#include "app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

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
    return o << p.x << " " << p.y << " " << p.width << " " << p.height;
}
std::ostream& operator<<(std::ostream& o, const WindowCorner& c) { return o << c.x << " " << c.y; }

namespace {

void reset_everything() {
    core_state_reset();
    display_settings_state_reset();
    formats_state_reset();
    areas_state_reset();
    operations_state_reset();
    effects_state_reset();
    film_state_reset();
    keepLog = 0;
    plat::profile_reset();
}

class Settings : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zolt_settings_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "TOLVAR.ini").string();
        settingsFilePath = path_;
        plat::headless::start();
        set_screen(1280, 1024, 16);
        settingsWindowRects = nullptr;
        reset_everything();
    }
    void TearDown() override {
        settingsFilePath.clear();
        settingsWindowRects = nullptr;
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
        std::ofstream(path_, std::ios::binary) << text;
        plat::profile_reset();
    }
    std::string file_text() {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(Settings, NoFileGivesEveryDefault) {
    set_screen(800, 600, 4);
    EXPECT_EQ(settings_load(), 1);

    EXPECT_EQ(posMain, (WindowPlace{0, 0, 800, 600}));  // 1024 x 768 cut to the screen
    EXPECT_EQ(posView, (WindowPlace{136, 69, 278, 184}));
    EXPECT_EQ(posTool, (WindowCorner{3, 69}));
    EXPECT_EQ(posOp, (WindowCorner{150, 125}));
    EXPECT_EQ(posFilm, (WindowPlace{137, 256, 394, 98}));
    EXPECT_EQ(posProfile, (WindowPlace{10, 10, 200, 100}));
    EXPECT_EQ(posTrend, (WindowPlace{100, 100, 200, 120}));
    EXPECT_EQ(posProg, (WindowPlace{60, 60, 300, 120}));
    EXPECT_EQ(displayMode, 3);  // chosen from the 4-bit depth
    EXPECT_EQ(displayDepth, 4);
    EXPECT_EQ(displayColorBits, 18);
    EXPECT_EQ(screenWidthDiv25, 32);
    EXPECT_EQ(captionMenuHeight, 44);
    EXPECT_EQ(maxOpsPerFrame, 10);
    EXPECT_EQ(sampleRange, (std::array<int32_t, 3>{20, 20, 20}));
    EXPECT_EQ(sampleHsvRange, (std::array<int32_t, 3>{30, 20, 20}));
    EXPECT_EQ(sampleColor, (std::array<int32_t, 3>{0, 0, 0}));
    for (plat::Colorref c : customColors) EXPECT_EQ(c, 0u);
    EXPECT_EQ(saveType, 0);
    EXPECT_EQ(sequenceOutputType, 15);
    EXPECT_EQ(undoWant, 3);
    EXPECT_EQ(AreaMode, 6);
    EXPECT_EQ(saveResult, 0);
    EXPECT_EQ(totalFrames, 7);
    EXPECT_EQ(beginFrame, 1);
    EXPECT_EQ(finishFrame, 7);
    EXPECT_EQ(currentFrame, 4);
    EXPECT_EQ(filmCurrentFrame, 3);
    EXPECT_EQ(showFilm, 1);
    EXPECT_EQ(darkBack, 1);
    EXPECT_EQ(progressLight, 0);
    EXPECT_EQ(filmSpeed, 70);
    EXPECT_EQ(filmPong, 1);
    EXPECT_EQ(filmReverse, 0);
    EXPECT_EQ(filmFrameWidth, 96);
    EXPECT_EQ(filmFrameHeight, 72);
    EXPECT_EQ(chooseColors, 0);
    EXPECT_EQ(viewAdjust, 0);
    EXPECT_EQ(keepLog, 0);
    EXPECT_EQ(withAlpha, 1);
    EXPECT_EQ(modAlpha, 2);
    EXPECT_EQ(keepAspect, 1);
    EXPECT_EQ(paletteBeep, 1);
    EXPECT_EQ(animMillis, 70);
    EXPECT_EQ(currentOp, 3131);
    EXPECT_EQ(filmScrolling, 0);
    const NewImageSettings& n = newImageSettings;
    EXPECT_EQ((std::array<int32_t, 7>{n.width, n.height, n.xDpi, n.yDpi, n.red, n.green, n.blue}),
              (std::array<int32_t, 7>{320, 200, 100, 100, 30, 30, 70}));
    EXPECT_EQ(FontColor, (std::array<int16_t, 3>{255, 0, 0}));
    EXPECT_TRUE(imagePath.empty() && opat.empty() && sefl.empty() && shapepath.empty());
    EXPECT_FALSE(std::filesystem::exists(path_));  // reading writes nothing
}

TEST_F(Settings, ScreenDepthChoosesTheDisplayMode) {
    const std::pair<int32_t, int16_t> cases[] = {{24, 0}, {16, 6}, {8, 1}, {4, 3}, {1, 5}, {32, 1}, {2, 1}};
    for (auto [depth, mode] : cases) {
        reset_everything();
        set_screen(1280, 1024, depth);
        settings_load();
        EXPECT_EQ(displayDepth, depth);
        EXPECT_EQ(displayMode, mode) << depth;
        EXPECT_EQ(displayColorBits, depth == 24 ? 24 : 18) << depth;
    }
}

// Every global that the file keeps set to something other than its default.
void set_every_kept_value() {
    posMain = {20, 30, 900, 700};
    posView = {11, 12, 300, 200};
    posTool = {13, 14};
    posOp = {15, 16};
    posFilm = {17, 18, 400, 99};
    posProfile = {19, 20, 210, 110};
    posTrend = {21, 22, 220, 130};
    posProg = {23, 24, 310, 125};
    imagePath = "/pictures/in";
    filmPath = "/films";
    projPath = "/projects";
    opat = "/out dir";
    onam = "frame";
    oext = "TIF";
    full = "/lists/images.sef";
    arfl = "/areas/a.asf";
    prfl = "/projects/p.ztp";
    opfl = "/settings/s.zts";
    sefl = "/lists/l.sef";
    displayMode = 4;
    maxOpsPerFrame = 12;
    for (int16_t i = 0; i < 15; ++i) set_custom_color(i, int16_t(i * 10), int16_t(255 - i), int16_t(i));
    sampleColor = {7, 8, 9};
    sampleRange = {1, 2, 3};
    sampleHsvRange = {4, 5, 6};
    saveType = 13;
    sequenceOutputType = 12;
    undoWant = 9;
    AreaMode = 3;
    saveResult = 1;
    totalFrames = 30;
    beginFrame = 5;
    finishFrame = 25;
    currentFrame = 10;
    showFilm = 0;
    darkBack = 0;
    progressLight = 1;
    filmSpeed = 33;
    filmPong = 0;
    filmReverse = 1;
    filmFrameWidth = 160;
    filmFrameHeight = 120;
    chooseColors = 2;
    viewAdjust = 1;
    keepLog = 1;
    withAlpha = 0;
    modAlpha = 0;
    keepAspect = 0;
    paletteBeep = 0;
    animMillis = 40;
    shapepath = "/shapes";
    shapename = "Star";
    shapeextn = "ISH";
    currentOp = 3177;
    filmScrolling = 2;
    newImageSettings = {640, 480, 72, 96, 1, 2, 3};
    FontColor = {10, 20, 30};
}

TEST_F(Settings, EveryKeyComesBackAsWritten) {
    set_every_kept_value();
    EXPECT_EQ(settings_save(), 0);
    reset_everything();
    settings_load();

    EXPECT_EQ(posMain, (WindowPlace{20, 30, 900, 700}));
    EXPECT_EQ(posView, (WindowPlace{11, 12, 300, 200}));
    EXPECT_EQ(posTool, (WindowCorner{13, 14}));
    EXPECT_EQ(posOp, (WindowCorner{15, 16}));
    EXPECT_EQ(posFilm, (WindowPlace{17, 18, 400, 99}));
    EXPECT_EQ(posProfile, (WindowPlace{19, 20, 210, 110}));
    EXPECT_EQ(posTrend, (WindowPlace{21, 22, 220, 130}));
    EXPECT_EQ(posProg, (WindowPlace{23, 24, 310, 125}));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(customColors[size_t(i)], plat::rgb(uint8_t(i * 10), uint8_t(255 - i), uint8_t(i))) << i;
    EXPECT_EQ(customColors[15], plat::rgb(7, 8, 9));  // the sixteenth is the sample
    EXPECT_EQ(imagePath, "/pictures/in");
    EXPECT_EQ(filmPath, "/films");
    EXPECT_EQ(projPath, "/projects");
    EXPECT_EQ(opat, "/out dir");
    EXPECT_EQ(onam, "frame");
    EXPECT_EQ(oext, "TIF");
    EXPECT_EQ(full, "/lists/images.sef");
    EXPECT_EQ(arfl, "/areas/a.asf");
    EXPECT_EQ(prfl, "/projects/p.ztp");
    EXPECT_EQ(opfl, "/settings/s.zts");
    EXPECT_EQ(sefl, "/lists/l.sef");
    EXPECT_EQ(displayMode, 4);
    EXPECT_EQ(maxOpsPerFrame, 12);
    EXPECT_EQ(sampleColor, (std::array<int32_t, 3>{7, 8, 9}));
    EXPECT_EQ(sampleRange, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(sampleHsvRange, (std::array<int32_t, 3>{4, 5, 6}));
    EXPECT_EQ(saveType, 13);
    EXPECT_EQ(sequenceOutputType, 12);
    EXPECT_EQ(undoWant, 9);
    EXPECT_EQ(AreaMode, 3);
    EXPECT_EQ(saveResult, 1);
    EXPECT_EQ((std::array<int32_t, 4>{totalFrames, beginFrame, finishFrame, currentFrame}),
              (std::array<int32_t, 4>{30, 5, 25, 10}));
    EXPECT_EQ(filmCurrentFrame, 9);
    EXPECT_EQ(showFilm, 0);
    EXPECT_EQ(darkBack, 0);
    EXPECT_EQ(progressLight, 1);
    EXPECT_EQ(filmSpeed, 33);
    EXPECT_EQ(filmPong, 0);
    EXPECT_EQ(filmReverse, 1);
    EXPECT_EQ(filmFrameWidth, 160);
    EXPECT_EQ(filmFrameHeight, 120);
    EXPECT_EQ(chooseColors, 2);
    EXPECT_EQ(viewAdjust, 1);
    EXPECT_EQ(keepLog, 1);
    EXPECT_EQ(withAlpha, 0);
    EXPECT_EQ(modAlpha, 0);
    EXPECT_EQ(keepAspect, 0);
    EXPECT_EQ(paletteBeep, 0);
    EXPECT_EQ(animMillis, 40);
    EXPECT_EQ(shapepath, "/shapes");
    EXPECT_EQ(shapename, "Star");
    EXPECT_EQ(shapeextn, "ISH");
    EXPECT_EQ(currentOp, 3177);
    EXPECT_EQ(filmScrolling, 2);
    const NewImageSettings& n = newImageSettings;
    EXPECT_EQ((std::array<int32_t, 7>{n.width, n.height, n.xDpi, n.yDpi, n.red, n.green, n.blue}),
              (std::array<int32_t, 7>{640, 480, 72, 96, 1, 2, 3}));
    EXPECT_EQ(FontColor, (std::array<int16_t, 3>{10, 20, 30}));
}

TEST_F(Settings, WrittenTextAndSections) {
    set_custom_color(0, 5, 200, 0);
    sampleColor = {1, 22, 255};
    set_custom_color(15, 9, 9, 9);  // the chooser's sixteenth; the sample is written instead
    sampleColor = {1, 22, 255};
    shapename = "Triangle";
    settings_save();
    const std::string text = file_text();
    for (const char* line : {"PosMain=0 0 1024 768\r\n", "PosTool=3 69\r\n", "CustomColor1=  5 200   0\r\n",
                             "CustomColor16=  1  22 255\r\n", "FrameControl=7 1 7 4\r\n",
                             "NewImage=320 200 100 100 30 30 70\r\n", "ImagePath=\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    plat::profile_reset();
    EXPECT_EQ(plat::profile_get_string("Tolvar", "PosMain", "-", path_), "0 0 1024 768");
    EXPECT_EQ(plat::profile_get_string("IShapes", "IShapeName", "-", path_), "Triangle");
    EXPECT_EQ(plat::profile_get_string("IShapes", "IShapePath", "-", path_), "");
    EXPECT_EQ(plat::profile_get_string("Tolvar", "IShapeName", "-", path_), "-");
    EXPECT_EQ(plat::profile_get_string("IShapes", "PosMain", "-", path_), "-");
}

TEST_F(Settings, AffectAlphaOnlyIsNeverKept) {
    modAlpha = 1;
    settings_save();
    EXPECT_EQ(modAlpha, 2);
    EXPECT_NE(file_text().find("ModAlpha=2\r\n"), std::string::npos);
    modAlpha = 0;
    settings_save();
    EXPECT_NE(file_text().find("ModAlpha=0\r\n"), std::string::npos);
}

TEST_F(Settings, MissingKeysKeepTheirDefaultsBesideOthers) {
    write_file("[Tolvar]\r\nSeqMax=5\r\nPosTool=40 50\r\n[IShapes]\r\nIShapeName=Star\r\n");
    settings_load();
    EXPECT_EQ(maxOpsPerFrame, 5);
    EXPECT_EQ(posTool, (WindowCorner{40, 50}));
    EXPECT_EQ(shapename, "Star");
    EXPECT_EQ(posOp, (WindowCorner{150, 125}));
    EXPECT_EQ(undoWant, 3);
    EXPECT_EQ(currentOp, 3131);
    EXPECT_EQ(displayMode, 6);
    EXPECT_EQ(filmFrameWidth, 96);
}

TEST_F(Settings, KeysInTheWrongSectionAreNotRead) {
    write_file("[Other]\r\nSeqMax=5\r\n[Tolvar]\r\nIShapeName=Star\r\n");
    settings_load();
    EXPECT_EQ(maxOpsPerFrame, 10);
    EXPECT_TRUE(shapename.empty());
}

struct WildCase {
    const char* key;
    const char* value;
    std::function<void()> check;
};

TEST_F(Settings, WildValuesLandInRange) {
    // The screen is 1280 x 1024; the main window keeps its default 1024 x 768 unless the case says.
    const WildCase cases[] = {
        {"PosMain", "-5 -7 5000 4000", [] { EXPECT_EQ(posMain, (WindowPlace{0, 0, 1280, 1024})); }},
        {"PosMain", "100", [] { EXPECT_EQ(posMain, (WindowPlace{100, 0, 1024, 768})); }},
        {"PosMain", "10 10 0 -3", [] { EXPECT_EQ(posMain, (WindowPlace{10, 10, 1024, 768})); }},
        {"PosMain", "99999999999 2000 50 60", [] { EXPECT_EQ(posMain, (WindowPlace{0, 0, 50, 60})); }},
        {"PosMain", "junk", [] { EXPECT_EQ(posMain, (WindowPlace{0, 0, 1024, 768})); }},
        {"PosMain", "", [] { EXPECT_EQ(posMain, (WindowPlace{0, 0, 1024, 768})); }},
        {"PosView", "-1 -1 99999 99999", [] { EXPECT_EQ(posView, (WindowPlace{8, 8, 504, 380})); }},
        {"PosView", "1024 768 1023 767", [] { EXPECT_EQ(posView, (WindowPlace{8, 8, 1023, 767})); }},
        {"PosView", "10 20 0 -5", [] { EXPECT_EQ(posView, (WindowPlace{10, 20, 278, 184})); }},
        {"PosView", "10 x 5", [] { EXPECT_EQ(posView, (WindowPlace{10, 69, 278, 184})); }},
        {"PosFilm", "137 256 5000 98", [] { EXPECT_EQ(posFilm, (WindowPlace{137, 256, 504, 98})); }},
        {"PosProg", "+5 -0 1e9", [] { EXPECT_EQ(posProg, (WindowPlace{5, 0, 1, 120})); }},
        {"PosTool", "5000 -3", [] { EXPECT_EQ(posTool, (WindowCorner{8, 8})); }},
        {"PosOp", "-2147483649 7", [] { EXPECT_EQ(posOp, (WindowCorner{8, 7})); }},
        {"DisplayMode", "3", [] { EXPECT_EQ(displayMode, 3); }},
        {"DisplayMode", "20", [] { EXPECT_EQ(displayMode, 6); }},
        {"DisplayMode", "9", [] { EXPECT_EQ(displayMode, 6); }},
        {"DisplayMode", "-1", [] { EXPECT_EQ(displayMode, 6); }},
        {"DisplayMode", "x", [] { EXPECT_EQ(displayMode, 6); }},
        {"SeqMax", "0", [] { EXPECT_EQ(maxOpsPerFrame, 1); }},
        {"SeqMax", "-7", [] { EXPECT_EQ(maxOpsPerFrame, 1); }},
        {"SeqMax", "99999999999999", [] { EXPECT_EQ(maxOpsPerFrame, 65535); }},
        {"SeqMax", "", [] { EXPECT_EQ(maxOpsPerFrame, 10); }},
        {"CustomColor1", "300 -5", [] { EXPECT_EQ(customColors[0], plat::rgb(255, 0, 0)); }},
        {"CustomColor16", "1 2 3", [] { EXPECT_EQ(sampleColor, (std::array<int32_t, 3>{1, 2, 3})); }},
        {"SaveType", "18", [] { EXPECT_EQ(saveType, 0); }},
        {"SaveType", "-1", [] { EXPECT_EQ(saveType, 0); }},
        {"SaveType", "17", [] { EXPECT_EQ(saveType, 17); }},
        {"SeqType", "99", [] { EXPECT_EQ(sequenceOutputType, 15); }},
        {"UndoWant", "-1", [] { EXPECT_EQ(undoWant, 0); }},
        {"UndoWant", "500", [] { EXPECT_EQ(undoWant, 20); }},
        {"FrameControl", "0 -5 99 -3", [] {
             EXPECT_EQ((std::array<int32_t, 5>{totalFrames, beginFrame, finishFrame, currentFrame, filmCurrentFrame}),
                       (std::array<int32_t, 5>{2, 1, 2, 1, 0}));
         }},
        {"FrameControl", "100 50 20 600", [] {
             EXPECT_EQ((std::array<int32_t, 5>{totalFrames, beginFrame, finishFrame, currentFrame, filmCurrentFrame}),
                       (std::array<int32_t, 5>{100, 50, 50, 100, 99}));
         }},
        {"FrameControl", "99999999 1 7 4", [] { EXPECT_EQ(totalFrames, 65535); }},
        {"FrameControl", "5 1 5 -99999999999", [] {  // the lowest 32-bit current frame
             EXPECT_EQ((std::array<int32_t, 2>{currentFrame, filmCurrentFrame}), (std::array<int32_t, 2>{1, 0}));
         }},
        {"FrameControl", "10", [] {
             EXPECT_EQ((std::array<int32_t, 5>{totalFrames, beginFrame, finishFrame, currentFrame, filmCurrentFrame}),
                       (std::array<int32_t, 5>{10, 1, 7, 4, 3}));
         }},
        {"FilmSpeed", "150", [] { EXPECT_EQ(filmSpeed, 100); }},
        {"FilmSpeed", "-3", [] { EXPECT_EQ(filmSpeed, 0); }},
        {"FilmSpeed", "99999", [] { EXPECT_EQ(filmSpeed, 100); }},
        {"FilmSize", "0 72", [] { EXPECT_EQ(filmFrameWidth * 1000 + filmFrameHeight, 96072); }},
        {"FilmSize", "5000 5000", [] { EXPECT_EQ(filmFrameWidth * 1000 + filmFrameHeight, 96072); }},
        {"FilmSize", "200", [] { EXPECT_EQ(filmFrameWidth * 1000 + filmFrameHeight, 200072); }},
        {"AnimMillis", "0", [] { EXPECT_EQ(animMillis, 40); }},
        {"AnimMillis", "-5", [] { EXPECT_EQ(animMillis, 40); }},
        {"AnimMillis", "9999999", [] { EXPECT_EQ(animMillis, 65535); }},
        {"Operation", "0", [] { EXPECT_EQ(currentOp, 3131); }},
        {"Operation", "3115", [] { EXPECT_EQ(currentOp, 3131); }},
        {"Operation", "3191", [] { EXPECT_EQ(currentOp, 3131); }},
        {"Operation", "68713", [] { EXPECT_EQ(currentOp, 3131); }},  // 3177 + 65536 does not wrap to 3177
        {"Operation", "3177", [] { EXPECT_EQ(currentOp, 3177); }},
        {"Operation", "junk", [] { EXPECT_EQ(currentOp, 3131); }},
        {"NewImage", "0 480 0 72 1 2 3", [] {
             const NewImageSettings& n = newImageSettings;
             EXPECT_EQ((std::array<int32_t, 7>{n.width, n.height, n.xDpi, n.yDpi, n.red, n.green, n.blue}),
                       (std::array<int32_t, 7>{320, 200, 100, 100, 1, 2, 3}));
         }},
        {"NewImage", "-5 70000 100 -100 999 -1 5", [] {
             const NewImageSettings& n = newImageSettings;
             EXPECT_EQ((std::array<int32_t, 7>{n.width, n.height, n.xDpi, n.yDpi, n.red, n.green, n.blue}),
                       (std::array<int32_t, 7>{320, 200, 100, 100, 255, 0, 5}));
         }},
        {"NewImage", "640 abc", [] {
             const NewImageSettings& n = newImageSettings;
             EXPECT_EQ((std::array<int32_t, 7>{n.width, n.height, n.xDpi, n.yDpi, n.red, n.green, n.blue}),
                       (std::array<int32_t, 7>{640, 200, 100, 100, 30, 30, 70}));
         }},
        {"FontColor", "999 -1", [] { EXPECT_EQ(FontColor, (std::array<int16_t, 3>{255, 0, 0})); }},
        {"ImagePath", "", [] { EXPECT_TRUE(imagePath.empty()); }},
        {"ModAlpha", "1", [] { EXPECT_EQ(modAlpha, 1); }},  // taken; only writing turns it to 2
    };
    for (const WildCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        reset_everything();
        write_file(std::string("[Tolvar]\r\n") + c.key + "=" + c.value + "\r\n");
        settings_load();
        c.check();
    }
}

TEST_F(Settings, ChildWindowsFollowASmallMainWindow) {
    write_file("[Tolvar]\r\nPosMain=0 0 20 10\r\nPosView=0 0 500 500\r\nPosTrend=5 5 1 1\r\n");
    settings_load();
    EXPECT_EQ(posView, (WindowPlace{0, 0, 2, 1}));
    EXPECT_EQ(posTrend, (WindowPlace{5, 5, 1, 1}));
    EXPECT_EQ(posTool, (WindowCorner{3, 8}));  // y 69 lies below a 20 x 10 window
}

TEST_F(Settings, AFailedWriteLosesNothing) {
    write_file("[Tolvar]\r\nSeqMax=5\r\n");
    const std::string before = file_text();
    plat::profile_set_before_rename_hook([](const std::string&) { return false; });
    maxOpsPerFrame = 9;
    EXPECT_EQ(settings_save(), 0);
    plat::profile_set_before_rename_hook(nullptr);
    EXPECT_EQ(file_text(), before);

    settingsFilePath = (dir_ / "missing" / "TOLVAR.ini").string();
    EXPECT_EQ(settings_save(), 0);
}

// The windows of a 1024 x 768 main window at (100, 50) on the screen, frame 4, caption and menu 20.
KeptWindowRects testRects;
void test_rects(KeptWindowRects& rects) { rects = testRects; }

TEST_F(Settings, CapturedPlacesAreRelativeToTheMainClientArea) {
    settingsWindowRects = test_rects;
    testRects = KeptWindowRects{};
    testRects.main = plat::Rect{100, 50, 1124, 818};
    testRects.firstView = plat::Rect{204, 194, 504, 394};
    testRects.firstViewClientWidth = 291;
    testRects.firstViewClientHeight = 170;
    testRects.toolbox = plat::Rect{110, 100, 240, 457};
    testRects.operations = plat::Rect{300, 150, 500, 350};
    testRects.film = plat::Rect{120, 600, 520, 700};

    capture_window_positions();  // start-up has not finished: nothing is recorded
    EXPECT_EQ(posMain, (WindowPlace{0, 0, 1024, 768}));
    EXPECT_EQ(captionMenuHeight, 44);

    initDone = 1;
    showFilm = 0;
    capture_window_positions();
    EXPECT_EQ(posMain, (WindowPlace{100, 50, 1024, 768}));
    EXPECT_EQ(posView, (WindowPlace{100, 100, 300, 200}));
    EXPECT_EQ(viewInsetX, 8);
    EXPECT_EQ(viewInsetY, 30);
    EXPECT_EQ(posTool, (WindowCorner{6, 6}));
    EXPECT_EQ(posOp, (WindowCorner{196, 56}));
    EXPECT_EQ(posFilm, (WindowPlace{137, 256, 394, 98}));  // not shown: keeps its last place

    showFilm = 1;
    testRects.toolbox.reset();
    capture_window_positions();
    EXPECT_EQ(posFilm, (WindowPlace{16, 506, 400, 100}));
    EXPECT_EQ(posTool, (WindowCorner{6, 6}));  // closed: keeps its last place

    testRects.firstView.reset();
    testRects.main = plat::Rect{0, 0, 10, 10};
    capture_window_positions();  // without the first view nothing is recorded
    EXPECT_EQ(posMain, (WindowPlace{100, 50, 1024, 768}));
}

TEST_F(Settings, CaptureRecordsTheOpenProgressWindow) {
    settingsWindowRects = test_rects;
    testRects = KeptWindowRects{};
    testRects.main = plat::Rect{100, 50, 1124, 818};
    testRects.firstView = plat::Rect{204, 194, 504, 394};
    initDone = 1;
    ASSERT_NE(progress_register_class(), 0u);
    progress_begin("Load", 10, 5);
    ASSERT_NE(progressWindow, 0u);
    plat::move_window(progressWindow, 70, 80, 310, 130);
    capture_window_positions();
    EXPECT_EQ(posProg, (WindowPlace{70, 80, 310, 130}));  // screen coordinates, as it was made

    progress_end();
    posProg = {1, 2, 300, 120};
    capture_window_positions();  // closed: keeps its last place
    EXPECT_EQ(posProg, (WindowPlace{1, 2, 300, 120}));
    progress_reset();
}

TEST_F(Settings, CapturedPlacesComeBackAtTheNextStart) {
    settingsWindowRects = test_rects;
    testRects = KeptWindowRects{};
    testRects.main = plat::Rect{0, 0, 1280, 1024};  // maximised
    testRects.firstView = plat::Rect{54, 94, 354, 294};
    testRects.firstViewClientWidth = 291;
    testRects.firstViewClientHeight = 170;
    initDone = 1;
    capture_window_positions();
    settings_save();
    reset_everything();
    settings_load();
    EXPECT_EQ(posMain, (WindowPlace{0, 0, 1280, 1024}));
    EXPECT_EQ(posView, (WindowPlace{50, 50, 300, 200}));
}

TEST_F(Settings, DefaultPathIsInTheConfigurationFolder) {
    settingsFilePath.clear();
    EXPECT_EQ(settings_file_path(), plat::config_directory() + "/TOLVAR.ini");
}

}  // namespace
