// TIFF files: reading the first image of a file in either byte order, also behind a 128-byte
// Macintosh header; writing 24-bit RGB, uncompressed or LZW.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "formats/tiff_lzw.h"

struct Image;

// Reads the first image of the file in the open stream, closes the stream and answers the new
// image (unlocked, tag "itif", formatName "TIFF", fileBits the bits a pixel), or null after a
// message or note that says why; nothing else changes on null. Picture data that is cut short or
// damaged gives the picture as far as it goes, the rest black, after a note.
Image* read_tiff(std::FILE* file);
// The same on bytes in memory (no stream to close).
Image* read_tiff_bytes(std::span<const uint8_t> bytes);

// Writes the image as 24-bit RGB in this machine's byte order, compression 0 none or 1 LZW.
// Answers 0 when written, 1 after its message.
int16_t write_tiff(Image* image, const char* path, int16_t compression);

// The PackBits strip decoder: the strip's runs into destination until it is full, one run going
// on across a row's end as libtiff reads them, a run that crosses the end cut there.
TiffStripResult tiff_read_packbits_strip(plat::ByteReader strip, std::span<uint8_t> destination);
