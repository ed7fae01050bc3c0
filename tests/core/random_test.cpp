/*
 * Pins the generator's exact output for seed 1, its repeatability after reseeding or random_reset,
 * and its range.
 */
#include <gtest/gtest.h>

#include "core/random.h"

TEST(Random, ClassicSequenceFromSeedOne) {
    random_seed(1);
    EXPECT_EQ(random_next(), 41);
    EXPECT_EQ(random_next(), 18467);
    EXPECT_EQ(random_next(), 6334);
    EXPECT_EQ(random_next(), 26500);
}

TEST(Random, ResetAndReseedRepeatTheRun) {
    random_seed(12345);
    int32_t a = random_next();
    int32_t b = random_next();
    random_seed(12345);
    EXPECT_EQ(random_next(), a);
    EXPECT_EQ(random_next(), b);

    random_seed(999);
    // The reset must undo both the seed 999 and this draw.
    random_next();
    random_reset();
    EXPECT_EQ(random_next(), 41);  // the state of seed 1
}

TEST(Random, ValuesStayInFifteenBitsThroughTheWrap) {
    // The largest seed starts the state at the edge of 32 bits.
    random_seed(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        int32_t v = random_next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}
