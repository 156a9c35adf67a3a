// The key identifier extensions.
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "runtime/asn1_sequence.h"
#include "types/x509/alt_names.h"

namespace velt {

// KeyIdentifier ::= OCTET STRING
// SubjectKeyIdentifier ::= KeyIdentifier
using KeyIdentifier = Asn1OctetString;

// AuthorityKeyIdentifier ::= SEQUENCE {
//   keyIdentifier             [0] KeyIdentifier           OPTIONAL,
//   authorityCertIssuer       [1] GeneralNames            OPTIONAL,
//   authorityCertSerialNumber [2] CertificateSerialNumber OPTIONAL }
// (implicit tags). The rule that issuer and serial number come together is
// the issuing authority's to keep; both halves are read as they stand.
class AuthorityKeyIdentifier : public Asn1Sequence {
 public:
  AuthorityKeyIdentifier();
  KeyIdentifier keyIdentifier;
  GeneralNames authorityCertIssuer;
  Asn1Integer authorityCertSerialNumber;
};

template <>
struct ComponentTable<AuthorityKeyIdentifier> {
  static constexpr auto kRows = std::make_tuple(
      Row<&AuthorityKeyIdentifier::keyIdentifier>{"keyIdentifier", implicitTag(0),
                                                  Presence::kOptional},
      Row<&AuthorityKeyIdentifier::authorityCertIssuer>{"authorityCertIssuer", implicitTag(1),
                                                        Presence::kOptional},
      Row<&AuthorityKeyIdentifier::authorityCertSerialNumber>{
          "authorityCertSerialNumber", implicitTag(2), Presence::kOptional});
};

}  // namespace velt
