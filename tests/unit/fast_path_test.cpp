// The short cuts of the decoding and summary paths against the general
// paths they stand in for: component headers read in place and components
// ruled out by their first octet, identifiers compared by their octets,
// ASCII text copied where the code-page conversion would give the same
// octets, conversions on the thread's kept descriptors,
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

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_string.h"
#include "primitives/asn1_time.h"
#include "primitives/calendar.h"
#include "primitives/codepage_convert.h"
#include "primitives/object_id_key.h"
#include "registry/oid_registry.h"
#include "runtime/asn1_sequence.h"
#include "support/hex.h"
#include "support/time_zone.h"

namespace velt {
namespace {

using test::fromHex;
using test::setTimeZoneVariable;
using test::toHex;

// What decodeChild must give for a plain component, from readHeader and
// decodeContents themselves: the status, the octets consumed, the
// component's presence and length.
struct ChildOutcome {
  int32_t status;
  int32_t consumed;
  bool present;
  int32_t length;
  bool operator==(const ChildOutcome& o) const {
    return status == o.status && consumed == o.consumed && present == o.present &&
           length == o.length;
  }
};

template <typename T>
void prepare(T& value, int kind, bool optional) {
  if (kind == 1) value.setContextTag(1, false);  // [1] IMPLICIT
  if (optional) value.setOptional(false);
}

template <typename T>
ChildOutcome viaDecodeChild(const std::vector<uint8_t>& in, int kind, bool optional) {
  T child;
  prepare(child, kind, optional);
  Asn1Sequence parent;
  parent.setReadCursor(in.data());
  parent.setRemaining(static_cast<int32_t>(in.size()));
  DecodeContext dc;
  const int32_t status = parent.decodeChild(dc, &child, nullptr);
  return {status, static_cast<int32_t>(parent.readCursor() - in.data()), child.isPresent(),
          status == 0 ? child.contentLength() : -1};
}

template <typename T>
ChildOutcome viaReadHeader(const std::vector<uint8_t>& in, int kind, bool optional) {
  T child;
  prepare(child, kind, optional);
  int32_t total = 0;
  child.setReadCursor(in.data());
  int32_t status = child.readHeader(static_cast<int64_t>(in.size()), false, &total);
  if (status == 0) {
    child.setRemaining(child.tag().length);
    DecodeContext dc;
    status = child.decodeContents(dc, nullptr);
  }
  if (status != 0) {
    if (optional) return {0, 0, false, child.contentLength()};
    return {status, 0, child.isPresent(), -1};
  }
  return {0, total, true, child.contentLength()};
}

TEST(HeaderFastPathTest, ComponentsDecodeAsReadHeaderSays) {
  // Short octet strings over an alphabet of identifier and length octets.
  const uint8_t alphabet[] = {0x04, 0x24, 0x84, 0xA4, 0x81, 0x1F, 0x9F, 0x13, 0x05, 0x00,
                              0x01, 0x02, 0x03, 0x7F, 0x80, 0x82, 0x83, 0x84, 0xFF, 0x44};
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state]() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> in(1 + next() % 7);
    for (uint8_t& b : in) b = alphabet[next() % sizeof alphabet];
    for (int kind = 0; kind < 2; ++kind) {
      for (bool optional : {false, true}) {
        SCOPED_TRACE(toHex(in.data(), in.size()) + (kind ? " [1]" : "") +
                     (optional ? " optional" : ""));
        ASSERT_TRUE(viaDecodeChild<Asn1OctetString>(in, kind, optional) ==
                    viaReadHeader<Asn1OctetString>(in, kind, optional));
        if (kind == 0) {
          ASSERT_TRUE(viaDecodeChild<Asn1AnyValue>(in, 0, optional) ==
                      viaReadHeader<Asn1AnyValue>(in, 0, optional));
        }
      }
    }
  }
}

