// The image dialogs: New Image, the image chooser, alpha view, image information and its change,
// and the question before a changed image is closed.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Image;

extern int16_t newImageCounter;  // New Image names its image "NEW_%d" with the next value
extern int16_t chooserMode;      // 0 save, 1 clone, 2 view, 3 source
extern int32_t chooserIndex;     // preset and answer of the chooser; -1 after a cancel

// Before a changed image is closed: 1 save it, 0 close without saving, -1 keep it.
int16_t ask_save_image(Image* image);

int64_t NEWIMGPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t SAVEIMGPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t VALPHAPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t IMGINFOPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t CHANGEPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

void image_dialogs_reset();
