// A request (velt/inspect/request.h) written as the JSON contract, in the
// certificate's forms for its names, key, algorithms and extensions.
#pragma once

#include <optional>

#include "inspect/json_writer.h"
#include "velt/inspect/request.h"

namespace velt::inspect {

// Every member of a parsed request but file, index and status: kind,
// version, subject, subjectPublicKeyInfo, attributes, extensions (null
// without an extension request), signatureAlgorithm, signatureValue,
// signatureValid (null when not checked), deviations, fingerprints (none,
// and the key's sha256Pin null, without them).
void writeRequestMembers(JsonWriter& json, const Request& request,
                         const Fingerprints* fingerprints, std::optional<bool> signatureValid);

}  // namespace velt::inspect
