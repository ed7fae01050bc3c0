// The progress window and its level stack.
#include "core/progress.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/buttons.h"
#include "core/log.h"
#include "core/state.h"
#include "core/window_places.h"
#include "platform/cursor.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

// Registration and creation must use the same name, so both take it from here.
constexpr const char* kClassName = "progClass";

// One nested operation. begin_level and progress_set_total turn a total of 0 into 1, because
// level_percent divides by it.
struct Level {
    std::string title;
    int32_t total = 1;
    int32_t current = 0;
    int32_t step = 1;
    bool cancellable = false;
};

// Every open level, outermost first; the globals above mirror its inner end.
std::vector<Level> levels;
// Whether the buttons were laid out as shown the last time the window was painted.
bool buttonsLaidOut = false;
// The window was made with the frames bar's extra height.
bool windowTall = false;

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures and uses up its argument list, hence the copy; the second pass
    // writes. The extra byte in its size is for the terminating null, which lands on the string's
    // own terminator.
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out(size_t(std::max(n, 0)), '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    va_end(args);
    return out;
}

bool frames_bar() { return core.progressFrameCount != 0; }

// The buttons belong to the window while any open level can be cancelled, not only the innermost:
// a plain render nested in an operation must leave the operation's CANCEL reachable.
bool buttons_wanted() {
    // During a sequence the buttons stay even between frames, when no level is open.
    if (frames_bar()) return true;
    return std::any_of(levels.begin(), levels.end(), [](const Level& l) { return l.cancellable; });
}

// Has to run after every push or pop. Slot 0 is the innermost level: with A, B and C open, C is in
// slot 0, B in 1 and A in 2. Slots past the depth are cleared, and levels that find no slot live
// on in the vector alone.
void mirror_levels() {
    const size_t n = levels.size();
    core.progressDepth = int16_t(std::min<size_t>(n, INT16_MAX));
    for (size_t i = 0; i < core.progressTotals.size(); ++i) {
        const Level* l = i < n ? &levels[n - 1 - i] : nullptr;
        core.progressTotals[i] = l ? l->total : 0;
        core.progressCurrents[i] = l ? l->current : 0;
        if (i < core.progressTitles.size()) core.progressTitles[i] = l ? l->title : std::string();
    }
    core.progressCancellable = n ? int16_t(levels.back().cancellable) : 0;
    core.progressStep = n ? levels.back().step : 0;
}

// Percent of current in total, in 64 bits, shown within 0..100.
int32_t percent_of(int64_t current, int64_t total) {
    // In 32 bits, 30,000,000 * 100 would already overflow. 45 of 60 gives 75, and a current beyond
    // its total stays at 100. The total must not be 0.
    return int32_t(std::clamp<int64_t>(current * 100 / total, 0, 100));
}

int32_t level_percent(const Level& l) {
    int32_t p = percent_of(l.current, l.total);
    // Rounds down to a multiple of step, so the display moves in those jumps: 77 with step 5 shows
    // 75, and 100 with step 30 shows 90.
    if (l.step > 1) p -= p % l.step;
    return p;
}

void set_main_caption(const std::string& text) {
    if (core.mainWindow) plat::set_window_text(core.mainWindow, text);
}

void set_main_percent(int32_t p) { set_main_caption(format("%s %ld%c", kMainTitle, long(p), '%')); }

// Only asks for the work: the flag stays set until the next paint, where lay_out_buttons acts on
// it and paint_window clears it.
void need_relayout() {
    core.progressRelayout = 1;
    if (core.progressWindow) plat::invalidate_rect(core.progressWindow, nullptr, false);
}

// Compares with what was last laid out, so opening or ending a nested level that changes nothing
// about the buttons causes no repaint.
void check_buttons_layout() {
    if (buttons_wanted() != buttonsLaidOut) need_relayout();
}

// ---- Layout and drawing ---------------------------------------------------------------------------

struct Layout {
    plat::Rect client;
    plat::Rect opBar;
    plat::Rect framesBar;  // empty without the frames bar
    int32_t buttonsTop = 0, buttonsBottom = 0;
    int32_t pauseLeft = 0, pauseRight = 0, cancelLeft = 0, cancelRight = 0;
};

