/*
 * Builds the lookup tables that turn colours into greys, palette indexes and dithering errors, so
 * that a pixel loop needs lookups and adds instead of divisions and searches. The first group is
 * indexed by a plain channel value or channel sum. The chain tables are indexed by a biased key
 * that combines a value with its incoming error, and they are derived from the first group and the
 * 16-colour tables. Definitions initialise from top to bottom, so the cube, palette and key tables
 * must stay above the chains that read them.
 */
#include "display/render_tables.h"

namespace {

// The weights 85, 105 and 65 add up to 255, so the three parts sum to at most 255 and fit a byte.
// Each part rounds down separately: a pixel of 100, 100, 100 gives 33 + 41 + 25 = 99. luma_of_row
// repeats these quotients, so both must change together.
constexpr LumaTables make_luma() {
    LumaTables t{};
    for (int v = 0; v < 256; ++v) {
        t.red[size_t(v)] = uint8_t(v * 85 / 255);
        t.green[size_t(v)] = uint8_t(v * 105 / 255);
        t.blue[size_t(v)] = uint8_t(v * 65 / 255);
    }
    return t;
}

// Each step of `from` starts the next level; the thresholds are not the palette's midpoints.
template <size_t N>
constexpr std::array<int16_t, 256> make_steps(const int (&from)[N], int unit) {
    std::array<int16_t, 256> t{};
    for (int v = 0; v < 256; ++v) {
        int level = 0;
        // Thresholds must ascend, because the last one reached sets the level. Red 130 passes 25,
        // 67 and 110, giving level 3 and a share of 96.
        for (size_t i = 0; i < N; ++i)
            if (v >= from[i]) level = int(i) + 1;
        t[size_t(v)] = int16_t(level * unit);
    }
    return t;
}

// Six, seven and three thresholds make 7, 8 and 4 levels. With units 32, 4 and 1 the largest sum
// is 192 + 28 + 3 = 223, just below the greys at 224.
constexpr int kRedFrom[] = {25, 67, 110, 152, 195, 237};
constexpr int kGreenFrom[] = {21, 57, 94, 130, 167, 203, 239};
constexpr int kBlueFrom[] = {53, 138, 223};

constexpr std::array<uint8_t, 766> make_grey_index() {
    std::array<uint8_t, 766> t{};
    for (int sum = 0; sum < 766; ++sum) {
        const int n = sum * 31 / 767;
        // Sums up to 74 give 0, the cube's black; 75 gives 227 and 765 gives 254.
        t[size_t(sum)] = uint8_t(n > 2 ? 224 + n : 0);
    }
    return t;
}

}  // namespace

const LumaTables lumaTables = make_luma();
const std::array<int16_t, 256> cubeIndexRed = make_steps(kRedFrom, 32);
const std::array<int16_t, 256> cubeIndexGreen = make_steps(kGreenFrom, 4);
const std::array<int16_t, 256> cubeIndexBlue = make_steps(kBlueFrom, 1);
const std::array<uint8_t, 766> greyIndexBySum = make_grey_index();

// color16Index stores positions in this list, so the order matters: 7 is the lighter grey, 8 the
// darker.
const std::array<Rgb8, 16> palette16 = {{{0, 0, 0},
                                         {128, 0, 0},
                                         {0, 128, 0},
                                         {128, 128, 0},
                                         {0, 0, 128},
                                         {128, 0, 128},
                                         {0, 128, 128},
                                         {192, 192, 192},
                                         {128, 128, 128},
                                         {255, 0, 0},
                                         {0, 255, 0},
                                         {255, 255, 0},
                                         {0, 0, 255},
                                         {255, 0, 255},
                                         {0, 255, 255},
                                         {255, 255, 255}}};

