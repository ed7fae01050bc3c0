// The colour tools: Color Key selects every pixel within the tolerances of the key colour, in
// red, green and blue or in hue (the short way round), saturation and value; Flood Fill selects
// the 4-connected region of its seed, checked against a breadth-first oracle on noisy pictures,
// with no cap on the pending seeds; a seed outside the picture selects nothing. And the
// "Color Key Range" dialog as a person uses it.
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

#include "areas/color_key.h"
#include "areas/flood_fill.h"
#include "areas/state.h"
#include "core/color.h"
#include "core/dialog_run.h"
#include "core/image.h"
#include "core/random.h"
#include "effects/state.h"
#include "resources/dialogs_areas.h"
#include "tests/app/app_fixture.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// Owns the one picture a test works on. A test paints it, sets the key or seed and the tolerances
// in the global areas state, runs a mask builder and then compares the mask with a rule or with
// oracle().
class ColorTools : public AppFixture {
protected:
    void TearDown() override {
        // The picture goes before the base class tears the application down. The dialog test
        // paints nothing, so free_image is also called with null here.
        image_ = free_image(image_);
        AppFixture::TearDown();
    }

    // A picture of w x h pixels coloured by at(x, y), alpha varying so no test leans on it.
    template <class At>
    void paint(int32_t w, int32_t h, At at) {
        // Tests that paint inside a loop come back here with the former picture still held, so it
        // is released before the new one is allocated.
        image_ = free_image(image_);
        image_ = alloc_image(w, h, "itst");
        ASSERT_NE(image_, nullptr);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const Rgb c = at(x, y);
                // Rows follow each other without padding, four bytes to a pixel: in a picture 30
                // wide, pixel (2, 1) starts at byte (1 * 30 + 2) * 4 = 128. The widening comes
                // before the multiplication, so the offset is worked out in 64 bits.
                uint8_t* p = image_->pixels + (int64_t(y) * w + x) * 4;
                // The alpha wraps at 256: x = 40, y = 0 gives 280, stored as 24.
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = uint8_t(x * 7 + y);
            }
        // The pixels are written straight after alloc_image without a lock_image call, and this
        // unlock ends that access. colors() takes a lock of its own later.
        unlock_image(image_);
    }

    // Copies the mask out, one byte per pixel in rows of maskWidth, so pixel (x, y) is at y *
    // width + x. The lock is released before returning, which lets a test compare the copy at
    // leisure while the next fill replaces the mask.
    std::vector<uint8_t> mask() const {
        std::vector<uint8_t> bytes(size_t(areas.maskWidth) * size_t(areas.maskHeight));
        const auto* p = static_cast<const uint8_t*>(vmem_lock(areas.maskHandle));
        std::memcpy(bytes.data(), p, bytes.size());
        vmem_unlock(areas.maskHandle);
        return bytes;
    }

    // The colour test done by hand over a locked copy of the pixels.
    std::vector<Rgb> colors() const {
        // The list has the same row order as the mask, so one index i serves both in oracle().
        std::vector<Rgb> out;
        lock_image(image_);
        for (int32_t y = 0; y < image_->height; ++y)
            for (int32_t x = 0; x < image_->width; ++x) {
                const uint8_t* p = image_->pixels + (int64_t(y) * image_->width + x) * 4;
                out.push_back({p[0], p[1], p[2]});
            }
        unlock_image(image_);
        return out;
    }
    // Reads the mode and tolerances from areas at the moment of the call, so a test must leave
    // them unchanged between the fill and the oracle. A difference equal to the tolerance still
    // matches.
    static bool matches(Rgb c, Rgb ref) {
        if (!areas.keyUseHsl)
            return std::abs(c.r - ref.r) <= areas.keyRangeRgb[0] && std::abs(c.g - ref.g) <= areas.keyRangeRgb[1] &&
                   std::abs(c.b - ref.b) <= areas.keyRangeRgb[2];
        RgbHsv a, b;
        a.red = c.r, a.green = c.g, a.blue = c.b, b.red = ref.r, b.green = ref.g, b.blue = ref.b;
        rgb_to_hsv(a), rgb_to_hsv(b);
        int dh = std::abs(a.hue - b.hue);
        // Hue is a circle of 360: hues 350 and 10 differ by 340 one way and 360 - 340 = 20 the
        // other. The result never exceeds 180, so a hue tolerance of 180 accepts every hue.
        if (dh > 180) dh = 360 - dh;
        return dh <= areas.keyRangeHsl[0] && std::abs(a.saturation - b.saturation) <= areas.keyRangeHsl[1] &&
               std::abs(a.value - b.value) <= areas.keyRangeHsl[2];
    }

    // Breadth-first over 4-neighbours matching the seed's colour.
    std::vector<uint8_t> oracle(int32_t sx, int32_t sy) const {
        // The seed must lie inside the picture, because its colour is read without a bounds check;
        // the test with outside seeds does not call this.
        const int32_t w = image_->width, h = image_->height;
        const std::vector<Rgb> c = colors();
        std::vector<uint8_t> out(size_t(w) * h, 0);
        // Each pixel is compared with the seed's colour and not with the neighbour it was reached
        // from, so the region can't drift along a gradual change of colour.
        const Rgb ref = c[size_t(sy) * w + sx];
        std::deque<std::pair<int32_t, int32_t>> queue{{sx, sy}};
        // A pixel is marked when it is queued, not when it is taken out, so none enters the queue
        // twice and the loop ends.
        out[size_t(sy) * w + sx] = 255;
        while (!queue.empty()) {
            const auto [x, y] = queue.front();
            queue.pop_front();
            const int32_t next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                // Must come before the index is formed: in a picture 97 wide, (-1, 1) would give
                // 97 - 1 = 96, the last pixel of the row above, and the region would leak round
                // the edge.
                if (n[0] < 0 || n[0] >= w || n[1] < 0 || n[1] >= h) continue;
                const size_t i = size_t(n[1]) * w + n[0];
                if (out[i] || !matches(c[i], ref)) continue;
                out[i] = 255;
                queue.push_back({n[0], n[1]});
            }
        }
        return out;
    }

    // The seed is handed over through the area centre, which the fill then overwrites with the
    // centre of the box it found. It therefore has to be set again before each fill.
    void fill_from(int32_t x, int32_t y) {
        areas.areaCenterX = x, areas.areaCenterY = y;
        ASSERT_EQ(mask_flood_fill(image_), 0);
    }

    Image* image_ = nullptr;
};

