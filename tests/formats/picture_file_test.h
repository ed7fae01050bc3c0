// What the picture-file tests share: pictures made and read back pixel by pixel, the
// fixtures with the PPM or PAM files they were made from, notes and log lines caught.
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
#include "core/log.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/state.h"
#include "platform/headless/test_api.h"

namespace picture_files {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;
using Rgba = std::array<uint8_t, 4>;

// Low byte first, as both formats store 16-bit fields: 1024 becomes 0, 4. The vector must already
// reach at + 2 bytes, and bits of v above the low 16 are dropped.
inline void put16(Bytes& b, size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }

// A file that cannot be opened gives an empty vector, not a failure.
inline Bytes read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
// The stream is a temporary, closed at the end of the statement, so the file is complete before
// the next line opens it by path.
inline void write_file(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The pixels of an image, top row first.
inline std::vector<Rgb> pixels(Image* image) {
    // The pixel memory is reached between lock and unlock; the writer tests expect image->pixels
    // to be null once an image is unlocked.
    lock_image(image);
    std::vector<Rgb> out;
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) {
            const uint8_t* p = image_pixel(image, x, y);
            out.push_back({p[0], p[1], p[2]});
        }
    unlock_image(image);
    return out;
}
inline std::vector<Rgba> pixels_with_alpha(Image* image) {
    lock_image(image);
    std::vector<Rgba> out;
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) {
            const uint8_t* p = image_pixel(image, x, y);
            out.push_back({p[0], p[1], p[2], p[3]});
        }
    unlock_image(image);
    return out;
}

// A binary PPM (P6) or a PAM (P7) of RGB_ALPHA tuples, as width, height and pixels.
struct Netpbm {
    // Width stays 0 when the header is not recognised, which the fixture tests check before
    // comparing.
    int32_t width = 0, height = 0;
    std::vector<Rgba> pixels;  // alpha 255 for a PPM
    std::vector<Rgb> rgb() const {
        std::vector<Rgb> out;
        for (const Rgba& p : pixels) out.push_back({p[0], p[1], p[2]});
        return out;
    }
};
inline Netpbm parse_netpbm(const Bytes& b) {
    Netpbm p;
    // The header is sought in the first 200 bytes, copied to a string so that sscanf has a
    // terminator to stop at.
    const std::string text(b.begin(), b.begin() + std::min<size_t>(b.size(), 200));
    size_t start = 0;
    int depth = 3;
    if (text.rfind("P6", 0) == 0) {
        int maxval = 0, used = 0;
        // %n stores the characters consumed without adding to the count returned, so success is 3.
        // For "P6 13 6 255" used is 11, and the single whitespace byte after it puts the pixels at
        // 12.
        if (std::sscanf(text.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &maxval, &used) != 3) return p;
        start = size_t(used) + 1;
    } else if (text.rfind("P7", 0) == 0) {
        const size_t end = text.find("ENDHDR\n");
        if (end == std::string::npos) return p;
        std::sscanf(text.c_str() + text.find("WIDTH"), "WIDTH %d", &p.width);
        std::sscanf(text.c_str() + text.find("HEIGHT"), "HEIGHT %d", &p.height);
        std::sscanf(text.c_str() + text.find("DEPTH"), "DEPTH %d", &depth);
        // Seven is the length of "ENDHDR" and its newline.
        start = end + 7;
    } else {
        return p;
    }
    const size_t count = size_t(p.width) * size_t(p.height);
    // Stops before a pixel that would pass the end, so short data yields fewer than width * height
    // pixels and a comparison with the full picture fails.
    for (size_t i = 0; i < count && start + (i + 1) * size_t(depth) <= b.size(); ++i) {
        const uint8_t* q = &b[start + i * size_t(depth)];
        p.pixels.push_back({q[0], q[1], q[2], depth == 4 ? q[3] : uint8_t(255)});
    }
    return p;
}

