// The dotted text of an OBJECT IDENTIFIER's contents (Asn1ObjectId::
// dottedText), the model's identifiers: every arc of any size, the first
// subidentifier's two arcs, texts longer than the stack room, and octets that
// are no identifier.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "primitives/asn1_object_id.h"
#include "support/certificate_builder.h"
#include "support/hex.h"

namespace velt {
namespace {

namespace der = velt::test::der;
using der::Bytes;

TEST(DottedOid, Table) {
  struct Row {
    const char* name;
    const char* hex;
    const char* dotted;
  };
  const Row rows[] = {
      {"rsaEncryption", "2a864886f70d010101", "1.2.840.113549.1.1.1"},
      {"first arc 0", "27", "0.39"},
      {"first arc 1", "28", "1.0"},
      {"first arc 2, second arc 0", "50", "2.0"},
      {"first octet 120", "78", "2.40"},
      {"first subidentifier of two octets: 2.999", "883703", "2.999.3"},
      {"arc of 2^28", "2a038180808000", "1.2.3.268435456"},
      {"uuid arc of 128 bits", "6983f09da7ebcfdee0c7a1a7b2c0948cc8f9d776",
       "2.25.329800735698586629295641978511506172918"},
      {"second arc beyond 64 bits", "8aebe3d7c5d698c08050", "2.100000000000000000000"},
      {"arc of exactly 56 bits", "2a ff ff ff ff ff ff ff 7f", "1.2.72057594037927935"},
      {"arc of 63 bits", "2a ff ff ff ff ff ff ff ff 7f", "1.2.9223372036854775807"},
      {"arc of 57 bits, past the short road", "2a 81 ff ff ff ff ff ff ff 7f",
       "1.2.144115188075855871"},
      {"first subidentifier of 57 bits", "81 ff ff ff ff ff ff ff 7f", "2.144115188075855791"},
      {"octets 0x80 before an arc add nothing", "2a 80 80 01", "1.2.1"},
      {"arcs of 99, 100 and 127", "2a 63 64 7f", "1.2.99.100.127"},
      {"empty", "", ""},
      {"unterminated last subidentifier", "2a86", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes octets = der::hex(row.hex);
    EXPECT_EQ(Asn1ObjectId::dottedText(octets.data(), octets.size()), row.dotted);
  }
}

// Identifier contents of 1.2.<arc> for an arc given in decimal, by the
// schoolbook method the conversion replaces.
Bytes arcContents(const std::string& decimal) {
  std::vector<uint8_t> base128{0};  // least significant first
  for (const char digit : decimal) {
    uint32_t carry = static_cast<uint32_t>(digit - '0');
    for (uint8_t& d : base128) {
      const uint32_t v = d * 10u + carry;
      d = static_cast<uint8_t>(v & 0x7F);
      carry = v >> 7;
    }
    for (; carry; carry >>= 7) base128.push_back(static_cast<uint8_t>(carry & 0x7F));
  }
  Bytes out{0x2A};
  for (size_t i = base128.size(); i-- > 0;)
    out.push_back(static_cast<uint8_t>(base128[i] | (i ? 0x80 : 0)));
  return out;
}

// Arcs long enough for the halving conversion, at its block sizes and
// beside them: every digit as the schoolbook method gives it.
TEST(DottedOid, LongArcs) {
  uint32_t seed = 12345;
  for (const size_t digits : {9, 300, 309, 310, 620, 1233, 2500, 4933, 9866, 20000}) {
    std::string decimal;
    for (size_t i = 0; i < digits; ++i) {
      seed = seed * 1103515245u + 12345u;
      decimal += static_cast<char>('0' + (seed >> 16) % 10);
    }
    if (decimal[0] == '0') decimal[0] = '7';
    SCOPED_TRACE(digits);
    const Bytes octets = arcContents(decimal);
    EXPECT_EQ(Asn1ObjectId::dottedText(octets.data(), octets.size()), "1.2." + decimal);
  }
  // Runs of nines and of zeros carry through every block.
  for (const std::string& decimal : {std::string(5000, '9'), "1" + std::string(5000, '0')}) {
    const Bytes octets = arcContents(decimal);
    EXPECT_EQ(Asn1ObjectId::dottedText(octets.data(), octets.size()), "1.2." + decimal);
  }
}

// Texts longer than the room the text is first written in, with an arc
// past 56 bits among them: every arc in order.
TEST(DottedOid, LongerThanTheStackRoom) {
  for (const size_t arcs : {60, 63, 64, 65, 200}) {
    SCOPED_TRACE(arcs);
    Bytes octets{0x2A};
    std::string expected = "1.2";
    for (size_t i = 0; i < arcs; ++i) {
      if (i == arcs / 2) {
        // 2^63 - 1 in nine octets.
        for (int k = 0; k < 8; ++k) octets.push_back(0xFF);
        octets.push_back(0x7F);
        expected += ".9223372036854775807";
      }
      const uint32_t arc = i % 3 == 0 ? 127 : i % 3 == 1 ? 16383 : 7;
      if (arc >= 128) octets.push_back(static_cast<uint8_t>(0x80 | arc >> 7));
      octets.push_back(static_cast<uint8_t>(arc & 0x7F));
      expected += "." + std::to_string(arc);
    }
    EXPECT_EQ(Asn1ObjectId::dottedText(octets.data(), octets.size()), expected);
  }
}

}  // namespace
}  // namespace velt
