/*
 * Holds the list of value curves in the shared operations state, each entry tied to the setting
 * whose address it stores. Lookups go through that address or through the open window's handle by
 * linear search, so a position in the list is valid only until an earlier trend is deleted. On a
 * frame change, refresh_trend_settings copies the current frame's value into the settings of the
 * current operation and then refreshes its controls if something changed. A change of sequence
 * length must pass through trends_rescale, which replaces or shortens the arrays and updates the
 * frame count stored with each.
 */
#include "operations/trends.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <vector>

#include "areas/state.h"
#include "core/buttons.h"
#include "core/hooks.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/state.h"
#include "effects/asterize.h"
#include "effects/refraction_profiles.h"
#include "effects/state.h"
#include "operations/controls_window.h"
#include "operations/state.h"
#include "platform/window.h"
#include "resources/command_ids.h"

namespace {

void (*closeWindow)(plat::Hwnd) = nullptr;  // from the trend windows, which open every one

constexpr int32_t kFirstListSize = 20;
constexpr int32_t kSpare = 4;  // entries behind the last frame, allocated and never written

// The rows hold addresses of fields in the global effects, which lets refresh_trend_settings
// recognise one setting by comparing pointers. The lists don't own their elements; these live as
// long as kRows itself.
struct TrendRow {
    int16_t op;
    std::initializer_list<int32_t*> settings;  // in the order they are applied
};

// Order inside a row can matter: 3134 names perspectiveZoomH before perspectiveZoomV, so a
// vertical trend is applied after the held copy of the horizontal zoom and wins over it.
#define E(field) &effects.field
// The settings a sequence step sets from their trends, by operation. Trends of other settings
// (from files) are kept and written back but never applied.
const TrendRow kRows[] = {
    {3111, {E(asterizeRed), E(asterizeGreen), E(asterizeBlue), E(asterizeSaturation), E(asterizeWidth), E(asterizeRotate),
            E(asterizeArms), E(asterizeCenterGlow), E(asterizeAdditive), E(asterizeTaper)}},
    {3112, {E(annularRed), E(annularGreen), E(annularBlue), E(annularSaturation), E(annularAdditive)}},
    {3113, {E(refractionRotate)}},
    {3114, {E(shineWidth), E(shineHeight), E(shineAmount), E(shineThreshold)}},
    {3121, {E(motionBlurLength), E(motionBlurDirection), E(motionBlurAmount)}},
    {3122, {E(spiralBlurRadius), E(spiralBlurRotation), E(spiralBlurAmount)}},
    {3123, {E(explodeLength), E(explodeAmount)}},
    {3131, {E(domeDistortion)}},
    {3132, {E(caricatureDistortion)}},
    {3133, {E(radialWaveDistortion), E(radialWaveFrequency), E(radialWaveHalfWaves), E(radialWaveRadius), E(radialWavePhase),
            E(radialWaveShading)}},
    {3134, {E(perspectiveRotX), E(perspectiveRotY), E(perspectiveRotZ), E(perspectivePosX), E(perspectivePosY), E(perspectivePosZ),
            E(perspectiveZoomH), E(perspectiveZoomV)}},
    {3135, {E(rotateAngle), E(rotateInPlace)}},
    {3141, {E(net3dRed), E(net3dGreen), E(net3dBlue), E(net3dSpacingX), E(net3dSpacingY), E(net3dMoveX), E(net3dMoveY),
            E(net3dLineWidth)}},
    {3142, {E(randomTileRed), E(randomTileGreen), E(randomTileBlue), E(randomTileSizeX), E(randomTileSizeY), E(randomTileMoveX),
            E(randomTileMoveY), E(randomTileSizeChange), E(randomTileLineWidth)}},
    {3143, {E(pixelizeRed), E(pixelizeGreen), E(pixelizeBlue), E(pixelizeWidth), E(pixelizeHeight), E(pixelizeEdgeWidth)}},
    {3144, {E(cellularRed), E(cellularGreen), E(cellularBlue), E(cellularDiscreteEdge), E(cellularTransparent), E(cellularWidth),
            E(cellularHeight), E(cellularFadeIn)}},
    {3145, {E(linedRed), E(linedGreen), E(linedBlue), E(linedPlaceBackground), E(linedBackRed), E(linedBackGreen), E(linedBackBlue),
            E(linedHeight)}},
    {3151, {E(reliefDepth)}},
    {3152, {E(ditherWidth), E(ditherHeight), E(ditherAmount), E(ditherKeepGray), E(ditherFrFlag)}},
    {3153, {E(elevationsSeaLevel), E(elevationsShading)}},
    {3161, {E(clipAssignSource)}},
    {3162, {E(mergeWarp)}},
    {3163, {E(enlargeWidthPercent), E(enlargeHeightPercent)}},
    {3164, {E(reduceWidthPercent), E(reduceHeightPercent)}},
    {3165, {E(placeOnlyInArea)}},
    {3166, {E(clipAlphaAssignSource)}},
    {3171, {E(contrastAmount)}},
    {3172, {E(brightnessAmount)}},
    {3173, {E(gammaAmount)}},
    {3174, {E(balanceForceRange), E(balanceRed), E(balanceGreen), E(balanceBlue)}},
    {3175, {E(histogramGather)}},
    {3176, {E(colorFillRed), E(colorFillGreen), E(colorFillBlue)}},
    {3178, {E(colorizeHue), E(colorizeSaturation), E(colorizeApplySaturation)}},
    {3179, {E(makeAlphaWithExisting), E(makeAlphaWithSourceLuminance)}},
    {3181, {E(derivativeMultiply), E(derivativeSignedOnGray), E(derivativeAddToImage)}},
    {3182, {E(varianceRadius), E(varianceAddToImage), E(varianceMultiply)}},
    {3183, {E(addImagesAbsolute)}},
    {3184, {E(subtractSignedOnGray)}},
};
#undef E

const TrendRow* row_of(int16_t op) {
    for (const TrendRow& r : kRows)
        if (r.op == op) return &r;
    return nullptr;
}

int16_t* new_values(int32_t frames) {
    // The sum is widened to 64 bits before the multiplication, so a large frame count cannot
    // overflow it. For 10 frames this asks for (10 + 4) x 2 = 28 bytes. The result may be null,
    // and each caller tests it.
    return static_cast<int16_t*>(mem_alloc((int64_t(frames) + kSpare) * int64_t(sizeof(int16_t)), "trendarr"));
}

// Room for one more trend: 0, or 1 after message 66 with the old list left in place.
int16_t make_room() {
    OperationsState& o = operations;
    if (!o.trends) {
        o.trends = static_cast<Trend**>(mem_alloc(kFirstListSize * int64_t(sizeof(Trend*)), "trends"));
        if (!o.trends) {
            message_box(66);
            return 1;
        }
        o.trendCapacity = kFirstListSize;
        o.trendCount = 0;
        return 0;
    }
    if (o.trendCount < o.trendCapacity) return 0;
    // The block has 20 more entries but the capacity grows by 16: the other 4 stay spare.
    auto* grown = static_cast<Trend**>(mem_alloc((int64_t(o.trendCapacity) + 20) * int64_t(sizeof(Trend*)), "trends"));
    if (!grown) {
        message_box(66);
        return 1;
    }
    // Only the first trendCount entries mean anything. They are copied before the old block is
    // freed, and the loops over the list stop at that count.
    std::copy(o.trends, o.trends + o.trendCount, grown);
    mem_free(o.trends);
    o.trends = grown;
    // With 20 entries in use the new block has 40 and the capacity becomes 36; the next growth
    // allocates 56 and counts 52.
    o.trendCapacity += 16;
    return 0;
}

// Undoes the placement new of trend_create: the destructor is called by hand because the block
// came from mem_alloc. Values may still be null when creation failed halfway. The list and the
// window are left to the caller.
void free_trend(Trend* t) {
    if (t->values) mem_free(t->values);
    t->~Trend();
    mem_free(t);
}

// Takes entry index out of the list; a stroke into it ends, one into a later trend follows it.
void unlist(int32_t index) {
    OperationsState& o = operations;
    // Closes the gap by moving later entries down one. Deleting index 2 while a stroke runs in
    // trend 4 leaves that trend, and trendDragIndex, at 3.
    std::copy(o.trends + index + 1, o.trends + o.trendCount, o.trends + index);
    o.trendCount -= 1;
    o.trends[o.trendCount] = nullptr;
    if (o.trendDragIndex == index) o.trendDragging = 0;
    if (o.trendDragIndex > index) o.trendDragIndex -= 1;
}

}  // namespace

