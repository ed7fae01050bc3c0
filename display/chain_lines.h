// Error chains a line at a time, the line cut into segments whose steps the core overlaps.
//
// A dithering chain carries its error from each pixel to the next, so one line is one long
// dependency: each step waits for the lookup before it. Yet two runs of a line's chain from
// different carries mostly meet within a few pixels and go on alike, since each step passes
// on only half of what they differ by. So the segments after the first start from a guessed carry, all side by side;
// then each, in order, is run again from its true carry (where the one before ended) until its
// carry is what the guessed run had there. From that pixel on the guessed run was right. Where
// the runs never meet (a flat colour can keep them apart) the whole segment is run again, so
// the result is always the plain chain's, at worst at the plain chain's speed.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "display/render_tables.h"

// A chain over positions 0 .. count - 1 of a line in the order it runs:
//   using State = ...;                 the carry between steps, comparable with ==
//   State guess() const;               where segments after the first start
//   State step(int32_t i, State) const;  position i's step: reads the error row the line came
//                                      with, writes its own row and its output, and returns
//                                      the carry it leaves
//   State after(int32_t i) const;      the carry the last step at i left, read from its row
// Its rows in and out must be apart: a segment's step is run again after others have run.
// The chain comes by value: a copy of its own that no store of a step can be taken to change.
template <int32_t Segments, typename Chain>
typename Chain::State run_chain_segments(const Chain chain, int32_t count, typename Chain::State start) {
    using State = typename Chain::State;
    // Below this a line gains nothing from its segments.
    constexpr int32_t kMinSegment = 32;
    if (Segments < 2 || count < Segments * kMinSegment) {
        for (int32_t i = 0; i < count; ++i) start = chain.step(i, start);
        return start;
    }
    std::array<int32_t, Segments + 1> from{};
    for (int32_t s = 0; s <= Segments; ++s) from[size_t(s)] = int32_t(int64_t(count) * s / Segments);
    int32_t shortest = count;
    for (int32_t s = 0; s < Segments; ++s) shortest = std::min(shortest, from[size_t(s) + 1] - from[size_t(s)]);

    std::array<State, Segments> carry;
    carry.fill(chain.guess());
    carry[0] = start;
    [&]<size_t... S>(std::index_sequence<S...>) {
        for (int32_t i = 0; i < shortest; ++i) ((carry[S] = chain.step(from[S] + i, carry[S])), ...);
    }(std::make_index_sequence<size_t(Segments)>{});
    for (int32_t s = 0; s < Segments; ++s)
        for (int32_t i = from[size_t(s)] + shortest; i < from[size_t(s) + 1]; ++i)
            carry[size_t(s)] = chain.step(i, carry[size_t(s)]);

    for (int32_t s = 1; s < Segments; ++s) {
        State truth = carry[size_t(s) - 1];
        if (truth == chain.guess()) continue;
        int32_t i = from[size_t(s)];
        for (; i < from[size_t(s) + 1]; ++i) {
            const State guessed = chain.after(i);
            truth = chain.step(i, truth);
            if (truth == guessed) break;
        }
        if (i == from[size_t(s) + 1]) carry[size_t(s)] = truth;
    }
    return carry[Segments - 1];
}

// One line of a grey chain. The rows hold each error plus kCarryBias, as the chain keeps its
// carry; `base` and `below` are the line's own room for a step's key parts, worked out before
// the chain runs so that its steps are a compare, an add and the lookup.
struct GreyLine {
    const uint8_t* grey;
    const uint16_t* in;  // the row the line came with
    uint16_t* out;       // the row it leaves
    int16_t* base;
    uint16_t* below;
    uint8_t* index;  // each pixel's grey level
};

// Segments a line of a chain runs in: as many as keep their carries in registers.
constexpr int32_t kChainSegments = 3;
constexpr int32_t kColourChainSegments = 2;

// Each pixel's level of columns x0 .. x1 - 1 from the grey, the row it came with and the carry
// into it: `into` at the first in the line's order, else what the step before it left.
template <bool Right, bool Mono>
void grey_levels(int32_t x0, int32_t x1, uintptr_t into, const GreyLine& line) {
    // Locals, so the index stores cannot be taken to change the line's pointers and the loop
    // runs many pixels at a time.
    const uint8_t* __restrict grey = line.grey;
    const uint16_t* __restrict in = line.in;
    const uint16_t* __restrict out = line.out;
    uint8_t* __restrict index = line.index;
    auto level = [&](int32_t x, int32_t before) {
        const int32_t s = int32_t(in[x]) + before - 2 * kCarryBias;
        const int32_t v = std::min(std::max(grey[x] + ((s - (s >> 31)) >> 1), 0), 255);  // s / 2 toward zero
        index[x] = uint8_t(Mono ? (v > 127) : v >> 4);
    };
    if (x1 <= x0) return;
    if (Right) {
        level(x0, int32_t(into));
        for (int32_t x = x0 + 1; x < x1; ++x) level(x, out[x - 1]);
    } else {
        level(x1 - 1, int32_t(into));
        for (int32_t x = x0; x + 1 < x1; ++x) level(x, out[x + 1]);
    }
}

