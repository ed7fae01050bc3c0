// Error chains run over the lines of a picture with each line cut into blocks of columns, a
// thread a block, the result the one-thread chain's.
//
// A block's columns are its thread's in every line, so what a line reads of the one before is
// what the same thread wrote. Only the carry crosses between blocks: each block runs from a
// guessed carry while the blocks before it run, then, once the true carry is handed on, runs
// again from it until its carry is what the guessed run had there (run_chain_segments' way
// within a line). So a line costs about a block's run plus a few steps and a hand-over a block.
//
// Where lines alternate, a block would wait for its carry with nothing to do, and the block
// that ends a line (and starts the next) would sit out the whole hand-over chain. So each block
// runs its part of the next line as soon as its guessed run is done, up to kEarlyMargin columns
// short of the edge where the true carry may still change what it reads, and goes on with that
// line once the carry has come.
//
// A block's carry out of a line hardly ever depends on the carry into it: a run from the true
// carry meets the guessed run within a few steps and goes on alike. So a block hands on the
// carry its guessed run left before the true carry has come, and a line's carry crosses the
// blocks in one hand-over each instead of waiting at every block for the block before. Where a
// run from the true carry does not meet the guessed one, the carries handed on after it may be
// wrong: the run stops after the lines every block finished, which nothing wrong has reached,
// and those after it run waiting at every block (for twice as many lines at each such stop)
// before guessing again.
//
// Every line waits on every block, so a block whose thread the system puts aside holds up all
// of them. When the threads keep falling asleep waiting (a busy machine), the run stops after
// the lines every block has finished and the calling thread runs the rest alone; later runs
// take fewer blocks until one runs without waiting long.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <thread>

#include "display/chain_lines.h"
#include "display/scan_lines.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

constexpr int32_t kMostChainBlocks = kMostHelpers + 1;

// The blocks worth cutting lines of `width` into on this machine now: 1 for a run on the
// calling thread alone.
int32_t chain_blocks_for(int32_t lines, int32_t width);
// What a run of `blocks` blocks tells of the machine: whether it had to stop (fewer blocks for
// the runs after) or ran with no more than a sleep or so a block (more again).
void chain_blocks_ran(int32_t blocks, bool stopped, bool slept);
// For tests: the fewest pixels a run takes blocks for (0 for the machine's own).
void chain_blocks_set_min_pixels(int64_t pixels);
// For tests: runs of several blocks stop as on a busy machine when the calling thread comes to
// line `line` (-1, the start, for never).
void chain_blocks_set_stop_line(int32_t line);
int32_t chain_blocks_stop_line();
// For tests: blocks of guessing runs hand on a wrong carry out of line `line` and of every
// `every`th line after it (0 for none), as a run from the true carry that never meets the
// guessed one would (-1, the start, for never).
void chain_blocks_set_miss_lines(int32_t line, int32_t every = 0);
bool chain_blocks_miss_line(int32_t line);

// The lines of a chain, for run_chain_blocks:
//   using State = ...;                      the carry, comparable with ==
//   static constexpr bool kSerpentine;      lines alternate, else every line runs rightwards
//   bool rightward(int32_t j) const;        for alternating lines, whether line j runs rightwards
//   static constexpr bool kCarriesOn;       a line starts from the carry the one before left,
//                                           else from the start carry
//   static constexpr int32_t kSegments;     segments of a block's run (run_chain_segments)
//   template <bool Right> Chain chain(int32_t j) const;   line j's chain by position in its order
//   void begin(int32_t j, int32_t x0, int32_t x1) const;  work of the columns before their chain
//                                           (run again on some when their rows have changed)
//   void finish(int32_t j, int32_t x0, int32_t x1, State into) const;  after it, from the
//                                           carry into the block's first position
// Those touch only columns x0 .. x1 - 1 of line j and of its rows, and line j + 1 may begin and
// run on a block before line j finishes there: what a line keeps of its own (greys, indices)
// needs room for two lines, and its error rows are ChainRowSets'.
// `before(j)` runs on the calling thread before its block of every line. Returns the carry the
// last line left, from `start`, the carry into line 0.
template <typename Lines>
class ChainBlocks {
public:
    using State = typename Lines::State;

