// The dashed text of identifier octets (Asn1ObjectId::formatOctets) against
// the arcs read one by one and written with std::to_string: every first
// octet, every one-octet arc, arcs of several octets and octets that add
// nothing (0x80), and texts cut short by the arc count. Nothing is written
// past the terminating zero.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "primitives/asn1_object_id.h"
#include "support/hex.h"

namespace velt {
namespace {

// The text as the arcs give it: the first octet's two, then one per
// subidentifier (32 bits kept), as far as arcCount goes.
std::string expectedText(const std::vector<uint8_t>& octets, int32_t arcCount) {
  if (octets.empty()) return "";
  std::string text = std::to_string(octets[0] / 40) + "-" + std::to_string(octets[0] % 40);
  uint32_t value = 0;
  int32_t arcs = 2;
  for (size_t i = 1; i < octets.size() && arcs < arcCount; ++i) {
    value = value * 128 + (octets[i] & 0x7Fu);
    if (!(octets[i] & 0x80)) {
      text += "-" + std::to_string(value);
      value = 0;
      ++arcs;
    }
  }
  return text;
}

void expectFormats(const std::vector<uint8_t>& octets, int32_t arcCount) {
  SCOPED_TRACE(test::toHex(octets) + " arcs " + std::to_string(arcCount));
  const size_t room = Asn1ObjectId::textCapacityFor(arcCount);
  std::vector<char> buffer(room + 8, '\x55');
  const char* text = Asn1ObjectId::formatOctets(octets.data(), static_cast<int32_t>(octets.size()),
                                                arcCount, buffer.data());
  ASSERT_EQ(text, buffer.data());
  const std::string expected = expectedText(octets, arcCount);
  ASSERT_EQ(std::string(text), expected);
  for (size_t i = expected.size() + 1; i < buffer.size(); ++i)
    ASSERT_EQ(buffer[i], '\x55') << "written at " << i;
}

int32_t arcCountOf(const std::vector<uint8_t>& octets) {
  int32_t count = 2;
  for (size_t i = 1; i < octets.size(); ++i)
    if (!(octets[i] & 0x80)) ++count;
  return count;
}

TEST(ObjectIdTextTest, EveryFirstOctetAndOneOctetArc) {
  for (int first = 0; first < 256; ++first)
    expectFormats({static_cast<uint8_t>(first)}, 2);
  for (int arc = 0; arc < 128; ++arc) {
    expectFormats({0x55, 0x1D, static_cast<uint8_t>(arc)}, 4);
    // The arc in the middle, and one of each length after it.
    expectFormats({0x2B, static_cast<uint8_t>(arc), 0x05}, 4);
    expectFormats({0x2B, static_cast<uint8_t>(arc), 0x10, 0x7F, 0x01}, 6);
  }
}

TEST(ObjectIdTextTest, LongerArcsAndCutTexts) {
  const char* const rows[] = {
      "2B 06 01 04 01 D6 79 02 04 02",  // 1-3-6-1-4-1-11129-2-4-2
      "2A 86 48 86 F7 0D 01 01 0B",     // 1-2-840-113549-1-1-11
      "55 1D 80 0F",                    // a 0x80 octet that adds nothing
      "55 80 80 1D 0F",
      "55 81 00",                       // 128
      "55 FF FF FF FF 7F",              // beyond 32 bits: the low 32 kept
      "88 37 03",                       // a first octet above 79
      "55 1D",
      "55 1D 0F 81",                    // the last subidentifier unfinished
  };
  for (const char* row : rows) {
    const std::vector<uint8_t> octets = test::fromHex(row);
    const int32_t arcs = arcCountOf(octets);
    for (int32_t count = 0; count <= arcs + 1; ++count) expectFormats(octets, count);
  }
  expectFormats({}, 2);
}

}  // namespace
}  // namespace velt
