// Local dates from the per-thread spans agree with the C library's
// localtime_r field for field: over two centuries in zones with daylight
// saving, half-hour offsets, changes of standard offset and leap seconds, at
// every change of offset found and the seconds around it, in a scrambled
// order that makes the cache insert, cut back and start over, and after the
// zone setting changes in the running process.
#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "primitives/calendar.h"
#include "primitives/calendar_zone_cache.h"
#include "support/time_zone.h"

namespace velt {
namespace {

using test::ScopedTimeZone;
using test::setTimeZoneVariable;

constexpr int64_t kFrom = -2208988800;  // 1900-01-01 00:00 UTC
constexpr int64_t kTo = 4102444800;     // 2100-01-01 00:00 UTC
// A day and an hour and a bit: every hour of the day and every weekday
// comes round, and a sweep of two centuries takes about 70,000 instants.
constexpr int64_t kSweepStep = 86400 + 3600 + 7;

std::string describe(const std::tm& f) {
  char text[160];
  std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d wday %d yday %d dst %d off %ld %s",
                f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec,
                f.tm_wday, f.tm_yday, f.tm_isdst, f.tm_gmtoff, f.tm_zone ? f.tm_zone : "(null)");
  return text;
}

bool sameReading(const std::tm& a, const std::tm& b) {
  return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour &&
         a.tm_mday == b.tm_mday && a.tm_mon == b.tm_mon && a.tm_year == b.tm_year &&
         a.tm_wday == b.tm_wday && a.tm_yday == b.tm_yday && a.tm_isdst == b.tm_isdst &&
         a.tm_gmtoff == b.tm_gmtoff && a.tm_zone && b.tm_zone &&
         std::strcmp(a.tm_zone, b.tm_zone) == 0;
}

std::tm platform(int64_t t) {
  const time_t value = static_cast<time_t>(t);
  std::tm out{};
  EXPECT_NE(localtime_r(&value, &out), nullptr) << t;
  return out;
}

// Counts the instants whose reading differs, reporting the first few; the
// date alone (localDate) is compared too. The cache is asked first:
// whatever it does to the C library's state, the platform's answer
// afterwards is the one to match.
int mismatches(const std::vector<int64_t>& instants) {
  int bad = 0;
  for (int64_t t : instants) {
    std::tm mine{};
    const bool ok = localFields(t, &mine);
    int64_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    const bool dateOk = localDate(t, &year, &month, &day);
    const std::tm theirs = platform(t);
    const bool sameDate = dateOk && year == theirs.tm_year + int64_t{1900} &&
                          month == theirs.tm_mon + 1 && day == theirs.tm_mday;
    if (ok && sameReading(mine, theirs) && sameDate) continue;
    if (++bad <= 5)
      ADD_FAILURE() << "instant " << t << ": " << (ok ? describe(mine) : "no reading")
                    << ", date " << (dateOk ? std::to_string(year) + "-" + std::to_string(month) +
                                                  "-" + std::to_string(day)
                                            : std::string("none"))
                    << " where localtime_r gives " << describe(theirs);
  }
  return bad;
}

bool sameZone(const std::tm& a, const std::tm& b) {
  return a.tm_gmtoff == b.tm_gmtoff && a.tm_isdst == b.tm_isdst &&
         std::strcmp(a.tm_zone, b.tm_zone) == 0;
}

// The sweep's instants, and the two seconds either side of every change of
// reading between two of them (found from the platform by bisection).
std::vector<int64_t> sweepWithChanges(int* changes) {
  std::vector<int64_t> out;
  *changes = 0;
  std::tm before = platform(kFrom);
  for (int64_t t = kFrom; t < kTo; t += kSweepStep) {
    out.push_back(t);
    const std::tm now = platform(t);
    if (!sameZone(before, now)) {
      int64_t same = t - kSweepStep;
      int64_t other = t;
      while (other - same > 1) {
        const int64_t mid = same + (other - same) / 2;
        (sameZone(platform(mid), before) ? same : other) = mid;
      }
      for (int64_t d = -2; d <= 2; ++d) out.push_back(other + d);
      ++*changes;
    }
    before = now;
  }
  return out;
}

// The same instants in another order: stride through them by a step prime
// to their count, so that neighbours in time are far apart in the order.
std::vector<int64_t> scrambled(const std::vector<int64_t>& in) {
  std::vector<int64_t> out;
  const size_t n = in.size();
  size_t stride = 7919;
  while (n % stride == 0) ++stride;
  for (size_t i = 0, k = 0; i < n; ++i, k = (k + stride) % n) out.push_back(in[k]);
  return out;
}

bool zoneInstalled(const char* zone) {
  struct stat st {};
  return stat((std::string("/usr/share/zoneinfo/") + zone).c_str(), &st) == 0;
}

struct ZoneCase {
  const char* name;
  const char* tz;
  bool hasChanges;
};

class CalendarZoneSweep : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(CalendarZoneSweep, AgreesWithThePlatformFrom1900To2100) {
  const ZoneCase& zone = GetParam();
  if (zone.tz[0] != '<' && std::strchr(zone.tz, '/') != nullptr) {
    ASSERT_TRUE(zoneInstalled(zone.tz)) << zone.tz << " missing: install tzdata";
  }
  ScopedTimeZone scoped(zone.tz);
  int changes = 0;
  const std::vector<int64_t> instants = sweepWithChanges(&changes);
  EXPECT_EQ(changes > 0, zone.hasChanges) << changes;

