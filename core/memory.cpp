#include "core/memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <queue>
#include <unordered_map>

#include "core/log.h"
#include "core/messages.h"

std::vector<MemPlace> memTable;
int32_t memCapacity = 0;
int64_t memPlacesInUse = 0, memPlacesMax = 0;
int64_t memRealBytes = 0, memRealMax = 0;
int64_t memVirtualBytes = 0, memVirtualMax = 0;

namespace {

// Indexes so that lookups are not scans of the table.
std::unordered_map<const void*, int32_t> placeByPointer;
std::unordered_map<MemHandle, int32_t> placeByHandle;
std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> freePlaces;
MemHandle lastHandle = 0;

// The largest block asked for; anything above is refused before the system is asked.
constexpr int64_t kMaxBlock = int64_t(1) << 40;

// Pictures come and go in large blocks of one size (an undo copy, a work copy, a clone). The
// system maps each one afresh and pays a page fault per 4 kB on first touch, so the last one or
// two freed large blocks are kept for the next uncleared block of exactly their size. They go
// when a large block of another size is asked for, when the system refuses a block, and whenever
// keeping them would hold more than the blocks in use ever came to. The sanitizer build keeps
// none unless a test asks, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ZOLT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOLT_ASAN 1
#endif
#endif
#if defined(ZOLT_ASAN)
constexpr bool kCacheByDefault = false;
#else
constexpr bool kCacheByDefault = true;
#endif
constexpr int64_t kCacheMinBlock = int64_t(1) << 20;
constexpr size_t kCacheSlots = 2;

bool cacheOn = kCacheByDefault;
int64_t systemLimit = 0;  // tests only; 0 for none

struct CachedBlock {
    void* block;
    int64_t size;
};
std::vector<CachedBlock> blockCache;  // oldest first
int64_t blockCacheBytes = 0;
int64_t systemBytes = 0;  // every block the system has given, in use or kept

void system_free(void* block, int64_t size) {
    std::free(block);
    systemBytes -= size;
}

void drop_cached(size_t i) {
    system_free(blockCache[i].block, blockCache[i].size);
    blockCacheBytes -= blockCache[i].size;
    blockCache.erase(blockCache.begin() + std::ptrdiff_t(i));
}

void drop_cache() {
    while (!blockCache.empty()) drop_cached(0);
}

// Kept blocks never add to the most the blocks in use came to (small blocks made since may stand
// above it: they are not worth a large one's faults).
void keep_within_peak() {
    while (!blockCache.empty() && memVirtualBytes + blockCacheBytes > memVirtualMax) drop_cached(0);
}

// A kept block of exactly `size` bytes, or null. A large size none has drops them all.
void* cached_block(int64_t size) {
    for (size_t i = blockCache.size(); i-- > 0;) {
        if (blockCache[i].size != size) continue;
        void* block = blockCache[i].block;
        blockCacheBytes -= size;
        blockCache.erase(blockCache.begin() + std::ptrdiff_t(i));
        return block;
    }
    if (size >= kCacheMinBlock) drop_cache();
    return nullptr;
}

// A large block's first touch faults once per 2 MB instead of per 4 kB where the system has
// large pages to give; only its whole large pages are asked for.
void advise_large_pages(void* block, int64_t size) {
#if defined(MADV_HUGEPAGE)
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    if (size < int64_t(4 * kLargePage)) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + uintptr_t(size)) & ~(kLargePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block, (void)size;
#endif
}

void* system_block(int64_t size, bool cleared) {
    if (systemLimit > 0 && systemBytes + size > systemLimit) return nullptr;
    void* block = cleared ? std::calloc(size_t(size), 1) : std::malloc(size_t(size));
    if (!block) return nullptr;
    systemBytes += size;
    advise_large_pages(block, size);
    return block;
}

// A fresh block from the system; when it refuses, again once without the kept blocks.
void* new_system_block(int64_t size, bool cleared) {
    void* block = system_block(size, cleared);
    if (block || blockCache.empty()) return block;
    drop_cache();
    return system_block(size, cleared);
}

// Frees a block or keeps it for reuse; `size` is what it was allocated with. The block's bytes
// are no longer counted in use.
void release_block(void* block, int64_t size) {
    if (!cacheOn || size < kCacheMinBlock) {
        system_free(block, size);
        return;
    }
    blockCache.push_back({block, size});
    blockCacheBytes += size;
    if (blockCache.size() > kCacheSlots) drop_cached(0);
    keep_within_peak();
}

uint32_t make_tag(const char* name) {
    uint32_t tag = 0;
    bool ended = name == nullptr;
    for (int i = 0; i < 4; ++i) {
        unsigned char c = ' ';
        if (!ended && name[i] != '\0') {
            c = static_cast<unsigned char>(name[i]);
        } else {
            ended = true;
        }
        tag |= uint32_t(c) << (8 * i);
    }
    return tag;
}

void raise_maxima() {
    if (memVirtualBytes > memVirtualMax) memVirtualMax = memVirtualBytes;
    if (memRealBytes > memRealMax) memRealMax = memRealBytes;
    if (memPlacesInUse > memPlacesMax) memPlacesMax = memPlacesInUse;
}

MemPlace* find_handle(MemHandle handle) {
    if (handle == 0) return nullptr;
    auto it = placeByHandle.find(handle);
    return it == placeByHandle.end() ? nullptr : &memTable[size_t(it->second)];
}

// Takes the lowest free place, or 0 when the table is full.
int32_t take_place() {
    if (freePlaces.empty()) return 0;
    int32_t place = freePlaces.top();
    freePlaces.pop();
    return place;
}

void release_place(int32_t place) {
    MemPlace& p = memTable[size_t(place)];
    if (p.pointer) placeByPointer.erase(p.pointer);
    placeByHandle.erase(p.handle);
    release_block(p.block, p.size);
    p = MemPlace{};
    freePlaces.push(place);
}

MemHandle next_handle() {
    ++lastHandle;
    if (lastHandle == 0) ++lastHandle;
    return lastHandle;
}

// Common part of both allocations: a place and a block of size + 4 bytes, not yet counted.
int32_t new_block(int64_t size, const char* name, bool cleared, bool moveable) {
    if (size < 0 || size > kMaxBlock) return 0;
    if (mem_grow_places() != 0) return 0;
    int32_t place = take_place();
    if (place == 0) {
        log_printf("Out of memory places\n");
        return 0;
    }
    const int64_t total = size + 4;
    void* block = cleared ? nullptr : cached_block(total);
    if (!block) block = new_system_block(total, cleared);
    if (!block) {
        freePlaces.push(place);
        if (moveable) log_printf("Out of moveable places\n");
        return 0;
    }
    MemPlace& p = memTable[size_t(place)];
    p.block = block;
    p.handle = next_handle();
    p.size = total;
    p.tag = make_tag(name);
    placeByHandle[p.handle] = place;
    return place;
}

}  // namespace

