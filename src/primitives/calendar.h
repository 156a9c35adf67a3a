// The calendar: exact 64-bit instants (seconds since 1970-01-01 00:00 UTC)
// and their broken-down forms. The platform supplies only the current time
// and the breaking down of an instant into local and UTC fields
// (calendar_posix.cpp, calendar_win32.cpp); the arithmetic on fields is
// portable and lives in calendar.cpp.
#pragma once

#include <cstdint>
#include <ctime>

namespace velt {

// Platform layer.
int64_t currentInstant();
// Breaks t down in the process's time zone / in UTC; false when the platform
// cannot (out is then unchanged).
[[nodiscard]] bool localFields(int64_t t, std::tm* out);
[[nodiscard]] bool utcFields(int64_t t, std::tm* out);
// The date alone of localFields(t): *year is tm_year + 1900, *month 1 to
// 12. Where the platform layer keeps the zone's offsets it skips the time
// of day, weekday and day of the year; false exactly when localFields is.
[[nodiscard]] bool localDate(int64_t t, int64_t* year, int32_t* month, int32_t* day);

// Portable arithmetic.
namespace calendar_detail {
// a / B rounded towards minus infinity, for a positive constant B: the
// compiler turns the division by a constant into a multiplication.
template <int64_t B>
constexpr int64_t floorDiv(int64_t a) {
  static_assert(B > 0, "a positive divisor");
  // Dates after the year 0 have a dividend that is not negative, which an
  // unsigned division (no sign to correct) takes.
  if (a >= 0) return static_cast<int64_t>(static_cast<uint64_t>(a) / static_cast<uint64_t>(B));
  const int64_t q = a / B;
  return (a % B != 0 && a < 0) ? q - 1 : q;
}
}  // namespace calendar_detail

// Days from 1970-01-01 to the given proleptic Gregorian date (month 1 to
// 12). Inline, so that layers outside the core's library (the linter's
// shared library, the tool) use it without linking the core.
// The well-known era computation: 400-year eras of 146097 days, years
// counted from March so that the leap day falls at the end.
constexpr int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = calendar_detail::floorDiv<400>(y);
  const int64_t yoe = y - era * 400;                                 // [0, 399]
  const int64_t mp = (month + 9) % 12;                               // March = 0
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;                  // [0, 365]
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;         // [0, 146096]
  return era * 146097 + doe - 719468;
}

// A day of the proleptic Gregorian calendar.
struct CivilDate {
  int64_t year;
  int64_t month;      // 1 to 12
  int64_t day;        // 1 to 31
  int64_t dayOfYear;  // 0 to 365, from 1 January
};

constexpr bool isLeapYear(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// The inverse of daysFromCivil.
constexpr CivilDate civilFromDays(int64_t days) {
  const int64_t z = days + 719468;
  const int64_t era = calendar_detail::floorDiv<146097>(z);
  // Within an era every quantity is small and not negative: computed in 32
  // unsigned bits, where a division by a constant is the cheapest.
  const auto doe = static_cast<uint32_t>(z - era * 146097);             // [0, 146096]
  const uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);         // [0, 365]
  const uint32_t mp = (5 * doy + 2) / 153;                              // March = 0
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : static_cast<int64_t>(mp) - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  // January and February end the year counted from March (306 days of
  // March to December before them); March follows them.
  const int64_t dayOfYear = mp >= 10 ? doy - 306 : doy + 59 + (isLeapYear(year) ? 1 : 0);
  return CivilDate{year, month, day, dayOfYear};
}

// The UTC year of instant t.
int64_t yearOfInstant(int64_t t);
// The fields of t on the proleptic Gregorian calendar without leap seconds
// (what the C library's UTC breaking down gives outside leap-second zones),
// weekday and day of the year included, tm_isdst 0; the other members of
// out are left as they are. False when the year does not fit tm_year.
[[nodiscard]] bool fieldsFromInstant(int64_t t, std::tm* out);
// The date alone of fieldsFromInstant (*year in full, *month 1 to 12), with
// the same failure.
[[nodiscard]] bool dateFromInstant(int64_t t, int64_t* year, int32_t* month, int32_t* day);
// The instant of the fields read as UTC. Out-of-range fields carry over as
// mktime normalises them: month 13 of 2005 is January 2006, day 0 is the
// last day of the month before, second 60 is the next minute.
int64_t instantFromFields(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                          int64_t second);
// Seconds to add to UTC to get the local time in force at instant t.
[[nodiscard]] bool localOffsetAt(int64_t t, int64_t* offset);
// The local offset in force at the local time whose fields, read as UTC,
// give localAsUtc. Where a local time occurs twice the earlier reading
// wins; a local time skipped by a change takes the offset before it.
[[nodiscard]] bool localOffsetForLocalTime(int64_t localAsUtc, int64_t* offset);
// The local year at instant now lies in [low, high], from the calendar
// alone: more than any zone's offset away from the turn of a UTC year both
// are the UTC year; near the turn they are the UTC years either side of it.
struct LocalYearBounds {
  int32_t low;
  int32_t high;
};
LocalYearBounds localYearBounds(int64_t now);
// localYearBounds of the current instant, kept per thread for the span of
// instants over which they hold, so that they cost no platform call on any
// day of the year.
LocalYearBounds currentLocalYearBounds();
// The current year in the local zone; fallback when the platform gives none.
// The platform is asked only where the bounds differ: a caller that needs
// the year for a choice the two bounds agree on need not call it.
int32_t currentLocalYear(int32_t fallback);

}  // namespace velt
