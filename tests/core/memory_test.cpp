#include <algorithm>
#include <cstring>
#include <functional>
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

constexpr int64_t kLarge = int64_t(2) << 20;  // past the least size that is kept

MemHandle filled_block(int64_t size, uint8_t value) {
    const MemHandle h = vmem_alloc(size, "big");
    if (h == 0) return 0;
    std::memset(vmem_lock(h), value, size_t(size));
    vmem_unlock(h);
    return h;
}

bool holds_only(MemHandle h, int64_t size, uint8_t value) {
    const auto* p = static_cast<const uint8_t*>(vmem_lock(h));
    const bool same = std::all_of(p, p + size, [value](uint8_t b) { return b == value; });
    vmem_unlock(h);
    return same;
}

TEST_F(Memory, AKeptBlockComesBackForTheSameSizeAsABlockOfItsOwn) {
    mem_keep_freed_blocks(true);
    const MemHandle first = filled_block(kLarge, 0x11);
    void* const where = vmem_lock(first);
    vmem_unlock(first);
    ASSERT_EQ(vmem_free(first), 0);
    EXPECT_EQ(mem_kept_bytes(), kLarge + 4);
    EXPECT_EQ(memVirtualBytes, 0);

    // The same size takes it back, counted as any new block; one made beside it is another.
    const MemHandle again = vmem_alloc(kLarge, "agai");
    ASSERT_NE(again, 0u);
    EXPECT_NE(again, first);
    EXPECT_EQ(vmem_lock(again), where);
    vmem_unlock(again);
    EXPECT_EQ(mem_kept_bytes(), 0);
    EXPECT_EQ(memVirtualBytes, kLarge + 4);
    const MemHandle beside = filled_block(kLarge, 0x22);
    std::memset(vmem_lock(again), 0x33, size_t(kLarge));
    vmem_unlock(again);
    EXPECT_TRUE(holds_only(beside, kLarge, 0x22));
    EXPECT_TRUE(holds_only(again, kLarge, 0x33));

    // A cleared block never takes a kept one.
    vmem_free(beside);
    auto* zero = static_cast<uint8_t*>(mem_alloc(kLarge, "zero"));
    ASSERT_NE(zero, nullptr);
    EXPECT_TRUE(std::all_of(zero, zero + kLarge, [](uint8_t b) { return b == 0; }));
    mem_free(zero);
    vmem_free(again);
    EXPECT_EQ(memVirtualBytes, 0);
    EXPECT_EQ(memPlacesInUse, 0);
    EXPECT_EQ(log.text(), "");
}

// Every way the kept blocks go, and how many may stay.
TEST_F(Memory, KeptBlocksAreFewAndGoWhenNotWanted) {
    struct Case {
        const char* what;
        std::function<void()> after;  // called with three blocks of kLarge freed, the peak at three
        int64_t kept;
    };
    const Case cases[] = {
        {"no more than two stay", [] {}, 2 * (kLarge + 4)},
        {"a large block of another size is asked for", [] { vmem_alloc(kLarge + 1, "othr"); }, 0},
        {"a small block of another size leaves them", [] { vmem_free(vmem_alloc(100, "smal")); },
         2 * (kLarge + 4)},
        {"keeping is turned off", [] { mem_keep_freed_blocks(false); }, 0},
        {"the sweep at exit", [] { mem_free_all(); }, 0},
        // Two in use and two kept would stand above the three the peak held.
        {"a cleared block of their size", [] { mem_alloc(kLarge, "a"), mem_alloc(kLarge, "b"); }, kLarge + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mem_reset();
        mem_keep_freed_blocks(true);
        const MemHandle a = vmem_alloc(kLarge, "a"), b = vmem_alloc(kLarge, "b"), d = vmem_alloc(kLarge, "c");
        for (MemHandle h : {a, b, d}) vmem_free(h);
        c.after();
        EXPECT_EQ(mem_kept_bytes(), c.kept);
    }
    mem_reset();
    mem_keep_freed_blocks(true);
    vmem_free(vmem_alloc(kLarge / 4, "smal"));
    EXPECT_EQ(mem_kept_bytes(), 0) << "under a megabyte";
}

// A block the system refuses is asked for again without the kept ones; what a refusal answers
// and logs is the same with or without them.
TEST_F(Memory, TheSystemRefusingABlockDropsTheKeptOnes) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "none kept");
        mem_reset();
        mem_keep_freed_blocks(keep);
        const size_t logged = log.text().size();
        vmem_free(filled_block(kLarge, 0x44));
        EXPECT_EQ(mem_kept_bytes(), keep ? kLarge + 4 : 0);
        // Room for one block of kLarge: the cleared one needs what the kept one holds.
        mem_set_system_limit(kLarge + 4);
        auto* zero = static_cast<uint8_t*>(mem_alloc(kLarge, "zero"));
        ASSERT_NE(zero, nullptr);
        EXPECT_TRUE(std::all_of(zero, zero + kLarge, [](uint8_t b) { return b == 0; }));
        EXPECT_EQ(mem_kept_bytes(), 0);
        mem_free(zero);
        EXPECT_EQ(mem_kept_bytes(), keep ? kLarge + 4 : 0);
        // Past the room even with nothing kept: refused either way.
        EXPECT_EQ(vmem_alloc(2 * kLarge, "more"), 0u);
        EXPECT_EQ(mem_alloc(2 * kLarge, "more"), nullptr);
        EXPECT_EQ(mem_kept_bytes(), 0);
        EXPECT_EQ(log.text().substr(logged), "Out of moveable places\n");
        EXPECT_EQ(memVirtualBytes, 0);
        EXPECT_EQ(memPlacesInUse, 0);
        mem_set_system_limit(0);
        const MemHandle after = vmem_alloc(kLarge, "aftr");
        EXPECT_NE(after, 0u);
        vmem_free(after);
    }
}

}  // namespace
