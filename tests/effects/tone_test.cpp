// The tone adjustments from setting to pixel: each set-up's tables applied through a mask of
// weights 0, 128 and 255 against values worked out by hand, the refusals that must leave the
// tables alone, the alpha mode's red-luma sum, and settings or tables beyond their ranges that
// must neither wrap a byte nor index past a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "areas/state.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/state.h"
#include "effects/level_tables.h"
#include "effects/state.h"
#include "effects/tone.h"
#include "operations/catalogue.h"

namespace {

using Rgb = std::array<int32_t, 3>;

// A locked image, as a driver holds it.
Image* make_image(int32_t width, int32_t height) {
    // The checks are EXPECT because ASSERT returns without a value and so does not compile in a
    // function that answers one. The caller owns the image, already locked, and must hand it to
    // free_image.
    Image* image = alloc_image(width, height, "itst");
    EXPECT_NE(image, nullptr);
    EXPECT_EQ(lock_image(image), 0);
    return image;
}

// The message callback set in SetUp captures nothing, so the texts it receives go to this static
// list. It outlives a single test, which is why SetUp clears it.
struct Captured {
    static inline std::vector<std::string> messages;
};

// Each test starts from reset state with the three level tables allocated, identity maps in place
// and message boxes diverted into Captured. The set-ups write effects.rhist, ghist and bhist, and
// level_tables_apply or level_tables_pixel then reads them, so a test runs a set-up, or fills the
// tables by hand, before it looks at pixels.
class Tone : public ::testing::Test {
protected:
    void SetUp() override {
        app_state_reset();
        ASSERT_EQ(level_tables_alloc(), 0);
        // Identity maps: until a test writes others, the histogram kind maps a value to itself, as
        // 200 to 200.
        for (int32_t i = 0; i < 256; ++i) rmap[size_t(i)] = gmap[size_t(i)] = bmap[size_t(i)] = int16_t(i);
        core.rmap = rmap.data(), core.gmap = gmap.data(), core.bmap = bmap.data();
        Captured::messages.clear();
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string*) {
            Captured::messages.push_back(text);
        };
    }
    void TearDown() override {
        // These pointers lead into arrays of the fixture object, which dies after the test. They
        // are cleared first so that neither the reset nor a later test meets a dangling pointer.
        core.rmap = core.gmap = core.bmap = nullptr;
        app_state_reset();
    }

    // Three pixels of one colour with alpha 77 under mask weights 0, 128 and 255; answers the
    // colours afterwards, alpha checked untouched.
    static std::array<Rgb, 3> apply_colour(Rgb colour) {
        // The three pixels share one colour, so any difference between them afterwards comes from
        // the mask weight alone. The last argument 0 of level_tables_apply selects colour mode, 1
        // alpha mode.
        Image* image = make_image(3, 1);
        for (int32_t x = 0; x < 3; ++x) {
            uint8_t* p = image_pixel(image, x, 0);
            p[0] = uint8_t(colour[0]), p[1] = uint8_t(colour[1]), p[2] = uint8_t(colour[2]), p[3] = 77;
        }
        const uint8_t mask[3] = {0, 128, 255};
        EXPECT_EQ(level_tables_apply(image, mask, 0), 0);
        std::array<Rgb, 3> out{};
        for (int32_t x = 0; x < 3; ++x) {
            const uint8_t* p = image_pixel(image, x, 0);
            out[size_t(x)] = {p[0], p[1], p[2]};
            EXPECT_EQ(p[3], 77) << "colour mode leaves alpha, pixel " << x;
        }
        free_image(image);
        return out;
    }

    // One pixel of colour (1, 2, 3) and this alpha under the weight; answers alpha afterwards.
    static int32_t apply_alpha(uint8_t alpha, uint8_t weight) {
        // The weight's address serves as a mask of one byte for an image of one pixel. The colours
        // 1, 2, 3 differ from each other, so a write to a wrong channel shows in the checks below.
        Image* image = make_image(1, 1);
        uint8_t* p = image_pixel(image, 0, 0);
        p[0] = 1, p[1] = 2, p[2] = 3, p[3] = alpha;
        EXPECT_EQ(level_tables_apply(image, &weight, 1), 0);
        EXPECT_EQ(p[0], 1);
        EXPECT_EQ(p[1], 2);
        EXPECT_EQ(p[2], 3);
        const int32_t out = p[3];
        free_image(image);
        return out;
    }

