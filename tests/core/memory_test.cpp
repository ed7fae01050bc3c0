#include <cstring>
#include <gtest/gtest.h>

#include "core/memory.h"
#include "log_capture.h"

namespace {

class Memory : public ::testing::Test {
protected:
    void SetUp() override { mem_reset(); }
    void TearDown() override { mem_reset(); }
    LogCapture log;
};

TEST_F(Memory, CountersAndTagsThroughAllocationsLocksAndFrees) {
    auto* a = static_cast<uint8_t*>(mem_alloc(5, "ab"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(memCapacity, 400);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], 0);
    EXPECT_EQ(memRealBytes, 9);
    EXPECT_EQ(memVirtualBytes, 9);
    EXPECT_EQ(memPlacesInUse, 1);
    EXPECT_STREQ(mem_tag_text(memTable[1].tag), "ab  ");
    EXPECT_EQ(memTable[1].size, 9);

    MemHandle h = vmem_alloc(100, "iHrgba");
    ASSERT_NE(h, 0u);
    EXPECT_EQ(memRealBytes, 9);
    EXPECT_EQ(memVirtualBytes, 113);
    void* p1 = vmem_lock(h);
    void* p2 = vmem_lock(h);
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(memRealBytes, 113);
    EXPECT_EQ(vmem_unlock(h), 0);
    EXPECT_EQ(memRealBytes, 113);  // still locked once
    EXPECT_EQ(vmem_unlock(h), 0);
    EXPECT_EQ(memRealBytes, 9);
    EXPECT_EQ(vmem_unlock(h), 1);

    EXPECT_EQ(mem_free(a), nullptr);
    EXPECT_EQ(vmem_free(h), 0);
    EXPECT_EQ(memRealBytes, 0);
    EXPECT_EQ(memVirtualBytes, 0);
    EXPECT_EQ(memPlacesInUse, 0);
    EXPECT_EQ(memRealMax, 113);
    EXPECT_EQ(memVirtualMax, 113);
    EXPECT_EQ(memPlacesMax, 2);

    EXPECT_EQ(log.text(),
              "Mem: \"iHrg\" was used 2 times at once.\n"
              "Unlock again \"iHrg\"\n");
}

TEST_F(Memory, MisuseIsRefusedAndLogged) {
    void* a = mem_alloc(16, "x");
    ASSERT_EQ(mem_free(a), nullptr);
    EXPECT_EQ(mem_free(a), a);  // freed before: left alone
    EXPECT_EQ(mem_free(nullptr), nullptr);
    int local = 0;
    EXPECT_EQ(mem_free_named(&local, "local"), &local);

    // Handle 0 and unknown handles never reach a free place.
    EXPECT_EQ(vmem_lock(0), nullptr);
    EXPECT_EQ(vmem_unlock(0), 1);
    EXPECT_EQ(vmem_free(0), 1);
    EXPECT_EQ(vmem_lock(12345), nullptr);
    MemHandle h = vmem_alloc(8, "gone");
    ASSERT_EQ(vmem_free(h), 0);
    EXPECT_EQ(vmem_free(h), 1);
    EXPECT_EQ(vmem_lock(h), nullptr);
    EXPECT_EQ(memPlacesInUse, 0);
    EXPECT_EQ(memVirtualBytes, 0);

    // A locked moveable block is freed all the same, with a warning.
    MemHandle k = vmem_alloc(8, "kept");
    ASSERT_NE(vmem_lock(k), nullptr);
    EXPECT_EQ(vmem_free(k), 0);
    EXPECT_EQ(memRealBytes, 0);

    EXPECT_EQ(mem_alloc(-1, "neg"), nullptr);
    EXPECT_EQ(vmem_alloc(-1, "neg"), 0u);

    EXPECT_EQ(log.text(),
              "Free again \"\"\n"
              "Free again \"local\"\n"
              "Lock of unlisted virtual memory\n"
              "Unlock on unlisted memory\n"
              "Free again of virtual memory.\n"
              "Lock of unlisted virtual memory\n"
              "Free again of virtual memory.\n"
              "Lock of unlisted virtual memory\n"
              "Warning: \"kept\" was not unlocked before unvirt.\n");
}

TEST_F(Memory, TableGrowsAndReusesTheLowestPlace) {
    std::vector<void*> blocks;
    for (int i = 0; i < 398; ++i) blocks.push_back(mem_alloc(1, "t"));
    EXPECT_EQ(memCapacity, 400);
    blocks.push_back(mem_alloc(1, "t"));
    EXPECT_EQ(memCapacity, 856);
    // Freeing place 5 makes it the next one handed out.
    blocks[4] = mem_free(blocks[4]);
    void* again = mem_alloc(1, "again");
    EXPECT_STREQ(mem_tag_text(memTable[5].tag), "agai");
    EXPECT_EQ(memTable[5].pointer, again);
}

TEST_F(Memory, NumberedBlocks) {
    void* p = mem_alloc_numbered(100, 12016);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(mem_tag_text(memTable[1].tag), "M 16");
    EXPECT_EQ(mem_free_numbered(p), nullptr);
    EXPECT_EQ(mem_alloc_numbered(0, 12016), nullptr);
    EXPECT_EQ(log.text(), "MESSAGE: \"Zero allocation asked for\"\n");
}

TEST_F(Memory, ReportAndFinalSweep) {
    void* kept = mem_alloc(6, "leak");
    MemHandle v = vmem_alloc(10, "vbuf");
    MemHandle w = vmem_alloc(10, "wbuf");
    vmem_lock(w);
    (void)kept;
    (void)v;
    mem_report();
    mem_free_all();
    EXPECT_EQ(memCapacity, 0);
    EXPECT_EQ(log.text(),
              "\nMax memory used:      24 real       38 virtual   3 places\n"
              "\nIn use at close:      24 real       38 virtual   3 places\n"
              "Auto un-locked : leak\n"
              "Auto freed    : leak\n"
              "Auto freed    : vbuf\n"
              "Auto un-locked : wbuf\n"
              "Auto freed    : wbuf\n"
              "\nAuto - removed memory places = 3\n");
}

TEST_F(Memory, LargeBlocksAreReusedWithoutLosingContentsRules) {
    // A freed large block may come back for the next uncleared block, but a cleared one is
    // always zero.
    MemHandle h = vmem_alloc(4 << 20, "big");
    auto* p = static_cast<uint8_t*>(vmem_lock(h));
    std::memset(p, 0xAB, 4 << 20);
    vmem_unlock(h);
    vmem_free(h);
    auto* z = static_cast<uint8_t*>(mem_alloc(4 << 20, "zero"));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z[0], 0);
    EXPECT_EQ(z[(4 << 20) - 1], 0);
    EXPECT_EQ(memVirtualBytes, (4 << 20) + 4);
}

}  // namespace
