// The Netscape certificate type and comment extensions, which certificates
// of older issuers still carry.
#pragma once

#include <cstdint>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_string.h"

namespace velt {

// The names of the certificate type bits 0 to 7 (sslClient ... objectSigningCA);
// nullptr for every other bit number.
const char* netscapeCertTypeBitName(int32_t bit);

// NetscapeCertType ::= BIT STRING {
//   sslClient(0), sslServer(1), smime(2), objectSigning(3), reserved(4),
//   sslCA(5), smimeCA(6), objectSigningCA(7) }
class NetscapeCertType : public Asn1NamedBitString {
 public:
  NetscapeCertType() : Asn1NamedBitString(netscapeCertTypeBitName) {}
};

// NetscapeComment ::= IA5String
using NetscapeComment = Asn1IA5String;

}  // namespace velt
