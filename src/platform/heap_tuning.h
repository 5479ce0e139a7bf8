// How the C library's heap treats large blocks. A page of several megabytes is copied
// whole by many commands; with the library's defaults each such copy lands in freshly
// mapped memory, and touching fresh pages costs far more than the copy itself (about
// 16 ms per megabyte on a virtual machine). Freed memory is kept for the next copy.
#pragma once

namespace platform {

// Large blocks come from the heap (up to the library's limit of 32 MB) and up to 256 MB
// of freed memory at its top stays mapped. Call once at start, before any threads.
void KeepFreedHeapMemory();

} // namespace platform
