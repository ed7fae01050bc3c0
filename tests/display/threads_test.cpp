// The renders and reductions that run their lines on several threads give the bytes of one
// thread, for every thread count.
#include <algorithm>
#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/memory.h"
#include "display/chain_blocks.h"
#include "display/output_reduction.h"
#include "display/render.h"
#include "display/render_tables.h"
#include "display/scan_lines.h"
#include "display/state.h"
#include "platform/gdi.h"
#include "platform/headless/test_api.h"

namespace hl = plat::headless;

namespace {

using Bytes = std::vector<uint8_t>;

class Threads : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
        // Pictures small enough for the sanitizers still run in blocks.
        chain_blocks_set_min_pixels(int64_t(1) << 16);
    }
    void TearDown() override {
        scan_lines_set_threads(0);
        chain_blocks_set_stop_line(-1);
        chain_blocks_set_miss_lines(-1);
        chain_blocks_set_min_pixels(0);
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
    // Scan lines `first` on (the image's top row last) of the whole DIB block: header, table and every line.
    Bytes render(Image* image, int16_t mode, int32_t first = 0) {
        const MemHandle h = render_image_dib(image, 0, 0, mode, 0, image->height - 1 - first);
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
    // Bands of flat colours (a grey, colours whose channels step by uneven amounts, the ends of
    // the range) between bands of noise, each band a few pixels or many wide.
    Image* banded(int32_t w, int32_t h) {
        static constexpr uint8_t kFlat[][3] = {{128, 128, 128}, {10, 200, 90}, {255, 255, 255}, {0, 0, 0}, {77, 31, 240}};
        Image* image = alloc_image(w, h, "test");
        uint32_t seed = uint32_t(w * 31 + h);
        uint8_t* p = image->pixels;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x, p += 4) {
                seed = seed * 1664525u + 1013904223u;
                const int32_t band = (x / (y % 2 == 0 ? 7 : 300) + y) % 7;
                for (int c = 0; c < 4; ++c)
                    p[c] = band < 5 ? (c < 3 ? kFlat[band][c] : uint8_t(40 * band)) : uint8_t(seed >> (c * 6 + 5));
            }
        unlock_image(image);
        images.push_back(image);
        return image;
    }
    void expect_line_by_line(Image* image, int32_t first = 0);
    void expect_arithmetic(Image* image);
    std::vector<Image*> images;
};

// A reduction row as plain arithmetic: v + (row + carry) / 2 limited to a byte, the error of
// what is shown going whole into the row and the carry, serpentine from the top row.
Bytes reduce_by_arithmetic(const Image* image, int16_t form) {
    const int32_t w = image->width, h = image->height;
    std::vector<int> row[3] = {std::vector<int>(size_t(w)), std::vector<int>(size_t(w)), std::vector<int>(size_t(w))};
    uint8_t red[256], green[256], blue[256];
    palette_fill_default(red, green, blue);
    Bytes out(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y) {
        int carry[3] = {0, 0, 0};
        for (int32_t i = 0; i < w; ++i) {
            const int32_t x = y % 2 == 0 ? i : w - 1 - i;
            const uint8_t* p = image->pixels + (int64_t(y) * w + x) * 4;
            const bool grey = form == 4 || form == 5;
            int v[3], shown[3], index = 0;
            for (int c = 0; c < (grey ? 1 : 3); ++c) {
                const int source = grey ? luma(p[0], p[1], p[2]) : p[c];
                v[c] = std::clamp(source + (row[c][size_t(x)] + carry[c]) / 2, 0, 255);
            }
            if (form == 4) {
                index = v[0] >> 4;
                shown[0] = 17 * index;
            } else if (form == 5) {
                index = v[0] > 127;
                shown[0] = 255 * index;
            } else if (form == 3) {
                index = color16Index[size_t(64 * (v[0] >> 5) + 8 * (v[1] >> 5) + (v[2] >> 5))];
                const Rgb8 c = palette16[size_t(index)];
                shown[0] = c.r, shown[1] = c.g, shown[2] = c.b;
            } else {
                const bool greyish = v[0] >> 5 == v[1] >> 5 && v[1] >> 5 == v[2] >> 5;
                index = greyish ? greyIndexBySum[size_t(v[0] + v[1] + v[2])]
                                : cubeIndexRed[size_t(v[0])] + cubeIndexGreen[size_t(v[1])] + cubeIndexBlue[size_t(v[2])];
                shown[0] = red[index], shown[1] = green[index], shown[2] = blue[index];
            }
            for (int c = 0; c < (grey ? 1 : 3); ++c) row[c][size_t(x)] = carry[c] = v[c] - shown[c];
            out[size_t(y) * size_t(w) + size_t(x)] = uint8_t(index);
        }
    }
    return out;
}