    // Puts one recognisable value in the tables before a call, so that tables_hold can tell
    // afterwards whether anything was written. The tables must be allocated, since the pointers
    // are written through unchecked.
    static void fill_tables(int32_t value) {
        std::fill_n(effects.rhist, 256, value);
        std::fill_n(effects.ghist, 256, value);
        std::fill_n(effects.bhist, 256, value);
    }
    static bool tables_hold(int32_t value) {
        for (int32_t i = 0; i < 256; ++i)
            if (effects.rhist[i] != value || effects.ghist[i] != value || effects.bhist[i] != value) return false;
        return true;
    }
    // Table entries are int32_t and could hold more than a byte, so a set-up's result is checked
    // here before a narrowing to uint8_t could hide the excess.
    static bool tables_in_byte_range() {
        for (int32_t i = 0; i < 256; ++i)
            for (const int32_t* t : {effects.rhist, effects.ghist, effects.bhist})
                if (t[i] < 0 || t[i] > 255) return false;
        return true;
    }

    // SetUp points core.rmap, gmap and bmap at these, so a case that writes through core changes
    // the fixture's own arrays. The elements are int16_t, wide enough for the tests to store
    // entries below 0 and above 255.
    std::array<int16_t, 256> rmap{}, gmap{}, bmap{};
};

// Sets the sample, the destination, the force flag and the range together, so a case inherits none
// of them from the case before it.
void balance(Rgb sample, Rgb dest, int32_t force = 0, Rgb range = {20, 20, 20}) {
    core.sampleColor = sample;
    effects.balanceRed = dest[0], effects.balanceGreen = dest[1], effects.balanceBlue = dest[2];
    effects.balanceForceRange = force;
    effects.sampleRange = range;
}

