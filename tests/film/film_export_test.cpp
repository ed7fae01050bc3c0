// The film strip exported as FLC and as 8- and 24-bit AVI, decoded by ffmpeg to the strip's
// frames; empty frames left out; the sequence AVI armed, appended to and closed; the refusals
// with their messages, and a failed export that leaves the file it would have replaced.
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/hooks.h"
#include "core/parallel_rows.h"
#include "display/output_reduction.h"
#include "display/render.h"
#include "display/state.h"
#include "film/film_export.h"
#include "formats/file_commands.h"
#include "formats/flic.h"
#include "formats/state.h"
#include "film_test.h"

using namespace filmtest;
namespace hl = plat::headless;

namespace {
// The names in a folder, sorted.
std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}


using Bytes = std::vector<uint8_t>;

Bytes read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
bool exists(const std::string& path) { return std::ifstream(path).good(); }
bool have_ffmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") == 0; }
uint32_t get32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Red, green, blue of every pixel, rows top first: what ffmpeg gives of a 24-bit frame.
Bytes rgb_of(Image* image) {
    Bytes out;
    lock_image(image);
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) {
            const uint8_t* p = image_pixel(image, x, y);
            out.insert(out.end(), {p[0], p[1], p[2]});
        }
    unlock_image(image);
    return out;
}

// The image as the display mode shows it, through the render's colour table.
Bytes rendered_rgb(Image* image, int16_t mode) {
    const MemHandle handle = render_image_dib(image, 0, 0, mode, 0, image->height - 1);
    const auto* dib = static_cast<const uint8_t*>(vmem_lock(handle));
    const size_t bits = 40 + 4 * size_t(get32(Bytes(dib, dib + 40), 32));
    const int64_t stride = plat::dib_stride(image->width, 8);
    Bytes out;
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) {
            const uint8_t* entry = dib + 40 + 4 * dib[bits + (image->height - 1 - y) * stride + x];
            out.insert(out.end(), {entry[2], entry[1], entry[0]});
        }
    vmem_unlock(handle);
    vmem_free(handle);
    return out;
}

// The image as a FLIC stores it: the 256 colours of the output palette.
Bytes reduced_rgb(Image* image) {
    std::array<uint8_t, 256> r{}, g{}, b{};
    lock_image(image);
    uint8_t* indexes = reduce_image_for_output(image, r.data(), g.data(), b.data(), 1, 0);
    unlock_image(image);
    Bytes out;
    for (int64_t i = 0; i < int64_t(image->width) * image->height; ++i)
        out.insert(out.end(), {r[indexes[i]], g[indexes[i]], b[indexes[i]]});
    mem_free_numbered(indexes);
    return out;
}

Image* gradient(int32_t width, int32_t height, int k) {
    Image* image = alloc_image(width, height, "test");
    lock_image(image);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image_pixel(image, x, y);
            p[0] = uint8_t(x * 23 + k * 60), p[1] = uint8_t(y * 29 + k * 7), p[2] = uint8_t(200 - x * 11 - y * 3 + k);
        }
    unlock_image(image);
    return image;
}

