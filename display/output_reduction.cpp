/*
 * Turns four-byte pixels into packed colour rows or palette indices, spreading the rounding error
 * of reduced colours over neighbouring pixels. The palette is settled first, then one of two
 * runners goes through the rows: run_chain_blocks for the default and grey palettes that need an
 * error chain, run_scan_lines for everything else. Colours chosen from the image take their error
 * rows from Rows, while the block chains keep biased rows of their own.
 */
#include "display/output_reduction.h"

#include <algorithm>
#include <cstring>

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "display/palette_select.h"
#include "display/chain_blocks.h"
#include "display/chain_lines.h"
#include "display/render.h"
#include "display/render_tables.h"
#include "display/scan_lines.h"

namespace {

// The title goes to the progress display; colors is read only when a grey palette is filled.
struct FormInfo {
    int16_t colors;
    const char* title;
};
constexpr FormInfo kForms[kOutputForms] = {{0, "- Conversion -"}, {256, "Color Render"}, {256, "Gray Render"},
                                           {16, "Color Render"},  {16, "Gray Render"},  {2, "B & W Render"}};

inline int32_t diffuse(int32_t v, int32_t row, int32_t carry) { return clamp_to_byte(v + (row + carry) / 2); }

// One error per column for each channel. Entry x holds the previous row's error until the current
// row passes x, then the current row's, so a single row of storage serves the whole image.
struct Rows {
    int16_t* r = nullptr;
    int16_t* g = nullptr;
    int16_t* b = nullptr;
    void free() {
        r = static_cast<int16_t*>(mem_free_numbered(r));
        g = static_cast<int16_t*>(mem_free_numbered(g));
        b = static_cast<int16_t*>(mem_free_numbered(b));
    }
};

// One row of forms 1 and 3 with chosen colours: three channels diffused, the index chosen by `pick`.
template <bool Right, typename Pick>
void colour_row(const uint8_t* src, uint8_t* out, int32_t width, Rows& rows, const uint8_t* red, const uint8_t* green,
                const uint8_t* blue, Pick pick) {
    // The carries start at zero on each row, so no error crosses from the end of one row to the
    // start of the next.
    int32_t cr = 0, cg = 0, cb = 0;
    for (int32_t i = 0; i < width; ++i) {
        // Right false walks from the last column to the first, but x stays the true column, so
        // pixels, errors and output still line up.
        const int32_t x = Right ? i : width - 1 - i;
        const uint8_t* p = src + int64_t(x) * 4;
        const int32_t r = diffuse(p[0], rows.r[x], cr);
        const int32_t g = diffuse(p[1], rows.g[x], cg);
        const int32_t b = diffuse(p[2], rows.b[x], cb);
        const int32_t index = pick(r, g, b);
        // The error is what was wanted less what the palette gave: 130 against an entry of 120
        // leaves 10. It is kept twice, as the carry for the next pixel and in the row for the
        // pixel below, and diffuse gives each of them half.
        rows.r[x] = int16_t(cr = r - red[index]);
        rows.g[x] = int16_t(cg = g - green[index]);
        rows.b[x] = int16_t(cb = b - blue[index]);
        out[x] = uint8_t(index);
    }
}

int32_t chosen(int32_t r, int32_t g, int32_t b) { return palette_nearest_index(r, g, b); }

}  // namespace