// The half column follows (mapped x 128 + old x 127) / 255, truncated. Brightness -100 takes 200
// to 0, so weight 128 gives 25400 / 255 = 99; Contrast +100 takes 200 to 255, which gives 58040 /
// 255 = 227.
TEST_F(Tone, EachAdjustmentMapsAsWorkedOutByHandUnderWeights0And128And255) {
    // A case gives one colour and its results at weights 128 and 255; the result at weight 0 must
    // be the input itself. The channels usually carry different values, so one case probes three
    // points of the curve.
    struct Case {
        const char* name;
        std::function<int16_t()> setup;
        Rgb in, half, full;
    };
    // Contrast turns about 128: +100 doubles the distance, 129 to 130 and 64 to 0, and -100
    // removes it. Brightness scales, so +50 takes 100 to 150 but leaves 0 at 0. Gamma 200
    // subtracts gammaBend, 128 + 64 = 192, and -200 adds it. Balance from 100 to 150 scales in two
    // pieces: 50 x 150 / 100 = 75 below, 150 + 100 x 105 / 155 = 217 above. Force Dynamic Range
    // stretches sample -/+ range, cut to a byte, over 0..255: in 100..140, 110 gives 10 x 255 / 40
    // = 63.
    const Case cases[] = {
        {"Contrast +100 clamps both ends", [] { return level_tables_setup(kLevelContrast, 100); },
         {0, 128, 200}, {0, 128, 227}, {0, 128, 255}},
        {"Contrast +100 at 129", [] { return level_tables_setup(kLevelContrast, 100); },
         {129, 127, 64}, {129, 126, 31}, {130, 126, 0}},
        {"Contrast -100 is flat grey", [] { return level_tables_setup(kLevelContrast, -100); },
         {0, 77, 255}, {64, 102, 191}, {128, 128, 128}},
        {"Brightness -100 is black", [] { return level_tables_setup(kLevelBrightness, -100); },
         {200, 100, 255}, {99, 49, 127}, {0, 0, 0}},
        {"Brightness +50", [] { return level_tables_setup(kLevelBrightness, 50); },
         {100, 200, 0}, {125, 227, 0}, {150, 255, 0}},
        {"Gamma 200", [] { effects.gammaAmount = 200; return gamma_setup(); },
         {128, 8, 255}, {160, 3, 255}, {192, 0, 255}},
        {"Gamma -200", [] { effects.gammaAmount = -200; return gamma_setup(); },
         {128, 8, 0}, {95, 13, 0}, {64, 18, 0}},
        {"Balance below the sample", [] { balance({100, 100, 100}, {150, 100, 100}); return balance_setup(); },
         {50, 50, 200}, {62, 50, 200}, {75, 50, 200}},
        {"Balance above the sample", [] { balance({100, 100, 100}, {150, 100, 100}); return balance_setup(); },
         {200, 100, 100}, {208, 100, 100}, {217, 100, 100}},
        {"Balance at the sample", [] { balance({100, 100, 100}, {150, 100, 100}); return balance_setup(); },
         {100, 0, 255}, {125, 0, 255}, {150, 0, 255}},
        {"Balance from a sample of 0", [] { balance({0, 7, 7}, {60, 7, 7}); return balance_setup(); },
         {0, 100, 255}, {30, 100, 255}, {60, 100, 255}},
        {"Balance from a sample of 0, inside", [] { balance({0, 7, 7}, {60, 7, 7}); return balance_setup(); },
         {100, 6, 8}, {118, 6, 8}, {136, 6, 8}},
        {"Force Dynamic Range inside lo..hi",
         [] { balance({120, 120, 0}, {0, 0, 0}, 1, {20, 0, 10}); return balance_setup(); },
         {110, 120, 5}, {86, 59, 66}, {63, 0, 127}},
        {"Force Dynamic Range at and below lo",
         [] { balance({120, 120, 0}, {0, 0, 0}, 1, {20, 0, 10}); return balance_setup(); },
         {100, 121, 200}, {49, 188, 227}, {0, 255, 255}},
        {"Force Dynamic Range at and above hi",
         [] { balance({120, 120, 0}, {0, 0, 0}, 1, {20, 0, 10}); return balance_setup(); },
         {150, 119, 10}, {202, 59, 132}, {255, 0, 255}},
        {"Color Fill", [] {
             // Blue is filled with the 40 it already has, so it must stay 40 at weight 128 too; a
             // blend whose two parts did not add up to 255 would shift it.
             effects.colorFillRed = 255, effects.colorFillGreen = 0, effects.colorFillBlue = 40;
             return level_tables_setup(kLevelColorFill, 0);
         },
         {0, 200, 40}, {128, 99, 40}, {255, 0, 40}},
        {"Histogram maps, each its own", [] {
             // The green map keeps its identity from SetUp, so 20 stays 20 while 10 becomes 245
             // and 30 becomes 15. A set-up that used one map for all channels would fail here.
             for (int32_t i = 0; i < 256; ++i)
                 core.rmap[i] = int16_t(255 - i), core.bmap[i] = int16_t(i / 2);
             return level_tables_setup(kLevelHistogram, 0);
         },
         {10, 20, 30}, {127, 20, 22}, {245, 20, 15}},
    };
    // The set-up must answer 0 before anything is applied; after a refusal the tables would still
    // be those of the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.setup(), 0);
        const std::array<Rgb, 3> out = apply_colour(c.in);
        EXPECT_EQ(out[0], c.in) << "weight 0 leaves the pixel";
        EXPECT_EQ(out[1], c.half) << "weight 128";
        EXPECT_EQ(out[2], c.full) << "weight 255";
    }
    // A set-up that goes on must not show a message; this covers the whole list of cases at once.
    EXPECT_TRUE(Captured::messages.empty());
}

