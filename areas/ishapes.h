// The I-shape store: the current I-shape of the I-shape tool.
#pragma once

#include <cstdint>

// Makes the store at start-up; answers 0.
int16_t ishape_init();
// Frees it at exit; answers 0.
int16_t ishape_free();
