// Asterize and Annular, the light painters: Asterize lays its arm profile around the centre of
// the selection's ellipse as a star of arms, Annular its radial profile outward as rings. A light
// level 0..255 picks a colour between the edge colour and the peak colour, blended over the pixel
// or added to it. Both are point engines (drive_point_op) that read only the pixel they are given.
#pragma once

#include <cstdint>

#include "resources/dialogs_operations.h"

// Allocate and fill with the default shape (0 at the ends, 255 in the middle) when null: 0, or 1
// after message 22.
int16_t asterize_profile_alloc();
int16_t annular_profile_alloc();
// Open the profile window on the profile (nothing when it cannot be had).
void asterize_profile_edit();
void annular_profile_edit();
// lightPeakColor from the operation's edge colour and saturation.
void asterize_peak_color();
void annular_peak_color();
// 0 go, 1 no run (the profile cannot be had).
int16_t asterize_setup();
int16_t annular_setup();
void asterize_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight);
void annular_pixel(uint8_t* pixel, int32_t x, int32_t y, int32_t weight);
// The preset buttons (every second id of the ranges below): 0, or 1 when the profile cannot be
// had. Another id does nothing.
int16_t asterize_load_preset(int16_t id);
int16_t annular_load_preset(int16_t id);
// Repaint the profile window's graph when it is open. Answer 0.
int16_t asterize_refresh_controls();
int16_t annular_refresh_controls();

constexpr int16_t kAsterizeFirstPreset = int16_t(asterize_ids::kVertGlare);
constexpr int16_t kAsterizeLastPreset = int16_t(asterize_ids::kFlash);
constexpr int16_t kAnnularFirstPreset = int16_t(annular_ids::kEvenGlow);
constexpr int16_t kAnnularLastPreset = int16_t(annular_ids::kStElmosFire);
