// The inspection of a certificate revocation list: its DER decoded through
// the type library's CertificateList into the model of velt/inspect/crl.h,
// the revoked entries handed over one at a time as the list's decode reads
// them, and a list that does not decode given back with the component path,
// byte offset and code of the element that failed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velt/inspect/crl.h"

namespace velt::inspect {

// Decodes the list at der into out: 0, or the code of runtime/asn1_errors.h
// with error (when not null) saying where and why. Never throws: memory
// exhaustion is kOutOfMemory.
[[nodiscard]] int32_t inspectCertificateList(const uint8_t* der, size_t length, Crl& out,
                                             DecodeError* error);

}  // namespace velt::inspect
