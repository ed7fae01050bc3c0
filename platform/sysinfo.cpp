/*
 * Reads two small text files whole, picks numbers out of them by line name or by place, and turns
 * them into bytes. A missing line is told apart from a zero value inside the parsing, because that
 * decides whether the fallback field is read; only afterwards are missing figures brought to 0.
 * Nothing is kept between calls.
 */
#include "platform/sysinfo.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <limits>
#include <string_view>

namespace plat {
namespace {

// Both files are small; a bounded read keeps a strange file from costing anything.
std::string read_small_file(const std::string& path) {
    // Files under /proc report a size of 0, so the text is read until the end rather than by a
    // size asked for beforehand.
    std::string content;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return content;
    char buffer[4096];
    size_t n = 0;
    while (content.size() < (1u << 20) && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    std::fclose(f);
    return content;
}

int64_t saturating_multiply(int64_t a, int64_t b) {
    if (a <= 0 || b <= 0) return 0;
    // Dividing first keeps the test itself from overflowing: with b = 1024, an a above
    // 9007199254740991 gives the maximum.
    if (a > std::numeric_limits<int64_t>::max() / b) return std::numeric_limits<int64_t>::max();
    return a * b;
}

// The first decimal number of text from pos on; 0 when there is none.
int64_t number_at(std::string_view text, size_t& pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    int64_t value = 0;
    // A number too large for int64_t is an error here too and gives 0, with pos left on its first
    // digit.
    auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    if (error != std::errc()) return 0;
    pos = size_t(end - text.data());
    return value;
}

// "Name:   123 kB" in bytes; -1 when the line is missing.
int64_t meminfo_field(std::string_view text, std::string_view name) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // The colon must follow directly, so a name that is only the beginning of a longer one
        // does not match.
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':') {
            size_t at = name.size() + 1;
            int64_t value = number_at(line, at);
            bool kilobytes = line.find("kB", at) != std::string_view::npos;
            return kilobytes ? saturating_multiply(value, 1024) : value;
        }
        pos = end + 1;
    }
    return -1;
}

int64_t at_least_zero(int64_t v) { return v < 0 ? 0 : v; }

}  // namespace

MemoryInfo memory_info_from(const std::string& meminfoPath, const std::string& statmPath) {
    MemoryInfo info;
    std::string meminfo = read_small_file(meminfoPath);
    info.totalPhysical = at_least_zero(meminfo_field(meminfo, "MemTotal"));
    int64_t available = meminfo_field(meminfo, "MemAvailable");
    if (available < 0) available = meminfo_field(meminfo, "MemFree");  // kernels before 3.14
    info.availablePhysical = at_least_zero(available);
    info.swapTotal = at_least_zero(meminfo_field(meminfo, "SwapTotal"));
    info.swapFree = at_least_zero(meminfo_field(meminfo, "SwapFree"));

    std::string statm = read_small_file(statmPath);
    size_t pos = 0;
    number_at(statm, pos);  // total program size
    // For "12345 678" the first call leaves pos at 5, and this one reads 678 pages: 2777088 bytes
    // with 4096-byte pages.
    int64_t residentPages = number_at(statm, pos);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    info.processResident = saturating_multiply(residentPages, pageSize > 0 ? pageSize : 4096);
    return info;
}

MemoryInfo memory_info() { return memory_info_from("/proc/meminfo", "/proc/self/statm"); }

}  // namespace plat
