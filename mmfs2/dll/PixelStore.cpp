#include "PixelStore.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace mmfs2 {

namespace {

// Small blocks come quickly from the heap; only blocks of many pages are worth keeping.
constexpr std::size_t KEEP_FROM_BYTES = 64 * 1024;
// Enough for a few displays' work surfaces of a full-screen frame; bounded so that a program that
// once made huge surfaces does not hold them for ever.
constexpr int KEPT_BLOCKS = 4;
constexpr std::size_t KEPT_BYTES = 64u * 1024 * 1024;

struct Block {
    uint8_t* pixels;
    std::size_t bytes;
};

struct Store {
    CRITICAL_SECTION lock;
    Block kept[KEPT_BLOCKS] = {};
    std::size_t keptBytes = 0;
    Store() { InitializeCriticalSection(&lock); }
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

uint8_t* TakePixels(std::size_t bytes) {
    if (bytes >= KEEP_FROM_BYTES) {
        Store& store = TheStore();
        uint8_t* found = nullptr;
        EnterCriticalSection(&store.lock);
        for (Block& block : store.kept) {
            if (block.pixels && block.bytes == bytes) {
                found = block.pixels;
                block.pixels = nullptr;
                store.keptBytes -= bytes;
                break;
            }
        }
        LeaveCriticalSection(&store.lock);
        if (found) {
            std::memset(found, 0, bytes);
            return found;
        }
    }
    return static_cast<uint8_t*>(std::calloc(bytes, 1));
}

void GivePixels(uint8_t* pixels, std::size_t bytes) {
    if (!pixels) return;
    if (bytes >= KEEP_FROM_BYTES && bytes <= KEPT_BYTES) {
        Store& store = TheStore();
        EnterCriticalSection(&store.lock);
        // The first kept block makes room when every place is taken or the byte bound would be passed.
        uint8_t* evicted = nullptr;
        Block* place = nullptr;
        for (Block& block : store.kept) {
            if (!block.pixels) {
                place = &block;
                break;
            }
        }
        if (!place || store.keptBytes + bytes > KEPT_BYTES) {
            evicted = store.kept[0].pixels;
            store.keptBytes -= evicted ? store.kept[0].bytes : 0;
            for (int i = 0; i + 1 < KEPT_BLOCKS; ++i) store.kept[i] = store.kept[i + 1];
            store.kept[KEPT_BLOCKS - 1] = {};
            place = &store.kept[KEPT_BLOCKS - 1];
        }
        bool fits = store.keptBytes + bytes <= KEPT_BYTES;
        if (fits) {
            *place = {pixels, bytes};
            store.keptBytes += bytes;
        }
        LeaveCriticalSection(&store.lock);
        std::free(evicted);
        if (fits) return;
    }
    std::free(pixels);
}

}  // namespace mmfs2
