// The program's file dialog: the system's open or save dialog with a Help button, the proposed
// file built from and split back into directory, name and extension.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

// Titles beginning "Sa" (any case) open the save dialog, which asks before overwriting. filter:
// descriptions and patterns separated by '|' ("Images|*.bmp|All Files (*.*)|*.*"). Answers 0
// when a file was chosen, 1 after a cancel or a failure (a failure is logged). Without
// multiSelect the parts describe the last path shown, the chosen one or, after a cancel, the
// proposed one; with it, path holds one full path, or the directory followed by the chosen names
// separated by blanks.
int16_t run_file_dialog(std::string& path, std::string& directory, std::string& name, std::string& extension,
                        const char* title, const char* filter, int16_t multiSelect);

// The open dialog in multiple-selection mode, starting at the proposed file: paths gets every
// chosen file whole, in the dialog's order, so names with blanks come through. Answers 0 when
// files were chosen, 1 after a cancel or a failure (paths then empty). path is left holding the
// proposed file.
int16_t run_file_dialog_multi(std::vector<std::string>& paths, std::string& path, const std::string& directory,
                              const std::string& name, const std::string& extension, const char* title,
                              const char* filter);

// The help hook of both file dialogs.
int64_t FILEREQPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
