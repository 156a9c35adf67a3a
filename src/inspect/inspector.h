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
#include "inspect/deviations.h"
#include "inspect/encoding_check.h"
#include "runtime/decode_diagnostics.h"

namespace velt {
class AlgorithmIdentifier;
class Asn1BitString;
class Extensions;
}  // namespace velt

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

// The pieces another signed object's inspection (a revocation list's)
// shares with the certificate's.
// Every extension of a list (nullptr: none) into out, each value decoded
// and its encoding checked; head is the list's component path
// ("tbsCertificate.extensions"), findings the walk's offsets of its values.
void extensionListOf(const velt::Extensions* list, const WalkFindings& findings,
                     std::string_view head, DeviationLog& log, std::vector<Extension>& out);
// An AlgorithmIdentifier as the model gives it; path names it in the
// deviations its parameters give.
Algorithm signatureAlgorithmOf(velt::AlgorithmIdentifier& identifier, DeviationLog& log,
                               const char* path, const uint8_t* input);
// Whether two identifiers stood as the same octets in the input.
bool sameAlgorithmOctets(velt::AlgorithmIdentifier& a, velt::AlgorithmIdentifier& b);
// A BIT STRING's octets after its unused-bits octet.
Bytes bitStringBytes(const velt::Asn1BitString& bits);
// Where the first component of the signed element der lies within it.
OctetRange firstComponentOf(const Bytes& der);

// What a code of runtime/asn1_errors.h means, in a few words.
const char* codeMeaning(int32_t code);

// The message of an error, from its reason and detail ("the input ends
// inside the element, which needs 514 octets" for truncated); the code's
// meaning when it has no reason (or one the inspection does not give).
std::string reasonMessage(const DecodeError& error);

}  // namespace velt::inspect
