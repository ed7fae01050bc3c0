// IFF files (EA IFF 85): 24-plane ILBM pictures and the program's own TRIM forms, which carry the
// same BMHD header and one chunk of TRIM-coded pixels. Every number in them is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

struct Image;

// Reads the form in the open stream from its start, closes the stream and answers the new image
// (unlocked, tag "iiff", formatName "IFF/ILBM" or "IFF/TRIM", fileBits 24), or null after a note
// or message that says why; nothing else changes on null. path is the extra text of message 25.
Image* read_iff(std::FILE* file, const char* path);
// The same on bytes in memory.
Image* read_iff_bytes(std::span<const uint8_t> bytes, const char* path);
// Whether an ILBM body's rows are decoded and turned into pixels on worker threads as well (the
// start) or on the calling thread alone; the pixels are the same. For tests that compare the two.
void iff_set_threads(bool on);
// The same with the threads counted: 1 the calling thread alone, n it and n - 1 workers whatever
// the picture's size, 0 as many as the machine and the picture's size call for (the start).
void iff_set_thread_count(int32_t threads);

// Writes the image as a 24-plane ILBM (asTrim 0) or as a TRIM form (asTrim 1) to path. Answers 0
// when written, 1 after its own note or message.
int16_t write_iff(Image* image, const char* path, int16_t asTrim);

// The longest ByteRun1 packing of a row of length bytes: a control byte for every 127 literal
// bytes, and one more for a single byte at the end.
constexpr size_t iff_byterun1_bound(size_t length) { return length + length / 127 + 2; }
// Packs one row with ByteRun1 into out (iff_byterun1_bound(length) bytes); answers the bytes
// produced. Three equal bytes start a run, two only at the start of a group.
size_t iff_pack_byterun1_row(uint8_t* out, const uint8_t* row, size_t length);
