/*
 * Checks the memory figures first on the running machine, where just their relations are known,
 * and then on small files with fixed contents. The second test passes its own meminfo and statm
 * paths, so the parsing can be compared with exact byte counts.
 */
#include "platform/sysinfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(MemoryInfo, ThisMachine) {
    plat::MemoryInfo info = plat::memory_info();
    EXPECT_GT(info.totalPhysical, 0);
    EXPECT_GT(info.availablePhysical, 0);
    EXPECT_LE(info.availablePhysical, info.totalPhysical);
    EXPECT_LE(info.swapFree, info.swapTotal);
    EXPECT_GT(info.processResident, 0);
}

TEST(MemoryInfo, OddOrMissingFilesGiveZeros) {
    char dirTemplate[] = "/tmp/zolt_sysinfo_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    std::string dir = dirTemplate;
    // Writes a file and returns its full path, ready to hand to memory_info_from.
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(dir + "/" + name, std::ios::binary) << content;
        return dir + "/" + name;
    };

    plat::MemoryInfo none = plat::memory_info_from(dir + "/missing", dir + "/missing");
    EXPECT_EQ(none.totalPhysical, 0);
    EXPECT_EQ(none.availablePhysical, 0);
    EXPECT_EQ(none.swapTotal, 0);
    EXPECT_EQ(none.swapFree, 0);
    EXPECT_EQ(none.processResident, 0);

    // No MemAvailable (old kernels): free memory stands in. No SwapFree line: 0.
    std::string meminfo = write("meminfo", "MemTotal:       2048 kB\nMemFree:        1024 kB\nSwapTotal:  0 kB\n");
    std::string statm = write("statm", "100 3 2 1 0 5 0\n");
    plat::MemoryInfo info = plat::memory_info_from(meminfo, statm);
    // The file counts in kB and the result in bytes, hence the factor 1024.
    EXPECT_EQ(info.totalPhysical, 2048 * 1024);
    EXPECT_EQ(info.availablePhysical, 1024 * 1024);
    EXPECT_EQ(info.swapTotal, 0);
    EXPECT_EQ(info.swapFree, 0);
    // The second statm field, here 3, is the resident size in pages.
    EXPECT_EQ(info.processResident, 3 * int64_t(::sysconf(_SC_PAGESIZE)));

    // Text and a negative amount count as 0. The SwapFree number fits in 64 bits by itself, but
    // not after multiplying by 1024.
    meminfo = write("meminfo", "MemTotal: lots\nMemAvailable: -5 kB\nSwapTotal: 99999999999999999999999 kB\n"
                               "SwapFree: 9000000000000000000 kB\n");
    statm = write("statm", "garbage");
    info = plat::memory_info_from(meminfo, statm);
    EXPECT_EQ(info.totalPhysical, 0);
    EXPECT_EQ(info.availablePhysical, 0);
    EXPECT_EQ(info.swapTotal, 0);  // does not fit: unreadable
    EXPECT_EQ(info.swapFree, INT64_MAX);  // saturates instead of wrapping
    EXPECT_EQ(info.processResident, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