// In alpha mode the old alpha goes through the three tables, each result is blended by the weight,
// and the red luma entries of the three are summed. An entry is a third of its value, truncated,
// which is why alphas 100 and 101 both end at 150.
TEST_F(Tone, AlphaModeSumsTheRedLumaOfTheThreeMappedValues) {
    ASSERT_EQ(level_tables_setup(kLevelBrightness, 50), 0);
    EXPECT_EQ(apply_alpha(100, 255), 150);  // 150 in all three, 3 * 50
    EXPECT_EQ(apply_alpha(101, 255), 150);  // 151, still 3 * 50
    EXPECT_EQ(apply_alpha(100, 128), 123);  // 125 blended, 3 * 41
    // Weight 0 has to bypass the luma sum: 100 sent through it would come back as 3 x 33 = 99.
    EXPECT_EQ(apply_alpha(100, 0), 100);

    // Unequal tables: 165, 90, 45 give 55 + 30 + 15 by the red table; the green and blue luma
    // tables would give 55 + 37 + 11.
    for (int32_t i = 0; i < 256; ++i) core.rmap[i] = int16_t(255 - i), core.bmap[i] = int16_t(i / 2);
    ASSERT_EQ(level_tables_setup(kLevelHistogram, 0), 0);
    EXPECT_EQ(apply_alpha(90, 255), 100);
}

// The bend is what Gamma moves a value by at its limits, so its shape fixes the gamma cases above:
// 10 at 8 gives 18 or, clamped, 0, and -64 at 128 gives 192 or 64. The zeros at both ends keep
// black and white in place.
TEST_F(Tone, GammaBendPeaksAt8AndBottomsOutFrom185To202) {
    EXPECT_EQ(*std::max_element(gammaBend.begin(), gammaBend.end()), 10);
    EXPECT_EQ(std::max_element(gammaBend.begin(), gammaBend.end()) - gammaBend.begin(), 8);
    // Comparing the two conditions checks both directions: -78 throughout 185..202 and nowhere
    // else.
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(gammaBend[i] == -78, i >= 185 && i <= 202) << i;
    EXPECT_EQ(gammaBend[0], 0);
    EXPECT_EQ(gammaBend[255], 0);
    EXPECT_EQ(gammaBend[128], -64);
}

