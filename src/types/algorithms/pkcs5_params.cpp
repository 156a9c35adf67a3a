#include "types/algorithms/pkcs5_params.h"

#include "types/algorithms/algorithm_oids.h"

namespace velt {

//   PBEParameter ::= SEQUENCE {
//     salt            OCTET STRING (SIZE(8)),
//     iterationCount  INTEGER }
// Also pkcs-12PbeParams. The salt size is not checked.
PbeParameter::PbeParameter() {
  addComponents({&salt_, &iterationCount_});
  addNames({"w_salt", "w_iterationCount"});
}

//   salt CHOICE {
//     specified    OCTET STRING,
//     otherSource  AlgorithmIdentifier {{PBKDF2-SaltSources}} }
// Nothing is chosen until decoding picks an alternative.
Pbkdf2Salt::Pbkdf2Salt() {
  addAlternatives({&specified_, &otherSource_}, {"w_specified", "w_otherSource"});
}

//   PBKDF2-params ::= SEQUENCE {
//     salt            CHOICE { ... },
//     iterationCount  INTEGER (1..MAX),
//     keyLength       INTEGER (1..MAX) OPTIONAL,
//     prf             AlgorithmIdentifier DEFAULT algid-hmacWithSHA1 }
// No range is checked.
Pbkdf2Params::Pbkdf2Params() {
  addComponents({&salt_, &iterationCount_, &keyLength_, &prf_});
  addNames({"w_salt", "w_iterationCount", "w_keyLength", "w_prf"});
  keyLength_.setOptional(false);
  prf_.setOptional(true);
  (void)prf_.presetAlgorithm(kOidHmacWithSha1);
}

//   PBES2-params ::= SEQUENCE {
//     keyDerivationFunc  AlgorithmIdentifier {{PBES2-KDFs}},
//     encryptionScheme   AlgorithmIdentifier {{PBES2-Encs}} }
Pbes2Params::Pbes2Params() {
  addComponents({&keyDerivationFunc_, &encryptionScheme_});
  addNames({"w_keyDerivationFunc", "w_encryptionScheme"});
}

//   PBMAC1-params ::= SEQUENCE {
//     keyDerivationFunc  AlgorithmIdentifier {{PBMAC1-KDFs}},
//     messageAuthScheme  AlgorithmIdentifier {{PBMAC1-MACs}} }
Pbmac1Params::Pbmac1Params() {
  addComponents({&keyDerivationFunc_, &messageAuthScheme_});
  addNames({"w_keyDerivationFunc", "w_messageAuthScheme"});
}

}  // namespace velt
