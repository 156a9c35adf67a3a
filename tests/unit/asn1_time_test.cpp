// Tests of UTCTime and GeneralizedTime: parsing to local and UTC fields,
// formatting, the GB date rendering, and conversion in a zone without
// daylight saving (UTC+8) and in one with it (US Eastern), on both sides of
// a change and past 2038.
#include "primitives/asn1_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "support/hex.h"
#include "support/time_zone.h"

namespace velt {
namespace {

using test::kUtcPlus8;
using test::setTimeZoneVariable;
using test::toHex;

// Summer time begins on the second Sunday of March and ends on the first Sunday of November. The
// rule names no years, so under it 2005, 2045 and 9999 all change on those Sundays.
constexpr char kEastern[] = "EST5EDT,M3.2.0,M11.1.0";

// Whether the C runtime applies summer time to the Eastern zone text. The
// Windows runtime under wine stops doing so once the zone has been reset to
// the system's; tests that need summer time skip themselves then.
bool easternHasSummerTime() {
  // This changes the zone of the whole process and leaves it Eastern on return. Two of the callers
  // rely on that and never set the zone themselves; the third sets a zone again for each row.
  setTimeZoneVariable(kEastern);
  std::time_t july = 1121774400;  // 2005-07-19 12:00 UTC
  std::tm local{};
#ifdef _WIN32
  if (localtime_s(&local, &july) != 0) return false;
#else
  if (!localtime_r(&july, &local)) return false;
#endif
  // tm_isdst is positive in summer time, zero outside it and negative when unknown, so an unknown
  // answer counts as no summer time.
  return local.tm_isdst > 0;
}

// Runs each test in UTC+8 and restores the process zone after it.
class TimeZoneTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so a test may switch the zone halfway
  // and the next one still starts in UTC+8.
  test::ScopedTimeZone zone_{kUtcPlus8};
};

struct Fields {
  int32_t year, month, day, hour, minute, second;
};

// The widths are minimums: year 10000 prints with five digits, and one row relies on this. Six
// int32_t values of at most 11 characters plus five separators and the terminator need 72 octets,
// so 96 are enough.
std::string show(const Fields& f) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day,
                f.hour, f.minute, f.second);
  return buf;
}

// The text is the bare contents, without tag or length octets. strlen sets the count, so the
// terminator is left out and a text with a zero octet inside would be cut short there.
template <typename T>
std::unique_ptr<T> withText(const char* text) {
  auto value = std::make_unique<T>();
  value->setContents(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)));
  return value;
}

// parse's fields as text, or "rejected".
std::string parsed(Asn1Time& value, bool keepUtc, int32_t* millis = nullptr) {
  // No row expects -1 in a field, so one that parse leaves unwritten shows up as a mismatch
  // instead of passing for a plausible zero.
  Fields f{-1, -1, -1, -1, -1, -1};
  int32_t unusedMillis = -7;
  if (!value.parse(keepUtc, &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second,
                   millis ? millis : &unusedMillis))
    return "rejected";
  return show(f);
}

// The string is built from the stored length and not up to a terminator, so a stray octet at the
// end of the contents would make a comparison fail.
std::string contentsText(const Asn1Primitive& value) {
  return std::string(reinterpret_cast<const char*>(value.contents()),
                     static_cast<size_t>(value.contentLength()));
}

// The expected text is either in show's form or the word "rejected". With keepUtc false it is the
// time in the process zone, with true the time in UTC.
struct ParseRow {
  const char* name;
  const char* text;
  bool keepUtc;
  const char* expected;
};

// Each row gets a new value, because a value keeps the zone and the parsed offset it has worked
// out and would carry them into the next row.
void checkUtcTimes(const ParseRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].name);
    auto value = withText<Asn1UtcTime>(rows[i].text);
    EXPECT_EQ(parsed(*value, rows[i].keepUtc), rows[i].expected);
  }
}