Trend* trend_find(const int32_t* setting) {
    const int32_t i = trend_index_of_setting(setting);
    return i < 0 ? nullptr : operations.trends[i];
}

int32_t trend_index_of_setting(const int32_t* setting) {
    // The test for a missing list matters during trends_free_all, which clears the pointer before
    // it destroys windows.
    if (!operations.trends || !setting) return -1;
    for (int32_t i = 0; i < operations.trendCount; ++i)
        if (operations.trends[i]->setting == setting) return i;
    return -1;
}

int32_t trend_index_of_window(plat::Hwnd window) {
    // Handle 0 has to be refused here, since a trend without an open window stores 0 and would
    // otherwise match.
    if (!operations.trends || window == 0) return -1;
    for (int32_t i = 0; i < operations.trendCount; ++i)
        if (operations.trends[i]->window == window) return i;
    return -1;
}

Trend* trend_create(int32_t* setting, const char*, int32_t minimum, int32_t maximum, int16_t switchFlag) {
    if (!setting) return nullptr;
    // An existing trend is answered first, so a full list that cannot grow does not hide it.
    if (Trend* t = trend_find(setting)) return t;
    // Room is secured before the trend is allocated, so appending at the end cannot fail. If a
    // later allocation fails, the count is untouched and the list has at most gained capacity.
    if (make_room() != 0) return nullptr;
    void* block = mem_alloc(int64_t(sizeof(Trend)), "trend");
    if (!block) {
        message_box(66);
        return nullptr;
    }
    Trend* t = new (block) Trend;
    t->setting = setting;
    t->minValue = minimum;
    t->maxValue = maximum;
    t->isSwitch = switchFlag;
    // At least one frame is kept even if the hook reports none, so values[0] exists.
    t->frames = std::max(hooks.totalFrames(), 1);
    t->values = new_values(t->frames);
    if (!t->values) {
        free_trend(t);
        message_box(66);
        return nullptr;
    }
    // The curve stores 16-bit values, so only a setting between -32768 and 32767 is represented
    // unchanged. The start value is not clamped to minimum and maximum.
    std::fill_n(t->values, t->frames, int16_t(*setting));
    operations.trends[operations.trendCount++] = t;
    return t;
}

