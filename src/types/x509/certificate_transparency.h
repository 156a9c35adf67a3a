// Certificate transparency (RFC 6962): the list of signed certificate
// timestamps a certificate carries, and the poison that marks a
// precertificate.
//
// The timestamp list is an OCTET STRING whose contents are not ASN.1 but
// the TLS presentation language: a two-octet length before every vector,
// fixed-size integers in network order. They are read by a small cursor
// that checks every length against what is left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_scalar.h"

namespace velt {

// SignedCertificateTimestampList ::= OCTET STRING
using SignedCertificateTimestampList = Asn1OctetString;

// The precertificate poison's value: ASN.1 NULL.
using PrecertificatePoison = Asn1Null;

// A run of octets inside the list being read; it does not own them.
struct OctetView {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// struct {
//   Version sct_version;              -- v1(0), one octet
//   LogID id;                         -- opaque key_id[32]
//   uint64 timestamp;                 -- milliseconds since 1970
//   CtExtensions extensions;          -- opaque <0..2^16-1>
//   digitally-signed struct { ... }   -- hash (one octet), signature
//                                     -- algorithm (one octet),
//                                     -- opaque signature<0..2^16-1>
// } SignedCertificateTimestamp;
struct SignedCertificateTimestampEntry {
  uint8_t version = 0;
  OctetView logId;
  uint64_t timestamp = 0;
  OctetView extensions;
  uint8_t hashAlgorithm = 0;
  uint8_t signatureAlgorithm = 0;
  OctetView signature;
};

// Reads the TLS-encoded list held in an OCTET STRING's contents:
//   opaque SerializedSCT<1..2^16-1>;
//   struct { SerializedSCT sct_list <1..2^16-1>; } SignedCertificateTimestampList;
// Every vector must fill its stated length exactly and the list must fill
// the octets. Only version 1 timestamps have a known layout; any other
// version is kMalformed, as is every short or overlong length. The entries
// point into octets.
[[nodiscard]] int32_t readSignedCertificateTimestamps(
    const uint8_t* octets, size_t length, std::vector<SignedCertificateTimestampEntry>& out);

// TLS HashAlgorithm and SignatureAlgorithm names ("sha256", "ecdsa"), or
// nullptr for a number without one.
const char* tlsHashAlgorithmName(uint8_t value);
const char* tlsSignatureAlgorithmName(uint8_t value);

}  // namespace velt
