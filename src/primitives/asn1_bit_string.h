// BIT STRING and OCTET STRING keep their content octets unchanged. A BIT
// STRING's first octet counts the unused bits of its last octet; bit 0 is the
// top bit of the second octet.
#pragma once

#include "primitives/asn1_primitive.h"

namespace velt {

class Asn1OctetString : public Asn1Primitive {
 public:
  static constexpr uint8_t kIdentifier = 0x04;
  Asn1OctetString() { setTagNumber(4); }
};

class Asn1BitString : public Asn1Primitive {
 public:
  static constexpr uint8_t kIdentifier = 0x03;
  Asn1BitString();
  // n zero bits: (n + 7) / 8 + 1 octets, the first the unused-bit count.
  void initBits(int32_t n);
  // Number of significant bits: 8 * length - unused - 8 (may be <= 0).
  int32_t significantBits() const;
  int bit(int32_t i) const;
  // The first min(significantBits, 32) bits, bit i as 1 << i.
  int32_t bitsAsInt() const;

  // The two rules above for the length content octets of a BIT STRING
  // held elsewhere (a view of its element), so that a reader of the octets
  // in place builds no value.
  static int32_t significantBitsOf(const uint8_t* contents, int32_t length);
  static int32_t bitsAsIntOf(const uint8_t* contents, int32_t length);
};

// Returns the name of a bit, or nullptr when it has none.
using BitNameFunction = const char* (*)(int32_t bit);

class Asn1NamedBitString : public Asn1BitString {
 public:
  explicit Asn1NamedBitString(BitNameFunction bitName = nullptr) : bitName_(bitName) {}
  // The names of the set bits in bit order, joined by ","; unnamed bits by
  // their number in hexadecimal.
  const char* render(ByteString& text, int indent) override;
  void setBitName(BitNameFunction f) { bitName_ = f; }

 private:
  BitNameFunction bitName_;
};

// The wildcard value: its tag number stays 0, so it takes whatever single
// element stands at the read position and keeps its number and contents.
class Asn1AnyValue : public Asn1Primitive {
 public:
  // Written out (not defaulted), so that make_unique does not zero the
  // whole object before constructing it; every member has its initialiser.
  Asn1AnyValue() {}
};

}  // namespace velt