  const LocalSpanStats start = localSpanStats();
  EXPECT_EQ(mismatches(instants), 0);
  const LocalSpanStats end = localSpanStats();
  // The spans do answer: most instants never reach the platform.
  EXPECT_GT(end.served - start.served, 3 * (end.learnt - start.learnt))
      << "learnt " << end.learnt - start.learnt;
  EXPECT_LE(end.refreshed - start.refreshed, 1u);
  EXPECT_EQ(mismatches(scrambled(instants)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, CalendarZoneSweep,
    ::testing::Values(ZoneCase{"Utc", "UTC", false}, ZoneCase{"Shanghai", "Asia/Shanghai", true},
                      ZoneCase{"NewYork", "America/New_York", true},
                      ZoneCase{"Moscow", "Europe/Moscow", true},
                      ZoneCase{"LordHowe", "Australia/Lord_Howe", true},
                      // A half-hour zone written as a POSIX rule, changing
                      // on fixed days of the year.
                      ZoneCase{"PosixRule", "<+0330>-3:30<+0430>,J79/24,J263/24", true},
                      ZoneCase{"FixedOffset", "CST-8", false}),
    [](const ::testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

// The turn of every year from 1900 to 2100: the local dates of the days
// either side, every hour and the seconds around local and UTC midnight,
// where the local year and the span of its offset may both change (Samoa
// skipped 30 December 2011 crossing the date line, Kiritimati 31 December
// 1994). The years are visited in an order that keeps few spans of one
// year when the next is asked.
class CalendarNewYear : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(CalendarNewYear, AgreesWithThePlatformAroundEveryTurnOfAYear) {
  const ZoneCase& zone = GetParam();
  ASSERT_TRUE(zoneInstalled(zone.tz)) << zone.tz << " missing: install tzdata";
  ScopedTimeZone scoped(zone.tz);
  std::vector<int64_t> instants;
  for (int year = 1900; year <= 2100; ++year) {
    const int64_t turn = instantFromFields(year, 1, 1, 0, 0, 0);
    for (int64_t t = turn - 3 * 86400; t < turn + 3 * 86400; t += 3600) instants.push_back(t);
    const int64_t localTurn = turn - platform(turn).tm_gmtoff;
    for (int64_t d = -2; d <= 2; ++d) {
      instants.push_back(turn + d);
      instants.push_back(localTurn + d);
    }
  }
  EXPECT_EQ(mismatches(instants), 0);
  EXPECT_EQ(mismatches(scrambled(instants)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, CalendarNewYear,
    ::testing::Values(ZoneCase{"Shanghai", "Asia/Shanghai", true},
                      ZoneCase{"Moscow", "Europe/Moscow", true},
                      ZoneCase{"NewYork", "America/New_York", true},
                      ZoneCase{"LordHowe", "Australia/Lord_Howe", true},
                      ZoneCase{"Apia", "Pacific/Apia", true},
                      ZoneCase{"Kiritimati", "Pacific/Kiritimati", true}),
    [](const ::testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

// In a leap-second zone the inserted seconds read 23:59:60, which the plain
// calendar has no room for: those instants, and every instant whose offset
// carries leap seconds, must still come out as the platform gives them.
TEST(CalendarZoneCache, LeapSecondZoneAgreesAroundEveryInsertedSecond) {
  ASSERT_TRUE(zoneInstalled("right/UTC")) << "right/UTC missing: install tzdata";
  ScopedTimeZone scoped("right/UTC");
  std::vector<int64_t> instants;
  for (int year = 1971; year <= 2020; ++year) {
    for (int month : {7, 13}) {
      // Midnight of 1 July or of the next 1 January, moved on by at most
      // the 27 seconds inserted so far.
      const int64_t midnight = instantFromFields(year, month, 1, 0, 0, 0);
      for (int64_t d = -3; d <= 30; ++d) instants.push_back(midnight + d);
    }
  }
  for (int64_t t = kFrom; t < kTo; t += 7 * kSweepStep) instants.push_back(t);
  EXPECT_EQ(mismatches(instants), 0);
  EXPECT_EQ(mismatches(scrambled(instants)), 0);
}

// The zone changes under the running process: with tzset, to a zone with
// the same names and standard offset but other history, and by TZ alone.
TEST(CalendarZoneCache, FollowsChangesOfTheZoneSetting) {
  ASSERT_TRUE(zoneInstalled("America/Detroit")) << "install tzdata";
  ScopedTimeZone scoped("America/New_York");
  std::vector<int64_t> instants;
  for (int64_t t = instantFromFields(1965, 1, 1, 0, 0, 0);
       t < instantFromFields(1980, 1, 1, 0, 0, 0); t += kSweepStep)
    instants.push_back(t);
  EXPECT_EQ(mismatches(instants), 0);

  // Detroit kept standard time through 1968 and most of 1973 to 1975,
  // where New York had daylight time: the spans learnt for New York must
  // not answer for it.
  setTimeZoneVariable("America/Detroit");
  const LocalSpanStats before = localSpanStats();
  EXPECT_EQ(mismatches(instants), 0);
  EXPECT_EQ(localSpanStats().refreshed, before.refreshed + 1);
  int differing = 0;
  {
    ScopedTimeZone back("America/New_York");
    std::vector<std::tm> newYork;
    for (int64_t t : instants) newYork.push_back(platform(t));
    setTimeZoneVariable("America/Detroit");
    for (size_t i = 0; i < instants.size(); ++i)
      if (!sameReading(newYork[i], platform(instants[i]))) ++differing;
  }
  EXPECT_GT(differing, 100);

  // TZ set without tzset: the cache sees the new value and brings the C
  // library's state along, so the dates are Shanghai's from here on.
  setenv("TZ", "Asia/Shanghai", 1);
  std::tm mine{};
  ASSERT_TRUE(localFields(0, &mine));
  EXPECT_EQ(mine.tm_hour, 8);
  EXPECT_EQ(mine.tm_gmtoff, 8 * 3600);
  EXPECT_EQ(mismatches(instants), 0);

  // TZ unset: the system's default zone, whatever it is.
  unsetenv("TZ");
  EXPECT_EQ(mismatches(instants), 0);
}

// The hour at the epoch in the system's default zone.
int defaultZoneEpochHour() {
  const time_t zero = 0;
  std::tm theirs{};
  tzset();
  EXPECT_NE(localtime_r(&zero, &theirs), nullptr);
  return theirs.tm_hour;
}

// The hour at the epoch in the zone velt sees now, and that the platform
// agrees on a few instants.
int epochHour() {
  std::tm mine{};
  EXPECT_TRUE(localFields(0, &mine));
  EXPECT_EQ(mismatches({0, 1000000000, 1700000000}), 0);
  return mine.tm_hour;
}

// Every way the environment can change TZ between two local dates is seen,
// also where the environment keeps its array and its number of entries.
TEST(CalendarZoneCache, SeesEveryWayTheEnvironmentChangesTz) {
  ScopedTimeZone scoped;
  unsetenv("VELT_TEST_FILLER");
  setTimeZoneVariable("XXX-3");
  EXPECT_EQ(epochHour(), 3);

  setenv("TZ", "XXX-4", 1);  // replaced in its slot
  EXPECT_EQ(epochHour(), 4);

  unsetenv("TZ");  // removed: the later entries move down
  EXPECT_EQ(epochHour(), defaultZoneEpochHour());

  setenv("TZ", "XXX-5", 1);  // added at the end
  EXPECT_EQ(epochHour(), 5);

  // One entry removed and TZ added back between two dates: the count and
  // the terminator's place stay as they were.
  setenv("VELT_TEST_FILLER", "1", 1);
  unsetenv("TZ");
  EXPECT_EQ(epochHour(), defaultZoneEpochHour());
  unsetenv("VELT_TEST_FILLER");
  setenv("TZ", "XXX-6", 1);
  EXPECT_EQ(epochHour(), 6);

  // An entry the program owns (putenv), its text then changed in place.
  static char entry[] = "TZ=XXX-7";
  putenv(entry);
  EXPECT_EQ(epochHour(), 7);
  entry[7] = '9';
  EXPECT_EQ(epochHour(), 9);
  setenv("TZ", "XXX-2", 1);  // the program's buffer leaves the environment
  EXPECT_EQ(epochHour(), 2);

  // Other variables come and go: the spans stay.
  const LocalSpanStats before = localSpanStats();
  setenv("VELT_TEST_FILLER", "2", 1);
  EXPECT_EQ(epochHour(), 2);
  unsetenv("VELT_TEST_FILLER");
  EXPECT_EQ(epochHour(), 2);
  EXPECT_EQ(localSpanStats().refreshed, before.refreshed);
}

// Instants beyond the cached range and at the ends of time_t go straight
// to the platform and agree with it, failures included.
TEST(CalendarZoneCache, FarInstantsAgreeWithThePlatform) {
  ScopedTimeZone scoped("America/New_York");
  const std::vector<int64_t> instants = {int64_t{1} << 40,         -(int64_t{1} << 40),
                                         (int64_t{1} << 40) - 1,   -(int64_t{1} << 40) + 1,
                                         int64_t{67767976233316800}, -int64_t{67768040609740800}};
  for (int64_t t : instants) {
    std::tm mine{};
    std::tm theirs{};
    const time_t value = static_cast<time_t>(t);
    const bool ok = localFields(t, &mine);
    const bool platformOk = localtime_r(&value, &theirs) != nullptr;
    EXPECT_EQ(ok, platformOk) << t;
    if (ok && platformOk) {
      EXPECT_TRUE(sameReading(mine, theirs)) << t << ": " << describe(mine);
    }
  }
}

}  // namespace
}  // namespace velt

#endif
