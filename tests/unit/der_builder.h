// Builds DER test vectors from their parts, so that nested vectors carry
// lengths computed rather than counted by hand.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "unit/asn1_test_support.h"

namespace velt {
namespace test {

// One element: the identifier octet, the definite length in its shortest
// form, then the contents.
inline std::vector<uint8_t> tlvBytes(uint8_t identifier, const std::vector<uint8_t>& contents) {
  std::vector<uint8_t> out{identifier};
  const size_t n = contents.size();
  if (n < 0x80) {
    out.push_back(static_cast<uint8_t>(n));
  } else {
    std::vector<uint8_t> digits;
    for (size_t v = n; v != 0; v >>= 8) digits.insert(digits.begin(), static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(0x80 | digits.size()));
    out.insert(out.end(), digits.begin(), digits.end());
  }
  out.insert(out.end(), contents.begin(), contents.end());
  return out;
}

// The same in the hexadecimal form of the vectors: tlv(0x30, "02 01 05")
// gives "30 03 02 01 05".
inline std::string tlv(uint8_t identifier, const std::string& contentsHex) {
  return toHex(tlvBytes(identifier, fromHex(contentsHex)));
}

// Joins hexadecimal parts with single spaces.
inline std::string cat(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

}  // namespace test
}  // namespace velt
