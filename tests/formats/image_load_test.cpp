// Loading by first bytes: the format test table and its traps, short files, the search of the
// project and image folders, refusing what is no regular file, and the frame choice.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "../app/app_fixture.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/shared_buffers.h"
#include "display/state.h"
#include "formats/image_load.h"
#include "formats/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "resources/command_ids.h"
#include "resources/dialogs_formats.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

std::array<uint8_t, 6> six(const std::string& bytes) {
    std::array<uint8_t, 6> out{};
    for (size_t i = 0; i < bytes.size() && i < out.size(); ++i) out[i] = uint8_t(bytes[i]);
    return out;
}

// An I-RAW file: "I24", a spare byte, width and height little-endian, then RGB rows top first.
std::string iraw(uint32_t width, uint32_t height) {
    std::string bytes = "I24";
    bytes += '\0';
    for (uint32_t v : {width, height})
        for (int i = 0; i < 4; ++i) bytes += char((v >> (8 * i)) & 0xFF);
    for (uint32_t i = 0; i < width * height; ++i) bytes += std::string{char(10 + i), char(20 + i), char(30 + i)};
    return bytes;
}

// A 1 x 1 bitmap of 24 bits: the file header, the 40-byte header and one padded row.
std::string bmp_1x1() {
    std::string b = "BM";
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b += char((v >> (8 * i)) & 0xFF);
    };
    put(58, 4), put(0, 4), put(54, 4);
    put(40, 4), put(1, 4), put(1, 4), put(1, 2), put(24, 2), put(0, 4), put(4, 4), put(2835, 4), put(2835, 4),
        put(0, 4), put(0, 4);
    b += std::string("\x30\x20\x10\x00", 4);
    return b;
}

}  // namespace

