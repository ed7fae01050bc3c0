/*
 * Runs reduce_image_for_output on small made-up pictures and compares its index bytes, palette,
 * progress title and block sizes with known values. The fixture resets the app state around each
 * test, keeps one window for posted messages, and frees the pictures at the end. Most tests go
 * through reduce(), which posts a message first, so that a hook reads the title while the
 * reduction is dispatching messages. The palette arrays belong to the fixture and take the result
 * of the latest reduction.
 */
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/state.h"
#include "display/output_reduction.h"
#include "display/render.h"
#include "platform/headless/test_api.h"
#include "platform/window.h"

namespace hl = plat::headless;

namespace {

using Bytes = std::vector<uint8_t>;
using Colour = std::array<uint8_t, 4>;

// The recorded size is four bytes more than the size the tests expect, so an entry of 28 answers
// 24. A pointer without a live entry answers -1, which no expected size equals, so the comparison
// fails.
int64_t block_size(const void* pointer) {
    for (const MemPlace& m : memTable)
        if (m.pointer == pointer && m.handle) return m.size - 4;
    return -1;
}

// Global because a window procedure is a plain function and can capture nothing.
std::function<void()> onPump;
int64_t PUMPPROC(plat::Hwnd h, uint32_t m, uint64_t w, int64_t l) {
    if (m == plat::WM_USER + 3 && onPump) onPump();
    return plat::def_window_proc(h, m, w, l);
}

class Reduction : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
        plat::WindowClass c;
        c.name = "reductionTestClass";
        c.proc = PUMPPROC;
        ASSERT_NE(plat::register_class(c), 0u);
        pump = plat::create_window("reductionTestClass", "", plat::WS_POPUP, 0, 0, 10, 10, 0);
    }
    void TearDown() override {
        for (Image* image : images) free_image(image);
        // The hook captures the fixture, so it must not outlast the test.
        onPump = nullptr;
        app_state_reset();
        hl::stop();
    }
    // A locked image, as the writers hand it over.
    Image* image(int32_t w, int32_t h, const std::function<Colour(int32_t, int32_t)>& colour) {
        Image* im = alloc_image(w, h, "test");
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const Colour c = colour(x, y);
                // Picture rows are packed without padding: at width 3, pixel (1, 1) starts at byte
                // (1 * 3 + 1) * 4 = 16.
                std::copy(c.begin(), c.end(), im->pixels + (int64_t(y) * w + x) * 4);
            }
        lock_image(im);
        images.push_back(im);
        return im;
    }
    Image* gradient() {
        // Static, so the lambda can read the table without capturing it.
        static const uint8_t px[2][3][3] = {{{100, 100, 100}, {200, 50, 30}, {255, 255, 255}},
                                            {{0, 0, 0}, {60, 120, 180}, {250, 10, 128}}};
        return image(3, 2, [](int32_t x, int32_t y) {
            const uint8_t* p = px[y][x];
            return Colour{p[0], p[1], p[2], 1};
        });
    }
    // Reduces and answers the index bytes, with the palette and progress title it came with.
    Bytes reduce(Image* im, int16_t form, int16_t choose) {
        // Cleared first, so a reduction that dispatches no messages leaves an empty title instead
        // of the previous one.
        title.clear();
        onPump = [&] { title = core.progressTitles[0]; };
        // Posted, not sent: the message waits in the queue until the reduction itself dispatches
        // it, when the title is set.
        plat::post_message(pump, plat::WM_USER + 3);
        uint8_t* out = reduce_image_for_output(im, red, green, blue, form, choose);
        // EXPECT and a plain return, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(out, nullptr);
        if (!out) return {};
        const int64_t n = int64_t(im->width) * im->height;
        // The block is larger than the indices in it: a 3 x 2 picture gets (3 + 4) * 2 = 14 bytes,
        // of which the first 6 are compared.
        EXPECT_EQ(block_size(out), (int64_t(im->width) + 4) * im->height);
        Bytes bytes(out, out + n);
        mem_free_numbered(out);
        return bytes;
    }
    plat::Hwnd pump = 0;
    std::string title;
    uint8_t red[256]{}, green[256]{}, blue[256]{};
    std::vector<Image*> images;
};