// A refusal is the answer 2, given when the settings would change nothing. Force Dynamic Range is
// refused here with all three ranges 0; a 0 in one channel alone is accepted, as the green range
// in the mapping test shows.
TEST_F(Tone, RefusalsAnswer2WithMessage65AndLeaveTheTablesAsTheyWere) {
    struct Case {
        const char* name;
        std::function<int16_t()> setup;
    };
    const Case cases[] = {
        {"Contrast 0", [] { return level_tables_setup(kLevelContrast, 0); }},
        {"Brightness 0", [] { return level_tables_setup(kLevelBrightness, 0); }},
        {"Gamma 0", [] { effects.gammaAmount = 0; return gamma_setup(); }},
        {"Balance to the sample itself", [] { balance({10, 20, 30}, {10, 20, 30}); return balance_setup(); }},
        {"Force Dynamic Range with no range",
         [] { balance({10, 20, 30}, {0, 0, 0}, 1, {0, 0, 0}); return balance_setup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A running sequence silences the message but not the answer, so the caller still learns
        // of the refusal.
        for (int16_t running : {0, 1}) {
            core.sequenceRunning = running;
            Captured::messages.clear();
            // The tables are refilled for each run, so the check below proves that this call wrote
            // nothing, even before it decided to refuse.
            fill_tables(7);
            EXPECT_EQ(c.setup(), 2);
            EXPECT_TRUE(tables_hold(7));
            if (running)
                EXPECT_TRUE(Captured::messages.empty()) << "no box during a sequence run";
            else
                EXPECT_EQ(Captured::messages,
                          std::vector<std::string>{"The settings for this operation will produce no change."});
        }
    }
}

TEST_F(Tone, ColorFillHistogramAndOtherKindsNeverRefuse) {
    // The identity map and a fill of the pixel's own colour change nothing, and still go on.
    ASSERT_EQ(level_tables_setup(kLevelHistogram, 0), 0);
    // Entry 200 holding 200 shows that the identity map was really written, not just accepted.
    EXPECT_EQ(effects.rhist[200], 200);
    effects.colorFillRed = effects.colorFillGreen = effects.colorFillBlue = 0;
    EXPECT_EQ(level_tables_setup(kLevelColorFill, 0), 0);
    fill_tables(7);
    // Kinds 4 and -1 answer 0 without touching the tables, so an apply after them would use
    // whatever the tables held before.
    EXPECT_EQ(level_tables_setup(4, 50), 0);
    EXPECT_EQ(level_tables_setup(-1, 50), 0);
    EXPECT_TRUE(tables_hold(7)) << "an unknown kind does nothing";
    // Balance with Force Dynamic Range goes on even when the colours agree.
    balance({10, 20, 30}, {10, 20, 30}, 1, {0, 0, 1});
    // With the force flag off the same colours are refused, as the test above shows. With it on
    // the destination does not decide, and a range of 1 in a single channel is enough to go on.
    EXPECT_EQ(balance_setup(), 0);
    EXPECT_TRUE(Captured::messages.empty());
}

TEST_F(Tone, MissingTablesAreMadeAgainAndMissingMapsRefuse) {
    // Freed tables do not make a set-up fail: it allocates them again, and the blue entry 100 at
    // 150 shows they were also filled.
    level_tables_free();
    ASSERT_EQ(level_tables_setup(kLevelBrightness, 50), 0);
    ASSERT_NE(effects.rhist, nullptr);
    EXPECT_EQ(effects.bhist[100], 150);

    // Only the green map is missing, yet red and blue must keep their 7 as well, so the maps have
    // to be checked before the first table is written. The single captured message also shows that
    // the earlier set-up with missing tables was silent.
    core.gmap = nullptr;
    fill_tables(7);
    EXPECT_EQ(level_tables_setup(kLevelHistogram, 0), 2);
    EXPECT_TRUE(tables_hold(7));
    EXPECT_EQ(Captured::messages, std::vector<std::string>{"Not enough memory for operation"});

    // Unlike a set-up, level_tables_apply does not allocate missing tables; it answers 1. The
    // image is locked and valid, so the tables are the only thing absent.
    level_tables_free();
    Image* image = make_image(1, 1);
    EXPECT_EQ(level_tables_apply(image, nullptr, 0), 1) << "no tables, nothing applied";
    free_image(image);
}

// The extreme integers matter because a sum such as 100 + INT32_MAX overflows, which is undefined
// for signed values, so the cut has to come before the arithmetic. A force flag of -7 counts as
// on, like any value but 0.
TEST_F(Tone, SettingsBeyondTheirRangesCountAsTheNearestEnd) {
    struct Case {
        const char* name;
        std::function<int16_t()> beyond;
        std::function<int16_t()> atEnd;
    };
    const Case cases[] = {
        {"Contrast huge", [] { return level_tables_setup(kLevelContrast, INT32_MAX); },
         [] { return level_tables_setup(kLevelContrast, 100); }},
        {"Contrast very negative", [] { return level_tables_setup(kLevelContrast, INT32_MIN); },
         [] { return level_tables_setup(kLevelContrast, -100); }},
        {"Brightness 1000", [] { return level_tables_setup(kLevelBrightness, 1000); },
         [] { return level_tables_setup(kLevelBrightness, 100); }},
        {"Brightness -1000", [] { return level_tables_setup(kLevelBrightness, -1000); },
         [] { return level_tables_setup(kLevelBrightness, -100); }},
        {"Gamma huge", [] { effects.gammaAmount = INT32_MAX; return gamma_setup(); },
         [] { effects.gammaAmount = 200; return gamma_setup(); }},
        {"Gamma very negative", [] { effects.gammaAmount = INT32_MIN; return gamma_setup(); },
         [] { effects.gammaAmount = -200; return gamma_setup(); }},
        {"Balance colours beyond a byte",
         [] { balance({-300, 70000, INT32_MIN}, {INT32_MAX, -5, 1000}); return balance_setup(); },
         [] { balance({0, 255, 0}, {255, 0, 255}); return balance_setup(); }},
        {"Force Dynamic Range beyond a byte",
         [] { balance({INT32_MAX, -40, 300}, {0, 0, 0}, -7, {INT32_MIN, 70000, 256}); return balance_setup(); },
         [] { balance({255, 0, 255}, {0, 0, 0}, 1, {0, 255, 255}); return balance_setup(); }},
        {"Color Fill beyond a byte", [] {
             // Red lies just below the byte range and green just above it, where a narrowing to
             // uint8_t would wrap -1 to 255 and 256 to 0.
             effects.colorFillRed = -1, effects.colorFillGreen = 256, effects.colorFillBlue = INT32_MAX;
             return level_tables_setup(kLevelColorFill, 0);
         },
         [] {
             effects.colorFillRed = 0, effects.colorFillGreen = 255, effects.colorFillBlue = 255;
             return level_tables_setup(kLevelColorFill, 0);
         }},
        {"Histogram maps beyond a byte", [] {
             // The blue map runs from -20000 to 31000, which still fits int16_t. It crosses the
             // byte range almost in one step: entry 100 is 0, entry 101 is 200 and entry 102 is
             // 400, which counts as 255.
             for (int32_t i = 0; i < 256; ++i)
                 core.rmap[i] = INT16_MIN, core.gmap[i] = INT16_MAX, core.bmap[i] = int16_t(i * 200 - 20000);
             return level_tables_setup(kLevelHistogram, 0);
         },
         [] {
             for (int32_t i = 0; i < 256; ++i)
                 core.rmap[i] = 0, core.gmap[i] = 255, core.bmap[i] = int16_t(std::clamp(i * 200 - 20000, 0, 255));
             return level_tables_setup(kLevelHistogram, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.atEnd(), 0);
        // Copies are needed because beyond() writes into the same tables.
        const std::vector<int32_t> expected[3] = {{effects.rhist, effects.rhist + 256},
                                                  {effects.ghist, effects.ghist + 256},
                                                  {effects.bhist, effects.bhist + 256}};
        // Without the refill, a beyond() that wrote nothing would pass on the tables left by
        // atEnd().
        fill_tables(7);
        ASSERT_EQ(c.beyond(), 0);
        // The comparisons below would also pass if both runs held the same out-of-range entries;
        // this check rules that out.
        EXPECT_TRUE(tables_in_byte_range());
        EXPECT_EQ(std::vector<int32_t>(effects.rhist, effects.rhist + 256), expected[0]);
        EXPECT_EQ(std::vector<int32_t>(effects.ghist, effects.ghist + 256), expected[1]);
        EXPECT_EQ(std::vector<int32_t>(effects.bhist, effects.bhist + 256), expected[2]);
    }
}

// Ties the limits inside the set-ups to the low and high of the catalogue's sliders, so changing
// one side alone makes this test fail.
TEST_F(Tone, TheSetUpsCutSettingsToTheCataloguesRanges) {
    // Cut to a narrower range, the ends and their neighbours would give the same tables; cut to a
    // wider one, a value beyond an end would give other tables than the end.
    struct Op {
        // The id finds the catalogue entry whose settings are varied. Contrast and Brightness take
        // their amount as an argument, so their set-ups read it from effects at the time of the
        // call, after row.set has stored it.
        int16_t id;
        std::function<int16_t()> setup;
    };
    const Op ops[] = {
        {3171, [] { return level_tables_setup(kLevelContrast, effects.contrastAmount); }},
        {3172, [] { return level_tables_setup(kLevelBrightness, effects.brightnessAmount); }},
        {3173, [] { return gamma_setup(); }},
        {3174, [] { return balance_setup(); }},
        {3176, [] { return level_tables_setup(kLevelColorFill, 0); }},
    };
    // Stores the value, runs the set-up and answers the three tables joined into 768 entries, so
    // one comparison covers the channels together.
    auto tables_with = [](const Op& op, const SettingRow& row, int32_t value) {
        row.set(value);
        EXPECT_EQ(op.setup(), 0) << row.name << " " << value;
        std::vector<int32_t> all(effects.rhist, effects.rhist + 256);
        all.insert(all.end(), effects.ghist, effects.ghist + 256);
        all.insert(all.end(), effects.bhist, effects.bhist + 256);
        return all;
    };
    for (const Op& op : ops) {
        const Operation* entry = find_operation(op.id);
        ASSERT_NE(entry, nullptr) << op.id;
        for (const SettingRow& row : entry->settings) {
            if (row.kind != ControlKind::slider) continue;
            SCOPED_TRACE(row.name);
            core.sampleColor = {100, 100, 100};  // Balance never lands on its sample
            // The value is put back at the end of the round, so the next slider is tried with its
            // neighbours at their starting values.
            const int32_t saved = row.get();
            const auto high = tables_with(op, row, row.high), low = tables_with(op, row, row.low);
            // With a top of 100, a set-up that cut at 150 would treat 1100 as 150 and fail here;
            // one that cut at 90 would treat 99 and 100 alike and fail the EXPECT_NE checks.
            EXPECT_EQ(tables_with(op, row, row.high + 1000), high);
            EXPECT_EQ(tables_with(op, row, row.low - 1000), low);
            EXPECT_NE(tables_with(op, row, row.high - 1), high);
            EXPECT_NE(tables_with(op, row, row.low + 1), low);
            row.set(saved);
        }
    }
}

TEST_F(Tone, TableEntriesAndWeightsBeyondTheirRangesCountAsTheNearestEnd) {
    // Tables written by hand, not by a set-up: 1000 counts as 255, -5 as 0.
    fill_tables(1000);
    // The pixel's four bytes are 40, so this one entry serves the green lookup in colour mode and,
    // through alpha, the green lookup in alpha mode.
    effects.ghist[40] = -5;
    uint8_t p[4] = {40, 40, 40, 40};
    level_tables_pixel(p, 255, 0);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
    // The first call left alpha at 40, and alpha mode looks up alpha, not the new colours. The
    // entries must be cut before the luma lookup, or 1000 would index past that table.
    level_tables_pixel(p, 255, 1);  // luma of 255, 0, 255: 85 + 0 + 85
    EXPECT_EQ(p[3], 170);

    ASSERT_EQ(level_tables_setup(kLevelBrightness, -100), 0);
    uint8_t q[4] = {200, 200, 200, 200};
    // The order counts: the pixel must still be 200 when the second call starts. Blended with -4
    // as it stands, it would become 200 x 259 / 255 = 203 instead of staying.
    level_tables_pixel(q, -4, 0);
    EXPECT_EQ(q[0], 200) << "a negative weight leaves the pixel";
    level_tables_pixel(q, 300, 0);
    EXPECT_EQ(q[0], 0) << "a weight above 255 applies fully";
}

TEST_F(Tone, WholeMaskWordsAndSinglePixelsGiveTheSameResult) {
    // Runs of eight set or clear mask bytes take a path of their own; rows of 21 from column 1
    // put those runs at every alignment.
    for (int32_t i = 0; i < 256; ++i) core.rmap[i] = int16_t(255 - i), core.bmap[i] = int16_t(i / 2);
    ASSERT_EQ(level_tables_setup(kLevelHistogram, 0), 0);
    constexpr int32_t kW = 22, kH = 3;
    std::vector<uint8_t> mask(kW * kH);
    // The pattern repeats every 24 bytes: nine of 255, eight of 0 and seven mixed weights. As a
    // row has 22, the runs begin two columns further right in each following row.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = i % 24 < 9 ? 255 : i % 24 < 17 ? 0 : uint8_t(i * 37);
    for (int16_t onAlpha : {0, 1}) {
        SCOPED_TRACE(onAlpha ? "alpha" : "colour");
        Image* image = make_image(kW, kH);
        for (int32_t i = 0; i < kW * kH * 4; ++i) image->pixels[i] = uint8_t(i * 29 + 3);
        // level_tables_pixel, called pixel by pixel, is the reference. Column 0 is not worked, so
        // comparing the whole image also proves that the rectangle's left edge is kept.
        std::vector<uint8_t> expected(image->pixels, image->pixels + kW * kH * 4);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 1; x < kW; ++x)
                level_tables_pixel(&expected[size_t(y * kW + x) * 4], mask[size_t(y * kW + x)], onAlpha);
        ASSERT_EQ(level_tables_apply(image, mask.data(), AreaRect{1, 0, kW - 1, kH - 1}, onAlpha), 0);
        EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + kW * kH * 4), expected);

        // No mask is a mask of 255 everywhere.
        std::vector<uint8_t> full(kW * kH, 255);
        // This part starts from the picture the first part left. It is restored between the two
        // runs because applying the tables a second time would map already mapped values.
        std::vector<uint8_t> before(image->pixels, image->pixels + kW * kH * 4);
        ASSERT_EQ(level_tables_apply(image, full.data(), onAlpha), 0);
        const std::vector<uint8_t> withFull(image->pixels, image->pixels + kW * kH * 4);
        std::copy(before.begin(), before.end(), image->pixels);
        ASSERT_EQ(level_tables_apply(image, nullptr, onAlpha), 0);
        EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + kW * kH * 4), withFull);
        free_image(image);
    }
}

