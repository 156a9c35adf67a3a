// The certificate policies extension: policy identifiers with their
// qualifiers (a CPS pointer, a user notice, or a qualifier of another kind
// kept as it stands).
#pragma once

#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "primitives/asn1_string.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "runtime/type_and_value.h"
#include "types/x509/extension_support.h"

namespace velt {

// DisplayText ::= CHOICE {
//   ia5String     IA5String     (SIZE (1..200)),
//   visibleString VisibleString (SIZE (1..200)),
//   bmpString     BMPString     (SIZE (1..200)),
//   utf8String    UTF8String    (SIZE (1..200)) }
// The size bound is not checked: longer texts exist in issued certificates.
class DisplayText : public Asn1Choice {
 public:
  DisplayText();
  Asn1IA5String ia5String;
  Asn1VisibleString visibleString;
  Asn1BMPString bmpString;
  Asn1UTF8String utf8String;
};

template <>
struct ComponentTable<DisplayText> {
  static constexpr auto kRows = std::make_tuple(
      Row<&DisplayText::ia5String>{"ia5String"}, Row<&DisplayText::visibleString>{"visibleString"},
      Row<&DisplayText::bmpString>{"bmpString"}, Row<&DisplayText::utf8String>{"utf8String"});
};

// noticeNumbers SEQUENCE OF INTEGER
class NoticeNumbers : public ListOf<Asn1Integer> {};

// NoticeReference ::= SEQUENCE {
//   organization  DisplayText,
//   noticeNumbers SEQUENCE OF INTEGER }
class NoticeReference : public Asn1Sequence {
 public:
  NoticeReference();
  DisplayText organization;
  NoticeNumbers noticeNumbers;
};

template <>
struct ComponentTable<NoticeReference> {
  static constexpr auto kRows =
      std::make_tuple(Row<&NoticeReference::organization>{"organization"},
                      Row<&NoticeReference::noticeNumbers>{"noticeNumbers"});
};

// UserNotice ::= SEQUENCE {
//   noticeRef    NoticeReference OPTIONAL,
//   explicitText DisplayText     OPTIONAL }
class UserNotice : public Asn1Sequence {
 public:
  UserNotice();
  NoticeReference noticeRef;
  DisplayText explicitText;
};

template <>
struct ComponentTable<UserNotice> {
  static constexpr auto kRows =
      std::make_tuple(Row<&UserNotice::noticeRef>{"noticeRef", Presence::kOptional},
                      Row<&UserNotice::explicitText>{"explicitText", Presence::kOptional});
};

// Dashed texts of the two qualifier identifiers.
constexpr const char kQualifierCps[] = "1-3-6-1-5-5-7-2-1";
constexpr const char kQualifierUserNotice[] = "1-3-6-1-5-5-7-2-2";

// qualifier ANY DEFINED BY policyQualifierId: id-qt-cps gives
// CPSuri ::= IA5String, id-qt-unotice gives UserNotice, any other
// identifier one element kept as it stands.
class PolicyQualifierValue : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value* context) override;
};

// PolicyQualifierInfo ::= SEQUENCE {
//   policyQualifierId PolicyQualifierId,
//   qualifier         ANY DEFINED BY policyQualifierId }
class PolicyQualifierInfo : public TypeAndValue {
 public:
  PolicyQualifierInfo();
  PolicyQualifierValue qualifier;
};

template <>
struct ComponentTable<PolicyQualifierInfo> {
  static constexpr auto kRows =
      std::make_tuple(Row<&PolicyQualifierInfo::type_>{"w_policyQualifierId"},
                      Row<&PolicyQualifierInfo::qualifier>{"w_qualifier"});
};

// policyQualifiers SEQUENCE SIZE (1..MAX) OF PolicyQualifierInfo
class PolicyQualifiers : public NonEmptyListOf<PolicyQualifierInfo> {};

// PolicyInformation ::= SEQUENCE {
//   policyIdentifier CertPolicyId,
//   policyQualifiers SEQUENCE SIZE (1..MAX) OF PolicyQualifierInfo OPTIONAL }
// CertPolicyId ::= OBJECT IDENTIFIER
class PolicyInformation : public Asn1Sequence {
 public:
  PolicyInformation();
  Asn1ObjectId policyIdentifier;
  PolicyQualifiers policyQualifiers;
};

template <>
struct ComponentTable<PolicyInformation> {
  static constexpr auto kRows = std::make_tuple(
      Row<&PolicyInformation::policyIdentifier>{"policyIdentifier"},
      Row<&PolicyInformation::policyQualifiers>{"policyQualifiers", Presence::kOptional});
};

// CertificatePolicies ::= SEQUENCE SIZE (1..MAX) OF PolicyInformation
class CertificatePolicies : public NonEmptyListOf<PolicyInformation> {};

}  // namespace velt
