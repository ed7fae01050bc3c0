/*
 * Defines the single shared object that holds the effect engines' state.
 */
#include "effects/state.h"

EffectsState effects;