TEST_F(ColorTools, ColorKeyWithNoToleranceSelectsExactlyTheKeyColourWhateverTheAlpha) {
    // The other colour is a single step away in blue, so a tolerance test that is off by one would
    // select the whole picture.
    paint(30, 20, [](int32_t x, int32_t y) { return (x + y) % 3 ? Rgb{10, 20, 30} : Rgb{10, 20, 31}; });
    areas.keyColor = {10, 20, 30};
    areas.keyRangeRgb = {0, 0, 0};
    ASSERT_EQ(mask_color_key(image_), 0);
    const std::vector<uint8_t> m = mask();
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(m[size_t(y) * 30 + x], (x + y) % 3 ? 255 : 0) << x << "," << y;
    // Right and bottom are inclusive, hence 29 and 19 for 30 x 20. The corners (0, 0) and (29, 19)
    // are not selected themselves, since 0 and 48 divide by 3; the box comes from the outermost
    // selected columns and rows.
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 29, 19}));
    EXPECT_EQ(areas.maskPixels, nullptr) << "left unlocked";
}

TEST_F(ColorTools, ColorKeyToleranceIsPerChannelInBothModes) {
    // One pixel against one key. hsl picks the mode and also which of the two tolerance arrays
    // receives range.
    struct Case {
        int16_t hsl;
        std::array<int32_t, 3> range;
        Rgb key, pixel;
        bool selected;
    };
    // The first row sits exactly on all three RGB limits (10, 0 and 5 away) and is selected; the
    // next three each pass one limit by a single step. The last row has equal colours and zero
    // tolerances.
    const Case cases[] = {
        {0, {10, 0, 5}, {100, 100, 100}, {110, 100, 95}, true},
        {0, {10, 0, 5}, {100, 100, 100}, {111, 100, 100}, false},
        {0, {10, 0, 5}, {100, 100, 100}, {100, 101, 100}, false},
        {0, {10, 0, 5}, {100, 100, 100}, {100, 100, 106}, false},
        // Hues 350 and 10 are 20 apart, not 340.
        {1, {20, 0, 0}, {255, 0, 23}, {255, 24, 0}, true},
        {1, {19, 255, 255}, {255, 0, 23}, {255, 24, 0}, false},
        {1, {180, 0, 255}, {255, 0, 0}, {255, 128, 128}, false},  // saturation differs
        {1, {180, 255, 10}, {255, 0, 0}, {200, 0, 0}, false},     // value differs
        {1, {0, 0, 0}, {200, 0, 0}, {200, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // One pixel carries the case on a green ground. It lies off the diagonal of a picture that
        // is not square, so mixing up x and y would read another pixel.
        paint(4, 3, [&](int32_t x, int32_t y) { return x == 2 && y == 1 ? c.pixel : Rgb{0, 255, 0}; });
        areas.keyUseHsl = c.hsl;
        (c.hsl ? areas.keyRangeHsl : areas.keyRangeRgb) = c.range;
        areas.keyColor = {c.key.r, c.key.g, c.key.b};
        ASSERT_EQ(mask_color_key(image_), 0);
        EXPECT_EQ(mask()[1 * 4 + 2], c.selected ? 255 : 0) << int(c.pixel.r) << "," << int(c.pixel.g) << "," << int(c.pixel.b);
    }
}

TEST_F(ColorTools, ColorKeyMatchingNothingSelectsNothing) {
    paint(10, 10, [](int32_t, int32_t) { return Rgb{1, 2, 3}; });
    // The key is 199, 198 and 197 away from the picture's colour; the tolerances stay at their
    // starting values.
    areas.keyColor = {200, 200, 200};
    ASSERT_EQ(mask_color_key(image_), 0);
    for (uint8_t b : mask()) ASSERT_EQ(b, 0);
    // An empty selection reports the same box as a selection of pixel (0, 0) alone, so the box
    // can't tell the two apart and the mask is checked as well.
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 0, 0}));
}

