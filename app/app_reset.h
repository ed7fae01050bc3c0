// Every subsystem's state back to where the program starts, so that each test starts clean:
// each folder's state struct assigned afresh, the tracked memory freed without a report, the log
// closed, the progress window gone and the links to the window system undone. The window system is
// left to its own reset (the headless presenter's start).
#pragma once

void app_state_reset();
