/*
 * Byte reversal here is decided by comparing two flags held in formats, so both must be set before
 * either swap function is called.
 */
#include "formats/byte_order.h"

#include <cstring>

#include "formats/state.h"

namespace {
bool orders_differ() { return (formats.fileByteOrder != 0) != (formats.hostByteOrder != 0); }
}  // namespace

void detect_host_byte_order() {
    const uint16_t one = 1;
    uint8_t first = 0;
    // Storing 1 low byte first makes this copied byte 1, which gives order 0.
    std::memcpy(&first, &one, 1);
    formats.hostByteOrder = first != 0 ? 0 : 1;
}

uint16_t swap16_for_file(uint16_t value) { return orders_differ() ? __builtin_bswap16(value) : value; }

uint32_t swap32_for_file(uint32_t value) { return orders_differ() ? __builtin_bswap32(value) : value; }
