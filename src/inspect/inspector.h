// The inspection of a certificate: its DER decoded through the type library
// into the complete model of velt/inspect/model.h. The decode reads what RFC
// 5280 allows where the exported functions keep their limits (identifiers of
// any size, DSA parameters, name attributes of any type, parameters of any
// shape), and a certificate that does not decode is given back with the
// component path, byte offset and code of the element that failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "velt/inspect/model.h"
#include "runtime/decode_diagnostics.h"

namespace velt::inspect {

// Decodes the certificate at der (octets after it are ignored, as the
// exported functions do) into out. 0 on success; otherwise the code of
// runtime/asn1_errors.h, and error (when not null) says where and why.
// Never throws: memory exhaustion is kOutOfMemory.
[[nodiscard]] int32_t inspectCertificate(const uint8_t* der, size_t length, Certificate& out,
                                         DecodeError* error);

// A failure the diagnostics noted as the error reports give it: the reason
// word, its detail (tags named as the model names element types) and the
// message for them.
DecodeError decodeErrorOf(const DecodeFailure& failure);

// What a code of runtime/asn1_errors.h means, in a few words.
const char* codeMeaning(int32_t code);

// The message of an error, from its reason and detail ("the input ends
// inside the element, which needs 514 octets" for truncated); the code's
// meaning when it has no reason (or one the inspection does not give).
std::string reasonMessage(const DecodeError& error);

}  // namespace velt::inspect