TEST(FirstBytes, TheFirstTestThatHoldsChoosesTheReader) {
    using namespace std::string_literals;
    using K = ImageFileKind;
    struct Case {
        const char* what;
        std::string first;
        std::string at128;
        K kind;
    };
    const std::string none;
    const Case cases[] = {
        {"I-RAW", "I24\0\1\0"s, none, K::IRaw},
        {"bitmap", "BM\x36\0\0\0"s, none, K::Bmp},
        {"bitmap before Targa's byte 2", "BM\x02\0\0\0"s, none, K::Bmp},
        {"GIF 89a", "GIF89a"s, none, K::Gif89},
        {"GIF 87a", "GIF87a"s, none, K::Gif},
        {"GIF with 89 elsewhere", "GIF 89"s, none, K::Gif},
        {"IFF", "FORM\0\0"s, none, K::Iff},
        {"ILBM", "ILBM\0\0"s, none, K::Iff},
        {"Intel TIFF", "II*\0\x08\0"s, none, K::Tiff},
        {"Motorola TIFF", "MM\0*\0\0"s, none, K::Tiff},
        {"TIFF before the FLIC magic", "II*\0\x11\xAF"s, none, K::Tiff},
        {"TIFF behind a 128-byte header", std::string(6, '\0'), "MM\0*\0\0"s, K::Tiff},
        {"TIFF at 128 before PCX", "\x0A\x05\x01\x08\0\0"s, "II*\0\0\0"s, K::Tiff},
        {"TIFF at 0 needs only its order", "II\0\0\0\0"s, none, K::Tiff},
        // Pixels of a Targa file at 128 are no TIFF header without the whole mark.
        {"Targa of grey 73 at 128", "\0\0\x02\0\0\0"s, "IIIIII"s, K::Targa},
        {"Targa of grey 77 at 128", "\0\0\x02\0\0\0"s, "MMMMMM"s, K::Targa},
        {"Motorola order with Intel's 42 at 128", "\0\0\x02\0\0\0"s, "MM*\0\0\0"s, K::Targa},
        {"Intel order with Motorola's 42 at 128", std::string(6, '\0'), "II\0*\0\0"s, K::Unknown},
        {"film strip", "PFLM\0\0"s, none, K::FilmStrip},
        {"FLI", "\0\0\0\0\x11\xAF"s, none, K::Flic},
        {"FLC", "\0\0\0\0\x12\xAF"s, none, K::Flic},
        {"no FLIC magic 0xAF13", "\0\0\0\0\x13\xAF"s, none, K::Unknown},
        {"PCX", "\x0A\x05\x01\x08\0\0"s, none, K::Pcx},
        {"PCX version 0", "\x0A\0\x01\x01\0\0"s, none, K::Pcx},
        {"PCX version 2", "\x0A\x02\x01\x04\0\0"s, none, K::Pcx},
        {"PCX version 3", "\x0A\x03\x01\x01\0\0"s, none, K::Pcx},
        {"PCX version 4", "\x0A\x04\x01\x08\0\0"s, none, K::Pcx},
        {"no PCX version 6: Targa's byte 2 then", "\x0A\x06\x01\x08\0\0"s, none, K::Targa},
        {"no PCX encoding 0", "\x0A\x05\0\x08\0\0"s, none, K::Unknown},
        // A Targa image id of 10 bytes puts 0x0A in byte 0.
        {"Targa with a 10-byte id, true colour", "\x0A\0\x02\0\0\0"s, none, K::Targa},
        {"Targa with a 10-byte id, colour-mapped", "\x0A\x01\x01\0\0\0"s, none, K::Targa},
        {"Targa with a 10-byte id, run-length", "\x0A\0\x0A\0\0\0"s, none, K::Targa},
        {"Targa colour-mapped", "\0\x01\x01\0\0\0"s, none, K::Targa},
        {"Targa true colour", "\0\0\x02\0\0\0"s, none, K::Targa},
        {"Targa colour-mapped, run-length", "\0\x01\x09\0\0\0"s, none, K::Targa},
        {"Targa true colour, run-length", "\0\0\x0A\0\0\0"s, none, K::Targa},
        {"grey Targa", "\0\0\x03\0\0\0"s, none, K::Unknown},
        {"grey Targa, run-length", "\0\0\x0B\0\0\0"s, none, K::Unknown},
        {"case counts: bm", "bm\0\0\0\0"s, none, K::Unknown},
        {"case counts: i24", "i24\0\0\0"s, none, K::Unknown},
        {"case counts: gif", "gif87a"s, none, K::Unknown},
        {"nothing known", "ABCDEF"s, none, K::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(identify_image_file(six(c.first), six(c.at128)), c.kind);
    }
}

class ImageLoadTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        write_settings("KeepLog=1\r\n");
        start();
        hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); }, hl::kAlways);
        hl::respond_to_message_box(IDOK, hl::kAlways);
    }
    void TearDown() override {
        ::alarm(0);
        AppFixture::TearDown();
    }

    // What the program said since `since` dialogs had been shown: a box's text or a numbered
    // message's heading; "" when nothing, "several" when more than one.
    std::string told_since(size_t since) const {
        const auto& shown = hl::dialogs_shown();
        if (shown.size() == since) return "";
        if (shown.size() > since + 1) return "several";
        return shown.back().kind == "message box" ? shown.back().text : core.messageHeading;
    }
    // Loads the path and answers what was told; the image, if any, in loaded_.
    std::string load(const std::string& path, Image* replace = nullptr) {
        const size_t before = hl::dialogs_shown().size();
        loaded_ = load_image_file(replace, path.c_str());
        return told_since(before);
    }
    void free_loaded() { loaded_ = free_image(loaded_); }

    std::string make_dir(const std::string& name) const {
        const std::filesystem::path d = dir_ / name;
        std::filesystem::create_directories(d);
        return d.string();
    }

    Image* loaded_ = nullptr;
};

TEST_F(ImageLoadTest, ShortFilesAreTooSmallBelowFourBytesAndReadNoStaleBytes) {
    // A FLIC-looking file first, so bytes 4 and 5 left behind would make a short file one too;
    // the FLIC reader finds no header in it.
    EXPECT_EQ(load(make_file("flic.bin", std::string("ABCD\x11\xAF", 6))), "Message 024");
    struct Case {
        std::string bytes;
        const char* told;
        const char* header;  // the log's header line, "" for none
    };
    const Case cases[] = {
        {"", "Image file too small for I.D.", ""},
        {"A", "Image file too small for I.D.", ""},
        {"AB", "Image file too small for I.D.", ""},
        {"ABC", "Image file too small for I.D.", ""},
        {"ABCD", "Message 018", "Image header = 41 42 43 44 00 00\n"},
        {"ABCDE", "Message 018", "Image header = 41 42 43 44 45 00\n"},
    };
    Image sentinel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        const std::string path = make_file("short" + std::to_string(c.bytes.size()), c.bytes);
        const size_t logBefore = log_text().size();
        EXPECT_EQ(load(path, &sentinel), c.told);
        if (c.bytes.size() < 4) {
            EXPECT_EQ(hl::dialogs_shown().back().name, "Error");
        }
        EXPECT_EQ(loaded_, &sentinel);  // the image to replace comes back untouched
        const std::string logged = log_text().substr(logBefore);
        EXPECT_NE(logged.find("Loading image: \"" + path + "\""), std::string::npos);
        if (*c.header) {
            EXPECT_NE(logged.find(c.header), std::string::npos) << logged;
        }
        EXPECT_EQ(count(logged, "Image header"), *c.header ? 1u : 0u);
    }
    loaded_ = nullptr;
}

