#include "types/algorithms/rsa_public_key.h"

namespace velt {

RsaPublicKey::RsaPublicKey() {
  addComponents({&modulus, &publicExponent});
  addNames({"modulus", "publicExponent"});
}

}  // namespace velt
