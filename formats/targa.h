// Targa files: reading colour-mapped and true-colour pictures, plain or run-length; writing 24
// bits, or 32 with alpha, plain or run-length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "platform/byte_reader.h"

struct Image;

// Reads the Targa file in the open stream from its start, closes the stream and answers the new
// image (unlocked, tag "itga", formatName "TARGA", fileBits the bits per pixel; 32 bits set
// hasAlpha), or null after a note that says why; nothing else changes on null.
Image* read_tga(std::FILE* file);
// The same on bytes in memory (no stream to close).
Image* read_tga_bytes(std::span<const uint8_t> bytes);

// Writes the image as a bottom-up true-colour Targa file of 24 bits, or 32 when it has alpha;
// runLength 1 codes the rows in packets. Answers 0 when written, 1 after its own message.
int16_t write_tga(Image* image, const char* path, int16_t runLength);

// The run-length decoder's place between calls: a packet may run on from one row into the next.
struct TgaRunState {
    enum class Mode { Idle, Repeat, Literal } mode = Mode::Idle;
    uint8_t pixel[4] = {};  // the repeat packet's pixel
    uint32_t done = 0;      // bytes of the packet produced so far
    uint32_t total = 0;     // bytes the packet stands for
};
// Produces count bytes from run-length packets of pixels of bytesPerPixel bytes, going on with a
// packet the previous call left unfinished. Bytes the data lacks come out 0. False when the data
// ran out before count bytes.
bool tga_read_rle_pixels(uint8_t* out, uint32_t count, plat::ByteReader& in, uint32_t bytesPerPixel,
                         TgaRunState& state);

// Codes a packed row of pixels of 3 or 4 bytes into run-length packets that end with the row.
// out needs room for pixels * (bytes + 1) bytes. Answers the number of bytes written.
int32_t tga_rle_encode_row24(uint8_t* out, const uint8_t* row, int32_t pixels);
int32_t tga_rle_encode_row32(uint8_t* out, const uint8_t* row, int32_t pixels);
