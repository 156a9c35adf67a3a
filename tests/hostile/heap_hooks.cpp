// The replaced allocation functions behind heap_hooks.h. They stay small and
// allocation-free themselves: the table of remembered blocks is a fixed
// array, and the real allocator is reached directly (glibc's __libc_malloc
// family when malloc is replaced, malloc otherwise), so nothing is counted
// twice.
#include "heap_hooks.h"

#include <malloc.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define VELT_HEAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELT_HEAP_SANITIZED 1
#endif
#if !defined(VELT_HEAP_SANITIZED) && defined(__GLIBC__)
#define VELT_HEAP_MALLOC 1
#endif

// The replacements must be seen by every shared library of the process, so
// they are exported whatever visibility the build gives by default.
#define VELT_HEAP_EXPORT __attribute__((visibility("default")))

#if VELT_HEAP_MALLOC
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}
#endif

namespace velt {
namespace hostile {
namespace heap {
namespace {

void* rawMalloc(size_t n) {
#if VELT_HEAP_MALLOC
  return __libc_malloc(n);
#else
  return std::malloc(n);
#endif
}

void rawFree(void* p) {
#if VELT_HEAP_MALLOC
  __libc_free(p);
#else
  std::free(p);
#endif
}

bool gArmed = false;
bool gPersistent = false;
long gAttempts = 0;
long gFailAt = 0;
size_t gLive = 0;
size_t gPeak = 0;

// Blocks made while armed: open addressing over a fixed array, with a
// tombstone for removed entries. Far more slots than any counted call makes.
constexpr size_t kSlots = size_t{1} << 20;
void* const kTombstone = reinterpret_cast<void*>(~uintptr_t{0});
void* gSlots[kSlots];
size_t gRemembered = 0;
size_t gUsed = 0;  // slots holding a block or a tombstone

size_t slotOf(const void* p) {
  uintptr_t h = reinterpret_cast<uintptr_t>(p);
  h ^= h >> 17;
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 7) & (kSlots - 1);
}

void remember(void* p) {
  if (gUsed + 1 >= kSlots / 2) {
    std::fputs("heap_hooks: too many blocks to remember\n", stderr);
    std::abort();
  }
  size_t i = slotOf(p);
  while (gSlots[i] != nullptr && gSlots[i] != kTombstone) i = (i + 1) & (kSlots - 1);
  if (gSlots[i] == nullptr) ++gUsed;
  gSlots[i] = p;
  ++gRemembered;
}

void forget(void* p) {
  for (size_t i = slotOf(p); gSlots[i] != nullptr; i = (i + 1) & (kSlots - 1)) {
    if (gSlots[i] == p) {
      gSlots[i] = kTombstone;
      --gRemembered;
      return;
    }
  }
}

// Counts one attempt; true when it is to fail. A failing attempt sets errno
// as the real allocator does (the C library's own callers rely on it).
bool attemptFails() {
  if (!gArmed) return false;
  ++gAttempts;
  const bool fails = gFailAt > 0 && (gAttempts == gFailAt || (gPersistent && gAttempts > gFailAt));
  if (fails) errno = ENOMEM;
  return fails;
}

void noteAllocated(void* p) {
  gLive += malloc_usable_size(p);
  if (gLive > gPeak) gPeak = gLive;
  if (gArmed) remember(p);
}

void noteFreed(void* p) {
  gLive -= malloc_usable_size(p);
  if (gRemembered > 0) forget(p);
}

void* allocate(size_t n) {
  if (attemptFails()) return nullptr;
  void* p = rawMalloc(n ? n : 1);
  if (p) noteAllocated(p);
  return p;
}

void release(void* p) {
  if (!p) return;
  noteFreed(p);
  rawFree(p);
}

}  // namespace

bool countsMalloc() {
#if VELT_HEAP_MALLOC
  return true;
#else
  return false;
#endif
}

void arm(long failAt, bool persistent) {
  gAttempts = 0;
  gFailAt = failAt;
  gPersistent = persistent;
  gArmed = true;
}

long disarm() {
  gArmed = false;
  return gAttempts;
}

long attempts() { return gAttempts; }

Paused::Paused() : wasArmed_(gArmed) { gArmed = false; }
Paused::~Paused() { gArmed = wasArmed_; }
size_t outstanding() { return gRemembered; }

void forgetOutstanding() {
  for (size_t i = 0; i < kSlots; ++i) gSlots[i] = nullptr;
  gRemembered = 0;
  gUsed = 0;
}

size_t liveBytes() { return gLive; }
size_t peakBytes() { return gPeak; }
void resetPeak() { gPeak = gLive; }

}  // namespace heap
}  // namespace hostile
}  // namespace velt

using velt::hostile::heap::allocate;
using velt::hostile::heap::release;

VELT_HEAP_EXPORT void* operator new(size_t n) {
  void* p = allocate(n);
  if (!p) throw std::bad_alloc();
  return p;
}
VELT_HEAP_EXPORT void* operator new[](size_t n) {
  void* p = allocate(n);
  if (!p) throw std::bad_alloc();
  return p;
}
VELT_HEAP_EXPORT void* operator new(size_t n, const std::nothrow_t&) noexcept {
  return allocate(n);
}
VELT_HEAP_EXPORT void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  return allocate(n);
}
VELT_HEAP_EXPORT void operator delete(void* p) noexcept { release(p); }
VELT_HEAP_EXPORT void operator delete[](void* p) noexcept { release(p); }
VELT_HEAP_EXPORT void operator delete(void* p, size_t) noexcept { release(p); }
VELT_HEAP_EXPORT void operator delete[](void* p, size_t) noexcept { release(p); }
VELT_HEAP_EXPORT void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
VELT_HEAP_EXPORT void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

#if VELT_HEAP_MALLOC
extern "C" {
VELT_HEAP_EXPORT void* malloc(size_t n) { return allocate(n); }
VELT_HEAP_EXPORT void free(void* p) { release(p); }
VELT_HEAP_EXPORT void* calloc(size_t count, size_t size) {
  if (velt::hostile::heap::attemptFails()) return nullptr;
  void* p = __libc_calloc(count, size);
  if (p) velt::hostile::heap::noteAllocated(p);
  return p;
}
VELT_HEAP_EXPORT void* realloc(void* p, size_t n) {
  if (!p) return malloc(n);
  if (n == 0) {
    free(p);
    return nullptr;
  }
  if (velt::hostile::heap::attemptFails()) return nullptr;
  velt::hostile::heap::noteFreed(p);
  void* q = __libc_realloc(p, n);
  // On failure the old block stays valid and counted.
  velt::hostile::heap::noteAllocated(q ? q : p);
  return q;
}
VELT_HEAP_EXPORT void* memalign(size_t alignment, size_t n) {
  if (velt::hostile::heap::attemptFails()) return nullptr;
  void* p = __libc_memalign(alignment, n);
  if (p) velt::hostile::heap::noteAllocated(p);
  return p;
}
VELT_HEAP_EXPORT void* aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }
VELT_HEAP_EXPORT int posix_memalign(void** out, size_t alignment, size_t n) {
  void* p = memalign(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif
