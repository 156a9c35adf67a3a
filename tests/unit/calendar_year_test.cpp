// The bounds of the local year at an instant, from the calendar alone, hold
// the year the C library gives in every zone around the turn of every year
// from 1970 to 2100, the edges of the four days around each turn included;
// and the two-digit years of UTCTime come out as the exact current local
// year places them, whatever day of the year it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "primitives/asn1_time.h"
#include "primitives/calendar.h"
#include "support/time_zone.h"

namespace velt {
namespace {

using test::ScopedTimeZone;
using test::setTimeZoneVariable;

constexpr int64_t kDay = 86400;

bool platformYear(int64_t t, int64_t* year) {
  std::tm local{};
#ifdef _WIN32
  // The 64-bit call: time_t has 32 bits in the 32-bit build.
  const __time64_t value = static_cast<__time64_t>(t);
  if (_localtime64_s(&local, &value) != 0) return false;
#else
  const std::time_t value = static_cast<std::time_t>(t);
  if (!localtime_r(&value, &local)) return false;
#endif
  *year = local.tm_year + int64_t{1900};
  return true;
}

// Instants around the turn into year: the hours of the five days either
// side, at a stride that meets every quarter hour of the day, and the
// seconds around the two edges where the bounds change.
std::vector<int64_t> aroundTheTurnInto(int64_t year) {
  const int64_t turn = instantFromFields(year, 1, 1, 0, 0, 0);
  std::vector<int64_t> out;
  for (int64_t t = turn - 5 * kDay; t < turn + 5 * kDay; t += 3600 + 900 + 7) out.push_back(t);
  for (const int64_t edge : {turn - 2 * kDay, turn + 2 * kDay, turn})
    for (int64_t d = -2; d <= 2; ++d) out.push_back(edge + d);
  return out;
}

struct YearZone {
  const char* name;
  const char* tz;
};

class LocalYearBoundsTest : public ::testing::TestWithParam<YearZone> {};

TEST_P(LocalYearBoundsTest, HoldTheZonesYearAroundEveryTurnOfAYear) {
  ScopedTimeZone scoped(GetParam().tz);
#ifdef _WIN32
  const int64_t lastYear = 2099;  // what the Windows runtime breaks down
#else
  const int64_t lastYear = 2100;
#endif
  int bad = 0;
  int near = 0;
  for (int64_t year = 1971; year <= lastYear; ++year) {
    const int64_t turn = instantFromFields(year, 1, 1, 0, 0, 0);
    for (const int64_t t : aroundTheTurnInto(year)) {
      const LocalYearBounds bounds = localYearBounds(t);
      const int32_t low = bounds.low;
      const int32_t high = bounds.high;
      int64_t theirs = 0;
      ASSERT_TRUE(platformYear(t, &theirs)) << t;
      const bool nearTheTurn = t >= turn - 2 * kDay && t < turn + 2 * kDay;
      near += nearTheTurn ? 1 : 0;
      // Near the turn the bounds are the two years; elsewhere they are one.
      const bool shape = nearTheTurn ? (low == year - 1 && high == year)
                                     : (low == high && low == yearOfInstant(t));
      if (shape && low <= theirs && theirs <= high) continue;
      if (++bad <= 5)
        ADD_FAILURE() << "instant " << t << ": bounds " << low << " to " << high
                      << " where the platform's year is " << theirs;
    }
  }
  EXPECT_EQ(bad, 0);
  EXPECT_GT(near, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalYearBoundsTest,
    ::testing::Values(
#ifndef _WIN32
        YearZone{"Shanghai", "Asia/Shanghai"}, YearZone{"Moscow", "Europe/Moscow"},
        YearZone{"NewYork", "America/New_York"}, YearZone{"LordHowe", "Australia/Lord_Howe"},
        // Samoa moved across the date line at the end of 2011, skipping 30
        // December; Kiritimati did so at the end of 1994, to UTC+14.
        YearZone{"Apia", "Pacific/Apia"}, YearZone{"Kiritimati", "Pacific/Kiritimati"},
        YearZone{"BakerIsland", "Etc/GMT+12"},
#endif
        YearZone{"Utc", "UTC0"}, YearZone{"Plus14", "<+14>-14"}, YearZone{"Minus12", "<-12>12"},
        YearZone{"DaylightAtNewYear", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"}),
    [](const ::testing::TestParamInfo<YearZone>& info) { return std::string(info.param.name); });

// The current local year itself: the bounds where they agree, the platform
// where they do not.
TEST(LocalYearBoundsTest, CurrentYearIsThePlatformsInEveryZone) {
  ScopedTimeZone scoped;
  for (const char* tz : {"UTC0", "<+14>-14", "<-12>12", "CST-8", "EST5EDT,M3.2.0,M11.1.0"}) {
    SCOPED_TRACE(tz);
    setTimeZoneVariable(tz);
    int64_t theirs = 0;
    ASSERT_TRUE(platformYear(static_cast<int64_t>(std::time(nullptr)), &theirs));
    const LocalYearBounds bounds = currentLocalYearBounds();
    EXPECT_LE(bounds.low, theirs);
    EXPECT_GE(bounds.high, theirs);
    EXPECT_EQ(currentLocalYear(1), theirs);
  }
}

// Every two-digit year, read in zones on either side of the date line: the
// year is the one the platform's current local year places it in, also near
// the turn of a year, when the bounds of the current year differ.
TEST(LocalYearBoundsTest, TwoDigitYearsFollowTheCurrentLocalYear) {
  ScopedTimeZone scoped;
  for (const char* tz : {"UTC0", "<+14>-14", "<-12>12"}) {
    SCOPED_TRACE(tz);
    setTimeZoneVariable(tz);
    int64_t current = 0;
    ASSERT_TRUE(platformYear(static_cast<int64_t>(std::time(nullptr)), &current));
    for (int yy = 0; yy < 100; ++yy) {
      char text[16];
      std::snprintf(text, sizeof text, "%02d0101000000Z", yy);
      Asn1UtcTime value;
      value.setContents(reinterpret_cast<const uint8_t*>(text), 13);
      int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
      ASSERT_TRUE(value.parse(true, &y, &mo, &d, &h, &mi, &s, &ms)) << text;
      const int64_t expected = 1900 + yy < current - 50 ? 2000 + yy : 1900 + yy;
      EXPECT_EQ(y, expected) << text;
    }
  }
}

}  // namespace
}  // namespace velt
