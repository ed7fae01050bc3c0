// Load Image and Save Image as through their dialogs, saving through a temporary file, the
// writer of each output type, the names of sequence frames and the byte order of files.
#include <bit>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../app/app_fixture.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/text.h"
#include "effects/state.h"
#include "formats/byte_order.h"
#include "formats/file_commands.h"
#include "formats/state.h"
#include "platform/common_dialogs.h"
#include "resources/command_ids.h"

using namespace plat;
namespace hl = plat::headless;
namespace fs = std::filesystem;

namespace {

// Builds a small picture file in memory: a four-byte tag, width and height as 32-bit values with
// the lowest byte first, then three bytes of 0x40 for each pixel. iraw(5, 3) gives 4 + 8 + 45 = 57
// bytes.
std::string iraw(uint32_t width, uint32_t height) {
    std::string bytes = "I24";
    // The zero byte is added by itself because assigning the literal stops at its terminator, and
    // without it the tag would be three bytes long.
    bytes += '\0';
    for (uint32_t v : {width, height})
        for (int i = 0; i < 4; ++i) bytes += char((v >> (8 * i)) & 0xFF);
    bytes += std::string(size_t(width) * height * 3, '\x40');
    return bytes;
}

// The files in a folder, by name.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // A directory iterator promises no order, so sorting is what lets the tests compare whole
    // listings.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Runs the commands against the headless platform. Input files go into dir_ and saves into out_,
// so a listing of out_ shows exactly what a save left there, stray temporary files included.
class FileCommandsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
        // Each message is closed with OK however many a test raises; told_since finds them
        // afterwards in the record of shown dialogs.
        hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); }, hl::kAlways);
        hl::respond_to_dialog("MessRC2", [](Hwnd d) { hl::press(d, IDOK); }, hl::kAlways);  // with a file name
        hl::respond_to_message_box(IDOK, hl::kAlways);
        out_ = dir_ / "out";
        fs::create_directories(out_);
    }
    void TearDown() override {
        // Tests that never call picture() pass null here. The image goes before the base class
        // takes down what its SetUp built.
        image_ = free_image(image_);
        AppFixture::TearDown();
    }

    // A modified picture larger than a stream buffer, unlocked as the program keeps images.
    Image* picture() {
        // The fixture holds one image and frees that one, so a test calls this once at most.
        image_ = alloc_image(64, 64, "test");
        unlock_image(image_);
        // Set so that a save that succeeds, which clears the flag, can be told from one that fails
        // and leaves it.
        image_->modified = 1;
        return image_;
    }
    // The text of the last dialog shown since the count was taken, or an empty string if there was
    // none. A message box carries its own text; for other dialogs the heading kept in core is
    // used, such as "Message 018". Take the count just before the call under test.
    std::string told_since(size_t since) const {
        const auto& shown = hl::dialogs_shown();
        if (shown.size() == since) return "";
        return shown.back().kind == "message box" ? shown.back().text : core.messageHeading;
    }

    fs::path out_;
    Image* image_ = nullptr;
};

TEST_F(FileCommandsTest, LoadImageProposesTheLastFileAndShowsTheOneChosen) {
    const std::string first = make_file("first.raw", iraw(5, 3));
    std::vector<FileDialogRequest> asked;
    hl::respond_to_file_dialog([&](const FileDialogRequest& r) {
        asked.push_back(r);
        return FileDialogAnswer{true, {first}, 1};
    });
    // The hook's lambda captures nothing, so its counter has to be static, and it is set to zero
    // again in case the test runs more than once in a process.
    static int refreshed = 0;
    refreshed = 0;
    hooks.refreshOperationControls = []() -> int16_t { return int16_t(++refreshed); };
    core.currentOp = 3163;  // Enlarge shows sizes relative to the new image
    // Starts at a folder other than the one holding the chosen file, so that the change to dir_
    // checked below is visible.
    core.imagePath = out_.string();
    EXPECT_EQ(load_image_cmd(), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Load Image");
    EXPECT_FALSE(asked[0].save);
    EXPECT_EQ(asked[0].initialDir, out_.string());
    ASSERT_EQ(core.imageCount, 1);
    EXPECT_EQ(core.theimgs[0]->path, first);
    EXPECT_EQ(effects.resizeOldWidth, 5);
    EXPECT_EQ(effects.resizeOldHeight, 3);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(core.imagePath, dir_.string());

    // The next dialog proposes the file chosen last; a cancel loads nothing.
    hl::respond_to_file_dialog([&](const FileDialogRequest& r) {
        asked.push_back(r);
        return FileDialogAnswer{};
    });
    // The answer tells a cancelled dialog (1) from an accepted one (0). It does not tell whether
    // an image was loaded: the unreadable file below also gives 0.
    EXPECT_EQ(load_image_cmd(), 1);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].fileName, first);
    EXPECT_EQ(core.imageCount, 1);

    // A file that cannot be read leaves the list as it was; the command itself went through.
    hl::respond_to_file_dialog(make_file("bad.raw", "nothing"));
    const size_t before = hl::dialogs_shown().size();
    EXPECT_EQ(load_image_cmd(), 0);
    EXPECT_EQ(told_since(before), "Message 018");
    EXPECT_EQ(core.imageCount, 1);
}

