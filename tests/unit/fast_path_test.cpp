// The short cuts of the decoding and summary paths against the general
// paths they stand in for: ASCII text copied where the code-page conversion
// would give the same octets, conversions on the thread's kept descriptors,
// time fields read directly when they are digits and through sscanf
// otherwise, the current year from calendar arithmetic away from the turn
// of a year, and the calendar's year of an instant.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "primitives/asn1_string.h"
#include "primitives/asn1_time.h"
#include "primitives/calendar.h"
#include "primitives/codepage_convert.h"
#include "support/hex.h"
#include "support/time_zone.h"

namespace velt {
namespace {

using test::setTimeZoneVariable;
using test::toHex;

// The platform conversion of little-endian UTF-16 to the active code page.
std::string platformFromWide(const std::vector<uint8_t>& utf16le) {
  std::vector<uint8_t> out(utf16le.size() + 1, 0xEE);
  const int32_t n = wideToMultiByte(kCodePageActive, utf16le.data(),
                                    static_cast<int32_t>(utf16le.size() / 2), out.data(),
                                    static_cast<int32_t>(utf16le.size()));
  return toHex(out.data(), static_cast<size_t>(n));
}

TEST(CodePageFastPathTest, PlatformKeepsEveryAsciiCharacter) {
  // What makes copying ASCII exact: the platform itself maps it to itself.
  for (int c = 0; c < 128; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(platformFromWide({static_cast<uint8_t>(c), 0}),
              toHex(std::vector<uint8_t>{static_cast<uint8_t>(c)}.data(), 1));
  }
}

TEST(CodePageFastPathTest, AsciiTextComesOutAsThePlatformWouldWriteIt) {
  struct Row {
    const char* name;
    std::vector<uint8_t> utf8;
  };
  const Row rows[] = {
      {"plain", {'h', 'o', 's', 't', '1', '.', 'e', 'x'}},
      {"zero inside", {'a', 0, 'b', 0x7F}},
      {"one octet", {'Z'}},
      {"not ASCII at the end", {'a', 'b', 0xC3, 0xA9}},
      {"not ASCII first", {0xE4, 0xB8, 0xAD, 'x'}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint8_t> utf16le;
    std::vector<uint8_t> bigEndian;
    std::vector<uint8_t> wide(2 * row.utf8.size());
    const int32_t units = convertToWide(row.utf8.data(), static_cast<int32_t>(row.utf8.size()),
                                        wide.data(), false, kCodePageUtf8) / 2;
    utf16le.assign(wide.begin(), wide.begin() + 2 * units);
    for (int32_t i = 0; i < units; ++i) {
      bigEndian.push_back(utf16le[2 * i + 1]);
      bigEndian.push_back(utf16le[2 * i]);
    }
    const std::string expected = platformFromWide(utf16le);

    std::vector<uint8_t> out(row.utf8.size() + 1, 0xEE);
    const int32_t n = utf8ToLocal(row.utf8.data(), static_cast<int32_t>(row.utf8.size()), out.data());
    EXPECT_EQ(toHex(out.data(), static_cast<size_t>(n)), expected);
    EXPECT_EQ(out[static_cast<size_t>(n)], 0);

    std::vector<uint8_t> fromBmp(bigEndian.size() + 1, 0xEE);
    const int32_t m = convertFromWide(bigEndian.data(), static_cast<int32_t>(bigEndian.size()),
                                      fromBmp.data(), true, kCodePageActive);
    EXPECT_EQ(toHex(fromBmp.data(), static_cast<size_t>(m)), expected);
    EXPECT_EQ(fromBmp[static_cast<size_t>(m)], 0);
  }
}

TEST(CodePageFastPathTest, StringRenderingsOfAsciiStopAtAZero) {
  const uint8_t utf8[] = {'a', 'b', 0, 'c'};
  Asn1UTF8String u;
  u.setContents(utf8, sizeof utf8);
  ByteString text;
  u.render(text, 0);
  EXPECT_EQ(text.str(), "ab");
  const uint8_t bmp[] = {0, 'x', 0, 'y', 0, 0, 0, 'z', 0};  // the odd last octet is no unit
  Asn1BMPString b;
  b.setContents(bmp, sizeof bmp);
  ByteString bmpText;
  b.render(bmpText, 0);
  EXPECT_EQ(bmpText.str(), "xy");
}

// Each thread keeps its own converters; a conversion that met a character
// the code page lacks leaves nothing behind for the next one.
TEST(CodePageFastPathTest, KeptConvertersGiveTheSameTextOnEveryThread) {
  // "é中" then a character GB lacks (U+0E01), then "é" again.
  const std::vector<uint8_t> mixed = {0xC3, 0xA9, 0xE4, 0xB8, 0xAD};
  const std::vector<uint8_t> lacking = {0xE0, 0xB8, 0x81, 'a'};
  auto convert = [](const std::vector<uint8_t>& utf8) {
    std::vector<uint8_t> out(utf8.size() + 1);
    const int32_t n = utf8ToLocal(utf8.data(), static_cast<int32_t>(utf8.size()), out.data());
    return toHex(out.data(), static_cast<size_t>(n));
  };
  const std::string first = convert(mixed);
  EXPECT_EQ(first, "A8 A6 D6 D0");
  EXPECT_EQ(convert(lacking), "3F 61");
  EXPECT_EQ(convert(mixed), first);
  std::vector<std::string> seen(8);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&, t]() {
      for (int k = 0; k < 50; ++k) {
        if (convert(lacking) != "3F 61") return;
        seen[t] = convert(mixed);
      }
    });
  for (std::thread& th : threads) th.join();
  for (const std::string& s : seen) EXPECT_EQ(s, first);
}

// Runs a test in the zones it sets and restores the process zone after it.
class ZoneRestoringTest : public ::testing::Test {
 protected:
  test::ScopedTimeZone zone_;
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
  setTimeZoneVariable("UTC0");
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
  setTimeZoneVariable("UTC0");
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
    setTimeZoneVariable(tz);
    EXPECT_EQ(currentLocalYear(1), localYearNow());
  }
}

}  // namespace
}  // namespace velt
