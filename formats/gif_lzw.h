// The LZW coder of GIF image data: variable-width codes packed least significant bit first, a
// clear code and an end code after the roots, a table of at most 4096 strings.
#pragma once

#include <cstdint>
#include <span>

// ---- Decoding -------------------------------------------------------------------------------------

// The decoder's tables, one tracked block the reader allocates before it starts.
struct GifLzwTables {
    uint16_t prefix[4096];
    uint16_t length[4096];
    uint8_t suffix[4096];
    uint8_t first[4096];
    uint8_t spill[4096];  // a string that runs past the end of a row
};

enum class GifLzwEnd {
    EndCode,    // the end code was read
    DataEnded,  // the data ran out before the end code
    BadCode,    // a code not yet in the table, which no encoder makes
    BadCodeSize,  // a minimum code size outside 1..8
};

// Receives each row's count indexes as the row is complete (count is the width), and the part
// of a row the data ends in; row counts from 0 in the data's order.
using GifRowSink = void (*)(void* context, int32_t row, const uint8_t* indexes, int32_t count);

// Decodes the image data (its sub-blocks joined) of minimum code size minCodeSize into rows of
// width indexes; rowBuffer holds width bytes. At most rows rows are handed to sink; pixels past
// them are dropped. Nothing is written outside rowBuffer and the tables.
GifLzwEnd gif_lzw_decode(int32_t minCodeSize, std::span<const uint8_t> data, int32_t width, int32_t rows,
                         uint8_t* rowBuffer, GifLzwTables& tables, GifRowSink sink, void* context);

// ---- Encoding -------------------------------------------------------------------------------------

// The next palette index 0..255, -1 after the last, or another negative value for an error.
using GifPixelSource = int32_t (*)(void* context);
// Takes one byte of the coded data (sub-block lengths included); 0, or a negative error code.
using GifByteSink = int32_t (*)(void* context, uint8_t byte);

// Writes the code size byte, then the pixels as codes of initialCodeSize + 1 bits and wider in
// sub-blocks of at most 255 bytes, then a sub-block length of 0. Answers 0 done, -2 when the hash
// table cannot be had, -3 for an initial code size outside 1..9 (1 is taken as 2), or the first
// error code the source or the sink answered (nothing more is written after it).
int32_t gif_lzw_encode(int32_t initialCodeSize, GifPixelSource source, GifByteSink sink, void* context);

// Takes the next count bytes of coded data (sub-block lengths included); 0, or a negative error.
using GifChunkSink = int32_t (*)(void* context, const uint8_t* bytes, size_t count);
// Told after each row is coded.
using GifRowDone = void (*)(void* context, int32_t row);

// The same coding of height rows of width indexes each, row y at indexes + y x width: the bytes
// gif_lzw_encode writes of them, handed to sink in chunks of up to 64 KB. Answers as it does,
// with the sink's first error (nothing more is handed on after it).
int32_t gif_lzw_encode_rows(int32_t initialCodeSize, const uint8_t* indexes, int32_t width, int32_t height,
                            GifChunkSink sink, GifRowDone rowDone, void* context);

