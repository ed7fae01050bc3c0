/*
 * Builds the biased palette tables on the first call, which threads may race to make, and returns
 * that same constant object ever after.
 */
#include "display/chain_lines.h"

#include "display/render.h"

const ChainPalette& default_chain_palette() {
    static const ChainPalette palette = [] {
        uint8_t red[256], green[256], blue[256];
        palette_fill_default(red, green, blue);
        ChainPalette p{};
        for (size_t i = 0; i < 256; ++i) {
            p.red[i] = red[i] - kCarryBias;
            p.green[i] = green[i] - kCarryBias;
            p.blue[i] = blue[i] - kCarryBias;
        }
        // Three channels sum to at most 3 * 255 = 765; this reads p.red, so it must follow the
        // loop above.
        for (size_t sum = 0; sum < 766; ++sum) p.grey[sum] = p.red[greyIndexBySum[sum]];
        return p;
    }();
    return palette;
}