class FilmExport : public FilmTest {
protected:
    void SetUp() override {
        FilmTest::SetUp();
        saved = hooks;
        hooks.animMillis = []() -> int32_t { return film.animMillis; };
        hooks.totalFrames = []() -> int32_t { return film.totalFrames; };
        // Messages with the file they name.
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string* extra) {
            told.push_back(extra ? text + " " + *extra : text);
        };
        dir = "/tmp/zolt_film_export_test_" + std::to_string(getpid());
        std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    }
    void TearDown() override {
        parallel_rows_set_threads(0);
        if (film.seqAviWriter) seq_avi_end();
        std::system(("rm -rf " + dir).c_str());
        hooks = saved;
        FilmTest::TearDown();
    }
    // count frames of 7 x 5, each a gradient of its own; the listed ones left empty.
    void make_film(int32_t count, std::vector<int32_t> empty = {}) {
        make_store(count, 7, 5);
        for (int32_t i = 0; i < count; ++i) {
            if (std::find(empty.begin(), empty.end(), i) != empty.end()) continue;
            Image* picture = gradient(7, 5, i);
            ASSERT_EQ(film_insert_frame(picture, i), 0);
            free_image(picture);
        }
    }
    std::vector<Bytes> ffmpeg_frames(const std::string& path, int32_t width, int32_t height) {
        const std::string raw = dir + "/frames.rgb";
        const std::string command = "ffmpeg -v error -y -i '" + path + "' -f rawvideo -pix_fmt rgb24 '" + raw + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const Bytes all = read_bytes(raw);
        const size_t frameBytes = size_t(width) * height * 3;
        EXPECT_EQ(all.size() % frameBytes, 0u);
        std::vector<Bytes> frames;
        for (size_t at = 0; at + frameBytes <= all.size(); at += frameBytes)
            frames.emplace_back(all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(at + frameBytes));
        return frames;
    }
    std::string ffprobe(const std::string& path, const char* entries) {
        const std::string out = dir + "/probe.txt";
        const std::string command = std::string("ffprobe -v error -count_frames -select_streams v:0 -show_entries ") +
                                    entries + " -of csv=p=0 '" + path + "' > '" + out + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const Bytes text = read_bytes(out);
        std::string s(text.begin(), text.end());
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }
    Hooks saved;
    std::string dir;
};

}  // namespace

// Every frame of the film in the AVI, as the render mode of its depth shows it: 24 bits exactly,
// 8 bits in the default palette dithered, or in greys when the output palette is the grey scale.
// Each frame lasts animMillis.
TEST_F(FilmExport, AviDecodesToTheFilmsFrames) {
    struct Case {
        int16_t bits, chooseColors, mode;
        const char* pixelFormat;
    };
    const Case cases[] = {{24, 1, 0, "bgr24"}, {8, 0, 1, "pal8"}, {8, 2, 1, "pal8"}, {8, 1, 2, "pal8"}};
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, colours " << c.chooseColors);
        display.chooseColors = c.chooseColors;
        film.animMillis = 40;
        make_film(3);
        const std::string path = dir + "/film.avi";
        ASSERT_EQ(film_export_avi(path.c_str(), film.filmFrames, c.bits), 0);
        EXPECT_EQ(get32(read_bytes(path), 32), 40000u);  // microseconds a frame in the main header
        EXPECT_EQ(ffprobe(path, "stream=pix_fmt,nb_read_frames"), std::string(c.pixelFormat) + ",3");
        const std::vector<Bytes> decoded = ffmpeg_frames(path, 7, 5);
        ASSERT_EQ(decoded.size(), 3u);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(decoded[size_t(i)], c.bits == 24 ? rgb_of(film_frame(i)) : rendered_rgb(film_frame(i), c.mode))
                << "frame " << i;
        for (const std::string& name : files_in(dir)) EXPECT_NE(name[0], '.') << name;  // no temporary left
        std::remove(path.c_str());
        film_free();
    }
    EXPECT_TRUE(told.empty()) << told.front();
}

// The FLC holds every frame in the output palette, then the ring frame (the first again).
TEST_F(FilmExport, FlicDecodesToTheFilmsFrames) {
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    make_film(3);
    const std::string path = dir + "/film.flc";
    ASSERT_EQ(film_export_flic(path.c_str(), film.filmFrames), 0);
    const std::vector<Bytes> decoded = ffmpeg_frames(path, 7, 5);
    ASSERT_EQ(decoded.size(), 4u);
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(decoded[size_t(k)], reduced_rgb(film_frame(k % 3))) << "frame " << k;
    EXPECT_TRUE(told.empty()) << told.front();
}

// The export reduces frames ahead on threads and writes them in order, in one call: its file is
// the one the frame-by-frame calls write, for more frames than two of its windows (two frames a
// core), on one thread, two and every core, and ffmpeg reads every frame and the ring frame.
TEST_F(FilmExport, FlicIsTheFileOfTheFrameByFrameCalls) {
    const int32_t cores = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    const int32_t count = 4 * cores + 5;
    make_film(count);
    const std::string path = dir + "/film.flc", byFrame = dir + "/by-frame.flc";
    for (int32_t k = 0; k < count; ++k) ASSERT_EQ(write_flic_frame(film_frame(k), byFrame.c_str(), k, count), 0);
    const Bytes expected = read_bytes(byFrame);
    for (const int32_t threads : {1, 2, cores}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        parallel_rows_set_threads(threads);
        ASSERT_EQ(film_export_flic(path.c_str(), film.filmFrames), 0);
        EXPECT_TRUE(read_bytes(path) == expected) << "the files differ";
        EXPECT_EQ(film.filmInUse, 0);
        EXPECT_EQ(core.runBusy, 0);
    }
    parallel_rows_set_threads(0);
    if (have_ffmpeg()) EXPECT_EQ(ffprobe(path, "stream=nb_read_frames"), std::to_string(count + 1));
    EXPECT_TRUE(told.empty()) << told.front();
}