TEST_F(Reduction, FormsOfTheGradient) {
    // Guards each form's diffusion, row order (top first, serpentine) and palette, and the
    // grey-scale choice turning forms 1 and 3 into 2 and 4.
    const struct {
        int16_t form, choose;
        Bytes indices;
        const char* title;
        int entry, r, g, b;  // one palette entry
    } cases[] = {
        {1, 0, {236, 164, 254, 0, 50, 193}, "Color Render", 164, 212, 36, 0},
        {2, 0, {99, 93, 255, 0, 114, 119}, "Gray Render", 93, 93, 93, 93},
        {1, 1, {99, 93, 255, 0, 114, 119}, "Gray Render", 255, 255, 255, 255},
        {3, 0, {8, 1, 15, 0, 8, 13}, "Color Render", 7, 192, 192, 192},
        {4, 0, {6, 5, 15, 0, 7, 7}, "Gray Render", 15, 255, 255, 255},
        {3, 1, {6, 5, 15, 0, 7, 7}, "Gray Render", 1, 17, 17, 17},
        {5, 1, {0, 1, 1, 0, 0, 0}, "B & W Render", 1, 255, 255, 255},
    };
    // One picture serves all the cases, so a reduction that altered its pixels would upset the
    // later ones.
    Image* im = gradient();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.form) + "/" + std::to_string(c.choose));
        EXPECT_EQ(reduce(im, c.form, c.choose), c.indices);
        // The title follows the form actually run: form 1 with choice 1 reports grey, while form 5
        // keeps its own title under the same choice.
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(red[c.entry], c.r);
        EXPECT_EQ(green[c.entry], c.g);
        EXPECT_EQ(blue[c.entry], c.b);
    }
}

TEST_F(Reduction, Form0RowsArePaddedToFourBytes) {
    // Guards the blue-green-red rows: 3 pixels take 9 bytes and 3 of padding, 4 take 12.
    for (int32_t w : {3, 4}) {
        Image* im = image(w, 2, [](int32_t x, int32_t y) { return Colour{uint8_t(x), uint8_t(10 + y), uint8_t(20 + x), 0}; });
        // Called directly because reduce() expects (width + 4) * height bytes, 14 at width 3,
        // where form 0 gives 24.
        uint8_t* out = reduce_image_for_output(im, red, green, blue, 0, 1);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(block_size(out), 12 * 2);
        // Both widths have a 12-byte row, so the second row starts at the same place; its green of
        // 10 + 1 shows that the rows run top first.
        const uint8_t* row1 = out + 12;
        for (int32_t x = 0; x < w; ++x) {
            EXPECT_EQ(row1[x * 3], 20 + x) << w;
            EXPECT_EQ(row1[x * 3 + 1], 11) << w;
            EXPECT_EQ(row1[x * 3 + 2], x) << w;
        }
        mem_free_numbered(out);
    }
}

TEST_F(Reduction, GreyPicturesUseOnlyGreyEntries) {
    // Guards the three channels' errors staying equal: a grey picture in form 1 never leaves
    // the grey entries 227..254 and entry 0.
    Image* im = image(16, 8, [](int32_t x, int32_t y) {
        // The sum reaches 15 * 37 + 7 * 11 = 632 and wraps at 256, which scatters the greys over
        // the range.
        const uint8_t v = uint8_t(x * 37 + y * 11);
        return Colour{v, v, v, 255};
    });
    std::set<uint8_t> used;
    for (uint8_t i : reduce(im, 1, 0)) used.insert(i);
    for (uint8_t i : used) EXPECT_TRUE(i == 0 || (i >= 227 && i <= 254)) << int(i);
    // Without this, a result of nothing but entry 0 would pass the range check above.
    EXPECT_GT(used.size(), 10u);
}

