// The body of a certificate request message: the request, the template of
// the certificate asked for, and the registration controls that go with it.
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/x509/certificate.h"
#include "types/x509/name.h"

namespace velt {

// OptionalValidity ::= SEQUENCE {
//   notBefore [0] Time OPTIONAL, notAfter [1] Time OPTIONAL }
// Time is a CHOICE, so its tags wrap it whichever mode the module names.
class OptionalValidity : public Asn1Sequence {
 public:
  OptionalValidity();
  Time notBefore;
  Time notAfter;
};

template <>
struct ComponentTable<OptionalValidity> {
  static constexpr auto kRows = std::make_tuple(
      Row<&OptionalValidity::notBefore>{"notBefore", explicitTag(0), Presence::kOptional},
      Row<&OptionalValidity::notAfter>{"notAfter", explicitTag(1), Presence::kOptional});
};

// CertTemplate ::= SEQUENCE {
//   version [0] Version OPTIONAL, serialNumber [1] INTEGER OPTIONAL,
//   signingAlg [2] AlgorithmIdentifier OPTIONAL, issuer [3] Name OPTIONAL,
//   validity [4] OptionalValidity OPTIONAL, subject [5] Name OPTIONAL,
//   publicKey [6] SubjectPublicKeyInfo OPTIONAL,
//   issuerUID [7] UniqueIdentifier OPTIONAL,
//   subjectUID [8] UniqueIdentifier OPTIONAL,
//   extensions [9] Extensions OPTIONAL }
// Every tag here is an explicit wrapper (A0 to A9 around the whole
// component), where the standard module retags all but the two names; the
// unique identifiers keep the certificate's component names.
class CertTemplate : public Asn1Sequence {
 public:
  CertTemplate();
  Asn1Integer version;
  Asn1Integer serialNumber;
  AlgorithmIdentifier signingAlg;
  Name issuer;
  OptionalValidity validity;
  Name subject;
  SubjectPublicKeyInfo publicKey;
  Asn1BitString issuerUniqueID;
  Asn1BitString subjectUniqueID;
  Extensions extensions;
};

template <>
struct ComponentTable<CertTemplate> {
  static constexpr auto kRows = std::make_tuple(
      Row<&CertTemplate::version>{"version", explicitTag(0), Presence::kOptional},
      Row<&CertTemplate::serialNumber>{"serialNumber", explicitTag(1), Presence::kOptional},
      Row<&CertTemplate::signingAlg>{"signingAlg", explicitTag(2), Presence::kOptional},
      Row<&CertTemplate::issuer>{"issuer", explicitTag(3), Presence::kOptional},
      Row<&CertTemplate::validity>{"validity", explicitTag(4), Presence::kOptional},
      Row<&CertTemplate::subject>{"subject", explicitTag(5), Presence::kOptional},
      Row<&CertTemplate::publicKey>{"publicKey", explicitTag(6), Presence::kOptional},
      Row<&CertTemplate::issuerUniqueID>{"issuerUniqueID", explicitTag(7), Presence::kOptional},
      Row<&CertTemplate::subjectUniqueID>{"subjectUniqueID", explicitTag(8), Presence::kOptional},
      Row<&CertTemplate::extensions>{"extensions", explicitTag(9), Presence::kOptional});
};

// Controls ::= SEQUENCE OF AttributeTypeAndValue (no size bound). Each
// control's value type comes from the attribute value factory.
class Controls : public ListOf<AttributeTypeAndValue> {};

// CertRequest ::= SEQUENCE {
//   certReqId INTEGER, certTemplate CertTemplate, controls Controls OPTIONAL }
class CertRequest : public Asn1Sequence {
 public:
  CertRequest();
  Asn1Integer certReqId;
  CertTemplate certTemplate;
  Controls controls;
};

template <>
struct ComponentTable<CertRequest> {
  static constexpr auto kRows = std::make_tuple(
      Row<&CertRequest::certReqId>{"certReqId"}, Row<&CertRequest::certTemplate>{"certTemplate"},
      Row<&CertRequest::controls>{"controls", Presence::kOptional});
};

}  // namespace velt
