// Film-strip files: the writer's layout, a round trip with empty frames, broken files refused
// with the film unchanged, an FLI/FLC animation loaded into the strip, and one frame of a film
// file opened as an image.
#include "film/film_files.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/hooks.h"
#include "film_test.h"
#include "formats/flic.h"
#include "formats/image_load.h"

using namespace filmtest;

namespace {
using Bytes = std::vector<uint8_t>;

Bytes read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
void write_bytes(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
void put32(Bytes& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
// A film-strip file whose frame k, pixel j has red k, green j and blue 7.
Bytes film_file(int32_t width, int32_t height, int32_t count, const char* magic = "PFLM") {
    Bytes b(magic, magic + 4);
    put32(b, width), put32(b, height), put32(b, count);
    for (int32_t k = 0; k < count; ++k)
        for (int channel = 0; channel < 3; ++channel)
            for (int32_t j = 0; j < width * height; ++j) b.push_back(uint8_t(channel == 0 ? k : channel == 1 ? j : 7));
    return b;
}

using FilmFiles = FilmFileTest;

}  // namespace

// A save replaces the old file only once whole: a disk that fills up under it keeps the old file
// and leaves nothing behind; a whole one takes its place with the old permissions, and a link
// stays a link to the file it names.
TEST_F(FilmFiles, ASaveReplacesTheOldFileOnlyWhenComplete) {
    make_store(3, 40, 30);
    const std::string path = dir + "/kept.flm";
    const Bytes old = {'o', 'l', 'd'};
    write_bytes(path, old);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> before = names();

    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit small {
        100, limit.rlim_max
    };
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int16_t full = film_write_file(path.c_str());
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(read_bytes(path), old);
    EXPECT_EQ(names(), before);

    ASSERT_EQ(film_write_file(path.c_str()), 0);
    EXPECT_EQ(read_bytes(path).size(), 16u + 3u * 3 * 40 * 30);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(names(), before);

    const std::string link = dir + "/link.flm";
    std::filesystem::create_symlink(path, link);
    write_bytes(path, old);
    ASSERT_EQ(film_write_file(link.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_bytes(path).size(), 16u + 3u * 3 * 40 * 30);
}

TEST_F(FilmFiles, WrittenFilmHasTheLayoutAndReadsBack) {
    make_store(7, 96, 72);
    fill_frames();
    film_eject();
    for (int32_t i : {0, 3, 6}) {
        Image* picture = solid(3, 3, colour_of(i));
        film_insert_frame(picture, i);
        free_image(picture);
    }
    const std::string path = dir + "/seven.flm";
    ASSERT_EQ(film_write_file(path.c_str()), 0);
    const Bytes b = read_bytes(path);
    ASSERT_EQ(b.size(), 16u + 7u * 3 * 96 * 72);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "PFLM");
    EXPECT_EQ(b[4] | b[5] << 8, 96);
    EXPECT_EQ(b[8] | b[9] << 8, 72);
    EXPECT_EQ(b[12], 7);
    const size_t plane = 96 * 72, frame3 = 16 + 3 * 3 * plane;
    EXPECT_EQ(b[frame3], colour_of(3).r);
    EXPECT_EQ(b[frame3 + plane], colour_of(3).g);
    EXPECT_EQ(b[frame3 + 2 * plane], colour_of(3).b);
    EXPECT_EQ(b[16 + 3 * plane], 0);  // frame 1 is empty
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string()[0] != '.', true) << entry.path();  // no temporary left

    // Read into a film of another size and count: it ejects and adopts both.
    film_free();
    make_store(4, 10, 10);
    fill_frames();
    ASSERT_EQ(film_read_file(path.c_str()), 0);
    EXPECT_EQ(film.totalFrames, 7);
    EXPECT_EQ(film.filmStoreCount, 7);
    EXPECT_EQ(film.filmFrameWidth, 96);
    for (int32_t i = 0; i < 7; ++i) {
        const bool filled = i == 0 || i == 3 || i == 6;
        EXPECT_EQ(pixel(film_frame(i), 95, 71), (filled ? colour_of(i) : Rgb{0, 0, 0})) << i;
        EXPECT_EQ(alpha(film_frame(i), 95, 71), 255);
    }
    EXPECT_EQ(film.beginFrame, 1);
    EXPECT_EQ(film.finishFrame, 7);
    EXPECT_TRUE(told.empty());
}

TEST_F(FilmFiles, LargeFramesRoundTripWhole) {
    make_store(4, 320, 200);
    fill_frames();
    const std::string path = dir + "/big.flm";
    ASSERT_EQ(film_write_file(path.c_str()), 0);
    const Bytes b = read_bytes(path);
    ASSERT_EQ(b.size(), 16u + 4u * 3 * 320 * 200);
    EXPECT_EQ(b[16 + 3 * 3 * 320 * 200], colour_of(3).r);
    // Frame 2 changed in memory only, so that its pixel shows whether the read replaced it (its
    // record's address cannot: the allocator may hand the freed one back).
    lock_image(film_frame(2));
    image_pixel(film_frame(2), 319, 199)[0] = uint8_t(colour_of(2).r + 1);
    unlock_image(film_frame(2));
    ASSERT_EQ(film_read_file(path.c_str()), 0);
    // Same size and count: the frames are replaced one by one, without an eject.
    EXPECT_EQ(pixel(film_frame(2), 319, 199), colour_of(2));
}

TEST_F(FilmFiles, BrokenFilesAreRefusedAndTheFilmStays) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* note;
    };
    Bytes truncated = film_file(4, 3, 2);
    truncated.resize(truncated.size() - 5);
    const Case cases[] = {
        {"empty", {}, "Problem reading from film strip file (1)"},
        {"short header", Bytes{'P', 'F', 'L', 'M', 4, 0}, "Problem reading from film strip file (2)"},
        {"other magic", film_file(4, 3, 2, "XXXX"), "File is not a Plenth film strip"},
        {"wide", film_file(1025, 1, 1), "Film strip file is damaged."},
        {"no height", film_file(4, 0, 1), "Film strip file is damaged."},
        {"too many", [] {
             Bytes b = film_file(1, 1, 0);
             b[12] = 0x01, b[13] = 0x10;  // 4097
             return b;
         }(), "Film strip file is damaged."},
        {"negative count", film_file(4, 3, -1), "Film strip file is damaged."},
    };
    make_store(3, 4, 3);
    fill_frames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        const std::string path = dir + "/broken.flm";
        write_bytes(path, c.bytes);
        EXPECT_EQ(film_read_file(path.c_str()), 1);
        EXPECT_EQ(told, std::vector<std::string>{c.note});
        EXPECT_EQ(film.totalFrames, 3);
        EXPECT_EQ(film.filmFrameWidth, 4);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(pixel(film_frame(i), 0, 0), colour_of(i));
    }
    // Cut short in frame 1: frame 0 is read, frame 1 and on stay what they were.
    told.clear();
    write_bytes(dir + "/short.flm", truncated);
    film.totalFrames = 2;
    film_resize_frame_count(3, 2);
    EXPECT_EQ(film_read_file((dir + "/short.flm").c_str()), 1);
    EXPECT_EQ(told, std::vector<std::string>{"Problem reading from film strip file (3)"});
    EXPECT_EQ(pixel(film_frame(0), 1, 0), (Rgb{0, 1, 7}));
    EXPECT_EQ(film.filmStoreCount, 2);
}

