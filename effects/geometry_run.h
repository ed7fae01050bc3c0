// What the path blurs, warps, Rotate and the resizing engines share: the refusal of a set-up
// whose settings change nothing, the redrawn rectangle in view coordinates, and the new image an
// engine makes in place of changing its target.
#pragma once

#include <cstdint>

struct Image;

// Repaints view v, shows message 65 unless a sequence runs, answers 2.
int16_t geometry_refuse_no_change(int32_t view);
// areas.areaViewRect from areas.areaRect, corner by corner, in view v.
void geometry_set_view_rect(int32_t view);
// A locked width x height image under the tracked name, its pixels unfilled for the engine to
// write every byte, or null after message 70 (nothing is left allocated then); a size past the
// image limit is refused by the allocator's message first.
Image* geometry_new_image(int64_t width, int64_t height, const char* tracked);
// Unlocks and frees an image the engine still owns.
void geometry_drop_new_image(Image* image);
// Hands the finished image to the image list: "NEW_%d", modified, alpha, the target's
// resolution; the run's snapshot entry is dropped so the target keeps no undo step. 0, or 1 when
// the list refused it (the image is freed then and the failure shown).
int16_t geometry_hand_new_image(Image* image);
