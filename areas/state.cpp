/*
 * Defines the shared AreasState, which starts from its in-class defaults.
 */
#include "areas/state.h"

AreasState areas;
