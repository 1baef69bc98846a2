/*
 * Counts heap bytes through the address sanitizer's allocation hooks while a watch is open. The
 * counters are global and shared by all threads, so only one watch may be open at a time: a second
 * would reset the first's counts, and its end would stop both.
 */
#include "support/heap_watch.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLORA_HEAP_HOOKS 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace quillora::test {
namespace {

// The hooks live for the whole process, since the allocator takes only a few and never lets them go; they count
// only while a watch is open.
std::atomic<bool> watching{false};
// Net growth since the watch began; it falls below zero when memory from before is freed.
std::atomic<std::int64_t> current{0};
std::atomic<std::int64_t> peak{0};

[[maybe_unused]] void OnAllocate(const volatile void* /*pointer*/, std::size_t size) {
    if (watching.load(std::memory_order_relaxed)) {
        const std::int64_t now = current.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
        // A failed exchange reloads `highest`, so the loop ends once this total is stored or
        // another thread has stored one at least as high.
        std::int64_t highest = peak.load();
        while (now > highest && !peak.compare_exchange_weak(highest, now)) {
        }
    }
}

[[maybe_unused]] void OnFree(const volatile void* pointer) {
#ifdef QUILLORA_HEAP_HOOKS
    if (watching.load(std::memory_order_relaxed) && pointer) {
        current.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer)));
    }
#endif
}

void InstallHooks() {
#ifdef QUILLORA_HEAP_HOOKS
    // Being static, this installs the hooks once, and later watches reuse them.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree) != 0;
    if (installed) {
        return;
    }
#endif
    throw std::logic_error("the heap can be watched only with the address sanitizer");
}

}  // namespace

HeapWatch::HeapWatch() {
    InstallHooks();
    current = 0;
    peak = 0;
    watching = true;
}

HeapWatch::~HeapWatch() {
    watching = false;
}

std::size_t HeapWatch::PeakGrowth() const {
    return static_cast<std::size_t>(std::max<std::int64_t>(peak.load(), 0));
}

}  // namespace quillora::test
