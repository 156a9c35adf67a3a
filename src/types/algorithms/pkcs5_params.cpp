#include "types/algorithms/pkcs5_params.h"

#include "types/algorithms/algorithm_oids.h"

namespace velt {

//   PBEParameter ::= SEQUENCE {
//     salt            OCTET STRING (SIZE(8)),
//     iterationCount  INTEGER }
// Also pkcs-12PbeParams. The salt size is not checked.
PbeParameter::PbeParameter() {
  declareComponents({{&salt_, "salt"}, {&iterationCount_, "iterationCount"}});
}

//   salt CHOICE {
//     specified    OCTET STRING,
//     otherSource  AlgorithmIdentifier {{PBKDF2-SaltSources}} }
// Nothing is chosen until decoding picks an alternative.
Pbkdf2Salt::Pbkdf2Salt() {
  declareAlternatives({{&specified_, "specified"}, {&otherSource_, "otherSource"}});
}

//   PBKDF2-params ::= SEQUENCE {
//     salt            CHOICE { ... },
//     iterationCount  INTEGER (1..MAX),
//     keyLength       INTEGER (1..MAX) OPTIONAL,
//     prf             AlgorithmIdentifier DEFAULT algid-hmacWithSHA1 }
// No range is checked.
Pbkdf2Params::Pbkdf2Params() {
  declareComponents({{&salt_, "salt"},
                     {&iterationCount_, "iterationCount"},
                     {&keyLength_, "keyLength", Presence::kOptional},
                     {&prf_, "prf", Presence::kOptionalPresent}});
  (void)prf_.presetAlgorithm(kOidHmacWithSha1);
}

//   PBES2-params ::= SEQUENCE {
//     keyDerivationFunc  AlgorithmIdentifier {{PBES2-KDFs}},
//     encryptionScheme   AlgorithmIdentifier {{PBES2-Encs}} }
Pbes2Params::Pbes2Params() {
  declareComponents(
      {{&keyDerivationFunc_, "keyDerivationFunc"}, {&encryptionScheme_, "encryptionScheme"}});
}

//   PBMAC1-params ::= SEQUENCE {
//     keyDerivationFunc  AlgorithmIdentifier {{PBMAC1-KDFs}},
//     messageAuthScheme  AlgorithmIdentifier {{PBMAC1-MACs}} }
Pbmac1Params::Pbmac1Params() {
  declareComponents(
      {{&keyDerivationFunc_, "keyDerivationFunc"}, {&messageAuthScheme_, "messageAuthScheme"}});
}

}  // namespace velt
