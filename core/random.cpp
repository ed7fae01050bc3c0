/*
 * All callers share one state, so an extra draw shifts every later one.
 */
#include "core/random.h"

namespace {
uint32_t state = 1;
}

void random_seed(uint32_t seed) { state = seed; }

int32_t random_next() {
    state = state * 214013u + 2531011u;
    return int32_t((state >> 16) & 0x7FFFu);
}

void random_reset() { state = 1; }
