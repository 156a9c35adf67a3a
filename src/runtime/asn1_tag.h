// One identifier-and-length header, and the free header parser.
#pragma once

#include <cstdint>

namespace velt {

constexpr uint8_t kClassContext = 0x80;
constexpr uint8_t kConstructed = 0x20;

// Eight octets: every value holds two, and a tree holds many values.
struct Asn1Tag {
  int32_t length = 0;   // number of content octets
  uint16_t number = 0;  // 0 means "not set" (the wildcard rule); a header
                        // carries at most kLargestThreeOctetNumber
  uint8_t bits = 0;     // class (0x80 context, 0x00 universal) and 0x20 constructed

  // Minimal DER size of this header: identifier octets plus length octets.
  int headerSize() const;
};

// The largest tag number a three-octet identifier carries: 0x7F * 128 + 0xFF.
constexpr int32_t kLargestThreeOctetNumber = 127 * 128 + 255;

// Identifier octets needed for a tag number, and length octets for a length.
inline int identifierSize(int32_t number) {
  if (number < 31) return 1;
  if (number <= 127) return 2;
  // parseTagLength reads three identifier octets at most, the third taken
  // whole, so every number up to 127 * 128 + 255 has a three-octet form that
  // reads back as itself; larger numbers take a four-octet base-128 form.
  if (number <= kLargestThreeOctetNumber) return 3;
  return 4;
}

inline int lengthFieldSize(int32_t length) {
  if (length < 128) return 1;
  if (length <= 255) return 2;
  if (length <= 65535) return 3;
  if (length <= 16777215) return 4;
  return 5;
}

inline int Asn1Tag::headerSize() const { return identifierSize(number) + lengthFieldSize(length); }

struct ParsedHeader {
  int32_t number = 0;
  int32_t length = 0;
  int32_t headerSize = 0;
  uint8_t identifier = 0;  // the first identifier octet as read
};

// Parses the header at octets, reading nothing beyond available octets.
// Returns 0 or kMalformed. The element's contents are not checked against
// available here; readHeader does that.
[[nodiscard]] int32_t parseTagLength(const uint8_t* octets, int64_t available, ParsedHeader* out);

// Writes the minimal header of tag with identifier class and form taken from
// classBits (masked to 0xE0). Returns the number of octets written.
int writeTagHeader(uint8_t* out, int32_t number, int32_t length, uint8_t classBits);

}  // namespace velt
