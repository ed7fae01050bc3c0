// Trends: made once per setting holding its value, found and applied at the current frame,
// deleted; the list's growth; the resampling to a new frame total (with its overflow, division
// and part-way memory faults); the sequence step's application with Perspective's "Hold 1:1";
// and the trend lines written into settings files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "areas/state.h"
#include "core/hooks.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/state.h"
#include "effects/state.h"
#include "film/sequence_controls.h"
#include "film/state.h"
#include "operations/state.h"
#include "operations/trends.h"

namespace {

// Headings of the messages shown, in order. It stands outside the fixture because the presenter's
// lambda captures nothing and so has no fixture object to write to.
std::vector<std::string> shown;

class Trends : public ::testing::Test {
protected:
    // The hooks read film at each call, so a test picks the frame total or current frame just by
    // writing film.totalFrames or film.currentFrame.
    void SetUp() override {
        app_state_reset();
        shown.clear();
        messagePresenter.showMessage = [](const std::string& heading, const std::string&, const std::string*) {
            shown.push_back(heading);
        };
        hooks.totalFrames = []() -> int32_t { return film.totalFrames; };
        hooks.currentFrame = []() -> int32_t { return film.currentFrame; };
        core.showFilm = 0;
    }
    // The trends are freed before the reset, while the state still leads to their list.
    void TearDown() override {
        trends_free_all();
        app_state_reset();
    }

