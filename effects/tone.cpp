/*
 * Turns settings into three 256-entry tables, one for each colour channel, that give the new value
 * for each old one. A set-up first rules out settings that change nothing, then makes sure the
 * tables exist, and only then writes them. The tables sit in the shared effects state, so each
 * successful fill replaces the one before. Contrast, Brightness and Gamma give all channels the
 * same curve; the others work channel by channel.
 */
#include "effects/tone.h"

#include <algorithm>

#include "core/messages.h"
#include "core/state.h"
#include "core/text.h"
#include "effects/level_tables.h"
#include "effects/state.h"

// Both ends are 0, so black and white stay put. Values 1 to 20 have positive entries and 24 to 254
// negative ones, so the darkest tones move the opposite way to the rest.
const std::array<int8_t, 256> gammaBend = {
    0,   1,   2,   3,   4,   5,   6,   8,   10,  9,   8,   7,   6,   5,   4,   4,    //
    3,   2,   2,   2,   1,   0,   0,   0,   -1,  -2,  -3,  -4,  -4,  -5,  -6,  -6,   //
    -7,  -8,  -8,  -9,  -9,  -10, -10, -11, -11, -12, -13, -14, -14, -15, -16, -16,  //
    -17, -18, -18, -19, -19, -20, -20, -21, -21, -22, -22, -23, -23, -24, -24, -25,  //
    -25, -26, -27, -28, -28, -29, -29, -30, -31, -31, -32, -32, -33, -34, -34, -35,  //
    -35, -36, -36, -37, -37, -38, -38, -39, -39, -40, -40, -41, -41, -42, -42, -43,  //
    -43, -44, -44, -45, -45, -46, -46, -47, -47, -48, -49, -50, -50, -51, -51, -52,  //
    -53, -54, -55, -56, -56, -57, -58, -58, -59, -60, -60, -61, -62, -62, -63, -64,  //
    -64, -65, -66, -66, -67, -68, -68, -69, -69, -70, -70, -70, -70, -70, -71, -71,  //
    -71, -72, -72, -72, -72, -72, -73, -73, -73, -74, -74, -74, -74, -74, -74, -74,  //
    -74, -74, -74, -74, -74, -74, -74, -74, -75, -75, -75, -75, -75, -75, -75, -75,  //
    -75, -76, -76, -76, -76, -76, -77, -77, -77, -78, -78, -78, -78, -78, -78, -78,  //
    -78, -78, -78, -78, -78, -78, -78, -78, -78, -78, -78, -77, -77, -77, -77, -77,  //
    -77, -77, -76, -74, -73, -72, -70, -68, -67, -66, -64, -62, -61, -60, -58, -56,  //
    -55, -54, -52, -50, -49, -48, -46, -44, -43, -42, -40, -38, -37, -36, -34, -32,  //
    -31, -30, -28, -26, -24, -23, -22, -20, -17, -14, -11, -8,  -6,  -4,  -2,  0,    //
};

namespace {
constexpr int16_t kRefused = 2;
constexpr int16_t kMessageNoChange = 65;
constexpr int16_t kMessageNoMemory = 22;

// A running sequence suppresses only the message; the caller still gets the refusal.
int16_t refuse_no_change() {
    if (!core.sequenceRunning) message_box(kMessageNoChange);
    return kRefused;
}

// A table missing since start-up is asked for once more before the run is given up.
bool tables_ready() {
    if (effects.rhist && effects.ghist && effects.bhist) return true;
    if (level_tables_alloc() == 0) return true;
    message_box(kMessageNoMemory);
    return false;
}

int32_t byte_range(int32_t value) { return clamp_long(value, 0, 255); }

// One result goes to all three channels, so grey input stays grey.
template <typename F>
void fill_all(F entry) {
    for (int32_t i = 0; i < 256; ++i) effects.rhist[i] = effects.ghist[i] = effects.bhist[i] = entry(i);
}

// Maps the sample s to the destination d with 0 and 255 fixed.
void balance_channel(int32_t* table, int32_t s, int32_t d) {
    // With s = 100 and d = 150, entry 50 becomes 75 and entry 200 becomes 100 * 105 / 155 + 150 =
    // 217. With s = 0 the first branch never runs and entry 0 is d itself.
    for (int32_t i = 0; i < 256; ++i) {
        if (i < s)
            table[i] = d * i / nonzero_long(s);
        else if (i == s)
            table[i] = d;
        else
            table[i] = (i - s) * (255 - d) / nonzero_long(255 - s) + d;
    }
}

// Stretches s - r .. s + r to the full range; the rest saturates.
void stretch_channel(int32_t* table, int32_t s, int32_t r) {
    // With s = 100 and r = 20 the window is 80..120 and entry 100 becomes 20 * 255 / 40 = 127.
    // Near an end the window is cut: s = 10 gives 0..30, so the sample is no longer its middle.
    const int16_t lo = clamp_byte(int16_t(s - r));
    int16_t hi = clamp_byte(int16_t(s + r));
    // A range of 0 would divide by 0; a window one step wide makes a hard threshold instead.
    if (hi == lo) hi = int16_t(lo + 1);
    for (int32_t i = 0; i < 256; ++i) table[i] = clamp_long((i - lo) * 255 / (hi - lo), 0, 255);
}

void copy_map(int32_t* table, const int16_t* map) {
    for (int32_t i = 0; i < 256; ++i) table[i] = byte_range(map[i]);
}
}  // namespace

