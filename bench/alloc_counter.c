/* A counting front for the C library's allocator. Defining malloc, calloc,
 * realloc and free in the executable interposes them for every shared
 * library of the process (libstdc++'s operator new, the C library itself,
 * OpenSSL, mbedTLS, velt); each forwards to glibc's own entry points. The
 * aligned variants stay glibc's: nothing measured here uses them, and their
 * blocks are freed through the same heap. The entry points are exported
 * explicitly: the build hides symbols by default, and a hidden malloc would
 * count only the executable's own calls.
 *
 * The count is kept per thread, in the executable's own thread-local block
 * (reached at a fixed offset from the thread pointer): a count shared by all
 * threads would bounce one cache line between the cores on every allocation
 * and slow down most the libraries that allocate most, which is what the
 * threaded runs compare. */
#include "alloc_counter.h"

#include <stddef.h>

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);

#define EXPORTED __attribute__((visibility("default")))

static _Thread_local uint64_t allocations;

uint64_t velt_bench_allocation_count(void) { return allocations; }

EXPORTED void* malloc(size_t size) {
  ++allocations;
  return __libc_malloc(size);
}

EXPORTED void* calloc(size_t count, size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}

/* Every call counts as one allocation, as a moved block would. */
EXPORTED void* realloc(void* p, size_t size) {
  ++allocations;
  return __libc_realloc(p, size);
}

EXPORTED void free(void* p) { __libc_free(p); }