    // Lines from .. count - 1, `start` the carry into line `from`; `before` is not called for
    // lines before `told`.
    // With `guessing`, blocks hand on the carry of their guessed runs (see above).
    ChainBlocks(const Lines& lines, int32_t count, int32_t width, int32_t blocks, State start,
                const std::function<void(int32_t)>& before, int32_t from = 0, int32_t told = 0, bool guessing = false)
        : lines_(lines), count_(count), width_(width), blocks_(std::clamp(blocks, 1, kMostChainBlocks)), from_(from),
          told_(told), guessing_(guessing && blocks_ > 1), start_(start), before_(before) {
        for (int32_t k = 0; k <= blocks_; ++k)
            edge_[size_t(k)] = k == blocks_ ? width : int32_t(int64_t(width) * k / blocks_ / kChainBlockAlign * kChainBlockAlign);
        for (Finished& f : finished_) f.lines.store(from_, std::memory_order_relaxed);
    }

    // False, with nothing run, when the threads could not be had.
    bool run() {
        if (count_ <= from_) return true;
        if (blocks_ == 1) {
            run_block(0);
            return true;
        }
        if (!run_with_helpers(blocks_ - 1, [&](int32_t h) { run_block(h + 1); }, [&] { run_block(0); })) return false;
        chain_blocks_ran(blocks_, stopped_.load() && !toldToStop_ && !missed(), sleeps_.load() > blocks_);
        return true;
    }
    // The lines every block finished: all of them unless the run stopped.
    int32_t finished() const {
        int32_t lines = count_;
        for (int32_t k = 0; k < blocks_; ++k) lines = std::min(lines, finished_[size_t(k)].lines.load());
        return lines;
    }
    bool stopped() const { return stopped_.load(); }
    // Whether it stopped for a guessed carry handed on that may have been wrong.
    bool missed() const { return missed_.load(); }
    int32_t told() const { return told_; }
    // The carry line j left (line j finished by every block, none of which went further than
    // the slots allow).
    State after(int32_t j) const {
        return j < from_ ? start_ : handed_[size_t(last_of(j))].slot[size_t(j % kSlots)].carry;
    }

private:
    // Columns short of the edge where a block's line is started early: more than the steps a
    // true carry has taken to meet a guessed one.
    static constexpr int32_t kEarlyMargin = 64;

    // Each block's carries out of the last lines, in a slot by the line, each slot on a cache line
    // with the count that says it is there, so a hand-over moves one cache line. No block begins
    // a line more than kAhead lines past the lines every block finished, so a slot is read before
    // it is written again, and the row set a stopped run's next line reads is as its line before
    // left it.
    static constexpr int32_t kSlots = kChainRowSets;
    static constexpr int32_t kAhead = kChainRowSets - 2;
    struct alignas(64) Slot {
        std::atomic<int32_t> lines{0};  // the line handed last in this slot, plus one
        State carry{};
    };
    struct Handed {
        std::array<Slot, kSlots> slot;
    };
    // What a block holds of a line started early: positions before `upTo` are run from
    // `start`, and `carry` is the carry they left; it may run on to `limit`.
    struct Early {
        int32_t line = -1;
        int32_t upTo = 0, limit = 0;
        State start{};
        State carry{};
    };
    // Positions an early line runs between looks at whether the carry it waits for has come.
    static constexpr int32_t kEarlyStep = 32;
    struct Block {
        int32_t x0, x1;  // columns
        int32_t p0, p1;  // positions in the line's order
    };

    template <typename Chain>
    struct FromPosition {
        using State = typename Chain::State;
        Chain c;
        int32_t p0;
        State guess() const { return c.guess(); }
        [[gnu::always_inline]] State step(int32_t i, State s) const { return c.step(p0 + i, s); }
        State after(int32_t i) const { return c.after(p0 + i); }
    };

    bool rightward(int32_t j) const {
        if constexpr (Lines::kSerpentine)
            return lines_.rightward(j);
        else
            return (void)j, true;
    }
    int32_t last_of(int32_t j) const { return rightward(j) ? blocks_ - 1 : 0; }
    int32_t first_of(int32_t j) const { return rightward(j) ? 0 : blocks_ - 1; }
    Block block(int32_t k, bool right) const {
        const int32_t x0 = edge_[size_t(k)], x1 = edge_[size_t(k) + 1];
        return {x0, x1, right ? x0 : width_ - x1, right ? x1 : width_ - x0};
    }

