// The X.509 certificate: the signed wrapper, the to-be-signed body and the
// component types a certificate is built from.
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_scalar.h"
#include "primitives/asn1_time.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "runtime/component_list.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/x509/name.h"

namespace velt {

// SIGNED{ToBeSigned} ::= SEQUENCE {
//   signed ToBeSigned, algorithm AlgorithmIdentifier, signature BIT STRING }
// A subclass declares the three components in its compile-time table, its
// own to-be-signed member first, and supplies that member's value.
class SignedValue : public Asn1Sequence {
 public:
  Asn1Value* signedValue() const { return signed_; }
  AlgorithmIdentifier algorithm;
  Asn1BitString signature;

 protected:
  SignedValue();
  void setSignedValue(Asn1Value* v);

 private:
  Asn1Value* signed_ = nullptr;
};

// Version ::= INTEGER { v1(0), v2(1), v3(2) }, rendered as "V" and the
// hexadecimal of value + 1, indented by itself.
class CertificateVersion : public Asn1Integer {
 public:
  const char* render(ByteString& text, int indent) override;
  // The full profile (runtime/decode_profile.h) takes v1, v2 and v3 only;
  // the record profile takes any INTEGER.
  [[nodiscard]] int32_t checkContents(const DecodeContext& dc) override;
};

// Time ::= CHOICE { utcTime UTCTime, generalTime GeneralizedTime }
class Time : public Asn1Choice {
 public:
  Time();
  // The chosen alternative, or nullptr.
  Asn1Time* selected() const { return static_cast<Asn1Time*>(inner()); }
  Asn1UtcTime utcTime;
  Asn1GeneralizedTime generalizedTime;
};

template <>
struct ComponentTable<Time> {
  static constexpr auto kRows = std::make_tuple(Row<&Time::utcTime>{"utcTime"},
                                                Row<&Time::generalizedTime>{"generalizedTime"});
};

// Validity ::= SEQUENCE { notBefore Time, notAfter Time }
class Validity : public Asn1Sequence {
 public:
  Validity();
  Time notBefore;
  Time notAfter;
};

template <>
struct ComponentTable<Validity> {
  static constexpr auto kRows = std::make_tuple(Row<&Validity::notBefore>{"notBefore"},
                                                Row<&Validity::notAfter>{"notAfter"});
};

// SubjectPublicKeyInfo ::= SEQUENCE {
//   algorithm AlgorithmIdentifier, subjectPublicKey BIT STRING }
class SubjectPublicKeyInfo : public Asn1Sequence {
 public:
  SubjectPublicKeyInfo();
  AlgorithmIdentifier algorithm;
  Asn1BitString subjectPublicKey;
};

template <>
struct ComponentTable<SubjectPublicKeyInfo> {
  static constexpr auto kRows =
      std::make_tuple(Row<&SubjectPublicKeyInfo::algorithm>{"algorithm"},
                      Row<&SubjectPublicKeyInfo::subjectPublicKey>{"subjectPublicKey"});
};

// Extension ::= SEQUENCE {
//   extnID OBJECT IDENTIFIER, critical BOOLEAN DEFAULT FALSE, extnValue OCTET STRING }
class Extension : public Asn1Sequence {
 public:
  Extension();
  bool isCritical() const { return critical.isPresent() && critical.isTrue(); }
  Asn1ObjectId extnID;
  Asn1Boolean critical;
  Asn1OctetString extnValue;
};

template <>
struct ComponentTable<Extension> {
  static constexpr auto kRows = std::make_tuple(
      Row<&Extension::extnID>{"extnID"}, Row<&Extension::critical>{"critical", Presence::kOptional},
      Row<&Extension::extnValue>{"extnValue"});
};

// Extensions ::= SEQUENCE OF Extension (an empty list is accepted)
class Extensions : public ListOf<Extension> {
 public:
  // The (n+1)-th extension whose identifier has this dashed text, or nullptr.
  Extension* findExtension(const char* dashedText, int n = 0) const;
};

// TBSCertificate ::= SEQUENCE {
//   version [0] EXPLICIT Version DEFAULT v1, serialNumber INTEGER,
//   signature AlgorithmIdentifier, issuer Name, validity Validity,
//   subject Name, subjectPublicKeyInfo SubjectPublicKeyInfo,
//   issuerUniqueID [1] IMPLICIT BIT STRING OPTIONAL,
//   subjectUniqueID [2] IMPLICIT BIT STRING OPTIONAL,
//   extensions [3] EXPLICIT Extensions OPTIONAL }
// The version is preset to v3 (2); an absent version reads as v1.
class TBSCertificate : public Asn1Sequence {
 public:
  TBSCertificate();
  CertificateVersion version;
  Asn1Integer serialNumber;
  AlgorithmIdentifier signature;
  Name issuer;
  Validity validity;
  Name subject;
  SubjectPublicKeyInfo subjectPublicKeyInfo;
  Asn1BitString issuerUniqueID;
  Asn1BitString subjectUniqueID;
  Extensions extensions;
};

template <>
struct ComponentTable<TBSCertificate> {
  static constexpr auto kRows = std::make_tuple(
      Row<&TBSCertificate::version>{"version", explicitTag(0), Presence::kOptionalPresent},
      Row<&TBSCertificate::serialNumber>{"serialNumber"},
      Row<&TBSCertificate::signature>{"signature"}, Row<&TBSCertificate::issuer>{"issuer"},
      Row<&TBSCertificate::validity>{"validity"}, Row<&TBSCertificate::subject>{"subject"},
      Row<&TBSCertificate::subjectPublicKeyInfo>{"subjectPublicKeyInfo"},
      Row<&TBSCertificate::issuerUniqueID>{"issuerUniqueID", implicitTag(1), Presence::kOptional},
      Row<&TBSCertificate::subjectUniqueID>{"subjectUniqueID", implicitTag(2),
                                            Presence::kOptional},
      Row<&TBSCertificate::extensions>{"extensions", explicitTag(3), Presence::kOptional});
};

// Certificate ::= SIGNED{TBSCertificate}
class Certificate : public SignedValue {
 public:
  Certificate();
  TBSCertificate tbsCertificate;
  // The extension list when present, else nullptr.
  const Extensions* extensionList() const {
    return tbsCertificate.extensions.isPresent() ? &tbsCertificate.extensions : nullptr;
  }
  size_t extensionCount() const {
    const Extensions* list = extensionList();
    return list ? list->count() : 0;
  }
};

// SIGNED{TBSCertificate}: the to-be-signed slot is the subclass's member.
template <>
struct ComponentTable<Certificate> {
  static constexpr auto kRows =
      std::make_tuple(Row<&Certificate::tbsCertificate>{"signed"},
                      Row<&Certificate::algorithm>{"algorithm"},
                      Row<&Certificate::signature>{"signature"});
};

// BasicConstraints ::= SEQUENCE {
//   cA BOOLEAN DEFAULT FALSE, pathLenConstraint INTEGER (0..MAX) OPTIONAL }
class BasicConstraints : public Asn1Sequence {
 public:
  BasicConstraints();
  Asn1Boolean cA;
  Asn1Integer pathLenConstraint;
};

template <>
struct ComponentTable<BasicConstraints> {
  static constexpr auto kRows = std::make_tuple(
      Row<&BasicConstraints::cA>{"cA", Presence::kOptional},
      Row<&BasicConstraints::pathLenConstraint>{"pathLenConstraint", Presence::kOptional});
};

}  // namespace velt
