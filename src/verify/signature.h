// A certificate's signature checked with its issuer's key, through
// libcrypto.
#pragma once

#include <cstddef>
#include <string>

#include "velt/inspect/crl.h"
#include "velt/verify.h"

namespace velt::verify {

// kPath: the algorithms a path may use (signature_libcrypto.cpp);
// kAnyKnown: every algorithm libcrypto verifies, weak ones included, to
// tell whether a certificate signed itself.
enum class SignatureRules { kPath, kAnyKnown };

// "" when the signature verifies; else the reason's code
// (bad-signature, unsupported-signature-algorithm,
// weak-signature-algorithm, signature-algorithm-mismatch, bad-public-key).
std::string checkSignature(const Certificate& subject, const Certificate& issuer,
                           SignatureRules rules);
// The same for a revocation list's signature.
std::string checkSignature(const velt::inspect::Crl& list, const Certificate& issuer,
                           SignatureRules rules);

// The same for any signed octets (an OCSP response's ResponseData): n
// octets at tbs, signed by issuer's key with algorithm.
std::string checkSignedOctets(const velt::inspect::Algorithm& algorithm, const unsigned char* tbs,
                              size_t n, const velt::inspect::Bytes& signature,
                              const Certificate& issuer, SignatureRules rules);

}  // namespace velt::verify
