// TRIM: the lossless coding of 24-bit pictures carried by the RGBT and MONO chunks of IFF forms of
// type TRIM. Each channel is predicted from its left or upper neighbour, the errors are renumbered
// by frequency, and the ranks of each 16 x 16 tile are written as one block of up to four tiers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "platform/byte_reader.h"

struct Image;

// Why a chunk did not decode.
enum class TrimFault : int16_t {
    none = 0,
    noMemory,    // the decode buffer could not be had (message 0 was shown)
    shortData,   // the chunk ends before the last block
    badHeader,   // a block header names tier widths the format does not have
    badValue,    // a decoded value past 255
};
// A short text for the fault, for a note or a log line.
const char* trim_fault_text(TrimFault fault);

// Writes the red channel stream of the locked image (mono non-zero), or the red, green and blue
// ones, to file at its position. Answers the bytes written (even), or 0 after a note.
uint32_t trim_encode(std::FILE* file, Image* image, int16_t mono);

// Decodes chunk data into the locked image: red (copied into green and blue for mono), or red,
// green and blue; decoded whole, every pixel's alpha is made opaque, so the image may come
// unfilled. Sets formatName "IFF/TRIM" and fileBits 24. Never reads outside data; on a fault the
// pixels hold whatever was decoded so far, alpha left alone.
TrimFault trim_decode(Image* image, std::span<const uint8_t> data, int16_t mono);
// Whether trim_decode works each channel's values out on a thread of its own (the start) or all
// on the calling thread; the pixels are the same. For tests that compare the two.
void trim_set_threads(bool on);

// The largest block trim_encode_block makes of count values: the raw form.
constexpr int32_t kTrimBlockMax = 256 + 1;
// Appends count values (1..256) as the shortest block form to out, which holds kTrimBlockMax
// bytes; answers the bytes appended (2 for a fill, count + 1 for raw).
int32_t trim_encode_block(const uint8_t* values, int32_t count, uint8_t* out);
// Reads one block of count values (1..256) from in into values; a fault leaves in anywhere.
TrimFault trim_decode_block(plat::ByteReader& in, uint8_t* values, int32_t count);
