// The neighbourhood filters: Derivative, Relief, Variance and Elevations compute each selected
// pixel from its neighbours in the snapshot. The set-ups grow the region by the engines' reach
// (1, 3, the Variance radius, 5); only Relief refuses, with Depth 0 (message 65 unless a sequence
// runs, answer 2).
#pragma once

#include <array>
#include <cstdint>

struct Image;

int16_t derivative_setup(Image* image, int32_t view);
int16_t relief_setup(Image* image, int32_t view);
int16_t variance_setup(Image* image, int32_t view);
int16_t elevations_setup(Image* image, int32_t view);

int16_t derivative_area(uint8_t* pixels, uint8_t* mask);
int16_t relief_area(uint8_t* pixels, uint8_t* mask);
int16_t variance_area(uint8_t* pixels, uint8_t* mask);
int16_t elevations_area(uint8_t* pixels, uint8_t* mask);

// The map colours of Elevations by height for a sea level: red, green, blue.
std::array<std::array<int16_t, 256>, 3> elevations_table(int32_t seaLevel);
