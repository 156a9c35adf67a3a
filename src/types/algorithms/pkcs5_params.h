// Password-based parameters: PBES1 and PKCS #12 PBE (PbeParameter), PBKDF2,
// PBES2 and PBMAC1.
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_sequence.h"
#include "types/algorithms/algorithm_identifier.h"

namespace velt {

//   PBEParameter ::= SEQUENCE {
//     salt            OCTET STRING (SIZE(8)),
//     iterationCount  INTEGER }
// Also pkcs-12PbeParams. The salt size is not checked.
class PbeParameter : public Asn1Sequence {
 public:
  PbeParameter();
  Asn1OctetString& salt() { return salt_; }
  Asn1Integer& iterationCount() { return iterationCount_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1OctetString salt_;
  Asn1Integer iterationCount_;
};

template <>
struct ComponentTable<PbeParameter> {
  static constexpr auto kRows =
      std::make_tuple(Row<&PbeParameter::salt_>{"salt"},
                      Row<&PbeParameter::iterationCount_>{"iterationCount"});
};

//   salt CHOICE {
//     specified    OCTET STRING,
//     otherSource  AlgorithmIdentifier {{PBKDF2-SaltSources}} }
// Nothing is chosen until decoding picks an alternative.
class Pbkdf2Salt : public Asn1Choice {
 public:
  Pbkdf2Salt();
  Asn1OctetString& specified() { return specified_; }
  AlgorithmIdentifier& otherSource() { return otherSource_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1OctetString specified_;
  AlgorithmIdentifier otherSource_;
};

template <>
struct ComponentTable<Pbkdf2Salt> {
  static constexpr auto kRows =
      std::make_tuple(Row<&Pbkdf2Salt::specified_>{"specified"},
                      Row<&Pbkdf2Salt::otherSource_>{"otherSource"});
};

//   PBKDF2-params ::= SEQUENCE {
//     salt            CHOICE { ... },
//     iterationCount  INTEGER (1..MAX),
//     keyLength       INTEGER (1..MAX) OPTIONAL,
//     prf             AlgorithmIdentifier DEFAULT algid-hmacWithSHA1 }
// No range is checked.
class Pbkdf2Params : public Asn1Sequence {
 public:
  Pbkdf2Params();
  Pbkdf2Salt& salt() { return salt_; }
  Asn1Integer& iterationCount() { return iterationCount_; }
  Asn1Integer& keyLength() { return keyLength_; }
  AlgorithmIdentifier& prf() { return prf_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Pbkdf2Salt salt_;
  Asn1Integer iterationCount_;
  Asn1Integer keyLength_;
  AlgorithmIdentifier prf_;
};

template <>
struct ComponentTable<Pbkdf2Params> {
  static constexpr auto kRows = std::make_tuple(
      Row<&Pbkdf2Params::salt_>{"salt"}, Row<&Pbkdf2Params::iterationCount_>{"iterationCount"},
      Row<&Pbkdf2Params::keyLength_>{"keyLength", Presence::kOptional},
      Row<&Pbkdf2Params::prf_>{"prf", Presence::kOptionalPresent});
};

//   PBES2-params ::= SEQUENCE {
//     keyDerivationFunc  AlgorithmIdentifier {{PBES2-KDFs}},
//     encryptionScheme   AlgorithmIdentifier {{PBES2-Encs}} }
class Pbes2Params : public Asn1Sequence {
 public:
  Pbes2Params();
  AlgorithmIdentifier& keyDerivationFunc() { return keyDerivationFunc_; }
  AlgorithmIdentifier& encryptionScheme() { return encryptionScheme_; }

 private:
  template <typename>
  friend struct ComponentTable;
  AlgorithmIdentifier keyDerivationFunc_;
  AlgorithmIdentifier encryptionScheme_;
};

template <>
struct ComponentTable<Pbes2Params> {
  static constexpr auto kRows =
      std::make_tuple(Row<&Pbes2Params::keyDerivationFunc_>{"keyDerivationFunc"},
                      Row<&Pbes2Params::encryptionScheme_>{"encryptionScheme"});
};

//   PBMAC1-params ::= SEQUENCE {
//     keyDerivationFunc  AlgorithmIdentifier {{PBMAC1-KDFs}},
//     messageAuthScheme  AlgorithmIdentifier {{PBMAC1-MACs}} }
class Pbmac1Params : public Asn1Sequence {
 public:
  Pbmac1Params();
  AlgorithmIdentifier& keyDerivationFunc() { return keyDerivationFunc_; }
  AlgorithmIdentifier& messageAuthScheme() { return messageAuthScheme_; }

 private:
  template <typename>
  friend struct ComponentTable;
  AlgorithmIdentifier keyDerivationFunc_;
  AlgorithmIdentifier messageAuthScheme_;
};

template <>
struct ComponentTable<Pbmac1Params> {
  static constexpr auto kRows =
      std::make_tuple(Row<&Pbmac1Params::keyDerivationFunc_>{"keyDerivationFunc"},
                      Row<&Pbmac1Params::messageAuthScheme_>{"messageAuthScheme"});
};

}  // namespace velt
