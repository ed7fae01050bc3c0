/*
 * Checks the progress window: nested levels with their percent, captions and bar, the cancel and
 * pause buttons, the dispatching done inside an update, and the frames bar of a sequence. The
 * tests call the progress functions against the headless platform and read the outcome from the
 * shared core state, window texts and pixels. A second window class records messages in the global
 * other, so a test can count what an update dispatched. Input is usually queued first and then
 * taken by progress_update; a wait handler supplies more while a paused update waits.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "core/buttons.h"
#include "core/memory.h"
#include "core/progress.h"
#include "core/state.h"
#include "log_capture.h"
#include "platform/headless/test_api.h"
#include "platform/window.h"

namespace hl = plat::headless;

namespace {

// Private messages above WM_USER, so they cannot be mistaken for the system messages counted
// beside them.
constexpr uint32_t kPing = plat::WM_USER + 1;
constexpr uint32_t kPong = plat::WM_USER + 2;

// A window of another part of the program: records what reaches it; a test may act on a message.
struct Other {
    // In order of arrival, with repeats kept, so count_of can tell one delivery from two.
    std::vector<uint32_t> seen;
    std::function<void(uint32_t)> onMessage;
};
// Global because the window procedure is a plain function and has no other way to reach the
// running test.
Other other;

// Records the message before calling the callback, so count_of inside onMessage already includes
// the message being handled. The default procedure runs afterwards in either case.
int64_t OTHERPROC(plat::Hwnd h, uint32_t m, uint64_t w, int64_t l) {
    if (m == plat::WM_PAINT || m == plat::WM_TIMER || m == kPing || m == kPong) {
        other.seen.push_back(m);
        if (other.onMessage) other.onMessage(m);
    }
    return plat::def_window_proc(h, m, w, l);
}

// Each comparison adds 0 or 1. The count covers both windows of otherClass, since they share
// OTHERPROC.
int count_of(uint32_t m) {
    int n = 0;
    for (uint32_t s : other.seen) n += s == m;
    return n;
}

// Gives each test a fresh headless platform, reset core state, a main window and one further
// window that stands for the rest of the program.
class Progress : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
        // A fatal assertion here keeps the test body from running without its buttons or window
        // classes.
        ASSERT_EQ(buttons_init(), 0);
        ASSERT_NE(progress_register_class(), 0u);
        plat::WindowClass c;
        c.name = "otherClass";
        c.proc = OTHERPROC;
        ASSERT_NE(plat::register_class(c), 0u);
        // The main window uses the recording procedure too. Its title matters: the minimised test
        // expects the percent to be appended to exactly this text and removed again.
        core.mainWindow = plat::create_window("otherClass", "Kestrane: Zolt", plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE,
                                         0, 0, 1024, 700, 0);
        otherWindow = plat::create_window("otherClass", "other", plat::WS_CAPTION | plat::WS_VISIBLE, 700, 400, 200,
                                          150, core.mainWindow);
        // Drains the paints caused by creating the windows; the record is cleared only afterwards.
        // In the other order these paints would be counted as the test's own.
        hl::run_until_idle();
        other = Other{};
    }
    void TearDown() override {
        // The handler may hold references to locals of the finished test body, so it has to go
        // before anything below could wait and call it.
        hl::on_wait({});
        progress_reset();
        buttons_free();
        hl::stop();
        app_state_reset();
        other = Other{};
    }

    // The centre of a progress button in the window's client area.
    static plat::Point button_centre(int16_t id) {
        // The result is an index into the parallel arrays bx1, by1, bx2, by2 and btxt1; a negative
        // value means the window has no such button.
        const int16_t i = button_find(core.progressWindow, id);
        EXPECT_GE(i, 0) << "no button " << id;
        // A fatal ASSERT needs a function returning void, so this helper records the failure and
        // returns the origin rather than index the arrays with a negative number.
        if (i < 0) return {};
        return {(core.bx1[i] + core.bx2[i]) / 2, (core.by1[i] + core.by2[i]) / 2};
    }
    // Clicked as a person would; from inside a wait the click only queues.
    static void click_button(int16_t id) { hl::click(core.progressWindow, button_centre(id)); }
    // Queued without running the loop, for the next progress_update to take.
    static void queue_click(int16_t id) {
        // Mouse input is given in screen coordinates while the button arrays hold client
        // coordinates.
        const plat::Point s = plat::client_to_screen(core.progressWindow, button_centre(id));
        plat::input_mouse_move(s);
        plat::input_mouse_button(plat::MouseButton::Left, true, s);
        plat::input_mouse_button(plat::MouseButton::Left, false, s);
    }
    static std::string caption() { return plat::get_window_text(core.progressWindow); }
    // The label shows the pause state: "Pause" while running and "Resume" while paused. "(none)"
    // keeps a missing button distinct from an empty label.
    static std::string pause_text() {
        const int16_t i = button_find(core.progressWindow, kProgressPauseId);
        return i < 0 ? std::string("(none)") : std::string(core.btxt1[i]);
    }

    plat::Hwnd otherWindow = 0;
};

// ---- Percent and captions -------------------------------------------------------------------------

TEST_F(Progress, ShownPercentIsTruncatedToTheStepAndCaptioned) {
    // Expected percent and caption after a single update. The value is current * 100 / total, cut
    // to a whole number and then lowered to a multiple of step: 19 of 200 gives 9, and with step 5
    // shows as 5.
    struct Case {
        int32_t total, step, current, percent;
        const char* caption;
    };
    const Case cases[] = {
        {200, 5, 9, 0, "Task :  0 %"},  // unchanged percent keeps the opening caption
        {200, 5, 10, 5, "Task:  5 %"},
        {200, 5, 19, 5, "Task:  5 %"},
        {200, 5, 20, 10, "Task: 10 %"},
        {200, 5, 200, 100, "Task:100 %"},
        {0, 0, 1, 100, "Task:100 %"},      // total and step 0 count as 1
        {3, 0, 2, 66, "Task: 66 %"},
        {7, 10, 6, 80, "Task: 80 %"},      // 85 lowered to a multiple of 10
        {2000000000, 1, 1500000000, 75, "Task: 75 %"},  // the product needs 64 bits
        {100, 1, 250, 100, "Task:100 %"},  // past the end shows a full bar
        {100, 1, -5, 0, "Task :  0 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + "/" + std::to_string(c.step) + " at " + std::to_string(c.current));
        progress_begin("Task", c.total, c.step);
        // The opening caption has a blank before the colon and later ones do not, so the first row
        // can tell that an update without a new percent left the caption untouched.
        EXPECT_EQ(caption(), "Task :  0 %");
        EXPECT_EQ(core.progressPercent, 0);
        EXPECT_EQ(progress_update(c.current), 0);
        EXPECT_EQ(core.progressPercent, c.percent);
        EXPECT_EQ(caption(), c.caption);
        progress_end();
        // With no level open the percent is -1, which keeps "nothing running" apart from a level
        // standing at 0.
        EXPECT_EQ(core.progressPercent, -1);
        EXPECT_EQ(core.progressWindow, 0u);
    }
}

// Samples pixels on both sides of the fill's edge, once for each setting of progressLight.
TEST_F(Progress, BarFillsToThePercentInBlueOrWhite) {
    for (int16_t light : {0, 1}) {
        core.progressLight = light;
        progress_begin("Bar", 4, 1);
        // Lets the new window paint itself before progressBar and the pixels are read.
        hl::run_until_idle();
        progress_update(1);
        const plat::Rect bar = core.progressBar;
        ASSERT_FALSE(bar.empty());
        // First column past the fill at 1 of 4. The fill starts two pixels inside the bar: for a
        // width of 202 it covers 200 * 25 / 100 = 50 columns, from left + 2 to left + 51, and xf
        // is left + 52.
        const int32_t xf = bar.left + 2 + (bar.width() - 2) * 25 / 100;
        const uint32_t fill = light ? plat::surface_pixel(255, 255, 255) : plat::surface_pixel(0, 0, 255);
        const uint32_t black = plat::surface_pixel(0, 0, 0);
        const int32_t y = (bar.top + bar.bottom) / 2;
        EXPECT_EQ(hl::pixel(core.progressWindow, bar.left + 1, y), black);
        EXPECT_EQ(hl::pixel(core.progressWindow, bar.left + 2, y), fill);
        EXPECT_EQ(hl::pixel(core.progressWindow, xf - 1, y), fill);
        EXPECT_EQ(hl::pixel(core.progressWindow, xf, y), black);
        EXPECT_EQ(hl::pixel(core.progressWindow, xf - 1, bar.top), black);  // the dark frame row stays
        EXPECT_EQ(hl::pixel(core.progressWindow, bar.left, bar.bottom), plat::surface_pixel(128, 128, 128));
        // Three single steps take the level from 1 to 4 of 4, so the fill must reach the bar's
        // last column.
        progress_step();
        progress_step();
        progress_step();
        EXPECT_EQ(hl::pixel(core.progressWindow, bar.right - 1, y), fill);
        progress_end();
    }
}

TEST_F(Progress, MinimisedMainWindowShowsThePercentUntilTheLevelEnds) {
    // Sets the flag directly instead of minimising the window; the update goes by this flag when
    // it writes to the main title.
    core.mainIconic = 1;
    progress_begin("Load", 10, 5);
    progress_update(3);
    EXPECT_EQ(plat::get_window_text(core.mainWindow), "Kestrane: Zolt 30%");
    progress_end();
    // The end has to put the plain title back, or the last percent would stay in the taskbar text.
    EXPECT_EQ(plat::get_window_text(core.mainWindow), "Kestrane: Zolt");
}

// ---- Nesting --------------------------------------------------------------------------------------

TEST_F(Progress, EveryLevelComesBackWholeHoweverDeep) {
    // The visible arrays hold only the newest entries, so with seven levels the older ones must be
    // kept elsewhere and moved back as the inner ones end.
    constexpr int kDepth = 7;  // deeper than the three titles and four totals shown
    for (int i = 0; i < kDepth; ++i) {
        // Every level gets its own numbers, so a mixed-up restore shows: level i has total 100 *
        // (i + 1) and current 10 * (i + 1) + 3. L6, for example, stands at 73 of 700. Only L0 has
        // step 5.
        progress_begin(("L" + std::to_string(i)).c_str(), 100 * (i + 1), i == 0 ? 5 : 1);
        progress_update(10 * (i + 1) + 3);
    }
    EXPECT_EQ(core.progressDepth, kDepth);
    // Index 0 is the innermost level and higher indexes go outwards.
    EXPECT_EQ(core.progressTitles, (std::array<std::string, 3>{"L6", "L5", "L4"}));
    EXPECT_EQ(core.progressTotals, (std::array<int32_t, 4>{700, 600, 500, 400}));
    EXPECT_EQ(core.progressCurrents, (std::array<int32_t, 4>{73, 63, 53, 43}));
    // Ends L6 down to L1 and leaves L0 open for the checks after the loop.
    for (int i = kDepth - 1; i > 0; --i) {
        progress_end();
        const int top = i - 1;
        SCOPED_TRACE("back at L" + std::to_string(top));
        EXPECT_EQ(core.progressDepth, i);
        EXPECT_EQ(core.progressTitles[0], "L" + std::to_string(top));
        EXPECT_EQ(core.progressTotals[0], 100 * (top + 1));
        EXPECT_EQ(core.progressCurrents[0], 10 * (top + 1) + 3);
        EXPECT_EQ(core.progressStep, top == 0 ? 5 : 1);
        // The outer level is on show again before its task reports.
        EXPECT_EQ(caption().substr(0, 3), "L" + std::to_string(top) + ":");
    }
    // The outermost level kept its step of 5: 13/100 shows as 10.
    EXPECT_EQ(caption(), "L0: 10 %");
    // 14 of 100 is still lowered to 10, which shows that the step of 5 came back and not the inner
    // levels' step of 1.
    progress_update(14);
    EXPECT_EQ(core.progressPercent, 10);
    progress_end();
    EXPECT_EQ(core.progressDepth, 0);
    EXPECT_EQ(core.progressWindow, 0u);
    EXPECT_EQ(progress_end(), 0);  // one end too many changes nothing
    EXPECT_EQ(core.progressDepth, 0);
}

// The inner total of 0 counts as 1, so one unit is already 100 percent. The outer total must still
// be 10 afterwards, making 5 units 50 percent.
TEST_F(Progress, SetTotalChangesOnlyTheCurrentLevel) {
    progress_begin("Outer", 10, 1);
    progress_begin("Inner", 10, 1);
    progress_set_total(0);
    progress_update(1);
    EXPECT_EQ(core.progressPercent, 100);
    progress_end();
    EXPECT_EQ(core.progressTotals[0], 10);
    progress_update(5);
    EXPECT_EQ(core.progressPercent, 50);
    progress_end();
}

// ---- Cancel ---------------------------------------------------------------------------------------

// A CANCEL is cleared by the end of the first cancellable level that ends after it, or of the
// last level; a plain level passes it on; a frames bar keeps it until the frames bar ends.
TEST_F(Progress, CancelLastsUntilTheRightLevelEnds) {
    // The last two fields are the expected progressCancelled after the inner and after the outer
    // end.
    struct Case {
        const char* name;
        bool outerCancellable, innerCancellable, framesBar;
        bool afterInnerEnd, afterOuterEnd;
    };
    // In the second row the plain inner level leaves the cancel standing for the outer one to
    // clear. In the third the cancellable inner level clears it, so the plain outer level goes on
    // undisturbed.
    const Case cases[] = {
        {"cancellable in cancellable", true, true, false, false, false},
        {"plain in cancellable", true, false, false, true, false},
        {"cancellable in plain", false, true, false, false, false},
        {"with a frames bar", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before both levels, so the frames bar is still there when they have ended.
        if (c.framesBar) progress_sequence_begin("Run", 3);
        c.outerCancellable ? progress_begin_cancellable("Outer", 10, 1) : progress_begin("Outer", 10, 1);
        c.innerCancellable ? progress_begin_cancellable("Inner", 10, 1) : progress_begin("Inner", 10, 1);
        hl::run_until_idle();
        EXPECT_EQ(progress_update(1), 0);
        click_button(kProgressCancelId);
        EXPECT_EQ(progress_update(2), 1);
        progress_end();
        EXPECT_EQ(core.progressCancelled, c.afterInnerEnd);
        // The outer task's own next update must agree with the flag: 1 while the cancel still
        // stands, 0 once the inner level has consumed it.
        EXPECT_EQ(progress_update(3), c.afterInnerEnd ? 1 : 0);
        progress_end();
        EXPECT_EQ(core.progressCancelled, c.afterOuterEnd);
        if (c.framesBar) {
            // The window outlives the levels because the sequence still owns it, and the
            // sequence's update reports the cancel as well.
            EXPECT_NE(core.progressWindow, 0u);
            EXPECT_EQ(progress_sequence_update(1), 1);
            progress_sequence_end();
            EXPECT_EQ(core.progressCancelled, 0);
        }
        EXPECT_EQ(core.progressWindow, 0u);
    }
}

// The click on CANCEL and a view's paint come in one batch; the paint renders under a plain level
// of its own, whose end must not take the operation's cancel away.
TEST_F(Progress, RenderBetweenCancelAndTheTasksNextLookKeepsTheCancel) {
    progress_begin_cancellable("Operation", 100, 2);
    hl::run_until_idle();
    // Runs inside the dispatching of the outer update, so the Render level opens and closes while
    // progress_update(1) has not yet returned.
    other.onMessage = [](uint32_t m) {
        if (m != plat::WM_PAINT) return;
        progress_begin("Render", 10, 10);
        for (int s = 0; s < 10; ++s) progress_update(s);
        progress_end();
    };
    // The click is queued and the paint requested before the update, so one call has to deal with
    // both. The cancel is then already pending, or arrives, around a level that ends in the same
    // round.
    queue_click(kProgressCancelId);
    plat::invalidate_rect(otherWindow, nullptr, true);
    EXPECT_EQ(progress_update(1), 1);
    // Proves that the render really ran; without the paint the check above would pass for the
    // wrong reason.
    EXPECT_EQ(count_of(plat::WM_PAINT), 1);
    // The render level was plain: the operation's buttons stayed.
    EXPECT_GE(button_find(core.progressWindow, kProgressCancelId), 0);
    progress_end();
    EXPECT_EQ(core.progressCancelled, 0);
}

// Stacks plain, cancellable and plain levels and looks for the buttons after each change. What
// counts is whether some open level is cancellable, not whether the innermost one is.
TEST_F(Progress, ButtonsShowWhileAnyOpenLevelIsCancellable) {
    progress_begin("Save", 10, 5);
    hl::run_until_idle();
    EXPECT_LT(button_find(core.progressWindow, kProgressCancelId), 0);
    progress_begin_cancellable("Operation", 10, 2);
    hl::run_until_idle();
    EXPECT_GE(button_find(core.progressWindow, kProgressCancelId), 0);
    EXPECT_EQ(pause_text(), "Pause");
    progress_begin("Render", 10, 10);
    hl::run_until_idle();
    EXPECT_GE(button_find(core.progressWindow, kProgressCancelId), 0);
    // Ends Render and then Operation. Only the plain Save level is left, so the buttons have to
    // disappear.
    progress_end();
    progress_end();
    hl::run_until_idle();
    EXPECT_LT(button_find(core.progressWindow, kProgressCancelId), 0);  // gone, not merely undrawn
    progress_end();
}

// ---- Pause ----------------------------------------------------------------------------------------

TEST_F(Progress, PausedUpdateWaitsAndPumpsUntilResumeOrCancel) {
    // A button that ends the pause, and what the paused progress_update then returns.
    struct Case {
        int16_t endedBy;
        int16_t answer;
    };
    for (const Case c : {Case{kProgressPauseId, 0}, Case{kProgressCancelId, 1}}) {
        SCOPED_TRACE(c.endedBy == kProgressPauseId ? "Resume" : "CANCEL");
        // The record carries over between rounds, and the counts of exactly one below would fail
        // in the second.
        other = Other{};
        progress_begin_cancellable("Operation", 10, 1);
        hl::run_until_idle();
        click_button(kProgressPauseId);
        ASSERT_EQ(core.progressPaused, 1);
        EXPECT_EQ(pause_text(), "Resume");
        // Due after 10 units of the headless clock, which moves on when the handler calls
        // hl::advance(10).
        plat::set_timer(otherWindow, 5, 10);

        bool returned = false;
        int waits = 0;
        // Called when the paused update has run out of messages and would wait. Answering true
        // means new input was supplied; false means there is no more. Each call is one stage:
        // queue a paint and a message, let the timer fall due, then check that all three arrived
        // and click.
        hl::on_wait([&] {
            // A wait after the update has returned would mean that something other than the paused
            // update is blocking.
            EXPECT_FALSE(returned);
            switch (waits++) {
                case 0:  // another window's paint and message while paused
                    plat::invalidate_rect(otherWindow, nullptr, true);
                    plat::post_message(otherWindow, kPing);
                    return true;
                case 1:  // its timer too
                    hl::advance(10);
                    return true;
                case 2:
                    EXPECT_EQ(count_of(plat::WM_PAINT), 1);
                    EXPECT_EQ(count_of(kPing), 1);
                    EXPECT_EQ(count_of(plat::WM_TIMER), 1);
                    click_button(c.endedBy);
                    return true;
                default:
                    return false;
            }
        });
        EXPECT_EQ(progress_update(1), c.answer);
        returned = true;
        hl::on_wait({});
        plat::kill_timer(otherWindow, 5);
        // Exactly three waits: the click in the third ended the pause, so the default branch was
        // never reached.
        EXPECT_EQ(waits, 3);
        EXPECT_EQ(core.progressPaused, 0);
        hl::run_until_idle();
        // The label goes back to "Pause" after a cancel too, not only after a resume.
        EXPECT_EQ(pause_text(), "Pause");
        // After Resume this is 0. After CANCEL it stays 1, because the level that clears the
        // cancel has not ended yet.
        EXPECT_EQ(progress_update(2), c.answer);  // no longer waits
        progress_end();
    }
}

TEST_F(Progress, ClosingThePausedWindowCancelsInsteadOfHanging) {
    // A known starting place that differs from the later move, so the check on posProg can tell
    // that closing recorded the new one.
    core.posProg = {80, 90, 320, 130};
    progress_begin_cancellable("Operation", 10, 1);
    progress_begin_cancellable("Inner", 10, 1);
    hl::run_until_idle();
    click_button(kProgressPauseId);
    ASSERT_EQ(core.progressPaused, 1);
    plat::move_window(core.progressWindow, 150, 160, 330, 140);
    int waits = 0;
    hl::on_wait([&] {
        // Only the first wait supplies something. If the close did not end the pause, the second
        // wait would answer false rather than post forever.
        if (waits++ > 0) return false;
        plat::post_message(core.progressWindow, plat::WM_CLOSE);
        return true;
    });
    // Nobody could press Resume once the window is gone, so the close has to count as a cancel
    // here.
    EXPECT_EQ(progress_update(1), 1);
    EXPECT_EQ(core.progressWindow, 0u);
    EXPECT_EQ(core.progressPaused, 0);
    EXPECT_EQ(core.posProg, (WindowPlace{150, 160, 330, 140}));
    progress_end();
    EXPECT_EQ(core.progressCancelled, 0);  // consumed by the inner task
    EXPECT_EQ(progress_update(5), 0);  // the outer task goes on without a window
    progress_end();
}

// Unlike a close during a pause, this one sets no cancel: updates keep answering 0 and the level
// runs to its end without a window.
TEST_F(Progress, ClosingTheWindowWhileRunningOnlyHidesTheProgress) {
    progress_begin_cancellable("Operation", 10, 1);
    hl::run_until_idle();
    plat::post_message(core.progressWindow, plat::WM_CLOSE);
    EXPECT_EQ(progress_update(1), 0);
    EXPECT_EQ(core.progressWindow, 0u);
    EXPECT_EQ(progress_update(5), 0);
    progress_end();
}

// A quit taken while dispatching is not lost: the task sees a cancel, and the quit is there again
// for the main loop.
TEST_F(Progress, QuitDuringTheTaskCancelsItAndStaysForTheMainLoop) {
    // The quit arrives by two routes: while paused from the wait handler, and while running from
    // the queue before the update.
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        progress_begin_cancellable("Operation", 10, 1);
        hl::run_until_idle();
        int waits = 0;
        if (paused) {
            click_button(kProgressPauseId);
            hl::on_wait([&] {
                if (waits++ > 0) return false;
                plat::post_quit_message(7);
                return true;
            });
        } else {
            plat::post_quit_message(7);
        }
        // An ordinary message queued along with the quit; the count below checks that taking the
        // quit did not drop it.
        plat::post_message(otherWindow, kPing);
        EXPECT_EQ(progress_update(1), 1);
        hl::on_wait({});
        EXPECT_EQ(core.progressPaused, 0);
        EXPECT_EQ(count_of(kPing), 1);
        EXPECT_EQ(progress_update(2), 1);  // every look of the task sees it
        progress_end();
        plat::Msg m;
        // Null window and zero limits accept any message, so the quit must be the next thing in
        // the queue, still with its exit code 7.
        ASSERT_TRUE(plat::peek_message(m, 0, 0, 0, plat::PM_REMOVE));
        EXPECT_EQ(m.message, plat::WM_QUIT);
        EXPECT_EQ(int64_t(m.wParam), 7);
        // Ending the level clears the cancel, while the quit itself stays for the main loop.
        EXPECT_EQ(core.progressCancelled, 0);
        other = Other{};
    }
}

// ---- Dispatching ----------------------------------------------------------------------------------

TEST_F(Progress, EveryUpdateDispatchesAndNestedUpdatesDoNotDispatchAgain) {
    progress_begin("Load", 100, 5);
    hl::run_until_idle();
    // Starts as true so that the test also fails if the callback never runs.
    bool pongBeforeNestedReturn = true;
    other.onMessage = [&](uint32_t m) {
        if (m != kPing) return;
        // Depth 1 marks that an update is dispatching. The nested update sees it and leaves the
        // queue alone, which keeps a paint that reports progress from dispatching further messages
        // inside itself.
        EXPECT_EQ(core.progressPumpDepth, 1);
        plat::post_message(otherWindow, kPong);
        progress_update(2);  // as a render started by a paint would
        pongBeforeNestedReturn = count_of(kPong) > 0;
    };
    plat::post_message(otherWindow, kPing);
    plat::invalidate_rect(otherWindow, nullptr, true);
    // Posting and invalidating only queue work; nothing reaches the window before the update.
    EXPECT_TRUE(other.seen.empty());
    progress_update(1);
    EXPECT_FALSE(pongBeforeNestedReturn);
    EXPECT_EQ(count_of(kPing), 1);
    EXPECT_EQ(count_of(kPong), 1);  // taken by the outer update's round
    EXPECT_EQ(count_of(plat::WM_PAINT), 1);
    // Back to 0, otherwise later updates would take themselves for nested ones and stop
    // dispatching.
    EXPECT_EQ(core.progressPumpDepth, 0);
    progress_end();
}

// ---- Frames bar -----------------------------------------------------------------------------------

TEST_F(Progress, FramesBarShowsFramesAndKeepsTheWindowBetweenLevels) {
    // The stored height is that of a window without the frames bar. The bar adds 50, so 120 opens
    // as 170.
    core.posProg = {60, 60, 300, 120};
    progress_sequence_begin("Seq", 4);
    ASSERT_NE(core.progressWindow, 0u);
    EXPECT_EQ(plat::get_window_rect(core.progressWindow).height(), 170);
    EXPECT_EQ(caption(), "Seq");
    hl::run_until_idle();
    EXPECT_GE(button_find(core.progressWindow, kProgressCancelId), 0);

    // Kept to show that the same window survives the end of a level instead of being closed and
    // opened again.
    const plat::Hwnd window = core.progressWindow;
    progress_begin("Render", 10, 10);
    EXPECT_EQ(caption(), "Seq:  0%");  // a level leaves the sequence caption alone
    progress_update(5);
    EXPECT_EQ(caption(), "Seq:  0%");
    progress_end();
    EXPECT_EQ(core.progressWindow, window);

    // One of four frames done gives 25 percent.
    EXPECT_EQ(progress_sequence_update(1), 0);
    EXPECT_EQ(caption(), "Seq: 25%");
    const plat::Rect bar = core.progressFramesBar;
    ASSERT_FALSE(bar.empty());
    // Same edge rule as for the level's bar, here with a quarter filled.
    const int32_t xf = bar.left + 2 + (bar.width() - 2) / 4;
    const int32_t y = (bar.top + bar.bottom) / 2;
    EXPECT_EQ(hl::pixel(window, xf - 1, y), plat::surface_pixel(0, 0, 255));
    EXPECT_EQ(hl::pixel(window, xf, y), plat::surface_pixel(0, 0, 0));
    // The frames bar lies above the level's bar without overlapping it.
    EXPECT_LT(bar.bottom, core.progressBar.top);

    // A height of 180 with the frames bar is stored as 130. Storing 180 would make the window grow
    // by 50 with each sequence.
    plat::move_window(window, 70, 80, 310, 180);
    progress_sequence_end();
    EXPECT_EQ(core.progressWindow, 0u);
    EXPECT_FALSE(plat::is_window(window));
    EXPECT_EQ(core.posProg, (WindowPlace{70, 80, 310, 130}));  // recorded without the frames bar
    EXPECT_EQ(core.progressFrameCount, 0);
}

TEST_F(Progress, WindowSizeIsBoundedAndTheButtonsFollowIt) {
    struct Case {
        bool framesBar;
        int32_t minHeight;
    };
    // The frames bar raises the least height from 125 to 140; the width limits and the greatest
    // height are the same for both.
    for (const Case c : {Case{false, 125}, Case{true, 140}}) {
        SCOPED_TRACE(c.framesBar ? "frames bar" : "plain");
        if (c.framesBar) progress_sequence_begin("Seq", 2);
        progress_begin_cancellable("Operation", 10, 1);
        hl::run_until_idle();
        const plat::Hwnd h = core.progressWindow;
        // Drags the frame far past each limit, so the resulting size is the limit itself.
        hl::size_by_frame(h, -1000, -1000);
        EXPECT_EQ(plat::get_window_rect(h).width(), 250);
        EXPECT_EQ(plat::get_window_rect(h).height(), c.minHeight);
        hl::size_by_frame(h, 1000, 1000);
        EXPECT_EQ(plat::get_window_rect(h).width(), 600);
        EXPECT_EQ(plat::get_window_rect(h).height(), 250);
        const plat::Rect client = plat::get_client_rect(h);
        const int16_t i = button_find(h, kProgressCancelId);
        ASSERT_GE(i, 0);
        // The button spans the right two thirds. With a client width of 590 it runs from 590 / 3 -
        // 2 + 4 = 198 to 586. Its top follows the height, at two thirds, or near four fifths when
        // the frames bar takes room.
        EXPECT_EQ(core.bx1[i], client.right / 3 - 2 + 4);
        EXPECT_EQ(core.bx2[i], client.right - 4);
        EXPECT_EQ(core.by1[i], c.framesBar ? client.bottom * 4 / 5 - 5 : client.bottom * 2 / 3);
        EXPECT_EQ(core.by2[i], client.bottom - 2);
        progress_end();
        if (c.framesBar) progress_sequence_end();
    }
}

// ---- Failure --------------------------------------------------------------------------------------

TEST_F(Progress, WithoutAWindowTheLevelsStillCount) {
    // Must exist before the failing open so that its message is captured.
    LogCapture log;
    plat::window_system_reset();  // no "progClass" any more
    // The reset took the window system's state with it, so the old handle must not be used as an
    // owner.
    core.mainWindow = 0;
    EXPECT_EQ(progress_open_window(), 1);
    // Opening a level answers 0 even though no window could be made: a task must be able to run,
    // and count its percent, without one.
    EXPECT_EQ(progress_begin_cancellable("Operation", 10, 1), 0);
    EXPECT_EQ(core.progressWindow, 0u);
    EXPECT_EQ(core.progressDepth, 1);
    EXPECT_EQ(progress_update(5), 0);
    EXPECT_EQ(core.progressPercent, 50);
    progress_end();
    EXPECT_EQ(core.progressDepth, 0);
    EXPECT_NE(log.text().find("progWnd failed\n"), std::string::npos);
}

}  // namespace