// The commands warn of empty frames and leave them out: the files hold the filled frames only,
// and the FLIC's ring still closes on its first frame. The dialog asks before overwriting.
TEST_F(FilmExport, CommandsLeaveEmptyFramesOut) {
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    make_film(4, {0, 2});
    const std::string avi = dir + "/gaps.avi", flc = dir + "/gaps.flc";
    bool asksFirst = false;
    hl::respond_to_file_dialog([&](const plat::FileDialogRequest& request) {
        asksFirst = request.save && request.overwritePrompt;
        EXPECT_EQ(request.title, "Save Film as AVI");
        plat::FileDialogAnswer answer;
        answer.ok = true;
        answer.paths = {avi};
        return answer;
    });
    EXPECT_EQ(film_save_avi_cmd(24), 0);
    EXPECT_TRUE(asksFirst);
    hl::respond_to_file_dialog(flc);
    EXPECT_EQ(film_save_flic_cmd(), 0);
    EXPECT_EQ(told, (std::vector<std::string>(2, "Animation file is being saved with incomplete frames.")));
    const std::vector<Bytes> movie = ffmpeg_frames(avi, 7, 5);
    ASSERT_EQ(movie.size(), 2u);
    EXPECT_EQ(movie[0], rgb_of(film_frame(1)));
    EXPECT_EQ(movie[1], rgb_of(film_frame(3)));
    const std::vector<Bytes> flic = ffmpeg_frames(flc, 7, 5);
    ASSERT_EQ(flic.size(), 3u);
    EXPECT_EQ(flic[0], reduced_rgb(film_frame(1)));
    EXPECT_EQ(flic[1], reduced_rgb(film_frame(3)));
    EXPECT_EQ(flic[2], flic[0]);
}