    static void pause() {
#if defined(__x86_64__)
        _mm_pause();
#endif
    }
    Slot& slot_of(int32_t k, int32_t j) { return handed_[size_t(k)].slot[size_t(j % kSlots)]; }
    // Whether the carry block k leaves in line j has come.
    bool has_come(int32_t k, int32_t j) { return slot_of(k, j).lines.load(std::memory_order_acquire) > j; }
    // A stopped run's mark may be written over here; waiting blocks look at `stopped_` first.
    void hand_on(int32_t k, int32_t j, State carry) {
        Slot& s = slot_of(k, j);
        s.carry = carry;
        s.lines.store(j + 1, std::memory_order_release);
        s.lines.notify_all();
    }
    // A spin of about a few lines' time, then one that offers the core to any thread that wants
    // it, then asleep, so a thread whose neighbour was preempted gives up its core. A wait past
    // the first spin counts as a sleep (the sign of a busy machine), but the thread only falls
    // asleep later: waking a thread here can take longer than the wait, and blocks that wait on
    // a late one would be late in turn. False when the run stops.
    bool handed_at(int32_t k, int32_t j, State& carry) {
        Slot& h = slot_of(k, j);
        int32_t seen = h.lines.load(std::memory_order_acquire);
        auto spin = [&](std::chrono::microseconds time, bool offer) {
            const auto until = std::chrono::steady_clock::now() + time;
            for (int32_t spins = 0; seen <= j; ++spins) {
                offer ? std::this_thread::yield() : pause();
                seen = h.lines.load(std::memory_order_acquire);
                if (spins % 64 == 63 && (std::chrono::steady_clock::now() > until || stopped_.load(std::memory_order_relaxed)))
                    break;
            }
        };
        if (seen <= j) spin(std::chrono::microseconds(200), false);
        if (seen <= j && sleeps_.fetch_add(1) + 1 >= (blocks_ - 1) * (kMostSleeps + (j - from_) / 16)) stop();
        if (seen <= j) spin(std::chrono::microseconds(2000), true);
        while (true) {
            if (stopped_.load(std::memory_order_acquire)) return false;
            if (seen > j) break;
            h.lines.wait(seen, std::memory_order_acquire);
            seen = h.lines.load(std::memory_order_acquire);
        }
        carry = h.carry;
        return true;
    }
    // Whether block k may begin line j now, without waiting.
    bool may_begin_now(int32_t j, int32_t& known) {
        if (j - kAhead <= known) return true;
        known = finished();
        return j - kAhead <= known;
    }
    // Waits until every block has finished the lines before j - kAhead, so block k may begin
    // line j; `known` is the least count of finished lines seen last. False when the run stops.
    bool may_begin(int32_t j, int32_t& known) {
        for (int32_t spins = 0; !may_begin_now(j, known); ++spins) {
            if (stopped_.load(std::memory_order_acquire)) return false;
            if (spins < 4096)
                pause();
            else
                std::this_thread::yield();
        }
        return true;
    }
    // Wakes every waiting block to find the run stopped.
    void stop() {
        stopped_.store(true, std::memory_order_seq_cst);
        for (Handed& h : handed_)
            for (Slot& slot : h.slot) {
                slot.lines.store(INT32_MAX, std::memory_order_release);
                slot.lines.notify_all();
            }
    }

    // Runs positions from .. to - 1 of a chain from `carry`.
    template <typename Chain>
    static State run_positions(const Chain& chain, int32_t from, int32_t to, State carry) {
        return run_chain_segments<Lines::kSegments>(FromPosition<Chain>{chain, from}, to - from, carry);
    }

    // Line j on block k, which starts it: from the line's start carry, the positions begun
    // early left out.
    template <bool Right>
    State run_first(int32_t k, int32_t j, const Early& early) {
        const Block b = block(k, Right);
        const State out = run_on<Right>(j, b, early, start_);
        hand_on(k, j, out);
        lines_.finish(j, b.x0, b.x1, start_);
        return out;
    }

