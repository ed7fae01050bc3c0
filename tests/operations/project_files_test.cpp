// Operation settings and project files: every operation's block written and read back (the
// settings files one at a time, a project all at once, so no two blocks mix), the reading rules
// on small files, broken files that must neither overrun a curve or a buffer nor change anything
// when refused, trends carried through the files, and projects naming their images by paths with
// blanks and non-ASCII letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/image.h"
#include "core/state.h"
#include "display/image_list.h"
#include "display/state.h"
#include "display/views.h"
#include "effects/asterize.h"
#include "effects/refraction_profiles.h"
#include "effects/state.h"
#include "film/state.h"
#include "formats/bmp.h"
#include "formats/image_load.h"
#include "operations/catalogue.h"
#include "operations/project_files.h"
#include "operations/state.h"
#include "operations/trends.h"
#include "platform/headless/responders.h"
#include "tests/app/app_fixture.h"

namespace hl = plat::headless;

namespace {

// Every stored setting of every operation with its address.
std::vector<const SettingRow*> stored_rows() {
    std::vector<const SettingRow*> rows;
    for (const Operation& op : operation_catalogue())
        for (const SettingRow& row : op.settings)
            if (row.stored) rows.push_back(&row);
    return rows;
}

// A value of its own for each setting, negative for some, far outside most ranges.
int32_t marker(size_t k) { return int32_t(k * 37 + 3) * (k % 3 == 0 ? -1 : 1); }

class ProjectFiles : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
        hl::respond_to_message_box(
            [this](const plat::MessageBoxRequest& r) {
                shown_.push_back(r.caption + ": " + r.text);
                return plat::IDOK;
            },
            hl::kAlways);
        hl::respond_to_dialog(
            "MessRC",
            [this](plat::Hwnd d) {
                shown_.push_back(core.messageHeading);
                hl::press(d, plat::IDOK);
            },
            hl::kAlways);
        film.totalFrames = 7;
        core.opfl = (dir_ / "op.zts").string();
        core.prfl = (dir_ / "all.ztp").string();
    }

    // What was shown while f ran: numbered messages as their headings ("Message 071"), other
    // boxes as caption and text.
    template <class F>
    std::vector<std::string> messages_during(F f) {
        shown_.clear();
        f();
        return shown_;
    }
    std::vector<std::string> shown_;

    int16_t read(const std::string& text) { return read_settings_file(make_file("in.zts", text).c_str()); }

    // A trend on the setting with these values, one per frame.
    Trend* trend_of(int32_t* setting, std::vector<int16_t> values, int32_t low = 0, int32_t high = 500) {
        Trend* t = trend_create(setting, nullptr, low, high, 0);
        if (t)
            for (size_t j = 0; j < values.size(); ++j) t->values[j] = values[j];
        return t;
    }
    std::vector<int16_t> values_of(const int32_t* setting) const {
        const Trend* t = trend_find(setting);
        if (!t) return {};
        return std::vector<int16_t>(t->values, t->values + t->frames);
    }
    // The stand-ins answer no trend; these tests wait for the real ones.
    bool trends_built() {
        int32_t probe = 0;
        if (!trend_create(&probe, nullptr, 0, 1, 0)) return false;
        trend_delete(&probe);
        return true;
    }
};

TEST_F(ProjectFiles, EachOperationsSettingsFileReadsBackIntoThatOperationOnly) {
    // Guards against a block read into another operation's settings (Pixelize and Point Cellular
    // once shared their reader) or values shifted by one.
    const std::vector<const SettingRow*> rows = stored_rows();
    for (const Operation& op : operation_catalogue()) {
        if (op.settings.empty()) continue;
        SCOPED_TRACE(op.identifier);
        for (size_t k = 0; k < rows.size(); ++k) rows[k]->set(marker(k));
        core.currentOp = op.id;
        ASSERT_EQ(write_op_settings_file(), 0);
        for (const SettingRow* row : rows) row->set(12345);
        ASSERT_EQ(read_settings_file(core.opfl.c_str()), 0);
        for (size_t k = 0; k < rows.size(); ++k) {
            const bool mine = rows[k] >= op.settings.data() && rows[k] < op.settings.data() + op.settings.size();
            EXPECT_EQ(rows[k]->get(), mine ? marker(k) : 12345) << rows[k]->name;
        }
    }
}

