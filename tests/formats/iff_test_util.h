// What the IFF and TRIM tests add to the picture-file tests: the bytes of IFF chunks and forms,
// and PPM files for netpbm.
#pragma once

#include <string>
#include <vector>

#include "tests/formats/picture_file_test.h"

namespace ifftest {

using picture_files::Bytes;
using picture_files::have_tool;
using picture_files::pixels;
using picture_files::read_file;
using picture_files::Rgb;
using picture_files::write_file;

inline void put_be(Bytes& b, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
inline uint32_t be32_at(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
// A chunk with its pad byte; size overrides the size field.
inline Bytes chunk(const char* id, const Bytes& data, int64_t size = -1) {
    Bytes b(id, id + 4);
    put_be(b, size < 0 ? uint32_t(data.size()) : uint32_t(size), 4);
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() % 2) b.push_back(0);
    return b;
}
// A form of the chunks; size overrides the form's size field.
inline Bytes form(const char* type, const std::vector<Bytes>& chunks, int64_t size = -1, const char* id = "FORM") {
    Bytes body(type, type + 4);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b(id, id + 4);
    put_be(b, size < 0 ? uint32_t(body.size()) : uint32_t(size), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
struct BmhdFields {
    uint16_t width = 2, height = 1;
    uint8_t planes = 24, masking = 0, compression = 1;
    uint8_t xAspect = 0, yAspect = 0;
};
inline Bytes bmhd(const BmhdFields& s) {
    Bytes b;
    put_be(b, s.width, 2), put_be(b, s.height, 2), put_be(b, 0, 4);
    b.insert(b.end(), {s.planes, s.masking, s.compression, 0, 0, 0, s.xAspect, s.yAspect});
    put_be(b, s.width, 2), put_be(b, s.height, 2);
    return chunk("BMHD", b);
}

// The uncompressed BODY rows of a picture: per row 24 plane rows, red bit 0 first, each
// ((width + 15) / 16) * 2 bytes with pixel x in bit 7 - x % 8; with a mask plane of all ones.
inline Bytes raw_planes(int32_t width, int32_t height, const std::vector<Rgb>& pixels, bool mask = false) {
    const size_t rowBytes = (size_t(width) + 15) / 16 * 2;
    Bytes b;
    for (int32_t y = 0; y < height; ++y)
        for (int plane = 0; plane < (mask ? 25 : 24); ++plane) {
            Bytes row(rowBytes, 0);
            for (int32_t x = 0; x < width; ++x) {
                const bool set = plane == 24 || (pixels[size_t(y) * width + x][plane / 8] >> (plane % 8)) & 1;
                if (set) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
            }
            b.insert(b.end(), row.begin(), row.end());
        }
    return b;
}

// A binary PPM as width, height and pixels.
struct Ppm {
    int32_t width = 0, height = 0;
    std::vector<Rgb> pixels;
};
inline Ppm parse_ppm(const Bytes& b) {
    const picture_files::Netpbm n = picture_files::parse_netpbm(b);
    return {n.width, n.height, n.rgb()};
}
inline Bytes make_ppm(int32_t width, int32_t height, const std::vector<Rgb>& pixels) {
    const std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    Bytes b(head.begin(), head.end());
    for (const Rgb& c : pixels) b.insert(b.end(), c.begin(), c.end());
    return b;
}



// The picture-file test, with every note and message text caught in `told`.
class IffTest : public picture_files::PictureFileTest {
protected:
    static std::vector<std::string>& told() { return notes(); }
    // IFF pictures have no alpha: only the RGB form, which a three-value list cannot mistake.
    Image* picture(int32_t w, int32_t h, const std::vector<Rgb>& colours) {
        return PictureFileTest::picture(w, h, colours);
    }
};

}  // namespace ifftest