void checkGeneralizedTimes(const ParseRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].name);
    auto value = withText<Asn1GeneralizedTime>(rows[i].text);
    EXPECT_EQ(parsed(*value, rows[i].keepUtc), rows[i].expected);
  }
}

// The expected times come from subtracting the written offset and then adding the eight hours of
// the zone. 08:30-0500 is 13:30 UTC and so 21:30 here; 08:30+0530 is 03:00 UTC and so 11:00.
TEST_F(TimeZoneTest, UtcTimeParsesInUtcPlus8) {
  // Fields beyond their range carry over, while a missing zone or too few octets rejects the text.
  // In the two rows with a stray ':' or '/', the day or hour keeps the digits before it and the
  // later fields up to the minute become 0, yet the seconds are still read: 00:00:05 UTC shows as
  // 08:00:05.
  const ParseRow rows[] = {
      {"Z with seconds", "050919083005Z", false, "2005-09-19 16:30:05"},
      {"Z without seconds", "0509190830Z", false, "2005-09-19 16:30:00"},
      {"negative offset without seconds", "0509190830-0500", false, "2005-09-19 21:30:00"},
      {"negative offset with seconds", "050919083000-0500", false, "2005-09-19 21:30:00"},
      {"positive half-hour offset", "0509190830+0530", false, "2005-09-19 11:00:00"},
      {"local offset", "050919083005+0800", false, "2005-09-19 08:30:05"},
      {"keepUtc: Z comes back as written", "050919083005Z", true, "2005-09-19 08:30:05"},
      {"keepUtc: offset converted to UTC", "0509190830-0500", true, "2005-09-19 13:30:00"},
      {"octets after the zone ignored", "050919083005Zjunk", false, "2005-09-19 16:30:05"},
      {"into the next day", "051231200000Z", false, "2006-01-01 04:00:00"},
      {"month 13 carries into the next year", "051301000000Z", false, "2006-01-01 08:00:00"},
      {"29 February of a common year", "050229120000Z", false, "2005-03-01 20:00:00"},
      {"hour 24 carries into the next day", "050919240000Z", false, "2005-09-20 08:00:00"},
      {"no zone", "050919083005", false, "rejected"},
      {"ten octets", "0509190830", false, "rejected"},
      {"too short", "05091908Z", false, "rejected"},
      {"unknown zone character", "0509190830Q0500", false, "rejected"},
      // A field that is not all digits is read as sscanf reads it; the
      // characters either side of the digits are no digits.
      {"':' in the day stops the fields there", "05091:083005Z", false, "2005-09-01 08:00:05"},
      {"'/' in the hour stops the fields there", "0509190/3005Z", false, "2005-09-19 08:00:05"},
      {"empty", "", false, "rejected"},
  };
  checkUtcTimes(rows, sizeof rows / sizeof rows[0]);
}

TEST_F(TimeZoneTest, UtcTimeCenturyWindowFollowsTheCurrentYear) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // tm_year counts from 1900.
  const int current = local.tm_year + 1900;
  for (int yy : {0, 49, 50, 75, 76, 99}) {
    SCOPED_TRACE(yy);
    char text[16];
    std::snprintf(text, sizeof text, "%02d0101000000Z", yy);
    auto value = withText<Asn1UtcTime>(text);
    int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    // keepUtc leaves the written midnight of 1 January alone, so no zone shift can move it into a
    // neighbouring year.
    ASSERT_TRUE(value->parse(true, &y, &mo, &d, &h, &mi, &s, &ms));
    // From 50 years back to 49 years ahead is exactly 100 years, so these three checks together
    // leave just one possible year for each pair of digits.
    EXPECT_EQ(y % 100, yy);
    EXPECT_GE(y, current - 50);
    EXPECT_LE(y, current + 49);
  }
  // Fixed years hold only while the clock says 2026: 75 is 2026 + 49 and stays ahead, 76 would be
  // 50 years ahead and so falls back to 1976. In other years the range checks above stand alone.
  if (current == 2026) {
    // The years the window gives in 2026.
    const ParseRow rows[] = {
        {"49", "491231235959Z", true, "2049-12-31 23:59:59"},
        {"75", "750101000000Z", true, "2075-01-01 00:00:00"},
        {"76", "760101000000Z", true, "1976-01-01 00:00:00"},
    };
    checkUtcTimes(rows, sizeof rows / sizeof rows[0]);
  }
}

