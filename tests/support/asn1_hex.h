// Values of the core library in and out of hexadecimal vectors: decoding
// from a block of exactly the vector's size, encoding into a block of
// exactly the measured size, the contents of a primitive, and rendering.
// For the test programs linked with velt_core.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "hex.h"
#include "primitives/asn1_primitive.h"
#include "runtime/asn1_value.h"
#include "runtime/byte_string.h"

namespace velt {
namespace test {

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
  EXPECT_EQ(value.encode(out.get()), 0);
  return toHex(out.get(), static_cast<size_t>(n));
}

// computeLength on the root first, as every encoder does, then encode.
inline std::string encodeHex(Asn1Value& value) {
  const int32_t measured = value.computeLength();
  EXPECT_EQ(measured, value.encodedLength());
  return encodeStoredHex(value);
}

// The contents octets of a primitive.
inline std::string contentsHex(const Asn1Primitive& p) {
  return toHex(p.contents(), static_cast<size_t>(p.contentLength()));
}

// The text rendering of value at the given nesting level.
inline std::string rendered(Asn1Value& value, int indent = 0) {
  ByteString text;
  value.render(text, indent);
  return text.str();
}

}  // namespace test
}  // namespace velt
