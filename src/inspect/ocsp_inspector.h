// The inspection of an OCSP response: its DER decoded through the type
// library (types/ocsp/) into the model of velt/inspect/ocsp.h, the
// certificates it carries through the certificate's inspection.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velt/inspect/ocsp.h"

namespace velt::inspect {

// Decodes the response at der (octets after it are ignored, and noted)
// into out. 0 on success; otherwise the code of runtime/asn1_errors.h, and
// error (when not null) says where and why. Never throws: memory
// exhaustion is kOutOfMemory.
[[nodiscard]] int32_t inspectOcsp(const uint8_t* der, size_t length, OcspResponse& out,
                                  DecodeError* error);

}  // namespace velt::inspect
