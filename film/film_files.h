// Film-strip files (".FLM", magic "PFLM").
#pragma once

#include <cstdint>
#include <string>

// Reads a film-strip file into the film strip: 0 read, 1 failed after telling the user.
// An FLI or FLC animation (bytes 4 and 5 its magic) replaces the film instead.
int16_t film_read_file(const char* path);
// Writes the whole film strip (through a temporary file beside it): 0 written, 1 after a note.
int16_t film_write_file(const char* path);

// The common file dialog of the film commands, starting at FilmPath with the last path chosen
// (the save form asks before overwriting): true with film_file_name() and FilmPath set to the
// chosen file, false after a cancel.
bool film_file_dialog(bool save, const char* title, const char* filters);
const std::string& film_file_name();

// The film file commands, each with its own file dialog and messages: 0 done, 1 not.
int16_t film_load_cmd();
int16_t film_save_cmd();