TEST_F(Tone, ApplyWalksOnlyTheRectangleCutToTheImage) {
    ASSERT_EQ(level_tables_setup(kLevelBrightness, -100), 0);
    Image* image = make_image(4, 3);
    // Brightness -100 maps 200 to 0, so after a reset a red byte of 0 marks a pixel that was
    // worked on.
    auto reset = [image] {
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x) std::fill_n(image_pixel(image, x, y), 4, uint8_t(200));
    };
    // Draws the image as text, '#' for a worked pixel and '/' after each row, the last included,
    // so a failure shows the shape that was hit.
    auto changed = [image] {
        std::string rows;
        for (int32_t y = 0; y < 3; ++y, rows += '/')
            for (int32_t x = 0; x < 4; ++x) rows += image_pixel(image, x, y)[0] == 0 ? '#' : '.';
        return rows;
    };
    reset();
    // Both corners of the rectangle belong to it: x 1..2 in row 1 gives two pixels.
    EXPECT_EQ(level_tables_apply(image, nullptr, AreaRect{1, 1, 2, 1}, 0), 0);
    EXPECT_EQ(changed(), "..../.##./..../");
    reset();
    EXPECT_EQ(level_tables_apply(image, nullptr, AreaRect{-5, 2, 99, 99}, 0), 0);
    EXPECT_EQ(changed(), "..../..../####/");
    reset();
    // A rectangle with nothing left after the cut answers 1, as does one whose x2 is less than its
    // x1. The picture is checked once after both calls.
    EXPECT_EQ(level_tables_apply(image, nullptr, AreaRect{4, 0, 9, 2}, 0), 1) << "wholly outside";
    EXPECT_EQ(level_tables_apply(image, nullptr, AreaRect{2, 1, 1, 1}, 0), 1) << "empty";
    EXPECT_EQ(changed(), "..../..../..../");
    // The mask is indexed as the pixels are, row by row.
    std::vector<uint8_t> mask(12, 0);
    // Index 7 is column 3 of row 1 in an image 4 wide. No reset is needed before this call, as the
    // two refused ones left the image at 200.
    mask[1 * 4 + 3] = 255;
    EXPECT_EQ(level_tables_apply(image, mask.data(), 0), 0);
    EXPECT_EQ(changed(), "..../...#/..../");

    // The pixels may be reached only while the image is locked, so the apply must notice the
    // missing lock and answer 1, as it does for a null image.
    unlock_image(image);
    EXPECT_EQ(level_tables_apply(image, nullptr, 0), 1) << "an unlocked image";
    EXPECT_EQ(level_tables_apply(nullptr, nullptr, 0), 1);
    free_image(image);
}

}  // namespace