// The fraction never rounds the seconds up. Unlike in UTCTime, a bad octet in the hour also zeroes
// the seconds, so that row gives 00:00:00 UTC, shown as 08:00:00. Its literal is split after \xBA
// because a hexadecimal escape would otherwise swallow the digits that follow.
TEST_F(TimeZoneTest, GeneralizedTimeParsesInUtcPlus8) {
  const ParseRow rows[] = {
      {"Z", "20050919083005Z", false, "2005-09-19 16:30:05"},
      {"fraction", "20050919083005.25Z", false, "2005-09-19 16:30:05"},
      {"offset", "20050919083005+0800", false, "2005-09-19 08:30:05"},
      {"fraction and offset", "20050919083005.5-0500", false, "2005-09-19 21:30:05"},
      {"keepUtc: Z as written", "20050919083005Z", true, "2005-09-19 08:30:05"},
      {"keepUtc: offset to UTC", "20050919083005-0500", true, "2005-09-19 13:30:05"},
      {"before 1970", "19500101000000Z", false, "1950-01-01 08:00:00"},
      {"past 2038", "20400101000000Z", false, "2040-01-01 08:00:00"},
      {"past 2106", "21060208000000Z", false, "2106-02-08 08:00:00"},
      {"year 9999", "99991231155959Z", false, "9999-12-31 23:59:59"},
      {"year 9999 into 10000", "99991231160000Z", false, "10000-01-01 00:00:00"},
      {"month 13", "20051301000000Z", false, "2006-01-01 08:00:00"},
      {"twelve digits", "200509190830Z", false, "rejected"},
      {"an octet above 0x7F in the hour", "200509190\xBA" "3005Z", false, "2005-09-19 08:00:00"},
      {"':' in the seconds", "2005091908300:Z", false, "2005-09-19 16:30:00"},
      {"empty", "", false, "rejected"},
  };
  checkGeneralizedTimes(rows, sizeof rows / sizeof rows[0]);
}

// The digits are a decimal fraction of a second cut to three places: .5 is 500, .001 is 1 and
// .1239 is 123. Without a digit after the point, or without a point, the caller's variable is left
// as it was.
TEST_F(TimeZoneTest, GeneralizedTimeMilliseconds) {
  struct Row {
    const char* text;
    int32_t millis;  // -7: not written
  };
  const Row rows[] = {
      {"20050919083005.25Z", 250}, {"20050919083005.5Z", 500},   {"20050919083005.123Z", 123},
      {"20050919083005.251Z", 251}, {"20050919083005.506Z", 506}, {"20050919083005.1239Z", 123},
      {"20050919083005.999Z", 999}, {"20050919083005.001Z", 1},   {"20050919083005Z", -7},
      {"20050919083005.Z", -7},     {"20050919083005.25+0800", 250},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The fraction must come out the same whether or not the fields are converted to local time.
    for (bool keepUtc : {false, true}) {
      auto value = withText<Asn1GeneralizedTime>(row.text);
      int32_t millis = -7;
      EXPECT_NE(parsed(*value, keepUtc, &millis), "rejected");
      EXPECT_EQ(millis, row.millis);
    }
  }
}

