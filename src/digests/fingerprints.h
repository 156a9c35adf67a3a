// SHA-1 and SHA-256 of a certificate's DER, for the tool's output, the
// Python module and the JSON contract. The core computes no digests; this
// layer takes them from a well-kept library (OpenSSL's libcrypto, or the
// system's own hashing on Windows, where the cross build has no libcrypto).
#pragma once

#include <cstddef>
#include <cstdint>

#include "velt/inspect/model.h"

namespace velt::digests {

// Both digests of the octets; empty digests only if the hashing library
// fails.
velt::inspect::Fingerprints fingerprintsOf(const uint8_t* der, size_t length);

// The SHA-256 digest alone (empty only if the hashing library fails).
velt::inspect::Bytes sha256Of(const uint8_t* der, size_t length);

}  // namespace velt::digests
