// The FLIC reader's codec, shared with the writer, which reads an existing file to append to it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

constexpr uint16_t kFliMagic = 0xAF11;
constexpr uint16_t kFlcMagic = 0xAF12;
constexpr uint16_t kFrameMagic = 0xF1FA;

// The 128-byte header record, field names as the log shows them.
struct FlicHeader {
    uint32_t FLISize = 0;
    uint16_t Magic = 0, NFrames = 0, Width = 0, Height = 0, BitPlanes = 0, Flags = 0;
    uint32_t Jiffies = 0;
    uint16_t Reserved1 = 0;
    uint32_t CreateDate = 0, CreateNum = 0, ModDate = 0, ModNum = 0;
    uint16_t XAspect = 0, YAspect = 0;
    std::array<uint8_t, 38> Reserved2{};
    uint32_t Frame1Offs = 0, Frame2Offs = 0;
    std::array<uint8_t, 40> Reserved3{};
};

// One animation being read: its header, the frame buffer chunks are decoded into (Width x Height
// palette indices, rows top first; owned by the caller) and the palette they set.
struct FlicState {
    FlicHeader flicHeader;
    uint8_t* flicFrame = nullptr;
    uint8_t* red = nullptr;  // 256 entries each: the shared palette buffers, or own ones
    uint8_t* green = nullptr;
    uint8_t* blue = nullptr;
    int64_t fileSize = 0;  // caps the chunk buffers: no chunk holds more than the file
    bool overrunShown = false;
    std::array<std::array<uint8_t, 256>, 3> ownPalette{};
    // Rows written since the frame buffer was last all 0: a clear touches only these, so a file
    // of many small clear chunks costs no more than the rows its other chunks wrote.
    std::vector<uint8_t> rowWritten;
    std::vector<int32_t> writtenRows;
    void mark_row(int64_t y) {
        if (all || rowWritten[size_t(y)]) return;
        rowWritten[size_t(y)] = 1;
        writtenRows.push_back(int32_t(y));
    }
    void frame_cleared() {
        rowWritten.assign(flicHeader.Height, 0);
        writtenRows.clear();
        all = false;
    }
    bool all = true;  // every row may hold something (nothing known yet)

    FlicState();  // the palette of core.palrr, palgg, palbb, or its own without them
    int64_t frameBytes() const { return int64_t(flicHeader.Width) * flicHeader.Height; }
};

// Reads and checks the header into state.flicHeader and leaves the stream at offset 128: 0; or 1
// after closing the stream and telling the user.
int16_t flic_read_header(FlicState& state, std::FILE* file);
// Decodes the next frame from the stream's position into the frame buffer and the palette, and
// leaves the stream behind the frame: 1, or 0 when no frame head could be read or a chunk failed.
int16_t flic_read_frame(FlicState& state, std::FILE* file);
// Decodes one sub-chunk: 1, or 0 when its head cannot be read or its decoder failed.
int16_t flic_read_chunk(FlicState& state, std::FILE* file);
// Moves over the next frame (frame heads of other types before it are passed over): 1, or 0
// after the note that says why. The caller closes the stream.
int16_t flic_skip_frame(std::FILE* file);
int16_t flic_skip_chunk(std::FILE* file);
// Reads count items of itemSize bytes in pieces of at most 16384 bytes; answers the number of
// whole items read, stopping at the first short piece.
int64_t flic_read_huge(void* buffer, int64_t itemSize, int64_t count, std::FILE* file);
