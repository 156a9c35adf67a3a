// An OCSP response of the model written as the JSON contract's object.
#pragma once

#include "velt/inspect/ocsp.h"
#include "inspect/json_writer.h"

namespace velt::inspect {

// Every member of a parsed response but file, index and status: kind,
// responseStatus, responseType, and for a basic response version,
// responderId, producedAt, responses, responseExtensions,
// signatureAlgorithm, signatureValue, certificates (each a certificate's
// members under kind "certificate", without fingerprints), deviations.
void writeOcspResponseMembers(JsonWriter& json, const OcspResponse& response);

// "good", "revoked", "unknown".
const char* certStatusName(OcspSingleResponse::Status status);

}  // namespace velt::inspect