TEST_F(FileCommandsTest, SaveImageAsProposesTheOutputNameAndWritesTheChosenFile) {
    const std::string loaded = make_file("loaded.raw", iraw(2, 2));
    hl::respond_to_file_dialog(loaded);
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kLoadImage));
    ASSERT_EQ(core.imageCount, 1);
    Image* image = core.theimgs[0];
    image->modified = 1;

    // The proposal is joined from these three as folder, name, dot and extension. After the save
    // the chosen path is split back into them, so "chosen.bmp" leaves "chosen" and "bmp" in the
    // case it was typed.
    core.opat = out_.string();
    core.onam = "result";
    core.oext = "BMP";
    formats.saveType = 0;
    const std::string chosen = (out_ / "chosen.bmp").string();
    std::string proposed;
    hl::respond_to_file_dialog([&](const FileDialogRequest& r) {
        proposed = r.fileName;
        EXPECT_TRUE(r.save);
        return FileDialogAnswer{true, {chosen}, 1};
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, cmd::kSaveImageAs));
    EXPECT_EQ(proposed, (out_ / "result.BMP").string());  // not the image's own path
    EXPECT_TRUE(fs::is_regular_file(chosen));
    EXPECT_EQ(image->modified, 0);
    EXPECT_EQ(image->path, chosen);
    EXPECT_EQ(core.onam, "chosen");  // the dialog's choice is the next proposal
    EXPECT_EQ(core.oext, "bmp");
    EXPECT_EQ(names_in(out_), std::vector<std::string>{"chosen.bmp"});

    // A cancel writes nothing.
    hl::cancel_file_dialog();
    image->modified = 1;
    // A cancelled save answers 0, unlike a cancelled load, so only the flag and the folder listing
    // show that nothing was written.
    EXPECT_EQ(save_image_cmd(image), 0);
    EXPECT_EQ(image->modified, 1);
    EXPECT_EQ(names_in(out_), std::vector<std::string>{"chosen.bmp"});
}

