/*
 * Defines the one settings object the display code shares, starting from its header's defaults.
 */
#include "display/state.h"

DisplayState display;
