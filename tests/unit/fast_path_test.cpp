// The short cuts of the decoding and summary paths against the general
// paths they stand in for: time fields read directly when they are digits
// and through sscanf otherwise, the current year from calendar arithmetic
// away from the turn of a year, and the calendar's year of an instant.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "primitives/asn1_time.h"
#include "primitives/calendar.h"

namespace velt {
namespace {

void setZone(const char* tz) {
#ifdef _WIN32
  _putenv_s("TZ", tz ? tz : "");
  _tzset();
#else
  if (tz)
    setenv("TZ", tz, 1);
  else
    unsetenv("TZ");
  tzset();
#endif
}

// Runs a test in the zones it sets and restores the process zone after it.
class ZoneRestoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadZone_ = tz != nullptr;
    if (tz) savedZone_ = tz;
  }
  void TearDown() override { setZone(hadZone_ ? savedZone_.c_str() : nullptr); }

 private:
  bool hadZone_ = false;
  std::string savedZone_;
};

int localYearNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local.tm_year + 1900;
}

std::string fields(int year, int month, int day, int hour, int minute, int second) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d", year, month, day, hour, minute, second);
  return buf;
}

// What a time value's parse gives with keepUtc for a text ending in Z.
template <typename T>
std::string parsedUtc(const char* text) {
  T value;
  value.setContents(reinterpret_cast<const uint8_t*>(text),
                    static_cast<int32_t>(std::strlen(text)));
  int32_t y = -1, mo = -1, d = -1, h = -1, mi = -1, s = -1, ms = 0;
  if (!value.parse(true, &y, &mo, &d, &h, &mi, &s, &ms)) return "rejected";
  return fields(y, mo, d, h, mi, s);
}

// The general reading of a UTCTime's fields: sscanf over the text up to its
// zone, the two-digit year placed in the century window.
std::string sscanfUtc(const char* text) {
  const size_t end = text[10] == 'Z' ? 11 : 13;
  const std::string t(text, end);
  int yy = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  std::sscanf(t.c_str(), "%2d%2d%2d%2d%2d", &yy, &mo, &d, &h, &mi);
  if (end == 13) std::sscanf(t.c_str() + 10, "%2d", &s);
  const int current = localYearNow();
  int year = 1900 + yy;
  if (year < current - 50) year += (current - 50 - year + 99) / 100 * 100;
  return fields(year, mo, d, h, mi, s);
}

std::string sscanfGeneralized(const char* text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  std::sscanf(text, "%4d%2d%2d%2d%2d%2d", &y, &mo, &d, &h, &mi, &s);
  return fields(y, mo, d, h, mi, s);
}

TEST_F(ZoneRestoringTest, TimeFieldsWithOtherCharactersReadAsSscanfReadsThem) {
  setZone("UTC0");
  const char* utcTimes[] = {
      "991231235959Z", "0501020304Z",   "99 231235959Z", "9+1231235959Z", "-91231235959Z",
      "99123123595 Z", "9912312359+9Z", "991231235959Z", "1a1231235959Z", "  1231235959Z",
  };
  for (const char* text : utcTimes) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parsedUtc<Asn1UtcTime>(text), sscanfUtc(text));
  }
  const char* generalizedTimes[] = {
      "20051231235959Z", "2005 231235959Z", "+0051231235959Z", "200512312359 9Z",
      "2005123123-959Z", "20051231x35959Z", "19991231235959.5Z",
  };
  for (const char* text : generalizedTimes) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parsedUtc<Asn1GeneralizedTime>(text), sscanfGeneralized(text));
  }
}

// The general reading of a written offset: sscanf over its four characters.
int32_t sscanfOffset(const char* text) {
  const size_t n = std::strlen(text);
  const char four[5] = {text[n - 4], text[n - 3], text[n - 2], text[n - 1], '\0'};
  int oh = 0, om = 0;
  std::sscanf(four, "%2d%2d", &oh, &om);
  const int32_t seconds = oh * 3600 + om * 60;
  return text[n - 5] == '-' ? -seconds : seconds;
}

TEST_F(ZoneRestoringTest, OffsetsWithOtherCharactersReadAsSscanfReadsThem) {
  setZone("UTC0");
  const char* texts[] = {
      "0501020304+0830", "0501020304-0115", "0501020304+ 830",
      "0501020304+08x0", "0501020304+x830", "050102030405-1 20",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Asn1UtcTime value;
    value.setContents(reinterpret_cast<const uint8_t*>(text),
                      static_cast<int32_t>(std::strlen(text)));
    int32_t y, mo, d, h, mi, s, ms = 0;
    ASSERT_TRUE(value.parse(true, &y, &mo, &d, &h, &mi, &s, &ms));
    EXPECT_EQ(value.parsedOffset(), sscanfOffset(text));
  }
  EXPECT_EQ(sscanfOffset("0501020304+0830"), 8 * 3600 + 30 * 60);
}

TEST(CalendarTest, YearOfInstantMatchesTheCalendar) {
  // Around the turn of every year from 1600 to 2400, and through the years
  // between at an odd stride.
  for (int64_t year = 1600; year <= 2400; ++year) {
    SCOPED_TRACE(year);
    const int64_t start = instantFromFields(year, 1, 1, 0, 0, 0);
    EXPECT_EQ(yearOfInstant(start), year);
    EXPECT_EQ(yearOfInstant(start - 1), year - 1);
    EXPECT_EQ(yearOfInstant(start + 86399), year);
  }
  for (int64_t t = -12219292800; t < 32503680000; t += 7777777) {
    const std::time_t value = static_cast<std::time_t>(t);
    std::tm utc{};
#ifdef _WIN32
    if (gmtime_s(&utc, &value) != 0) continue;
#else
    ASSERT_NE(gmtime_r(&value, &utc), nullptr);
#endif
    ASSERT_EQ(yearOfInstant(t), utc.tm_year + int64_t{1900}) << t;
  }
}

TEST_F(ZoneRestoringTest, CurrentLocalYearIsTheZonesYear) {
  for (const char* tz : {"UTC0", "CST-8", "EST5EDT,M3.2.0,M11.1.0", "<+14>-14", "<-12>12"}) {
    SCOPED_TRACE(tz);
    setZone(tz);
    EXPECT_EQ(currentLocalYear(1), localYearNow());
  }
}

}  // namespace
}  // namespace velt
