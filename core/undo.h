// The undo history.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Image;

// At exit: frees every entry. Answers 0.
int16_t undo_free_all();
// Frees every entry of the image. Answers 0.
int16_t undo_forget_image(Image* image);
// The toolbar's undo and de-undo buttons. Answer 0.
int16_t undo_choose();
int16_t de_undo_choose();

// The dialog procedure of "UndoNum".
int64_t UNDOLEVPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
