// Parameters of the RSA schemes with hash and mask generation choices:
// RSAES-OAEP and RSASSA-PSS. Every component is a DEFAULT, kept as an
// optional component that starts present with its default value.
#pragma once

#include "primitives/asn1_integer.h"
#include "runtime/asn1_sequence.h"
#include "types/algorithms/algorithm_identifier.h"

namespace velt {

//   RSAES-OAEP-params ::= SEQUENCE {
//     hashAlgorithm     [0] HashAlgorithm    DEFAULT sha1,
//     maskGenAlgorithm  [1] MaskGenAlgorithm DEFAULT mgf1SHA1,
//     pSourceAlgorithm  [2] PSourceAlgorithm DEFAULT pSpecifiedEmpty }
class RsaesOaepParams : public Asn1Sequence {
 public:
  RsaesOaepParams();
  AlgorithmIdentifier& hashAlgorithm() { return hashAlgorithm_; }
  AlgorithmIdentifier& maskGenAlgorithm() { return maskGenAlgorithm_; }
  AlgorithmIdentifier& pSourceAlgorithm() { return pSourceAlgorithm_; }

 private:
  template <typename>
  friend struct ComponentTable;
  AlgorithmIdentifier hashAlgorithm_;
  AlgorithmIdentifier maskGenAlgorithm_;
  AlgorithmIdentifier pSourceAlgorithm_;
};

template <>
struct ComponentTable<RsaesOaepParams> {
  static constexpr auto kRows = std::make_tuple(
      Row<&RsaesOaepParams::hashAlgorithm_>{"hashAlgorithm", explicitTag(0),
                                            Presence::kOptionalPresent},
      Row<&RsaesOaepParams::maskGenAlgorithm_>{"maskGenAlgorithm", explicitTag(1),
                                               Presence::kOptionalPresent},
      Row<&RsaesOaepParams::pSourceAlgorithm_>{"pSourceAlgorithm", explicitTag(2),
                                               Presence::kOptionalPresent});
};

//   RSASSA-PSS-params ::= SEQUENCE {
//     hashAlgorithm     [0] HashAlgorithm    DEFAULT sha1,
//     maskGenAlgorithm  [1] MaskGenAlgorithm DEFAULT mgf1SHA1,
//     saltLength        [2] INTEGER          DEFAULT 20,
//     trailerField      [3] TrailerField     DEFAULT trailerFieldBC }
class RsassaPssParams : public Asn1Sequence {
 public:
  RsassaPssParams();
  AlgorithmIdentifier& hashAlgorithm() { return hashAlgorithm_; }
  AlgorithmIdentifier& maskGenAlgorithm() { return maskGenAlgorithm_; }
  Asn1Integer& saltLength() { return saltLength_; }
  Asn1Integer& trailerField() { return trailerField_; }

 private:
  template <typename>
  friend struct ComponentTable;
  AlgorithmIdentifier hashAlgorithm_;
  AlgorithmIdentifier maskGenAlgorithm_;
  Asn1Integer saltLength_;
  Asn1Integer trailerField_;
};

template <>
struct ComponentTable<RsassaPssParams> {
  static constexpr auto kRows = std::make_tuple(
      Row<&RsassaPssParams::hashAlgorithm_>{"hashAlgorithm", explicitTag(0),
                                            Presence::kOptionalPresent},
      Row<&RsassaPssParams::maskGenAlgorithm_>{"maskGenAlgorithm", explicitTag(1),
                                               Presence::kOptionalPresent},
      Row<&RsassaPssParams::saltLength_>{"saltLength", explicitTag(2), Presence::kOptionalPresent},
      Row<&RsassaPssParams::trailerField_>{"trailerField", explicitTag(3),
                                           Presence::kOptionalPresent});
};

}  // namespace velt
