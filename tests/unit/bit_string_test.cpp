// Tests of BIT STRING and OCTET STRING: numbered bits, the first 32 bits as
// an integer, initBits, the named rendering and the plain hexadecimal one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "runtime/asn1_errors.h"
#include "support/asn1_hex.h"
#include "support/hex.h"

namespace velt {
namespace {

using test::decodeHex;
using test::encodeHex;
using test::fromHex;
using test::toHex;

// Decodes BIT STRING contents given as hex from "03 <length> <contents>".
void decodeContents(Asn1BitString& bits, const char* contents) {
  const std::vector<uint8_t> octets = fromHex(contents);
  std::vector<uint8_t> element = {0x03, static_cast<uint8_t>(octets.size())};
  element.insert(element.end(), octets.begin(), octets.end());
  ASSERT_EQ(decodeHex(bits, toHex(element)), 0);
}

// Key usage names of the test: bits 0 to 8.
const char* usageName(int32_t bit) {
  static const char* const kNames[] = {"digitalSignature", "nonRepudiation", "keyEncipherment",
                                       "dataEncipherment", "keyAgreement",   "keyCertSign",
                                       "cRLSign",          "encipherOnly",   "decipherOnly"};
  return bit >= 0 && bit < 9 ? kNames[bit] : nullptr;
}

TEST(BitStringTest, Arithmetic) {
  struct Row {
    const char* contents;
    int32_t significant;
    int32_t value;
    const char* names;
  };
  const Row rows[] = {
      {"07 80", 1, 1, "digitalSignature"},
      {"05 A0", 3, 5, "digitalSignature,keyEncipherment"},
      {"07 86 00", 9, 0x61, "digitalSignature,keyCertSign,cRLSign"},
      {"07 00 80", 9, 0x100, "decipherOnly"},
      {"00 FF FF FF FF FF", 40, -1, nullptr},
      {"00 00 00 00 01", 32, INT32_MIN, nullptr},
      {"00 00 00 00 00 80", 40, 0, nullptr},  // bit 32 lies past the first 32
      {"00", 0, 0, ""},
      {"03", -3, 0, ""},  // more unused bits than bits
      {"08 FF", 0, 0, ""},
      {"FF FF FF", -239, 0, ""},
      {"02 FF", 6, 0x3F, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.contents);
    Asn1NamedBitString bits(usageName);
    decodeContents(bits, row.contents);
    EXPECT_EQ(bits.significantBits(), row.significant);
    EXPECT_EQ(bits.bitsAsInt(), row.value);
    for (int32_t i = 0; i < row.significant && i < 32; ++i)
      EXPECT_EQ(bits.bit(i), static_cast<int>((static_cast<uint32_t>(row.value) >> i) & 1u)) << i;
    if (row.names) {
      ByteString text;
      bits.render(text, 0);
      EXPECT_EQ(text.str(), row.names);
    }
  }
}

TEST(BitStringTest, BitNumbering) {
  Asn1BitString bits;
  decodeContents(bits, "04 81 F0");
  // Bit 0 is the top bit of the second content octet.
  const int expected[] = {1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
  ASSERT_EQ(bits.significantBits(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(bits.bit(i), expected[i]) << i;
}

TEST(BitStringTest, InitBits) {
  struct Row {
    int32_t n;
    const char* contents;
  };
  const Row rows[] = {
      {0, "00"}, {1, "07 00"}, {7, "01 00"}, {8, "00 00"}, {9, "07 00 00"}, {16, "00 00 00"},
      {200, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.n);
    Asn1BitString bits;
    bits.initBits(row.n);
    EXPECT_EQ(bits.contentLength(), (row.n + 7) / 8 + 1);
    EXPECT_EQ(bits.significantBits(), row.n);
    EXPECT_EQ(bits.bitsAsInt(), 0);
    if (row.contents) {
      EXPECT_EQ(toHex(bits.contents(), static_cast<size_t>(bits.contentLength())), row.contents);
    }
  }
  Asn1BitString big;
  big.initBits(200);
  EXPECT_FALSE(big.contentsAreInline());
  EXPECT_EQ(encodeHex(big).substr(0, 9), "03 1A 00 ");
}

TEST(BitStringTest, NamedRendering) {
  // Bit 10 has no name and renders as its number in hexadecimal.
  Asn1NamedBitString bits(usageName);
  decodeContents(bits, "05 80 20");
  ByteString text;
  bits.render(text, 0);
  EXPECT_EQ(text.str(), "digitalSignature,0A");

  // Names A and B, appended to x.
  Asn1NamedBitString ab([](int32_t bit) -> const char* { return bit == 0 ? "A" : bit == 1 ? "B" : nullptr; });
  decodeContents(ab, "06 C0");
  ByteString appended("x");
  ab.render(appended, 0);
  EXPECT_EQ(appended.str(), "xA,B");

  // No set bit: nothing appended, nothing removed.
  Asn1NamedBitString none(usageName);
  decodeContents(none, "00 00");
  ByteString untouched("x,");
  none.render(untouched, 0);
  EXPECT_EQ(untouched.str(), "x,");

  // No name function at all: every set bit by number.
  Asn1NamedBitString anonymous;
  decodeContents(anonymous, "00 81");
  ByteString numbers;
  anonymous.render(numbers, 0);
  EXPECT_EQ(numbers.str(), "00,07");
}

TEST(BitStringTest, PlainRenderingShowsEveryOctet) {
  Asn1BitString bits;
  decodeContents(bits, "00 FF");
  ByteString text;
  bits.render(text, 0);
  EXPECT_EQ(text.str(), "00 FF");
  Asn1OctetString octets;
  ASSERT_EQ(decodeHex(octets, "04 02 04 A1"), 0);
  ByteString octetText;
  octets.render(octetText, 0);
  EXPECT_EQ(octetText.str(), "04 A1");
}

// Any first octet is kept and goes out as it came.
TEST(BitStringTest, ContentsKeptAsDecoded) {
  Asn1BitString bits;
  ASSERT_EQ(decodeHex(bits, "03 02 09 FF"), 0);
  EXPECT_EQ(encodeHex(bits), "03 02 09 FF");
  ASSERT_EQ(decodeHex(bits, "03 00"), 0);
  EXPECT_EQ(bits.significantBits(), 0);
  EXPECT_EQ(bits.bitsAsInt(), 0);
  EXPECT_EQ(bits.bit(0), 0);
  ByteString text;
  Asn1NamedBitString named(usageName);
  ASSERT_EQ(decodeHex(named, "03 00"), 0);
  named.render(text, 0);
  EXPECT_EQ(text.str(), "");
}

}  // namespace
}  // namespace velt
