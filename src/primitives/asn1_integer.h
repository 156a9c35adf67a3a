// INTEGER, its value-named variant, and the small number-to-text builder that
// list labels, the certificate version and unnamed bits use.
#pragma once

#include "primitives/asn1_primitive.h"

namespace velt {

class Asn1Integer : public Asn1Primitive {
 public:
  static constexpr uint8_t kIdentifier = 0x02;
  Asn1Integer();
  // Stores v as its minimal two's-complement encoding of 1 to 4 octets.
  int32_t setInt(int32_t v);
  // The exact value for up to 4 content octets; the low 32 bits above that;
  // 0 for empty contents.
  int32_t toInt() const;
  // The same rule for n content octets held elsewhere (a view of the
  // element), so that a reader of the octets in place builds no value.
  static int32_t toIntOf(const uint8_t* contents, int32_t n);
};

// Returns the name of a value, or nullptr when the value has none.
using ValueNameFunction = const char* (*)(int32_t value);

class Asn1NamedInteger : public Asn1Integer {
 public:
  explicit Asn1NamedInteger(ValueNameFunction valueName = nullptr) : valueName_(valueName) {}
  const char* render(ByteString& text, int indent) override;
  void setValueName(ValueNameFunction f) { valueName_ = f; }

 private:
  ValueNameFunction valueName_;
};

// Appends prefix, the hexadecimal octets of n's minimal encoding, and suffix
// (after emptying text when append is false): 10 gives 0A, 128 gives 00 80.
const char* integerLabel(int32_t n, ByteString& text, bool append, const char* prefix,
                         const char* suffix);

}  // namespace velt
