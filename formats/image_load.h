// Loading an image file: the file is found, its format recognised by its first bytes (never by
// its name) and handed to that format's reader; the frame choice of files that hold several.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "platform/types.h"

struct Image;

// What the first bytes of a file say it is, in the order the tests are made.
enum class ImageFileKind { IRaw, Bmp, Gif89, Gif, Iff, Tiff, FilmStrip, Flic, Pcx, Targa, Unknown };

// first: bytes 0..5 of the file, at128: bytes 128..133; bytes the file does not have are 0.
ImageFileKind identify_image_file(std::span<const uint8_t, 6> first, std::span<const uint8_t, 6> at128);

// Opens the path for reading when it names a regular file; null for anything else (a missing
// file, a folder, a FIFO or a device, which could block or never end), without waiting.
std::FILE* open_regular_file(const char* path);

// Where the path's own file name starts: after the last '/' or '\', or after the drive of
// "C:NAME".
size_t file_name_start(const std::string& path);

// The path when it names a regular file; else the same file name in projPath, then in
// imagePath, when there; else the path as given.
std::string find_image_file(const std::string& path);

// Reads the file at path (searched as find_image_file does) into a new image that is not yet
// listed, with the path it was found at, its display name ("name.ext") and no parent; the image
// to replace is then freed. On failure, after the loader's or the reader's own message, answers
// the image given to replace (may be null) unchanged. apat, anam and aext describe the file.
Image* load_image_file(Image* replace, const char* path);

// The frame 1..count a reader of a file of count frames should take: while a sequence runs the
// frame being generated, otherwise the one chosen in "SelFrame"; -1 when the person cancelled.
int16_t choose_file_frame(int16_t count);
int64_t select_frame_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