Layout layout_of(plat::Hwnd h) {
    Layout l;
    const plat::Rect c = plat::get_client_rect(h);
    l.client = c;
    if (!frames_bar()) {
        // In a 300 by 120 client area the bar spans 4..296 across and 4..40 down. The buttons then
        // run from 80 to 118, Pause from 4 to 98 and CANCEL from 102 to 296.
        l.opBar = {c.left + 4, c.top + 4, c.right - 4, c.bottom / 3};
        l.buttonsTop = c.bottom * 2 / 3;
    } else {
        // With a client height of 150, the frames bar takes 4..28, the operation bar 58..86 and
        // the buttons 115..148. The gaps under the bars hold their texts.
        l.framesBar = {c.left + 4, c.top + 4, c.right - 4, c.bottom / 5 - 2};
        l.opBar = {c.left + 4, c.bottom * 2 / 5 - 2, c.right - 4, c.bottom * 3 / 5 - 4};
        l.buttonsTop = c.bottom * 4 / 5 - 5;
    }
    l.buttonsBottom = c.bottom - 2;
    l.pauseLeft = c.left + 4;
    l.pauseRight = c.right / 3 - 2;
    l.cancelLeft = l.pauseRight + 4;
    l.cancelRight = c.right - 4;
    return l;
}

plat::Colorref fill_colour() { return core.progressLight ? plat::rgb(255, 255, 255) : plat::rgb(0, 0, 255); }

// The bar's inside: filled from left + 2 for fill pixels, black from there to the right end.
void draw_bar(plat::Hdc dc, const plat::Rect& bar, int64_t fill) {
    if (bar.empty()) return;
    // A bar from 4 to 296 at 50 percent has a fill of 290 * 50 / 100 = 145, so the black begins at
    // 151. The inner max keeps the upper bound from falling below the lower one in a very narrow
    // bar, which std::clamp does not allow.
    const int32_t xf = int32_t(std::clamp<int64_t>(bar.left + 2 + fill, bar.left + 2, std::max(bar.left + 2, bar.right)));
    const plat::Hbrush filled = plat::create_solid_brush(fill_colour());
    plat::fill_rect(dc, {bar.left + 2, bar.top + 1, xf, bar.bottom - 1}, filled);
    // The brush created here must be deleted each time; the stock black brush belongs to the
    // system and is not.
    plat::delete_object(filled);
    plat::fill_rect(dc, {xf, bar.top + 1, bar.right, bar.bottom - 1}, plat::Hbrush(plat::get_stock_object(plat::BLACK_BRUSH)));
}

void paint_op_bar(plat::Hwnd h) {
    if (!h) return;
    const Layout l = layout_of(h);
    // progressPercent is -1 after a level has ended, and that is drawn as an empty bar.
    const int32_t p = std::max(core.progressPercent, 0);
    // Draws straight to the window outside a paint cycle, so a moving bar does not invalidate the
    // rest. Each get_dc needs its release_dc.
    const plat::Hdc dc = plat::get_dc(h);
    draw_bar(dc, l.opBar, int64_t(l.opBar.width() - 2) * p / 100);
    plat::release_dc(h, dc);
}

void paint_frames_bar(plat::Hwnd h) {
    if (!h || !frames_bar()) return;
    const Layout l = layout_of(h);
    const int64_t frame = std::clamp<int64_t>(core.progressFrame, 0, core.progressFrameCount);
    const plat::Hdc dc = plat::get_dc(h);
    // Frame 3 of 12 on a bar 292 wide fills 3 * 290 / 12 = 72 pixels. The division relies on the
    // frames_bar test above, which rules out a count of 0.
    draw_bar(dc, l.framesBar, frame * (l.framesBar.width() - 2) / core.progressFrameCount);
    plat::release_dc(h, dc);
}

void text_on_grey(plat::Hdc dc) {
    // Opaque mode also paints the background behind the characters, so text drawn again at the
    // same place does not pile up.
    plat::set_bk_mode(dc, plat::OPAQUE);
    plat::set_bk_color(dc, plat::rgb(127, 127, 127));
    plat::set_text_color(dc, plat::rgb(0, 0, 0));
}

int32_t text_width(plat::Hdc dc, const std::string& text) {
    plat::TextSize size;
    plat::get_text_extent(dc, text, &size);
    return size.width;
}

void draw_bar_ends(plat::Hdc dc, const plat::Rect& bar) {
    plat::text_out(dc, bar.left, bar.bottom + 2, "0%");
    plat::text_out(dc, bar.right - text_width(dc, "100%"), bar.bottom + 2, "100%");
}

