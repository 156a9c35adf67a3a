// One identifier-and-length header: its sizes, the identifier check and the
// header writer. Headers are read by Asn1Cursor (runtime/asn1_cursor.h).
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
  // The cursor reads three identifier octets at most, the third taken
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

// Whether an element whose first identifier octet is identifier has the
// class and form of a header with these class-and-form bits; eitherForm
// (an implicitly tagged value) accepts the constructed form as well.
inline bool classAndFormAccepted(uint8_t identifier, uint8_t bits, bool eitherForm) {
  const uint8_t top = identifier & 0xE0;
  return top == bits || (eitherForm && top == (bits | kConstructed));
}

// Whether such an element certainly carries no header of this class, form
// and number: the class or form is not accepted, or its short tag number is
// another. A long-form identifier may still carry a small number, so it is
// never ruled out by its number.
inline bool identifierRulesOut(uint8_t identifier, uint8_t bits, int32_t number,
                               bool eitherForm) {
  if (!classAndFormAccepted(identifier, bits, eitherForm)) return true;
  const int32_t low = identifier & 0x1F;
  return low != 0x1F && low != number;
}

// Writes the minimal header of tag with identifier class and form taken from
// classBits (masked to 0xE0). Returns the number of octets written.
int writeTagHeader(uint8_t* out, int32_t number, int32_t length, uint8_t classBits);

}  // namespace velt