TEST_F(TimeZoneTest, DigitScansStopAtTheEndOfTheContents) {
  // Contents of 17 and 18 octets sit in a heap block of exactly that size;
  // the scans must not go on into whatever follows it.
  auto utc = withText<Asn1UtcTime>("050919083005+0800");
  EXPECT_EQ(parsed(*utc, false), "2005-09-19 08:30:05");
  // Without Z the last four octets are the offset: "5.25" reads as +05 and
  // an unreadable minute count of 0.
  auto generalized = withText<Asn1GeneralizedTime>("20050919083005.25");
  int32_t millis = -7;
  // Taking off the offset of +05:00 turns 08:30:05 into 03:30:05 UTC, which is 11:30:05 in UTC+8.
  // The same digits still count as the fraction, hence 250 below.
  EXPECT_EQ(parsed(*generalized, false, &millis), "2005-09-19 11:30:05");
  EXPECT_EQ(millis, 250);
  EXPECT_EQ(generalized->parsedOffset(), 5 * 3600);

  // A UTCTime whose zone is cut off: the offset digits are not there.
  const uint8_t text[] = {'0', '5', '0', '9', '1', '9', '0', '8', '3', '0', '+', '0', '8'};
  Asn1UtcTime cut;
  // The array has no terminator, so sizeof gives exactly the 13 octets of the text.
  cut.setContents(text, sizeof text);
  EXPECT_EQ(parsed(cut, false), "rejected");
}

