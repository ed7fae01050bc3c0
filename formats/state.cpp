/*
 * Defines the single FormatsState object, with the defaults its struct gives.
 */
#include "formats/state.h"

FormatsState formats;