void draw_title_under(plat::Hdc dc, const plat::Rect& bar) {
    const std::string& title = core.progressTitles[0];
    if (title.empty()) return;
    // Centred on the bar: a 92-pixel title under a bar from 4 to 296 starts at 4 + (292 - 92) / 2
    // = 104.
    plat::text_out(dc, bar.left + (bar.width() - text_width(dc, title)) / 2, bar.bottom + 3, title);
}

// With the frames bar, the strip under the operation bar names the current level.
void draw_level_strip(plat::Hwnd h) {
    if (!h || !frames_bar()) return;
    const Layout l = layout_of(h);
    const plat::Hdc dc = plat::get_dc(h);
    // The strip is wiped first, or a shorter title would leave the ends of a longer one standing.
    plat::fill_rect(dc, {l.client.left, l.opBar.bottom, l.client.right, l.buttonsTop},
                    plat::Hbrush(plat::get_stock_object(plat::GRAY_BRUSH)));
    text_on_grey(dc);
    draw_bar_ends(dc, l.opBar);
    draw_title_under(dc, l.opBar);
    plat::release_dc(h, dc);
}

// Callers check frames_bar first, as the frame count is the divisor here. The window may be gone;
// an iconic main window still gets the percentage in its caption.
void show_frame_percent(plat::Hwnd h) {
    const int32_t f = percent_of(core.progressFrame, core.progressFrameCount);
    if (core.mainIconic) set_main_percent(f);
    if (h) plat::set_window_text(h, format("%s:%3ld%c", core.progressSequenceTitle.c_str(), long(f), '%'));
    paint_frames_bar(h);
}

void lay_out_buttons(plat::Hwnd h, const Layout& l) {
    const bool wanted = buttons_wanted();
    // The old buttons are removed before new ones are added, so their places follow the window's
    // size and the pause label follows progressPaused. Without a relayout the existing buttons are
    // just redrawn.
    if (core.progressRelayout) {
        buttons_remove_window(h);
        if (wanted) {
            button_add(h, kProgressPauseId, int16_t(l.pauseLeft), int16_t(l.buttonsTop), int16_t(l.pauseRight),
                       int16_t(l.buttonsBottom), core.progressPaused ? "Resume" : "Pause", 0);
            button_add(h, kProgressCancelId, int16_t(l.cancelLeft), int16_t(l.buttonsTop), int16_t(l.cancelRight),
                       int16_t(l.buttonsBottom), "CANCEL", 0);
        }
        buttonsLaidOut = wanted;
    } else if (wanted) {
        buttons_draw_window(h);
    }
}

void paint_window(plat::Hwnd h) {
    // Everything below is redrawn in full, and begin_paint clips to the invalid region. Without
    // this, a partial WM_PAINT or a direct call of progress_paint would show only part of it.
    plat::invalidate_rect(h, nullptr, false);
    plat::PaintStruct ps;
    const plat::Hdc dc = plat::begin_paint(h, ps);
    const Layout l = layout_of(h);
    plat::fill_rect(dc, l.client, plat::Hbrush(plat::get_stock_object(plat::GRAY_BRUSH)));
    text_on_grey(dc);
    const plat::Hbrush black = plat::Hbrush(plat::get_stock_object(plat::BLACK_BRUSH));
    if (frames_bar()) {
        draw_title_under(dc, l.opBar);
        draw_bar_ends(dc, l.framesBar);
        plat::fill_rect(dc, l.framesBar, black);
    }
    draw_bar_ends(dc, l.opBar);
    plat::fill_rect(dc, l.opBar, black);
    plat::end_paint(h, ps);
    core.progressBar = l.opBar;
    core.progressFramesBar = l.framesBar;

    // The buttons draw through paint cycles of their own, so they come after ours has ended.
    lay_out_buttons(h, l);
    // The bars were painted black above; their filled parts come back here from the current
    // percentages.
    paint_op_bar(h);
    if (frames_bar()) show_frame_percent(h);
    // Cleared last, because lay_out_buttons still had to read it.
    core.progressRelayout = 0;
}

void close_window() {
    const plat::Hwnd h = core.progressWindow;
    if (!h) return;
    // The buttons and the saved rectangle need a live window and its handle in core, so destroying
    // comes after them.
    buttons_remove_window(h);
    capture_window_positions();
    save_progress_window_rect();
    plat::destroy_window(h);
    core.progressWindow = 0;
}

// A task is going on that a vanished window would leave waiting for ever.
bool task_open() { return !levels.empty() || frames_bar(); }

// ---- Dispatching ----------------------------------------------------------------------------------

struct PumpDepth {
    PumpDepth() { ++core.progressPumpDepth; }
    ~PumpDepth() { --core.progressPumpDepth; }
};