// What the commands refuse, and what a failed export tells and leaves behind.
TEST_F(FilmExport, RefusalsAndFailedWrites) {
    const std::string missing = dir + "/no such folder/film";
    struct Case {
        const char* name;
        std::function<int16_t()> run;
        int16_t answer;
        std::string told;
    };
    const Case cases[] = {
        {"no frame holds a picture", [] { return film_save_flic_cmd(); }, 0, "No Film strip loaded or created."},
        {"the film strip is not shown",
         [] {
             core.showFilm = 0;
             return film_save_avi_cmd(8);
         },
         0, "No Film strip loaded or created."},
        {"dialog cancelled",
         [] {
             hl::cancel_file_dialog();
             return film_save_avi_cmd(24);
         },
         1, ""},
        {"AVI file cannot be created", [&] { return film_export_avi((missing + ".avi").c_str(), film.filmFrames, 24); },
         1, "Could not write to the AVI file. File: \"" + missing + ".avi\""},
        {"FLIC file cannot be created", [&] { return film_export_flic((missing + ".flc").c_str(), film.filmFrames); }, 1,
         "Unable to create FLC/FLI file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_film(2, std::string(c.name) == "no frame holds a picture" ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{});
        core.showFilm = 1;
        told.clear();
        EXPECT_EQ(c.run(), c.answer);
        EXPECT_EQ(told.empty() ? std::string() : told.front(), c.told);
        EXPECT_EQ(core.runBusy, 0);
        EXPECT_EQ(film.filmInUse, 0);
        film_free();
    }
}

// An export replaces the old file only once whole: a disk that fills up under it keeps the old
// file and leaves nothing behind; a whole one takes its place with the old permissions, and a
// link stays a link to the file it names.
TEST_F(FilmExport, AnExportReplacesTheOldFileOnlyWhenComplete) {
    make_film(2);
    for (const std::string name : {"old.avi", "old.flc"}) {
        SCOPED_TRACE(name);
        const std::string path = dir + "/" + name;
        const auto run = [&](const std::string& to) {
            return name == "old.avi" ? film_export_avi(to.c_str(), film.filmFrames, 8)
                                     : film_export_flic(to.c_str(), film.filmFrames);
        };
        std::ofstream(path) << "the old file";
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        const std::vector<std::string> before = files_in(dir);

        struct rlimit limit {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const struct rlimit small {
            100, limit.rlim_max
        };
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const int16_t full = run(path);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(full, 1);
        const Bytes kept = read_bytes(path);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old file");
        EXPECT_EQ(files_in(dir), before);

        told.clear();
        ASSERT_EQ(run(path), 0);
        EXPECT_GT(read_bytes(path).size(), 100u);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        EXPECT_EQ(files_in(dir), before);

        const std::string link = dir + "/link-" + name;
        std::filesystem::create_symlink(path, link);
        std::ofstream(path) << "the old file";
        ASSERT_EQ(run(link), 0);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_GT(read_bytes(path).size(), 100u);
        std::remove(link.c_str());
        std::remove(path.c_str());
    }
}

// A sequence AVI: refused, with the file named, while no run armed it (also a picture saved with
// an AVI output type); armed, the first frame creates it and later ones append, all in one file
// that appears at its path when the run closes it. A frame of another size is refused, and the
// state is off after the close.
TEST_F(FilmExport, SequenceAviArmedAppendedAndClosed) {
    const std::string path = dir + "/run.avi";
    Image* frames[3] = {gradient(6, 4, 0), gradient(6, 4, 1), gradient(6, 4, 2)};
    Image* other = gradient(5, 4, 0);
    // One picture saved with an AVI output type outside a run, through the output-type dispatch.
    for (const int16_t type : {15, 16}) {
        formats.saveType = type;
        EXPECT_EQ(save_image_as_type(frames[0], path.c_str()), 1);
        EXPECT_EQ(told, std::vector<std::string>{"AVI files must be saved as a sequence. File: \"" + path + "\""});
        told.clear();
    }
    EXPECT_EQ(seq_avi_write_frame(frames[0], path.c_str(), 24), 1);
    EXPECT_EQ(told, std::vector<std::string>{"AVI files must be saved as a sequence. File: \"" + path + "\""});
    EXPECT_FALSE(exists(path));
    told.clear();

    seq_avi_begin();
    EXPECT_EQ(film.seqAviState, 1);
    EXPECT_EQ(seq_avi_write_frame(nullptr, path.c_str(), 24), 0);  // nothing to write
    EXPECT_EQ(film.seqAviState, 1);
    for (Image* frame : frames) EXPECT_EQ(seq_avi_write_frame(frame, path.c_str(), 24), 0);
    EXPECT_EQ(film.seqAviState, 2);
    EXPECT_EQ(seq_avi_write_frame(other, path.c_str(), 24), 1);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(exists(path));  // written beside it until the close
    seq_avi_end();
    EXPECT_EQ(film.seqAviState, 0);
    EXPECT_EQ(film.seqAviWriter, nullptr);
    if (have_ffmpeg()) {
        const std::vector<Bytes> decoded = ffmpeg_frames(path, 6, 4);
        ASSERT_EQ(decoded.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(decoded[i], rgb_of(frames[i])) << i;
    }
    for (Image* image : frames) free_image(image);
    free_image(other);
}

// A sequence AVI that cannot be created answers 1 with message 73 and stays armed; the run's
// close then leaves no file.
TEST_F(FilmExport, SequenceAviThatCannotBeCreated) {
    const std::string path = dir + "/missing/run.avi";
    Image* frame = gradient(6, 4, 0);
    seq_avi_begin();
    EXPECT_EQ(seq_avi_write_frame(frame, path.c_str(), 8), 1);
    EXPECT_EQ(told, std::vector<std::string>{"Could not write to the AVI file. File: \"" + path + "\""});
    EXPECT_EQ(film.seqAviState, 1);
    seq_avi_end();
    EXPECT_EQ(film.seqAviState, 0);
    EXPECT_FALSE(exists(path));
    free_image(frame);
}
