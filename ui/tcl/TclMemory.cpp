/*
 * Replaces Jim's allocation functions for the whole process and keeps one atomic count of the
 * usable bytes of the blocks they hand out. Each allocation adds the block's malloc_usable_size,
 * each free takes it off, and a reallocation takes off the old block before adding the moved one.
 * When an addition carries the count past TCL_MEMORY_LIMIT, TclBudget is told; no allocation is
 * refused here.
 */
#include "ui/tcl/TclMemory.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "ui/tcl/TclBudget.h"

namespace orvo {

namespace {

// A block that the library allocated itself (jim_regcomp, the line editor) and hands to
// Jim_Free is taken off too; the count never goes below zero.
std::atomic<std::size_t> inUse{0};

void added(void* block) {
    if (block == nullptr) {
        return;
    }
    // fetch_add returns the count before the addition, so the block's size is added again to get
    // the total that includes it.
    const std::size_t total =
        inUse.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
        malloc_usable_size(block);
    if (total > TCL_MEMORY_LIMIT) {
        TclBudget::memoryPassed();
    }
}

void removed(void* block) {
    if (block == nullptr) {
        return;
    }
    const std::size_t size = malloc_usable_size(block);
    std::size_t held = inUse.load(std::memory_order_relaxed);
    // A compare-and-swap loop makes the clamp at zero and the subtraction one step; a plain
    // fetch_sub could wrap the unsigned count.
    while (!inUse.compare_exchange_weak(held, held > size ? held - size : 0,
                                        std::memory_order_relaxed)) {
    }
}

}  // namespace

std::size_t tclMemoryInUse() { return inUse.load(std::memory_order_relaxed); }

}  // namespace orvo

extern "C" void* Jim_Alloc(int size) {
    void* block = size != 0 ? std::malloc(static_cast<std::size_t>(size)) : nullptr;
    orvo::added(block);
    return block;
}

extern "C" void* Jim_Realloc(void* block, int size) {
    // Taken off before realloc, because the old block may be gone once realloc returns and its
    // size can no longer be asked.
    orvo::removed(block);
    void* moved = std::realloc(block, static_cast<std::size_t>(size));
    orvo::added(moved);
    return moved;
}

extern "C" void Jim_Free(void* block) {
    orvo::removed(block);
    std::free(block);
}

extern "C" char* Jim_StrDup(const char* text) {
    const std::size_t length = std::strlen(text);
    char* copy = static_cast<char*>(Jim_Alloc(static_cast<int>(length + 1)));
    std::memcpy(copy, text, length + 1);
    return copy;
}