int16_t trend_apply_frame(int32_t* setting) {
    const Trend* t = trend_find(setting);
    if (!t) return 0;
    const int32_t frame = hooks.currentFrame();
    // A frame beyond the stored curve leaves the setting as it is.
    if (frame < 0 || frame >= t->frames) return 0;
    const int32_t value = t->values[frame];
    if (*setting == value) return 0;
    *setting = value;
    return 1;
}

int16_t refresh_trend_settings() {
    if (!operations.trends) return 0;
    // The transparency settings are applied whatever the operation, before the row lookup can
    // return. Their results don't count towards the refresh of the controls below.
    trend_apply_frame(&areas.TranLevel);
    trend_apply_frame(&areas.TranEdge);
    trend_apply_frame(&areas.TranGrow);
    const int16_t op = core.currentOp;
    const TrendRow* row = row_of(op);
    if (!row) return 0;
    bool changed = false;
    for (int32_t* setting : row->settings) {
        // The call stands on its own line because writing it after changed || would skip every
        // remaining setting once one had changed.
        const bool now = trend_apply_frame(setting) != 0;
        changed = changed || now;
        // "Hold 1:1": the vertical zoom follows the horizontal one unless a trend of its own says.
        if (now && setting == &effects.perspectiveZoomH && operations.perspectiveHold)
            effects.perspectiveZoomV = effects.perspectiveZoomH;
    }
    if (!changed) return 0;
    const plat::Hwnd dialog = operations.opDialog;
    // For these three operations the first call runs even with no dialog open; only filling the
    // controls depends on the dialog handle.
    if (op == int16_t(cmd::kOpAsterize)) {
        asterize_refresh_controls();
        if (dialog) fill_asterize_controls(dialog);
    } else if (op == int16_t(cmd::kOpAnnular)) {
        annular_refresh_controls();
        if (dialog) fill_annular_controls(dialog);
    } else if (op == int16_t(cmd::kOpRefraction)) {
        refraction_refresh_profile();
        if (dialog) refresh_operation_controls();
    } else if (dialog) {
        refresh_operation_controls();
    }
    return 0;
}

void trend_resample(const int16_t* from, int32_t fromCount, int16_t* to, int32_t toCount) {
    if (fromCount < 1 || toCount < 1) return;
    // A single target value is handled apart because the step below divides by toCount - 1.
    if (toCount == 1) {
        to[0] = from[0];
        return;
    }
    // The position in 64 bits: (fromCount - 1) x j x 256 leaves 32 bits near 2,900 frames.
    // Ascending j reads at or after j, so a shrink may write over its own source.
    for (int32_t j = 0; j < toCount; ++j) {
        // g is the source position in 256ths. Stretching 0, 100, 200 to five values gives g = 2 x
        // 1 x 256 / 4 = 128 for j = 1, so o = 0, h = 128 and the result is (100 x 128 + 0 x 128) /
        // 256 = 50.
        const int64_t g = int64_t(fromCount - 1) * j * 256 / (toCount - 1);
        const int32_t o = int32_t(g / 256), h = int32_t(g % 256);
        // At the last j, o is the final source index and h is 0, so the entry behind it is not
        // read.
        const int32_t next = h == 0 ? 0 : from[o + 1];
        to[j] = int16_t((next * h + from[o] * (256 - h)) / 256);
    }
}

