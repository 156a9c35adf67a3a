// Helpers shared by the string, code-page and time tests: hex vectors and
// octet texts.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace velt {
namespace testing_support {

// "4E 2D 65 87" (spaces optional) to octets.
inline std::vector<uint8_t> fromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  int high = -1;
  for (char c : hex) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    const int v = std::isdigit(static_cast<unsigned char>(c))
                      ? c - '0'
                      : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

// Octets to "D6 D0 CE C4", for readable failures.
inline std::string toHex(const uint8_t* octets, size_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += kDigits[octets[i] >> 4];
    out += kDigits[octets[i] & 0x0F];
  }
  return out;
}

inline std::string toHex(const std::string& s) {
  return toHex(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

inline std::string toHex(const std::vector<uint8_t>& v) { return toHex(v.data(), v.size()); }

}  // namespace testing_support
}  // namespace velt
