#include "effects/refraction_profiles.h"

#include "core/memory.h"
#include "effects/state.h"

int16_t refraction_profiles_free() {
    for (int16_t*& curve : effects.refractionCurves)
        if (curve) curve = static_cast<int16_t*>(mem_free(curve));
    return 0;
}