TEST_F(ProjectFiles, SettingsFileHasTheHeaderAndTheHeadingLineAsWritten) {
    core.currentOp = 3144;
    effects.cellularRed = 1, effects.cellularGreen = 2, effects.cellularBlue = 3;
    effects.cellularDiscreteEdge = 0, effects.cellularTransparent = 1;
    effects.cellularWidth = -6, effects.cellularHeight = 70000, effects.cellularFadeIn = 8;
    ASSERT_EQ(write_op_settings_file(), 0);
    // No trend made yet: the block has no trend lines.
    EXPECT_EQ(read_file(core.opfl), "ZTOPSET Kestrane:Zolt File\r\n\r\nCell 1 2 3 0 1 -6 70000 8\r\n");
    // An operation without a block writes the header only.
    core.currentOp = kOpSwapTargetSource;
    ASSERT_EQ(write_op_settings_file(), 0);
    EXPECT_EQ(read_file(core.opfl), "ZTOPSET Kestrane:Zolt File\r\n\r\n");
}

TEST_F(ProjectFiles, ProjectKeepsEveryBlockAndEveryCurve) {
    const std::vector<const SettingRow*> rows = stored_rows();
    for (size_t k = 0; k < rows.size(); ++k) rows[k]->set(marker(k));
    effects.histogramIndependent = 0;  // not stored: a project leaves it alone
    ASSERT_EQ(asterize_profile_alloc(), 0);
    ASSERT_EQ(annular_profile_alloc(), 0);
    ASSERT_EQ(refraction_profiles_alloc(), 0);
    std::vector<int16_t*> curves{effects.aprof, effects.nprof};
    for (int16_t* c : effects.refractionCurves) curves.push_back(c);
    for (size_t c = 0; c < curves.size(); ++c)
        for (int i = 0; i < kProfileCurveLength; ++i) curves[c][i] = int16_t(i * 3 - int(c) * 50);
    ASSERT_EQ(write_project_file(), 0);

    for (const SettingRow* row : rows) row->set(-1);
    for (int16_t* c : curves) std::fill_n(c, kProfileCurveLength, int16_t(7));
    effects.histogramIndependent = 1;
    ASSERT_EQ(read_settings_file(core.prfl.c_str()), 0);
    for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k]->get(), marker(k)) << rows[k]->name;
    for (size_t c = 0; c < curves.size(); ++c)
        for (int i = 0; i < kProfileCurveLength; ++i)
            ASSERT_EQ(curves[c][i], int16_t(i * 3 - int(c) * 50)) << "curve " << c << " index " << i;
    EXPECT_EQ(effects.histogramIndependent, 1);

    // A curve is 201 values on 11 lines after its own line; the Refraction curves follow its
    // trend place, the light profiles come right after their headings.
    const std::string text = read_file(core.prfl);
    EXPECT_EQ(text.rfind("ZTPROJECT Kestrane:Zolt File\r\n\r\nASTERIZE:", 0), 0u);
    EXPECT_NE(text.find("\r\nArm 0 200 0 255\r\n 0 3 6"), std::string::npos);
    EXPECT_NE(text.find(" 597\r\n 600\r\nANNULAR:"), std::string::npos) << "index 200 alone on its line";
    EXPECT_NE(text.find("\r\nCcH 0 200 0 360\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nRpL 0 200 0 100\r\n"), std::string::npos);
}

