// What an operation's engine gives the runner's drivers (operations/runner.h), and what the
// drivers give it: the target's pixels (4 bytes each, red, green, blue, alpha), the mask bytes
// laid out like them, the weight of a pixel's mask byte (0 leaves it, 255 applies fully) and, in
// effects.opOnAlpha, whether the run changes only the alpha byte.
//
// Engines read unchanged neighbours from the snapshot (core.snapshotPixels and its rectangle),
// never from the target they are changing; an area engine's set-up fixes that rectangle in
// effects.opExtent.
#pragma once

#include <cstdint>

// One pixel with a weight 1..255.
using ColorWorker = void (*)(uint8_t* pixel, int32_t weight);
// `count` consecutive pixels with their mask bytes (0 leaves a pixel): the colour drivers' fast
// path, so that an engine prepares its tables once a row, not once a pixel.
using ColorRowWorker = void (*)(uint8_t* pixels, const uint8_t* mask, int32_t count);
// One pixel at image column x, row y, with a weight 0..255.
using PointWorker = void (*)(uint8_t* pixel, int32_t x, int32_t y, int32_t weight);
// The target's whole pixel block and the whole mask block: the engine walks the rows itself,
// reports progress on the level its driver opened and answers non-zero as soon as
// progress_update does (or when it failed, after its own message); 0 when done.
using AreaWorker = int16_t (*)(uint8_t* pixels, uint8_t* mask);
