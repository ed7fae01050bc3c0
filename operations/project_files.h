// Operation settings files (".ZTS", first line "ZTOPSET") and project files (".ZTP", first line
// "ZTPROJ"), and the commands that load, save and close them.
#pragma once

#include <cstdint>

// Reads either kind of file; a file of neither kind gives message 42. Answers 0.
int16_t read_settings_file(const char* path);

// The commands, each with its file dialog: 0 done, 1 cancelled.
int16_t load_project_dialog();
int16_t save_project_dialog();
int16_t close_project_cmd();
int16_t load_op_settings_dialog();
int16_t save_op_settings_dialog();