TEST_F(ImageLoadTest, TheFormatComesFromTheBytesAndTheNameFromThePath) {
    EXPECT_EQ(load(make_file("anim.gif", "GIF89a" + std::string(20, '\0'))),
              "The '89 version of GIF is not yet supported.");
    EXPECT_EQ(loaded_, nullptr);

    struct Case {
        const char* file;
        std::string bytes;
        const char* name;
        const char* formatName;
    };
    const Case cases[] = {
        {"picture.GIF", bmp_1x1(), "picture.GIF", "BMP"},  // "BM" makes it a bitmap
        {"raw.bmp", iraw(2, 1), "raw.bmp", nullptr},
        {"noextension", iraw(1, 1), "noextension", nullptr},
        {"two.dots.raw", iraw(1, 1), "two.dots.raw", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = make_file(c.file, c.bytes);
        EXPECT_EQ(load(path), "");
        ASSERT_NE(loaded_, nullptr);
        EXPECT_EQ(loaded_->name, c.name);
        EXPECT_EQ(loaded_->path, path);
        EXPECT_EQ(loaded_->parent, nullptr);
        if (c.formatName) {
            EXPECT_EQ(loaded_->formatName, c.formatName);
        }
        EXPECT_EQ(core.apat, dir_.string());
        EXPECT_EQ(c.name, core.aext.empty() ? core.anam : core.anam + "." + core.aext);
        free_loaded();
    }
}

// Every file the standard tools made for the readers' tests goes to its own reader; Targa files
// that a one- or two-byte test took for PCX (a 10-byte id) or TIFF (pixels "II" or "MM" at 128)
// go to the Targa reader and read as their pixels.
TEST_F(ImageLoadTest, FilesOfTheStandardToolsGoToTheirReaders) {
    const std::pair<const char*, const char*> folders[] = {
        {"bmp", "BMP"}, {"gif", "GIF"}, {"iff", "IFF/ILBM"}, {"pcx", "PCX"}, {"targa", "TARGA"}, {"tiff", "TIFF"}};
    for (const auto& [folder, format] : folders)
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZOLT_FIXTURES) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".md" || ext == ".py" || ext == ".ppm" || ext == ".pgm" || ext == ".pbm" || ext == ".pam" ||
                ext == ".txt")
                continue;
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(load(entry.path().string()), "");
            if (!loaded_) continue;
            EXPECT_EQ(loaded_->formatName, format);
            free_loaded();
        }

    if (std::system("command -v convert >/dev/null && command -v pamtotga >/dev/null") != 0)
        GTEST_SKIP() << "ImageMagick or netpbm is not installed";
    const int32_t w = 5, h = 3;
    std::string ppm = "P6\n5 3\n255\n";
    const size_t header = ppm.size();
    for (int32_t i = 0; i < w * h; ++i) ppm += std::string{char(i * 17), char(200 - i * 9), char(i * i)};
    const std::string source = make_file("in.ppm", ppm);
    struct Case {
        const char* what;
        std::string command;  // followed by the file's path
        std::optional<std::array<uint8_t, 3>> flat;  // a picture of one colour, else in.ppm's
    };
    // Without -type TrueColor ImageMagick writes a flat grey as a grey Targa file, which is not read.
    const Case cases[] = {
        {"a 10-byte id", "pamtotga -rgb -name=ABCDEFGHIJ '" + source + "' > ", {}},
        {"grey 77 at 128", "convert -size 64x48 xc:'rgb(77,77,77)' -type TrueColor -compress None TGA:", std::array<uint8_t, 3>{77, 77, 77}},
        {"grey 73 at 128", "convert -size 64x48 xc:'rgb(73,73,73)' -type TrueColor -compress None TGA:", std::array<uint8_t, 3>{73, 73, 73}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir_ / "made.tga").string();
        ASSERT_EQ(std::system((c.command + "'" + path + "' 2>/dev/null").c_str()), 0);
        EXPECT_EQ(load(path), "");
        if (!loaded_) continue;
        EXPECT_EQ(loaded_->formatName, "TARGA");
        ASSERT_EQ(loaded_->width, c.flat ? 64 : w);
        ASSERT_EQ(loaded_->height, c.flat ? 48 : h);
        lock_image(loaded_);
        for (int32_t y = 0; y < loaded_->height; ++y)
            for (int32_t x = 0; x < loaded_->width; ++x) {
                const uint8_t* p = image_pixel(loaded_, x, y);
                const size_t at = header + 3 * size_t(y * w + x);
                const std::array<uint8_t, 3> want =
                    c.flat ? *c.flat : std::array<uint8_t, 3>{uint8_t(ppm[at]), uint8_t(ppm[at + 1]), uint8_t(ppm[at + 2])};
                ASSERT_EQ((std::array<uint8_t, 3>{p[0], p[1], p[2]}), want) << x << "," << y;
            }
        unlock_image(loaded_);
        free_loaded();
    }
}

