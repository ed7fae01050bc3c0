// The byte order of image and animation files: each reader and writer sets fileByteOrder for its
// file and passes every whole 16- and 32-bit number through these on its way in or out.
#pragma once

#include <cstdint>

// Sets hostByteOrder: 0 when this machine stores the low byte of a number first, 1 otherwise.
void detect_host_byte_order();

// The value unchanged when the file and the machine keep the same order, else with its bytes
// reversed. The same call serves reading and writing.
uint16_t swap16_for_file(uint16_t value);
uint32_t swap32_for_file(uint32_t value);
