// The archive control of a certificate request: the private key to be
// archived, encrypted, or how to regenerate it.
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_scalar.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_sequence.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/cms/enveloped_data.h"

namespace velt {

// EncryptedValue ::= SEQUENCE {
//   intendedAlg [0] AlgorithmIdentifier OPTIONAL,
//   symmAlg     [1] AlgorithmIdentifier OPTIONAL,
//   encSymmKey  [2] BIT STRING OPTIONAL,
//   keyAlg      [3] AlgorithmIdentifier OPTIONAL,
//   valueHint   [4] OCTET STRING OPTIONAL,
//   encValue    BIT STRING }
// The five tags are explicit wrappers (A0 to A4), not the module's retagging.
class EncryptedValue : public Asn1Sequence {
 public:
  EncryptedValue();
  AlgorithmIdentifier intendedAlg;
  AlgorithmIdentifier symmAlg;
  Asn1BitString encSymmKey;
  AlgorithmIdentifier keyAlg;
  Asn1OctetString valueHint;
  Asn1BitString encValue;
};

template <>
struct ComponentTable<EncryptedValue> {
  static constexpr auto kRows = std::make_tuple(
      Row<&EncryptedValue::intendedAlg>{"intendedAlg", explicitTag(0), Presence::kOptional},
      Row<&EncryptedValue::symmAlg>{"symmAlg", explicitTag(1), Presence::kOptional},
      Row<&EncryptedValue::encSymmKey>{"encSymmKey", explicitTag(2), Presence::kOptional},
      Row<&EncryptedValue::keyAlg>{"keyAlg", explicitTag(3), Presence::kOptional},
      Row<&EncryptedValue::valueHint>{"valueHint", explicitTag(4), Presence::kOptional},
      Row<&EncryptedValue::encValue>{"encValue"});
};

// EncryptedKey ::= CHOICE {
//   encryptedValue EncryptedValue, envelopedData [0] EnvelopedData }
// Nothing is chosen in a fresh value.
class EncryptedKey : public Asn1Choice {
 public:
  EncryptedKey();
  EncryptedValue encryptedValue;
  EnvelopedData envelopedData;
};

template <>
struct ComponentTable<EncryptedKey> {
  static constexpr auto kRows =
      std::make_tuple(Row<&EncryptedKey::encryptedValue>{"encryptedValue"},
                      Row<&EncryptedKey::envelopedData>{"envelopedData", explicitTag(0)});
};

// PKIArchiveOptions ::= CHOICE {
//   encryptedPrivKey [0] EncryptedKey,
//   keyGenParameters [1] KeyGenParameters,
//   archiveRemGenPrivKey [2] BOOLEAN }
// All three tags are explicit wrappers (A0 to A2); the standard's 81 and 82
// forms are not taken. Nothing is chosen in a fresh value.
class PKIArchiveOptions : public Asn1Choice {
 public:
  PKIArchiveOptions();
  EncryptedKey encryptedPrivKey;
  Asn1OctetString keyGenParameters;
  Asn1Boolean archiveRemGenPrivKey;
};

template <>
struct ComponentTable<PKIArchiveOptions> {
  static constexpr auto kRows = std::make_tuple(
      Row<&PKIArchiveOptions::encryptedPrivKey>{"encryptedPrivKey", explicitTag(0)},
      Row<&PKIArchiveOptions::keyGenParameters>{"keyGenParameters", explicitTag(1)},
      Row<&PKIArchiveOptions::archiveRemGenPrivKey>{"archiveRemGenPrivKey", explicitTag(2)});
};

}  // namespace velt
