// One frame of a film-strip file (magic "PFLM") read as an ordinary image.
#pragma once

#include <cstdio>

struct Image;

// Reads the frame that choose_file_frame names from the film-strip file in the open stream,
// closes the stream and answers the new image (unlocked, tag "iflm", formatName "FiLM",
// sourceFrame the 0-based frame), or null after a message or a cancelled choice.
Image* read_film_frame(std::FILE* file, const char* path);
