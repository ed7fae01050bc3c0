// The Load Image and Save Image as commands, the output file types with the writer of each, and
// the names of the files a sequence run saves.
#pragma once

#include <cstdint>
#include <string>

struct Image;

// Output file types 0..17 (saveType, sequenceOutputType); the menu command and string of type i
// are 801 + i.
constexpr int16_t kOutputTypeCount = 18;
// The default extensions of types 0..14; types 15..17 have none.
inline constexpr const char* outputExtensions[15] = {"BMP", "BMP", "BMP", "BMP", "TIF", "TIF", "IFF", "GIF",
                                                     "PCX", "PCX", "PCX", "PCX", "FLC", "TGA", "TRM"};
// Makes type the save type; one with a default extension copies it into oext. A type outside
// 0..17 changes nothing.
void set_output_type(int16_t type);

// Load Image: the file dialog, then the chosen file is read, listed and shown. 1 when the dialog
// was cancelled, else 0 (also when the file could not be read: the user was told).
int16_t load_image_cmd();
// Save Image as: the file dialog proposing opat, onam and oext (which it sets again), then the
// image is written in the current type. Answers 0 whatever the outcome.
int16_t save_image_cmd(Image* image);
// Writes the image to path in sequenceOutputType while a sequence runs, else in saveType; once
// written, the image is no longer modified and has the path. 0 written, 1 not: after the
// writer's or the saver's message, or silently for a type outside 0..17. A whole file is written
// beside path and put in its place only when complete, so a failed save keeps the old file.
int16_t save_image_as_type(Image* image, const char* path);
// The file of 0-based sequence frame frame: opat, onam and oext, numbered unless the sequence
// writes one animation (FLIC and AVI types). The name is cut at its first '.' and to four
// characters, then frame + 1 follows as at least four digits, then '.' and oext.
std::string sequence_frame_path(int32_t frame);
// Saves the frame being generated under sequence_frame_path(currentFrame). 0 written, 1 not.
int16_t save_sequence_frame(Image* image);
