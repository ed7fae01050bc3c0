/*
 * Defines the one core object, which starts with its struct's member defaults.
 */
#include "core/state.h"

CoreState core;
