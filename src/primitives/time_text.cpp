/*
 * Reads a time text left to right with one index: fixed-width digits, then seconds, fraction and
 * zone, which must end exactly at the text's end. Calendar ranges are checked only after that,
 * once the year has its century. *out is written only on success, so a failed call leaves it
 * untouched.
 */
#include "primitives/time_text.h"

#include "primitives/calendar.h"

namespace velt {
namespace {

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Returns -1 at the first non-digit, a value no run of digits can give, so callers test for a
// negative result.
int64_t digitsAt(const uint8_t* p, size_t count) {
  int64_t v = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!isDigit(p[i])) return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

bool isLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// month indexes the table, so it must be 1 to 12; readTimeText tests that earlier in the same
// condition.
int64_t daysInMonth(int64_t year, int64_t month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool readTimeText(const uint8_t* text, size_t n, bool generalized, TimeTextReading* out) {
  const size_t yearDigits = generalized ? 4 : 2;
  // Covers year through minute (12 or 10 octets), so the fixed reads below need no bounds checks.
  if (n < yearDigits + 8) return false;
  int64_t year = digitsAt(text, yearDigits);
  const uint8_t* p = text + yearDigits;
  const int64_t month = digitsAt(p, 2), day = digitsAt(p + 2, 2);
  const int64_t hour = digitsAt(p + 4, 2), minute = digitsAt(p + 6, 2);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0) return false;
  size_t i = yearDigits + 8;
  int64_t second = 0;
  if (i + 2 <= n && isDigit(text[i])) {
    second = digitsAt(text + i, 2);
    if (second < 0) return false;
    i += 2;
  } else if (generalized) {
    return false;  // GeneralizedTime always has its seconds
  }
  size_t fractionStart = 0, fractionLength = 0;
  if (generalized && i < n && (text[i] == '.' || text[i] == ',')) {
    // The fraction is reported by position only and does not change unixSeconds.
    fractionStart = ++i;
    while (i < n && isDigit(text[i])) ++i;
    fractionLength = i - fractionStart;
    if (fractionLength == 0) return false;
  }
  int64_t offset = 0;
  if (i < n && text[i] == 'Z') {
    ++i;
  } else if (i + 5 <= n && (text[i] == '+' || text[i] == '-')) {
    const int64_t oh = digitsAt(text + i + 1, 2), om = digitsAt(text + i + 3, 2);
    if (oh < 0 || om < 0 || oh > 23 || om > 59) return false;
    offset = (oh * 3600 + om * 60) * (text[i] == '-' ? -1 : 1);
    i += 5;
  } else {
    return false;
  }
  if (i != n) return false;
  if (!generalized) year += year >= 50 ? 1900 : 2000;  // RFC 5280, section 4.1.2.5.1
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59)
    return false;
  // Local time ahead of UTC has a positive offset: 12:00 with +0130 loses 5400 seconds and gives
  // 10:30 UTC.
  out->unixSeconds = instantFromFields(year, month, day, hour, minute, second) - offset;
  out->fractionStart = fractionStart;
  out->fractionLength = fractionLength;
  return true;
}

}  // namespace velt
