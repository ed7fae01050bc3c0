/*
 * Turns a path into a loaded image: the file is searched for, opened as a stream, recognised by
 * bytes 0..5 and 128..133, and handed to the one reader that fits, which then closes it. The image
 * to replace is freed only once a new one exists, so a failure leaves the caller's picture alone.
 * For files of several frames the choice travels through formats.frameChoice, which the dialog
 * procedure sets and choose_file_frame answers. The path parts in core are rewritten along the
 * way.
 */
#include "formats/image_load.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/dialog_run.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/system_box.h"
#include "core/text.h"
#include "formats/bmp.h"
#include "formats/film_frame.h"
#include "formats/flic.h"
#include "formats/iff.h"
#include "formats/gif.h"
#include "formats/iraw.h"
#include "formats/pcx.h"
#include "formats/state.h"
#include "formats/tiff.h"
#include "formats/targa.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "resources/dialogs_formats.h"

namespace {
using namespace plat;

// The length test comes first so that memcmp stays inside the bytes. The view carries its own
// length, so a mark may contain a zero byte.
bool starts(std::span<const uint8_t> bytes, std::string_view text) {
    return text.size() <= bytes.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
}

// A reader takes the open stream (at the file's start) and the path, and closes the stream.
using Reader = Image* (*)(std::FILE* file, const std::string& path);

// The readers of the formats recognised; null where the format's reader is not in the program,
// which then treats the file as one it does not recognise.
Reader reader_for(ImageFileKind kind) {
    // The lambdas capture nothing, so each converts to a plain Reader pointer and hides the
    // readers' differing parameters. Gif89 lands in the default, but load_image_file answers it
    // before asking here.
    switch (kind) {
        case ImageFileKind::IRaw:
            return [](std::FILE* file, const std::string&) { return read_iraw(file); };
        case ImageFileKind::Bmp:
            return [](std::FILE* file, const std::string&) { return read_bmp(file); };
        case ImageFileKind::Iff:
            return [](std::FILE* file, const std::string& path) { return read_iff(file, path.c_str()); };
        case ImageFileKind::Flic:
            return [](std::FILE* file, const std::string& path) { return read_flic(file, path.c_str()); };
        case ImageFileKind::FilmStrip:
            return [](std::FILE* file, const std::string& path) { return read_film_frame(file, path.c_str()); };
        case ImageFileKind::Gif:
            return [](std::FILE* file, const std::string&) { return read_gif(file); };
        case ImageFileKind::Pcx:
            return [](std::FILE* file, const std::string&) { return read_pcx(file); };
        case ImageFileKind::Targa:
            return [](std::FILE* file, const std::string&) { return read_tga(file); };
        case ImageFileKind::Tiff:
            return [](std::FILE* file, const std::string&) { return read_tiff(file); };
        default:
            return nullptr;
    }
}

bool regular_readable_file(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

std::string in_directory(const std::string& directory, const std::string& fileName) {
    // Either slash counts as a separator: "pics/" and "pics" both give "pics/a.pcx".
    if (directory.empty() || directory.back() == '/' || directory.back() == '\\') return directory + fileName;
    return directory + "/" + fileName;
}

void report_unrecognised(std::span<const uint8_t, 6> first) {
    message_box(18);
    log_printf("Image header = %02X %02X %02X %02X %02X %02X\n", first[0], first[1], first[2], first[3], first[4],
               first[5]);
}

using namespace select_frame_ids;

// Clamped in 64 bits and narrowed afterwards: with 12 frames, 70000 gives 12, where narrowing
// first would make it 4464. The upper bound is at least 1 because std::clamp needs low <= high.
int16_t clamp_frame(int64_t frame) {
    return int16_t(std::clamp<int64_t>(frame, 1, std::max<int16_t>(formats.frameChoiceCount, 1)));
}

void move_thumb(Hwnd dialog) { scroll_control_set_pos(get_dlg_item(dialog, kFrameBar), formats.frameChoice, true); }
}  // namespace

// The first match wins and the tests run from text marks down to single bytes. With the Targa test
// moved up, a PCX file, whose third byte is 1, would be taken for Targa.
ImageFileKind identify_image_file(std::span<const uint8_t, 6> first, std::span<const uint8_t, 6> at128) {
    if (starts(first, "I24")) return ImageFileKind::IRaw;
    if (starts(first, "BM")) return ImageFileKind::Bmp;
    // Must precede the plain "GIF" test, which these files would pass too.
    if (starts(first, "GIF89")) return ImageFileKind::Gif89;
    if (starts(first, "GIF")) return ImageFileKind::Gif;
    if (starts(first, "FORM") || starts(first, "ILBM")) return ImageFileKind::Iff;
    // At 128, "II" or "MM" alone may be pixels of another format (a grey Targa picture): only the
    // whole mark is a header there.
    if (starts(first, "II") || starts(first, "MM") || starts(at128, std::string_view("II*\0", 4)) ||
        starts(at128, std::string_view("MM\0*", 4)))
        return ImageFileKind::Tiff;
    if (starts(first, "PFLM")) return ImageFileKind::FilmStrip;
    // The 16-bit mark 0xAF11 or 0xAF12, stored low byte first behind the four bytes of the file
    // size.
    if (first[5] == 0xAF && (first[4] == 0x11 || first[4] == 0x12)) return ImageFileKind::Flic;
    // 0x0A is also a Targa image id of 10 bytes: PCX needs its version and run-length encoding too.
    const bool pcxVersion = first[1] == 0 || (first[1] >= 2 && first[1] <= 5);
    // 0A 05 01 is PCX; 0A 01 01 fails the version test and goes on to Targa, as a colour-mapped
    // picture with a 10-byte id.
    if (first[0] == 0x0A && pcxVersion && first[2] == 1) return ImageFileKind::Pcx;
    // Targa has no mark at its start, so the image type must do: 1 colour-mapped, 2 true-colour, 9
    // and 10 the same run-length coded.
    if (first[2] == 1 || first[2] == 2 || first[2] == 9 || first[2] == 10) return ImageFileKind::Targa;
    return ImageFileKind::Unknown;
}

// "/a/b.pcx" gives 3, "C:NAME" 2 and "NAME" 0; "pics/" gives 5, its length, and so an empty name.
size_t file_name_start(const std::string& path) {
    const size_t sep = path.find_last_of("/\\");
    if (sep != std::string::npos) return sep + 1;
    // The cast keeps a char above 127 from reaching isalpha as a negative number, which is
    // undefined.
    return path.size() >= 2 && path[1] == ':' && std::isalpha(uint8_t(path[0])) ? 2 : 0;
}

std::FILE* open_regular_file(const char* path) {
    if (!path || !*path) return nullptr;
    // Looked at before it is opened: opening a FIFO waits for a writer, and a device may act on
    // being opened.
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // If the name has become a FIFO since the stat, O_NONBLOCK lets the open return at once and
    // the fstat below turns it away. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // Checked again on what was opened, in case the name was replaced in between.
    const int flags = ::fcntl(fd, F_GETFL);
    // The non-blocking flag served the open only; the stream handed out is an ordinary blocking
    // one.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    // On success the stream owns the descriptor and fclose closes both; on failure it is still
    // ours to close.
    if (!file) ::close(fd);
    return file;
}

std::string find_image_file(const std::string& path) {
    if (regular_readable_file(path)) return path;
    // Reached only when the path itself is no readable regular file. The parts describe the path
    // as given until load_image_file, once it has an image, sets them from the path found.
    split_path(core.apat, core.anam, core.aext, path);
    const std::string fileName = path.substr(file_name_start(path));
    if (fileName.empty()) return path;
    // An empty directory is one not known yet, not the working directory.
    for (const std::string* directory : {&core.projPath, &core.imagePath}) {
        if (directory->empty()) continue;
        const std::string candidate = in_directory(*directory, fileName);
        if (regular_readable_file(candidate)) return candidate;
    }
    return path;
}

Image* load_image_file(Image* replace, const char* given) {
    // A copy of its own, so given may even point into the image freed below. A null becomes the
    // empty path, which opens nothing and ends at the message box.
    const std::string path = find_image_file(given ? given : "");
    log_printf("\nLoading image: \"%s\"\n", path.c_str());
    std::FILE* file = open_regular_file(path.c_str());
    if (!file) {
        message_box(6);
        return replace;
    }
    // Bytes the file does not have stay 0, whatever the previous file held.
    std::array<uint8_t, 6> first{};
    std::array<uint8_t, 6> at128{};
    // A file of 4 or 5 bytes passes and is tested with zeros for the rest.
    if (std::fread(first.data(), 1, first.size(), file) < 4) {
        std::fclose(file);
        show_error_box("Image file too small for I.D.", "Error");
        return replace;
    }
    // Seeking past the end is no error; in a short file the read then gets nothing and at128 stays
    // zero.
    if (std::fseek(file, 128, SEEK_SET) == 0) (void)std::fread(at128.data(), 1, at128.size(), file);
    std::clearerr(file);
    std::rewind(file);

    const ImageFileKind kind = identify_image_file(first, at128);
    Image* image = nullptr;
    if (kind == ImageFileKind::Gif89) {
        std::fclose(file);
        show_note("The '89 version of GIF is not yet supported.", nullptr);
    } else if (const Reader read = reader_for(kind)) {
        // The stream is the reader's from here, on failure too, so no fclose follows.
        image = read(file, path);
    } else {
        std::fclose(file);
        report_unrecognised(first);
    }
    if (!image) return replace;

    free_image(replace);
    image->path = path;
    split_path(core.apat, core.anam, core.aext, path);
    image->name = core.aext.empty() ? core.anam : core.anam + "." + core.aext;
    image->parent = nullptr;
    return image;
}

int16_t choose_file_frame(int16_t count) {
    // Set first, since clamp_frame and the dialog take their upper bound from it.
    formats.frameChoiceCount = std::max<int16_t>(count, 1);
    if (core.sequenceRunning) {
        // Past the end the last frame holds: with 5 frames, a current frame of 9 asks for 10 and
        // gets 5.
        formats.frameChoice = clamp_frame(int64_t(hooks.currentFrame()) + 1);
        return formats.frameChoice;
    }
    if (run_main_dialog("SelFrame", select_frame_dlg_proc) == -1) formats.frameChoice = -1;
    return formats.frameChoice;
}

int64_t select_frame_dlg_proc(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    switch (message) {
        case WM_INITDIALOG:
            // The previous choice is offered again, cut to this file: 8 becomes 5 in a file of 5,
            // and the -1 of a cancel becomes 1.
            formats.frameChoice = clamp_frame(formats.frameChoice);
            set_dlg_item_uint(dialog, kFrameEdit, uint32_t(formats.frameChoice));
            scroll_control_set_range(get_dlg_item(dialog, kFrameBar), 1, std::max<int16_t>(formats.frameChoiceCount, 1),
                                     false);
            move_thumb(dialog);
            return 1;
        case WM_HSCROLL: {
            // Steps may overshoot, as the clamp comes after the switch: a page left from 3 gives
            // -7, then 1.
            int64_t frame = formats.frameChoice;
            switch (scroll_code(wParam)) {
                case SB_LINELEFT: frame -= 1; break;
                case SB_LINERIGHT: frame += 1; break;
                case SB_PAGELEFT: frame -= 10; break;
                case SB_PAGERIGHT: frame += 10; break;
                case SB_THUMBPOSITION: frame = scroll_position(wParam); break;
                default: return 1;  // a thumb being dragged changes nothing until it is let go
            }
            formats.frameChoice = clamp_frame(frame);
            move_thumb(dialog);
            // The field must follow the bar, because the OK button takes its number from the
            // field.
            set_dlg_item_uint(dialog, kFrameEdit, uint32_t(formats.frameChoice));
            return 1;
        }
        case WM_COMMAND:
            switch (command_id(wParam)) {
                case IDOK:  // Enter takes the number and keeps the dialog open
                    formats.frameChoice = clamp_frame(get_dlg_item_uint(dialog, kFrameEdit));
                    move_thumb(dialog);
                    return 1;
                case kFrameOk:
                    // Read afresh, so a number typed without pressing Enter counts as well.
                    formats.frameChoice = clamp_frame(get_dlg_item_uint(dialog, kFrameEdit));
                    end_dialog(dialog, kFrameOk);
                    return 1;
                case IDCANCEL:
                    // clamp_frame cannot give -1, so a cancel is never mistaken for a frame.
                    formats.frameChoice = -1;
                    end_dialog(dialog, IDCANCEL);
                    return 1;
            }
            return 0;
    }
    return 0;
}
