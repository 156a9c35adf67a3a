// The linter's Unicode pieces: UTF-8 read into code points, Punycode both
// ways (RFC 3492's own samples among the rows), and normalisation form C
// on the cases that exercise each of its steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lint/punycode.h"
#include "lint/unicode_nfc.h"

namespace {

using Points = std::vector<uint32_t>;
using velt::lint::haveNormalization;
using velt::lint::isNfc;
using velt::lint::punycodeDecode;
using velt::lint::punycodeEncode;
using velt::lint::utf8CodePoints;

// A refused row leaves its expected points empty. The values of accepted rows come from the
// payload bits: E4 BE 8B carries 4, 3E and 0B, so 0x4000 + 0xF80 + 0xB = 0x4F8B.
TEST(Utf8CodePoints, Table) {
  const struct {
    const char* name;
    std::string in;
    bool ok;
    Points out;
  } kRows[] = {
      {"ASCII", "ab", true, {0x61, 0x62}},
      {"two, three and four octets", "\xC3\xBC\xE4\xBE\x8B\xF0\x9F\x98\x80", true, {0xFC, 0x4F8B, 0x1F600}},
      {"continuation octet first", "\x80", false, {}},
      {"cut short", "\xE4\xBE", false, {}},
      {"over-long NUL", std::string("\xC0\x80", 2), false, {}},
      {"surrogate", "\xED\xA0\x80", false, {}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, {}},
      {"bad continuation", "\xC3\x41", false, {}},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    Points out;
    EXPECT_EQ(utf8CodePoints(row.in, out), row.ok);
    // What out holds after a refusal is left unchecked, so these rows set no rule for it.
    if (row.ok) {
      EXPECT_EQ(out, row.out);
    }
  }
}

// In "bcher-kva" the letters before the hyphen are the basic code points, and the digits k, v, a
// (10, 21, 0) give the delta 10 + 21 * 35 = 745. With six points in the result, 745 / 6 = 124
// remainder 1, so 128 + 124 = 0xFC goes in at index 1.
TEST(Punycode, BothWays) {
  const struct {
    const char* name;
    const char* encoded;  // after "xn--"
    Points points;
  } kRows[] = {
      {"b\u00fccher", "bcher-kva", {0x62, 0xFC, 0x63, 0x68, 0x65, 0x72}},
      {"\u00e9t\u00e9", "t-9fab", {0xE9, 0x74, 0xE9}},
      {"Arabic, no basic code points", "mgbh0fb", {0x645, 0x62B, 0x627, 0x644}},
      {"a combining mark apart", "bucher-xyd", {0x62, 0x75, 0x308, 0x63, 0x68, 0x65, 0x72}},
      // RFC 3492, 7.1 (L): Japanese, basic code points and others mixed.
      {"RFC 3492 sample L", "3B-ww4c5e180e575a65lsy2b",
       {0x0033, 0x5E74, 0x0042, 0x7D44, 0x91D1, 0x516B, 0x5148, 0x751F}},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    Points decoded;
    // A failed decode ends the whole test here, so the rows after it do not run.
    ASSERT_TRUE(punycodeDecode(row.encoded, decoded));
    EXPECT_EQ(decoded, row.points);
    // The encoder adds the "xn--" that the decoder is given without, and must keep the case of
    // basic code points, as the "3B" of sample L shows.
    EXPECT_EQ(punycodeEncode(row.points), std::string("xn--") + row.encoded);
  }
}

// Two rows sit exactly on a limit: "en32g" has the delta 1113984, and adding 128 gives 0x110000,
// one past the last code point; "ib9b" has 55168, which gives 0xD800, the first surrogate.
TEST(Punycode, RefusesWhatIsNoUnicode) {
  const struct {
    const char* name;
    const char* encoded;
  } kRows[] = {
      {"a character outside the digits", "ab$c"},
      {"a delta cut short", "bcher-kv"},
      {"a delta that overflows", "99999999999"},
      {"a code point beyond U+10FFFF", "en32g"},
      {"a surrogate after a basic code point", "a-rc4g"},
      {"a surrogate", "ib9b"},
      {"non-ASCII before the delimiter", "\xC3\xBC-kva"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    Points out;
    EXPECT_FALSE(punycodeDecode(row.encoded, out));
  }
}

TEST(Nfc, Table) {
  if (!haveNormalization()) GTEST_SKIP() << "built without the Unicode character database";
  const struct {
    const char* name;
    Points text;
    // True when the text already equals its normalised form. U+0344 and U+0958 are false because
    // they decompose and are never composed again; U+AC01 is true because it is 0xAC00 plus
    // trailing index 1, fully composed.
    bool nfc;
  } kRows[] = {
      {"ASCII", {0x61, 0x62}, true},
      {"precomposed", {0x62, 0xFC}, true},
      {"a base and its mark, which compose", {0x75, 0x308}, false},
      {"Hangul LV and T composed", {0xAC01}, true},
      {"Hangul jamo apart", {0x1100, 0x1161, 0x11A8}, false},
      {"a singleton (ANGSTROM SIGN)", {0x212B}, false},
      {"a non-starter decomposition", {0x344}, false},
      {"an excluded composite (DEVANAGARI QA)", {0x958}, false},
      {"a composite and a mark it does not take", {0x105, 0x301}, true},
      {"marks that compose, then one that does not", {0x61, 0x328, 0x301}, false},
      {"marks out of canonical order", {0x61, 0x301, 0x328}, false},
      {"a mark alone", {0x301}, true},
      {"a mark blocked by one of its class", {0x61, 0x301, 0x301}, false},
      {"a mark blocked by one of its class, composed", {0xE1, 0x301}, true},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(isNfc(row.text), row.nfc);
  }
}

}  // namespace