// A quit taken here belongs to the main loop: it ends the pause, cancels the task and is posted
// again when dispatching stops, so the loop sees it once the task has unwound.
void pump_messages() {
    PumpDepth depth;
    // A dispatched message may run code that reports progress itself. That inner call finds a
    // depth of 2 and leaves the queue to the outermost one; the destructor takes its count back on
    // this return too.
    if (core.progressPumpDepth != 1) return;
    plat::Msg m;
    bool quit = false;
    int32_t quitCode = 0;
    while (plat::peek_message(m, 0, 0, 0, plat::PM_REMOVE)) {
        if (m.message == plat::WM_QUIT) {
            quit = true;
            quitCode = int32_t(int64_t(m.wParam));
            break;
        }
        plat::translate_message(m);
        plat::dispatch_message(m);
    }
    // While paused, the task waits inside this loop, and get_message blocks instead of spinning.
    // The loop ends once a dispatched message clears progressPaused, as Resume, CANCEL and the
    // window's destruction do.
    while (core.progressPaused && !quit) {
        // get_message answers false on WM_QUIT, which carries the exit code in wParam.
        if (!plat::get_message(m)) {
            quit = true;
            quitCode = int32_t(int64_t(m.wParam));
            break;
        }
        plat::translate_message(m);
        plat::dispatch_message(m);
    }
    if (quit) {
        if (core.progressPaused) {
            // Left set, the pause would make the next progress_update block again while the task
            // is trying to unwind.
            core.progressPaused = 0;
            need_relayout();
        }
        core.progressCancelled = 1;
        plat::post_quit_message(quitCode);
    }
}

// Leaves progressCancelled alone: after a cancel, a nested level opened before the task unwinds
// hears 1 from its first update.
int16_t begin_level(const char* title, int32_t total, int32_t step, bool cancellable) {
    Level l;
    l.title = title ? title : "";
    l.total = total == 0 ? 1 : total;
    l.step = step == 0 ? 1 : step;
    l.cancellable = cancellable;
    levels.push_back(std::move(l));
    // Must come before the captions below, which read the new title from progressTitles[0].
    mirror_levels();
    core.progressPercent = 0;
    check_buttons_layout();
    // progress_open_window leaves a window that is already open as it is, so the caption is set
    // again for a nested level. During a sequence the caption belongs to the frames, and the
    // level's title goes into the strip.
    if (!frames_bar()) {
        const std::string caption = format("%s :  0 %c", core.progressTitles[0].c_str(), '%');
        progress_open_window();
        if (core.progressWindow) plat::set_window_text(core.progressWindow, caption);
    } else {
        draw_level_strip(core.progressWindow);
    }
    paint_op_bar(core.progressWindow);
    return 0;
}

// After an inner level ended, its outer level shows again at once.
void show_current_level() {
    if (levels.empty() || !core.progressWindow) return;
    const Level& l = levels.back();
    const int32_t p = level_percent(l);
    if (!frames_bar())
        plat::set_window_text(core.progressWindow, format("%s:%3ld %c", l.title.c_str(), long(p), '%'));
    else
        draw_level_strip(core.progressWindow);
    // paint_op_bar reads progressPercent, so the outer level's value is lent to it for one paint.
    // Putting back the -1 that progress_end left makes the next progress_update see a change and
    // redraw.
    const int32_t kept = core.progressPercent;
    core.progressPercent = p;
    paint_op_bar(core.progressWindow);
    core.progressPercent = kept;
}

}  // namespace

// ---- Levels ---------------------------------------------------------------------------------------

int16_t progress_begin(const char* title, int32_t total, int32_t step) { return begin_level(title, total, step, false); }

int16_t progress_begin_cancellable(const char* title, int32_t total, int32_t step) {
    return begin_level(title, total, step, true);
}

int16_t progress_update(int32_t current) {
    if (!levels.empty()) {
        Level& l = levels.back();
        l.current = current;
        core.progressCurrents[0] = current;
        const int32_t p = level_percent(l);
        // Redraws only when the shown percentage changes: with a total of 10,000, updates 1 to 99
        // all stay at 0 and draw nothing.
        if (p != core.progressPercent) {
            if (!frames_bar()) {
                if (core.progressWindow)
                    plat::set_window_text(core.progressWindow, format("%s:%3ld %c", l.title.c_str(), long(p), '%'));
                if (core.mainIconic) set_main_percent(p);
            }
            core.progressPercent = p;
            paint_op_bar(core.progressWindow);
        }
    }
    // Runs on every call, even with no level open or no visible change, since this is where clicks
    // on Pause and CANCEL are dispatched during a task.
    pump_messages();
    return core.progressCancelled ? 1 : 0;
}

