// The constant tables shared by the display render and the output reduction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Grey of a pixel: red[R] + green[G] + blue[B] (0..255).
struct LumaTables {
    std::array<uint8_t, 256> red, green, blue;
};
extern const LumaTables lumaTables;

inline int32_t luma(uint8_t r, uint8_t g, uint8_t b) {
    return lumaTables.red[r] + lumaTables.green[g] + lumaTables.blue[b];
}

// The greys of pixels x0 .. x1 - 1 of a row of RGBA pixels, as luma gives them: worked out, not
// looked up, so the compiler runs many pixels at a time (the tables hold these quotients).
inline void luma_of_row(const uint8_t* __restrict rgba, int32_t x0, int32_t x1, uint8_t* __restrict grey) {
    for (int32_t x = x0; x < x1; ++x) {
        const uint32_t r = rgba[4 * x], g = rgba[4 * x + 1], b = rgba[4 * x + 2];
        grey[x] = uint8_t(r * 85 / 255 + g * 105 / 255 + b * 65 / 255);
    }
}

// The parts of a default-palette cube index, by channel value; their sum is the index.
extern const std::array<int16_t, 256> cubeIndexRed;
extern const std::array<int16_t, 256> cubeIndexGreen;
extern const std::array<int16_t, 256> cubeIndexBlue;

// The default-palette index of a colour whose three channels agree in their top three bits,
// by r + g + b: a grey entry 224 + n, or 0 for the darkest.
extern const std::array<uint8_t, 766> greyIndexBySum;

// The 16-colour palette, red, green, blue by index.
struct Rgb8 {
    uint8_t r, g, b;
};
extern const std::array<Rgb8, 16> palette16;

// 16-colour index of 64 * (red >> 5) + 8 * (green >> 5) + (blue >> 5).
extern const std::array<int16_t, 512> color16Index;

// The error chains of the dithered modes and output forms take one lookup a step. With
// s = row + carry, the diffused value v + s / 2 (rounded toward zero) is floor(k / 2) for
// k = 2v + s + (s < 0), so a table by k gives the limited value and what follows from it with no
// branch or division on the carry's path. k spans -509 .. 1020 for errors within +-255.
// Carries are kept plus kCarryBias, so s < 0 is one unsigned compare of the carry with a bound
// worked out from the row beforehand, and the carry's path is a compare, an add and the lookup.
constexpr int32_t kChainBias = 512;
constexpr int32_t kChainKeys = 1536;
constexpr int32_t kCarryBias = 512;
struct ChainStep {
    intptr_t base;   // 2v + row - kCarryBias + kChainBias
    uintptr_t below;  // kCarryBias - row: a biased carry under it makes s negative
};
inline ChainStep chain_step(int32_t value2, int32_t row) {
    return {intptr_t(value2) + row - kCarryBias + kChainBias, uintptr_t(kCarryBias - row)};
}
// The same from a row entry kept plus kCarryBias.
inline ChainStep chain_step_biased(int32_t value2, uint32_t row) { return chain_step(value2, int32_t(row) - kCarryBias); }
// The table position of the step for a biased carry.
inline uintptr_t chain_key(ChainStep step, uintptr_t carry) {
    return uintptr_t(step.base) + carry + uintptr_t(carry < step.below);
}

// By k + kChainBias: the next carry (biased) of one grey chain.
struct GreyChain {
    std::array<uint16_t, kChainKeys> carry;
    bool mono;  // black and white at 127, else 16 greys of 17 steps
};
extern const GreyChain grey16Chain;
extern const GreyChain monoChain;

// A biased carry as the error a row keeps.
inline int16_t unbiased(uintptr_t carry) { return int16_t(int32_t(carry) - kCarryBias); }

// By k + kChainBias: the diffused value limited to a byte, and per channel its share of the
// 16-colour key and of the default-palette cube index.
struct ColourChain {
    std::array<int32_t, kChainKeys> value;
    std::array<int32_t, kChainKeys> key16Red, key16Green, key16Blue;
    std::array<int32_t, kChainKeys> cubeRed, cubeGreen, cubeBlue;
};
extern const ColourChain colourChain;
// The 16-colour palette by key 64 * (red >> 5) + 8 * (green >> 5) + (blue >> 5), per channel,
// less kCarryBias, so value - shown is the biased carry.
struct Shown16 {
    std::array<int32_t, 512> red, green, blue;
};
extern const Shown16 shown16;