inline bool have_tool(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// A test with the program's state reset, notes and log lines caught and a folder of its own.
class PictureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::start();
        app_state_reset();
        // The list is shared by all tests in the process, so notes of the previous test are
        // dropped here.
        notes().clear();
        messagePresenter.showNote = [](const std::string& note) { notes().push_back(note); };
        // Numbered messages join the notes by their text.
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string*) {
            notes().push_back(text);
        };
        logFile = std::tmpfile();
        // The process id keeps test programs running at the same time out of each other's folders.
        dir = "/tmp/zolt_picture_test_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    }
    void TearDown() override {
        // Images go first, while the state and platform they were made under still stand.
        for (Image* image : images) free_image(image);
        if (logFile) std::fclose(logFile);
        // logFile outlives the fixture, so it must not keep pointing at the closed stream during
        // the reset below.
        logFile = nullptr;
        std::system(("rm -rf '" + dir + "'").c_str());
        app_state_reset();
        plat::headless::stop();
    }

    static std::vector<std::string>& notes() {
        static std::vector<std::string> n;
        return n;
    }
    // The log written since the last call.
    std::string log_since() {
        // C requires a flush or a reposition between writing and reading one stream. Reading on to
        // EOF then leaves the position at the end, where the next log line is added.
        std::fflush(logFile);
        std::string all;
        std::rewind(logFile);
        for (int c; (c = std::fgetc(logFile)) != EOF;) all += char(c);
        // With logSeen 40 and 65 characters in the log, the last 25 are returned. The min keeps
        // substr from throwing if the log is shorter than before. Tests also call this just to
        // move the mark.
        const std::string fresh = all.substr(std::min(logSeen, all.size()));
        logSeen = all.size();
        return fresh;
    }
    // Table places with a non-zero handle count as in use; equal counts before and after a refused
    // read show that it left nothing allocated.
    int64_t live_blocks() const {
        int64_t n = 0;
        for (const MemPlace& m : memTable) n += m.handle != 0;
        return n;
    }
    // Null passes through for the test to assert on. Hand over each image once and do not free it
    // in the test, since TearDown frees every entry.
    Image* keep(Image* image) {
        if (image) images.push_back(image);
        return image;
    }
    // Colours run row by row from the top and must number at least w * h: in a picture 11 wide,
    // pixel (2, 1) is entry 13.
    Image* picture(int32_t w, int32_t h, const std::vector<Rgba>& colours, bool alpha = false) {
        Image* im = keep(alloc_image(w, h, "test"));
        lock_image(im);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* p = image_pixel(im, x, y);
                const Rgba& c = colours[size_t(y) * size_t(w) + size_t(x)];
                p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = c[3];
            }
        // The alpha bytes are stored either way; this flag is what the Targa tests vary to get a
        // 32- or 24-bit file from the same colours.
        im->hasAlpha = alpha;
        unlock_image(im);
        return im;
    }
    Image* picture(int32_t w, int32_t h, const std::vector<Rgb>& colours) {
        std::vector<Rgba> c;
        for (const Rgb& p : colours) c.push_back({p[0], p[1], p[2], 255});
        return picture(w, h, c);
    }
    // What ImageMagick reads from a file: its pixels as a PAM with alpha; options follow the input.
    Netpbm imagemagick_reads(const std::string& path, const std::string& options = "") {
        const std::string pam = dir + "/theirs.pam";
        // Tests call this repeatedly with one folder, so an earlier result must not be taken for
        // the new one.
        std::remove(pam.c_str());
        // parse_netpbm takes one byte a sample, hence the depth of 8. A failed conversion gives an
        // empty Netpbm of width 0.
        if (std::system(("convert '" + path + "' " + options + " -depth 8 -alpha on PAM:'" + pam + "' 2>/dev/null")
                            .c_str()) != 0)
            return {};
        return parse_netpbm(read_file(pam));
    }

    std::string dir;
    std::vector<Image*> images;
    size_t logSeen = 0;
};

}  // namespace picture_files
