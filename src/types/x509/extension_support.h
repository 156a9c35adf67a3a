// Pieces the extension value types share: decoding a value that must fill
// its input exactly, lists with at least one element, and INTEGERs confined
// to a range.
#pragma once

#include <cstddef>
#include <cstdint>

#include "primitives/asn1_integer.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/decode_profile.h"

namespace velt {

class DiagnosticScope;

// Decodes value from exactly length octets: kMalformed when the element does
// not end at the last octet (trailing octets), or when length does not fit
// the runtime's 32-bit lengths; otherwise decode's own status. The decode
// reads with the options given and describes a failure to diagnostics,
// when given.
[[nodiscard]] int32_t decodeComplete(Asn1Value& value, const uint8_t* octets, size_t length,
                                     DecodeOptions options = kRecordProfile,
                                     DiagnosticScope* diagnostics = nullptr);

// The value of an INTEGER whose content octets fit in 64 bits, as false
// when they do not (or are empty).
[[nodiscard]] bool integerToInt64(const Asn1Integer& value, int64_t* out);

// INTEGER (minimum..maximum): decoding refuses empty contents, an encoding
// that is not the shortest, and values outside the range (kMalformed).
class BoundedInteger : public Asn1Integer {
 public:
  BoundedInteger(int64_t minimum, int64_t maximum) : minimum_(minimum), maximum_(maximum) {}
  [[nodiscard]] int32_t checkContents(const DecodeContext& dc) override;
  // The decoded value; meaningful once a decode has succeeded.
  int64_t value() const;

 private:
  int64_t minimum_;
  int64_t maximum_;
};

// INTEGER (0..MAX) as the extensions use it (SkipCerts, BaseDistance),
// read up to the largest 64-bit value.
class NonNegativeInteger : public BoundedInteger {
 public:
  NonNegativeInteger() : BoundedInteger(0, INT64_MAX) {}
};

// ANY DEFINED BY an identifier whose values the library does not read: the
// one element kept as it stands.
class UninterpretedValue : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value* context) override;
  // Any one element, as the in-place walk takes it.
  static bool takesIdentifier(uint8_t /*identifier*/) { return true; }
};

// SEQUENCE SIZE (1..MAX) OF Element: an empty list does not decode.
template <typename Element, typename Base = Asn1SequenceOf>
class NonEmptyListOf : public ListOf<Element, Base> {
 public:
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override {
    const int32_t status = ListOf<Element, Base>::decodeContents(dc, context);
    if (status != 0) return status;
    return this->decodedCount() == 0 ? kMalformed : 0;
  }
};

}  // namespace velt
