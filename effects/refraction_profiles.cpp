#include "effects/refraction_profiles.h"

#include "core/memory.h"

std::array<int16_t*, kRefractionCurveCount> refractionCurves{};

int16_t refraction_profiles_free() {
    for (int16_t*& curve : refractionCurves)
        if (curve) curve = static_cast<int16_t*>(mem_free(curve));
    return 0;
}

void refraction_profiles_reset() { refractionCurves.fill(nullptr); }