int16_t mem_grow_places() {
    if (memPlacesInUse < int64_t(memCapacity) - 2) return 0;
    int64_t wanted = memCapacity == 0 ? 400 : int64_t(memCapacity) * 3 / 2 + 256;
    if (wanted > INT32_MAX) return 1;
    int32_t old = memCapacity;
    memTable.resize(size_t(wanted));
    memCapacity = int32_t(wanted);
    for (int32_t place = old == 0 ? 1 : old; place < memCapacity; ++place) freePlaces.push(place);
    return 0;
}

void* mem_alloc(int64_t size, const char* name) {
    int32_t place = new_block(size, name, true, false);
    if (place == 0) return nullptr;
    MemPlace& p = memTable[size_t(place)];
    p.pointer = p.block;
    p.lockCount = 1;
    placeByPointer[p.pointer] = place;
    memRealBytes += p.size;
    memVirtualBytes += p.size;
    memPlacesInUse += 1;
    raise_maxima();
    if (p.size >= kCacheMinBlock) keep_within_peak();
    return p.pointer;
}

void* mem_free(void* pointer) { return mem_free_named(pointer, ""); }

void* mem_free_named(void* pointer, const char* name) {
    if (!pointer) return nullptr;
    auto it = placeByPointer.find(pointer);
    if (it == placeByPointer.end()) {
        log_printf("Free again \"%s\"\n", name ? name : "");
        return pointer;
    }
    int32_t place = it->second;
    MemPlace& p = memTable[size_t(place)];
    memRealBytes -= p.size;
    memVirtualBytes -= p.size;
    memPlacesInUse -= 1;
    release_place(place);
    return nullptr;
}

MemHandle vmem_alloc(int64_t size, const char* name) {
    int32_t place = new_block(size, name, false, true);
    if (place == 0) return 0;
    MemPlace& p = memTable[size_t(place)];
    memPlacesInUse += 1;
    memVirtualBytes += p.size;
    raise_maxima();
    if (p.size >= kCacheMinBlock) keep_within_peak();
    return p.handle;
}

