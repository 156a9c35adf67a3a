#include "primitives/calendar.h"

#include <cstdint>

#include "runtime/fast_tls.h"

namespace velt {
namespace {

// No zone is as much as two days from UTC: further than that from the turn
// of a UTC year, the local year is the UTC year whatever the zone.
constexpr int64_t kBeyondAnyOffset = 2 * 86400;

}  // namespace

int64_t yearOfInstant(int64_t t) { return civilFromDays(calendar_detail::floorDiv<86400>(t)).year; }

bool fieldsFromInstant(int64_t t, std::tm* out) {
  const int64_t days = calendar_detail::floorDiv<86400>(t);
  const int64_t second = t - days * 86400;
  const CivilDate date = civilFromDays(days);
  const int64_t tmYear = date.year - 1900;
  if (tmYear < INT32_MIN || tmYear > INT32_MAX) return false;
  out->tm_sec = static_cast<int>(second % 60);
  out->tm_min = static_cast<int>(second / 60 % 60);
  out->tm_hour = static_cast<int>(second / 3600);
  out->tm_mday = static_cast<int>(date.day);
  out->tm_mon = static_cast<int>(date.month - 1);
  out->tm_year = static_cast<int>(tmYear);
  // 1970-01-01 was a Thursday.
  out->tm_wday = static_cast<int>(days + 4 - calendar_detail::floorDiv<7>(days + 4) * 7);
  out->tm_yday = static_cast<int>(date.dayOfYear);
  out->tm_isdst = 0;
  return true;
}

bool dateFromInstant(int64_t t, int64_t* year, int32_t* month, int32_t* day) {
  const CivilDate date = civilFromDays(calendar_detail::floorDiv<86400>(t));
  const int64_t tmYear = date.year - 1900;
  if (tmYear < INT32_MIN || tmYear > INT32_MAX) return false;
  *year = date.year;
  *month = static_cast<int32_t>(date.month);
  *day = static_cast<int32_t>(date.day);
  return true;
}

int64_t instantFromFields(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                          int64_t second) {
  int64_t y = year;
  int64_t m = month;
  if (month < 1 || month > 12) {  // carried into the years around
    const int64_t monthIndex = month - 1;
    y = year + calendar_detail::floorDiv<12>(monthIndex);
    m = monthIndex - calendar_detail::floorDiv<12>(monthIndex) * 12 + 1;
  }
  const int64_t days = daysFromCivil(y, m, 1) + (day - 1);
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

bool localOffsetAt(int64_t t, int64_t* offset) {
  std::tm local{};
  if (!localFields(t, &local)) return false;
  *offset = instantFromFields(local.tm_year + int64_t{1900}, local.tm_mon + int64_t{1},
                              local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec) -
            t;
  return true;
}

bool localOffsetForLocalTime(int64_t localAsUtc, int64_t* offset) {
  // No zone is more than a day from UTC, so the offsets in force a day
  // either side of the reading are the one before and the one after any
  // change that could touch it. An offset fits when the instant it gives
  // reads back with that same offset.
  int64_t before = 0;
  int64_t after = 0;
  if (!localOffsetAt(localAsUtc - 86400, &before) || !localOffsetAt(localAsUtc + 86400, &after))
    return false;
  int64_t check = 0;
  const bool beforeFits = localOffsetAt(localAsUtc - before, &check) && check == before;
  const bool afterFits = localOffsetAt(localAsUtc - after, &check) && check == after;
  *offset = (!beforeFits && afterFits) ? after : before;
  return true;
}

namespace {

// A span of instants over which the local year has the same bounds: the
// middle of a year, where the local year is the UTC year whatever the zone,
// or the four days around its turn, where it is one of the UTC years either
// side. Every instant is in one of them.
struct YearBoundsSpan {
  int64_t from = 0;
  int64_t to = 0;  // exclusive; empty until first found
  LocalYearBounds bounds{0, 0};
};

YearBoundsSpan yearBoundsSpanAt(int64_t now) {
  const int64_t year = yearOfInstant(now);
  const int64_t start = instantFromFields(year, 1, 1, 0, 0, 0);
  const int64_t next = instantFromFields(year + 1, 1, 1, 0, 0, 0);
  YearBoundsSpan span;
  int64_t low = year;
  int64_t high = year;
  if (now < start + kBeyondAnyOffset) {
    span.from = start - kBeyondAnyOffset;
    span.to = start + kBeyondAnyOffset;
    low = year - 1;
  } else if (now >= next - kBeyondAnyOffset) {
    span.from = next - kBeyondAnyOffset;
    span.to = next + kBeyondAnyOffset;
    high = year + 1;
  } else {
    span.from = start + kBeyondAnyOffset;
    span.to = next - kBeyondAnyOffset;
  }
  span.bounds = LocalYearBounds{static_cast<int32_t>(low), static_cast<int32_t>(high)};
  return span;
}

}  // namespace

LocalYearBounds localYearBounds(int64_t now) { return yearBoundsSpanAt(now).bounds; }

LocalYearBounds currentLocalYearBounds() {
  thread_local YearBoundsSpan span VELT_FAST_TLS;
  const int64_t now = currentInstant();
  if (now < span.from || now >= span.to) span = yearBoundsSpanAt(now);
  return span.bounds;
}

int32_t currentLocalYear(int32_t fallback) {
  const LocalYearBounds bounds = currentLocalYearBounds();
  if (bounds.low == bounds.high) return bounds.low;
  int64_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  if (!localDate(currentInstant(), &year, &month, &day)) return fallback;
  return static_cast<int32_t>(year);
}

}  // namespace velt
