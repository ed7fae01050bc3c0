// The Perspective placement of the source image as a card in front of the target (turns, zooms
// and position to a matrix and a shift) and its preview: an exclusive-or outline of the card's
// border, two half axes and its normal over the Perspective target view.
#pragma once

#include <array>
#include <cstdint>

struct Image;

// The half sizes, the card's points and the transform for this source and target, nothing drawn.
void perspective_place(const Image* source, const Image* target);
// The transform alone, from the eight settings and the target's width.
void perspective_transform(int32_t targetWidth);
// A source-centred point's position in the target image.
std::array<double, 2> perspective_project(const std::array<double, 3>& q);

// Recomputes the outline for the current source and target and draws it when the preview is
// on: 0, or 1 (nothing changed) when there is no image, no source, or the source is in no view.
int16_t perspective_preview_setup();
// The target view's pixels were repainted, so no outline is on the screen any more.
void perspective_outline_forget();
// Repaints the target view from its cache to remove the outline. Answers 0.
int16_t perspective_outline_erase();
// Removes the outline drawn last and draws the current one.
void perspective_outline_draw();
// After view v's pixels were repainted: the outline again, when it is shown over that view.
void perspective_view_repainted(int32_t v);
// A grab drag of (dx, dy) view pixels in view v: the settings of perspectiveGrab change and the
// outline follows. False when v is not the target view.
bool perspective_grab_move(int32_t v, int32_t dx, int32_t dy);
