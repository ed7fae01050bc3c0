/*
 * Carries the load and save commands and the saving of sequence frames down to one writer per
 * output type. Every save ends in save_image_as_type, which takes the type number from the
 * sequence hooks or formats.saveType and looks it up in kOutputTypes. Whole-file types then go
 * through a temporary file that replaces the target once complete, while the FLIC and AVI types
 * are written straight to the given path. set_output_type changes core.oext along with the type
 * where a default extension exists, and both the save dialog and the sequence file names use that
 * extension.
 */
#include "formats/file_commands.h"

#include <cstdlib>
#include <cstdio>
#include <iterator>
#include <unistd.h>

#include "core/file_dialog.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text.h"
#include "display/image_list.h"
#include "formats/bmp.h"
#include "formats/gif.h"
#include "formats/iff.h"
#include "formats/file_write.h"
#include "formats/flic.h"
#include "formats/image_load.h"
#include "formats/pcx.h"
#include "formats/state.h"
#include "formats/targa.h"
#include "formats/tiff.h"
#include "resources/command_ids.h"

namespace {
constexpr const char* kImageFilter = "All Images (*.*)|*.*";
constexpr int16_t kEnlarge = int16_t(cmd::kOpEnlarge);
constexpr int16_t kReduce = int16_t(cmd::kOpReduce);
constexpr int16_t kFlicType = 12;

using Writer = int16_t (*)(Image* image, const char* path, int16_t variant);

// AVI frames go into the sequence's open animation; outside a run there is none.
int16_t write_avi_frame(Image* image, const char* path, int16_t bits) {
    // The 1 returned after the message keeps save_image_as_type from marking the image as saved.
    if (!core.sequenceRunning) {
        message_box_file(57, 0, path);
        return 1;
    }
    return hooks.seqAviWriteFrame(image, path, bits);
}

// The frame number is the sequence's 32-bit one, not the 16-bit variant.
int16_t write_flic_type(Image* image, const char* path, int16_t) {
    return write_flic_frame(image, path, hooks.currentFrame(), hooks.totalFrames());
}

// GIF has no variant.
int16_t write_gif_type(Image* image, const char* path, int16_t) { return write_gif(image, path); }

// Output type t is named by string resource 801 + t.
struct OutputType {
    Writer write;
    int16_t variant;
    bool wholeFile;  // written afresh each time; FLIC and AVI writers add to the file they find
};

// The type number is the index, so the order is fixed: kFlicType is 12, and sequence_frame_path
// tests for 15 and 16, the two AVI rows.
const OutputType kOutputTypes[kOutputTypeCount] = {
    {write_bmp, 24, true},  // 801
    {write_bmp, 8, true},  // 802
    {write_bmp, 4, true},  // 803
    {write_bmp, 1, true},  // 804
    {write_tiff, 0, true},  // 805
    {write_tiff, 1, true},  // 806
    {write_iff, 0, true},  // 807
    {write_gif_type, 0, true},  // 808
    {write_pcx, 24, true},  // 809
    {write_pcx, 8, true},  // 810
    {write_pcx, 4, true},  // 811
    {write_pcx, 1, true},  // 812
    {write_flic_type, 0, false},  // 813
    {write_tga, 1, true},  // 814
    {write_iff, 1, true},  // 815
    {write_avi_frame, 8, false},  // 816
    {write_avi_frame, 24, false},  // 817
    {write_tga, 0, true},  // 818
};

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The byte length of the first n characters of UTF-8 text, so a cut never splits a character.
size_t utf8_prefix(const std::string& text, size_t from, size_t n) {
    // Each round steps over one lead byte and then its continuation bytes (10xxxxxx). With n = 4
    // the text "abécd" gives 5: a, b, two bytes for é, and c.
    size_t at = from;
    for (size_t chars = 0; at < text.size() && chars < n; ++chars)
        do ++at;
        while (at < text.size() && (uint8_t(text[at]) & 0xC0) == 0x80);
    return at - from;
}

// The writer writes a temporary file, which replaces the file at path only once complete.
int16_t write_whole_file(const OutputType& type, Image* image, const std::string& path) {
    const SaveBeside file(path);
    if (!file.made()) {
        log_printf("No temporary file could be made beside \"%s\"\n", file.target.c_str());
        message_box(37);
        return 1;
    }
    // The temporary file has to be dropped here when the writer fails, whereas a failed put() has
    // already removed it.
    if (type.write(image, file.temporary.c_str(), type.variant) != 0) {
        file.drop();
        return 1;
    }
    if (!file.put()) {
        log_printf("Could not put the saved file in place of \"%s\"\n", file.target.c_str());
        message_box(26);
        return 1;
    }
    return 0;
}
}  // namespace

