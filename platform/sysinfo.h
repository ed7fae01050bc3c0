// Memory figures of the machine and of this process, read from the operating system.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// In bytes; a figure that cannot be read is 0.
struct MemoryInfo {
    int64_t totalPhysical = 0;
    int64_t availablePhysical = 0;
    int64_t swapTotal = 0;
    int64_t swapFree = 0;
    int64_t processResident = 0;
};

MemoryInfo memory_info();

// The same from the given files, in the formats of /proc/meminfo and /proc/self/statm.
MemoryInfo memory_info_from(const std::string& meminfoPath, const std::string& statmPath);

}  // namespace plat
