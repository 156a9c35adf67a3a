// Tests of the primitive base and the scalar types: content storage inline
// and on the heap, INTEGER encoding and reading over the 32-bit range,
// BOOLEAN and NULL, hexadecimal rendering, integerLabel and the wildcard.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_scalar.h"
#include "runtime/asn1_errors.h"
#include "runtime/asn1_sequence.h"
#include "support/asn1_hex.h"
#include "support/hex.h"

namespace velt {
namespace {

using test::contentsHex;
using test::decodeHex;
using test::encodeHex;
using test::fromHex;

// Rendered at nesting level 4.
std::string rendered(Asn1Value& value) { return test::rendered(value, 4); }

// The defaults differ by type. An INTEGER starts as the one octet 00, the value zero; a BIT STRING
// starts with its octet for the number of unused bits; an OCTET STRING starts empty. The wildcard
// has tag 0 until it decodes an element.
TEST(PrimitiveTest, FreshValues) {
  Asn1Integer integer;
  EXPECT_EQ(integer.tagNumber(), 2);
  EXPECT_EQ(contentsHex(integer), "00");
  Asn1OctetString octets;
  EXPECT_EQ(octets.tagNumber(), 4);
  EXPECT_EQ(octets.contentLength(), 0);
  Asn1BitString bits;
  EXPECT_EQ(bits.tagNumber(), 3);
  EXPECT_EQ(contentsHex(bits), "00");
  Asn1Boolean flag;
  EXPECT_EQ(encodeHex(flag), "01 01 00");
  Asn1Null null;
  EXPECT_EQ(encodeHex(null), "05 00");
  Asn1AnyValue any;
  EXPECT_EQ(any.tagNumber(), 0);
  EXPECT_EQ(any.contentLength(), 0);
  EXPECT_TRUE(any.isWildcard());
}

// Up to 16 octets are held inline and 17 go to the heap. One object is reused throughout, so the
// way back from heap to inline storage is tested as well as the way out.
TEST(PrimitiveTest, InlineAndHeapContents) {
  Asn1OctetString octets;
  const std::string seventeen = "04 11 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10";
  ASSERT_EQ(decodeHex(octets, seventeen), 0);
  EXPECT_FALSE(octets.contentsAreInline());
  EXPECT_EQ(octets.contentLength(), 17);
  EXPECT_EQ(encodeHex(octets), seventeen);
  ASSERT_EQ(decodeHex(octets, "04 03 AA BB CC"), 0);
  EXPECT_TRUE(octets.contentsAreInline());
  EXPECT_EQ(contentsHex(octets), "AA BB CC");
  ASSERT_EQ(decodeHex(octets, "04 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"), 0);
  EXPECT_TRUE(octets.contentsAreInline());
  // Reserving room is enough to leave inline storage, before any contents are written. Releasing
  // the contents goes back to it.
  octets.allocContents(100);
  EXPECT_FALSE(octets.contentsAreInline());
  octets.releaseContents();
  EXPECT_TRUE(octets.contentsAreInline());
}

TEST(PrimitiveTest, SetContents) {
  Asn1OctetString octets;
  const std::vector<uint8_t> many(40, 0x11);
  octets.setContents(many.data(), 40);
  EXPECT_EQ(octets.contentLength(), 40);
  EXPECT_FALSE(octets.contentsAreInline());
  // A null pointer is allowed with length 0 and clears the contents, here after a heap buffer of
  // 40 octets was in use.
  octets.setContents(nullptr, 0);
  EXPECT_EQ(octets.contentLength(), 0);
  EXPECT_EQ(encodeHex(octets), "04 00");
}

TEST(IntegerTest, SetInt) {
  struct Row {
    int32_t value;
    const char* hex;
  };
  // The rows sit on both sides of each point where the length grows. 128 needs a leading 00
  // because 80 alone means -128, and -129 needs FF 7F because 7F alone means 127.
  const Row rows[] = {
      {0, "00"},
      {1, "01"},
      {127, "7F"},
      {128, "00 80"},
      {255, "00 FF"},
      {256, "01 00"},
      {32767, "7F FF"},
      {32768, "00 80 00"},
      {65535, "00 FF FF"},
      {8388607, "7F FF FF"},
      {8388608, "00 80 00 00"},
      {INT32_MAX, "7F FF FF FF"},
      {-1, "FF"},
      {-128, "80"},
      {-129, "FF 7F"},
      {-256, "FF 00"},
      {-32768, "80 00"},
      {-32769, "FF 7F FF"},
      {-8388608, "80 00 00"},
      {-8388609, "FF 7F FF FF"},
      {INT32_MIN, "80 00 00 00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    Asn1Integer integer;
    EXPECT_EQ(integer.setInt(row.value), row.value);
    EXPECT_EQ(contentsHex(integer), row.hex);
    EXPECT_TRUE(integer.contentsAreInline());
    EXPECT_EQ(integer.toInt(), row.value);
  }
}

// The minimal length of a 32-bit value in two's complement.
int32_t minimalLength(int64_t v) {
  // n octets hold the values from -2^(8n-1) to 2^(8n-1) - 1. For 128 one octet reaches only 127,
  // so n becomes 2; -128 still fits in one.
  int32_t n = 1;
  while (n < 4 && (v < -(int64_t{1} << (8 * n - 1)) || v >= (int64_t{1} << (8 * n - 1)))) ++n;
  return n;
}

// setInt then toInt gives the value back, in its minimal length, over a
// sweep of the whole 32-bit range and every octet boundary.
TEST(IntegerTest, SetIntToIntSweep) {
  std::vector<int64_t> values;
  // The counter is 64 bits wide because the last step would overflow 32 bits. The step is 15 less
  // than 65536, so the low two octets change from value to value instead of staying fixed.
  for (int64_t v = INT32_MIN; v <= INT32_MAX; v += 65521) values.push_back(v);
  for (int shift = 0; shift < 32; ++shift) {
    const int64_t p = int64_t{1} << shift;
    // Takes the two neighbours on each side of every power of two and its negative. Shift 7 gives
    // 126 to 130 and -130 to -126, the boundary between one octet and two.
    for (int64_t d = -2; d <= 2; ++d) {
      values.push_back(p + d);
      values.push_back(-p + d);
    }
  }
  values.push_back(INT32_MIN);
  values.push_back(INT32_MAX);
  // Both objects are reused for all the values, so octets left from a longer value would show when
  // a shorter one follows.
  Asn1Integer integer;
  Asn1Integer decoded;
  for (int64_t wide : values) {
    // The neighbours of 2^31 and -2^31 partly lie outside 32 bits; they are dropped before the
    // cast, which would change their value.
    if (wide < INT32_MIN || wide > INT32_MAX) continue;
    const int32_t v = static_cast<int32_t>(wide);
    integer.setInt(v);
    ASSERT_EQ(integer.toInt(), v);
    ASSERT_EQ(integer.contentLength(), minimalLength(v)) << v;
    // The encoding decodes back to the same value.
    const std::vector<uint8_t> encoding = fromHex(encodeHex(integer));
    ASSERT_EQ(decoded.decode(encoding.data(), static_cast<int32_t>(encoding.size())), 0);
    ASSERT_EQ(decoded.toInt(), v);
  }
}

TEST(IntegerTest, ToInt) {
  struct Row {
    const char* hex;
    int32_t value;
  };
  // Only the low 32 bits count when there are more than four octets: 01 02 03 04 05 reads as
  // 0x02030405, and 00 FF FF FF FF reads as -1 although the encoded number is positive. Empty
  // contents read as 0.
  const Row rows[] = {
      {"02 02 00 80", 128},
      {"02 02 FF 7F", -129},
      {"02 05 01 02 03 04 05", 0x02030405},
      {"02 05 80 01 02 03 04", 0x01020304},
      {"02 05 00 FF FF FF FF", -1},
      {"02 00", 0},
      {"02 02 00 7F", 127},
      {"02 01 80", -128},
      {"02 04 80 00 00 00", INT32_MIN},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hex);
    Asn1Integer integer;
    ASSERT_EQ(decodeHex(integer, row.hex), 0);
    EXPECT_EQ(integer.toInt(), row.value);
    // Nothing checks minimality: the octets go out as they came.
    EXPECT_EQ(encodeHex(integer), row.hex);
  }
}

TEST(IntegerTest, Rendering) {
  Asn1Integer integer;
  // An INTEGER renders as its content octets, not as a decimal number, so 255 keeps its leading
  // sign octet. Empty contents render as an empty text.
  ASSERT_EQ(decodeHex(integer, "02 02 00 FF"), 0);
  EXPECT_EQ(rendered(integer), "00 FF");
  ASSERT_EQ(decodeHex(integer, "02 00"), 0);
  EXPECT_EQ(rendered(integer), "");
  Asn1OctetString empty;
  EXPECT_EQ(rendered(empty), "");
  Asn1OctetString octets;
  ASSERT_EQ(decodeHex(octets, "04 02 04 A1"), 0);
  EXPECT_EQ(rendered(octets), "04 A1");
}

TEST(IntegerTest, NamedInteger) {
  Asn1NamedInteger unnamed;
  unnamed.setInt(9);
  EXPECT_EQ(rendered(unnamed), "09");
  // The function returns a name for a value, or null when it has none. With null, as for 9 here,
  // rendering falls back to the hex octets, the same as for an object built without a function.
  Asn1NamedInteger named([](int32_t v) -> const char* { return v == 2 ? "TerminalTypeG3" : nullptr; });
  named.setInt(2);
  EXPECT_EQ(rendered(named), "TerminalTypeG3");
  named.setInt(9);
  EXPECT_EQ(rendered(named), "09");
  EXPECT_EQ(named.tagNumber(), 2);
}

TEST(IntegerTest, IntegerLabel) {
  struct Row {
    int32_t n;
    const char* prefix;
    const char* suffix;
    const char* text;
  };
  // The number is written as the octets setInt would store, so 300 gives 01 2C and 128 gives 00 80
  // with its sign octet. Prefix and suffix go directly around them.
  const Row rows[] = {
      {0, "[", "]", "[00]"}, {300, "", "", "01 2C"}, {10, "", "", "0A"},
      {128, "", "", "00 80"}, {-1, "", "", "FF"},   {3, "V", "", "V03"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The old text shows what the flag does: false replaces it and true appends to it. The
    // returned C string covers the whole text, so the first row gives "old[00]".
    ByteString text("old");
    integerLabel(row.n, text, false, row.prefix, row.suffix);
    EXPECT_EQ(text.str(), row.text);
    ByteString appended("old");
    EXPECT_STREQ(integerLabel(row.n, appended, true, row.prefix, row.suffix),
                 (std::string("old") + row.text).c_str());
  }
}

// The separator stands between octets and not after the last, and a zero separator means none at
// all.
TEST(HexEncodeTest, Forms) {
  const uint8_t octets[] = {0x01, 0xA2, 0xFF};
  char out[16];
  EXPECT_STREQ(hexEncode(octets, 2, out, true, ' '), "01 A2");
  EXPECT_STREQ(hexEncode(octets, 3, out, false, ':'), "01:a2:ff");
  EXPECT_STREQ(hexEncode(octets, 3, out, true, '\0'), "01A2FF");
  // Exactly 3 * count octets with a separator.
  char exact[9];
  // Three octets take six digits, two separators and the terminating zero, nine in all. The
  // filling makes sure that the zero found at the end was written by hexEncode.
  std::memset(exact, 'x', sizeof exact);
  hexEncode(octets, 3, exact, true, ' ');
  EXPECT_STREQ(exact, "01 A2 FF");
  // Count 0 writes nothing at all.
  out[0] = 'q';
  // Not even a terminating zero is written, so a caller that may pass 0 must terminate the buffer
  // itself.
  hexEncode(octets, 0, out, true, ' ');
  EXPECT_EQ(out[0], 'q');
}

TEST(PrimitiveTest, CopyContentsToText) {
  Asn1OctetString octets;
  ASSERT_EQ(decodeHex(octets, "04 03 41 00 42"), 0);
  ByteString text("x");
  octets.copyContentsToText(text, true);
  EXPECT_EQ(text.size(), 4u);
  // The length is given because the contents hold a zero octet, at which a plain C string would
  // end.
  EXPECT_EQ(text.str(), std::string("xA\0B", 4));
  octets.copyContentsToText(text, false);
  EXPECT_EQ(text.str(), std::string("A\0B", 3));
}

TEST(BooleanTest, Vectors) {
  struct Row {
    const char* hex;
    int32_t status;
    const char* text;
  };
  // Any non-zero octet reads as TRUE, and 01 is kept rather than turned into FF. The contents must
  // be exactly one octet long.
  const Row rows[] = {
      {"01 01 FF", 0, "TRUE"},  {"01 01 01", 0, "TRUE"},  {"01 01 00", 0, "FALSE"},
      {"01 02 00 00", kMalformed, ""}, {"01 00", kMalformed, ""}, {"02 01 00", kUnexpectedTag, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hex);
    Asn1Boolean flag;
    EXPECT_EQ(decodeHex(flag, row.hex), row.status);
    // After a failed decode there is no value to compare, so the text column is left empty in
    // those rows.
    if (row.status != 0) continue;
    EXPECT_EQ(rendered(flag), row.text);
    // The octet goes out as it came.
    EXPECT_EQ(encodeHex(flag), row.hex);
  }
  Asn1Boolean flag;
  flag.setValue(true);
  EXPECT_EQ(flag.value(), 0xFF);
  EXPECT_EQ(encodeHex(flag), "01 01 FF");
}

TEST(NullTest, Vectors) {
  Asn1Null null;
  EXPECT_EQ(decodeHex(null, "05 00"), 0);
  EXPECT_EQ(rendered(null), "NULL");
  EXPECT_EQ(decodeHex(null, "05 01 00"), kMalformed);
  // The length 81 00 is the long form of zero and is accepted; only actual contents make a NULL
  // malformed.
  EXPECT_EQ(decodeHex(null, "05 81 00"), 0);
}

// The wildcard takes any one element, keeps its number and form, and reads
// its contents as octets.
TEST(AnyValueTest, TakesAnyElement) {
  struct Row {
    const char* name;
    const char* hex;
    int32_t number;
    bool constructed;
    const char* reencoded;
  };
  // The class bits are not kept: A3 comes back as 23, the constructed bit 0x20 plus number 3, and
  // 81 comes back as 01. Lengths are written in their shortest form, so 82 00 01 becomes 01.
  const Row rows[] = {
      {"integer", "02 01 05", 2, false, "02 01 05"},
      {"sequence", "30 03 02 01 05", 16, true, "30 03 02 01 05"},
      {"context constructed", "A3 03 02 01 05", 3, true, "23 03 02 01 05"},
      {"context primitive", "81 02 AB CD", 1, false, "01 02 AB CD"},
      {"two-octet identifier", "1F 40 00", 64, false, "1F 40 00"},
      {"non-minimal length", "04 82 00 01 EE", 4, false, "04 01 EE"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Asn1AnyValue any;
    ASSERT_EQ(decodeHex(any, row.hex), 0);
    EXPECT_EQ(any.tagNumber(), row.number);
    EXPECT_EQ(any.isConstructed(), row.constructed);
    EXPECT_EQ(encodeHex(any), row.reencoded);
  }
  Asn1AnyValue any;
  ASSERT_EQ(decodeHex(any, "04 02 AB CD"), 0);
  EXPECT_EQ(rendered(any), "AB CD");
  // The header announces five octets but only two follow.
  EXPECT_EQ(decodeHex(any, "04 05 AB CD"), kMalformed);
}

// AnyPair ::= SEQUENCE { first ANY, second ANY OPTIONAL }
class AnyPair : public Asn1Sequence {
 public:
  AnyPair() {
    // The argument does not make the component mandatory: AsComponents decodes a sequence with one
    // element successfully and then finds second not present.
    second.setOptional(false);
    // Components and names are listed in the same order, which is also the order in which the
    // elements are taken.
    addComponents({&first, &second});
    addNames({"w_first", "w_second"});
  }
  Asn1AnyValue first;
  Asn1AnyValue second;
};

TEST(AnyValueTest, AsComponents) {
  AnyPair pair;
  // Each wildcard takes exactly one element: 06 01 00 goes to first and 05 00 to second. In the
  // shorter sequence below, first uses up all three octets and nothing is left for second.
  ASSERT_EQ(decodeHex(pair, "30 05 06 01 00 05 00"), 0);
  EXPECT_EQ(pair.first.tagNumber(), 6);
  EXPECT_EQ(pair.second.tagNumber(), 5);
  EXPECT_TRUE(pair.second.isPresent());
  EXPECT_EQ(encodeHex(pair), "30 05 06 01 00 05 00");
  AnyPair single;
  ASSERT_EQ(decodeHex(single, "30 03 01 01 FF"), 0);
  EXPECT_FALSE(single.second.isPresent());
}

}  // namespace
}  // namespace velt
