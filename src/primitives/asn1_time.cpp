#include "primitives/asn1_time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "primitives/calendar.h"
#include "primitives/time_text.h"
#include "runtime/decode_profile.h"

namespace velt {
namespace {

// The century window's year when the calendar gives no current year.
constexpr int32_t kFallbackYear = 2050;

// "%d年%02d月%02d日%02d时%02d分%02d秒" in the GB code page: 年 C4 EA, 月 D4 C2,
// 日 C8 D5, 时 CA B1, 分 B7 D6, 秒 C3 EB.
constexpr char kDateFormat[] =
    "%d\xC4\xEA%02d\xD4\xC2%02d\xC8\xD5%02d\xCA\xB1%02d\xB7\xD6%02d\xC3\xEB";

// Two-digit years lie within 50 years either side of the current year.
int32_t inCenturyWindow(int32_t yy, int32_t current) {
  const int32_t year = 1900 + yy;
  return year < current - 50 ? year + (current - 50 - year + 99) / 100 * 100 : year;
}

// The current local year is asked of the platform only when its bounds
// disagree on the century, which near the turn of a year is so for one
// two-digit year in a hundred.
int32_t yearOfTwoDigits(int32_t yy) {
  const LocalYearBounds bounds = currentLocalYearBounds();
  const int32_t year = inCenturyWindow(yy, bounds.low);
  if (bounds.high == bounds.low || inCenturyWindow(yy, bounds.high) == year) return year;
  return inCenturyWindow(yy, currentLocalYear(kFallbackYear));
}

// The first count content octets as a zero-terminated text, so that the
// digit scans stop at the end of the contents.
std::string terminatedText(const uint8_t* octets, int32_t count) {
  return std::string(reinterpret_cast<const char*>(octets), static_cast<size_t>(count));
}

// Whether the n characters at p are all decimal digits. Fields made of
// digits only are read directly; anything else goes through sscanf, whose
// reading of signs, blanks and short numbers the fields keep.
bool allDigits(const char* p, int n) {
  // Eight at a time: a digit minus '0' stays below 0x80 and so does a digit
  // plus 0x46; any other octet sets a high bit in one of the two (a borrow
  // or carry between octets starts only at an octet that already has).
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, p + i, 8);
    if (((w - 0x3030303030303030u) | (w + 0x4646464646464646u)) & 0x8080808080808080u)
      return false;
  }
  for (; i < n; ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  return true;
}

int twoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// The offset written as four digits hhmm, preceded by its sign character; an
// unreadable number counts as 0.
int32_t readOffset(const char* sign, const char* digits) {
  char four[5] = {digits[0], digits[1], digits[2], digits[3], '\0'};
  int oh = 0;
  int om = 0;
  if (allDigits(four, 4)) {
    oh = twoDigits(four);
    om = twoDigits(four + 2);
  } else {
    std::sscanf(four, "%2d%2d", &oh, &om);  // what is not read stays 0
  }
  const int32_t seconds = oh * 3600 + om * 60;
  return *sign == '-' ? -seconds : seconds;
}

struct Fields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The instant of the text's fields (read as UTC) less the written offset,
// broken down in UTC (toUtc) or in the local zone in force at that instant.
bool convert(const Fields& in, int32_t offset, bool toUtc, Fields* out) {
  const int64_t t =
      instantFromFields(in.year, in.month, in.day, in.hour, in.minute, in.second) - offset;
  std::tm broken{};
  if (!(toUtc ? utcFields(t, &broken) : localFields(t, &broken))) return false;
  const int64_t year = broken.tm_year + int64_t{1900};
  if (year > INT32_MAX) return false;
  out->year = static_cast<int>(year);
  out->month = broken.tm_mon + 1;
  out->day = broken.tm_mday;
  out->hour = broken.tm_hour;
  out->minute = broken.tm_min;
  out->second = broken.tm_sec;
  return true;
}

void store(const Fields& f, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
           int32_t* minute, int32_t* second) {
  *year = f.year;
  *month = f.month;
  *day = f.day;
  *hour = f.hour;
  *minute = f.minute;
  *second = f.second;
}

// Appends "Z", or the local offset in force at the fields read as local time
// ("+0800", "-0330"); 0 when the calendar gives none.
void appendZone(std::string& text, bool utc, int32_t year, int32_t month, int32_t day,
                int32_t hour, int32_t minute, int32_t second) {
  if (utc) {
    text += 'Z';
    return;
  }
  int64_t z = 0;
  if (!localOffsetForLocalTime(instantFromFields(year, month, day, hour, minute, second), &z))
    z = 0;
  const int64_t magnitude = z < 0 ? -z : z;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%02d%02d", z < 0 ? '-' : '+',
                static_cast<int>(magnitude / 3600), static_cast<int>(magnitude % 3600 / 60));
  text += buf;
}

}  // namespace