int16_t level_tables_setup(int16_t kind, int32_t amount) {
    switch (kind) {
        case kLevelContrast:
        case kLevelBrightness: {
            const int32_t a = clamp_long(amount, -100, 100);
            if (a == 0) return refuse_no_change();
            if (!tables_ready()) return kRefused;
            // Scales the distance from 128: amount 50 takes 200 to 150 * 72 / 100 + 128 = 236, and
            // -100 makes every entry 128. The extremes, -128 and 382, fit the 16-bit cast, so
            // clamping sees the true value.
            if (kind == kLevelContrast)
                fill_all([a](int32_t i) { return clamp_byte(int16_t((a + 100) * (i - 128) / 100 + 128)); });
            else
                fill_all([a](int32_t i) { return clamp_byte(int16_t((a + 100) * i / 100)); });
            return 0;
        }
        case kLevelColorFill: {
            if (!tables_ready()) return kRefused;
            const int32_t r = byte_range(effects.colorFillRed), g = byte_range(effects.colorFillGreen),
                          b = byte_range(effects.colorFillBlue);
            // Constant tables ignore the old value, so every pixel they are applied to gets the
            // fill colour.
            std::fill_n(effects.rhist, 256, r);
            std::fill_n(effects.ghist, 256, g);
            std::fill_n(effects.bhist, 256, b);
            return 0;
        }
        case kLevelHistogram:
            // The maps are checked before the tables, so a run without them does not try to
            // allocate.
            if (!core.rmap || !core.gmap || !core.bmap) {
                message_box(kMessageNoMemory);
                return kRefused;
            }
            if (!tables_ready()) return kRefused;
            copy_map(effects.rhist, core.rmap);
            copy_map(effects.ghist, core.gmap);
            copy_map(effects.bhist, core.bmap);
            return 0;
        default:
            return 0;
    }
}

int16_t gamma_setup() {
    const int32_t a = clamp_long(effects.gammaAmount, -200, 200);
    if (a == 0) return refuse_no_change();
    if (!tables_ready()) return kRefused;
    // Dividing by -200 turns the negative bends into brightening for positive amounts: at 128 the
    // bend is -64, so amount 100 gives 128 + 32 = 160 and -200 gives 64.
    fill_all([a](int32_t i) { return clamp_byte(int16_t(i + gammaBend[size_t(i)] * a / -200)); });
    return 0;
}

int16_t balance_setup() {
    const std::array<int32_t, 3> s = {byte_range(core.sampleColor[0]), byte_range(core.sampleColor[1]),
                                      byte_range(core.sampleColor[2])};
    const std::array<int32_t, 3> d = {byte_range(effects.balanceRed), byte_range(effects.balanceGreen),
                                      byte_range(effects.balanceBlue)};
    const std::array<int32_t, 3> r = {byte_range(effects.sampleRange[0]), byte_range(effects.sampleRange[1]),
                                      byte_range(effects.sampleRange[2])};
    const bool force = effects.balanceForceRange != 0;
    // Equal colours would give the identity table. The comparison uses the limited values, so a
    // setting of 300 equals a sample of 255.
    if (!force && d == s) return refuse_no_change();
    // Only three zero ranges refuse; a single zero range goes on and gives its channel the
    // threshold.
    if (force && r == std::array<int32_t, 3>{0, 0, 0}) return refuse_no_change();
    if (!tables_ready()) return kRefused;
    // Taken after tables_ready, which may have just allocated them; earlier the pointers could be
    // null.
    int32_t* tables[3] = {effects.rhist, effects.ghist, effects.bhist};
    for (size_t c = 0; c < 3; ++c) {
        if (force)
            stretch_channel(tables[c], s[c], r[c]);
        else
            balance_channel(tables[c], s[c], d[c]);
    }
    return 0;
}
