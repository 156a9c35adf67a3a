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
class Name;
class SubjectPublicKeyInfo;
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

// What a code of runtime/asn1_errors.h means, in a few words.
const char* codeMeaning(int32_t code);

// The message of an error, from its reason and detail ("the input ends
// inside the element, which needs 514 octets" for truncated); the code's
// meaning when it has no reason (or one the inspection does not give).
std::string reasonMessage(const DecodeError& error);

// The pieces of a certificate's reading that the other signed objects
// (inspect/request_inspector.cpp) read the same way.

// Where an algorithm identifier stands, for the deviations its parameters
// give: the log and the identifier's component path.
struct AlgorithmPlace {
  DeviationLog& log;
  const char* path;
};

// An AlgorithmIdentifier decoded from the input that begins at input.
Algorithm inspectAlgorithm(AlgorithmIdentifier& identifier, const AlgorithmPlace& place,
                           const uint8_t* input);
// A SubjectPublicKeyInfo that follows the Name subject in the input (its
// der is found from where the subject ends).
void inspectPublicKey(SubjectPublicKeyInfo& info, const velt::Name& subject,
                      const AlgorithmPlace& place, const uint8_t* input, size_t length,
                      PublicKeyInfo& key);
// Each extension of list with its value decoded; the values' deviations go
// to log under pathHead[i].extnValue. The list's places are the findings'
// from firstFinding on (a walk over several lists notes them one after
// another, an OCSP response's).
void inspectExtensions(const Extensions& list, std::string_view pathHead,
                       const WalkFindings& findings, DeviationLog& log,
                       std::vector<Extension>& out, size_t firstFinding = 0);
// A BIT STRING's octets after its unused-bits octet.
Bytes bitStringContents(const Asn1BitString& bits);
// The first element inside the element at range, within input; none when
// the range is unknown or its contents do not begin with a whole element.
OctetRange firstElementOf(const uint8_t* input, const OctetRange& range);

// Whether two identifiers stood as the same identifier and parameter
// octets in the input (a signed object's inner and outer algorithms).
bool sameAlgorithmOctets(AlgorithmIdentifier& a, AlgorithmIdentifier& b);
// The first component of the element der holds (a signed object's signed
// part), within der; none when the headers give no extent.
OctetRange firstComponentRange(const Bytes& der);
// error (when not null) made afresh: code, path, offset, reason and message.
void decodeErrorAt(DecodeError* error, int32_t code, std::string path, int64_t offset,
                   DecodeReason reason = DecodeReason::kNone);

}  // namespace velt::inspect
