// Rotate in place works into a tracked block that may be one a run before left with its bytes:
// whatever that block holds, the target gets the same picture.
#include <gtest/gtest.h>

#include <cstring>

#include "core/memory.h"
#include "effects/rotate.h"
#include "engine_fixture.h"

namespace {

class RotateInPlace : public EngineRun {};

TEST_F(RotateInPlace, AKeptBlockOfAnyContentGivesTheSamePicture) {
    // Past the least block the memory layer keeps.
    make(640, 480, [](int32_t x, int32_t y) {
        return Rgba{uint8_t(x * 5), uint8_t(y * 3), uint8_t((x ^ y) * 7), uint8_t(255 - x)};
    });
    effects.rotateAngle = 30, effects.rotateInPlace = 1;
    const AreaRect box{40, 30, 600, 450};
    select(box);
    const std::vector<uint8_t> original = pixels();
    ASSERT_EQ(run(rotate_setup, rotate_area), 0);
    const std::vector<uint8_t> fresh = pixels();
    ASSERT_NE(fresh, original);
    const AreaRect e = effects.opExtent;
    const int64_t workBytes = int64_t(e.x2 - e.x1 + 1) * (e.y2 - e.y1 + 1) * 4;

    mem_keep_freed_blocks(true);
    for (const int dirt : {0x00, 0xAB, 0xFF}) {
        SCOPED_TRACE(dirt);
        std::memcpy(target->pixels, original.data(), original.size());
        select(box);
        const MemHandle left = vmem_alloc(workBytes, "left");
        ASSERT_NE(left, 0u);
        std::memset(vmem_lock(left), dirt, size_t(workBytes));
        vmem_unlock(left);
        vmem_free(left);
        ASSERT_EQ(mem_kept_bytes(), workBytes + 4);
        ASSERT_EQ(run(rotate_setup, rotate_area), 0);
        EXPECT_EQ(pixels(), fresh);
        EXPECT_EQ(mem_kept_bytes(), workBytes + 4) << "the work copy went back to be kept";
    }
}

}  // namespace
