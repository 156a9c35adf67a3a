// The onion service descriptor extension (2.23.140.1.31) of certificates for
// version 2 onion names (Appendix F of the EV Guidelines): for each onion
// service the certificate names, a hash of the service's public key.
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_string.h"
#include "runtime/asn1_sequence.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/x509/extension_support.h"

namespace velt {

// TorServiceDescriptorHash ::= SEQUENCE {
//   onionURI             UTF8String,
//   algorithm            AlgorithmIdentifier,
//   subjectPublicKeyHash BIT STRING }
// The hash is taken over the DER of the service's SubjectPublicKey.
class TorServiceDescriptorHash : public Asn1Sequence {
 public:
  TorServiceDescriptorHash();
  Asn1UTF8String onionURI;
  AlgorithmIdentifier algorithm;
  Asn1BitString subjectPublicKeyHash;
};

template <>
struct ComponentTable<TorServiceDescriptorHash> {
  static constexpr auto kRows = std::make_tuple(
      Row<&TorServiceDescriptorHash::onionURI>{"onionURI"},
      Row<&TorServiceDescriptorHash::algorithm>{"algorithm"},
      Row<&TorServiceDescriptorHash::subjectPublicKeyHash>{"subjectPublicKeyHash"});
};

// TorServiceDescriptorSyntax ::= SEQUENCE SIZE (1..MAX) OF TorServiceDescriptorHash
class TorServiceDescriptors : public NonEmptyListOf<TorServiceDescriptorHash> {};

}  // namespace velt
