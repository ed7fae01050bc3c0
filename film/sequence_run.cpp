#include "film/sequence_run.h"

#include "film/state.h"
#include "operations/state.h"

int16_t seq_run() { return 0; }

int16_t seq_take_selection(int32_t view) {
    if (film.applyMode != 2) return 0;
    operations.sequenceTargetView = view;
    film.applyMode = 0;
    seq_run();
    return 1;
}
