// Calls from the subsystems up to the program's top or to a higher subsystem. app/ sets them at
// start-up; until then each does nothing, so a subsystem runs in its tests without the program.
#pragma once

#include <cstdint>

struct Image;

struct Hooks {
    // The keys every window shares, passed on at their release (F1 help, F2 memory, ...).
    int16_t (*commonKey)(uint32_t key, int16_t flag) = [](uint32_t, int16_t) -> int16_t { return 0; };
    // Saves the image as the output file type says, after a file dialog: 0 saved, 1 not.
    int16_t (*saveImage)(Image* image) = [](Image*) -> int16_t { return 1; };
};
extern Hooks hooks;
