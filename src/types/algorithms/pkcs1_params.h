// Parameters of the RSA schemes with hash and mask generation choices:
// RSAES-OAEP and RSASSA-PSS. Every component is a DEFAULT, kept as an
// optional component that starts present with its default value.
#pragma once

#include "primitives/asn1_integer.h"
#include "runtime/asn1_sequence.h"
#include "types/algorithms/algorithm_identifier.h"

namespace velt {

class RsaesOaepParams : public Asn1Sequence {
 public:
  RsaesOaepParams();
  AlgorithmIdentifier& hashAlgorithm() { return hashAlgorithm_; }
  AlgorithmIdentifier& maskGenAlgorithm() { return maskGenAlgorithm_; }
  AlgorithmIdentifier& pSourceAlgorithm() { return pSourceAlgorithm_; }

 private:
  AlgorithmIdentifier hashAlgorithm_;
  AlgorithmIdentifier maskGenAlgorithm_;
  AlgorithmIdentifier pSourceAlgorithm_;
};

class RsassaPssParams : public Asn1Sequence {
 public:
  RsassaPssParams();
  AlgorithmIdentifier& hashAlgorithm() { return hashAlgorithm_; }
  AlgorithmIdentifier& maskGenAlgorithm() { return maskGenAlgorithm_; }
  Asn1Integer& saltLength() { return saltLength_; }
  Asn1Integer& trailerField() { return trailerField_; }

 private:
  AlgorithmIdentifier hashAlgorithm_;
  AlgorithmIdentifier maskGenAlgorithm_;
  Asn1Integer saltLength_;
  Asn1Integer trailerField_;
};

}  // namespace velt
