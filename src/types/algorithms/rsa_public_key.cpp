#include "types/algorithms/rsa_public_key.h"

namespace velt {

RsaPublicKey::RsaPublicKey() {
  declareComponents({{&modulus, "modulus"}, {&publicExponent, "publicExponent"}});
}

}  // namespace velt