int16_t progress_step() {
    const int32_t current = levels.empty() ? 0 : levels.back().current;
    // Stays at INT32_MAX rather than overflow. With no level open, the call just dispatches
    // messages and reports a cancel.
    return progress_update(current == INT32_MAX ? current : current + 1);
}

void progress_set_total(int32_t total) {
    if (levels.empty()) return;
    // The bar keeps its old length until the next update works out the percentage anew.
    levels.back().total = total == 0 ? 1 : total;
    core.progressTotals[0] = levels.back().total;
}

int16_t progress_end() {
    if (levels.empty()) return 0;
    const bool frames = frames_bar();
    if (!frames && core.mainIconic) set_main_caption(kMainTitle);
    // No real percentage equals -1, so the first update of the level now innermost is sure to
    // redraw.
    core.progressPercent = -1;
    // Read before the pop, as the flag at the end still needs it.
    const bool wasCancellable = levels.back().cancellable;
    levels.pop_back();
    mirror_levels();
    if (!levels.empty() || frames) {
        check_buttons_layout();
        show_current_level();
    } else {
        core.progressPaused = 0;
        close_window();
    }
    // Outside a sequence, the end of a cancellable or the outermost level uses up the cancel. A
    // plain nested level leaves it set, so that the operation around it hears it too. In a
    // sequence it lasts until progress_sequence_end, so the remaining frames can stop as well.
    if (!frames && (wasCancellable || levels.empty())) core.progressCancelled = 0;
    return 0;
}

// ---- Frames bar -----------------------------------------------------------------------------------

int16_t progress_sequence_begin(const char* title, int32_t frameCount) {
    // At least 1, because a non-zero count is what turns the frames bar on, and it is also the
    // divisor for the percentage.
    core.progressFrameCount = std::max(frameCount, 1);
    core.progressFrame = 0;
    core.progressSequenceTitle = title ? title : "";
    check_buttons_layout();
    progress_open_window();
    return 0;
}

// Does not dispatch messages itself; a click on CANCEL comes in through progress_update and is
// only reported here.
int16_t progress_sequence_update(int32_t frame) {
    if (frames_bar()) {
        core.progressFrame = frame;
        show_frame_percent(core.progressWindow);
    }
    return core.progressCancelled ? 1 : 0;
}

void progress_sequence_end() {
    if (core.mainIconic) set_main_caption(kMainTitle);
    // Cleared before the window goes, because WM_DESTROY takes a pause in an open task for a
    // cancel. The frame count is still set then, so the task counts as open.
    core.progressPaused = 0;
    close_window();
    core.progressFrameCount = 0;
    core.progressFrame = 0;
    core.progressCancelled = 0;
    buttonsLaidOut = false;
}

// ---- Window ---------------------------------------------------------------------------------------

int16_t progress_open_window() {
    // A handle whose window no longer exists is dropped and a new window made.
    if (core.progressWindow && plat::is_window(core.progressWindow)) return 0;
    core.progressWindow = 0;
    const bool tall = frames_bar();
    const std::string caption =
        tall ? core.progressSequenceTitle : format("%s :  0 %c", core.progressTitles[0].c_str(), '%');
    buttonsLaidOut = false;
    // Set before the window is created, because creation can already send messages to PROGWNDPROC.
    core.progressRelayout = 1;
    windowTall = tall;
    const plat::Hwnd h = plat::create_window(
        kClassName, caption, plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS | plat::WS_CAPTION | plat::WS_THICKFRAME,
        core.posProg.x, core.posProg.y, core.posProg.width, core.posProg.height + (tall ? kProgressFramesExtra : 0), core.mainWindow);
    // Without a window the task can still run: the drawing functions test the handle and do
    // nothing.
    if (!h) {
        log_printf("progWnd failed\n");
        return 1;
    }
    core.progressWindow = h;
    return 0;
}

void progress_paint() {
    if (core.progressWindow) paint_window(core.progressWindow);
}

void progress_paint_bar() { paint_op_bar(core.progressWindow); }

void save_progress_window_rect() {
    if (!core.progressWindow) return;
    const plat::Rect r = plat::get_window_rect(core.progressWindow);
    // The extra height is taken off again, so the saved place suits both forms: a height of 130
    // opened with the frames bar and left untouched is saved as 130.
    core.posProg = {r.left, r.top, r.width(), r.height() - (windowTall ? kProgressFramesExtra : 0)};
}

