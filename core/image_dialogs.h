// The image dialogs: Image Information, Change Image Information, Display Alpha View, the image
// chooser, the question before a changed image is closed, and New Image Details. All are run
// owned by the main window; their callers set the core globals they read first (chooserMode and
// chooserIndex, askSaveImage, newImageSettings and newImageName) and read the answers after.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Image;

// Before a changed image's last view closes, "AskSave": 1 save it, 0 close without saving,
// -1 keep it (also when the box cannot be shown).
int16_t ask_save_image(Image* image);

// Whether the New Image settings describe an image within the image limit; when not, a note
// says so and the answer is false.
bool new_image_fits();

// "ImgInfo": the facts of every image, read only.
int64_t IMGINFOPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
// "ChangeDlg": name, resolution, parent and alpha flag, changed at once; "Cancel This Change"
// gives the selected image back what it had when it was selected.
int64_t CHANGEPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
// "VAlphaDlg": which views show the alpha channel.
int64_t VALPHAPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
// "SaveImage" and "NewView": chooserIndex is the image chosen, or -1.
int64_t SAVEIMGPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
// "AskSave": askSaveAnswer as ask_save_image answers.
int64_t ASKSAVEPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
// "NewImage": ends with IDOK when the settings describe the image to make (the caller makes it).
int64_t NEWIMGPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