    // Begins line j on block k while the line before waits for the carry block `from` hands on
    // for line `fromLine`: all but the positions next to the edge the line before takes its
    // carry in at, from the line's start carry on the block that starts it, else from a guess.
    // Where the next block waits for this one's carry, a step at a time until the carry has
    // come, so the wait it fills never holds up the hand-overs; the block that ends the line,
    // and every block of a guessing run (it has handed on its carry), runs it all.
    template <bool Right>
    void begin_early(int32_t k, int32_t j, Early& early, int32_t from, int32_t fromLine) {
        const Block b = block(k, Right);
        const auto chain = lines_.template chain<Right>(j);
        lines_.begin(j, b.x0, b.x1);
        early.line = j;
        early.upTo = b.p0;
        early.limit = std::max(b.p0, b.p1 - kEarlyMargin);
        early.start = first_of(j) == k ? start_ : chain.guess();
        early.carry = early.start;
        const bool waitedFor = !guessing_ && last_of(j - 1) != k;
        if (!waitedFor) {
            early.carry = run_positions(chain, early.upTo, early.limit, early.carry);
            early.upTo = early.limit;
            return;
        }
        while (early.upTo < early.limit && !has_come(from, fromLine)) {
            const int32_t to = std::min(early.upTo + kEarlyStep, early.limit);
            early.carry = run_positions(chain, early.upTo, to, early.carry);
            early.upTo = to;
        }
    }
    // Line j's run on block b from `carry`, or the rest of it where it was begun early.
    template <bool Right>
    State run_on(int32_t j, const Block& b, const Early& early, State carry) {
        const auto chain = lines_.template chain<Right>(j);
        if (early.line == j) {
            // What begin worked out from the rows there may have changed since.
            Right ? lines_.begin(j, early.upTo, b.x1) : lines_.begin(j, b.x0, width_ - early.upTo);
            return run_positions(chain, early.upTo, b.p1, early.carry);
        }
        lines_.begin(j, b.x0, b.x1);
        return run_positions(chain, b.p0, b.p1, carry);
    }
    // The line before changed `fixed` positions at the edge: where those reach into what was
    // begun early, that part is run again.
    template <bool Right>
    void cut_early(int32_t k, int32_t j, int32_t fixed, Early& early) const {
        const Block b = block(k, Right);
        const int32_t valid = b.p1 - fixed;
        if (valid >= early.upTo) return;
        early.upTo = std::max(valid, b.p0);
        early.carry = early.upTo == b.p0 ? early.start : lines_.template chain<Right>(j).after(early.upTo - 1);
    }

    // Line j on block k, which takes its carry from the block before it (or from the line
    // before's last block). False when the run stopped before the carry came.
    template <bool Right>
    bool run_handed(int32_t k, int32_t j, State& last, Early& early, int32_t& known) {
        const State ownLast = last;
        const Block b = block(k, Right);
        const auto chain = lines_.template chain<Right>(j);
        int32_t from = Right ? k - 1 : k + 1, fromLine = j;
        State into = start_;
        if (from < 0 || from >= blocks_) {  // a line that carries on from the one before
            from = -1;
            if (j > 0 && last_of(j - 1) == k)
                into = ownLast;
            else if (j > 0)
                from = last_of(j - 1), fromLine = j - 1;
        }
        const State guessed = from < 0 ? into : chain.guess();
        State out = run_on<Right>(j, b, early, guessed);
        // A guessing run hands on its carry now (a test's miss hands on another).
        State handed = out;
        if (guessing_ && from >= 0 && chain_blocks_miss_line(j) && !(out == chain.guess())) handed = chain.guess();
        if (guessing_) hand_on(k, j, handed);
        // The next line, begun now, overlaps the wait for this one's carry.
        const bool ahead = Lines::kSerpentine && !Lines::kCarriesOn && from >= 0 && j + 1 < count_ &&
                           may_begin_now(j + 1, known);
        if constexpr (Lines::kSerpentine)
            if (ahead) begin_early<!Right>(k, j + 1, early, from, fromLine);
        int32_t fixed = 0;
        if (from >= 0) {
            if (!handed_at(from, fromLine, into)) return false;
            if (!(into == guessed)) {
                State truth = into;
                int32_t i = b.p0;
                for (; i < b.p1; ++i) {
                    const State was = chain.after(i);
                    truth = chain.step(i, truth);
                    if (truth == was) break;
                }
                fixed = std::min(i + 1, b.p1) - b.p0;
                if (i == b.p1) out = truth;
            }
        }
        // The carry handed on was wrong, and so may be what the blocks after this one ran from it.
        if (guessing_ && !(out == handed)) return miss();
        if constexpr (Lines::kSerpentine)
            if (ahead) cut_early<!Right>(k, j + 1, fixed, early);
        if (!guessing_) hand_on(k, j, out);
        lines_.finish(j, b.x0, b.x1, into);
        last = out;
        return true;
    }

