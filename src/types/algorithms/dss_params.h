// Parameters of DSA public keys, and the key itself. The record profile refuses them (the
// exported functions take no DSA parameters); the full profile of the
// inspection decodes them (runtime/decode_profile.h).
#pragma once

#include "primitives/asn1_integer.h"
#include "runtime/asn1_sequence.h"

namespace velt {

//   Dss-Parms ::= SEQUENCE {
//     p  INTEGER,
//     q  INTEGER,
//     g  INTEGER }
class DssParms : public Asn1Sequence {
 public:
  DssParms();
  Asn1Integer p;
  Asn1Integer q;
  Asn1Integer g;
};

template <>
struct ComponentTable<DssParms> {
  static constexpr auto kRows =
      std::make_tuple(Row<&DssParms::p>{"p"}, Row<&DssParms::q>{"q"}, Row<&DssParms::g>{"g"});
};

// The DSA public key carried in a certificate's subjectPublicKey BIT STRING
// (RFC 3279):
//   DSAPublicKey ::= INTEGER  -- public key, y
using DsaPublicKey = Asn1Integer;

}  // namespace velt
