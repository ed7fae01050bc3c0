// The settings-file engine on arbitrary file contents: reads and a rewrite must neither crash nor
// lose the lines they do not touch.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/zolt_fuzz_profile_" + std::to_string(getpid()) + ".ini";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    plat::profile_reset();
    plat::profile_get_string("Tolvar", "PosMain", "", path);
    plat::profile_get_int("Tolvar", "DisplayMode", 0, path);
    plat::profile_get_string("IShapes", "IShapePath", "", path);
    plat::profile_write_string("Tolvar", "PosMain", "1 2 3 4", path);
    if (plat::profile_get_string("Tolvar", "PosMain", "", path) != "1 2 3 4") __builtin_trap();
    return 0;
}