    template <bool Right>
    bool run_line(int32_t k, int32_t j, State& last, Early& early, int32_t& known) {
        if (first_of(j) == k && (!Lines::kCarriesOn || j == from_)) {
            last = run_first<Right>(k, j, early);
            return true;
        }
        return run_handed<Right>(k, j, last, early, known);
    }
    bool miss() {
        missed_.store(true);
        stop();
        return false;
    }

    void run_block(int32_t k) {
        State last = start_;
        Early early;
        int32_t known = from_;  // the least count of lines finished that this block has seen
        const int32_t stopLine = k == 0 && blocks_ > 1 ? chain_blocks_stop_line() : -1;
        // The calling thread's count of lines told, kept here while the others read this object.
        int32_t told = told_;
        for (int32_t j = from_; j < count_ && !stopped_.load(std::memory_order_relaxed); ++j) {
            if (k == 0 && j == stopLine) {
                toldToStop_ = true;
                stop();
            }
            if (k == 0 && j >= told) {
                before_(j);
                told = j + 1;
            }
            if (!may_begin(j, known)) break;
            const bool right = rightward(j);
            bool ran = true;
            if (right)
                ran = run_line<true>(k, j, last, early, known);
            else if constexpr (Lines::kSerpentine)
                ran = run_line<false>(k, j, last, early, known);
            if (!ran) break;
            finished_[size_t(k)].lines.store(j + 1, std::memory_order_relaxed);
        }
        if (k == 0) told_ = told;
    }

    // Sleeps a block's thread may take (beside one in 16 of the lines run so far) before the
    // run stops: some are threads starting, first touches of a new block or a thread the system
    // moved; a machine with no core to spare gives one nearly every line, so it stops within a
    // few dozen lines.
    static constexpr int32_t kMostSleeps = 16;

    const Lines& lines_;
    int32_t count_, width_, blocks_, from_;
    int32_t told_;  // the calling thread's, read after the run
    bool toldToStop_ = false;  // by a test, not by the machine
    bool guessing_;
    State start_;
    const std::function<void(int32_t)>& before_;
    std::array<int32_t, kMostChainBlocks + 1> edge_{};
    std::array<Handed, kMostChainBlocks> handed_;
    // What the blocks write as they run sits on cache lines of its own, apart from what they
    // only read: a line one thread writes costs every thread that reads it a miss.
    struct alignas(64) Finished {
        std::atomic<int32_t> lines{0};
    };
    std::array<Finished, kMostChainBlocks> finished_{};
    alignas(64) std::atomic<int32_t> sleeps_{0};
    alignas(64) std::atomic<bool> stopped_{false};
    std::atomic<bool> missed_{false};
};

// Runs the lines on `blocks` threads, or on the calling thread alone when they cannot be had;
// the carry the last line left.
template <typename Lines>
typename Lines::State run_chain_blocks(const Lines& lines, int32_t count, int32_t width, int32_t blocks,
                                       typename Lines::State start, const std::function<void(int32_t)>& before) {
    using State = typename Lines::State;
    // Lines run waiting at every block after a guessing run stopped, twice as many each time.
    constexpr int32_t kFirstWaitingLines = 8;
    int32_t from = 0, told = 0, waiting = 0, nextWaiting = kFirstWaitingLines;
    State into = start;  // the carry into line `from`
    while (true) {
        const int32_t to = waiting ? std::min(count, from + waiting) : count;
        ChainBlocks<Lines> run(lines, to, width, blocks, into, before, from, told, waiting == 0);
        if (!run.run()) {
            ChainBlocks<Lines> alone(lines, count, width, 1, into, before, from, told);
            alone.run();
            return alone.after(count - 1);
        }
        told = run.told();
        const int32_t finished = run.stopped() ? run.finished() : to;
        if (finished == count) return run.after(count - 1);
        // The lines after those every block finished, from their start: their rows in are as
        // those lines left them.
        if (Lines::kCarriesOn) into = run.after(finished - 1);
        from = finished;
        if (!run.stopped()) {
            waiting = 0;
        } else if (run.missed()) {
            waiting = nextWaiting;
            nextWaiting = std::min(2 * nextWaiting, count);
        } else {
            // A busy machine: the calling thread runs the rest alone.
            ChainBlocks<Lines> rest(lines, count, width, 1, into, before, from, told);
            rest.run();
            return rest.after(count - 1);
        }
    }
}

