/*
 * Ties modulus and publicExponent, in that order, to their component table.
 */
#include "types/algorithms/rsa_public_key.h"

namespace velt {

RsaPublicKey::RsaPublicKey() { declareTable(*this); }

}  // namespace velt
