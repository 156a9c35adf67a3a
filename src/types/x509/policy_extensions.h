// The policy mapping and policy constraint extensions, and inhibit any
// policy.
#pragma once

#include "primitives/asn1_object_id.h"
#include "runtime/asn1_sequence.h"
#include "types/x509/extension_support.h"

namespace velt {

// SEQUENCE {
//   issuerDomainPolicy  CertPolicyId,
//   subjectDomainPolicy CertPolicyId }
class PolicyMapping : public Asn1Sequence {
 public:
  PolicyMapping();
  Asn1ObjectId issuerDomainPolicy;
  Asn1ObjectId subjectDomainPolicy;
};

template <>
struct ComponentTable<PolicyMapping> {
  static constexpr auto kRows =
      std::make_tuple(Row<&PolicyMapping::issuerDomainPolicy>{"issuerDomainPolicy"},
                      Row<&PolicyMapping::subjectDomainPolicy>{"subjectDomainPolicy"});
};

// PolicyMappings ::= SEQUENCE SIZE (1..MAX) OF SEQUENCE { ... }
class PolicyMappings : public NonEmptyListOf<PolicyMapping> {};

// SkipCerts ::= INTEGER (0..MAX)
using SkipCerts = NonNegativeInteger;

// PolicyConstraints ::= SEQUENCE {
//   requireExplicitPolicy [0] SkipCerts OPTIONAL,
//   inhibitPolicyMapping  [1] SkipCerts OPTIONAL }
// (implicit tags)
class PolicyConstraints : public Asn1Sequence {
 public:
  PolicyConstraints();
  SkipCerts requireExplicitPolicy;
  SkipCerts inhibitPolicyMapping;
};

template <>
struct ComponentTable<PolicyConstraints> {
  static constexpr auto kRows =
      std::make_tuple(Row<&PolicyConstraints::requireExplicitPolicy>{
                          "requireExplicitPolicy", implicitTag(0), Presence::kOptional},
                      Row<&PolicyConstraints::inhibitPolicyMapping>{
                          "inhibitPolicyMapping", implicitTag(1), Presence::kOptional});
};

// InhibitAnyPolicy ::= SkipCerts
using InhibitAnyPolicy = SkipCerts;

}  // namespace velt