TEST_F(FilmFiles, FlicAnimationFillsTheStrip) {
    // Three 6 x 4 frames written by our FLC writer, then read as the film.
    const std::string path = dir + "/anim.flc";
    for (int32_t k = 0; k < 3; ++k) {
        Image* picture = solid(6, 4, {uint8_t(k * 80), 0, 0});
        ASSERT_EQ(write_flic_frame(picture, path.c_str(), k, 3), 0);
        free_image(picture);
    }
    make_store(7, 8, 8);
    fill_frames();
    film.currentFrame = 6;
    ASSERT_EQ(film_read_file(path.c_str()), 0) << (told.empty() ? "" : told[0]);
    EXPECT_EQ(film.totalFrames, 3);
    EXPECT_EQ(film.filmStoreCount, 3);
    EXPECT_EQ(film.filmFrameWidth, 6);
    EXPECT_EQ(film.filmFrameHeight, 4);
    EXPECT_EQ(film.finishFrame, 3);
    EXPECT_EQ(film.currentFrame, 1);  // 6 beyond the new total becomes half of it
    for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(pixel(film_frame(k), 5, 3).r, k * 80, 12) << k;
}

TEST_F(FilmFiles, OneFrameOpensAsAnImage) {
    const std::string path = dir + "/frames.flm";
    write_bytes(path, film_file(5, 4, 3));
    core.sequenceRunning = 1;
    struct Case {
        int32_t current;  // 0-based frame being generated
        int32_t frame;    // the 0-based frame of the file read
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{5, 2}}) {
        hooks.currentFrame = [] { return film.currentFrame; };
        film.currentFrame = c.current;
        Image* image = load_image_file(nullptr, path.c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->formatName, "FiLM");
        EXPECT_EQ(image->sourceFrame, c.frame);
        EXPECT_EQ(pixel(image, 2, 1), (Rgb{uint8_t(c.frame), 7, 7}));
        EXPECT_EQ(alpha(image, 2, 1), 255);
        free_image(image);
    }
    // A frame past the file's end, or sizes no picture can have, are told and give nothing.
    Bytes cut = film_file(5, 4, 3);
    cut.resize(16 + 2 * 60 + 10);
    write_bytes(path, cut);
    film.currentFrame = 2;
    EXPECT_EQ(load_image_file(nullptr, path.c_str()), nullptr);
    EXPECT_EQ(told.back(), "File is truncated.");
    write_bytes(path, film_file(1, 1, 1));
    Bytes huge = read_bytes(path);
    huge[4] = 0xFF, huge[5] = 0xFF, huge[6] = 0xFF, huge[7] = 0x7F;
    write_bytes(path, huge);
    told.clear();
    EXPECT_EQ(load_image_file(nullptr, path.c_str()), nullptr);
    EXPECT_FALSE(told.empty());
}

TEST_F(FilmFiles, SaveCommandAsksFirstAndNeedsFrames) {
    make_store(3, 4, 3);
    EXPECT_EQ(film_save_cmd(), 0);
    EXPECT_EQ(told, std::vector<std::string>{"No Film strip loaded or created."});
    fill_frames();
    const std::string path = dir + "/saved.flm";
    bool asked = false;
    plat::headless::respond_to_file_dialog([&](const plat::FileDialogRequest& request) {
        asked = request.overwritePrompt && request.save && request.title == "Save Film strip";
        plat::FileDialogAnswer answer;
        answer.ok = true;
        answer.paths = {path};
        return answer;
    });
    EXPECT_EQ(film_save_cmd(), 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(read_bytes(path).size(), 16u + 3 * 3 * 12);
    EXPECT_EQ(core.filmPath, dir);
}