TEST_F(FileCommandsTest, ASaveReplacesTheOldFileOnlyWhenComplete) {
    Image* image = picture();
    formats.saveType = 0;
    const fs::path target = out_ / "kept.bmp";
    const std::string old = "the previous file";
    make_file("out/kept.bmp", old);
    // 0640 differs from the 0644 a new file gets under the common umask of 022, so the later check
    // notices if the old permissions are not carried over.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    // A disk that fills up under the writer: the old file stays whole and nothing is left behind.
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit drops, to 100 bytes; keeping the hard limit lets the process raise it
    // again without privileges. Even at one byte a pixel, 64 x 64 needs 4096 bytes, so the write
    // must fail.
    const struct rlimit small {
        100, limit.rlim_max
    };
    // By default SIGXFSZ ends the process. Ignored, it turns the write past the limit into an
    // ordinary error the writer can report. It is ignored before the limit drops and restored only
    // after the limit is back, as the limit holds for the whole process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const size_t before = hl::dialogs_shown().size();
    EXPECT_EQ(save_image_as_type(image, target.c_str()), 1);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(told_since(before), "");
    EXPECT_EQ(read_file(target.string()), old);
    EXPECT_EQ(names_in(out_), std::vector<std::string>{"kept.bmp"});
    EXPECT_EQ(image->modified, 1);
    EXPECT_EQ(image->path, "");

    // Written whole: the new file in its place, with the old one's permissions.
    EXPECT_EQ(save_image_as_type(image, target.c_str()), 0);
    EXPECT_EQ(read_file(target.string()).substr(0, 2), "BM");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names_in(out_), std::vector<std::string>{"kept.bmp"});
    EXPECT_EQ(image->modified, 0);
    EXPECT_EQ(image->path, target.string());

    // A link stays a link: the file it names is replaced.
    fs::create_symlink(target, out_ / "link.bmp");
    // With the old text back in the target, the "BM" read below can only come from the save
    // through the link.
    make_file("out/kept.bmp", old);
    EXPECT_EQ(save_image_as_type(image, (out_ / "link.bmp").c_str()), 0);
    EXPECT_TRUE(fs::is_symlink(out_ / "link.bmp"));
    EXPECT_EQ(read_file(target.string()).substr(0, 2), "BM");

    // A folder in the way, or no folder to write in: refused, the folder untouched.
    fs::create_directories(out_ / "folder.bmp");
    // The file inside makes a replaced or emptied folder show up in the listing.
    make_file("out/folder.bmp/inside", "x");
    for (const fs::path& path : {out_ / "folder.bmp", out_ / "missing" / "new.bmp"}) {
        SCOPED_TRACE(path.string());
        const size_t shown = hl::dialogs_shown().size();
        EXPECT_EQ(save_image_as_type(image, path.c_str()), 1);
        EXPECT_NE(told_since(shown), "");
    }
    EXPECT_EQ(names_in(out_ / "folder.bmp"), std::vector<std::string>{"inside"});
    // The full listing also shows that neither refusal left a temporary file and that the folder
    // "missing" was not created.
    EXPECT_EQ(names_in(out_), (std::vector<std::string>{"folder.bmp", "kept.bmp", "link.bmp"}));
}

TEST_F(FileCommandsTest, EachOutputTypeGoesToItsWriter) {
    Image* image = picture();
    struct Case {
        int16_t saveType;
        int16_t answer;
        const char* told;  // "" for nothing
    };
    // Types 0 to 5 and 13 write a file; 15 and 16 are refused with a message, 18 and -1 without
    // one.
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, ""},
        {2, 0, ""},
        {3, 0, ""},
        {4, 0, ""},
        {5, 0, ""},
        {13, 0, ""},
        {15, 1, "Message 057"},  // AVI outside a sequence run
        {16, 1, "Message 057"},
        {18, 1, ""},
        {-1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveType);
        formats.saveType = c.saveType;
        image->modified = 1;
        // The path has no extension, so the type number alone picks the writer. Each case has its
        // own file, so the existence check cannot be met by an earlier case.
        const fs::path path = out_ / ("type" + std::to_string(c.saveType));
        const size_t before = hl::dialogs_shown().size();
        EXPECT_EQ(save_image_as_type(image, path.c_str()), c.answer);
        EXPECT_EQ(told_since(before), c.told);
        EXPECT_EQ(fs::exists(path), c.answer == 0);
        EXPECT_EQ(image->modified, c.answer == 0 ? 0 : 1);
    }

    // While a sequence runs, its own output type counts.
    static int16_t sequenceType = 0;
    hooks.sequenceOutputType = []() -> int16_t { return sequenceType; };
    core.sequenceRunning = 1;
    formats.saveType = 4;
    EXPECT_EQ(save_image_as_type(image, (out_ / "during.bmp").c_str()), 0);
    static int16_t aviBits = 0;
    // Stands in for the AVI writer: it notes the bit depth it is handed and answers 0 for success.
    hooks.seqAviWriteFrame = [](Image*, const char*, int16_t bits) -> int16_t { return aviBits = bits, 0; };
    // Type 16 was refused above outside a sequence. Now it reaches the writer hook with 24 bits,
    // although formats.saveType still says 4.
    sequenceType = 16;
    EXPECT_EQ(save_image_as_type(image, (out_ / "anim.avi").c_str()), 0);
    EXPECT_EQ(aviBits, 24);
    core.sequenceRunning = 0;
}

