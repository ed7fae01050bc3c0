// One-dimensional modified Huffman strips of TIFF files (compression 2): the run-length codes of
// ITU-T T.4, each row starting with a white run and on a byte of its own.
#pragma once

#include <cstdint>
#include <span>

#include "formats/tiff_lzw.h"
#include "platform/byte_reader.h"

// Decodes whole rows of width pixels, rowBytes apart, into destination until it is full. Each
// row's bits start cleared; the runs of the marked colour set theirs, leftmost pixel in the high
// bit: the white runs when whiteSetsBits, else the black ones. `produced` counts whole rows.
TiffStripResult tiff_read_ccitt_strip(plat::ByteReader strip, std::span<uint8_t> destination, int64_t rowBytes,
                                      int32_t width, bool whiteSetsBits);
