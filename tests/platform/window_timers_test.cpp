// Window timers on the fake clock.
#include "window_test_support.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

struct TimerTest : WindowTest {
    Hwnd a = 0, b = 0;
    std::vector<std::pair<uint64_t, std::string>> ticks;  // time, "window:id"
    void SetUp() override {
        WindowTest::SetUp();
        a = top();
        b = top();
        for (Hwnd h : {a, b})
            spy::hooks()[h] = [this, h](Hwnd, uint32_t m, uint64_t w, int64_t) -> std::optional<int64_t> {
                if (m != WM_TIMER) return std::nullopt;
                ticks.emplace_back(hl::now(), std::string(h == a ? "a:" : "b:") + std::to_string(w));
                return 0;
            };
        hl::run_until_idle();
    }
};

using Ticks = std::vector<std::pair<uint64_t, std::string>>;

}  // namespace

TEST_F(TimerTest, SeveralTimersFireInTheOrderTheyAreDue) {
    EXPECT_EQ(set_timer(a, 1111, 500), 1111u);
    EXPECT_EQ(set_timer(b, 1110, 300), 1110u);
    EXPECT_EQ(set_timer(a, 7, 1000), 7u);
    hl::advance(1000);
    EXPECT_EQ(
        ticks,
        (Ticks{{300, "b:1110"}, {500, "a:1111"}, {600, "b:1110"}, {900, "b:1110"}, {1000, "a:1111"}, {1000, "a:7"}}));
    EXPECT_EQ(next_timer_due(), 1200u);
}

TEST_F(TimerTest, KillInsideTheHandlerAndSettingAgainRestarts) {
    set_timer(a, 1, 100);
    set_timer(a, 2, 100);
    spy::hooks()[a] = [this](Hwnd h, uint32_t m, uint64_t w, int64_t) -> std::optional<int64_t> {
        if (m != WM_TIMER) return std::nullopt;
        ticks.emplace_back(hl::now(), std::to_string(w));
        if (w == 1) {
            EXPECT_TRUE(kill_timer(h, 2));  // due too, but never delivered
            EXPECT_TRUE(kill_timer(h, 1));
        }
        return 0;
    };
    hl::advance(500);
    EXPECT_EQ(ticks, (Ticks{{100, "1"}}));
    EXPECT_FALSE(kill_timer(a, 1));

    ticks.clear();
    set_timer(a, 3, 100);  // at 500
    hl::advance(50);
    set_timer(a, 3, 200);  // again: restarts at 550 with the new period
    hl::advance(400);
    EXPECT_EQ(ticks, (Ticks{{750, "3"}, {950, "3"}}));
}

// A tick waits for the loop; however late it is taken there is only ever one, and the next comes
// a period after it was taken.
TEST_F(TimerTest, ALateTimerTicksOnce) {
    set_timer(a, 1, 100);
    // The program's loop waits; a second passes before it looks again.
    hl::on_wait([] {
        hl::advance(1000);
        return true;
    });
    Msg m;
    ASSERT_TRUE(get_message(m));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(hl::now(), 1000u);
    dispatch_message(m);
    EXPECT_FALSE(peek_message(m));
    EXPECT_EQ(next_timer_due(), 1100u);
}

TEST_F(TimerTest, TimersTickDuringANestedPumpAndNotAgainOutside) {
    set_timer(b, 5, 100);
    spy::hooks()[a] = [this](Hwnd, uint32_t m, uint64_t, int64_t) -> std::optional<int64_t> {
        if (m != WM_COMMAND) return std::nullopt;
        hl::advance(250);  // the work takes 250 ms and pumps on the way
        ticks.emplace_back(hl::now(), "work done");
        return 0;
    };
    post_message(a, WM_COMMAND);
    hl::run_until_idle();
    EXPECT_EQ(ticks, (Ticks{{100, "b:5"}, {200, "b:5"}, {250, "work done"}}));
}

TEST_F(TimerTest, TimersGoWithTheirWindowAndRunOut) {
    set_timer(a, 1, 100);
    set_timer(b, 1, 100);
    destroy_window(a);
    hl::advance(100);
    EXPECT_EQ(ticks, (Ticks{{100, "b:1"}}));
    EXPECT_EQ(set_timer(b, 0, 10), 0u);  // id 0 is none

    hl::set_timer_capacity(2);
    EXPECT_EQ(set_timer(b, 2, 10), 2u);
    EXPECT_EQ(set_timer(b, 3, 10), 0u);  // the system has no more
    EXPECT_EQ(set_timer(b, 2, 20), 2u);  // setting one again needs no new timer
}
