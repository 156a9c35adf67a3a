// The inspection of a PKCS #10 request (velt/inspect/request.h), as
// inspect/inspector.h's of a certificate: 0, or the code and where.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velt/inspect/request.h"

namespace velt::inspect {

// Decodes the request at der into out; octets after it are a trailing-data
// deviation. Never throws: memory exhaustion is kOutOfMemory.
[[nodiscard]] int32_t inspectCertificationRequest(const uint8_t* der, size_t length, Request& out,
                                                  DecodeError* error);

}  // namespace velt::inspect
