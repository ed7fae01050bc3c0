/*
 * These tests drive image records through allocation, locking, cloning, resolution, the pixel
 * limit and freeing, and check the shared state in core as well as the record itself. A record
 * arrives locked from alloc_image, and its pixel and row pointers can be read only until
 * unlock_image clears them, so the tests lock again before touching pixels. Images that never
 * enter core.theimgs must be freed by the test; listed ones are freed by the fixture, which then
 * expects no memory block in use.
 */
#include <gtest/gtest.h>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/state.h"
#include "display/image_list.h"
#include "effects/state.h"
#include "log_capture.h"
#include "operations/new_image.h"

namespace {

class ImageRecord : public ::testing::Test {
protected:
    void TearDown() override {
        for (Image* image : core.theimgs) free_image(image);
        // The pointers are stale after the loop, so the list is emptied before the reset runs.
        core.theimgs.clear();
        EXPECT_EQ(memPlacesInUse, 0) << "an image block was left behind";
        app_state_reset();
    }
    // The reset closes the log, so it comes before the capture opens it.
    struct Fresh {
        Fresh() { app_state_reset(); }
    } fresh;
    LogCapture log;
};

TEST_F(ImageRecord, NewRecordIsLockedOpaqueWithRowTable) {
    // Sizes below 1 are raised to 1, so 0 by -5 gives a single pixel rather than a refusal.
    Image* image = alloc_image(0, -5, "tiny");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->height, 1);
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->rowTable, nullptr);
    EXPECT_EQ(image->pixels[3], 255);
    EXPECT_EQ(image->sourceFrame, -1);
    EXPECT_EQ(image->xResNum, 200);
    free_image(image);

    image = alloc_image(7, 5, "rows");
    ASSERT_EQ(lock_image(image), 0);
    ASSERT_NE(image->rowTable, nullptr);
    // Row offsets count pixels, not bytes: row 3 of this 7 wide image starts at 21, which is byte
    // 84 at four bytes a pixel.
    for (int y = 0; y < 5; ++y) EXPECT_EQ(image->rowTable[y], 7 * y);
    lock_image(image);  // locks do not nest: one unlock releases both
    unlock_image(image);
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_EQ(image->rowTable, nullptr);
    // The extra 4 bytes are the tag that the memory code adds to each block it counts.
    EXPECT_EQ(memRealBytes, int64_t(sizeof(Image)) + 4);  // only the record stays locked
    free_image(image);
}

// Entries 0 to 223 fit index = 32r + 4g + b with 7, 8 and 4 levels. Index 37 is r 1, g 1, b 1,
// giving 255/6 = 42, 255/7 = 36 and 255/3 = 85 after truncation. Entries from 224 are a grey ramp
// of 32 steps, so 225 is 255/31 = 8.
TEST_F(ImageRecord, DefaultPalette) {
    Image* image = alloc_image(1, 1, "pal");
    struct Entry {
        int index, r, g, b;
    } entries[] = {{0, 0, 0, 0},   {223, 255, 255, 255}, {37, 42, 36, 85},
                   {224, 0, 0, 0}, {225, 8, 8, 8},       {255, 255, 255, 255}};
    for (const Entry& e : entries) {
        EXPECT_EQ(image->paletteRed[e.index], e.r) << e.index;
        EXPECT_EQ(image->paletteGreen[e.index], e.g) << e.index;
        EXPECT_EQ(image->paletteBlue[e.index], e.b) << e.index;
    }
    free_image(image);
}

TEST_F(ImageRecord, CloneIsEqualAndIndependent) {
    Image* source = alloc_image(3, 2, "src");
    lock_image(source);
    // The largest value is 23 * 7 = 161, so no byte wraps and all 24 differ; a shifted or swapped
    // copy would show.
    for (int i = 0; i < 3 * 2 * 4; ++i) source->pixels[i] = uint8_t(i * 7);
    source->name = "twelve_chars";
    source->hasAlpha = 1;
    source->formatName = "TIFF";
    source->fileBits = 8;
    set_image_resolution(source, 300, 2, 150, 1);
    unlock_image(source);

    Image* clone = clone_image(source);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "twelve_chars[clone]");
    EXPECT_EQ(clone->parent, source);
    EXPECT_EQ(clone->modified, 1);
    EXPECT_EQ(clone->hasAlpha, 1);
    EXPECT_EQ(clone->formatName, "TIFF");
    EXPECT_EQ(clone->xResNum, 300);
    EXPECT_EQ(clone->xResDen, 2);
    EXPECT_EQ(clone->sourceFrame, -1);
    EXPECT_EQ(core.imageCount, 0) << "the caller lists the clone";
    EXPECT_EQ(clone->pixels, nullptr) << "clone comes back unlocked";

    lock_image(source);
    lock_image(clone);
    for (int i = 0; i < 3 * 2 * 4; ++i) EXPECT_EQ(clone->pixels[i], uint8_t(i * 7));
    clone->pixels[0] = 99;
    EXPECT_EQ(source->pixels[0], 0);
    unlock_image(source);
    unlock_image(clone);

    // The suffix is added to a name of 12 characters but not to one of 13, which is copied as it
    // is.
    source->name = "thirteen_char";
    Image* second = clone_image(source);
    EXPECT_EQ(second->name, "thirteen_char");
    EXPECT_EQ(clone_image(nullptr), nullptr);
    free_image(second);
    free_image(clone);
    free_image(source);
}

