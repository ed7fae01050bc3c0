// The Perspective operation's outline preview over its target view.
#pragma once

#include <cstdint>

// Recomputes the outline for the current source and target and draws it when the preview is
// on: 0, or 1 when there is no image or no usable source.
int16_t perspective_preview_setup();
// Repaints the target view to remove the outline. Answers 0.
int16_t perspective_outline_erase();

