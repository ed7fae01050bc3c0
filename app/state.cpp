/*
 * Defines the one AppState object that start-up and the toolbar share.
 */
#include "app/state.h"

AppState app;