// The key parts of columns x0 .. x1 - 1, worked out before the chain runs over them.
inline void grey_key_parts(int32_t x0, int32_t x1, const GreyLine& line) {
    const uint8_t* __restrict grey = line.grey;
    const uint16_t* __restrict in = line.in;
    int16_t* __restrict base = line.base;
    uint16_t* __restrict below = line.below;
    for (int32_t x = x0; x < x1; ++x) {
        const ChainStep s = chain_step_biased(2 * grey[x], in[x]);
        base[x] = int16_t(s.base);
        below[x] = uint16_t(s.below);
    }
}

// A line of a grey chain, its steps a compare, an add and the lookup. It holds its own copies
// of what it reads, so no store of a step can be taken to change them and they stay in registers.
template <bool Right>
struct GreyLineChain {
    using State = uintptr_t;
    const GreyChain& t;
    const GreyLine l;
    int32_t width;
    int32_t at(int32_t i) const { return Right ? i : width - 1 - i; }
    State guess() const { return kCarryBias; }
    [[gnu::always_inline]] State step(int32_t i, State carry) const {
        const int32_t x = at(i);
        carry = t.carry[uintptr_t(intptr_t(l.base[x])) + carry + uintptr_t(carry < l.below[x])];
        l.out[x] = uint16_t(carry);
        return carry;
    }
    State after(int32_t i) const { return l.out[at(i)]; }
};

// The default 256-colour palette's shown values less kCarryBias, so value - shown is the biased
// carry, with what a grey of each channel sum shows (the palette's greys are grey).
struct ChainPalette {
    std::array<int32_t, 256> red, green, blue;
    std::array<int32_t, 766> grey;
};
const ChainPalette& default_chain_palette();

// The three channels' error rows of a colour line, biased as the chain keeps its carries.
struct ColourRows {
    const uint16_t* in[3];
    uint16_t* out[3];
};

// A picture's error rows in kChainRowSets sets of `channels` rows, each entry biased as the
// chains keep their carries: line j reads the set line j - 1 wrote and writes the next, since a
// segment is run again after the others have run, and a line may start on some columns while
// the line before is still being finished on them, and blocks of columns may run some lines
// ahead of others (lines up to six on from one a run stops in leave its input as it was).
constexpr int32_t kChainRowSets = 8;

// Blocks of a line (chain_blocks.h) start on multiples of this many columns, so packed outputs
// (two or eight pixels a byte) of two blocks never share a byte.
constexpr int32_t kChainBlockAlign = 64;
// The entries from one line's room (error rows, greys, indices) to the next: the width rounded
// up to whole kChainBlockAlign columns. With the room on a cache line's boundary (ChainVector),
// each block's part of each line then starts a cache line of its own: threads that write parts
// of one cache line take it from each other at every store.
inline int32_t chain_stride(int32_t width) { return (width + kChainBlockAlign - 1) / kChainBlockAlign * kChainBlockAlign; }
// Line j's half of room for two lines of `width` (greys, indices), chain_stride apart.
template <typename T>
T* line_room(T* room, int32_t j, int32_t width) {
    return room + size_t(j & 1) * size_t(chain_stride(width));
}
template <typename T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kLine{64};
    CacheLineAllocator() = default;
    template <typename U>
    CacheLineAllocator(const CacheLineAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
    void deallocate(T* p, size_t) { ::operator delete(p, kLine); }
    bool operator==(const CacheLineAllocator&) const = default;
};
template <typename T>
using ChainVector = std::vector<T, CacheLineAllocator<T>>;
struct ChainRowSets {
    uint16_t* sets;  // kChainRowSets x channels x stride entries, all kCarryBias before the first line
    int32_t channels;
    int32_t stride;  // entries from a row to the next (chain_stride)
    uint16_t* row(int32_t set, int32_t channel) const {
        return sets + (int64_t(set) * channels + channel) * stride;
    }
    const uint16_t* in(int32_t j, int32_t channel = 0) const { return row(j % kChainRowSets, channel); }
    uint16_t* out(int32_t j, int32_t channel = 0) const { return row((j + 1) % kChainRowSets, channel); }
    ColourRows colour(int32_t j) const {
        return {{in(j, 0), in(j, 1), in(j, 2)}, {out(j, 0), out(j, 1), out(j, 2)}};
    }
    // The rows after `lines` lines.
    const uint16_t* last(int32_t lines, int32_t channel) const { return in(lines, channel); }
};

