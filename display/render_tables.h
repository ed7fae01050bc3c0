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
