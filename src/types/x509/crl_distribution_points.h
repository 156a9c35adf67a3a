// Where revocation lists are found: the CRL distribution points and freshest
// CRL extensions, which share one syntax.
#pragma once

#include "primitives/asn1_bit_string.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_sequence.h"
#include "types/x509/alt_names.h"
#include "types/x509/name.h"

namespace velt {

// DistributionPointName ::= CHOICE {
//   fullName                [0] GeneralNames,
//   nameRelativeToCRLIssuer [1] RelativeDistinguishedName }
// (implicit tags)
class DistributionPointName : public Asn1Choice {
 public:
  DistributionPointName();
  GeneralNames fullName;
  RelativeDistinguishedName nameRelativeToCRLIssuer;
};

template <>
struct ComponentTable<DistributionPointName> {
  static constexpr auto kRows = std::make_tuple(
      Row<&DistributionPointName::fullName>{"fullName", implicitTag(0)},
      Row<&DistributionPointName::nameRelativeToCRLIssuer>{"nameRelativeToCRLIssuer",
                                                           implicitTag(1)});
};

// The name of a reason bit (0 unused .. 8 aACompromise), nullptr for any
// other bit.
const char* reasonFlagName(int32_t bit);

// ReasonFlags ::= BIT STRING {
//   unused (0), keyCompromise (1), cACompromise (2), affiliationChanged (3),
//   superseded (4), cessationOfOperation (5), certificateHold (6),
//   privilegeWithdrawn (7), aACompromise (8) }
class ReasonFlags : public Asn1NamedBitString {
 public:
  ReasonFlags() : Asn1NamedBitString(reasonFlagName) {}
};

// DistributionPoint ::= SEQUENCE {
//   distributionPoint [0] DistributionPointName OPTIONAL,
//   reasons           [1] ReasonFlags OPTIONAL,
//   cRLIssuer         [2] GeneralNames OPTIONAL }
// The tag on distributionPoint wraps the CHOICE; the others are implicit.
class DistributionPoint : public Asn1Sequence {
 public:
  DistributionPoint();
  DistributionPointName distributionPoint;
  ReasonFlags reasons;
  GeneralNames cRLIssuer;
};

template <>
struct ComponentTable<DistributionPoint> {
  static constexpr auto kRows = std::make_tuple(
      Row<&DistributionPoint::distributionPoint>{"distributionPoint", implicitTag(0),
                                                 Presence::kOptional},
      Row<&DistributionPoint::reasons>{"reasons", implicitTag(1), Presence::kOptional},
      Row<&DistributionPoint::cRLIssuer>{"cRLIssuer", implicitTag(2), Presence::kOptional});
};

// CRLDistributionPoints ::= SEQUENCE SIZE (1..MAX) OF DistributionPoint
// FreshestCRL ::= CRLDistributionPoints
class CRLDistributionPoints : public NonEmptyListOf<DistributionPoint> {};

}  // namespace velt