TEST_F(ImageLoadTest, ALoadedImageReplacesTheOneGiven) {
    Image* old = alloc_image(3, 3, "old");
    ASSERT_NE(old, nullptr);
    unlock_image(old);
    const int64_t blocksBefore = memPlacesInUse;
    EXPECT_EQ(load(make_file("new.raw", iraw(2, 2)), old), "");
    ASSERT_NE(loaded_, nullptr);
    EXPECT_NE(loaded_, old);
    EXPECT_EQ(loaded_->width, 2);
    EXPECT_EQ(memPlacesInUse, blocksBefore);  // the old image's blocks went, the new one's came
    free_loaded();
}

TEST_F(ImageLoadTest, AMissingFileIsLookedForInTheProjectThenTheImageFolder) {
    const std::string elsewhere = make_dir("gone");
    core.projPath = make_dir("proj");
    core.imagePath = make_dir("images");
    const std::string inProject = make_file("proj/both.raw", iraw(1, 1));
    make_file("images/both.raw", iraw(2, 2));
    const std::string inImages = make_file("images/only.raw", iraw(3, 3));
    // The whole file name is looked for, dots and blanks included.
    const std::string dotted = make_file("proj/my pic.v2.raw", iraw(4, 4));
    struct Case {
        std::string asked;
        std::string found;
    };
    const Case cases[] = {
        {elsewhere + "/both.raw", inProject},
        {elsewhere + "/only.raw", inImages},
        {elsewhere + "/my pic.v2.raw", dotted},
        {"only.raw", inImages},  // a bare name
        {elsewhere + "/none.raw", elsewhere + "/none.raw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(find_image_file(c.asked), c.found);
    }
    // The image carries the path it was found at.
    EXPECT_EQ(load(elsewhere + "/only.raw"), "");
    ASSERT_NE(loaded_, nullptr);
    EXPECT_EQ(loaded_->path, inImages);
    EXPECT_EQ(loaded_->width, 3);
    free_loaded();
    // Found nowhere: message 6 and nothing loaded.
    EXPECT_EQ(load(elsewhere + "/none.raw"), "Message 006");
    EXPECT_EQ(loaded_, nullptr);
}

TEST_F(ImageLoadTest, AnUnknownFolderIsNotTheWorkingFolder) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    make_file("here.raw", iraw(1, 1));
    core.projPath.clear();
    core.imagePath.clear();
    const std::string asked = make_dir("sub") + "/here.raw";
    EXPECT_EQ(find_image_file(asked), asked);
    std::filesystem::current_path(before);
}

TEST_F(ImageLoadTest, WhatIsNoRegularFileIsRefusedAtOnceByEveryWayIn) {
    // Opening a FIFO for reading waited for a writer that never came.
    const std::string fifo = (dir_ / "pipe.raw").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = make_dir("folder.raw");
    ::alarm(20);  // a wait ends the test program instead of hanging it
    for (const std::string& path : {fifo, folder, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(open_regular_file(path.c_str()), nullptr);
        EXPECT_EQ(load(path), "Message 006");
        EXPECT_EQ(loaded_, nullptr);
    }
    // Dropped onto the view, and chosen in Load Image.
    ASSERT_GE(display.viewCount, 1);
    for (const std::string& path : {fifo, folder}) {
        SCOPED_TRACE(path);
        size_t before = hl::dialogs_shown().size();
        ASSERT_TRUE(hl::drop_files(display.viewWnds[0], {10, 10}, {path}));
        EXPECT_EQ(told_since(before), "Message 006");
        hl::respond_to_file_dialog(path);
        before = hl::dialogs_shown().size();
        ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kLoadImage));
        // The file dialog itself is shown first.
        ASSERT_EQ(hl::dialogs_shown().size(), before + 2);
        EXPECT_EQ(core.messageHeading, "Message 006");
    }
    EXPECT_EQ(core.imageCount, 0);
}