Asn1Time::Asn1Time() { setContentLength(0); }

const char* Asn1Time::render(ByteString& text, int /*indent*/) {
  std::tm tm{};
  // A time that does not convert has no date to show.
  if (!toTm(&tm, false)) return text.c_str();
  char buf[256];
  std::snprintf(buf, sizeof buf, kDateFormat, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  text.append(buf);
  return text.c_str();
}

bool Asn1Time::toTm(std::tm* tm, bool keepUtc) {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
  if (!parse(keepUtc, &year, &month, &day, &hour, &minute, &second, &millis)) return false;
  std::tm out{};
  out.tm_sec = second;
  out.tm_min = minute;
  out.tm_hour = hour;
  out.tm_mday = day;
  out.tm_mon = month - 1;
  out.tm_year = year - 1900;
  out.tm_wday = 0;
  out.tm_yday = 0;
  out.tm_isdst = 0;
  *tm = out;
  return true;
}

void Asn1Time::zone() {
  if (zoneKnown_) return;
  int64_t offset = 0;
  if (localOffsetAt(currentInstant(), &offset)) zoneOffset_ = static_cast<int32_t>(offset);
  zoneKnown_ = 1;
}

Asn1UtcTime::Asn1UtcTime() { setTagNumber(kTagUtcTime); }

int32_t Asn1UtcTime::checkContents(const DecodeContext& dc) {
  TimeTextReading reading;
  if (dc.fullProfile() &&
      !readTimeText(readCursor_, static_cast<size_t>(tag_.length), false, &reading))
    return kMalformed;
  return 0;
}

namespace {

// The fields of a UTCTime text of length octets at s, read as parse reads
// them: whether it ends in Z, and otherwise its written offset. False when
// the text has no recognised zone form.
bool readUtcTimeText(const uint8_t* s, int32_t length, Fields* f, bool* zulu, int32_t* offset) {
  // The zone form gives the end of the meaningful text; octets after it are
  // ignored.
  int32_t end = 0;
  if (length < 11) return false;
  if (s[10] == 'Z') {
    end = 11;  // YYMMDDhhmmZ
  } else if (length < 13) {
    return false;
  } else if (s[12] == 'Z') {
    end = 13;  // YYMMDDhhmmssZ
  } else if (length < 15) {
    return false;
  } else if (s[10] == '+' || s[10] == '-') {
    end = 15;  // YYMMDDhhmm+hhmm
  } else if (length < 17) {
    return false;
  } else if (s[12] == '+' || s[12] == '-') {
    end = 17;  // YYMMDDhhmmss+hhmm
  } else {
    return false;
  }
  const char* text = reinterpret_cast<const char*>(s);

  int yy = 0;
  if (allDigits(text, 10)) {
    yy = twoDigits(text);
    f->month = twoDigits(text + 2);
    f->day = twoDigits(text + 4);
    f->hour = twoDigits(text + 6);
    f->minute = twoDigits(text + 8);
  } else {
    const std::string terminated = terminatedText(s, end);
    std::sscanf(terminated.c_str(), "%2d%2d%2d%2d%2d", &yy, &f->month, &f->day, &f->hour,
                &f->minute);
  }
  f->year = yearOfTwoDigits(yy);
  if (end == 13 || end == 17) {
    if (allDigits(text + 10, 2)) {
      f->second = twoDigits(text + 10);
    } else {
      const std::string terminated = terminatedText(s, end);
      std::sscanf(terminated.c_str() + 10, "%2d", &f->second);
    }
  }
  *zulu = end == 11 || end == 13;
  if (!*zulu) *offset = readOffset(text + end - 5, text + end - 4);
  return true;
}

// The fields of a GeneralizedTime text, as readUtcTimeText; the fraction is
// kept in *millis when there is one. The text is read within its length:
// only an unusual field read through sscanf is copied to be terminated.
bool readGeneralizedTimeText(const uint8_t* octets, int32_t length, Fields* f, int32_t* millis,
                             bool* zulu, int32_t* offset) {
  if (length < 15) return false;
  const char* s = reinterpret_cast<const char*>(octets);
  if (allDigits(s, 14)) {
    f->year = twoDigits(s) * 100 + twoDigits(s + 2);
    f->month = twoDigits(s + 4);
    f->day = twoDigits(s + 6);
    f->hour = twoDigits(s + 8);
    f->minute = twoDigits(s + 10);
    f->second = twoDigits(s + 12);
  } else {
    const std::string terminated = terminatedText(octets, length);
    std::sscanf(terminated.c_str(), "%4d%2d%2d%2d%2d%2d", &f->year, &f->month, &f->day,
                &f->hour, &f->minute, &f->second);
  }
  // The fraction, truncated to milliseconds. The digits are read as decimal
  // digits: a single-precision scan would turn .251 into 250.
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (length > 15 && s[14] == '.' && isDigit(s[15])) {
    int32_t value = 0;
    int scale = 100;
    for (const char* p = s + 15; p < s + length && isDigit(*p); ++p) {
      value += (*p - '0') * scale;
      scale /= 10;
    }
    *millis = value;
  }
  *zulu = s[length - 1] == 'Z';
  if (!*zulu) *offset = readOffset(s + length - 5, s + length - 4);
  return true;
}

// What parse gives for the fields read: a Z text kept as written for
// keepUtc, any other converted to UTC (keepUtc) or local time.
bool finishParse(const Fields& f, bool zulu, int32_t offset, bool keepUtc, Fields* out) {
  if (zulu && keepUtc) {
    *out = f;
    return true;
  }
  return convert(f, zulu ? 0 : offset, keepUtc && !zulu, out);
}

}  // namespace

bool Asn1UtcTime::parse(bool keepUtc, int32_t* year, int32_t* month, int32_t* day,
                        int32_t* hour, int32_t* minute, int32_t* second, int32_t* /*millis*/) {
  Fields f;
  bool zulu = false;
  if (!readUtcTimeText(contents(), contentLength(), &f, &zulu, &parsedOffset_)) return false;
  Fields result;
  if (!finishParse(f, zulu, parsedOffset_, keepUtc, &result)) return false;
  store(result, year, month, day, hour, minute, second);
  return true;
}

void Asn1UtcTime::format(bool utc, int32_t year, int32_t month, int32_t day, int32_t hour,
                         int32_t minute, int32_t second, int32_t /*millis*/) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d%02d", static_cast<int>(year % 100),
                static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                static_cast<int>(minute));
  std::string text = buf;
  if (second != 0) {
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(second));
    text += buf;
  }
  appendZone(text, utc, year, month, day, hour, minute, second);
  setContents(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
}