const std::array<int32_t, 2> kSizes[] = {
    {613, 411},   // large enough for every thread count, width not a multiple of 8
    {40001, 1},   // one row
    {1, 40001},   // one column
    {203, 197},   // too small for blocks, so run alone
    {2049, 1024}, // eight blocks, a width one past a multiple of their edges'
};

TEST_F(Threads, EveryRenderModeGivesTheOneThreadBytes) {
    // Guards a mode run on threads (lines out of order, a block's line ahead of another's)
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

// Every mode's render of scan lines first .. H - 1 against the line code the film's thumbnails
// use: from zeroed rows at the first, serpentine where the mode is.
void Threads::expect_line_by_line(Image* image, int32_t first) {
    const int32_t w = image->width, h = image->height;
    std::vector<int32_t> columns(static_cast<size_t>(w));
    for (int32_t x = 0; x < w; ++x) columns[size_t(x)] = x;
    for (int16_t mode = 0; mode < kDisplayModes; ++mode) {
        const Bytes whole = render(image, mode, first);
        const DisplayModeForm form = display_mode_form(mode);
        const int64_t stride = plat::dib_stride(w, form.bits);
        const int64_t used = (int64_t(w) * form.bits + 7) / 8;
        const size_t bits = plat::kDibHeaderBytes + size_t(form.colors) * 4;
        ASSERT_TRUE(render_error_rows(w));
        std::fill_n(display.rdith, w, int16_t(0));
        std::fill_n(display.gdith, w, int16_t(0));
        std::fill_n(display.bdith, w, int16_t(0));
        DitherCarries carries;
        lock_image(image);
        Bytes line(static_cast<size_t>(stride));
        int32_t differing = -1;
        for (int32_t s = first; s < h && differing < 0; ++s) {
            render_dib_line(mode, image->pixels + int64_t(h - 1 - s) * w * 4, columns.data(), w, s % 2 == 0, carries,
                            line.data());
            if (!std::equal(line.begin(), line.begin() + used, whole.begin() + int64_t(bits) + (s - first) * stride))
                differing = s;
        }
        unlock_image(image);
        EXPECT_EQ(differing, -1) << w << "x" << h << " mode " << mode << ": first scan line that differs";
    }
}

// The reductions with error chains against reduce_by_arithmetic.
void Threads::expect_arithmetic(Image* image) {
    for (int16_t form : {1, 3, 4, 5}) {
        Bytes got = reduce(image, form);
        got.resize(size_t(image->width) * size_t(image->height));
        lock_image(image);
        const Bytes want = reduce_by_arithmetic(image, form);
        unlock_image(image);
        EXPECT_TRUE(got == want) << image->width << "x" << image->height << " form " << form;
    }
}

TEST_F(Threads, WholeRendersGiveTheBytesOfTheLineByLineRender) {
    // Guards the whole render's chains, fed by tables, parting from the line code.
    for (const auto& size : kSizes) expect_line_by_line(noisy(size[0], size[1]));
}

TEST_F(Threads, ReductionsGiveTheIndicesOfPlainArithmetic) {
    // Guards the reduction's chain tables (the diffused value, its limits, the rounding of a
    // negative half error) giving other indices than the arithmetic they stand for.
    for (const auto& size : kSizes) expect_arithmetic(noisy(size[0], size[1]));
}

TEST_F(Threads, ChainLinesCutIntoSegmentsGiveThePlainChain) {
    // Guards the segments of a line that start from a guessed carry: flat colours, whose runs
    // from two carries can stay apart to the segment's end, beside noise, where they meet at
    // once; widths about where a line is first cut and with segments of unequal lengths.
    for (const auto& size : std::vector<std::array<int32_t, 2>>{{127, 4}, {128, 4}, {131, 5}, {1000, 9}}) {
        expect_line_by_line(banded(size[0], size[1]));
        expect_arithmetic(banded(size[0], size[1]));
    }
}

TEST_F(Threads, ChainLinesCutIntoBlocksGiveThePlainChain) {
    // Guards the blocks of columns a line's chain runs in, a thread each: a block run again from
    // its true carry (flat bands can keep it from meeting the guessed run to the block's end),
    // the next line begun on the block that ends a line before that line's carry has come, and
    // blocks of unequal widths.
    const int32_t all = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    for (const auto& size : std::vector<std::array<int32_t, 2>>{{1100, 130}, {2100, 70}}) {
        Image* image = banded(size[0], size[1]);
        for (int32_t threads : {2, 3, 8, all}) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            scan_lines_set_threads(threads);
            expect_line_by_line(image);
            expect_arithmetic(image);
        }
    }
}

