// Counting replacements of the global allocation functions, for the programs
// that make allocations fail on purpose or measure how much memory a call
// takes (heap_hooks.cpp, linked into those programs only).
//
// operator new and new[] (all forms) are always replaced. malloc, calloc,
// realloc and free are replaced as well on glibc builds without a sanitizer;
// under AddressSanitizer or ThreadSanitizer the sanitizer owns them, and only
// operator new is counted.
#pragma once

#include <cstddef>

namespace velt {
namespace hostile {
namespace heap {

// Whether the malloc family is counted as well as operator new.
bool countsMalloc();

// Starts a counted stretch: allocation attempts are numbered from 1, the
// failAt-th one fails (with persistent, every one from failAt on; failAt 0
// fails none), and every block made is remembered until it is freed.
void arm(long failAt, bool persistent);
// Ends the stretch; returns the number of allocation attempts it saw.
long disarm();
// Allocation attempts so far in the current stretch.
long attempts();
// Blocks made in counted stretches and not freed since.
size_t outstanding();
// Drops the remembered blocks (after a reported leak, so the next case
// starts clean).
void forgetOutstanding();

// Suspends counting and failing for its lifetime, for the test's own work
// inside a counted stretch.
class Paused {
 public:
  Paused();
  ~Paused();
  Paused(const Paused&) = delete;
  Paused& operator=(const Paused&) = delete;

 private:
  bool wasArmed_;
};

// Bytes in live blocks (usable sizes), and the highest value since
// resetPeak.
size_t liveBytes();
size_t peakBytes();
void resetPeak();

}  // namespace heap
}  // namespace hostile
}  // namespace velt
