// The runner's table of engines: for each operation (and, for Histogram, each of its two
// drivers) the set-up that checks its settings and fixes the region, and the workers its driver
// calls. An operation with no row here cannot run yet, and the runner refuses it.
#pragma once

#include <cstdint>

#include "effects/engine.h"
#include "operations/catalogue.h"

struct Image;

// Who invalidates the view when the set-up refuses: the set-up itself, the runner, nobody (the
// selection's outline stays drawn), or nobody because the set-up never refuses.
enum class Refusal : uint8_t { setup, runner, none, never };

// The workers of one run; each driver uses only its own slot.
struct OpWorkers {
    ColorWorker color = nullptr;
    ColorRowWorker colorRow = nullptr;  // preferred by the colour driver when set
    PointWorker point = nullptr;
    AreaWorker area = nullptr;
    // The colour or point worker reads nothing another pixel's call writes (only its own pixel,
    // the snapshot, the mask and settings fixed by the set-up) and keeps no state between calls,
    // so the driver may share the rows among threads.
    bool rowsIndependent = false;
};

struct EngineRow {
    int16_t id;
    OpDriver driver;
    Refusal refusal;
    // Every set-up form taken as (the view's image, the view index): 0 to go on.
    int16_t (*setup)(Image* image, int32_t view);
    OpWorkers workers;
};

// The row of operation id under driver; null when there is none.
const EngineRow* find_engine(int32_t id, OpDriver driver);
// Whether the workers hold the one the driver calls.
bool workers_fit(OpDriver driver, const OpWorkers& workers);