TEST_F(ProjectFiles, LinesAreReadAsTheirFirstWordsSay) {
    struct Case {
        const char* name;
        std::string text;
        std::map<int32_t*, int32_t> expected;  // settings after reading (all start at 1)
    };
    effects.domeDistortion = 1;
    const std::vector<Case> cases = {
        {"a first line in any case, whatever follows", "zTOpSeT anything\r\nDOME: 5\r\n", {{&effects.domeDistortion, 5}}},
        {"six letters suffice for a project", "ztproj\nDOME: 6\n", {{&effects.domeDistortion, 6}}},
        {"headings by their first three letters", "ZTOPSET\r\ndomain 8\r\n", {{&effects.domeDistortion, 8}}},
        {"fewer values set only the first settings", "ZTOPSET\r\nASTERIZE: 9 10\r\n",
         {{&effects.asterizeRed, 9}, {&effects.asterizeGreen, 10}, {&effects.asterizeBlue, 1}}},
        {"a value out of range is kept as read", "ZTOPSET\r\nDOME: 99999\r\n", {{&effects.domeDistortion, 99999}}},
        {"a word that is no number leaves its setting", "ZTOPSET\r\nMOT: 5 x -7\r\n",
         {{&effects.motionBlurLength, 5}, {&effects.motionBlurDirection, 1}, {&effects.motionBlurAmount, -7}}},
        {"a number too big for 32 bits stops at the largest", "ZTOPSET\r\nDOME: 99999999999\r\n",
         {{&effects.domeDistortion, INT32_MAX}}},
        {"Point Cellular and Pixelize stay apart", "ZTOPSET\r\nCell 20\r\nPIXEL: 30\r\n",
         {{&effects.cellularRed, 20}, {&effects.pixelizeRed, 30}}},
        {"Reduce is not Refraction, Relief not Red", "ZTOPSET\r\nREDUCE: 40\r\nRELIEF: 41\r\nREFRACT: 42\r\n",
         {{&effects.reduceWidthPercent, 40}, {&effects.reliefDepth, 41}, {&effects.refractionRotate, 42}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SettingRow* row : stored_rows()) row->set(1);
        EXPECT_EQ(read(c.text), 0);
        for (const auto& [setting, value] : c.expected) EXPECT_EQ(*setting, value);
    }
}

TEST_F(ProjectFiles, ProfileLinesTakeTheirValueLinesWhateverTheySay) {
    ASSERT_EQ(asterize_profile_alloc(), 0);
    std::fill_n(effects.aprof, kProfileCurveLength, int16_t(-9));
    effects.domeDistortion = 1;
    // Five values, then ten more lines are the profile's, a heading among them; the twelfth line
    // is read again as a line of its own.
    std::string text = "ZTOPSET\r\nArm 0 200 0 255\r\n1 2 3 4 5\r\nDOME: 50\r\n";
    for (int i = 0; i < 8; ++i) text += "\r\n";
    text += "60 61\r\nDOME: 70\r\n";
    EXPECT_EQ(read(text), 0);
    // "DOME:" is no number: it takes index 5 and leaves it.
    EXPECT_EQ(std::vector<int16_t>(effects.aprof, effects.aprof + 10),
              (std::vector<int16_t>{1, 2, 3, 4, 5, -9, 50, 60, 61, -9}));
    EXPECT_EQ(effects.domeDistortion, 70);

    // A Refraction curve that was never made is passed over, and so are its values.
    ASSERT_EQ(refraction_profiles_free(), 0);
    EXPECT_EQ(read("ZTOPSET\r\nCcH 0 200 0 360\r\nDOME: 80\r\n"), 0);
    EXPECT_EQ(effects.refractionCurves[kCircHue], nullptr);
    EXPECT_EQ(effects.domeDistortion, 80);
}

TEST_F(ProjectFiles, BrokenFilesNeitherOverrunNorChangeWhatTheyCannotRead) {
    ASSERT_EQ(asterize_profile_alloc(), 0);
    static constexpr char kNoText[] = "ZTOPSET\r\nDOME: \0 5\r\n\xff\xfe Arm 1\r\n";
    const std::string many = [] {
        std::string s;
        for (int i = 0; i < 400; ++i) s += " " + std::to_string(i + 1) + (i % 20 == 19 ? "\r\n" : "");
        return s;
    }();
    struct Case {
        const char* name;
        std::string path;  // the file read
        int16_t answer;
        const char* message;  // "" for none
        int32_t dome;  // domeDistortion afterwards (it starts at 1)
        std::vector<int16_t> armStart;  // the first entries of the arm profile (they start at -9)
    };
    const std::vector<Case> cases = {
        {"no such file", (dir_ / "missing.zts").string(), 1, "Message 071", 1, {-9}},
        {"a folder", dir_.string(), 1, "Message 071", 1, {-9}},
        {"an empty file", make_file("empty.zts", ""), 1, "Message 042", 1, {-9}},
        {"another kind of file", make_file("area.asf", "AREASEL Kestrane\r\nDOME: 5\r\n"), 1, "Message 042", 1, {-9}},
        {"a last index past the curve reads 201 values only",
         make_file("last.zts", "ZTOPSET\r\nArm 0 100000 0 255\r\n" + many + "\r\nDOME: 4\r\n"), 0, "", 4, {1, 2, 3}},
        {"a negative last index reads one value", make_file("neg.zts", "ZTOPSET\r\nArm 0 -5 0 255\r\n7 8\r\nDOME: 3\r\n"),
         0, "", 3, {7, -9}},
        {"a file ending inside a profile keeps the values read", make_file("cut.zts", "ZTOPSET\r\nDOME: 2\r\nArm\r\n5 6"), 0,
         "", 2, {5, 6, -9}},
        {"an overlong line is cut, its rest skipped and not read as a line",
         make_file("long.zts", "ZTOPSET\r\nQ" + std::string(20000, 'a') + "DOME: 6\r\nDOME: 7\r\n"), 0, "", 7, {-9}},
        {"bytes of no text", make_file("nul.zts", std::string(kNoText, sizeof kNoText - 1)), 0, "", 1, {-9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effects.domeDistortion = 1;
        std::fill_n(effects.aprof, kProfileCurveLength, int16_t(-9));
        int16_t answer = -1;
        const std::vector<std::string> shown = messages_during([&] { answer = read_settings_file(c.path.c_str()); });
        EXPECT_EQ(answer, c.answer);
        if (*c.message)
            EXPECT_EQ(shown, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(shown.empty()) << shown.front();
        EXPECT_EQ(effects.domeDistortion, c.dome);
        EXPECT_EQ(std::vector<int16_t>(effects.aprof, effects.aprof + c.armStart.size()), c.armStart);
    }
}

TEST_F(ProjectFiles, TrendLinesGiveTrendsResampledToTheFrameTotal) {
    if (!trends_built()) GTEST_SKIP() << "trends are stand-ins";
    struct Case {
        const char* name;
        int32_t total;
        std::string lines;  // after "DOME: 1"
        std::vector<int16_t> values;  // the trend of domeDistortion; empty for none
        int32_t low, high;
    };
    const std::vector<Case> cases = {
        {"seven values for seven frames", 7, "Trend[Dist] 7 0 500 0\r\n 1 2 3 4 5 6 7\r\n", {1, 2, 3, 4, 5, 6, 7}, 0, 500},
        {"three values spread over five frames", 5, "Trend[Dist] 3 0 200 0\r\n 0 100 200\r\n", {0, 50, 100, 150, 200}, 0, 200},
        {"a count of 0 reads the frame total", 3, "Trend[Dist] 0 1 9 0\r\n 4 5 6\r\n", {4, 5, 6}, 1, 9},
        {"a negative count too", 3, "Trend[Dist] -4 1 9 0\r\n 4 5 6\r\n", {4, 5, 6}, 1, 9},
        {"no count, range or flag: the frame total and 0..100", 2, "trend[dIsT]\r\n 8 9\r\n", {8, 9}, 0, 100},
        {"one frame takes the first value", 1, "Trend[Dist] 3 0 9 0\r\n 4 5 6\r\n", {4}, 0, 9},
        {"a file ending inside the values keeps those read", 4, "Trend[Dist] 4 0 9 0\r\n 4 5", {4, 5, 0, 0}, 0, 9},
        {"a count no sequence has is refused", 7, "Trend[Dist] 2147483647 0 9 0\r\n 4 5\r\n", {}, 0, 0},
        {"values keep their low 16 bits", 2, "Trend[Dist] 2 0 9 0\r\n 65537 -1\r\n", {1, -1}, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trends_free_all();
        film.totalFrames = c.total;
        EXPECT_EQ(read("ZTOPSET\r\nDOME: 1\r\n" + c.lines), 0);
        EXPECT_EQ(values_of(&effects.domeDistortion), c.values);
        if (const Trend* t = trend_find(&effects.domeDistortion)) {
            EXPECT_EQ(t->minValue, c.low);
            EXPECT_EQ(t->maxValue, c.high);
        }
    }
}

TEST_F(ProjectFiles, ResamplingALongTrendLineStaysInsideItsValues) {
    // (n - 1) * j * 256 leaves 32 bits near 2900 frames; the position must not wrap.
    if (!trends_built()) GTEST_SKIP() << "trends are stand-ins";
    const int32_t n = 20000;
    std::string text = "ZTOPSET\r\nDOME: 1\r\nTrend[Dist] " + std::to_string(n) + " 0 20000 0\r\n";
    for (int32_t i = 0; i < n; ++i) text += " " + std::to_string(i) + ((i + 1) % 20 == 0 ? "\r\n" : "");
    text += "\r\n";
    film.totalFrames = 1000;
    EXPECT_EQ(read(text), 0);
    const std::vector<int16_t> v = values_of(&effects.domeDistortion);
    ASSERT_EQ(v.size(), 1000u);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[500], 10009);  // p = 19999 * 500 * 256 / 999 = 2562434: 10009 and 130/256 of a step
    EXPECT_EQ(v[999], 19999);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
}

TEST_F(ProjectFiles, TrendAndNoTrendLinesBelongToTheirSettingOnly) {
    if (!trends_built()) GTEST_SKIP() << "trends are stand-ins";
    film.totalFrames = 3;
    trend_of(&effects.asterizeBlue, {1, 1, 1});
    trend_of(&effects.asterizeRed, {2, 2, 2});
    trend_of(&effects.domeDistortion, {3, 3, 3});
    EXPECT_EQ(read("ZTOPSET\r\nASTERIZE: 1\r\nTrend[Green] 3 0 255 0\r\n 10 20 30\r\nNoTrend[Blue]\r\n"), 0);
    EXPECT_EQ(values_of(&effects.asterizeGreen), (std::vector<int16_t>{10, 20, 30}));
    EXPECT_EQ(trend_find(&effects.asterizeBlue), nullptr);
    EXPECT_EQ(values_of(&effects.asterizeRed), (std::vector<int16_t>{2, 2, 2}));
    EXPECT_EQ(values_of(&effects.domeDistortion), (std::vector<int16_t>{3, 3, 3}));
    // Before any heading a trend line belongs to nothing.
    EXPECT_EQ(read("ZTOPSET\r\nNoTrend[Dist]\r\nTrend[Dist] 3 0 9 0\r\n 1 2 3\r\n"), 0);
    EXPECT_EQ(values_of(&effects.domeDistortion), (std::vector<int16_t>{3, 3, 3}));
    // A total changed behind the trends' back: a trend is filled only as far as it reaches.
    film.totalFrames = 9;
    EXPECT_EQ(read("ZTOPSET\r\nDOME: 1\r\nTrend[Dist] 9 0 9 0\r\n 1 2 3 4 5 6 7 8 9\r\n"), 0);
    EXPECT_EQ(values_of(&effects.domeDistortion), (std::vector<int16_t>{1, 5, 9}));
}

TEST_F(ProjectFiles, EveryTrendGoesThroughAProjectToItsOwnSetting) {
    // Each key written must be read back by its own prefix and by no other of its block.
    if (!trends_built()) GTEST_SKIP() << "trends are stand-ins";
    film.totalFrames = 21;  // a second line of values
    const std::vector<const SettingRow*> rows = stored_rows();
    auto values = [](size_t k) {
        std::vector<int16_t> v;
        for (int32_t j = 0; j < 21; ++j) v.push_back(int16_t(int32_t(k) * 100 + j - 50));
        return v;
    };
    for (size_t k = 0; k < rows.size(); ++k)
        ASSERT_NE(trend_of(rows[k]->value, values(k), -int32_t(k), int32_t(k) + 1), nullptr);
    ASSERT_EQ(write_project_file(), 0);
    trends_free_all();
    ASSERT_EQ(read_settings_file(core.prfl.c_str()), 0);
    ASSERT_EQ(trend_count(), int32_t(rows.size()));
    for (size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(values_of(rows[k]->value), values(k)) << rows[k]->name;
        const Trend* t = trend_find(rows[k]->value);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->minValue, -int32_t(k)) << rows[k]->name;
        EXPECT_EQ(t->maxValue, int32_t(k) + 1) << rows[k]->name;
    }
    // A file written before any trend existed has no trend lines and leaves trends alone.
    trends_free_all();
    core.currentOp = 3131;
    ASSERT_EQ(write_op_settings_file(), 0);
    EXPECT_EQ(read_file(core.opfl).find("Trend"), std::string::npos);
    trend_of(&effects.domeDistortion, std::vector<int16_t>(21, 4));
    ASSERT_EQ(read_settings_file(core.opfl.c_str()), 0);
    EXPECT_EQ(values_of(&effects.domeDistortion), std::vector<int16_t>(21, 4));
}

class ProjectImages : public ProjectFiles {
protected:
    void SetUp() override {
        ProjectFiles::SetUp();
        pictures_ = dir_ / "my pictures \xc3\xa4";  // a blank and a non-ASCII letter
        std::filesystem::create_directories(pictures_);
    }
    // A small BMP file of its own colour.
    std::string picture(const std::string& name, uint8_t red) {
        Image* image = alloc_image(3, 2, name.c_str());
        lock_image(image);
        for (int32_t i = 0; i < 6; ++i) image->pixels[i * 4] = red;
        unlock_image(image);
        const std::string path = (pictures_ / name).string();
        EXPECT_EQ(write_bmp(image, path.c_str(), 24), 0);
        free_image(image);
        return path;
    }
    Image* load(const std::string& path) {
        Image* image = load_image_file(nullptr, path.c_str());
        EXPECT_NE(image, nullptr) << path;
        if (image) EXPECT_EQ(image_list_add_and_show(image), 0);
        return image;
    }
    std::vector<std::string> listed_paths() const {
        std::vector<std::string> paths;
        for (int32_t i = 0; i < core.imageCount; ++i) paths.push_back(core.theimgs[size_t(i)]->path);
        return paths;
    }
    std::filesystem::path pictures_;
};

TEST_F(ProjectImages, ProjectBringsBackItsImagesWithTheirMarks) {
    const std::string plain = picture("plain one.bmp", 10);
    const std::string source = picture("source.bmp", 20);
    const std::string target = picture("target \xe2\x82\xac.bmp", 30);
    load(plain);
    core.sourceImage = load(source);
    core.targetImage = load(target);
    Image* fresh = alloc_image(2, 2, "NEW_1");  // never saved: no line
    ASSERT_EQ(image_list_add_and_show(fresh), 0);
    ASSERT_EQ(write_project_file(), 0);
    const std::string text = read_file(core.prfl);
    EXPECT_NE(text.find("\r\n\r\nIMAGE: \"" + plain + "\"\r\nSOURCE: \"" + source + "\"\r\nTARGET: \"" + target + "\"\r\nASTERIZE:"),
              std::string::npos)
        << text.substr(0, 400);

    ASSERT_EQ(image_list_close_all(), 0);
    ASSERT_EQ(core.imageCount, 0);
    ASSERT_EQ(read_settings_file(core.prfl.c_str()), 0);
    EXPECT_EQ(listed_paths(), (std::vector<std::string>{plain, source, target}));
    ASSERT_EQ(core.imageCount, 3);
    EXPECT_EQ(core.sourceImage, core.theimgs[1]);
    EXPECT_EQ(core.targetImage, core.theimgs[2]);
    ASSERT_LT(operations.sequenceTargetView, display.viewCount);
    EXPECT_EQ(display.viewimgs[size_t(operations.sequenceTargetView)], core.targetImage);
}

TEST_F(ProjectImages, ImageLinesOfOtherFormsAndImagesThatCannotBeLoaded) {
    const std::string plain = picture("p.bmp", 10);
    const std::string blank = picture("with blank.bmp", 20);
    core.sourceImage = nullptr;
    core.targetImage = nullptr;
    // An unquoted path is taken to the end of its line; a missing image sets no mark.
    const std::vector<std::string> shown = messages_during([&] {
        EXPECT_EQ(read("ZTPROJ\r\nimage:   " + plain + "  \r\nSOURCE: " + blank + "\r\nTARGET: \"" +
                       (pictures_ / "gone.bmp").string() + "\"\r\nTARGET:\r\n"),
                  0);
    });
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(listed_paths(), (std::vector<std::string>{plain, blank}));
    EXPECT_EQ(core.sourceImage, core.theimgs[1]);
    EXPECT_EQ(core.targetImage, nullptr);
}

TEST_F(ProjectImages, SavingWithoutATargetMarksTheSequenceTargetViewsImage) {
    load(picture("a.bmp", 1));
    Image* second = load(picture("b.bmp", 2));
    core.targetImage = nullptr;
    core.sourceImage = nullptr;
    operations.sequenceTargetView = 1;
    ASSERT_EQ(display.viewimgs[1], second);
    ASSERT_EQ(write_project_file(), 0);
    EXPECT_EQ(core.targetImage, second);
    EXPECT_NE(read_file(core.prfl).find("TARGET: \"" + second->path + "\""), std::string::npos);
    // A view number past the views falls back to the first image.
    core.targetImage = nullptr;
    operations.sequenceTargetView = 9;
    ASSERT_EQ(write_project_file(), 0);
    EXPECT_EQ(core.targetImage, core.theimgs[0]);
    // A target that was never saved has no line, and the others keep theirs unmarked.
    Image* fresh = alloc_image(2, 2, "NEW_1");
    ASSERT_EQ(image_list_add_and_show(fresh), 0);
    core.targetImage = fresh;
    ASSERT_EQ(write_project_file(), 0);
    const std::string text = read_file(core.prfl);
    EXPECT_EQ(text.find("TARGET:"), std::string::npos);
    EXPECT_EQ(count(text, "IMAGE: "), 2u);
}

TEST_F(ProjectFiles, CommandsGoThroughTheirDialogsAndKeepTheChosenPaths) {
    const std::string chosen = (dir_ / "chosen.zts").string();
    core.currentOp = 3131;
    effects.domeDistortion = 321;
    hl::respond_to_file_dialog(chosen);
    EXPECT_EQ(save_op_settings_dialog(), 0);
    EXPECT_EQ(core.opfl, chosen);
    EXPECT_EQ(hl::dialogs_shown().back().kind, "file save");
    EXPECT_EQ(hl::dialogs_shown().back().name, "Save Op. Settings");
    effects.domeDistortion = 0;
    hl::respond_to_file_dialog(chosen);
    EXPECT_EQ(load_op_settings_dialog(), 0);
    EXPECT_EQ(effects.domeDistortion, 321);

    // Cancelled: nothing read, the stored path kept.
    effects.domeDistortion = 0;
    hl::cancel_file_dialog();
    EXPECT_EQ(load_op_settings_dialog(), 1);
    EXPECT_EQ(effects.domeDistortion, 0);
    EXPECT_EQ(core.opfl, chosen);

    // A project that was saved is no longer changed; one that could not be saved still is.
    operations.projectModified = 1;
    hl::respond_to_file_dialog((dir_ / "p.ztp").string());
    EXPECT_EQ(save_project_dialog(), 0);
    EXPECT_EQ(operations.projectModified, 0);
    EXPECT_EQ(hl::dialogs_shown().back().name, "Save Project As...");
    operations.projectModified = 1;
    hl::respond_to_file_dialog((dir_ / "no folder" / "p.ztp").string());
    const auto shown = messages_during([&] { EXPECT_EQ(save_project_dialog(), 0); });
    EXPECT_EQ(shown, std::vector<std::string>{"Message 071"});
    EXPECT_EQ(operations.projectModified, 1);
}

TEST_F(ProjectImages, CloseProjectOffersTheSaveClosesImagesAndEndsTrends) {
    load(picture("a.bmp", 1));
    const bool withTrends = trends_built();
    if (withTrends) trend_of(&effects.domeDistortion, {1});
    operations.projectModified = 1;
    hl::cancel_file_dialog();  // cancelling the save does not stop the closing
    EXPECT_EQ(close_project_cmd(), 0);
    EXPECT_EQ(hl::dialogs_shown().back().name, "Save Project As...");
    EXPECT_EQ(core.imageCount, 0);
    EXPECT_FALSE(trends_exist());
    EXPECT_EQ(operations.projectModified, 1);
}

}  // namespace
