#include "operations/dispatch.h"

#include <iterator>

#include "effects/level_tables.h"
#include "effects/state.h"
#include "effects/tone.h"

namespace {

void level_tables_worker(uint8_t* pixel, int32_t weight) { level_tables_pixel(pixel, weight, effects.opOnAlpha); }

void level_tables_row_worker(uint8_t* pixels, const uint8_t* mask, int32_t count) {
    level_tables_row(pixels, mask, count, effects.opOnAlpha);
}

constexpr OpWorkers kLevelTables{level_tables_worker, level_tables_row_worker, nullptr, nullptr};

// The set-up forms of the tone adjustments, taken as (image, view).
template <int16_t Kind>
int16_t level_setup(Image*, int32_t) {
    if constexpr (Kind == kLevelContrast) return level_tables_setup(Kind, effects.contrastAmount);
    if constexpr (Kind == kLevelBrightness) return level_tables_setup(Kind, effects.brightnessAmount);
    return level_tables_setup(Kind, 0);
}
int16_t gamma(Image*, int32_t) { return gamma_setup(); }
int16_t balance(Image*, int32_t) { return balance_setup(); }

using D = OpDriver;
using R = Refusal;

constexpr EngineRow kEngines[] = {
    {3171, D::color, R::runner, level_setup<kLevelContrast>, kLevelTables},
    {3172, D::color, R::runner, level_setup<kLevelBrightness>, kLevelTables},
    {3173, D::color, R::runner, gamma, kLevelTables},
    {3174, D::color, R::runner, balance, kLevelTables},
    {3175, D::color, R::never, level_setup<kLevelHistogram>, kLevelTables},
    {3176, D::color, R::never, level_setup<kLevelColorFill>, kLevelTables},
};

}  // namespace

const EngineRow* find_engine(int32_t id, OpDriver driver) {
    for (const EngineRow& row : kEngines)
        if (row.id == id && row.driver == driver) return &row;
    return nullptr;
}
