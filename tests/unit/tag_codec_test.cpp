// Tests of the identifier-and-length codec: parsing headers within the
// available octets, sizing and writing them, the header check of readHeader
// (class, form, number, the wildcard) and the lengths near 2^31.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_scalar.h"
#include "runtime/asn1_errors.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_sequence.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_tag.h"
#include "support/asn1_hex.h"
#include "support/hex.h"

namespace velt {
namespace {

using test::ExactBlock;
using test::decodeHex;
using test::encodeHex;
using test::fromHex;
using test::toHex;

// The cursor's header read as a status, as the rows give it.
int32_t peekHeaderAt(const uint8_t* octets, int64_t available, ParsedHeader* out) {
  return Asn1Cursor(octets, available).peekHeader(out) ? 0 : kMalformed;
}

// Every row is parsed from a block of exactly its octets, so a read past
// the end of the input shows up under the address sanitizer.
TEST(CursorHeaderTest, Vectors) {
  // number, headerSize and length count only in rows whose status is 0; the zeros in refused rows
  // are fillers and are not compared. headerSize covers the identifier and the length octets
  // together, so 1F 81 00 00 gives 4.
  struct Row {
    const char* name;
    const char* hex;
    int32_t status;
    int32_t number;
    int32_t headerSize;
    int32_t length;
  };
  // In a three-octet identifier the second octet gives its low seven bits and the third all eight:
  // 1F 81 80 is 1 * 128 + 128 = 256, and 1F FF FF is 127 * 128 + 255 = 16511, the top of the
  // range. Length octets may carry a leading zero as long as the value stays within 2^31-1: 85 00
  // 00 00 00 05 reads as 5, while 85 01 00 00 00 05 and 84 80 00 00 00 are refused.
  const Row rows[] = {
      {"low number", "02 01 05", 0, 2, 2, 1},
      {"number 30 in one octet", "1E 00", 0, 30, 2, 0},
      {"number 31 in two octets", "1F 1F 00", 0, 31, 3, 0},
      {"number 127 in two octets", "1F 7F 00", 0, 127, 3, 0},
      {"number 128 in three octets", "1F 81 00 00", 0, 128, 4, 0},
      {"number 16383", "1F FF 7F 00", 0, 16383, 4, 0},
      {"third octet taken whole", "1F 81 80 00", 0, 256, 4, 0},
      {"largest three-octet number", "1F FF FF 00", 0, 16511, 4, 0},
      {"non-minimal identifier", "1F 05 00", 0, 5, 3, 0},
      {"context constructed", "A3 00", 0, 3, 2, 0},
      {"length 127", "04 7F", 0, 4, 2, 127},
      {"length 128", "04 81 80", 0, 4, 3, 128},
      {"length 255", "04 81 FF", 0, 4, 3, 255},
      {"length 256", "04 82 01 00", 0, 4, 4, 256},
      {"length 65535", "04 82 FF FF", 0, 4, 4, 65535},
      {"length 65536", "04 83 01 00 00", 0, 4, 5, 65536},
      {"length 16777216", "04 84 01 00 00 00", 0, 4, 6, 16777216},
      {"length 2^31-1", "04 84 7F FF FF FF", 0, 4, 6, INT32_MAX},
      {"non-minimal length", "04 82 00 05", 0, 4, 4, 5},
      {"indefinite marker reads as 0", "30 80", 0, 16, 2, 0},
      {"five length octets, the first zero", "04 85 00 00 00 00 05", 0, 4, 7, 5},
      {"five length octets, beyond 32 bits", "04 85 01 00 00 00 05", kMalformed, 0, 0, 0},
      {"four octets, top bit set", "04 84 80 00 00 00", kMalformed, 0, 0, 0},
      {"four octets, all ones", "04 84 FF FF FF FF", kMalformed, 0, 0, 0},
      {"five octets, last four negative", "04 85 00 80 00 00 00", kMalformed, 0, 0, 0},
      {"nothing", "", kMalformed, 0, 0, 0},
      {"identifier only", "02", kMalformed, 0, 0, 0},
      {"two-octet identifier cut", "1F", kMalformed, 0, 0, 0},
      {"three-octet identifier cut", "1F 81", kMalformed, 0, 0, 0},
      {"no length octet after three-octet identifier", "1F 81 00", kMalformed, 0, 0, 0},
      {"no length octet after two-octet identifier", "1F 10", kMalformed, 0, 0, 0},
      {"length octets cut", "04 82 00", kMalformed, 0, 0, 0},
      {"long length octets cut", "04 FF 00 00", kMalformed, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExactBlock block(fromHex(row.hex));
    ParsedHeader parsed;
    EXPECT_EQ(peekHeaderAt(block.data(), block.size(), &parsed), row.status);
    if (row.status != 0) continue;
    EXPECT_EQ(parsed.number, row.number);
    EXPECT_EQ(parsed.headerSize, row.headerSize);
    EXPECT_EQ(parsed.length, row.length);
  }
}

// The contents themselves are not the parser's concern: a header whose
// length runs past the available octets still parses.
TEST(CursorHeaderTest, ContentsNotChecked) {
  // Six octets of header and no contents at all: the parser needs only the header itself to be
  // complete.
  ExactBlock block(fromHex("04 84 7F FF FF FF"));
  ParsedHeader parsed;
  ASSERT_EQ(peekHeaderAt(block.data(), block.size(), &parsed), 0);
  EXPECT_EQ(parsed.length, INT32_MAX);
}

// The identifier takes one octet up to number 30, two up to 127, three up to 16511 and four from
// 16512; the length takes one octet up to 127 and one more at 128, 256, 65536 and 16777216.
// Nothing grows at 16384, because the third identifier octet holds eight bits. The last row adds
// both parts: 3 + 5 = 8.
TEST(HeaderSizeTest, Boundaries) {
  struct Row {
    int32_t number;
    int32_t length;
    int size;
  };
  const Row rows[] = {
      {0, 0, 2},         {30, 0, 2},        {31, 0, 3},       {127, 0, 3},
      {128, 0, 4},       {16383, 0, 4},     {16384, 0, 4},    {16511, 0, 4},
      {16512, 0, 5},
      {4, 127, 2},       {4, 128, 3},       {4, 255, 3},      {4, 256, 4},
      {4, 65535, 4},     {4, 65536, 5},     {4, 16777215, 5}, {4, 16777216, 6},
      {4, INT32_MAX, 6}, {128, INT32_MAX, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.number << " / " << row.length);
    Asn1Tag tag;
    tag.number = row.number;
    tag.length = row.length;
    EXPECT_EQ(tag.headerSize(), row.size);
  }
}

TEST(WriteTagHeaderTest, Vectors) {
  struct Row {
    int32_t number;
    int32_t length;
    uint8_t bits;
    const char* hex;
  };
  // Numbers from 31 up put 1F in the low five bits of the first octet, so 40 with bits 0xA0 gives
  // BF 28. 16384 is 127 * 128 + 128 and still fits three octets as FF 80, while 16512 moves to
  // plain base-128 digits 1, 1, 0, written 81 81 00.
  const Row rows[] = {
      {30, 0, 0x00, "1E 00"},
      {31, 0, 0x00, "1F 1F 00"},
      {127, 0, 0x00, "1F 7F 00"},
      {128, 0, 0x00, "1F 81 00 00"},
      {16383, 0, 0x00, "1F FF 7F 00"},
      {16384, 0, 0x00, "1F FF 80 00"},
      {16511, 0, 0x00, "1F FF FF 00"},
      {16512, 0, 0x00, "1F 81 81 00 00"},
      {4, 127, 0x00, "04 7F"},
      {4, 128, 0x00, "04 81 80"},
      {4, 255, 0x00, "04 81 FF"},
      {4, 256, 0x00, "04 82 01 00"},
      {4, 65535, 0x00, "04 82 FF FF"},
      {4, 65536, 0x00, "04 83 01 00 00"},
      {4, 16777215, 0x00, "04 83 FF FF FF"},
      {4, 16777216, 0x00, "04 84 01 00 00 00"},
      {4, INT32_MAX, 0x00, "04 84 7F FF FF FF"},
      {16, 2, 0x20, "30 02"},
      {3, 0, 0xA0, "A3 00"},
      {2, 1, 0x80, "82 01"},
      {40, 0, 0xA0, "BF 28 00"},
      {5, 0, 0xBF, "A5 00"},  // the low five bits of bits are ignored
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hex);
    uint8_t out[16] = {};
    const int n = writeTagHeader(out, row.number, row.length, row.bits);
    EXPECT_EQ(toHex(out, static_cast<size_t>(n)), row.hex);
    Asn1Tag tag;
    tag.number = row.number;
    tag.length = row.length;
    // A buffer sized from headerSize is large enough only if the writer produces that same count.
    EXPECT_EQ(n, tag.headerSize());
  }
}

// Every tag number that parseTagLength can produce is written in as many
// octets as headerSize says, and parses back to itself.
TEST(WriteTagHeaderTest, EveryParsableNumberRoundTrips) {
  const int32_t lengths[] = {0, 127, 128, 255, 256, 65535, 65536, 16777215, 16777216, INT32_MAX};
  // 127 * 128 + 255 = 16511 is the last number that reads back. The next, 16512, is written 1F 81
  // 81 00, and the parser would stop after the third octet and take it for 128 + 129 = 257.
  for (int32_t number = 0; number <= 127 * 128 + 255; ++number) {
    for (int32_t length : lengths) {
      uint8_t out[16] = {};
      const int n = writeTagHeader(out, number, length, 0x80);
      Asn1Tag tag;
      tag.number = number;
      tag.length = length;
      // The asserts end the test at the first mismatch; 16512 numbers with 10 lengths each could
      // otherwise report up to 165,120 failures.
      ASSERT_EQ(n, tag.headerSize()) << number << " / " << length;
      ParsedHeader parsed;
      ASSERT_EQ(peekHeaderAt(out, n, &parsed), 0) << number << " / " << length;
      ASSERT_EQ(parsed.number, number);
      ASSERT_EQ(parsed.length, length);
      ASSERT_EQ(parsed.headerSize, n);
    }
  }
}

// Every three-octet identifier the parser accepts gives a number that the
// writer handles in headerSize octets.
TEST(WriteTagHeaderTest, EveryThreeOctetIdentifier) {
  for (int second = 0x80; second <= 0xFF; ++second) {
    for (int third = 0; third <= 0xFF; ++third) {
      // 0x9F is the context class with the long-form marker 1F, and the closing 0x00 is the length
      // octet, without which the header would be refused as cut.
      const uint8_t in[] = {0x9F, static_cast<uint8_t>(second), static_cast<uint8_t>(third), 0x00};
      ParsedHeader parsed;
      ASSERT_EQ(peekHeaderAt(in, sizeof in, &parsed), 0);
      ASSERT_EQ(parsed.number, (second & 0x7F) * 128 + third);
      uint8_t out[16] = {};
      Asn1Tag tag;
      tag.number = parsed.number;
      // The size is not compared with the four octets read, because a number may come back
      // shorter: 9F 80 05 holds 5, which is written as a one-octet identifier and a length octet,
      // 2 in all.
      ASSERT_EQ(writeTagHeader(out, parsed.number, 0, 0x80), tag.headerSize());
    }
  }
}

// A wildcard takes an element with the largest parsable number; measuring
// and writing it agree, and the encoding is the one it was read from.
TEST(WriteTagHeaderTest, DecodedLargeNumberReencodesToItsMeasuredSize) {
  Asn1AnyValue any;
  ASSERT_EQ(decodeHex(any, "1F FF FF 01 AB"), 0);
  EXPECT_EQ(any.tagNumber(), 16511);
  EXPECT_EQ(any.encodedLength(), 5);
  EXPECT_EQ(encodeHex(any), "1F FF FF 01 AB");
}

// Above 16,777,215 content octets the length takes 0x84 and four octets.
TEST(WriteTagHeaderTest, DecodedLongLengthReencodesToItsMeasuredSize) {
  const int32_t n = 16777216;
  std::vector<uint8_t> input = {0x04, 0x84, 0x01, 0x00, 0x00, 0x00};
  input.resize(input.size() + n, 0x5A);
  Asn1OctetString octets;
  ASSERT_EQ(octets.decode(input.data(), static_cast<int32_t>(input.size())), 0);
  EXPECT_EQ(octets.contentLength(), n);
  // The header is 04, 84 and four length octets, so 6 come before the contents. This has to hold
  // before encode runs, since encode is given only a pointer and out has exactly n + 6 octets.
  ASSERT_EQ(octets.encodedLength(), n + 6);
  std::vector<uint8_t> out(input.size(), 0);
  octets.encode(out.data());
  EXPECT_EQ(out, input);
}

// readHeader: class and form of the identifier, the number, the length
// against the available octets; a failure leaves the read cursor alone.
TEST(ReadHeaderTest, Vectors) {
  // The four ways a value can expect its header: by its universal tag, by an implicit [2], by the
  // wrapper of an explicit [0], or with no expectation.
  enum Kind { kUniversalInteger, kImplicitInteger2, kExplicitInteger0, kWildcard };
  struct Row {
    const char* name;
    Kind kind;
    const char* hex;
    int32_t status;
  };
  // 22 is INTEGER with the constructed bit 0x20 set and is refused for a universal tag, while A2
  // is accepted for an implicit one, whose form is not checked. An explicit wrapper must be
  // constructed, so 80 fails where A0 passes. A wrong identifier gives kUnexpectedTag; a length
  // beyond the input or an absent header gives kMalformed.
  const Row rows[] = {
      {"universal", kUniversalInteger, "02 01 05", 0},
      {"universal, context class", kUniversalInteger, "82 01 05", kUnexpectedTag},
      {"universal, constructed", kUniversalInteger, "22 01 05", kUnexpectedTag},
      {"universal, other number", kUniversalInteger, "04 01 05", kUnexpectedTag},
      {"universal, longer than input", kUniversalInteger, "02 02 05", kMalformed},
      {"universal, nothing", kUniversalInteger, "", kMalformed},
      {"implicit, primitive", kImplicitInteger2, "82 01 05", 0},
      {"implicit, constructed accepted", kImplicitInteger2, "A2 01 05", 0},
      {"implicit, universal identifier", kImplicitInteger2, "02 01 05", kUnexpectedTag},
      {"implicit, other number", kImplicitInteger2, "83 01 05", kUnexpectedTag},
      {"explicit", kExplicitInteger0, "A0 03 02 01 05", 0},
      {"explicit, primitive wrapper", kExplicitInteger0, "80 03 02 01 05", kUnexpectedTag},
      {"explicit, other number", kExplicitInteger0, "A1 03 02 01 05", kUnexpectedTag},
      {"wildcard, context constructed", kWildcard, "A3 03 02 01 05", 0},
      {"wildcard, universal", kWildcard, "0C 01 41", 0},
      {"wildcard, cut", kWildcard, "0C 02 41", kMalformed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Asn1Integer integer;
    Asn1AnyValue any;
    Asn1Value* value = &integer;
    bool outer = false;
    if (row.kind == kImplicitInteger2) integer.setContextTag(2, false);
    if (row.kind == kExplicitInteger0) {
      integer.setContextTag(0, true);
      // With outer set, readHeader matches the wrapper's identifier A0, not the INTEGER's own 02
      // inside it.
      outer = true;
    }
    if (row.kind == kWildcard) value = &any;
    ExactBlock block(fromHex(row.hex));
    value->setReadCursor(block.data());
    int32_t total = -1;
    EXPECT_EQ(value->readHeader(block.size(), outer, &total), row.status);
    if (row.status == 0) {
      // total counts header and contents: 3 for 02 01 05 and 5 for A0 03 02 01 05.
      EXPECT_EQ(total, block.size());
      EXPECT_NE(value->readCursor(), block.data());
    } else {
      EXPECT_EQ(value->readCursor(), block.data());
    }
  }
}

TEST(ReadHeaderTest, WildcardKeepsNumberAndConstructedBit) {
  Asn1AnyValue any;
  ASSERT_EQ(decodeHex(any, "A3 03 02 01 05"), 0);
  EXPECT_EQ(any.tagNumber(), 3);
  EXPECT_TRUE(any.isConstructed());
  EXPECT_FALSE(any.isContextTagged());
  EXPECT_EQ(toHex(any.contents(), static_cast<size_t>(any.contentLength())), "02 01 05");
  // The wildcard keeps the number and the constructed bit but not the class, so A3 goes in and
  // 0x20 | 3 = 23 comes out.
  EXPECT_EQ(encodeHex(any), "23 03 02 01 05");
}

TEST(ReadHeaderTest, NothingAvailable) {
  Asn1Integer integer;
  // The octet is the right INTEGER identifier, so a reader that ignored the count would get past
  // the tag; zero and negative counts must be refused before that.
  const uint8_t octet = 0x02;
  integer.setReadCursor(&octet);
  EXPECT_EQ(integer.readHeader(0, false), kMalformed);
  EXPECT_EQ(integer.readHeader(-1, false), kMalformed);
}

// An element whose declared length passes the octets available is -10405
// whatever the length says, also where header size plus length passes 2^31.
TEST(LengthOverflowTest, ElementLongerThanInput) {
  // 0x7FFFFFF9 plus a header of 6 is 2^31-1, which still fits a signed 32-bit sum but is far
  // beyond the ten octets given; with 0x7FFFFFFA the sum no longer fits and must not be formed in
  // 32 bits. The last three inputs have lengths that the header parser itself refuses.
  const char* const inputs[] = {
      "04 0A 01 02 03 04 05 06 07 08 09",  // 10 declared, 9 follow
      "04 84 7F FF FF FF 00",
      "04 84 7F FF FF FA 00 00 00 00",  // 6 + 0x7FFFFFFA is exactly 2^31
      "04 84 7F FF FF F9 00 00 00 00",
      "04 84 80 00 00 00 00",
      "04 84 FF FF FF FF 00",
      "04 85 FF 7F FF FF FF 00",
  };
  for (const char* hex : inputs) {
    SCOPED_TRACE(hex);
    Asn1OctetString octets;
    EXPECT_EQ(decodeHex(octets, hex), kMalformed);
  }
}

// Wrapped ::= SEQUENCE { value [0] EXPLICIT OCTET STRING }
class Wrapped : public Asn1Sequence {
 public:
  // value is already constructed when this body runs, so its tag can be set and its address handed
  // over.
  Wrapped() {
    value.setContextTag(0, true);
    addComponents({&value});
    addNames({"w_value"});
  }
  Asn1OctetString value;
};

// Either ::= CHOICE { octets OCTET STRING, number INTEGER }
class Either : public Asn1Choice {
 public:
  Either() { addAlternatives({&octets, &number}, {"w_octets", "w_number"}); }
  Asn1OctetString octets;
  Asn1Integer number;
};

// The same inside a SEQUENCE (decodeChild), behind an explicit wrapper and
// at the root of a holder (tlvSizeAtCursor).
TEST(LengthOverflowTest, InsideCompositesAndHolders) {
  {
    // The same object decodes all four inputs, so the final success also shows that earlier
    // refusals leave nothing behind that blocks it. The length 0x7FFFFFFA moves outward: first on
    // the OCTET STRING, then on the A0 wrapper, then on the SEQUENCE.
    Wrapped wrapped;
    EXPECT_EQ(decodeHex(wrapped, "30 09 A0 07 04 84 7F FF FF FA 00"), kMalformed);
    EXPECT_EQ(decodeHex(wrapped, "30 09 A0 84 7F FF FF FA 00 00 00"), kMalformed);
    EXPECT_EQ(decodeHex(wrapped, "30 84 7F FF FF FA A0 03 04 01 00"), kMalformed);
    EXPECT_EQ(decodeHex(wrapped, "30 05 A0 03 04 01 00"), 0);
  }
  {
    Either either;
    EXPECT_EQ(decodeHex(either, "04 84 7F FF FF FA 00"), kMalformed);
    EXPECT_EQ(decodeHex(either, "04 84 80 00 00 00 00"), kMalformed);
    EXPECT_EQ(decodeHex(either, "04 01 00"), 0);
    // The vector has to outlive the cursor that is set into it below. tlvSizeAtCursor reports a
    // refusal as a negative size.
    const std::vector<uint8_t> octets = fromHex("04 84 7F FF FF FA 00");
    either.setReadCursor(octets.data());
    EXPECT_LT(either.tlvSizeAtCursor(static_cast<int64_t>(octets.size())), 0);
  }
}

// setContextTag: explicit fills the wrapper from the value's own header;
// implicit replaces the number and adds the context class, keeping the form.
TEST(SetContextTagTest, ExplicitAndImplicit) {
  Asn1Integer explicitValue;
  // 300 is 0x012C, so the INTEGER is 02 02 01 2C, and its 4 octets become the wrapper's length.
  // The number is set first, so the header is complete when the wrapper is filled from it.
  explicitValue.setInt(300);
  explicitValue.setContextTag(5, true);
  EXPECT_TRUE(explicitValue.isExplicit());
  EXPECT_EQ(explicitValue.outerTag().number, 5);
  EXPECT_EQ(explicitValue.outerTag().bits, 0xA0);
  EXPECT_EQ(explicitValue.outerTag().length, 4);
  EXPECT_EQ(explicitValue.tagNumber(), 2);
  EXPECT_EQ(encodeHex(explicitValue), "A5 04 02 02 01 2C");

  Asn1Sequence implicitSequence;
  // A SEQUENCE is constructed and stays so under the new tag: 0x80 | 0x20 | 1 = A1.
  implicitSequence.setContextTag(1, false);
  EXPECT_FALSE(implicitSequence.isExplicit());
  EXPECT_TRUE(implicitSequence.isContextTagged());
  EXPECT_TRUE(implicitSequence.isConstructed());
  EXPECT_EQ(encodeHex(implicitSequence), "A1 00");

  Asn1Boolean implicitBoolean;
  // 40 does not fit the five bits of the first octet, so the identifier becomes 9F 28. The
  // contents are the single 00 of a fresh value.
  implicitBoolean.setContextTag(40, false);
  EXPECT_EQ(encodeHex(implicitBoolean), "9F 28 01 00");
}

TEST(SetContentLengthTest, KeepsWrapperLength) {
  Asn1OctetString octets;
  octets.setContextTag(0, true);
  // The length is set after the wrapper exists, so the wrapper has to be updated with it. 200
  // octets need a header of 3 (04 81 C8), which gives 203 inside; the wrapper's own header adds 3
  // more, 206 in all.
  octets.setContentLength(200);
  EXPECT_EQ(octets.outerTag().length, 203);
  EXPECT_EQ(octets.encodedLength(), 206);
}

TEST(FlagsTest, SetAndClear) {
  Asn1Integer value;
  EXPECT_EQ(value.flags(), Asn1Value::kPresent);
  // The argument says whether the value is present; the optional flag is set either way.
  value.setOptional(false);
  EXPECT_TRUE(value.isOptional());
  EXPECT_FALSE(value.isPresent());
  value.setOptional(true);
  EXPECT_TRUE(value.isPresent());
  value.setChoice(true);
  value.setHolder(true);
  value.setExplicit(true);
  EXPECT_EQ(value.flags(), 0x1F);
  value.setChoice(false);
  value.setHolder(false);
  value.setExplicit(false);
  value.setPresent(false);
  EXPECT_EQ(value.flags(), Asn1Value::kOptional);
  Either either;
  EXPECT_TRUE(either.isHolder());
  EXPECT_TRUE(either.isChoice());
  // A CHOICE has no tag of its own in the encoding, so the number is 0.
  EXPECT_EQ(either.tagNumber(), 0);
}

}  // namespace
}  // namespace velt
