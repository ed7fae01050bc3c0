/*
 * Maps an operation number and a driver kind to the set-up and the workers that carry the
 * operation out. find_engine picks the row, its set-up answers 0 to go on, and the driver then
 * calls the worker in its own slot; workers_fit tells whether that slot is filled. The small
 * adapters give set-ups of differing signatures the one form (image, view) and fetch amounts and
 * the alpha setting from the shared effects state, so the table itself can be constant.
 */
#include "operations/dispatch.h"

#include <iterator>

#include "effects/asterize.h"
#include "effects/card_placement.h"
#include "effects/collage.h"
#include "effects/color_analysis.h"
#include "effects/dither.h"
#include "effects/level_tables.h"
#include "effects/lines.h"
#include "effects/neighbourhood.h"
#include "effects/path_blurs.h"
#include "effects/refraction.h"
#include "effects/resize.h"
#include "effects/rotate.h"
#include "effects/state.h"
#include "effects/tiles.h"
#include "effects/tone.h"
#include "effects/warps.h"

namespace {

// A colour worker is handed only a pixel and its weight, so the alpha setting is read from effects
// at every call. kLevelTables lets the rows run on several threads, so opOnAlpha must not change
// during a run.
void level_tables_worker(uint8_t* pixel, int32_t weight) { level_tables_pixel(pixel, weight, effects.opOnAlpha); }

// The same work for count pixels and their mask in one call. The colour driver prefers this form,
// so it must treat opOnAlpha as the single-pixel form does.
void level_tables_row_worker(uint8_t* pixels, const uint8_t* mask, int32_t count) {
    level_tables_row(pixels, mask, count, effects.opOnAlpha);
}

// One set of workers serves the colour rows 3171 to 3176. Contrast, gamma or a fill differ only in
// the set-up that ran before them.
constexpr OpWorkers kLevelTables{level_tables_worker, level_tables_row_worker, nullptr, nullptr, true};

// The set-up forms of the tone adjustments, taken as (image, view).
template <int16_t Kind>
int16_t level_setup(Image*, int32_t) {
    // The kind is a template argument because EngineRow::setup is a plain function pointer and
    // cannot carry it. Contrast and brightness pass their own amounts; the histogram and colour
    // fill kinds reach the last line and pass 0.
    if constexpr (Kind == kLevelContrast) return level_tables_setup(Kind, effects.contrastAmount);
    if constexpr (Kind == kLevelBrightness) return level_tables_setup(Kind, effects.brightnessAmount);
    return level_tables_setup(Kind, 0);
}
int16_t gamma(Image*, int32_t) { return gamma_setup(); }
int16_t balance(Image*, int32_t) { return balance_setup(); }

using D = OpDriver;
using R = Refusal;

// Rows independent: the tone tables and Colorize touch only their pixel; the path blurs and warps
// read the snapshot and the mask. Asterize, Annular and Refraction keep a row cache between calls,
// so they stay on one thread.
constexpr EngineRow kEngines[] = {
    {3111, D::point, R::runner, [](Image*, int32_t) { return asterize_setup(); }, {nullptr, nullptr, asterize_pixel, nullptr}},
    {3112, D::point, R::runner, [](Image*, int32_t) { return annular_setup(); }, {nullptr, nullptr, annular_pixel, nullptr}},
    {3113, D::point, R::runner, [](Image*, int32_t) { return refraction_setup(); }, {nullptr, nullptr, refraction_pixel, nullptr}},
    {3114, D::pointAll, R::setup, shine_setup, {nullptr, nullptr, shine_pixel, nullptr, true}},
    {3121, D::pointAll, R::setup, motion_blur_setup, {nullptr, nullptr, motion_blur_pixel, nullptr, true}},
    {3122, D::pointAll, R::setup, spiral_blur_setup, {nullptr, nullptr, spiral_blur_pixel, nullptr, true}},
    {3123, D::pointAll, R::setup, explode_setup, {nullptr, nullptr, explode_pixel, nullptr, true}},
    {3131, D::pointMasked, R::setup, dome_setup, {nullptr, nullptr, dome_pixel, nullptr, true}},
    {3132, D::pointMasked, R::setup, caricature_setup, {nullptr, nullptr, caricature_pixel, nullptr, true}},
    {3133, D::pointMasked, R::setup, radial_wave_setup, {nullptr, nullptr, radial_wave_pixel, nullptr, true}},
    {3134, D::area, R::never, perspective_setup, {nullptr, nullptr, nullptr, perspective_area}},
    {3135, D::area, R::never, rotate_setup, {nullptr, nullptr, nullptr, rotate_area}},
    {3141, D::area, R::never, net_3d_setup, {nullptr, nullptr, nullptr, net_3d_area}},
    {3142, D::area, R::never, random_tile_setup, {nullptr, nullptr, nullptr, random_tile_area}},
    {3143, D::area, R::never, pixelize_setup, {nullptr, nullptr, nullptr, pixelize_area}},
    {3144, D::area, R::never, cellular_setup, {nullptr, nullptr, nullptr, cellular_area}},
    {3145, D::area, R::never, lined_setup, {nullptr, nullptr, nullptr, lined_area}},
    {3151, D::area, R::none, relief_setup, {nullptr, nullptr, nullptr, relief_area}},
    {3152, D::area, R::never, dither_setup, {nullptr, nullptr, nullptr, dither_area}},
    {3153, D::area, R::never, elevations_setup, {nullptr, nullptr, nullptr, elevations_area}},
    {3161, D::area, R::never, clip_setup, {nullptr, nullptr, nullptr, clip_area}},
    {3162, D::area, R::never, merge_setup, {nullptr, nullptr, nullptr, merge_area}},
    {3163, D::area, R::never, enlarge_setup, {nullptr, nullptr, nullptr, enlarge_area}},
    {3164, D::area, R::never, reduce_setup, {nullptr, nullptr, nullptr, reduce_area}},
    {3165, D::area, R::never, place_setup, {nullptr, nullptr, nullptr, place_area}},
    {3166, D::area, R::never, clip_alpha_setup, {nullptr, nullptr, nullptr, clip_alpha_area}},
    {3171, D::color, R::runner, level_setup<kLevelContrast>, kLevelTables},
    {3172, D::color, R::runner, level_setup<kLevelBrightness>, kLevelTables},
    {3173, D::color, R::runner, gamma, kLevelTables},
    {3174, D::color, R::runner, balance, kLevelTables},
    {3175, D::color, R::never, level_setup<kLevelHistogram>, kLevelTables},
    {3176, D::color, R::never, level_setup<kLevelColorFill>, kLevelTables},
    {3175, D::read, R::never, histogram_gather_setup, {nullptr, nullptr, nullptr, histogram_gather_area}},
    {3177, D::read, R::never, color_sample_setup, {nullptr, nullptr, nullptr, color_sample_area}},
    {3178, D::color, R::never, [](Image*, int32_t) { return colorize_setup(); }, {colorize_pixel, nullptr, nullptr, nullptr, true}},
    {3179, D::area, R::never, make_alpha_setup, {nullptr, nullptr, nullptr, make_alpha_area}},
    {3181, D::area, R::never, derivative_setup, {nullptr, nullptr, nullptr, derivative_area}},
    {3182, D::area, R::never, variance_setup, {nullptr, nullptr, nullptr, variance_area}},
    {3183, D::area, R::never, add_images_setup, {nullptr, nullptr, nullptr, add_images_area}},
    {3184, D::area, R::never, subtract_setup, {nullptr, nullptr, nullptr, subtract_area}},
};

}  // namespace

// The colour driver is content with either of its two forms, while the others need their one slot.
// The workers of 3178, which hold only color, fit the colour driver but not the area driver.
bool workers_fit(OpDriver driver, const OpWorkers& w) {
    switch (driver) {
        case OpDriver::color: return w.color || w.colorRow;
        case OpDriver::point:
        case OpDriver::pointAll:
        case OpDriver::pointMasked: return w.point != nullptr;
        case OpDriver::area:
        case OpDriver::read: return w.area != nullptr;
        // No worker can serve this driver, so it ends in false whatever the slots hold.
        case OpDriver::none: break;
    }
    return false;
}

// Both parts of the key count: 3175 under color finds the level tables, 3175 under read finds the
// histogram gathering, and 3177 under color finds nothing, as its one row is a read row. The first
// match wins, so a second row with the same pair would never be reached. The answer points into
// the constant table and stays valid for the life of the program.
const EngineRow* find_engine(int32_t id, OpDriver driver) {
    for (const EngineRow& row : kEngines)
        if (row.id == id && row.driver == driver) return &row;
    return nullptr;
}
