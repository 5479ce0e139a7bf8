// Memory for large buffers that are filled soon after they are taken (a file's bytes, a long
// result list), mapped on huge pages.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace foundation {

// Fresh memory costs a fault per page at its first touch, and on a virtual machine a fault
// costs tens of microseconds: a block of 64 MB in 4 KB pages takes longer to touch than to
// search. A block of at least kLargeBlockBytes is mapped on its own, aligned to 2 MB and
// advised onto huge pages before anything touches it (an ordinary allocation of that size
// starts a few bytes into a page, and what it touched before the advice stays in small pages).
inline constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 20;

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

inline std::size_t LargeBlockMappedSize(std::size_t bytes) {
    return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}

// A block of `bytes` (any size; below kLargeBlockBytes an ordinary allocation). Raises
// std::bad_alloc.
inline void* AllocateLargeBlock(std::size_t bytes) {
    if (bytes < kLargeBlockBytes) return ::operator new(bytes);
    const std::size_t size = LargeBlockMappedSize(bytes);
    if (size < bytes || size + kHugePageBytes < size) throw std::bad_alloc();
    // Mapped one huge page longer, then trimmed to start on a huge-page boundary.
    void* mapped = ::mmap(nullptr, size + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (at + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    if (start > at) ::munmap(mapped, start - at);
    ::munmap(reinterpret_cast<void*>(start + size), kHugePageBytes - (start - at));
    // Without huge pages (switched off, or none free) the block is ordinary memory.
    ::madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

// Frees a block of AllocateLargeBlock, given the same size.
inline void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes < kLargeBlockBytes)
        ::operator delete(block);
    else
        ::munmap(block, LargeBlockMappedSize(bytes));
}

// Advises the whole huge pages inside a buffer taken elsewhere (a string's reserve) onto
// huge pages, before anything touches them: a large text written into small fresh pages
// pays a fault for each. The small pages before the first huge one, which a text written
// from the start fills first, are made in one call instead of a fault each; so are those
// after the last huge one up to `filled`, for a buffer whose first `filled` bytes are
// written at once (a file read into it, records made up to its end). A buffer holding no
// whole huge page is left as it is.
inline void AdviseHugePagesWithin(void* data, std::size_t bytes, std::size_t filled = 0) {
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t from = (at + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t to = (at + bytes) & ~(kHugePageBytes - 1);
    if (to <= from) return;
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    constexpr std::uintptr_t kPage = 4096;
    const std::uintptr_t head = at & ~(kPage - 1);
    // Where the system cannot, the pages come one fault at a time as before.
    if (from > head) ::madvise(reinterpret_cast<void*>(head), from - head, MADV_POPULATE_WRITE);
    const std::uintptr_t tail = (at + (filled < bytes ? filled : bytes) + kPage - 1) & ~(kPage - 1);
    if (tail > to) ::madvise(reinterpret_cast<void*>(to), tail - to, MADV_POPULATE_WRITE);
#else
    (void)filled;
#endif
}

// Readies the heap for about `bytes` of small blocks taken one after another (a long page's
// line texts, a block each): the heap grows by that much at once and its fresh room is
// advised onto huge pages before the blocks touch it, instead of a fault per 4 KB. Only
// where the C library's heap hands out large blocks from its own room (the program's
// setting, KeepFreedHeapMemory) and keeps them once freed; elsewhere it is of no use.
inline void PrepareHeapForSmallBlocks(std::size_t bytes) {
#if defined(__GLIBC__)
    // Below the program's 32 MB limit for blocks of the heap's own.
    constexpr std::size_t kPiece = std::size_t{30} << 20;
    constexpr int kMostPieces = 16;
    void* pieces[kMostPieces];
    int count = 0;
    std::uintptr_t low = UINTPTR_MAX, high = 0;
    for (std::size_t left = bytes; left >= kHugePageBytes && count < kMostPieces; ++count) {
        const std::size_t size = left < kPiece ? left : kPiece;
        pieces[count] = std::malloc(size);
        if (!pieces[count]) break;
        const auto at = reinterpret_cast<std::uintptr_t>(pieces[count]);
        low = at < low ? at : low;
        high = at + size > high ? at + size : high;
        left -= size;
    }
    // Blocks of their own mapping (above the heap's end) go back to the system when freed.
    if (count > 0 && high <= reinterpret_cast<std::uintptr_t>(::sbrk(0)))
        AdviseHugePagesWithin(reinterpret_cast<void*>(low), high - low);
    // Freed last to first, they join the heap's free room at its top.
    while (count > 0) std::free(pieces[--count]);
#else
    (void)bytes;
#endif
}

// An allocator on large blocks, for a container that grows to millions of elements.
template <class T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() noexcept = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}  // NOLINT: rebinding
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLargeBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeLargeBlock(p, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator<U>&) noexcept {
        return true;
    }
};

} // namespace foundation
