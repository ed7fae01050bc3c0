// The operation settings and project file reader on arbitrary file contents: it never reads or
// writes outside a curve, a trend or its buffers, whatever it read is written back and read again
// unchanged, and it leaves no tracked block behind once the trends and images are gone.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "core/memory.h"
#include "core/state.h"
#include "display/views.h"
#include "effects/asterize.h"
#include "effects/refraction_profiles.h"
#include "effects/state.h"
#include "film/state.h"
#include "operations/catalogue.h"
#include "operations/project_files.h"
#include "operations/trends.h"
#include "platform/headless/test_api.h"

namespace {
void need(bool condition) {
    if (!condition) __builtin_trap();
}

// Every stored setting and every curve value, in one row.
std::vector<int32_t> everything() {
    std::vector<int32_t> all;
    for (const Operation& op : operation_catalogue())
        for (const SettingRow& row : op.settings)
            if (row.stored) all.push_back(row.get());
    for (const int16_t* curve : {effects.aprof, effects.nprof})
        all.insert(all.end(), curve, curve + kProfileCurveLength);
    for (const int16_t* curve : effects.refractionCurves) all.insert(all.end(), curve, curve + kProfileCurveLength);
    for (int32_t i = 0; i < trend_count(); ++i) {
        const Trend* t = trend_at(i);
        all.insert(all.end(), {t->minValue, t->maxValue});
        all.insert(all.end(), t->values, t->values + t->frames);
    }
    return all;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (plat::headless::start(), app_state_reset(), std::atexit(mem_reset), true);
    (void)started;
    static const std::string path = "/tmp/fuzz_opset_" + std::to_string(getpid()) + ".ztp";
    static const std::string again = "/tmp/fuzz_opset_" + std::to_string(getpid()) + "_again.ztp";
    core.imageMaxPixels = 1 << 16;
    core.sequenceRunning = 1;  // the frame choice of a named animation without its dialog
    film.totalFrames = 7;
    // The curves live until exit once made; made first, they are not counted as left behind.
    need(asterize_profile_alloc() == 0 && annular_profile_alloc() == 0 && refraction_profiles_alloc() == 0);
    const int64_t blocks = memPlacesInUse;

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    if (read_settings_file(path.c_str()) == 0) {
        const std::vector<int32_t> read = everything();
        core.prfl = again;
        need(write_project_file() == 0);
        need(read_settings_file(again.c_str()) == 0);
        need(everything() == read);
        std::remove(again.c_str());
    }
    trends_free_all();
    image_list_close_all();
    core.sourceImage = core.targetImage = nullptr;
    std::remove(path.c_str());
    need(memPlacesInUse == blocks);
    return 0;
}