TEST(SequenceFrameNames, TheNumberFollowsTheFileNameNeverAFolder) {
    static int16_t type = 0;
    hooks.sequenceOutputType = []() -> int16_t { return type; };
    struct Case {
        const char* opat;
        const char* onam;
        const char* oext;
        int32_t frame;
        int16_t type;
        const char* path;
    };
    // Frames count from 0 and names from 1, with at least four digits: frame 0 gives 0001, frame
    // 9999 gives 10000. The name loses its own extension and keeps four characters, not bytes, so
    // "frames.bmp" becomes "fram" and four two-byte letters stay whole. A separator is added
    // unless the folder is empty or already ends in a slash or backslash, and a dot unless the
    // extension brings one.
    const Case cases[] = {
        {"/out", "frames.bmp", "TGA", 0, 13, "/out/fram0001.TGA"},
        {"/out", "AB", "BMP", 1, 0, "/out/AB0002.BMP"},
        {"/out", "", "BMP", 0, 0, "/out/0001.BMP"},
        {"/out", "AB", "BMP", 9999, 0, "/out/AB10000.BMP"},
        {"/out", "pic.01", "BMP", 0, 0, "/out/pic0001.BMP"},
        {"/home/me/my.pics", "frames", "BMP", 0, 0, "/home/me/my.pics/fram0001.BMP"},
        {"/a.b/", "x", "BMP", 4, 0, "/a.b/x0005.BMP"},
        {"C:\\OUT\\", "frames", "TGA", 0, 13, "C:\\OUT\\fram0001.TGA"},
        {"", "frames", "BMP", 0, 0, "fram0001.BMP"},
        {"/out", "x", ".tga", 0, 17, "/out/x0001.tga"},
        {"/out", "x", "", 0, 17, "/out/x0001."},
        {"/out", "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F" "x", "BMP", 0, 0, "/out/\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F" "0001.BMP"},
        // One animation file takes every frame.
        {"/out", "anim", "FLC", 3, 12, "/out/anim.FLC"},
        {"/out", "anim.x", "AVI", 3, 15, "/out/anim.AVI"},
        {"/out", "anim", "AVI", 3, 16, "/out/anim.AVI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        core.opat = c.opat;
        core.onam = c.onam;
        core.oext = c.oext;
        type = c.type;
        EXPECT_EQ(sequence_frame_path(c.frame), c.path);
    }
    // A plain TEST has no fixture to undo its settings, so the state is reset by hand.
    app_state_reset();
}

TEST_F(FileCommandsTest, ASequenceFrameIsSavedUnderItsNumberedName) {
    Image* image = picture();
    hooks.sequenceOutputType = []() -> int16_t { return 0; };
    hooks.currentFrame = []() -> int32_t { return 6; };
    core.sequenceRunning = 1;
    // The dot in the folder's name would mislead code that looked for the extension in the whole
    // path.
    core.opat = (dir_ / "my.frames").string();
    fs::create_directories(core.opat);
    core.onam = "shot";
    core.oext = "BMP";
    EXPECT_EQ(save_sequence_frame(image), 0);
    EXPECT_EQ(names_in(core.opat), std::vector<std::string>{"shot0007.BMP"});
    // A folder that does not exist makes the save fail.
    core.opat = (dir_ / "missing").string();
    EXPECT_EQ(save_sequence_frame(image), 1);
    core.sequenceRunning = 0;
}

TEST(ByteOrder, OnlyAFileOfTheOtherOrderIsSwapped) {
    detect_host_byte_order();
    EXPECT_EQ(formats.hostByteOrder, std::endian::native == std::endian::little ? 0 : 1);
    struct Case {
        int16_t host, file;
        uint16_t v16;
        uint32_t v32;
    };
    // Values change only when one side is little-endian (0) and the other is not. The last case
    // has unequal numbers, 1 and 7, yet both mean big-endian, so comparing the two fields directly
    // would swap wrongly.
    const Case cases[] = {
        {0, 0, 0x1234, 0x12345678u},
        {0, 1, 0x3412, 0x78563412u},
        {1, 0, 0x3412, 0x78563412u},
        {1, 7, 0x1234, 0x12345678u},  // any non-zero order is big-endian
    };
    for (const Case& c : cases) {
        // Host and file order as one number, so host 1 with file 7 is traced as 17.
        SCOPED_TRACE(c.host * 10 + c.file);
        formats.hostByteOrder = c.host;
        formats.fileByteOrder = c.file;
        EXPECT_EQ(swap16_for_file(0x1234), c.v16);
        EXPECT_EQ(swap32_for_file(0x12345678u), c.v32);
    }
    // Puts the whole state back to its defaults, as the cases overwrote the detected host order
    // too.
    formats = FormatsState{};
}
