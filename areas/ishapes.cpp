#include "areas/ishapes.h"

// The store is made with the I-shape tool; until then there is nothing to make or free.
int16_t ishape_init() { return 0; }
int16_t ishape_free() { return 0; }
