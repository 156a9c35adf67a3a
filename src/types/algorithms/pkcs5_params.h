// Password-based parameters: PBES1 and PKCS #12 PBE (PbeParameter), PBKDF2,
// PBES2 and PBMAC1.
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_sequence.h"
#include "types/algorithms/algorithm_identifier.h"

namespace velt {

class PbeParameter : public Asn1Sequence {
 public:
  PbeParameter();
  Asn1OctetString& salt() { return salt_; }
  Asn1Integer& iterationCount() { return iterationCount_; }

 private:
  Asn1OctetString salt_;
  Asn1Integer iterationCount_;
};

class Pbkdf2Salt : public Asn1Choice {
 public:
  Pbkdf2Salt();
  Asn1OctetString& specified() { return specified_; }
  AlgorithmIdentifier& otherSource() { return otherSource_; }

 private:
  Asn1OctetString specified_;
  AlgorithmIdentifier otherSource_;
};

class Pbkdf2Params : public Asn1Sequence {
 public:
  Pbkdf2Params();
  Pbkdf2Salt& salt() { return salt_; }
  Asn1Integer& iterationCount() { return iterationCount_; }
  Asn1Integer& keyLength() { return keyLength_; }
  AlgorithmIdentifier& prf() { return prf_; }

 private:
  Pbkdf2Salt salt_;
  Asn1Integer iterationCount_;
  Asn1Integer keyLength_;
  AlgorithmIdentifier prf_;
};

class Pbes2Params : public Asn1Sequence {
 public:
  Pbes2Params();
  AlgorithmIdentifier& keyDerivationFunc() { return keyDerivationFunc_; }
  AlgorithmIdentifier& encryptionScheme() { return encryptionScheme_; }

 private:
  AlgorithmIdentifier keyDerivationFunc_;
  AlgorithmIdentifier encryptionScheme_;
};

class Pbmac1Params : public Asn1Sequence {
 public:
  Pbmac1Params();
  AlgorithmIdentifier& keyDerivationFunc() { return keyDerivationFunc_; }
  AlgorithmIdentifier& messageAuthScheme() { return messageAuthScheme_; }

 private:
  AlgorithmIdentifier keyDerivationFunc_;
  AlgorithmIdentifier messageAuthScheme_;
};

}  // namespace velt
