#include "areas/mask.h"

MemHandle maskHandle = 0;
uint8_t* maskPixels = nullptr;
int32_t maskWidth = 0;
int32_t maskHeight = 0;
uint8_t* oldm = nullptr;

int16_t mask_free_all() {
    if (oldm) oldm = static_cast<uint8_t*>(mem_free(oldm));
    if (maskPixels) vmem_unlock(maskHandle);
    maskPixels = nullptr;
    if (maskHandle) vmem_free(maskHandle);
    maskHandle = 0;
    return 0;
}

void mask_reset() {
    maskHandle = 0;
    maskPixels = nullptr;
    maskWidth = maskHeight = 0;
    oldm = nullptr;
}
