// The renders and reductions that run their lines on several threads give the bytes of one
// thread, for every thread count.
#include <array>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/memory.h"
#include "display/output_reduction.h"
#include "display/render.h"
#include "display/scan_lines.h"
#include "platform/headless/test_api.h"

namespace hl = plat::headless;

namespace {

using Bytes = std::vector<uint8_t>;

class Threads : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
    }
    void TearDown() override {
        scan_lines_set_threads(0);
        for (Image* image : images) free_image(image);
        app_state_reset();
        hl::stop();
    }
    // Noise with flat runs, so the error chains take long and short paths and clamp at both ends.
    Image* noisy(int32_t w, int32_t h) {
        Image* image = alloc_image(w, h, "test");
        uint32_t seed = uint32_t(w * 7919 + h);
        uint8_t* p = image->pixels;
        for (int64_t i = 0; i < int64_t(w) * h; ++i, p += 4) {
            seed = seed * 1664525u + 1013904223u;
            const bool flat = (seed >> 28) < 3;
            for (int c = 0; c < 4; ++c) p[c] = flat ? uint8_t(c * 60 + 10) : uint8_t(seed >> (c * 6 + 5));
        }
        unlock_image(image);
        images.push_back(image);
        return image;
    }
    // The whole DIB block: header, table and every scan line.
    Bytes render(Image* image, int16_t mode) {
        const MemHandle h = render_image_dib(image, 0, 0, mode, 0, image->height - 1);
        EXPECT_NE(h, 0u);
        const auto* p = static_cast<const uint8_t*>(vmem_lock(h));
        int64_t size = 0;
        for (const MemPlace& m : memTable)
            if (m.handle == h) size = m.size - 4;
        Bytes bytes(p, p + size);
        vmem_unlock(h);
        vmem_free(h);
        return bytes;
    }
    Bytes reduce(Image* image, int16_t form) {
        uint8_t red[256]{}, green[256]{}, blue[256]{};
        lock_image(image);
        uint8_t* out = reduce_image_for_output(image, red, green, blue, form, 0);
        unlock_image(image);
        EXPECT_NE(out, nullptr);
        if (!out) return {};
        const int64_t rowBytes = form == 0 ? (int64_t(image->width) * 3 + 3) / 4 * 4 : image->width;
        Bytes bytes(out, out + rowBytes * image->height);
        mem_free_numbered(out);
        bytes.insert(bytes.end(), red, red + 256);
        return bytes;
    }
    std::vector<Image*> images;
};

const std::array<int32_t, 2> kSizes[] = {
    {613, 411},   // large enough for every thread count, width not a multiple of 8
    {40001, 1},   // one row
    {1, 40001},   // one column
    {203, 197},   // a wavefront line narrower than a few hand-overs
};

TEST_F(Threads, EveryRenderModeGivesTheOneThreadBytes) {
    // Guards a mode run on threads (lines out of order, a wavefront line passing the one before)
    // changing a byte.
    const int32_t all = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    for (const auto& size : kSizes) {
        Image* image = noisy(size[0], size[1]);
        for (int16_t mode = 0; mode < kDisplayModes; ++mode) {
            scan_lines_set_threads(1);
            const Bytes serial = render(image, mode);
            for (int32_t threads : {2, 3, all}) {
                scan_lines_set_threads(threads);
                EXPECT_EQ(render(image, mode), serial) << size[0] << "x" << size[1] << " mode " << mode << ", "
                                                       << threads << " threads";
            }
        }
    }
}

TEST_F(Threads, EveryOutputFormGivesTheOneThreadBytes) {
    // Guards a reduction run on threads changing an index, a padded row or the palette.
    const int32_t all = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    for (const auto& size : kSizes) {
        Image* image = noisy(size[0], size[1]);
        for (int16_t form = 0; form < kOutputForms; ++form) {
            scan_lines_set_threads(1);
            const Bytes serial = reduce(image, form);
            for (int32_t threads : {2, 3, all}) {
                scan_lines_set_threads(threads);
                EXPECT_EQ(reduce(image, form), serial) << size[0] << "x" << size[1] << " form " << form << ", "
                                                       << threads << " threads";
            }
        }
    }
}

}  // namespace
