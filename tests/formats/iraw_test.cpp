// I-RAW reading: the pixels top row first, and damage of the header or the pixels refused with
// its "Error" box before anything is allocated for it.
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/state.h"
#include "formats/iraw.h"
#include "platform/dialog.h"
#include "platform/headless/responders.h"
#include "platform/headless/test_api.h"

namespace hl = plat::headless;

namespace {

using Bytes = std::vector<uint8_t>;

// Pixels are appended as given and never checked against width * height, so a test can pass too
// few or too many bytes. The sizes go low byte first: a width of 2 becomes 2, 0, 0, 0.
Bytes iraw(uint32_t width, uint32_t height, const Bytes& pixels) {
    Bytes b = {'I', '2', '4', 0};
    for (uint32_t v : {width, height})
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Each test runs on a freshly started headless platform with reset program state; TearDown resets
// the state while the platform is still up, then stops it.
class Iraw : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
    }
    void TearDown() override {
        app_state_reset();
        hl::stop();
    }
    // The texts of the boxes shown so far.
    static std::vector<std::string> boxes() {
        // The list of shown dialogs keeps growing during a test, so callers compare counts or look
        // at the last entry. Other kinds of dialog are left out.
        std::vector<std::string> out;
        for (const hl::ShownDialog& d : hl::dialogs_shown())
            if (d.kind == "message box") out.push_back(d.name + ": " + d.text);
        return out;
    }
};

TEST_F(Iraw, ReadsPixelsTopRowFirst) {
    // 2 x 2 pixels take 12 bytes; the 13th, 99, is surplus and must neither cause a refusal nor
    // show up in the image.
    Image* im = read_iraw_bytes(iraw(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99}));
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->width, 2);
    EXPECT_EQ(im->height, 2);
    EXPECT_EQ(im->fileBits, 0);
    EXPECT_EQ(im->formatName, "");
    lock_image(im);
    // Three file bytes become four in memory, the fourth being 255, so 4 pixels fill 16 bytes.
    EXPECT_EQ(std::vector<uint8_t>(im->pixels, im->pixels + 16),
              (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));
    unlock_image(im);
    free_image(im);
}

TEST_F(Iraw, ReadsAStreamAndClosesIt) {
    std::FILE* f = std::tmpfile();
    const Bytes b = iraw(1, 1, {7, 8, 9});
    std::fwrite(b.data(), 1, b.size(), f);
    // The stream is handed over here: the test must not close f itself afterwards.
    Image* im = read_iraw(f);
    ASSERT_NE(im, nullptr);
    // The image comes back unlocked, so its pixel pointer is null until lock_image.
    EXPECT_EQ(im->pixels, nullptr);
    free_image(im);
}

// Damage gives its box and no image; a size far beyond the file allocates nothing.
TEST_F(Iraw, DamageIsRefused) {
    struct Case {
        const char* what;
        Bytes file;
        const char* box;
    };
    const Bytes header = iraw(1, 1, {});
    // The header is 4 + 4 + 4 = 12 bytes, so 11 cut it short. With a whole header the pixels fall
    // short: 9 of 12 bytes, 2 of 3, and 30 of 768,000,000.
    const std::vector<Case> cases = {
        {"empty", {}, "Error: I-Raw file damaged"},
        {"11 header bytes", Bytes(header.begin(), header.begin() + 11), "Error: I-Raw file damaged"},
        {"one pixel missing", iraw(2, 2, Bytes(9, 1)), "Error: I-Raw image damaged"},
        {"a byte missing", iraw(1, 1, {1, 2}), "Error: I-Raw image damaged"},
        {"huge size, small file", iraw(16000, 16000, Bytes(30, 1)), "Error: I-Raw image damaged"},
    };
    const int64_t blocks = memPlacesInUse;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, as each shows one box that needs an answer.
        hl::respond_to_message_box(plat::IDOK);
        const size_t before = boxes().size();
        EXPECT_EQ(read_iraw_bytes(c.file), nullptr);
        ASSERT_EQ(boxes().size(), before + 1);
        EXPECT_EQ(boxes().back(), c.box);
        EXPECT_EQ(memPlacesInUse, blocks);
    }
    // Sizes past the image limit, 0, or negative as 32-bit numbers: the new-image message.
    for (uint32_t w : {0u, 0x80000000u, 1u << 29}) {
        // 1u << 29 is still positive as a 32-bit number, but at 4 bytes a pixel one row would take
        // 2^31 bytes.
        EXPECT_EQ(read_iraw_bytes(iraw(w, 1, Bytes(30, 1))), nullptr);
        EXPECT_EQ(core.messageText, "Not enough memory for new image.");
        EXPECT_EQ(memPlacesInUse, blocks);
    }
}

}  // namespace
