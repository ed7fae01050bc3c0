#include "operations/controls.h"

#include "operations/state.h"

// The controls hold no copies yet that could go stale.
int16_t refresh_operation_controls() { return 0; }
