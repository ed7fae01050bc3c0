// GIF files of version 87a: reading every image of a file into one full-colour picture, writing
// one 256-colour image.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

struct Image;

// Reads the GIF file in the open stream from its start, closes the stream and answers the new
// image (unlocked, tag "igif", formatName "GIF", fileBits the screen's bits per pixel), or null
// after a note that says why; nothing else changes on null. Each image of the file is drawn at
// its place on the screen, clipped to it, over those before it. Image data that ends early or
// does not decode gives a note and the picture as far as it was decoded.
Image* read_gif(std::FILE* file);
// The same on bytes in memory (no stream to close).
Image* read_gif_bytes(std::span<const uint8_t> bytes);

// Writes the image as a GIF 87a file of one image with a 256-colour table, reduced with the
// output palette choice. Answers 0 when written, 1 after its own message.
int16_t write_gif(Image* image, const char* path);
