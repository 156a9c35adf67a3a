// The private key usage period extension.
#pragma once

#include "primitives/asn1_time.h"
#include "runtime/asn1_sequence.h"

namespace velt {

// PrivateKeyUsagePeriod ::= SEQUENCE {
//   notBefore [0] GeneralizedTime OPTIONAL,
//   notAfter  [1] GeneralizedTime OPTIONAL }
// (implicit tags)
class PrivateKeyUsagePeriod : public Asn1Sequence {
 public:
  PrivateKeyUsagePeriod();
  Asn1GeneralizedTime notBefore;
  Asn1GeneralizedTime notAfter;
};

template <>
struct ComponentTable<PrivateKeyUsagePeriod> {
  static constexpr auto kRows = std::make_tuple(
      Row<&PrivateKeyUsagePeriod::notBefore>{"notBefore", implicitTag(0), Presence::kOptional},
      Row<&PrivateKeyUsagePeriod::notAfter>{"notAfter", implicitTag(1), Presence::kOptional});
};

}  // namespace velt
