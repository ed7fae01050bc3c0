// I-RAW files: "I24", the width and height, then red-green-blue pixels top row first; read only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

struct Image;

// Reads the file in the open stream (it stands for the first-bytes test's handle: positioned at
// 0), closes it and answers the new image (unlocked, tag "iirw"), or null after an "Error" box.
Image* read_iraw(std::FILE* file);
// The same on bytes in memory (no stream to close).
Image* read_iraw_bytes(std::span<const uint8_t> bytes);