TEST_F(ColorTools, FloodFillOnNoisyPicturesIsTheConnectedRegionInBothModes) {
    // A fixed seed gives the same pictures on each run. It is set once, before the loop, so the
    // second mode continues the sequence with a picture of its own.
    random_seed(7);
    for (int16_t hsl : {int16_t(0), int16_t(1)}) {
        // Few colours and much noise: many runs, islands and pixels touching only diagonally.
        const Rgb palette[] = {{200, 30, 30}, {190, 40, 35}, {30, 30, 200}, {220, 20, 60}, {20, 200, 20}};
        std::vector<int> pick(97 * 61);
        for (int& p : pick) p = random_next() % 5;
        paint(97, 61, [&](int32_t x, int32_t y) { return palette[pick[size_t(y) * 97 + x]]; });
        areas.keyUseHsl = hsl;
        // These tolerances make the answer depend on the seed's colour. {200, 30, 30} accepts
        // {190, 40, 35} and also {220, 20, 60}, whose blue is exactly 30 away, but those two are
        // 30 apart in red and reject each other.
        areas.keyRangeRgb = {25, 15, 30};
        areas.keyRangeHsl = {12, 60, 40};
        // The first and last pixel of the picture, one in the middle and one near the lower left.
        for (const auto& seed : {std::pair{0, 0}, std::pair{48, 30}, std::pair{96, 60}, std::pair{13, 57}}) {
            fill_from(seed.first, seed.second);
            const std::vector<uint8_t> want = oracle(seed.first, seed.second);
            ASSERT_EQ(mask(), want) << "mode " << hsl << " seed " << seed.first << "," << seed.second;
            EXPECT_EQ(areas.floodSeedX, seed.first);
            EXPECT_EQ(areas.floodSeedY, seed.second);
        }
    }
}

TEST_F(ColorTools, FloodFillNeverStopsPartWay) {
    // Every other row is a comb: a fill of it leaves a pending seed at each tooth, far more than
    // a fixed cap of 10000 would let through.
    const int32_t w = 600, h = 400;
    paint(w, h, [](int32_t x, int32_t y) { return y % 2 == 0 || x % 2 == 0 ? Rgb{9, 9, 9} : Rgb{250, 250, 250}; });
    areas.keyRangeRgb = {0, 0, 0};
    fill_from(0, 0);
    const std::vector<uint8_t> m = mask();
    int64_t filled = 0;
    for (uint8_t b : m) filled += b == 255;
    // The 200 even rows are full, 600 * 200 = 120000 pixels, and each of the 200 odd rows adds 300
    // teeth, 60000 more.
    EXPECT_EQ(filled, int64_t(w) * h / 2 + int64_t(w / 2) * (h / 2));
    EXPECT_EQ(m, oracle(0, 0));
    EXPECT_EQ(areas.floodSeedsX, nullptr) << "the seeds go with the fill";
    EXPECT_EQ(areas.floodSeedCapacity, 0);
}

TEST_F(ColorTools, AFloodFillSeededOnAnIslandSelectsItAlone) {
    paint(9, 9, [](int32_t x, int32_t y) { return x == 4 && y == 4 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; });
    fill_from(4, 4);
    const std::vector<uint8_t> m = mask();
    // Index 4 * 9 + 4 = 40 is the island at (4, 4).
    for (size_t i = 0; i < m.size(); ++i) ASSERT_EQ(m[i], i == 4 * 9 + 4 ? 255 : 0) << i;
    EXPECT_EQ(areas.areaRect, (AreaRect{4, 4, 4, 4}));
    EXPECT_EQ(areas.areaCenterX, 4);
    EXPECT_EQ(areas.areaCenterY, 4);
}