// Two lines a red level, a group of eight a green level, blue levels within it.
const std::array<int16_t, 512> color16Index = {
    0, 0, 4, 4, 4, 4, 12, 12,  0, 0, 4, 4, 4, 4, 12, 12,  2, 2, 6, 6, 6, 6, 12, 12,  2, 2, 6, 6, 6, 6, 6, 12,
    2, 2, 6, 6, 6, 6, 6, 14,  2, 2, 6, 6, 6, 6, 14, 14,  10, 10, 10, 6, 6, 14, 14, 14,  10, 10, 10, 10, 14, 14, 14, 14,
    0, 0, 4, 4, 4, 4, 12, 12,  0, 0, 4, 4, 4, 4, 12, 12,  2, 2, 6, 6, 6, 6, 12, 12,  2, 2, 6, 6, 6, 6, 6, 12,
    2, 2, 6, 6, 6, 6, 6, 14,  2, 2, 6, 6, 6, 6, 14, 14,  10, 10, 10, 6, 6, 14, 14, 14,  10, 10, 10, 10, 14, 14, 14, 14,
    1, 1, 5, 5, 5, 5, 12, 12,  1, 1, 5, 5, 5, 5, 12, 12,  3, 3, 8, 8, 8, 8, 12, 12,  3, 3, 8, 8, 8, 8, 8, 12,
    3, 3, 8, 8, 8, 8, 8, 14,  3, 3, 8, 8, 8, 8, 14, 14,  10, 10, 10, 8, 8, 14, 14, 14,  10, 10, 10, 10, 14, 14, 14, 14,
    1, 1, 5, 5, 5, 5, 5, 12,  1, 1, 5, 5, 5, 5, 5, 12,  3, 3, 8, 8, 8, 8, 8, 12,  3, 3, 8, 8, 8, 8, 8, 8,
    3, 3, 8, 8, 8, 8, 8, 7,  3, 3, 8, 8, 8, 8, 7, 7,  3, 3, 8, 8, 8, 7, 7, 7,  10, 10, 10, 8, 7, 7, 7, 14,
    1, 1, 5, 5, 5, 5, 5, 13,  1, 1, 5, 5, 5, 5, 5, 13,  3, 3, 8, 8, 8, 8, 8, 13,  3, 3, 8, 8, 8, 8, 8, 7,
    3, 3, 8, 8, 8, 8, 7, 7,  3, 3, 8, 8, 8, 7, 7, 7,  3, 3, 8, 8, 7, 7, 7, 7,  11, 11, 11, 7, 7, 7, 7, 7,
    1, 1, 5, 5, 5, 5, 13, 13,  1, 1, 5, 5, 5, 5, 13, 13,  3, 3, 8, 8, 8, 8, 13, 13,  3, 3, 8, 8, 8, 8, 7, 7,
    3, 3, 8, 8, 8, 7, 7, 7,  3, 3, 8, 8, 7, 7, 7, 7,  11, 11, 11, 7, 7, 7, 7, 7,  11, 11, 11, 7, 7, 7, 7, 15,
    9, 9, 9, 5, 5, 13, 13, 13,  9, 9, 9, 5, 5, 13, 13, 13,  9, 9, 9, 8, 8, 13, 13, 13,  3, 3, 8, 8, 8, 7, 7, 7,
    3, 3, 8, 8, 7, 7, 7, 7,  11, 11, 11, 7, 7, 7, 7, 7,  11, 11, 11, 7, 7, 7, 7, 15,  11, 11, 11, 7, 7, 7, 15, 15,
    9, 9, 9, 9, 13, 13, 13, 13,  9, 9, 9, 9, 13, 13, 13, 13,  9, 9, 9, 9, 13, 13, 13, 13,  9, 9, 9, 8, 7, 7, 7, 13,
    11, 11, 11, 7, 7, 7, 7, 7,  11, 11, 11, 7, 7, 7, 7, 15,  11, 11, 11, 7, 7, 7, 15, 15,  11, 11, 11, 11, 7, 15, 15, 15,
};

namespace {

// Undoes the key's bias, halves and limits to a byte. For v = 100 and s = -3, k is 198 and the
// result 99.
constexpr int32_t chain_value(int32_t i) {
    const int32_t k = i - kChainBias;
    const int32_t d = k >= 0 ? k / 2 : -((1 - k) / 2);  // floor(k / 2)
    return d < 0 ? 0 : d > 255 ? 255 : d;
}

constexpr GreyChain make_grey_chain(bool mono) {
    GreyChain t{};
    for (int32_t i = 0; i < kChainKeys; ++i) {
        const int32_t v = chain_value(i);
        const int32_t index = mono ? (v > 127 ? 1 : 0) : v >> 4;
        // The error is the value less the grey shown. In 16 greys, 100 shows as 102 and stores
        // 510; in mono, 128 shows as 255 and stores 385. The bias keeps negative errors
        // representable as unsigned.
        t.carry[size_t(i)] = uint16_t(v - (mono ? 255 : 17) * index + kCarryBias);
    }
    t.mono = mono;
    return t;
}

ColourChain make_colour_chain() {
    ColourChain t{};
    for (int32_t i = 0; i < kChainKeys; ++i) {
        const int32_t v = chain_value(i);
        t.value[size_t(i)] = v;
        // The three shares add up to a key of 0..511; 200 in every channel gives 384 + 48 + 6 =
        // 438.
        t.key16Red[size_t(i)] = 64 * (v >> 5);
        t.key16Green[size_t(i)] = 8 * (v >> 5);
        t.key16Blue[size_t(i)] = v >> 5;
        t.cubeRed[size_t(i)] = cubeIndexRed[size_t(v)];
        t.cubeGreen[size_t(i)] = cubeIndexGreen[size_t(v)];
        t.cubeBlue[size_t(i)] = cubeIndexBlue[size_t(v)];
    }
    return t;
}

Shown16 make_shown16() {
    Shown16 t{};
    for (size_t key = 0; key < 512; ++key) {
        const Rgb8 c = palette16[size_t(color16Index[key])];
        // Subtracting the bias here saves an add per pixel: key 438 shows 192, stored as -320, and
        // 200 + 320 = 520 is an error of 8, biased.
        t.red[key] = c.r - kCarryBias;
        t.green[key] = c.g - kCarryBias;
        t.blue[key] = c.b - kCarryBias;
    }
    return t;
}

}  // namespace

const GreyChain grey16Chain = make_grey_chain(false);
const GreyChain monoChain = make_grey_chain(true);
const ColourChain colourChain = make_colour_chain();
const Shown16 shown16 = make_shown16();