class SelectFrameTest : public ImageLoadTest {
protected:
    // Runs the frame choice for count frames, the responder acting in the dialog; answers the
    // frame and what the dialog showed when it opened.
    int16_t choose(int16_t count, std::function<void(Hwnd)> act) {
        hl::respond_to_dialog("SelFrame", [&](Hwnd d) {
            openedWith_ = get_dlg_item_text(d, select_frame_ids::kFrameEdit);
            act(d);
        });
        return choose_file_frame(count);
    }
    std::string openedWith_;
};

TEST_F(SelectFrameTest, TheChoiceIsHeldToTheFramesAndCancelForgetsIt) {
    const auto okAfterTyping = [](const char* typed) {
        return [typed](Hwnd d) {
            hl::type_into(d, select_frame_ids::kFrameEdit, typed);
            hl::press(d, select_frame_ids::kFrameOk);
        };
    };
    EXPECT_EQ(choose(5, okAfterTyping("9")), 5);
    EXPECT_EQ(openedWith_, "1");  // 0 at first, raised to 1
    EXPECT_EQ(choose(5, okAfterTyping("0")), 1);
    EXPECT_EQ(choose(5, okAfterTyping("x")), 1);

    struct Scroll {
        uint32_t code;
        int32_t pos;
        int16_t frame;
    };
    // From frame 3 each time.
    const Scroll scrolls[] = {{SB_PAGELEFT, 0, 1}, {SB_PAGERIGHT, 0, 5}, {SB_LINELEFT, 0, 2},
                              {SB_LINERIGHT, 0, 4}, {SB_THUMBPOSITION, 4, 4}, {SB_THUMBTRACK, 5, 3}};
    for (const Scroll& s : scrolls) {
        SCOPED_TRACE(s.code);
        formats.frameChoice = 3;
        std::string shown;
        int32_t thumb = 0;
        EXPECT_EQ(choose(5,
                         [&](Hwnd d) {
                             hl::scroll(d, select_frame_ids::kFrameBar, s.code, s.pos);
                             shown = get_dlg_item_text(d, select_frame_ids::kFrameEdit);
                             thumb = scroll_control_get_pos(get_dlg_item(d, select_frame_ids::kFrameBar));
                             if (s.code == SB_THUMBTRACK) hl::scroll(d, select_frame_ids::kFrameBar, SB_ENDSCROLL);
                             hl::press(d, select_frame_ids::kFrameOk);
                         }),
                  s.frame);
        EXPECT_EQ(shown, std::to_string(s.frame));
        if (s.code != SB_THUMBTRACK) {
            EXPECT_EQ(thumb, s.frame);
        }
    }

    // Enter takes the number, moves the thumb and keeps the dialog open with what was typed.
    bool open = false;
    int32_t thumb = 0;
    EXPECT_EQ(choose(5,
                     [&](Hwnd d) {
                         hl::type_into(d, select_frame_ids::kFrameEdit, "7");
                         send_message(d, WM_COMMAND, make_command_wparam(IDOK, BN_CLICKED), 0);
                         open = is_window(d);
                         thumb = scroll_control_get_pos(get_dlg_item(d, select_frame_ids::kFrameBar));
                         EXPECT_EQ(get_dlg_item_text(d, select_frame_ids::kFrameEdit), "7");
                         hl::press(d, IDCANCEL);
                     }),
              -1);
    EXPECT_TRUE(open);
    EXPECT_EQ(thumb, 5);

    // After a cancel the next dialog starts at 1; the close box cancels too.
    EXPECT_EQ(choose(5, [](Hwnd d) { hl::close_dialog(d); }), -1);
    EXPECT_EQ(openedWith_, "1");
    formats.frameChoice = 9;
    EXPECT_EQ(choose(5, [](Hwnd d) { hl::press(d, IDCANCEL); }), -1);
    EXPECT_EQ(openedWith_, "5");  // lowered to the count
    EXPECT_EQ(core.areaButtonDown, 0);
}

TEST_F(SelectFrameTest, ARunningSequenceTakesTheFrameItGeneratesWithoutAsking) {
    static int32_t frame = 7;
    hooks.currentFrame = []() -> int32_t { return frame; };
    core.sequenceRunning = 1;
    const size_t before = hl::dialogs_shown().size();
    EXPECT_EQ(choose_file_frame(5), 5);
    EXPECT_EQ(choose_file_frame(8), 8);
    frame = -3;
    EXPECT_EQ(choose_file_frame(8), 1);
    EXPECT_EQ(hl::dialogs_shown().size(), before);
    core.sequenceRunning = 0;
}
