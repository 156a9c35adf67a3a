// Signed data (RFC 5652, section 5) as it carries certificates and
// revocation lists: the "certs-only" bundles (.p7b, .p7c) hold no content
// and no signer, and are read for their certificate and CRL sets. Each
// certificate, CRL and signer is kept as the element it is (UninterpretedValue):
// the files layer hands their octets on, each to the inspection of its kind.
#pragma once

#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/x509/extension_support.h"

namespace velt {

// id-signedData
constexpr char kOidSignedData[] = "1-2-840-113549-1-7-2";

// EncapsulatedContentInfo ::= SEQUENCE {
//   eContentType ContentType,
//   eContent [0] EXPLICIT OCTET STRING OPTIONAL }
// The content is kept as its element: PKCS #7 (RFC 2315) has it of any
// type, where CMS has an OCTET STRING.
class EncapsulatedContentInfo : public Asn1Sequence {
 public:
  EncapsulatedContentInfo();
  Asn1ObjectId eContentType;
  UninterpretedValue eContent;
};

template <>
struct ComponentTable<EncapsulatedContentInfo> {
  static constexpr auto kRows = std::make_tuple(
      Row<&EncapsulatedContentInfo::eContentType>{"eContentType"},
      Row<&EncapsulatedContentInfo::eContent>{"eContent", explicitTag(0), Presence::kOptional});
};

// CertificateSet ::= SET OF CertificateChoices
// RevocationInfoChoices ::= SET OF RevocationInfoChoice
// SignerInfos ::= SET OF SignerInfo
// Each element as it stands: a certificate is a SEQUENCE, the other
// choices carry a context tag.
class UninterpretedSet : public ListOf<UninterpretedValue, Asn1SetOf> {};

// DigestAlgorithmIdentifiers ::= SET OF DigestAlgorithmIdentifier
class DigestAlgorithmIdentifiers : public ListOf<AlgorithmIdentifier, Asn1SetOf> {};

// SignedData ::= SEQUENCE {
//   version CMSVersion,
//   digestAlgorithms DigestAlgorithmIdentifiers,
//   encapContentInfo EncapsulatedContentInfo,
//   certificates [0] IMPLICIT CertificateSet OPTIONAL,
//   crls [1] IMPLICIT RevocationInfoChoices OPTIONAL,
//   signerInfos SignerInfos }
class SignedData : public Asn1Sequence {
 public:
  SignedData();
  Asn1Integer version;
  DigestAlgorithmIdentifiers digestAlgorithms;
  EncapsulatedContentInfo encapContentInfo;
  UninterpretedSet certificates;
  UninterpretedSet crls;
  UninterpretedSet signerInfos;
};

template <>
struct ComponentTable<SignedData> {
  static constexpr auto kRows = std::make_tuple(
      Row<&SignedData::version>{"version"}, Row<&SignedData::digestAlgorithms>{"digestAlgorithms"},
      Row<&SignedData::encapContentInfo>{"encapContentInfo"},
      Row<&SignedData::certificates>{"certificates", implicitTag(0), Presence::kOptional},
      Row<&SignedData::crls>{"crls", implicitTag(1), Presence::kOptional},
      Row<&SignedData::signerInfos>{"signerInfos"});
};

// ContentInfo ::= SEQUENCE {
//   contentType ContentType,
//   content [0] EXPLICIT ANY DEFINED BY contentType }
// Of signed data only: the content is a SignedData whatever the type says,
// and the reader checks contentType is id-signedData.
class SignedDataContentInfo : public Asn1Sequence {
 public:
  SignedDataContentInfo();
  Asn1ObjectId contentType;
  SignedData content;
};

template <>
struct ComponentTable<SignedDataContentInfo> {
  static constexpr auto kRows =
      std::make_tuple(Row<&SignedDataContentInfo::contentType>{"contentType"},
                      Row<&SignedDataContentInfo::content>{"content", explicitTag(0)});
};

}  // namespace velt
