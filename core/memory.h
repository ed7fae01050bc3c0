// Tracked memory: every dynamic buffer of the system is a block recorded here under a short name,
// so the log shows misuse at once and what leaked at exit. Blocks never move on this platform;
// a lock is bookkeeping and a pointer stays valid while its block lives.
#pragma once

#include <cstdint>
#include <vector>

using MemHandle = uint32_t;  // 0 = none; never reused during a run

struct MemPlace {
    void* pointer = nullptr;  // the block's address while it is locked, else null
    MemHandle handle = 0;     // 0 marks a free place
    int64_t size = 0;         // size asked for plus 4
    uint32_t tag = 0;         // first four characters of the name, first one in the low byte
    int16_t lockCount = 0;
    void* block = nullptr;    // where the bytes live, locked or not
};

extern std::vector<MemPlace> memTable;  // place 0 is never handed out
extern int32_t memCapacity;
extern int64_t memPlacesInUse, memPlacesMax;
extern int64_t memRealBytes, memRealMax;
extern int64_t memVirtualBytes, memVirtualMax;

// Locked blocks, known by their pointer, cleared to zero.
void* mem_alloc(int64_t size, const char* name);
void* mem_free(void* pointer);  // answers null when freed, the pointer itself when unknown
void* mem_free_named(void* pointer, const char* name);

// Moveable blocks, known by their handle, locked by counted lock calls, not cleared.
MemHandle vmem_alloc(int64_t size, const char* name);
void* vmem_lock(MemHandle handle);
int16_t vmem_unlock(MemHandle handle);  // 0 released one lock; 1 unknown or not locked
int16_t vmem_free(MemHandle handle);    // 0 freed; 1 unknown

// File-format work buffers, named by number.
void* mem_alloc_numbered(int64_t size, int32_t number);
void* mem_free_numbered(void* pointer);

const char* mem_tag_text(uint32_t tag);
int16_t mem_grow_places();
void mem_report();
int16_t mem_free_all();

// Freed blocks of 1 MB or more may be kept (one or two, never more than the blocks in use once
// came to) for the next uncleared block of the same size, whose pages are then already mapped.
// On by default except in the sanitizer build. Turning it off drops what is kept.
void mem_keep_freed_blocks(bool keep);
int64_t mem_kept_bytes();
// Tests: the system refuses a block that would bring what it has handed out, in use or kept,
// above `bytes`; 0 lifts the limit.
void mem_set_system_limit(int64_t bytes);

// Frees every block without logging and zeroes the counters and the settings above, so each test
// starts clean.
void mem_reset();