// An identifier in a longer form than needed (55 04 80 03 is 2-5-4-3 too) is
// compared by its text, every other one by its octets, with the answer the
// texts give.
TEST(ObjectIdKeyTest, MatchesAsTheTextsCompare) {
  struct Row {
    const char* contents;
    const char* key;
  };
  const Row rows[] = {
      {"55 04 03", "2-5-4-3"},
      {"55 04 06", "2-5-4-3"},
      {"55 04 80 03", "2-5-4-3"},
      {"55 04 80 83 03", "2-5-4-387"},
      {"2A 86 48 86 F7 0D 01 09 01", "1-2-840-113549-1-9-1"},
      {"2A 86 48 86 F7 0D 01 09", "1-2-840-113549-1-9-1"},
      {"55 04 03", "2.5.4.3"},
      {"55 04 03", "2-5-4-03"},
      {"55 04 03", ""},
      {"50", "2-0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.contents) + " / " + row.key);
    std::vector<uint8_t> der = fromHex(row.contents);
    der.insert(der.begin(), {0x06, static_cast<uint8_t>(der.size())});
    Asn1ObjectId id;
    ASSERT_EQ(id.decode(der.data(), static_cast<int32_t>(der.size())), 0);
    const ObjectIdKey key(row.key);
    EXPECT_EQ(key.matches(id), std::strcmp(id.dashedText(), row.key) == 0);
    EXPECT_EQ(ObjectIdKey::findFirst(&key, 1, id), key.matches(id) ? 0 : -1);
  }
}

// A key is told apart by its length and last octets before its octets are
// compared. Identifiers longer than any key whose length agrees with a key's
// in the low bits and that end like it (55 01 ... 01 04 03 ends like
// 2-5-4-3) must not match it, nor read past the key's octets.
TEST(ObjectIdKeyTest, LongIdentifierEndingLikeAKeyMatchesNoKey) {
  const ObjectIdKey keys[] = {ObjectIdKey("2-5-4-3"), ObjectIdKey("2-5-29-15")};
  for (size_t n : {size_t{259}, size_t{3 + 0x10000}, size_t{3 + 0x40000}, size_t{3 + 0x1000000}}) {
    SCOPED_TRACE(n);
    for (const ObjectIdKey& key : keys) {
      std::vector<uint8_t> octets(n, 0x01);
      octets[0] = key.octets()[0];
      octets[n - 2] = key.octets()[key.octetCount() - 2];
      octets[n - 1] = key.octets()[key.octetCount() - 1];
      ASSERT_TRUE(Asn1ObjectId::isCanonicalOctets(octets.data(), static_cast<int32_t>(n)));
      EXPECT_EQ(ObjectIdKey::findFirstCanonical(&key, 1, octets.data(), static_cast<int32_t>(n)),
                -1);
      EXPECT_FALSE(key.matchesOctets(octets.data(), static_cast<int32_t>(n),
                                     static_cast<int32_t>(n + 1)));
    }
  }
}

TEST(ObjectIdKeyTest, RegistryIdByOctetsIsTheIdOfTheText) {
  const OidRegistry& registry = OidRegistry::instance();
  for (int32_t id = 0; id < registry.idBound(); ++id) {
    const char* text = registry.text(id);
    if (!text[0]) continue;
    SCOPED_TRACE(text);
    Asn1ObjectId value;
    value.setText(text);
    EXPECT_EQ(value.registryId(), registry.idForText(text));
  }
  // 2-5-4-3 with a padded last arc: found by its text.
  const uint8_t padded[] = {0x06, 0x04, 0x55, 0x04, 0x80, 0x03};
  Asn1ObjectId value;
  ASSERT_EQ(value.decode(padded, sizeof padded), 0);
  EXPECT_FALSE(value.isCanonical());
  EXPECT_EQ(value.registryId(), 180);
  const uint8_t unknown[] = {0x06, 0x03, 0x55, 0x04, 0x7F};
  ASSERT_EQ(value.decode(unknown, sizeof unknown), 0);
  EXPECT_EQ(value.registryId(), -1);
}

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
#ifdef _WIN32
  // The range the Windows runtime (and wine's) breaks down correctly.
  const int64_t first = 0;
  const int64_t last = 4102444800;  // 2100
#else
  const int64_t first = -12219292800;  // 1582
  const int64_t last = 32503680000;    // 3000
#endif
  for (int64_t t = first; t < last; t += 7777777) {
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