void* vmem_lock(MemHandle handle) {
    MemPlace* p = find_handle(handle);
    if (!p) {
        log_printf("Lock of unlisted virtual memory\n");
        return nullptr;
    }
    if (p->pointer) {
        if (p->lockCount < INT16_MAX) p->lockCount += 1;
        log_printf("Mem: \"%s\" was used %d times at once.\n", mem_tag_text(p->tag), p->lockCount);
        return p->pointer;
    }
    p->pointer = p->block;
    placeByPointer[p->pointer] = placeByHandle[handle];
    p->lockCount = 1;
    memRealBytes += p->size;
    raise_maxima();
    return p->pointer;
}

int16_t vmem_unlock(MemHandle handle) {
    MemPlace* p = find_handle(handle);
    if (!p) {
        log_printf("Unlock on unlisted memory\n");
        return 1;
    }
    if (!p->pointer) {
        log_printf("Unlock again \"%s\"\n", mem_tag_text(p->tag));
        return 1;
    }
    p->lockCount -= 1;
    if (p->lockCount >= 1) return 0;
    p->lockCount = 0;
    placeByPointer.erase(p->pointer);
    p->pointer = nullptr;
    memRealBytes -= p->size;
    return 0;
}

int16_t vmem_free(MemHandle handle) {
    MemPlace* p = find_handle(handle);
    if (!p) {
        log_printf("Free again of virtual memory.\n");
        return 1;
    }
    if (p->lockCount != 0 || p->pointer) {
        log_printf("Warning: \"%s\" was not unlocked before unvirt.\n", mem_tag_text(p->tag));
        memRealBytes -= p->size;
    }
    memVirtualBytes -= p->size;
    memPlacesInUse -= 1;
    release_place(placeByHandle[handle]);
    return 0;
}

void* mem_alloc_numbered(int64_t size, int32_t number) {
    if (number > 12000) number -= 12000;
    char name[16];
    std::snprintf(name, sizeof name, "M%3ld", long(number));
    if (size == 0) {
        show_note("Zero allocation asked for", nullptr);
        return nullptr;
    }
    void* p = mem_alloc(size, name);
    if (!p) show_note("Memory alloc failed", nullptr);
    return p;
}

void* mem_free_numbered(void* pointer) {
    mem_free(pointer);
    return nullptr;
}

const char* mem_tag_text(uint32_t tag) {
    static char text[5];
    for (int i = 0; i < 4; ++i) text[i] = char((tag >> (8 * i)) & 0xFF);
    text[4] = '\0';
    return text;
}

void mem_keep_freed_blocks(bool keep) {
    cacheOn = keep;
    if (!keep) drop_cache();
}

int64_t mem_kept_bytes() { return blockCacheBytes; }

void mem_set_system_limit(int64_t bytes) { systemLimit = bytes; }

void mem_report() {
    log_printf("\nMax memory used:%8ld real %8ld virtual %3ld places\n", long(memRealMax),
               long(memVirtualMax), long(memPlacesMax));
    log_printf("\nIn use at close:%8ld real %8ld virtual %3ld places\n", long(memRealBytes),
               long(memVirtualBytes), long(memPlacesInUse));
}

int16_t mem_free_all() {
    int32_t count = 0;
    for (int32_t place = 0; place < memCapacity; ++place) {
        MemPlace& p = memTable[size_t(place)];
        if (p.handle == 0) continue;
        if (p.pointer) log_printf("Auto un-locked : %s\n", mem_tag_text(p.tag));
        log_printf("Auto freed    : %s\n", mem_tag_text(p.tag));
        std::free(p.block);
        p = MemPlace{};
        ++count;
    }
    log_printf("\nAuto - removed memory places = %d\n", int(count));
    memTable.clear();
    memTable.shrink_to_fit();
    memCapacity = 0;
    placeByPointer.clear();
    placeByHandle.clear();
    freePlaces = {};
    drop_cache();
    systemBytes = 0;
    return 0;
}

void mem_reset() {
    for (MemPlace& p : memTable) std::free(p.block);
    memTable.clear();
    memCapacity = 0;
    placeByPointer.clear();
    placeByHandle.clear();
    freePlaces = {};
    drop_cache();
    systemBytes = 0;
    cacheOn = kCacheByDefault;
    systemLimit = 0;
    memPlacesInUse = memPlacesMax = 0;
    memRealBytes = memRealMax = 0;
    memVirtualBytes = memVirtualMax = 0;
}
