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

RsaesOaepParams::RsaesOaepParams() {
  declareTable(*this);
  presetHashAndMask(hashAlgorithm_, maskGenAlgorithm_);
  // pSpecified's parameters are an OCTET STRING, fresh and thus empty.
  (void)pSourceAlgorithm_.presetAlgorithm(kOidPSpecified);
}

RsassaPssParams::RsassaPssParams() {
  declareTable(*this);
  presetHashAndMask(hashAlgorithm_, maskGenAlgorithm_);
  saltLength_.setInt(20);
  trailerField_.setInt(1);  // trailerFieldBC
}

}  // namespace velt