int16_t trends_rescale(int32_t, int32_t newTotal) {
    OperationsState& o = operations;
    if (!o.trends || o.trendCount == 0) return 0;
    const int32_t frames = std::max(newTotal, 1);
    // Every new array is had before any trend changes; a trend that gets none but is long
    // enough is resampled where it is, so only a growth can fail, and then nothing has changed.
    std::vector<int16_t*> made(size_t(o.trendCount), nullptr);
    bool short_of_memory = false;
    for (int32_t i = 0; i < o.trendCount; ++i) {
        made[size_t(i)] = new_values(frames);
        if (!made[size_t(i)] && o.trends[i]->frames < frames) short_of_memory = true;
        if (short_of_memory) break;
    }
    if (short_of_memory) {
        for (int16_t* block : made)
            if (block) mem_free(block);
        message_box(69);
        return 1;
    }
    for (int32_t i = 0; i < o.trendCount; ++i) {
        Trend* t = o.trends[i];
        int16_t* into = made[size_t(i)];
        if (into) {
            trend_resample(t->values, t->frames, into, frames);
            mem_free(t->values);
            t->values = into;
        } else {
            // Reached only when the trend already holds at least the new number of frames, so the
            // old block has room for them and the spare entries.
            trend_resample(t->values, t->frames, t->values, frames);
            std::fill_n(t->values + frames, kSpare, int16_t(0));
        }
        // Set only after resampling, which still needs the old count.
        t->frames = frames;
        if (t->window) {
            plat::invalidate_rect(t->window, nullptr, false);
            plat::update_window(t->window);
        }
    }
    return 0;
}

int16_t trend_write(std::FILE* file, const int32_t* setting, const char* key) {
    if (!operations.trends || !file) return 0;
    const char* name = key ? key : "";
    const Trend* t = trend_find(setting);
    // Text files of the system end their lines with CR LF.
    if (!t) {
        std::fprintf(file, "NoTrend[%s]\r\n", name);
        return 0;
    }
    std::fprintf(file, "Trend[%s] %ld %ld %ld %d\r\n", name, long(t->frames), long(t->minValue), long(t->maxValue), int(t->isSwitch));
    for (int32_t i = 0; i < t->frames; ++i) {
        std::fprintf(file, " %d", int(t->values[i]));
        // Twenty values go on a line. With 45 frames the final line end closes a row of five; with
        // 40 it adds an empty line.
        if ((i + 1) % 20 == 0) std::fputs("\r\n", file);
    }
    std::fputs("\r\n", file);
    return 0;
}

int16_t trend_delete(int32_t* setting) {
    const int32_t index = trend_index_of_setting(setting);
    if (index < 0) return 0;
    Trend* t = operations.trends[index];
    // The window is closed while its trend is still listed, so closing can look it up. The index
    // found above is used again afterwards, so the closer must not reorder the list.
    if (t->window && closeWindow) closeWindow(t->window);
    unlist(index);
    free_trend(t);
    return 0;
}

void trends_set_window_closer(void (*close)(plat::Hwnd window)) { closeWindow = close; }

int16_t trends_free_all() {
    OperationsState& o = operations;
    if (!o.trends) return 0;
    // The list goes first: a window being destroyed still gets messages and looks its trend up.
    Trend** list = o.trends;
    const int32_t count = o.trendCount;
    o.trends = nullptr;
    o.trendCount = 0;
    o.trendCapacity = 0;
    for (int32_t i = 0; i < count; ++i) {
        Trend* t = list[i];
        if (t->window) {
            // The buttons are registered by window handle, so they are removed while that handle
            // is still valid.
            if (t->buttonsMade) buttons_remove_window(t->window);
            plat::destroy_window(t->window);
        }
        free_trend(t);
    }
    mem_free(list);
    o.trendDragging = 0;
    o.trendPressedButton = -1;
    if (o.trendPaste) mem_free(o.trendPaste);
    o.trendPaste = nullptr;
    o.trendPasteFrames = 0;
    o.trendPasteRoom = 0;
    return 0;
}

// Stays true after the last trend is deleted, because trend_delete keeps the empty list;
// trend_write then still writes NoTrend lines.
bool trends_exist() { return operations.trends != nullptr; }

int32_t trend_count() { return operations.trendCount; }

Trend* trend_at(int32_t index) {
    return operations.trends && index >= 0 && index < operations.trendCount ? operations.trends[index] : nullptr;
}
