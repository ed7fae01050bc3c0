#include "effects/level_tables.h"

#include "core/memory.h"
#include "effects/state.h"

namespace {
constexpr int64_t kTableBytes = 256 * sizeof(int32_t);

int16_t alloc_table(int32_t*& table, const char* name) {
    if (!table) table = static_cast<int32_t*>(mem_alloc(kTableBytes, name));
    return table ? 0 : 1;
}

void free_table(int32_t*& table, const char* name) {
    if (table) table = static_cast<int32_t*>(mem_free_named(table, name));
}
}  // namespace

int16_t level_tables_alloc() {
    int16_t failed = 0;
    failed |= alloc_table(effects.rhist, "rhist");
    failed |= alloc_table(effects.ghist, "ghist");
    failed |= alloc_table(effects.bhist, "bhist");
    return failed;
}

int16_t level_tables_free() {
    free_table(effects.rhist, "rhist");
    free_table(effects.ghist, "ghist");
    free_table(effects.bhist, "bhist");
    return 0;
}
