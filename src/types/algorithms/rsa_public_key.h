// The RSA public key carried in a certificate's subjectPublicKey BIT STRING.
#pragma once

#include "primitives/asn1_integer.h"
#include "runtime/asn1_sequence.h"

namespace velt {

//   RSAPublicKey ::= SEQUENCE {
//     modulus         INTEGER,  -- n
//     publicExponent  INTEGER } -- e
class RsaPublicKey : public Asn1Sequence {
 public:
  RsaPublicKey();
  Asn1Integer modulus;
  Asn1Integer publicExponent;
};

template <>
struct ComponentTable<RsaPublicKey> {
  static constexpr auto kRows =
      std::make_tuple(Row<&RsaPublicKey::modulus>{"modulus"},
                      Row<&RsaPublicKey::publicExponent>{"publicExponent"});
};

}  // namespace velt
