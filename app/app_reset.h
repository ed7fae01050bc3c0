// Every subsystem's state back to where the program starts, so that each test starts clean:
// the globals of every state header, the tracked memory (freed without a report), the log
// closed. The window system is left to its own reset (the headless presenter's start).
#pragma once

void app_state_reset();