TEST_F(ColorTools, AFloodFillCentreIsItsBoxWhileTheSeedIsKept) {
    paint(20, 10, [](int32_t x, int32_t) { return x < 12 ? Rgb{5, 5, 5} : Rgb{90, 90, 90}; });
    fill_from(1, 8);
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 11, 9}));
    // The centre is halved downwards: (0 + 11) / 2 = 5 and (0 + 9) / 2 = 4.
    EXPECT_EQ(areas.areaCenterX, 5);
    EXPECT_EQ(areas.areaCenterY, 4);
    EXPECT_EQ(areas.floodSeedX, 1);
    EXPECT_EQ(areas.floodSeedY, 8);
}

TEST_F(ColorTools, ASeedOutsideThePictureSelectsNothing) {
    // A loaded selection's seed, rescaled, can lie outside; the fill must not read there.
    paint(16, 12, [](int32_t, int32_t) { return Rgb{40, 40, 40}; });
    // One step past the left, right and bottom edges, then far above. The picture has a single
    // colour, so a seed clamped or wrapped back inside would fill it all and be noticed.
    for (const auto& seed : {std::pair{-1, 3}, std::pair{16, 3}, std::pair{3, 12}, std::pair{3, -400000}}) {
        fill_from(seed.first, seed.second);
        for (uint8_t b : mask()) ASSERT_EQ(b, 0) << seed.first << "," << seed.second;
        EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 0, 0}));
        // The seed is recorded even though nothing was filled, and the fill still reports 0, which
        // fill_from insists on.
        EXPECT_EQ(areas.floodSeedX, seed.first);
    }
}

TEST_F(ColorTools, TheRangeDialogTakesTypedAndScrolledTolerancesWithinTheirRanges) {
    start();
    // Values unlike the dialog's own, so that Copy has something visible to replace.
    effects.sampleRange = {1, 2, 3};
    effects.sampleHsvRange = {4, 5, 6};
    // The responder must be in place before run_main_dialog, which hands it the open dialog; its
    // final IDOK ends the run.
    hl::respond_to_dialog("RangeDlg", [](Hwnd d) {
        EXPECT_TRUE(is_dlg_button_checked(d, color_key_ids::kUseRgb));
        EXPECT_FALSE(is_dlg_button_checked(d, color_key_ids::kUseHsl));
        EXPECT_EQ(get_dlg_item_uint(d, color_key_ids::kHueEdit), 40u);
        hl::type_into(d, color_key_ids::kRedEdit, "300");  // held to 255 once the focus leaves
        hl::type_into(d, color_key_ids::kHueEdit, "200");  // hue: 180
        // Moving the focus away from the hue box is what brings the typed 200 down to 180.
        hl::focus(d, color_key_ids::kGreenEdit);
        hl::scroll(d, color_key_ids::kSatBar, SB_PAGERIGHT);
        hl::scroll(d, color_key_ids::kBlueBar, SB_LINELEFT);
        hl::press(d, color_key_ids::kUseHsl);
        hl::press(d, color_key_ids::kCopy);  // Copy
        hl::press(d, IDOK);
    });
    run_main_dialog("RangeDlg", RANGEPROC);
    EXPECT_EQ(areas.keyRangeRgb, (std::array<int32_t, 3>{255, 20, 19}));
    EXPECT_EQ(areas.keyRangeHsl, (std::array<int32_t, 3>{180, 40, 30}));
    EXPECT_EQ(areas.keyUseHsl, 1);
    // Copy carries both sets of tolerances across, although only the hue mode is chosen at that
    // moment.
    EXPECT_EQ(effects.sampleRange, (std::array<int32_t, 3>{255, 20, 19}));
    EXPECT_EQ(effects.sampleHsvRange, (std::array<int32_t, 3>{180, 40, 30}));

    effects.sampleRange = {7, 8, 9};
    effects.sampleHsvRange = {300, 11, 12};  // beyond the hue's range
    hl::respond_to_dialog("RangeDlg", [](Hwnd d) {
        // The mode confirmed in the first run is the one the dialog opens with.
        EXPECT_TRUE(is_dlg_button_checked(d, color_key_ids::kUseHsl));
        hl::press(d, color_key_ids::kPaste);  // Paste
        EXPECT_EQ(get_dlg_item_uint(d, color_key_ids::kRedEdit), 7u);
        hl::press(d, color_key_ids::kUseRgb);
        hl::press(d, IDOK);
    });
    run_main_dialog("RangeDlg", RANGEPROC);
    EXPECT_EQ(areas.keyRangeRgb, (std::array<int32_t, 3>{7, 8, 9}));
    // The pasted hue of 300 is held to 180 just as a typed one is, while 11 and 12 pass unchanged.
    EXPECT_EQ(areas.keyRangeHsl, (std::array<int32_t, 3>{180, 11, 12}));
    EXPECT_EQ(areas.keyUseHsl, 0);
}

}  // namespace
