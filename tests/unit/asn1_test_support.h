// Small helpers shared by the runtime and primitive tests: hexadecimal
// vectors, input blocks of exactly the stated size (so that the address
// sanitizer catches a read one octet past the end), and a binary encoding
// helper.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/asn1_value.h"

namespace velt {
namespace test {

// "30 03 02 01 05" -> octets; spaces are ignored.
inline std::vector<uint8_t> fromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  int high = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else
      continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

// Upper-case octets separated by one space, the form the vectors use.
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

inline std::string toHex(const std::vector<uint8_t>& octets) {
  return toHex(octets.data(), octets.size());
}

// A heap block of exactly the given octets: nothing lies behind its end.
class ExactBlock {
 public:
  explicit ExactBlock(const std::vector<uint8_t>& octets)
      : size_(octets.size()), data_(new uint8_t[octets.size() ? octets.size() : 1]) {
    if (size_) std::memcpy(data_.get(), octets.data(), size_);
  }
  explicit ExactBlock(const std::string& text)
      : ExactBlock(std::vector<uint8_t>(text.begin(), text.end())) {}
  const uint8_t* data() const { return data_.get(); }
  int32_t size() const { return static_cast<int32_t>(size_); }

 private:
  size_t size_;
  std::unique_ptr<uint8_t[]> data_;
};

// Decodes hex in binary form from a block of exactly its size.
inline int32_t decodeHex(Asn1Value& value, const std::string& hex) {
  ExactBlock block(fromHex(hex));
  return value.decode(block.data(), block.size(), nullptr, kFormatBinary);
}

// Encodes value in binary form into a block of exactly encodedLength()
// octets, without refreshing its lengths first.
inline std::string encodeStoredHex(Asn1Value& value) {
  const int32_t n = value.encodedLength();
  EXPECT_GE(n, 0);
  if (n <= 0) return std::string();
  std::unique_ptr<uint8_t[]> out(new uint8_t[static_cast<size_t>(n)]);
  value.encode(out.get());
  return toHex(out.get(), static_cast<size_t>(n));
}

// computeLength on the root first, as every encoder does, then encode.
inline std::string encodeHex(Asn1Value& value) {
  const int32_t measured = value.computeLength();
  EXPECT_EQ(measured, value.encodedLength());
  return encodeStoredHex(value);
}

}  // namespace test
}  // namespace velt
