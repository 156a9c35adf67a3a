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
  declareComponents(
      {{&hashAlgorithm_, "hashAlgorithm", explicitTag(0), Presence::kOptionalPresent},
       {&maskGenAlgorithm_, "maskGenAlgorithm", explicitTag(1), Presence::kOptionalPresent},
       {&pSourceAlgorithm_, "pSourceAlgorithm", explicitTag(2), Presence::kOptionalPresent}});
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
  declareComponents(
      {{&hashAlgorithm_, "hashAlgorithm", explicitTag(0), Presence::kOptionalPresent},
       {&maskGenAlgorithm_, "maskGenAlgorithm", explicitTag(1), Presence::kOptionalPresent},
       {&saltLength_, "saltLength", explicitTag(2), Presence::kOptionalPresent},
       {&trailerField_, "trailerField", explicitTag(3), Presence::kOptionalPresent}});
  presetHashAndMask(hashAlgorithm_, maskGenAlgorithm_);
  saltLength_.setInt(20);
  trailerField_.setInt(1);  // trailerFieldBC
}

}  // namespace velt
