// Start-up, the main loop and shut-down, and the child windows of the main window that they make
// and free: the area toolbox and the film strip window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

// The program: classes, start-up, the loop, the exit code of the quit message. argv[1] is the
// file to open.
int app_main(int argc, char** argv);
// Registers the nine window classes; the last answer (non-zero) or 0 at the first failure.
uint32_t app_register_classes();
// Start-up in its fixed order: 1 when the program can run, 0 to end it.
int16_t app_init(int16_t show);
// The loop until the quit message; answers its exit code.
int32_t app_message_loop();
// The command-line file by its first bytes: film strip, project or image. 0, or 1 when the file
// cannot be opened.
int16_t open_command_line_file(const char* path);
// Offers changed images for saving, saves the settings, frees everything in its fixed order and
// posts the quit message: 0, or 1 when the user cancelled (nothing else happened).
int16_t app_shutdown();

// Installs the links between the core and the window system (message boxes, help, dialogs,
// settings, toolbar). app_main does it; tests that skip app_main call it themselves.
void app_install_services();

