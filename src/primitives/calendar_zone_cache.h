// Local dates without the C library's process-wide lock. glibc's
// localtime_r locks the time zone state on every call, so threads that
// break down local dates at once wait for each other. The offsets of the
// process's zone are instead learnt from the platform for the spans of
// instants over which they hold, kept per thread, and applied with the
// portable calendar arithmetic; the results are those of localtime_r, field
// for field (calendar_zone_cache_posix.cpp tells how and under which
// assumptions).
#pragma once

#include <cstdint>
#include <ctime>

namespace velt {

// The C library's own local breaking down of t, through its lock
// (calendar_posix.cpp).
[[nodiscard]] bool platformLocalFields(int64_t t, std::tm* out);

// The same fields, from the calling thread's spans where one holds t.
[[nodiscard]] bool cachedLocalFields(int64_t t, std::tm* out);

// The date alone of cachedLocalFields (calendar.h, localDate).
[[nodiscard]] bool cachedLocalDate(int64_t t, int64_t* year, int32_t* month, int32_t* day);

// What the calling thread's cache has done since the thread started.
struct LocalSpanStats {
  uint64_t served = 0;    // breakdowns answered from a span
  uint64_t learnt = 0;    // spans learnt from the platform
  uint64_t refreshed = 0; // times the zone setting was found changed
};
LocalSpanStats localSpanStats();

}  // namespace velt
