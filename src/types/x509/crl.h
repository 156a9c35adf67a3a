// The X.509 certificate revocation list (RFC 5280, section 5): the signed
// list, its entries, and the extensions only a list and its entries carry.
#pragma once

#include "primitives/asn1_enumerated.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_scalar.h"
#include "primitives/asn1_time.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "runtime/component_list.h"
#include "types/x509/alt_names.h"
#include "types/x509/certificate.h"
#include "types/x509/crl_distribution_points.h"

namespace velt {

// RevokedCertificate ::= SEQUENCE {
//   userCertificate    CertificateSerialNumber,
//   revocationDate     Time,
//   crlEntryExtensions Extensions OPTIONAL }
class RevokedCertificate : public Asn1Sequence {
 public:
  RevokedCertificate();
  Asn1Integer userCertificate;
  Time revocationDate;
  Extensions crlEntryExtensions;
};

template <>
struct ComponentTable<RevokedCertificate> {
  static constexpr auto kRows = std::make_tuple(
      Row<&RevokedCertificate::userCertificate>{"userCertificate"},
      Row<&RevokedCertificate::revocationDate>{"revocationDate"},
      Row<&RevokedCertificate::crlEntryExtensions>{"crlEntryExtensions", Presence::kOptional});
};

// revokedCertificates SEQUENCE OF RevokedCertificate: a list may hold
// millions, so a reader takes them one at a time through the list's
// element visitor.
class RevokedCertificates : public ListOf<RevokedCertificate> {};

// TBSCertList ::= SEQUENCE {
//   version             Version OPTIONAL,  -- if present, MUST be v2
//   signature           AlgorithmIdentifier,
//   issuer              Name,
//   thisUpdate          Time,
//   nextUpdate          Time OPTIONAL,
//   revokedCertificates SEQUENCE OF RevokedCertificate OPTIONAL,
//   crlExtensions       [0] EXPLICIT Extensions OPTIONAL }
// An absent version reads as v1. The version is a plain INTEGER here: the
// certificate's version rule (v1 to v3 under [0]) is not the list's.
class TBSCertList : public Asn1Sequence {
 public:
  TBSCertList();
  Asn1Integer version;
  AlgorithmIdentifier signature;
  Name issuer;
  Time thisUpdate;
  Time nextUpdate;
  RevokedCertificates revokedCertificates;
  Extensions crlExtensions;
};

template <>
struct ComponentTable<TBSCertList> {
  static constexpr auto kRows = std::make_tuple(
      Row<&TBSCertList::version>{"version", Presence::kOptional},
      Row<&TBSCertList::signature>{"signature"}, Row<&TBSCertList::issuer>{"issuer"},
      Row<&TBSCertList::thisUpdate>{"thisUpdate"},
      Row<&TBSCertList::nextUpdate>{"nextUpdate", Presence::kOptional},
      Row<&TBSCertList::revokedCertificates>{"revokedCertificates", Presence::kOptional},
      Row<&TBSCertList::crlExtensions>{"crlExtensions", explicitTag(0), Presence::kOptional});
};

// CertificateList ::= SIGNED{TBSCertList}
class CertificateList : public SignedValue {
 public:
  CertificateList();
  TBSCertList tbsCertList;
};

template <>
struct ComponentTable<CertificateList> {
  static constexpr auto kRows =
      std::make_tuple(Row<&CertificateList::tbsCertList>{"signed"},
                      Row<&CertificateList::algorithm>{"algorithm"},
                      Row<&CertificateList::signature>{"signature"});
};

// CRLNumber ::= INTEGER (0..MAX), and BaseCRLNumber ::= CRLNumber of the
// delta CRL indicator: read as Asn1Integer.

// IssuingDistributionPoint ::= SEQUENCE {
//   distributionPoint          [0] DistributionPointName OPTIONAL,
//   onlyContainsUserCerts      [1] BOOLEAN DEFAULT FALSE,
//   onlyContainsCACerts        [2] BOOLEAN DEFAULT FALSE,
//   onlySomeReasons            [3] ReasonFlags OPTIONAL,
//   indirectCRL                [4] BOOLEAN DEFAULT FALSE,
//   onlyContainsAttributeCerts [5] BOOLEAN DEFAULT FALSE }
// The tag on distributionPoint wraps the CHOICE; the others are implicit.
class IssuingDistributionPoint : public Asn1Sequence {
 public:
  IssuingDistributionPoint();
  DistributionPointName distributionPoint;
  Asn1Boolean onlyContainsUserCerts;
  Asn1Boolean onlyContainsCACerts;
  ReasonFlags onlySomeReasons;
  Asn1Boolean indirectCRL;
  Asn1Boolean onlyContainsAttributeCerts;
};

template <>
struct ComponentTable<IssuingDistributionPoint> {
  using T = IssuingDistributionPoint;
  static constexpr auto kRows = std::make_tuple(
      Row<&T::distributionPoint>{"distributionPoint", implicitTag(0), Presence::kOptional},
      Row<&T::onlyContainsUserCerts>{"onlyContainsUserCerts", implicitTag(1), Presence::kOptional},
      Row<&T::onlyContainsCACerts>{"onlyContainsCACerts", implicitTag(2), Presence::kOptional},
      Row<&T::onlySomeReasons>{"onlySomeReasons", implicitTag(3), Presence::kOptional},
      Row<&T::indirectCRL>{"indirectCRL", implicitTag(4), Presence::kOptional},
      Row<&T::onlyContainsAttributeCerts>{"onlyContainsAttributeCerts", implicitTag(5),
                                          Presence::kOptional});
};

// CRLReason ::= ENUMERATED { unspecified (0), keyCompromise (1),
//   cACompromise (2), affiliationChanged (3), superseded (4),
//   cessationOfOperation (5), certificateHold (6), -- value 7 is not used
//   removeFromCRL (8), privilegeWithdrawn (9), aACompromise (10) }
using CrlReason = Asn1Enumerated;

// The name of a CRLReason value, nullptr for 7 and for values beyond 10.
const char* crlReasonName(int32_t value);

// InvalidityDate ::= GeneralizedTime
using InvalidityDate = Asn1GeneralizedTime;

// CertificateIssuer ::= GeneralNames
using CertificateIssuer = GeneralNames;

}  // namespace velt