// Rendering shows local time without the fraction, so 08:30:05Z appears as 16:30:05. The literals
// are broken up because a digit right after a hexadecimal escape would be read as part of it.
TEST_F(TimeZoneTest, Render) {
  struct Row {
    const char* text;
    bool generalized;
    const char* expected;
  };
  // 年 C4 EA, 月 D4 C2, 日 C8 D5, 时 CA B1, 分 B7 D6, 秒 C3 EB in GB.
  const Row rows[] = {
      {"050919083005Z", false,
       "2005" "\xC4\xEA" "09" "\xD4\xC2" "19" "\xC8\xD5" "16" "\xCA\xB1" "30" "\xB7\xD6" "05"
       "\xC3\xEB"},
      {"20050919083005.25Z", true,
       "2005" "\xC4\xEA" "09" "\xD4\xC2" "19" "\xC8\xD5" "16" "\xCA\xB1" "30" "\xB7\xD6" "05"
       "\xC3\xEB"},
      {"99991231155959Z", true,
       "9999" "\xC4\xEA" "12" "\xD4\xC2" "31" "\xC8\xD5" "23" "\xCA\xB1" "59" "\xB7\xD6" "59"
       "\xC3\xEB"},
      // A time that does not parse renders nothing.
      {"0509190830", false, ""},
      {"200509190830Z", true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::unique_ptr<Asn1Time> value;
    if (row.generalized)
      value = withText<Asn1GeneralizedTime>(row.text);
    else
      value = withText<Asn1UtcTime>(row.text);
    // The leading bracket proves that render appends. For a text that does not parse it must be
    // the only thing left.
    ByteString text("[");
    value->render(text, 2);
    // Both sides are compared as hexadecimal so that a failure prints readable octets instead of
    // raw GB text.
    EXPECT_EQ(toHex(text.str()), toHex(std::string("[") + row.expected));
  }
}

TEST_F(TimeZoneTest, ToTm) {
  auto value = withText<Asn1UtcTime>("050919083005Z");
  std::tm tm{};
  // These three members are filled with non-zero values to show that toTm overwrites them.
  tm.tm_wday = 5;
  tm.tm_yday = 100;
  tm.tm_isdst = 1;
  ASSERT_TRUE(value->toTm(&tm, false));
  // std::tm counts years from 1900 and months from 0, so 2005 is 105 and September is 8.
  EXPECT_EQ(tm.tm_year, 105);
  EXPECT_EQ(tm.tm_mon, 8);
  EXPECT_EQ(tm.tm_mday, 19);
  EXPECT_EQ(tm.tm_hour, 16);
  EXPECT_EQ(tm.tm_min, 30);
  EXPECT_EQ(tm.tm_sec, 5);
  // The zeros are cleared members and not calendar facts: 19 September 2005 was a Monday, which
  // would be 1. A caller that needs the weekday or the day of the year has to work it out.
  EXPECT_EQ(tm.tm_wday, 0);
  EXPECT_EQ(tm.tm_yday, 0);
  EXPECT_EQ(tm.tm_isdst, 0);

  ASSERT_TRUE(value->toTm(&tm, true));
  EXPECT_EQ(tm.tm_hour, 8);

  auto bad = withText<Asn1UtcTime>("0509190830");
  // The marker year shows that a failed conversion leaves the caller's structure alone.
  std::tm untouched{};
  untouched.tm_year = 77;
  EXPECT_FALSE(bad->toTm(&untouched, false));
  EXPECT_EQ(untouched.tm_year, 77);
}

// UTCTime leaves out seconds that are zero and drops milliseconds. GeneralizedTime always writes
// the seconds and adds a three-digit fraction only when the milliseconds are not zero, so 5
// becomes .005.
TEST_F(TimeZoneTest, FormatUtc) {
  struct Row {
    bool generalized;
    // Year, month, day, hour, minute, second and millisecond, in the order format takes them.
    int32_t fields[7];
    const char* expected;
  };
  const Row rows[] = {
      {false, {2005, 9, 19, 8, 30, 0, 0}, "0509190830Z"},
      {false, {2005, 9, 19, 8, 30, 5, 0}, "050919083005Z"},
      {false, {2005, 9, 19, 8, 30, 5, 250}, "050919083005Z"},
      {false, {1999, 12, 31, 23, 59, 59, 0}, "991231235959Z"},
      {true, {2005, 9, 19, 8, 30, 0, 0}, "20050919083000Z"},
      {true, {2005, 9, 19, 8, 30, 0, 250}, "20050919083000.250Z"},
      {true, {2005, 9, 19, 8, 30, 0, 5}, "20050919083000.005Z"},
      {true, {9999, 12, 31, 23, 59, 59, 0}, "99991231235959Z"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    std::unique_ptr<Asn1Time> value;
    if (row.generalized)
      value = std::make_unique<Asn1GeneralizedTime>();
    else
      value = std::make_unique<Asn1UtcTime>();
    const int32_t* f = row.fields;
    value->format(true, f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
    EXPECT_EQ(contentsText(*value), row.expected);
    // Only the year is read back. For UTCTime this takes the two written digits through the
    // century window, where 99 has to return as 1999.
    EXPECT_EQ(parsed(*value, true).substr(0, 4), std::to_string(f[0]));
  }
}

// The offset has to belong to the date being written and not to today: the same 08:30 in Eastern
// time gets -0400 in July and -0500 in January, also in 2045.
TEST_F(TimeZoneTest, FormatLocalWritesTheOffsetOfThatTime) {
  struct Row {
    const char* zone;
    int32_t fields[6];
    const char* utcTime;
    const char* generalizedTime;
  };
  const Row rows[] = {
      {kUtcPlus8, {2005, 9, 19, 8, 30, 0}, "0509190830+0800", "20050919083000+0800"},
      {kUtcPlus8, {2045, 1, 2, 3, 4, 5}, "450102030405+0800", "20450102030405+0800"},
      {kEastern, {2005, 7, 19, 8, 30, 0}, "0507190830-0400", "20050719083000-0400"},
      {kEastern, {2005, 1, 19, 8, 30, 0}, "0501190830-0500", "20050119083000-0500"},
      {kEastern, {2045, 7, 19, 8, 30, 0}, "4507190830-0400", "20450719083000-0400"},
      {kEastern, {2045, 1, 19, 8, 30, 0}, "4501190830-0500", "20450119083000-0500"},
#ifndef _WIN32
      // Half-hour zones (the POSIX zone text reads west as positive).
      {"IST-5:30", {2005, 9, 19, 8, 30, 0}, "0509190830+0530", "20050919083000+0530"},
      {"NST3:30", {2005, 9, 19, 8, 30, 0}, "0509190830-0330", "20050919083000-0330"},
#endif
  };
  // Asked once before the loop, since the question itself switches the zone; each row that runs
  // then sets its own.
  const bool summerTime = easternHasSummerTime();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.generalizedTime);
    // This compares addresses, not text. It works because the rows hold the pointer to this very
    // array.
    if (row.zone == kEastern && !summerTime) continue;
    setTimeZoneVariable(row.zone);
    const int32_t* f = row.fields;
    // The values are created after the zone is set, because a value holds on to the first zone it
    // computes.
    Asn1UtcTime utc;
    utc.format(false, f[0], f[1], f[2], f[3], f[4], f[5], 0);
    EXPECT_EQ(contentsText(utc), row.utcTime);
    Asn1GeneralizedTime generalized;
    generalized.format(false, f[0], f[1], f[2], f[3], f[4], f[5], 0);
    EXPECT_EQ(contentsText(generalized), row.generalizedTime);
    // Read back as local time, the fields are the ones written.
    char expected[32];
    std::snprintf(expected, sizeof expected, "%04d-%02d-%02d %02d:%02d:%02d", f[0], f[1], f[2],
                  f[3], f[4], f[5]);
    EXPECT_EQ(parsed(generalized, false), expected);
  }
}

TEST_F(TimeZoneTest, DaylightSavingZoneUsesTheOffsetOfEachInstant) {
  // The check has a second use: it leaves the process in the Eastern zone for the rest of the
  // test.
  if (!easternHasSummerTime()) GTEST_SKIP() << "the C runtime ignores the zone's summer time";
  // Noon UTC is 08:00 with the summer offset of -4 hours and 07:00 with the winter one of -5. Noon
  // at +0200 is 10:00 UTC and therefore 06:00 in summer.
  const ParseRow utcRows[] = {
      {"summer", "050719120000Z", false, "2005-07-19 08:00:00"},
      {"winter", "050119120000Z", false, "2005-01-19 07:00:00"},
      {"summer past 2038", "450715120000Z", false, "2045-07-15 08:00:00"},
      {"winter past 2038", "450115120000Z", false, "2045-01-15 07:00:00"},
      {"offset form in summer", "050719120000+0200", false, "2005-07-19 06:00:00"},
  };
  checkUtcTimes(utcRows, sizeof utcRows / sizeof utcRows[0]);
  // Clocks change at 02:00 local time, which is 07:00 UTC in spring and 06:00 UTC in autumn. One
  // second later in UTC, 01:59:59 thus becomes 03:00:00 in spring and 01:00:00 in autumn.
  const ParseRow generalizedRows[] = {
      {"summer", "20050719120000Z", false, "2005-07-19 08:00:00"},
      {"winter", "20050119120000Z", false, "2005-01-19 07:00:00"},
      {"summer past 2038", "20400715120000Z", false, "2040-07-15 08:00:00"},
      {"winter past 2038", "20400115120000Z", false, "2040-01-15 07:00:00"},
      {"summer of 2100", "21000715120000Z", false, "2100-07-15 08:00:00"},
      {"summer of 9999", "99990715120000Z", false, "9999-07-15 08:00:00"},
      {"keepUtc is not shifted", "20050719120000-0400", true, "2005-07-19 16:00:00"},
#ifndef _WIN32
      // Either side of the changes of 2021 (14 March, 7 November) and 2040
      // (11 March, 4 November). The Windows C runtime applies its own US
      // rules to TZ rather than the rule text, so these run elsewhere only.
      {"last second of winter time", "20210314065959Z", false, "2021-03-14 01:59:59"},
      {"first second of summer time", "20210314070000Z", false, "2021-03-14 03:00:00"},
      {"last second of summer time", "20211107055959Z", false, "2021-11-07 01:59:59"},
      {"first second of winter time", "20211107060000Z", false, "2021-11-07 01:00:00"},
      {"2040 before spring change", "20400311065959Z", false, "2040-03-11 01:59:59"},
      {"2040 after spring change", "20400311070000Z", false, "2040-03-11 03:00:00"},
      {"2040 before autumn change", "20401104055959Z", false, "2040-11-04 01:59:59"},
      {"2040 after autumn change", "20401104060000Z", false, "2040-11-04 01:00:00"},
#endif
  };
  checkGeneralizedTimes(generalizedRows, sizeof generalizedRows / sizeof generalizedRows[0]);
}

#ifndef _WIN32
// Here a local time has to be given an offset, which near a change can be ambiguous or impossible.
// 01:30-0400 is 05:30 UTC, before the autumn change at 06:00 UTC; the skipped 02:30 is written
// unchanged with -0500, which is 07:30 UTC.
TEST_F(TimeZoneTest, LocalTimesAroundAChange) {
  if (!easternHasSummerTime()) GTEST_SKIP() << "the C runtime ignores the zone's summer time";
  struct Row {
    const char* name;
    int32_t hour, minute;
    int32_t day, month;
    const char* expected;
  };
  const Row rows[] = {
      // 01:30 on 7 November 2021 happens twice: the earlier reading (EDT).
      {"repeated hour", 1, 30, 7, 11, "20211107013000-0400"},
      {"after the repeated hour", 2, 30, 7, 11, "20211107023000-0500"},
      // 02:30 on 14 March 2021 does not happen: the offset before the change.
      {"skipped hour", 2, 30, 14, 3, "20210314023000-0500"},
      {"after the skipped hour", 3, 30, 14, 3, "20210314033000-0400"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Asn1GeneralizedTime value;
    value.format(false, 2021, row.month, row.day, row.hour, row.minute, 0, 0);
    EXPECT_EQ(contentsText(value), row.expected);
  }
}
#endif

TEST_F(TimeZoneTest, ZoneIsComputedOncePerValue) {
  Asn1UtcTime value;
  // The two getters only report: until zone() has run, the offset reads 0, and zoneKnown() tells
  // this apart from a zone that really is UTC.
  EXPECT_FALSE(value.zoneKnown());
  EXPECT_EQ(value.zoneOffset(), 0);
  value.zone();
  EXPECT_TRUE(value.zoneKnown());
  EXPECT_EQ(value.zoneOffset(), 8 * 3600);
  setTimeZoneVariable(kEastern);
  // A second call keeps the stored offset although the process zone has changed; only a new value
  // picks up the Eastern zone.
  value.zone();
  EXPECT_EQ(value.zoneOffset(), 8 * 3600);
  Asn1UtcTime other;
  other.zone();
  // zone() is given no date here, so either the winter or the summer offset is accepted.
  EXPECT_TRUE(other.zoneOffset() == -5 * 3600 || other.zoneOffset() == -4 * 3600);
}

TEST_F(TimeZoneTest, ParsedOffsetIsKept) {
  auto value = withText<Asn1UtcTime>("050919083000-0530");
  EXPECT_NE(parsed(*value, false), "rejected");
  // The sign covers the minutes as well: -0530 is -19800 seconds, not -5 hours plus 30 minutes,
  // which would be -16200. Offsets east of UTC are positive.
  EXPECT_EQ(value->parsedOffset(), -(5 * 3600 + 30 * 60));
  auto generalized = withText<Asn1GeneralizedTime>("20050919083000+0100");
  EXPECT_NE(parsed(*generalized, false), "rejected");
  EXPECT_EQ(generalized->parsedOffset(), 3600);
}

TEST_F(TimeZoneTest, DecodeKeepsTheText) {
  // 0x17 is the tag of UTCTime and 0x0D the length, 13 octets. Neither belongs to the contents
  // checked below.
  const uint8_t der[] = {0x17, 0x0D, '0', '5', '0', '9', '1', '9', '0', '8', '3', '0', '0', '5', 'Z'};
  Asn1UtcTime value;
  ASSERT_EQ(value.decode(der, sizeof der), 0);
  EXPECT_EQ(contentsText(value), "050919083005Z");
  EXPECT_EQ(parsed(value, false), "2005-09-19 16:30:05");
}

}  // namespace
}  // namespace velt