TEST_F(Reduction, BlackAndWhiteOfFlatPictures) {
    // Guards form 5 at its ends: all black gives 0 everywhere, all white 1.
    for (uint8_t v : {uint8_t(0), uint8_t(255)}) {
        Image* im = image(5, 3, [&](int32_t, int32_t) { return Colour{v, v, v, 255}; });
        // Parentheses matter: this is 5 * 3 = 15 copies of one value, where braces would make a
        // list of two bytes.
        EXPECT_EQ(reduce(im, 5, 0), Bytes(15, v ? 1 : 0));
        EXPECT_EQ(red[0], 0);
        EXPECT_EQ(red[1], 255);
    }
}

TEST_F(Reduction, ChosenColoursAreExact) {
    // Guards chosen colours for a picture of few colours: entry 0 black, every colour its own
    // entry, every pixel its exact colour; again for a second picture with fewer colours.
    const std::vector<Colour> many = {{10, 200, 30, 0}, {11, 200, 30, 0}, {250, 250, 5, 0}, {128, 64, 32, 0},
                                      {129, 65, 33, 0}, {0, 0, 255, 0},   {255, 255, 255, 0}, {3, 3, 3, 0}};
    const std::vector<Colour> few = {{129, 65, 33, 0}, {128, 64, 32, 0}, {77, 77, 78, 0}};
    for (int16_t form : {1, 3}) {
        // The larger set goes first, so colours left from its selection would show up in the
        // smaller one.
        for (const auto* colours : {&many, &few}) {
            SCOPED_TRACE(std::to_string(form) + ", " + std::to_string(colours->size()) + " colours");
            Image* im = image(int32_t(colours->size()), 3, [&](int32_t x, int32_t y) {
                // Each row starts one colour further on, so the colours meet different neighbours
                // while the set stays the same.
                return (*colours)[size_t((x + y) % int32_t(colours->size()))];
            });
            const Bytes out = reduce(im, form, 2);
            EXPECT_EQ(red[0] | green[0] | blue[0], 0);
            for (size_t i = 0; i < out.size(); ++i) {
                const uint8_t* p = im->pixels + i * 4;
                // Black plus the picture's colours bounds the index: below 9 for the first set,
                // below 4 for the second. Both fit the 16 entries of form 3.
                ASSERT_LT(out[i], colours->size() + 1) << i;
                EXPECT_EQ(red[out[i]], p[0]) << i;
                EXPECT_EQ(green[out[i]], p[1]) << i;
                EXPECT_EQ(blue[out[i]], p[2]) << i;
            }
        }
    }
}

TEST_F(Reduction, WorkingBlocksAreFreed) {
    // Guards the error rows and, after a 256-colour choice, the selection's tables.
    Image* im = gradient();
    // Counted after the picture is made, so only blocks of the reduction can change the number.
    const int64_t before = memPlacesInUse;
    for (int16_t form : {0, 1, 2, 4, 5}) {
        uint8_t* out = reduce_image_for_output(im, red, green, blue, form, 2);
        ASSERT_NE(out, nullptr);
        mem_free_numbered(out);
        EXPECT_EQ(memPlacesInUse, before) << form;
    }
    // 16 chosen colours keep the tables for the next selection.
    uint8_t* out = reduce_image_for_output(im, red, green, blue, 3, 2);
    mem_free_numbered(out);
    // The output is already freed, so the surplus is the kept tables. Form 3 stays out of the loop
    // above because they would break its equality.
    EXPECT_GT(memPlacesInUse, before);
    EXPECT_EQ(clamp_to_byte(-3), 0);
    EXPECT_EQ(clamp_to_byte(300), 255);
    EXPECT_EQ(clamp_to_byte(77), 77);
}

}  // namespace