TEST_F(ImageRecord, SizeLimitGivesTheMemoryMessage) {
    struct Size {
        // Each size overflows 32-bit arithmetic: 65536 * 65536 wraps to 0, and 2^28 * 2 pixels
        // take 2^31 bytes, one past INT32_MAX.
        int32_t w, h;
    } refused[] = {{INT32_MAX, INT32_MAX}, {65536, 65536}, {1 << 28, 2}};
    for (const Size& s : refused) EXPECT_EQ(alloc_image(s.w, s.h, "huge"), nullptr) << s.w << "x" << s.h;
    EXPECT_EQ(memPlacesInUse, 0);
    // The limit is inclusive: 110 pixels are refused and exactly 100 pass, so the log holds three
    // messages from the loop and one from here.
    core.imageMaxPixels = 100;
    EXPECT_EQ(alloc_image(11, 10, "over"), nullptr);
    Image* fits = alloc_image(10, 10, "fits");
    ASSERT_NE(fits, nullptr);
    lock_image(fits);
    unlock_image(fits);
    free_image(fits);
    EXPECT_EQ(log.text(),
              "MESSAGE(007): \"Not enough memory for new image.\"\n"
              "MESSAGE(007): \"Not enough memory for new image.\"\n"
              "MESSAGE(007): \"Not enough memory for new image.\"\n"
              "MESSAGE(007): \"Not enough memory for new image.\"\n");
}

TEST_F(ImageRecord, FreeingTheSourceMovesItToTheFirstListed) {
    Image* a = alloc_image(1, 1, "a");
    Image* b = alloc_image(1, 1, "b");
    image_list_add_and_show(a);
    image_list_add_and_show(b);
    core.sourceImage = b;
    // Unlisting comes first, so free_image finds a at the front of the list, and the fixture does
    // not free b a second time.
    image_list_remove(b);
    free_image(b);
    EXPECT_EQ(core.sourceImage, a);
    image_list_remove(a);
    free_image(a);
    EXPECT_EQ(core.sourceImage, nullptr);
}

TEST_F(ImageRecord, AlphaOpaqueAndNewImage) {
    // The zero width and zero horizontal resolution both come out as 1, while 72 is kept.
    core.newImageSettings = {0, 0, 0, 72, 30, 30, 70};
    ASSERT_EQ(create_new_image(), 0);
    Image* image = core.theimgs.back();
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->name, "new");
    EXPECT_EQ(image->formatName, "new");
    EXPECT_EQ(image->fileBits, 24);
    EXPECT_EQ(image->xResNum, 1);
    EXPECT_EQ(image->yResNum, 72);
    EXPECT_EQ(effects.resizeOldWidth, 1);
    lock_image(image);
    EXPECT_EQ(image->pixels[0], 30);
    EXPECT_EQ(image->pixels[2], 70);
    EXPECT_EQ(image->pixels[3], 0);
    unlock_image(image);

    EXPECT_EQ(image_make_alpha_opaque(image), 0);
    // Pixels are readable here without a lock_image call because image_make_alpha_opaque leaves
    // the image locked; the caller has to unlock it.
    EXPECT_EQ(image->pixels[3], 255);
    EXPECT_EQ(image->hasAlpha, 0);
    unlock_image(image);

    image->hasAlpha = 1;
    lock_image(image);
    image->pixels[3] = 5;
    EXPECT_EQ(image_make_alpha_opaque(image), 0);
    EXPECT_EQ(image->pixels[3], 5) << "an image with alpha keeps it";
    unlock_image(image);
    EXPECT_EQ(image_make_alpha_opaque(nullptr), 1);
    EXPECT_EQ(set_image_resolution(nullptr, 1, 1, 1, 1), 1);
}

}  // namespace
