// The image dialogs: New Image, the image chooser, alpha view, image information and its change,
// and the question before a changed image is closed.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Image;

// Before a changed image is closed: 1 save it, 0 close without saving, -1 keep it.
int16_t ask_save_image(Image* image);

int64_t NEWIMGPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t SAVEIMGPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t VALPHAPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t IMGINFOPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t CHANGEPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

