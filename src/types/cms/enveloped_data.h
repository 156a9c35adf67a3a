// Enveloped data with key-transport recipients: the encrypted content and,
// per recipient, the content-encryption key encrypted to that recipient's
// certificate (named by issuer and serial number).
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/x509/name.h"

namespace velt {

// The key encryption algorithm a fresh recipient info carries: RSAES-OAEP.
constexpr char kOidRsaesOaep[] = "1-2-840-113549-1-1-7";

// IssuerAndSerialNumber ::= SEQUENCE {
//   issuer Name, serialNumber CertificateSerialNumber }
class IssuerAndSerialNumber : public Asn1Sequence {
 public:
  IssuerAndSerialNumber();
  Name issuer;
  Asn1Integer serialNumber;
};

template <>
struct ComponentTable<IssuerAndSerialNumber> {
  static constexpr auto kRows =
      std::make_tuple(Row<&IssuerAndSerialNumber::issuer>{"issuer"},
                      Row<&IssuerAndSerialNumber::serialNumber>{"serialNumber"});
};

// KeyTransRecipientInfo ::= SEQUENCE {
//   version Version, issuerAndSerialNumber IssuerAndSerialNumber,
//   keyEncryptionAlgorithm KeyEncryptionAlgorithmIdentifier,
//   encryptedKey EncryptedKey }
// A fresh value has version 0 and RSAES-OAEP with its default parameters.
class KeyTransRecipientInfo : public Asn1Sequence {
 public:
  KeyTransRecipientInfo();
  Asn1Integer version;
  IssuerAndSerialNumber issuerAndSerialNumber;
  AlgorithmIdentifier keyEncryptionAlgorithm;
  Asn1OctetString encryptedKey;
};

template <>
struct ComponentTable<KeyTransRecipientInfo> {
  static constexpr auto kRows =
      std::make_tuple(Row<&KeyTransRecipientInfo::version>{"version"},
                      Row<&KeyTransRecipientInfo::issuerAndSerialNumber>{"issuerAndSerialNumber"},
                      Row<&KeyTransRecipientInfo::keyEncryptionAlgorithm>{"keyEncryptionAlgorithm"},
                      Row<&KeyTransRecipientInfo::encryptedKey>{"encryptedKey"});
};

// RecipientInfos ::= CHOICE {
//   riSet SET OF KeyTransRecipientInfo,
//   riSequence SEQUENCE OF KeyTransRecipientInfo }
// The standard has the SET only; recipients listed in a SEQUENCE are taken as
// well, and a fresh value lists them in a SEQUENCE.
class RecipientInfos : public Asn1Choice {
 public:
  RecipientInfos();
  ListOf<KeyTransRecipientInfo, Asn1SetOf> riSet;
  ListOf<KeyTransRecipientInfo> riSequence;
};

template <>
struct ComponentTable<RecipientInfos> {
  static constexpr auto kRows = std::make_tuple(Row<&RecipientInfos::riSet>{"riSet"},
                                                Row<&RecipientInfos::riSequence>{"riSequence"});
};

// EncryptedContentInfo ::= SEQUENCE {
//   contentType ContentType,
//   contentEncryptionAlgorithm ContentEncryptionAlgorithmIdentifier,
//   encryptedContent [0] IMPLICIT EncryptedContent OPTIONAL }
class EncryptedContentInfo : public Asn1Sequence {
 public:
  EncryptedContentInfo();
  Asn1ObjectId contentType;
  AlgorithmIdentifier contentEncryptionAlgorithm;
  Asn1OctetString encryptedContent;
};

template <>
struct ComponentTable<EncryptedContentInfo> {
  static constexpr auto kRows = std::make_tuple(
      Row<&EncryptedContentInfo::contentType>{"contentType"},
      Row<&EncryptedContentInfo::contentEncryptionAlgorithm>{"contentEncryptionAlgorithm"},
      Row<&EncryptedContentInfo::encryptedContent>{"encryptedContent", implicitTag(0),
                                                   Presence::kOptional});
};

// EnvelopedData ::= SEQUENCE {
//   version Version, recipientInfos RecipientInfos,
//   encryptedContentInfo EncryptedContentInfo }
// A fresh value has version 1.
class EnvelopedData : public Asn1Sequence {
 public:
  EnvelopedData();
  Asn1Integer version;
  RecipientInfos recipientInfos;
  EncryptedContentInfo encryptedContentInfo;
};

template <>
struct ComponentTable<EnvelopedData> {
  static constexpr auto kRows =
      std::make_tuple(Row<&EnvelopedData::version>{"version"},
                      Row<&EnvelopedData::recipientInfos>{"recipientInfos"},
                      Row<&EnvelopedData::encryptedContentInfo>{"encryptedContentInfo"});
};

}  // namespace velt
