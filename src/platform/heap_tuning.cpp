/*
 * Raises two glibc malloc thresholds; with other C libraries the call does nothing.
 */
#include "platform/heap_tuning.h"

#include <malloc.h>

namespace platform {

void KeepFreedHeapMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

} // namespace platform
