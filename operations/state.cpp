/*
 * Defines the one shared operations object, starting with the header's defaults.
 */
#include "operations/state.h"

OperationsState operations;