// A picture line's pixels by column: `at(x)` is the pixel's four bytes and `alpha` says to
// diffuse its alpha byte, with the red row and carry, in place of its colour.
struct LinePixels {
    const uint8_t* src;
    const int32_t* columns;  // image column of each column, or none for one to one
    bool alpha;
    const uint8_t* at(int32_t x) const { return src + int64_t(columns ? columns[x] : x) * 4; }
};

// The carries of a colour chain's three channels.
struct ColourCarries {
    uintptr_t r, g, b;
    bool operator==(const ColourCarries&) const = default;
};

// A line of the 256-colour (Sixteen false) or 16-colour chain, the index of each pixel into
// `index`; the tables stand for diffusing each channel, the 16-colour palette's nearest entry by
// the top three bits of each, and the default palette's cube or grey.
template <bool Right, bool Sixteen>
struct ColourLineChain {
    using State = ColourCarries;
    const LinePixels px;  // copies, as in GreyLineChain
    const ColourRows rows;
    uint8_t* index;
    int32_t width;
    const ColourChain& t = colourChain;
    const ChainPalette& pal = default_chain_palette();
    int32_t at(int32_t i) const { return Right ? i : width - 1 - i; }
    State guess() const { return {kCarryBias, kCarryBias, kCarryBias}; }
    [[gnu::always_inline]] State step(int32_t i, State c) const {
        const int32_t x = at(i);
        const uint8_t* p = px.at(x);
        uintptr_t kr, kg, kb;
        kr = chain_key(chain_step_biased(2 * p[px.alpha ? 3 : 0], rows.in[0][x]), c.r);
        if (px.alpha) {
            kg = kb = kr;
        } else {
            kg = chain_key(chain_step_biased(2 * p[1], rows.in[1][x]), c.g);
            kb = chain_key(chain_step_biased(2 * p[2], rows.in[2][x]), c.b);
        }
        const int32_t vr = t.value[kr], vg = t.value[kg], vb = t.value[kb];
        int32_t shownR, shownG, shownB, shown;
        if (Sixteen) {
            const size_t key = size_t(t.key16Red[kr] + t.key16Green[kg] + t.key16Blue[kb]);
            shownR = shown16.red[key], shownG = shown16.green[key], shownB = shown16.blue[key];
            shown = color16Index[key];
        } else {
            const size_t cube = size_t(t.cubeRed[kr] + t.cubeGreen[kg] + t.cubeBlue[kb]);
            const size_t sum = size_t(vr + vg + vb);
            // The grey and the cube colour are both looked up and one chosen by a select, not
            // a branch (whether a pixel is grey follows the picture); the test is off the
            // carries' path.
            const bool isGrey = (((vr ^ vg) | (vg ^ vb)) & 224) == 0;
            const int32_t grey = pal.grey[sum];
            shownR = isGrey ? grey : pal.red[cube];
            shownG = isGrey ? grey : pal.green[cube];
            shownB = isGrey ? grey : pal.blue[cube];
            shown = isGrey ? greyIndexBySum[sum] : int32_t(cube);
        }
        c = {uintptr_t(uint32_t(vr - shownR)), uintptr_t(uint32_t(vg - shownG)), uintptr_t(uint32_t(vb - shownB))};
        rows.out[0][x] = uint16_t(c.r);
        rows.out[1][x] = uint16_t(c.g);
        rows.out[2][x] = uint16_t(c.b);
        index[x] = uint8_t(shown);
        return c;
    }
    State after(int32_t i) const {
        const int32_t x = at(i);
        return {rows.out[0][x], rows.out[1][x], rows.out[2][x]};
    }
};

template <bool Right, bool Sixteen>
void colour_chain_line(const LinePixels& pixels, int32_t width, const ColourRows& rows, uint8_t* index) {
    const ColourLineChain<Right, Sixteen> chain{pixels, rows, index, width};
    run_chain_segments<kColourChainSegments>(chain, width, chain.guess());
}
