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
#include <string_view>
#include <vector>

#include "velt/inspect/model.h"
#include "inspect/deviations.h"
#include "runtime/decode_diagnostics.h"

namespace velt {
class AlgorithmIdentifier;
class Asn1BitString;
class Extensions;
}  // namespace velt

namespace velt::inspect {

// The pieces of a certificate's inspection that the other signed objects
// (OCSP responses) read their own components with.

// The first element inside the element at range, within input; none when
// the range is unknown or its contents do not begin with a whole element.
OctetRange firstElementOf(const uint8_t* input, const OctetRange& range);

// The octets of a BIT STRING after its unused-bits octet.
Bytes bitStringOctets(const Asn1BitString& bits);

// An AlgorithmIdentifier of the tree as the model gives it; its
// parameters' deviations go to log under path. input is where the tree's
// octets begin.
Algorithm algorithmOf(AlgorithmIdentifier& identifier, DeviationLog& log, const char* path,
                      const uint8_t* input);

// A run of offsets in a list of them, held elsewhere.
template <typename T>
struct OffsetRun {
  const T* data = nullptr;
  size_t size = 0;
  OffsetRun() = default;
  OffsetRun(const std::vector<T>& all, size_t from = 0)
      : data(all.data() + (from < all.size() ? from : all.size())),
        size(from < all.size() ? all.size() - from : 0) {}
  T at(size_t i, T otherwise) const { return i < size ? data[i] : otherwise; }
};

// Where an extension list stands: its component path, and the offset in
// the input of each Extension element and of each extnValue's contents, in
// order (a missing one is unknown).
struct ExtensionPlaces {
  std::string_view path;
  OffsetRun<int32_t> extensionOffsets;
  OffsetRun<int64_t> extensionValueOffsets;
};

// Every extension of list (none when it is null), each value decoded and
// its encoding checked where its offset is known.
void extensionsOf(const Extensions* list, const ExtensionPlaces& places, DeviationLog& log,
                  std::vector<Extension>& out);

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
