#include "runtime/component_list.h"

#include <atomic>
#include <cstdint>

#include "runtime/asn1_value.h"

namespace velt {

namespace {

// The shared name runs. A run is found by its former run (what the list
// held before the append) and the names appended, as given; it holds the
// former names followed by the appended ones, stripped. Runs are made
// under a lock and published to lock-free readers; they live as long as
// the program. Their number is that of the types' constructors, not of
// any input, so static room holds them all; the heap takes over past it.
struct NameRun {
  const char* const* former;
  uint32_t formerCount;
  uint32_t addedCount;
  const char* const* given;  // the appended names as given, addedCount of them
  const char* const* names;  // formerCount + addedCount names, stripped
};

constexpr size_t kRunSlots = 1024;  // a power of two
constexpr size_t kStaticRuns = 512;
constexpr size_t kStaticNames = 8192;

std::atomic<const NameRun*> gRunSlots[kRunSlots];
// A spin lock: runs are made once per type, so it is almost never waited
// on, and it needs no thread library of the platform.
std::atomic_flag gRunLock = ATOMIC_FLAG_INIT;

class RunLock {
 public:
  RunLock() {
    while (gRunLock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~RunLock() { gRunLock.clear(std::memory_order_release); }
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
};
NameRun gStaticRuns[kStaticRuns];
const char* gStaticNames[kStaticNames];
size_t gStaticRunsUsed = 0;   // under gRunLock
size_t gStaticNamesUsed = 0;  // under gRunLock

// From the former run, the count and the first two names only: that tells
// the types apart well enough, and isRun compares every name.
size_t runHash(const char* const* former, const char* const* added, size_t count) {
  size_t h = reinterpret_cast<uintptr_t>(former) * 31u + count;
  h = h * 1000003u ^ reinterpret_cast<uintptr_t>(added[0]);
  if (count > 1) h = h * 1000003u ^ reinterpret_cast<uintptr_t>(added[1]);
  return h ^ (h >> 13) ^ (h >> 21);
}

bool isRun(const NameRun* run, const char* const* former, uint32_t formerCount,
           const char* const* added, size_t count) {
  if (run->former != former || run->formerCount != formerCount || run->addedCount != count)
    return false;
  for (size_t i = 0; i < count; ++i)
    if (run->given[i] != added[i]) return false;
  return true;
}

const char* stripped(const char* name) {
  return name && name[0] != '\0' && name[1] == '_' ? name + 2 : name;
}

// Room for n name pointers: static while it lasts, then the heap (kept for
// the program's life, as the static room is).
const char** takeNames(size_t n) {
  if (kStaticNames - gStaticNamesUsed >= n) {
    const char** out = gStaticNames + gStaticNamesUsed;
    gStaticNamesUsed += n;
    return out;
  }
  return new const char*[n];  // may throw
}

// The run of these names after former, found by its hash (no state but the
// published runs, which every thread reads alike), or made.
const NameRun* findOrMakeRun(const char* const* former, uint32_t formerCount,
                             const char* const* added, size_t count) {
  const size_t h = runHash(former, added, count);
  for (size_t i = 0; i < kRunSlots; ++i) {
    const NameRun* run = gRunSlots[(h + i) & (kRunSlots - 1)].load(std::memory_order_acquire);
    if (!run) break;
    if (isRun(run, former, formerCount, added, count)) return run;
  }
  RunLock lock;
  size_t slot = kRunSlots;
  for (size_t i = 0; i < kRunSlots; ++i) {
    const size_t s = (h + i) & (kRunSlots - 1);
    const NameRun* run = gRunSlots[s].load(std::memory_order_acquire);
    if (!run) {
      slot = s;
      break;
    }
    if (isRun(run, former, formerCount, added, count)) return run;
  }
  const char** given = takeNames(count);
  const char** names = takeNames(formerCount + count);
  for (size_t i = 0; i < count; ++i) given[i] = added[i];
  for (uint32_t i = 0; i < formerCount; ++i) names[i] = former[i];
  for (size_t i = 0; i < count; ++i) names[formerCount + i] = stripped(added[i]);
  NameRun* run = gStaticRunsUsed < kStaticRuns ? &gStaticRuns[gStaticRunsUsed++] : new NameRun;
  *run = {former, formerCount, static_cast<uint32_t>(count), given, names};
  // With every slot taken the run is still used, only not found again.
  if (slot < kRunSlots) gRunSlots[slot].store(run, std::memory_order_release);
  return run;
}

}  // namespace

void NameList::append(const char* const* names, size_t count) {
  if (count == 0) return;
  const NameRun* run = findOrMakeRun(names_, size_, names, count);
  names_ = run->names;
  size_ = run->formerCount + run->addedCount;
}

}  // namespace velt
