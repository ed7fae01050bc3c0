// Invariant checks: conditions that only a fault of our own can break (an unknown queue entry
// kind, an impossible offset into our own tables). Live in the sanitizer build, where a broken
// one stops the program with the place and the condition; gone in release builds. Never used for
// outside input or for a caller's stale handle, which are tolerated and refused as usual.
#pragma once

#if defined(ZOLT_INVARIANTS)
#include <cstdio>
#include <cstdlib>

#define ZOLT_INVARIANT(cond)                                                                   \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)
#else
#define ZOLT_INVARIANT(cond) \
    do {                     \
        (void)sizeof(cond);  \
    } while (0)
#endif
