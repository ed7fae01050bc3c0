// State of the headless presenter, shared by its two files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/headless/test_api.h"

namespace plat::headless::detail {

struct HState {
    bool started = false;
    uint64_t clock = 0;
    SystemMetrics metrics;
    std::function<bool()> waitHandler;
    std::function<void()> idleHandler;
    int waitDepth = 0;  // > 0 while the wait or idle handler runs: input only queues then
    int idleWaits = 0;  // waits in a row in which the handler fed nothing
    bool quitSeen = false;
    int32_t quitCode = 0;
};

HState& hstate();
std::string describe_wait(uint64_t deadline, const char* why);

}  // namespace plat::headless::detail
