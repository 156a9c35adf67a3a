#include "types/algorithms/pkcs1_params.h"

#include "types/algorithms/algorithm_oids.h"

namespace velt {

namespace {

// The defaults shared by OAEP and PSS: SHA-1, and MGF1 over that same hash.
void presetHashAndMask(AlgorithmIdentifier& hash, AlgorithmIdentifier& mask) {
  (void)hash.presetAlgorithm(kOidSha1);
  // The mask's parameters copy the hash identifier, so hash goes first.
  (void)mask.presetAlgorithm(kOidMgf1, &hash);
}

}  // namespace

//   RSAES-OAEP-params ::= SEQUENCE {
//     hashAlgorithm     [0] HashAlgorithm    DEFAULT sha1,
//     maskGenAlgorithm  [1] MaskGenAlgorithm DEFAULT mgf1SHA1,
//     pSourceAlgorithm  [2] PSourceAlgorithm DEFAULT pSpecifiedEmpty }
RsaesOaepParams::RsaesOaepParams() {
  addComponents({&hashAlgorithm_, &maskGenAlgorithm_, &pSourceAlgorithm_});
  addNames({"w_hashAlgorithm", "w_maskGenAlgorithm", "w_pSourceAlgorithm"});
  setContextTagRange(list_, 0, 3, 0, true);
  setOptionalRange(list_, 0, 3, true);
  presetHashAndMask(hashAlgorithm_, maskGenAlgorithm_);
  // pSpecified's parameters are an OCTET STRING, fresh and thus empty.
  (void)pSourceAlgorithm_.presetAlgorithm(kOidPSpecified);
}

//   RSASSA-PSS-params ::= SEQUENCE {
//     hashAlgorithm     [0] HashAlgorithm    DEFAULT sha1,
//     maskGenAlgorithm  [1] MaskGenAlgorithm DEFAULT mgf1SHA1,
//     saltLength        [2] INTEGER          DEFAULT 20,
//     trailerField      [3] TrailerField     DEFAULT trailerFieldBC }
RsassaPssParams::RsassaPssParams() {
  addComponents({&hashAlgorithm_, &maskGenAlgorithm_, &saltLength_, &trailerField_});
  addNames({"w_hashAlgorithm", "w_maskGenAlgorithm", "w_saltLength", "w_trailerField"});
  setContextTagRange(list_, 0, 4, 0, true);
  setOptionalRange(list_, 0, 4, true);
  presetHashAndMask(hashAlgorithm_, maskGenAlgorithm_);
  saltLength_.setInt(20);
  trailerField_.setInt(1);  // trailerFieldBC
}

}  // namespace velt
