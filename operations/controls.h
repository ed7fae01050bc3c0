// The operation-controls window.
#pragma once

#include <cstdint>

// Fills the open controls again from the current operation's settings; nothing while closed.
int16_t refresh_operation_controls();