// The lines of the 256-colour (Sixteen false) or 16-colour chain: `pixels(j)` is line j's
// LinePixels, `index(j)` where its indices go, and `done(j, x0, x1)` what follows a block's
// indices (packing them, say).
template <bool Sixteen, typename PixelsOf, typename IndexOf, typename Done>
struct ColourLines {
    using State = ColourCarries;
    static constexpr bool kSerpentine = true;
    static constexpr bool kCarriesOn = false;
    static constexpr int32_t kSegments = kColourChainSegments;
    PixelsOf pixels;
    IndexOf index;
    Done done;
    ChainRowSets sets;
    int32_t width;
    int32_t parity;  // line j runs rightwards when j + parity is even
    bool rightward(int32_t j) const { return ((j + parity) & 1) == 0; }
    template <bool Right>
    ColourLineChain<Right, Sixteen> chain(int32_t j) const {
        return {pixels(j), sets.colour(j), index(j), width};
    }
    void begin(int32_t, int32_t, int32_t) const {}
    void finish(int32_t j, int32_t x0, int32_t x1, State) const { done(j, x0, x1); }
};

// The lines of a grey chain: `fetch(j, x0, x1, grey)` puts the greys of line j's columns into
// `grey`, `index(j)` is where the line's levels go and `done(j, x0, x1)` what follows a block's.
// `grey`, `base` and `below` are room for two lines chain_stride apart (line j's by its parity).
template <typename Fetch, typename IndexOf, typename Done>
struct GreyLines {
    using State = uintptr_t;
    static constexpr bool kSerpentine = true;
    static constexpr bool kCarriesOn = false;
    static constexpr int32_t kSegments = kChainSegments;
    const GreyChain& t;
    Fetch fetch;
    IndexOf index;
    Done done;
    ChainRowSets sets;
    uint8_t* grey;
    int16_t* base;
    uint16_t* below;
    int32_t width;
    int32_t parity;  // line j runs rightwards when j + parity is even
    bool rightward(int32_t j) const { return ((j + parity) & 1) == 0; }
    GreyLine line(int32_t j) const {
        return {line_room(grey, j, width), sets.in(j), sets.out(j), line_room(base, j, width), line_room(below, j, width),
                index(j)};
    }
    template <bool Right>
    GreyLineChain<Right> chain(int32_t j) const {
        return {t, line(j), width};
    }
    void begin(int32_t j, int32_t x0, int32_t x1) const {
        fetch(j, x0, x1, line_room(grey, j, width));
        grey_key_parts(x0, x1, line(j));
    }
    void finish(int32_t j, int32_t x0, int32_t x1, State into) const {
        // The levels, from the carry into each step: off the chain, so this is plain arithmetic
        // the compiler can run many pixels at a time.
        const GreyLine l = line(j);
        if (rightward(j))
            t.mono ? grey_levels<true, true>(x0, x1, into, l) : grey_levels<true, false>(x0, x1, into, l);
        else
            t.mono ? grey_levels<false, true>(x0, x1, into, l) : grey_levels<false, false>(x0, x1, into, l);
        done(j, x0, x1);
    }
};

template <bool Sixteen, typename PixelsOf, typename IndexOf, typename Done>
ColourLines<Sixteen, PixelsOf, IndexOf, Done> colour_lines(PixelsOf pixels, IndexOf index, Done done,
                                                           ChainRowSets sets, int32_t width, int32_t parity) {
    return {pixels, index, done, sets, width, parity};
}

template <typename Fetch, typename IndexOf, typename Done>
GreyLines<Fetch, IndexOf, Done> grey_lines(const GreyChain& t, Fetch fetch, IndexOf index, Done done, ChainRowSets sets,
                                           uint8_t* grey, int16_t* base, uint16_t* below, int32_t width, int32_t parity) {
    return {t, fetch, index, done, sets, grey, base, below, width, parity};
}
