#include "areas/mask.h"

#include "areas/state.h"

int16_t mask_free_all() {
    if (areas.oldm) areas.oldm = static_cast<uint8_t*>(mem_free(areas.oldm));
    if (areas.maskPixels) vmem_unlock(areas.maskHandle);
    areas.maskPixels = nullptr;
    if (areas.maskHandle) vmem_free(areas.maskHandle);
    areas.maskHandle = 0;
    return 0;
}

// Until the mask builder exists no selection gives a mask.
int16_t mask_build(plat::Hwnd, int16_t) { return 1; }