TEST_F(Threads, ARunOfBlocksThatStopsIsFinishedAloneAsTheChainRuns) {
    // Guards the lines after a stopped run (a busy machine's) taken up again on one thread:
    // from the lines every block finished, the rows they left, the carry into them and the
    // next line begun early on some blocks.
    Image* image = banded(1100, 130);
    for (int32_t line : {0, 1, 2, 7, 64, 129}) {
        SCOPED_TRACE(testing::Message() << "stopped at line " << line);
        chain_blocks_set_stop_line(line);
        scan_lines_set_threads(8);
        expect_line_by_line(image);
        expect_arithmetic(image);
    }
}

TEST_F(Threads, AGuessedCarryHandedOnWronglyIsRunAgainFromTheLinesEveryBlockFinished) {
    // Guards the lines after a block's run from its true carry that does not meet its guessed
    // run: taken up again from the lines every block finished (blocks run lines apart, and some
    // none of a run that misses at once), their rows and carries as those lines left them, the
    // lines that wait at every block after it and the guessing runs after those.
    Image* image = banded(1100, 130);
    const int32_t all = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    for (const auto& [line, every] : std::vector<std::pair<int32_t, int32_t>>{
             {0, 0}, {1, 0}, {2, 0}, {7, 0}, {64, 0}, {129, 0}, {5, 8}, {3, 1}}) {
        for (int32_t threads : {3, 8, all}) {
            SCOPED_TRACE(testing::Message() << "missed at line " << line << " and every " << every << " after, "
                                            << threads << " threads");
            chain_blocks_set_miss_lines(line, every);
            scan_lines_set_threads(threads);
            expect_line_by_line(image);
            expect_arithmetic(image);
        }
    }
}

TEST_F(Threads, ARenderFromAnOddScanLineRunsItsFirstLineLeftwards) {
    // Guards the blocks taking a band's first line as rightward when its scan line runs leftwards.
    Image* image = noisy(1100, 131);
    for (int32_t threads : {1, 2}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        scan_lines_set_threads(threads);
        expect_line_by_line(image, 1);
    }
}

TEST(ScanLineHelpers, EveryHelperRunsBesideTheOthersAndANestedRunGoesAlone) {
    // Guards the helper threads of a chain's blocks: a helper not running beside
    // the others (the run would hang here), a wake-up lost between runs of other sizes, or a
    // run nested in one waiting for threads it holds.
    for (int32_t round = 0; round < 50; ++round) {
        for (int32_t count : {3, 1, kMostHelpers, 2}) {
            std::atomic<int32_t> arrived{0};
            auto meet = [&] {
                arrived.fetch_add(1);
                while (arrived.load() < count + 1) std::this_thread::yield();
            };
            bool nestedRan = true;
            const bool ran = run_with_helpers(
                count, [&](int32_t) { meet(); },
                [&] {
                    meet();
                    nestedRan = run_with_helpers(1, [](int32_t) {}, [] {});
                });
            ASSERT_TRUE(ran) << "round " << round << ", " << count << " helpers";
            EXPECT_FALSE(nestedRan) << "round " << round << ", " << count << " helpers";
        }
    }
}

}  // namespace
