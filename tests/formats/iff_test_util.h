// What the IFF and TRIM tests share: a clean program state with the notes and messages caught,
// pictures made from pixel lists, and the bytes of IFF chunks and forms.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "platform/headless/test_api.h"

namespace ifftest {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;

inline Bytes read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
inline void write_file(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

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
    Ppm p;
    std::string head(b.begin(), b.begin() + std::min<size_t>(b.size(), 40));
    int maxval = 0, used = 0;
    if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &maxval, &used) != 3) return p;
    for (size_t i = size_t(used) + 1; i + 2 < b.size() + 0 && p.pixels.size() < size_t(p.width) * p.height; i += 3)
        p.pixels.push_back({b[i], b[i + 1], b[i + 2]});
    return p;
}
inline Bytes make_ppm(int32_t width, int32_t height, const std::vector<Rgb>& pixels) {
    const std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    Bytes b(head.begin(), head.end());
    for (const Rgb& c : pixels) b.insert(b.end(), c.begin(), c.end());
    return b;
}

inline bool have_tool(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

inline int64_t live_blocks() {
    int64_t n = 0;
    for (const MemPlace& m : memTable) n += m.handle != 0;
    return n;
}

// Each test starts from the one reset, with every note and message text caught in `told`.
class IffTest : public ::testing::Test {
protected:
    static std::vector<std::string>& told() {
        static std::vector<std::string> t;
        return t;
    }
    void SetUp() override {
        plat::headless::start();
        app_state_reset();
        told().clear();
        messagePresenter.showNote = [](const std::string& note) { told().push_back(note); };
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string*) {
            told().push_back(text);
        };
        dir = "/tmp/zolt_iff_test_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("mkdir -p " + dir).c_str());
    }
    void TearDown() override {
        for (Image* image : images) free_image(image);
        std::system(("rm -rf " + dir).c_str());
        app_state_reset();
        plat::headless::stop();
    }
    Image* keep(Image* image) {
        if (image) images.push_back(image);
        return image;
    }
    Image* picture(int32_t w, int32_t h, const std::vector<Rgb>& colours) {
        Image* im = keep(alloc_image(w, h, "test"));
        lock_image(im);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* p = image_pixel(im, x, y);
                const Rgb& c = colours[size_t(y) * w + x];
                p[0] = c[0], p[1] = c[1], p[2] = c[2];
            }
        unlock_image(im);
        return im;
    }
    static std::vector<Rgb> pixels(Image* image) {
        std::vector<Rgb> out;
        lock_image(image);
        for (int32_t y = 0; y < image->height; ++y)
            for (int32_t x = 0; x < image->width; ++x) {
                const uint8_t* p = image_pixel(image, x, y);
                out.push_back({p[0], p[1], p[2]});
            }
        unlock_image(image);
        return out;
    }
    std::string dir;
    std::vector<Image*> images;
};

}  // namespace ifftest