void set_output_type(int16_t type) {
    if (type < 0 || type >= kOutputTypeCount) return;
    formats.saveType = type;
    // Types 15 to 17 lie past the end of the extension list, so oext keeps what it held before.
    if (type < int16_t(std::size(outputExtensions))) core.oext = outputExtensions[type];
}

int16_t load_image_cmd() {
    std::string path;
    if (run_file_dialog(path, core.imagePath, formats.loadName, formats.loadExtension, "Load Image", kImageFilter, 0) !=
        0)
        return 1;
    Image* image = load_image_file(nullptr, path.c_str());
    if (!image) return 0;
    // Until the list accepts the image it still belongs to this function, so a refusal frees it
    // here.
    if (image_list_add_and_show(image) != 0) {
        free_image(image);
        return 0;
    }
    hooks.setResizeReference(image->width, image->height);
    if (core.currentOp == kEnlarge || core.currentOp == kReduce) hooks.refreshOperationControls();
    return 0;
}

int16_t save_image_cmd(Image* image) {
    std::string path;
    if (run_file_dialog(path, core.opat, core.onam, core.oext, "Save Image", kImageFilter, 0) == 0)
        save_image_as_type(image, path.c_str());
    return 0;
}

int16_t save_image_as_type(Image* image, const char* path) {
    // The range check below covers the sequence's type as well, which does not pass through
    // set_output_type.
    const int16_t typeIndex = core.sequenceRunning ? hooks.sequenceOutputType() : formats.saveType;
    if (typeIndex < 0 || typeIndex >= kOutputTypeCount || !image || !path || !*path) return 1;
    const OutputType& type = kOutputTypes[typeIndex];
    int16_t result = 0;
    if (type.wholeFile) {
        result = write_whole_file(type, image, path);
    } else {
        // The FLIC entry discards this argument and fetches the full frame number itself, so the
        // narrowing to 16 bits does not affect which frame is written.
        const int16_t variant = typeIndex == kFlicType ? int16_t(hooks.currentFrame()) : type.variant;
        result = type.write(image, path, variant);
    }
    // After a failure the image keeps both its modified flag and its old path.
    if (result == 0) {
        image->modified = 0;
        image->path = path;
    }
    return result;
}

// With opat "out", onam "picture.x", oext "TGA" and frame 11, the path goes from out/picture.x to
// out/picture, out/pict, out/pict0012 and finally out/pict0012.TGA.
std::string sequence_frame_path(int32_t frame) {
    const int16_t type = hooks.sequenceOutputType();
    // These types collect all frames in one file, so the name must not change from frame to frame.
    if (type == kFlicType || type == 15 || type == 16) return build_path(core.opat, core.onam, core.oext);
    std::string path = core.opat;
    if (!path.empty() && !is_separator(path.back())) path += '/';
    path += core.onam;
    // Only the file's own name is cut: a '.' in a folder's name stays.
    const size_t start = file_name_start(path);
    const size_t dot = path.find('.', start);
    if (dot != std::string::npos) path.resize(dot);
    path.resize(start + utf8_prefix(path, start, 4));
    char number[24];
    // The frame is widened before 1 is added, so the largest 32-bit number cannot overflow. Past
    // 9999 the number simply grows longer.
    std::snprintf(number, sizeof number, "%04lld", static_cast<long long>(frame) + 1);
    path += number;
    if (core.oext.empty() || core.oext.front() != '.') path += '.';
    path += core.oext;
    return path;
}

int16_t save_sequence_frame(Image* image) {
    return save_image_as_type(image, sequence_frame_path(hooks.currentFrame()).c_str()) != 0 ? 1 : 0;
}
