// PCX files: reading run-length pictures of 1 to 4 bit planes, packed 2-, 4- and 8-bit indexes
// and three or four 8-bit colour planes; writing 8, 4 and 1 bits through the output reduction,
// and 24 bits as three colour planes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "platform/byte_reader.h"

struct Image;

// Reads the PCX file in the open stream from its start, closes the stream and answers the new
// image (unlocked, tag "ipcx", formatName "PCX", fileBits the bits a pixel over all planes), or
// null after a note that says why; nothing else changes on null.
Image* read_pcx(std::FILE* file);
// The same on bytes in memory (no stream to close).
Image* read_pcx_bytes(std::span<const uint8_t> bytes);

// Writes the image as a PCX file of 8, 4 or 1 bits (reduced with the output palette choice), or
// of 24 bits for any other value. Answers 0 when written, 1 after its own message.
int16_t write_pcx(Image* image, const char* path, int16_t bits);

// Decodes run-length data into count bytes; a run that passes count is cut there. Past the end
// of the data every byte reads as 255.
void pcx_read_line(uint8_t* out, uint32_t count, plat::ByteReader& in);
// Codes count bytes as runs of at most 63; out needs room for 2 * count bytes. Answers the
// number of bytes written.
uint32_t pcx_encode_line(uint8_t* out, const uint8_t* in, uint32_t count);
