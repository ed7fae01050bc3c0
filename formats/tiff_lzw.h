// The LZW codec of TIFF files (compression 5): codes of 9 to 12 bits, most significant bit first,
// clear code 256, end code 257, first free code 258, the code width growing one code early.
#pragma once

#include <cstdint>
#include <span>

#include "platform/byte_reader.h"

inline constexpr int32_t kTiffLzwClear = 256;
inline constexpr int32_t kTiffLzwEnd = 257;

// Compresses data into out, which must hold 2 x data.size() + 16 bytes: the clear code, the
// codes, the end code. Answers the bytes written (the last, partly filled byte included), or -2
// when the hash table cannot be had.
int32_t tiff_lzw_encode_strip(std::span<uint8_t> out, std::span<const uint8_t> data);

// Why a strip's decoding stopped.
enum class TiffStripEnd {
    Full,       // the destination is filled (the rest of the strip is not looked at)
    EndCode,    // the strip's end code came first
    EndOfData,  // the file ended inside the strip
    Damaged,    // a code that no encoder writes, or a table that cannot grow
};
struct TiffStripResult {
    int64_t produced = 0;  // bytes written from the destination's start
    TiffStripEnd end = TiffStripEnd::Full;
};

// What a decoding that must not log leaves instead: the log line it would have written, or "".
struct TiffLzwNote {
    char text[96] = {};
};

// Decompresses the strip that strip starts at into destination, never past its end; bytes past
// `produced` are left 0 where the decoder touched them. Each strip starts with a fresh table,
// whether or not its first code is a clear code. While it works it shows the progress of
// firstRow plus the rows done, rowBytes to a row. Given a note it shows no progress and logs
// nothing, touches no shared state, and so may run on any thread at the same time as others.
TiffStripResult tiff_lzw_decode_strip(plat::ByteReader strip, std::span<uint8_t> destination, int32_t firstRow,
                                      int64_t rowBytes, TiffLzwNote* note = nullptr);
