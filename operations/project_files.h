// Operation settings files (".ZTS", first line "ZTOPSET") and project files (".ZTP", first line
// "ZTPROJ"), and the commands that load, save and close them. Both are text: a heading line per
// operation with its settings, its profile curves and one trend line per setting; a project
// also names the images in memory. One reader reads both kinds.
#pragma once

#include <cstdint>
#include <cstdio>

// Reads either kind of file, changing settings, profiles and trends as it goes, so a file that
// breaks off keeps what came before the break; a project's images are loaded and listed.
// Answers 0 when the file was read, 1 after message 71 (it cannot be opened) or message 42 (it is
// of neither kind), in which case nothing has changed.
int16_t read_settings_file(const char* path);

// Writes the current operation's block to core.opfl: 0, or 1 after message 71.
int16_t write_op_settings_file();
// Writes every image with a path and every operation's block to core.prfl: 0, or 1 after
// message 71 (the project stays marked as changed). Makes an image the target first when none is.
int16_t write_project_file();
// The block of one operation (nothing for an id without one). Answers 0.
int16_t write_op_block(int16_t id, std::FILE* file);

// The commands, each with its file dialog: 0 when OK was chosen (whether or not the file could
// be read or written), 1 cancelled.
int16_t load_project_dialog();
int16_t save_project_dialog();  // a written project is no longer marked as changed
int16_t load_op_settings_dialog();
int16_t save_op_settings_dialog();
// Offers a changed project for saving, closes every image (each changed one offered for saving)
// and ends every trend: 0, or 1 when closing the images was cancelled (nothing else changes).
int16_t close_project_cmd();