int64_t PROGWNDPROC(plat::Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam) {
    using namespace plat;
    switch (message) {
        case WM_SIZE:
            // The button rectangles are worked out from the client area, so a new size needs new
            // buttons.
            core.progressRelayout = 1;
            invalidate_rect(h, nullptr, false);
            update_window(h);
            return 0;
        case WM_PAINT:
            paint_window(h);
            return 0;
        case WM_CLOSE:
            // The current window is closed with its place saved; another window of this class is
            // just destroyed. Closing does not cancel a running task, which goes on without the
            // window unless it was paused.
            if (h == core.progressWindow) {
                close_window();
            } else {
                buttons_remove_window(h);
                destroy_window(h);
            }
            return 0;
        case WM_DESTROY:
            if (h == core.progressWindow) {
                // With the handle dropped, later updates skip the window instead of drawing to a
                // destroyed one.
                core.progressWindow = 0;
                buttons_remove_window(h);
                buttonsLaidOut = false;
                // Nothing could press Resume any more.
                if (core.progressPaused && task_open()) {
                    core.progressPaused = 0;
                    core.progressCancelled = 1;
                }
            }
            return 0;
        case WM_GETMINMAXINFO: {
            auto* mm = reinterpret_cast<MinMaxInfo*>(intptr_t(lParam));
            // This message can arrive during creation, before core.progressWindow holds the
            // handle; frames_bar then gives the form being made. Later windowTall counts, as it
            // tells how the window was really built.
            const bool tall = h == core.progressWindow ? windowTall : frames_bar();
            mm->minTrackSize = Point{250, tall ? 140 : 125};
            mm->maxTrackSize = Point{600, 250};
            return 0;
        }
        case WM_MOUSEMOVE:
            buttons_track_mouse(h, low_of(lParam), high_of(lParam), 1);
            return 0;
        case WM_LBUTTONDOWN:
            // The capture brings the button's release here even when the mouse has left the
            // window.
            set_capture(h);
            core.progressPressedButton = buttons_track_mouse(h, low_of(lParam), high_of(lParam), 0);
            return 0;
        case WM_LBUTTONUP: {
            release_capture();
            const int16_t id = buttons_track_mouse(h, low_of(lParam), high_of(lParam), 2);
            // A button acts only when press and release fall on the same one, so sliding off it
            // before letting go does nothing. -1 means no press is pending.
            if (core.progressPressedButton != -1 && id == core.progressPressedButton) {
                if (id == kProgressCancelId) {
                    core.progressCancelled = 1;
                    // The pause has to end as well, or the loop in pump_messages would go on
                    // waiting and the task would never hear of the cancel.
                    if (core.progressPaused) {
                        core.progressPaused = 0;
                        core.progressRelayout = 1;
                        invalidate_rect(h, nullptr, false);
                    }
                } else if (id == kProgressPauseId) {
                    // Only flips the flag; the waiting is done by pump_messages, which tests it
                    // after dispatching.
                    core.progressPaused = core.progressPaused ? 0 : 1;
                    core.progressRelayout = 1;
                    invalidate_rect(h, nullptr, false);
                    update_window(h);
                }
            }
            core.progressPressedButton = -1;
            return 0;
        }
        case WM_RBUTTONDOWN:
            return 0;
        case WM_RBUTTONUP:
            release_capture();
            return 0;
        default:
            return def_window_proc(h, message, wParam, lParam);
    }
}

// Must have run before progress_open_window can create a window of this class. The two redraw
// styles repaint the whole window when its width or height changes.
uint32_t progress_register_class() {
    plat::WindowClass cls;
    cls.name = kClassName;
    cls.style = plat::CS_HREDRAW | plat::CS_VREDRAW | plat::CS_SAVEBITS;
    cls.proc = PROGWNDPROC;
    cls.cursor = plat::standard_cursor(plat::StandardCursor::Arrow);
    return plat::register_class(cls);
}

void progress_reset() {
    if (core.progressWindow && plat::is_window(core.progressWindow)) {
        const plat::Hwnd h = core.progressWindow;
        // Cleared before destroying, so that WM_DESTROY does not see the current window and cannot
        // turn a pause into a cancel. Unlike close_window, this does not save the window's place.
        core.progressWindow = 0;
        plat::destroy_window(h);
    }
    levels.clear();
    buttonsLaidOut = false;
    windowTall = false;
}
