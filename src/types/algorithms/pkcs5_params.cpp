/*
 * Constructors tie each password-based parameter type to its component rows; only PBKDF2 also
 * presets a value.
 */
#include "types/algorithms/pkcs5_params.h"

#include "types/algorithms/algorithm_oids.h"

namespace velt {

PbeParameter::PbeParameter() { declareTable(*this); }

Pbkdf2Salt::Pbkdf2Salt() { declareTable(*this); }

// A fresh value carries prf as HMAC-SHA1, its DEFAULT.
Pbkdf2Params::Pbkdf2Params() {
  declareTable(*this);
  (void)prf_.presetAlgorithm(kOidHmacWithSha1);
}

Pbes2Params::Pbes2Params() { declareTable(*this); }

Pbmac1Params::Pbmac1Params() { declareTable(*this); }

}  // namespace velt
