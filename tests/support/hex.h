// Hexadecimal test vectors, their octets and back, and input blocks of
// exactly the stated size (so that the address sanitizer catches a read one
// octet past the end). Header-only and free of the library, so that every
// test program can use it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace velt {
namespace test {

// "30 03 02 01 05" -> octets; spaces (and any other character that is not a
// hexadecimal digit) are skipped.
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

// Upper-case octets, separated by one space (the form the vectors use)
// unless another separator is given.
inline std::string toHex(const uint8_t* octets, size_t count, const char* separator = " ") {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    if (i) out += separator;
    out += kDigits[octets[i] >> 4];
    out += kDigits[octets[i] & 0x0F];
  }
  return out;
}

inline std::string toHex(const std::vector<uint8_t>& octets, const char* separator = " ") {
  return toHex(octets.data(), octets.size(), separator);
}

inline std::string toHex(const std::string& octets, const char* separator = " ") {
  return toHex(reinterpret_cast<const uint8_t*>(octets.data()), octets.size(), separator);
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

}  // namespace test
}  // namespace velt
