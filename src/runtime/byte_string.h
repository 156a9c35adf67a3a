// The growable byte string that rendering appends to. Values only ever append
// to it (the named bit string also drops its own trailing comma), so it is a
// thin layer over std::string that keeps octets, zero octets included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velt {

class ByteString {
 public:
  ByteString() = default;
  explicit ByteString(const char* text) : bytes_(text ? text : "") {}

  void append(const char* text) {
    if (text) bytes_.append(text);
  }
  void append(const void* octets, size_t count) {
    bytes_.append(static_cast<const char*>(octets), count);
  }
  void append(char c) { bytes_.push_back(c); }
  void appendRepeated(const char* unit, int times) {
    for (int i = 0; i < times; ++i) bytes_.append(unit);
  }
  void popBack() {
    if (!bytes_.empty()) bytes_.pop_back();
  }
  void clear() { bytes_.clear(); }

  const char* c_str() const { return bytes_.c_str(); }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }
  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace velt
