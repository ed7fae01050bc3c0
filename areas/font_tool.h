// The Font tool: text typed into a view becomes the selection. Its glyphs come from the font
// areas.fontLogFont, turned by one matrix made from areas.Rot, areas.Mag and areas.Shear, and are
// drawn as a preview over the view while typing and filled into the mask when the operation runs.
#pragma once

#include <cstdint>

#include "platform/font.h"
#include "platform/types.h"

struct Image;

// The longest text: the typed-text buffer's 4096 bytes less the terminating zero. A key typed
// into a full text types nothing.
constexpr int32_t kFontTextChars = 4095;

// x as a 16.16 fixed-point value: floor(x x 65536), so -0.25 has whole part -1 and fraction
// 49152. Values beyond the 32-bit range are held at its ends.
int32_t fixed_from_double(double x);

// The text's transform: a point (x, y) of a glyph (y up) goes to (m11 x + m21 y, m12 x + m22 y).
// Mag stretches along and across the baseline, Shear slants, Rot turns (positive: clockwise on
// the screen). sx and sy scale it to a view (m11, m21 by sx; m12, m22 by sy); 1, 1 for the image.
struct FontTransform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1;
};
FontTransform font_transform(double sx = 1, double sy = 1);
plat::GlyphMatrix glyph_matrix_of(const FontTransform& t);

// The character a key types (US layout), 0 for none; codes from 256 on type nothing.
char font_key_char(uint32_t key, bool shift);

// A key for the typed text (keyUp 0 for a press, 1 for a release); the third argument is not
// used. Answers 0. Keys act at their release while the text is being typed: Enter runs the
// operation on the text's view (refused with the busy note while a task runs), Backspace removes
// the last character, others append theirs. A text whose view has closed takes no more keys.
int16_t font_handle_key(int16_t keyUp, uint32_t key, int16_t flag);

// The Area menu's "Font style..." command: the font chooser for the font and the preview colour;
// the preview is drawn again while typing. Answers 0.
int16_t font_choose_style();

// Draws the text with its baseline starting at the anchor (view client pixels) over view v's
// picture, in FontColor and scaled to the view, and the guide lines of its six handles (exclusive
// or), and places the handles (areas.fontAnchorX ...). An empty or null text draws no glyph but
// places the handles as for one "A". 0; 1 when a glyph cannot be had (the glyphs before it stay
// drawn, the handles where they were) or v is no view.
int16_t font_draw_preview(int32_t v, Image* image, int32_t anchorX, int32_t anchorY, const char* text);

// The handles' guide lines in exclusive or with a white pen: drawing them again erases them.
void font_draw_handles(plat::Hwnd window);

// Builds the mask of the image from the text with its baseline starting at (x, y), image pixels:
// 255 where a glyph covers the pixel, 0 elsewhere; areas.areaRect (all zero for an empty mask) and
// the centre from the set bytes. 0, the mask left locked; 1 for an empty or null text (nothing
// changes), after message 59 or 60, or when a glyph cannot be had.
int16_t font_build_mask(Image* image, int32_t x, int32_t y, const char* text);

// The mask build's step for the Font tool in view v: the anchor taken into image pixels becomes
// the selection's centre and is remembered with the image's size (Area Edit places the text there
// again), then font_build_mask with the typed text.
int16_t font_mask_from_anchor(Image* image, int32_t v);
