// Calendar platform layer on POSIX systems: the reentrant C library calls on
// a 64-bit time_t. Local dates go through the per-thread spans of
// calendar_zone_cache_posix.cpp, which learn from platformLocalFields.
#include <ctime>
#include <limits>

#include "primitives/calendar.h"
#include "primitives/calendar_zone_cache.h"

namespace velt {
namespace {

bool fitsTimeT(int64_t t) {
  return t >= static_cast<int64_t>(std::numeric_limits<time_t>::min()) &&
         t <= static_cast<int64_t>(std::numeric_limits<time_t>::max());
}

}  // namespace

int64_t currentInstant() { return static_cast<int64_t>(std::time(nullptr)); }

bool platformLocalFields(int64_t t, std::tm* out) {
  if (!fitsTimeT(t)) return false;
  const time_t value = static_cast<time_t>(t);
  std::tm result{};
  if (!localtime_r(&value, &result)) return false;
  *out = result;
  return true;
}

bool localFields(int64_t t, std::tm* out) { return cachedLocalFields(t, out); }

bool localDate(int64_t t, int64_t* year, int32_t* month, int32_t* day) {
  return cachedLocalDate(t, year, month, day);
}

bool utcFields(int64_t t, std::tm* out) {
  if (!fitsTimeT(t)) return false;
  const time_t value = static_cast<time_t>(t);
  std::tm result{};
  if (!gmtime_r(&value, &result)) return false;
  *out = result;
  return true;
}

}  // namespace velt
