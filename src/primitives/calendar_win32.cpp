// Calendar platform layer on Windows: the C runtime's 64-bit secure calls.
// They take instants from 1970 to the end of the year 3000 only, so an
// instant outside a safe window is moved by whole 400-year cycles (146097
// days: dates and weekdays repeat exactly) into it, broken down there, and
// its year moved back. Zone rules of the moved year apply, which for dates
// that far off are the rules the system projects anyway.
#include <time.h>

#include <cstdint>
#include <ctime>
#include <limits>

#include "primitives/calendar.h"

namespace velt {
namespace {

constexpr int64_t kCycleSeconds = int64_t{146097} * 86400;  // 400 years
constexpr int64_t kWindowStart = 946684800;                 // 2000-01-01 00:00 UTC
// The calls stop at 3000-12-31 23:59:59 UTC; keep a day clear of either end
// so that no zone pushes a local reading outside.
constexpr int64_t kDirectFirst = 86400;
constexpr int64_t kDirectLast = int64_t{32535215999} - 86400;

// Moves t into the range the calls take; cycles counts the 400-year cycles
// taken off.
int64_t intoRange(int64_t t, int64_t* cycles) {
  *cycles = 0;
  if (t >= kDirectFirst && t <= kDirectLast) return t;
  int64_t shift = (t - kWindowStart) / kCycleSeconds;
  if (t - kWindowStart < 0 && (t - kWindowStart) % kCycleSeconds != 0) --shift;
  *cycles = shift;
  return t - shift * kCycleSeconds;
}

bool breakDown(int64_t t, std::tm* out, bool local) {
  int64_t cycles = 0;
  const __time64_t value = static_cast<__time64_t>(intoRange(t, &cycles));
  std::tm result{};
  const errno_t failed = local ? _localtime64_s(&result, &value) : _gmtime64_s(&result, &value);
  if (failed) return false;
  const int64_t year = result.tm_year + cycles * 400;
  if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max())
    return false;
  result.tm_year = static_cast<int>(year);
  *out = result;
  return true;
}

}  // namespace

int64_t currentInstant() { return static_cast<int64_t>(_time64(nullptr)); }

bool localFields(int64_t t, std::tm* out) { return breakDown(t, out, true); }

bool utcFields(int64_t t, std::tm* out) { return breakDown(t, out, false); }

bool localDate(int64_t t, int64_t* year, int32_t* month, int32_t* day) {
  std::tm fields{};
  if (!localFields(t, &fields)) return false;
  *year = fields.tm_year + int64_t{1900};
  *month = fields.tm_mon + 1;
  *day = fields.tm_mday;
  return true;
}

}  // namespace velt
