#pragma once

#include <cstddef>

namespace quillora::test {

/// Follows the heap while it lives, so that a test can tell how much memory a call took at its peak: a reader that
/// believed a size that a file declared shows as a large peak, even when it then refuses the file. It counts the
/// allocations of every thread, so it suits calls that start none. It needs the address sanitizer's allocator, which
/// every build of the tests has.
class HeapWatch {
public:
    HeapWatch();
    ~HeapWatch();
    HeapWatch(const HeapWatch&) = delete;
    HeapWatch& operator=(const HeapWatch&) = delete;

    /// The most bytes that were allocated at one time beyond those allocated when the watch began.
    std::size_t PeakGrowth() const;
};

}  // namespace quillora::test