// On any failure the work rows and the output block are both released before null is returned, so
// the caller owns something only when the answer is not null. Form 0 leaves red, green and blue
// untouched.
uint8_t* reduce_image_for_output(Image* image, uint8_t* red, uint8_t* green, uint8_t* blue, int16_t form,
                                 int16_t chooseColors) {
    if (!image || !image->pixels || form < 0 || form >= kOutputForms) return nullptr;
    // Has to come before form is used for the block size, the palette and the title: grey scale
    // turns 1 into 2 and 3 into 4, and from here on the request is an ordinary grey form.
    if (chooseColors == 1 && (form == 1 || form == 3)) ++form;
    const bool chosenColours = (form == 1 || form == 3) && chooseColors != 0 && chooseColors != 1;
    const int32_t width = image->width;
    const int32_t height = image->height;
    // Rounds three bytes a pixel up to a multiple of 4: width 5 gives (15 + 3) / 4 * 4 = 16.
    const int64_t rowBytes = (int64_t(width) * 3 + 3) / 4 * 4;

    Rows rows;
    rows.r = static_cast<int16_t*>(mem_alloc_numbered(2 * int64_t(width), 12044));
    rows.g = static_cast<int16_t*>(mem_alloc_numbered(2 * int64_t(width), 12045));
    rows.b = static_cast<int16_t*>(mem_alloc_numbered(2 * int64_t(width), 12046));
    uint8_t* out = static_cast<uint8_t*>(form == 0 ? mem_alloc_numbered(rowBytes * height, 12047)
                                                   : mem_alloc_numbered((int64_t(width) + 4) * height, 12048));
    if (!rows.r || !rows.g || !rows.b || !out) {
        show_note("Not enough memory to render", nullptr);
        rows.free();
        mem_free_numbered(out);
        return nullptr;
    }

    // The palette must be complete before the first row, since each pixel's error is measured
    // against its entries.
    if (chosenColours) {
        const int32_t n = form == 1 ? 256 : 16;
        // Entries past the chosen count are black: nothing chose them and no pixel uses them.
        SelectedPalette selection;
        if (palette_select_from_image(image, &selection, n, 0) != 0) {
            rows.free();
            mem_free_numbered(out);
            return nullptr;
        }
        // Only n entries are copied, so in form 3 the caller's entries from 16 on keep what they
        // held.
        std::memcpy(red, selection.red, size_t(n));
        std::memcpy(green, selection.green, size_t(n));
        std::memcpy(blue, selection.blue, size_t(n));
    } else if (form == 1) {
        palette_fill_default(red, green, blue);
    } else if (form == 3) {
        for (int i = 0; i < 16; ++i) {
            red[i] = palette16[size_t(i)].r;
            green[i] = palette16[size_t(i)].g;
            blue[i] = palette16[size_t(i)].b;
        }
    } else if (form == 2 || form == 4 || form == 5) {
        // The step spreads the greys evenly so that the last entry is 255: 255 * 1, 15 * 17 and 1
        // * 255.
        const int32_t step = form == 2 ? 1 : form == 4 ? 17 : 255;
        for (int i = 0; i < kForms[form].colors; ++i) red[i] = green[i] = blue[i] = uint8_t(i * step);
    }

    progress_begin(kForms[form].title, height, 10);
    // The top row has no row above it, so it must find zero errors here.
    std::fill_n(rows.r, width, int16_t(0));
    std::fill_n(rows.g, width, int16_t(0));
    std::fill_n(rows.b, width, int16_t(0));
    const uint8_t* pixels = image->pixels;
    // Forms 0 and 2 have no error chain; the others run serpentine, each row needing all of the last.
    ScanLines lines;
    lines.lines = height;
    lines.width = width;
    lines.order = form == 0 || form == 2 ? LineOrder::Independent : LineOrder::Serial;
    lines.before = [&](int32_t y, int32_t done) {
        if (y % 8 == 0) progress_update(done);
    };
    // The default palettes' chains keep their error rows biased as their carries, in the sets
    // of ChainRowSets.
    const int32_t chained = chosenColours ? 0 : form == 1 || form == 3 ? 3 : form == 4 || form == 5 ? 1 : 0;
    const size_t stride = size_t(chain_stride(width));
    // kCarryBias stands for an error of zero in these unsigned rows, so they start filled with it
    // rather than with 0. When chained is 0 the vector is empty.
    ChainVector<uint16_t> biasedRows(size_t(kChainRowSets) * size_t(chained) * stride, uint16_t(kCarryBias));
    const ChainRowSets rowSets{biasedRows.data(), chained, int32_t(stride)};
    // Index rows lie width bytes apart with no padding between them; only form 0 uses the padded
    // rowBytes.
    auto out_of = [&](int32_t y) { return out + int64_t(y) * (form == 0 ? rowBytes : width); };
    lines.part = [&](int32_t y) {
        const uint8_t* src = pixels + int64_t(y) * width * 4;
        // Even rows run left to right and odd rows right to left, so the error is not always
        // pushed to the same side.
        const bool right = (y & 1) == 0;
        uint8_t* o = out_of(y);
        switch (form) {
        case 0:
            for (int32_t x = 0; x < width; ++x, o += 3) {
                // Source pixels are red, green, blue and a fourth byte that is skipped; the output
                // wants blue first, hence the crossed offsets.
                o[0] = src[x * 4 + 2];
                o[1] = src[x * 4 + 1];
                o[2] = src[x * 4];
            }
            break;
        case 1:
        case 3: {
            // The chosen palette's colours (the default palettes' run in blocks below).
            auto pick = [](int32_t r, int32_t g, int32_t b) { return chosen(r, g, b); };
            right ? colour_row<true>(src, o, width, rows, red, green, blue, pick)
                  : colour_row<false>(src, o, width, rows, red, green, blue, pick);
            break;
        }
        case 2:
            // The grey value serves directly as the index, because the palette of form 2 has entry
            // i equal to i.
            luma_of_row(src, 0, width, o);
            break;
        }
    };
    // The default palettes' chains, in blocks of columns on threads of their own.
    const std::function<void(int32_t)> tell = [&](int32_t y) { lines.before(y, y); };
    const int32_t blocks = chain_blocks_for(height, width);
    auto pixels_of = [&](int32_t y) { return LinePixels{pixels + int64_t(y) * width * 4, nullptr, false}; };
    auto after = [](int32_t, int32_t, int32_t) {};
    ChainVector<uint8_t> greys(form == 4 || form == 5 ? 2 * stride : 0);
    ChainVector<int16_t> greyBase(greys.size());
    ChainVector<uint16_t> greyBelow(greys.size());
    auto fetch = [&](int32_t y, int32_t x0, int32_t x1, uint8_t* grey) {
        luma_of_row(pixels + int64_t(y) * width * 4, x0, x1, grey);
    };
    const ColourCarries none{kCarryBias, kCarryBias, kCarryBias};
    // Just one runner handles the rows. lines.part therefore sees only forms 0 and 2 and the
    // chosen colours; it has no case for 4 and 5, which reach the grey chain below.
    if (chained == 3 && form == 1)
        run_chain_blocks(colour_lines<false>(pixels_of, out_of, after, rowSets, width, 0), height, width, blocks, none, tell);
    else if (chained == 3)
        run_chain_blocks(colour_lines<true>(pixels_of, out_of, after, rowSets, width, 0), height, width, blocks, none, tell);
    else if (chained == 1)
        run_chain_blocks(grey_lines(form == 5 ? monoChain : grey16Chain, fetch, out_of, after, rowSets, greys.data(),
                                    greyBase.data(), greyBelow.data(), width, 0),
                         height, width, blocks, uintptr_t(kCarryBias), tell);
    else
        run_scan_lines(lines);
    progress_end();
    if (chosenColours && form == 1) palette_free_tables();
    rows.free();
    return out;
}