Asn1GeneralizedTime::Asn1GeneralizedTime() { setTagNumber(kTagGeneralizedTime); }

int32_t Asn1GeneralizedTime::checkContents(const DecodeContext& dc) {
  TimeTextReading reading;
  if (dc.fullProfile() &&
      !readTimeText(readCursor_, static_cast<size_t>(tag_.length), true, &reading))
    return kMalformed;
  return 0;
}

bool Asn1GeneralizedTime::parse(bool keepUtc, int32_t* year, int32_t* month, int32_t* day,
                                int32_t* hour, int32_t* minute, int32_t* second,
                                int32_t* millis) {
  Fields f;
  bool zulu = false;
  if (!readGeneralizedTimeText(contents(), contentLength(), &f, millis, &zulu, &parsedOffset_))
    return false;
  Fields result;
  if (!finishParse(f, zulu, parsedOffset_, keepUtc, &result)) return false;
  store(result, year, month, day, hour, minute, second);
  return true;
}

bool Asn1Time::localDateOfContents(uint8_t identifier, const uint8_t* octets, int32_t length,
                                   int32_t* year, int32_t* month, int32_t* day) {
  Fields f;
  bool zulu = false;
  int32_t offset = 0;
  int32_t millis = 0;
  const bool read = identifier == kTagUtcTime
                        ? readUtcTimeText(octets, length, &f, &zulu, &offset)
                        : readGeneralizedTimeText(octets, length, &f, &millis, &zulu, &offset);
  if (!read) return false;
  // convert's local road, the date alone: the time of day is never made.
  const int64_t t = instantFromFields(f.year, f.month, f.day, f.hour, f.minute, f.second) -
                    (zulu ? 0 : offset);
  int64_t localYear = 0;
  if (!localDate(t, &localYear, month, day) || localYear > INT32_MAX) return false;
  *year = static_cast<int32_t>(localYear);
  return true;
}

void Asn1GeneralizedTime::format(bool utc, int32_t year, int32_t month, int32_t day,
                                 int32_t hour, int32_t minute, int32_t second, int32_t millis) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", static_cast<int>(year),
                static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                static_cast<int>(minute), static_cast<int>(second));
  std::string text = buf;
  if (millis != 0) {
    std::snprintf(buf, sizeof buf, ".%03d", static_cast<int>(millis));
    text += buf;
  }
  appendZone(text, utc, year, month, day, hour, minute, second);
  setContents(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
}

}  // namespace velt
