/*
 * Defines the single film state that the subsystems share.
 */
#include "film/state.h"

// Starts with its members' declared defaults.
FilmState film;
