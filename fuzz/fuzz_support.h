// Shared pieces of the fuzz targets: a base64 codec of the harness's own (the
// library holds none) and the round-trip check every decoded value must pass.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/asn1_value.h"

namespace fuzz {

// On entry *outLength is the room in out, on success the octets written. A return of 1 (a
// character outside the alphabet) or 2 (no room left) leaves *outLength as it was, though out may
// already hold the first octets.
inline int32_t base64Decode(const uint8_t* in, int32_t inLength, uint8_t* out,
                            int32_t* outLength) {
  auto value = [](uint8_t c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  // The low count bits of this accumulator are still to be written; older ones shift out of the
  // top harmlessly. For "TWFu", T (19) and W (22) give 1238 with count 12, so 1238 >> 4 = 77, "M",
  // is written and 4 bits wait.
  uint32_t bits = 0;
  int count = 0;
  int32_t produced = 0;
  for (int32_t i = 0; i < inLength; ++i) {
    const uint8_t c = in[i];
    // Padding carries no bits, so it is skipped like white space. The 4 bits left over after
    // "TQ==" never reach 8 and are dropped, which leaves the single octet 4D.
    if (c == '=' || c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
    const int v = value(c);
    if (v < 0) return 1;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      if (produced >= *outLength) return 2;
      out[produced++] = static_cast<uint8_t>(bits >> count);
    }
  }
  *outLength = produced;
  return 0;
}

inline int32_t base64Encode(const uint8_t* in, int32_t inLength, uint8_t* out,
                            int32_t* outLength) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  int32_t produced = 0;
  // Three octets become four characters; absent ones count as zero bits and their places are
  // filled with "=". A lone 4D gives the group 4D0000, hence 19, 16 and two pads: "TQ==".
  for (int32_t i = 0; i < inLength; i += 3) {
    uint32_t group = static_cast<uint32_t>(in[i]) << 16;
    if (i + 1 < inLength) group |= static_cast<uint32_t>(in[i + 1]) << 8;
    if (i + 2 < inLength) group |= in[i + 2];
    // Room is checked for all four characters at once, so a short buffer never receives part of a
    // group.
    if (produced + 4 > *outLength) return 2;
    out[produced++] = static_cast<uint8_t>(kAlphabet[(group >> 18) & 63]);
    out[produced++] = static_cast<uint8_t>(kAlphabet[(group >> 12) & 63]);
    out[produced++] = static_cast<uint8_t>(i + 1 < inLength ? kAlphabet[(group >> 6) & 63] : '=');
    out[produced++] = static_cast<uint8_t>(i + 2 < inLength ? kAlphabet[group & 63] : '=');
  }
  *outLength = produced;
  return 0;
}

// A value that decoded re-encodes to exactly the size it measured, and
// decoding that encoding again gives the same encoding.
template <typename T>
void checkRoundTrip(T& value) {
  // Measuring comes first because encode is given no buffer size: the buffer below is sized from
  // this result alone.
  const int32_t measured = value.computeLength();
  if (measured < 0) std::abort();
  // The 16 extra octets keep the fill value unless encode runs over, so an overrun shows even
  // without a memory checker.
  std::vector<uint8_t> first(static_cast<size_t>(measured) + 16, 0xCC);
  value.encode(first.data(), velt::kFormatBinary);
  for (size_t i = static_cast<size_t>(measured); i < first.size(); ++i)
    if (first[i] != 0xCC) std::abort();  // wrote past the measured size
  velt::ByteString text;
  value.render(text, 0);

  // A fresh object does the second decode, so no state of the first can hide a loss. The lengths
  // are compared before the octets, which keeps memcmp inside both buffers.
  T again;
  if (again.decode(first.data(), measured, nullptr, velt::kFormatBinary) != 0) std::abort();
  const int32_t remeasured = again.computeLength();
  if (remeasured != measured) std::abort();
  std::vector<uint8_t> second(static_cast<size_t>(remeasured), 0);
  again.encode(second.data(), velt::kFormatBinary);
  if (std::memcmp(first.data(), second.data(), second.size()) != 0) std::abort();
}

}  // namespace fuzz