    // A trend of these values on the setting, made at a total of their count.
    Trend* trend_of(int32_t* setting, const std::vector<int16_t>& values, int32_t low = -1000, int32_t high = 1000) {
        // The total stays changed after the call, so trends made later get the same length. The
        // setting must not have a trend yet: trend_create() would answer the old one, whose array
        // may be too short for these values.
        film.totalFrames = int32_t(values.size());
        Trend* t = trend_create(setting, "test", low, high, 0);
        EXPECT_NE(t, nullptr);
        if (t) std::copy(values.begin(), values.end(), t->values);
        return t;
    }
    static std::vector<int16_t> values_of(const Trend* t) { return {t->values, t->values + t->frames}; }
    // A living BlocksRunOut shifts this counter, so read it before one is made or after it has
    // gone.
    static int64_t blocks_in_use() { return memPlacesInUse; }
};

// Lets exactly `allowed` more blocks be had; every further one fails until it goes.
class BlocksRunOut {
public:
    // Makes mem_alloc() fail by filling its table of places. The shift makes the count look far
    // below the capacity, so the table isn't enlarged; the loop adds kShift back to get the true
    // count. With a capacity of 100, 10 places in use and 1 allowed, it takes 88 blocks and stops
    // at 98, since 100 - 1 - 98 = 1.
    explicit BlocksRunOut(int64_t allowed) {
        mem_free(mem_alloc(1, "warm"));  // the table of places exists
        memPlacesInUse -= kShift;  // so it never grows while this holds
        while (memCapacity - 1 - (memPlacesInUse + kShift) > allowed) taken_.push_back(mem_alloc(1, "full"));
    }
    ~BlocksRunOut() {
        for (void* p : taken_) mem_free(p);
        memPlacesInUse += kShift;
    }

private:
    static constexpr int64_t kShift = int64_t(1) << 40;
    std::vector<void*> taken_;
};

TEST_F(Trends, ATrendHoldsItsSettingInEveryFrameAndIsFoundAppliedAndDeleted) {
    int32_t setting = 40, other = 9;
    film.totalFrames = 7;
    Trend* t = trend_create(&setting, nullptr, 0, 100, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(values_of(t), std::vector<int16_t>(7, 40));
    EXPECT_EQ(t->window, 0u);
    EXPECT_EQ(trend_find(&setting), t);
    EXPECT_EQ(trend_index_of_setting(&setting), 0);
    EXPECT_EQ(trend_find(&other), nullptr);
    EXPECT_EQ(trend_index_of_window(0), -1) << "no window is not the window of a trend without one";

    // Asked again with another range: the same trend, its range untouched.
    EXPECT_EQ(trend_create(&setting, "again", -5, 5, 1), t);
    EXPECT_EQ(t->maxValue, 100);
    EXPECT_EQ(t->isSwitch, 0);
    EXPECT_EQ(trend_count(), 1);

    t->values[3] = -12;
    struct Case {
        const char* what;
        int32_t* setting;
        int32_t frame;
        int16_t changed;
        int32_t after;
    };
    // The cases share one setting and depend on their order: the second writes -12, and the last
    // two expect it to stay. The trend has frames 0 to 6, so 7 is the first index past its end.
    // The answer is 1 when the setting changed, not merely when a trend was found.
    const Case cases[] = {
        {"the value at the frame equals the setting", &setting, 2, 0, 40},
        {"a frame with another value", &setting, 3, 1, -12},
        {"no trend", &other, 3, 0, 9},
        {"a frame past the trend's end reads nothing", &setting, 7, 0, -12},
        {"a negative frame", &setting, -1, 0, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        film.currentFrame = c.frame;
        EXPECT_EQ(trend_apply_frame(c.setting), c.changed);
        EXPECT_EQ(*c.setting, c.after);
    }

    const int64_t before = blocks_in_use();
    EXPECT_EQ(trend_delete(&other), 0);
    EXPECT_EQ(trend_count(), 1);
    EXPECT_EQ(trend_delete(&setting), 0);
    EXPECT_EQ(trend_find(&setting), nullptr);
    EXPECT_EQ(setting, -12) << "the setting keeps the value it has";
    EXPECT_EQ(blocks_in_use(), before - 2) << "the record and its values are freed";
    EXPECT_TRUE(trends_exist()) << "the list stays until everything is freed";
    EXPECT_TRUE(shown.empty());
}

TEST_F(Trends, TheTwentyFirstTrendGrowsTheListTo36AndEveryEarlierOneStaysReachable) {
    int32_t settings[40] = {};
    for (int32_t i = 0; i < 40; ++i) settings[i] = i;
    EXPECT_FALSE(trends_exist());
    for (int32_t i = 0; i < 20; ++i) ASSERT_NE(trend_create(&settings[i], nullptr, 0, 100, 0), nullptr);
    // Room starts at 20 and grows by 16 when the list is full: 20, 36, 52. The loop below checks
    // that after both growths each index still leads to its own trend; values[0] is i because
    // settings[i] was i when the trend was made.
    EXPECT_EQ(operations.trendCapacity, 20);
    ASSERT_NE(trend_create(&settings[20], nullptr, 0, 100, 0), nullptr);
    EXPECT_EQ(operations.trendCapacity, 36);
    for (int32_t i = 21; i < 37; ++i) ASSERT_NE(trend_create(&settings[i], nullptr, 0, 100, 0), nullptr);
    EXPECT_EQ(operations.trendCapacity, 52) << "the 37th grows it again";
    for (int32_t i = 0; i < 37; ++i) {
        ASSERT_EQ(trend_index_of_setting(&settings[i]), i) << "in order of creation";
        EXPECT_EQ(trend_at(i)->values[0], i);
    }
    // Deleting packs the list from index 0.
    trend_delete(&settings[5]);
    // An index holds only until an earlier trend is deleted: settings[6] moves from 6 to 5.
    EXPECT_EQ(trend_index_of_setting(&settings[6]), 5);
    EXPECT_EQ(trend_count(), 36);
}

TEST_F(Trends, NoMemoryForATrendAddsNothingButAnExistingTrendIsStillAnswered) {
    int32_t kept = 1, fresh = 2;
    // Makes the list itself, so the failures below strike the new trend's record or its values and
    // not the list.
    ASSERT_NE(trend_create(&kept, nullptr, 0, 10, 0), nullptr);
    for (int64_t allowed : {0, 1}) {  // no record, then a record but no values
        SCOPED_TRACE(allowed);
        shown.clear();
        const int64_t before = blocks_in_use();
        Trend* made;
        {
            BlocksRunOut out(allowed);
            made = trend_create(&fresh, nullptr, 0, 10, 0);
        }
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(shown, std::vector<std::string>{"Message 066"});
        EXPECT_EQ(trend_count(), 1);
        // This holds for one allowed block too: the record must be freed again when its values
        // can't be had.
        EXPECT_EQ(blocks_in_use(), before);
    }
    // A full list that cannot grow.
    int32_t more[19] = {};
    // 19 more and kept make 20, the whole first capacity, so the next new trend has to grow the
    // list.
    for (int32_t& s : more) ASSERT_NE(trend_create(&s, nullptr, 0, 10, 0), nullptr);
    shown.clear();
    BlocksRunOut out(0);
    EXPECT_EQ(trend_create(&fresh, nullptr, 0, 10, 0), nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"Message 066"});
    EXPECT_NE(trend_create(&kept, nullptr, 0, 10, 0), nullptr) << "the existing trend needs no room";
    EXPECT_EQ(trend_count(), 20);
}

TEST_F(Trends, RescalingResamplesEveryTrendWithEightBitFractions) {
    struct Case {
        const char* what;
        std::vector<int16_t> before;
        int32_t total;
        std::vector<int16_t> after;
    };
    // New frame j reads the old array at j * (old - 1) / (new - 1), kept in 256ths. From 7 to 13,
    // frame 11 lies at 11 * 6 / 12 = 5.5, between 50 and 61, and 55.5 is cut to 55. The mean of 0
    // and -3 must give -1, where an arithmetic right shift would give -2. A new total of 1 would
    // make the divisor zero, hence its own row.
    const Case cases[] = {
        {"7 to 13: even frames copy, odd ones are the truncated mean", {0, 10, 20, 31, 40, 50, 61}, 13,
         {0, 5, 10, 15, 20, 25, 31, 35, 40, 45, 50, 55, 61}},
        {"the same total copies every value", {3, -7, 100, 0, 5}, 5, {3, -7, 100, 0, 5}},
        {"a negative mean truncates toward zero", {0, -3}, 3, {0, -1, -3}},
        {"down to 1 keeps the first value", {8, 9, 10, 11}, 1, {8}},
        {"up from 1 repeats it", {-4}, 3, {-4, -4, -4}},
        {"13 to 7 keeps the first and last", {0, 5, 10, 15, 20, 25, 31, 35, 40, 45, 50, 55, 61}, 7, {0, 10, 20, 31, 40, 50, 61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t setting = 0;
        Trend* t = trend_of(&setting, c.before);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(trends_rescale(int32_t(c.before.size()), c.total), 0);
        EXPECT_EQ(t->frames, c.total);
        EXPECT_EQ(values_of(t), c.after);
        // The array reaches at least four entries beyond the total, and the resampling must leave
        // them zero.
        for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(t->values[c.total + k], 0) << "the entries behind the total";
        trend_delete(&setting);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(Trends, RescalingLongSequencesStaysWithinTheOldArray) {
    // (old - 1) x j x 256 passes 2^31 near 2,900 frames: a 32-bit position reads far off.
    struct Case {
        int32_t from, to;
    };
    // In the first pair the last frame needs 2999 * 2999 * 256, about 2.30e9, while 2^31 is about
    // 2.15e9. The last pair stays far below that, at 3999 * 6 * 256, and covers a steep shrink.
    for (const Case c : {Case{3000, 3000}, Case{2900, 5800}, Case{6000, 2950}, Case{4000, 7}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        int32_t setting = 0;
        std::vector<int16_t> ramp(size_t(c.from));
        // Each value is its own index, so a wrong value tells which position was read.
        for (int32_t i = 0; i < c.from; ++i) ramp[size_t(i)] = int16_t(i);
        Trend* t = trend_of(&setting, ramp, 0, c.from);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(trends_rescale(c.from, c.to), 0);
        ASSERT_EQ(t->frames, c.to);
        EXPECT_EQ(t->values[0], 0);
        EXPECT_EQ(t->values[c.to - 1], c.from - 1);
        // A ramp stays a ramp: each value within one of the exact position.
        for (int32_t j = 0; j < c.to; ++j) {
            const double exact = double(c.from - 1) * j / (c.to - 1);
            ASSERT_NEAR(t->values[j], exact, 1.0) << "frame " << j;
        }
        trend_delete(&setting);
    }
}

TEST_F(Trends, ARescaleThatRunsOutOfMemoryChangesNoTrend) {
    int32_t a = 0, b = 0;
    Trend* ta = trend_of(&a, {1, 2, 3, 4, 5, 6, 7});
    Trend* tb = trend_create(&b, nullptr, 0, 10, 0);
    ASSERT_NE(tb, nullptr);
    const int64_t before = blocks_in_use();
    {
        BlocksRunOut out(1);  // the first trend's new array, not the second's
        // The second trend's request fails after the first has succeeded. Since ta must still hold
        // its old values then, both arrays have to be had before either trend is changed.
        EXPECT_EQ(trends_rescale(7, 13), 1);
    }
    EXPECT_EQ(shown, std::vector<std::string>{"Message 069"});
    EXPECT_EQ(values_of(ta), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tb->frames, 7);
    EXPECT_EQ(blocks_in_use(), before) << "the arrays already had are given back";

    // A shrink needs no memory: it resamples within the arrays it has.
    shown.clear();
    {
        BlocksRunOut out(0);
        // New frames 0 to 3 read the old positions 0, 2, 4 and 6. No source lies before its
        // target, so working upwards within one array overwrites nothing that is still to be read.
        EXPECT_EQ(trends_rescale(7, 4), 0);
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(values_of(ta), (std::vector<int16_t>{1, 3, 5, 7}));
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(ta->values[4 + k], 0);
}

TEST_F(Trends, ANewFrameTotalCarriesOverToTheTrendsOrIsTakenBack) {
    int32_t setting = 0;
    Trend* t = trend_of(&setting, {0, 10, 20, 30, 40, 50, 60});
    film.lastFrameCount = 7;
    film.totalFrames = 13;
    film.currentFrame = 4;
    EXPECT_EQ(apply_total_frames_change(), 0);
    EXPECT_EQ(t->frames, 13);
    EXPECT_EQ(t->values[12], 60);
    EXPECT_EQ(film.finishFrame, 13);

    // A growth the trends cannot follow keeps the total every trend holds.
    film.beginFrame = 2;
    film.finishFrame = 5;
    film.lastFrameCount = 13;
    film.totalFrames = 40;
    {
        BlocksRunOut out(0);
        // Answers 0 even though the growth is refused. The refusal shows in the message and in
        // film.totalFrames, which goes from 40 back to 13, so a caller has to read the total
        // again.
        EXPECT_EQ(apply_total_frames_change(), 0);
    }
    EXPECT_EQ(shown, std::vector<std::string>{"Message 069"});
    EXPECT_EQ(film.totalFrames, 13);
    EXPECT_EQ(t->frames, 13);
    // The chosen frames 2 to 5 survive a refusal, while the successful change above put
    // finishFrame at the new total.
    EXPECT_EQ(film.beginFrame, 2);
    EXPECT_EQ(film.finishFrame, 5);
}

TEST_F(Trends, ASequenceStepAppliesTheOperationsRowAndTheTransparency) {
    film.totalFrames = 3;
    film.currentFrame = 2;
    struct Case {
        const char* what;
        int16_t hold;
        bool verticalTrend;
        int32_t zoomV;
    };
    const Case cases[] = {
        {"Hold 1:1 with a trend on the horizontal zoom only: both follow it", 1, false, 333},
        {"Hold 1:1 with trends on both: the vertical follows its own", 1, true, 444},
        {"without Hold the vertical zoom stays", 0, false, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set back for each case, because refresh_trend_settings() writes into these settings.
        effects.perspectiveZoomH = effects.perspectiveZoomV = 200;
        operations.perspectiveHold = c.hold;
        core.currentOp = 3134;
        // With three frames, values[2] belongs to the current frame. The others keep 200, so
        // reading a wrong frame would show.
        trend_create(&effects.perspectiveZoomH, nullptr, 0, 1000, 0)->values[2] = 333;
        if (c.verticalTrend) trend_create(&effects.perspectiveZoomV, nullptr, 0, 1000, 0)->values[2] = 444;
        EXPECT_EQ(refresh_trend_settings(), 0);
        EXPECT_EQ(effects.perspectiveZoomH, 333);
        EXPECT_EQ(effects.perspectiveZoomV, c.zoomV);
        trends_free_all();
    }

    // Another operation's settings and settings without a row keep their values; the
    // transparency follows under any operation, Color Sample (no row) too.
    core.currentOp = 3177;
    areas.TranLevel = 255;
    effects.domeDistortion = 200;
    trend_create(&areas.TranLevel, nullptr, 0, 255, 0)->values[2] = 17;
    trend_create(&effects.domeDistortion, nullptr, 0, 500, 0)->values[2] = 9;
    trend_create(&effects.histogramBrightness, nullptr, 0, 100, 0)->values[2] = 1;
    const int32_t brightness = effects.histogramBrightness;
    refresh_trend_settings();
    EXPECT_EQ(areas.TranLevel, 17);
    EXPECT_EQ(effects.domeDistortion, 200);
    core.currentOp = 3175;
    refresh_trend_settings();
    EXPECT_EQ(effects.histogramBrightness, brightness) << "kept in files, never applied";
    // The trend that was passed over under 3177 now applies, and the distortion goes from 200 to
    // 9.
    core.currentOp = 3131;
    refresh_trend_settings();
    EXPECT_EQ(effects.domeDistortion, 9);
}

// Collects what write puts into a stream. open_memstream() brings text and size up to date when
// the stream is flushed or closed, so they are read after fclose(). The buffer is malloc memory
// that the caller owns, hence the free().
std::string written(const std::function<void(std::FILE*)>& write) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&text, &size);
    write(f);
    std::fclose(f);
    std::string out(text, size);
    std::free(text);
    return out;
}

TEST_F(Trends, TrendLinesCarryTheTotalTheRangeAndTwentyValuesALine) {
    int32_t dome = 0, none = 0;
    // Without a list nothing is written at all. Once the list exists, a setting without a trend
    // gets a NoTrend line, as expected further down.
    EXPECT_EQ(written([&](std::FILE* f) { trend_write(f, &none, "Dist"); }), "") << "no trend list yet";

    struct Case {
        const char* what;
        int32_t frames;
        std::string expected;
    };
    auto values = [](int32_t from, int32_t to) {
        std::string s;
        for (int32_t i = from; i <= to; ++i) s += " " + std::to_string(i - 3);
        return s;
    };
    // The header holds the frames, minimum, maximum and switch flag. A line ends after each 20th
    // value and once more at the very end, so 20 values leave an empty line, while 21 end with a
    // line of one value.
    const Case cases[] = {
        {"seven frames", 7, "Trend[Dist] 7 -5 500 0\r\n" + values(0, 6) + "\r\n"},
        {"twenty frames leave an empty line", 20, "Trend[Dist] 20 -5 500 0\r\n" + values(0, 19) + "\r\n\r\n"},
        {"twenty-one frames", 21, "Trend[Dist] 21 -5 500 0\r\n" + values(0, 19) + "\r\n" + values(20, 20) + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int16_t> v;
        for (int32_t i = 0; i < c.frames; ++i) v.push_back(int16_t(i - 3));
        ASSERT_NE(trend_of(&dome, v, -5, 500), nullptr);
        EXPECT_EQ(written([&](std::FILE* f) { trend_write(f, &dome, "Dist"); }), c.expected);
        EXPECT_EQ(written([&](std::FILE* f) { trend_write(f, &none, "Dist"); }), "NoTrend[Dist]\r\n");
        trend_delete(&dome);
    }
    int32_t flag = 1;
    film.totalFrames = 2;
    trend_create(&flag, nullptr, 0, 1, 1);
    EXPECT_EQ(written([&](std::FILE* f) { trend_write(f, &flag, "Ta"); }), "Trend[Ta] 2 0 1 1\r\n 1 1\r\n");

    trends_free_all();
    EXPECT_FALSE(trends_exist());
    EXPECT_EQ(written([&](std::FILE* f) { trend_write(f, &flag, "Ta"); }), "") << "nothing after the list is freed";
    // Zero means that the list's own block has gone along with the trends' records and values.
    EXPECT_EQ(blocks_in_use(), 0);
}

}  // namespace
